/*
 * Shows the changing status of a run in one of two ways, chosen at construction. On a terminal
 * each status overwrites the last one and leaves the line open, so writeLine and end must first
 * clear or close it. Elsewhere show thins the statuses out by time, by wording and by section.
 */
#include "batch/ProgressLine.h"

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Back to the start of the line, and whatever stood there cleared.
const QByteArray RewriteLine = QByteArrayLiteral("\r\x1b[K");

// The status with its figures taken out: the same for every hit of a
// prefecture, and for every second of one wait.
QString shapeOf(const QString &status)
{
    // "12/340" and "13/340" both become "/", so a moving counter alone does not count as new work.
    QString shape;
    for (const QChar c : status) {
        if (!c.isDigit())
            shape += c;
    }
    return shape;
}

} // namespace

ProgressLine::ProgressLine(Writer writer, bool terminal, Clock clock)
    : m_writer(std::move(writer))
    , m_terminal(terminal)
    , m_clock(std::move(clock))
{}

ProgressLine ProgressLine::standardError()
{
    // Shared, since the clock outlives this function and std::function needs a callable that can
    // be copied.
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    return ProgressLine(
        [](const QByteArray &bytes) {
            std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
            std::fflush(stderr);
        },
        ::isatty(STDERR_FILENO) != 0, [started] { return started->elapsed(); });
}

void ProgressLine::show(const QString &status)
{
    if (status.isEmpty())
        return;
    if (m_terminal) {
        m_writer(RewriteLine + status.toUtf8());
        m_lineOpen = true;
        return;
    }
    const qint64 now = m_clock();
    const QString shape = shapeOf(status);
    const bool sameWork = shape == m_lastShape;
    // A status 59999 ms after the last one written is dropped if just its figures changed; at
    // 60000 ms it is written, unless the text is identical.
    if (!m_sectionBegun && sameWork && (now - m_lastWrittenMs < LogIntervalMs || status == m_lastWritten))
        return;
    m_sectionBegun = false;
    m_lastWrittenMs = now;
    m_lastWritten = status;
    m_lastShape = shape;
    m_writer(status.toUtf8() + '\n');
}

void ProgressLine::beginSection()
{
    m_sectionBegun = true;
}

void ProgressLine::writeLine(const QString &text)
{
    // m_lineOpen is set on a terminal only, so the escape sequence stays out of logs.
    if (m_lineOpen) {
        m_writer(RewriteLine);
        m_lineOpen = false;
    }
    m_writer(text.toUtf8() + '\n');
}

void ProgressLine::end()
{
    closeLine();
}

void ProgressLine::closeLine()
{
    if (!m_lineOpen)
        return;
    m_writer(QByteArrayLiteral("\n"));
    m_lineOpen = false;
}
