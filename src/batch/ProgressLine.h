#pragma once

#include <QElapsedTimer>
#include <QString>

#include <functional>

// The run's status line on standard error. On a terminal it is one line
// rewritten in place; in a log (a pipe, a file, the journal) a status is
// written once a minute, at every new prefecture, and whenever the run turns
// to something else (a wait for a busy site, a page read again): a status
// whose words, its figures aside, differ from the last one written. So a
// long run leaves a readable trail, its waits included.
class ProgressLine
{
public:
    using Writer = std::function<void(const QByteArray &)>;
    using Clock = std::function<qint64()>;

    // writer: where the bytes go; clock: milliseconds, steadily rising.
    ProgressLine(Writer writer, bool terminal, Clock clock);
    // Standard error, a terminal when it is one.
    static ProgressLine standardError();

    // The run's status line changed.
    void show(const QString &status);
    // A new prefecture has begun: its first status is written at once.
    void beginSection();
    // A line of its own (a message of the run): the progress line gives way
    // and comes back with the next status.
    void writeLine(const QString &text);
    // The progress line stays as it stands; what follows starts on a new line.
    void end();

    static constexpr qint64 LogIntervalMs = 60000;

private:
    void closeLine();

    Writer m_writer;
    bool m_terminal;
    Clock m_clock;
    bool m_lineOpen = false;
    bool m_sectionBegun = true;
    qint64 m_lastWrittenMs = 0;
    QString m_lastWritten;
    QString m_lastShape;
};
