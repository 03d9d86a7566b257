/*
 * Checks the exact bytes a progress line writes to a log and to a terminal. A Recorder collects
 * them and supplies a clock in milliseconds that the test sets by hand, so the spacing of one
 * minute is tested without waiting.
 */
#include "batch/ProgressLine.h"

#include <gtest/gtest.h>

namespace {

struct Recorder
{
    QByteArray written;
    qint64 now = 0;

    // The returned object calls back into this Recorder, which therefore has to outlive it.
    ProgressLine line(bool terminal)
    {
        return ProgressLine([this](const QByteArray &bytes) { written += bytes; }, terminal, [this] { return now; });
    }
};

// The line at 59000 is dropped and the one at 60000 written. A new section, the start of a wait
// and the first line after it are written at once, but not the countdown at 63000.
TEST(ProgressLine, InALogOneLineAMinuteAndOneAtEveryPrefectureAndWait)
{
    Recorder out;
    ProgressLine progress = out.line(false);
    progress.show(QStringLiteral("東京都 1/3件"));
    out.now = 59000;
    progress.show(QStringLiteral("東京都 2/3件"));
    out.now = 60000;
    progress.show(QStringLiteral("東京都 3/3件"));
    out.now = 61000;
    progress.beginSection();
    progress.show(QStringLiteral("神奈川県 1/3件"));
    progress.show(QStringLiteral("神奈川県 2/3件"));
    out.now = 62000;
    progress.show(QStringLiteral("混み合っています。30秒後 (1/5)"));
    out.now = 63000;
    progress.show(QStringLiteral("混み合っています。29秒後 (1/5)"));
    out.now = 92000;
    progress.show(QStringLiteral("神奈川県 3/3件"));
    progress.writeLine(QStringLiteral("完了"));
    EXPECT_EQ(QString::fromUtf8(out.written),
              QStringLiteral("東京都 1/3件\n東京都 3/3件\n神奈川県 1/3件\n混み合っています。30秒後 (1/5)\n"
                             "神奈川県 3/3件\n完了\n"));
}

// Each text first erases the line before it. Only the first end() adds a newline, as the second
// finds no open line.
TEST(ProgressLine, OnATerminalOneLineRewritten)
{
    Recorder out;
    ProgressLine progress = out.line(true);
    progress.show(QStringLiteral("a 1/2"));
    progress.show(QStringLiteral("a 2/2"));
    progress.writeLine(QStringLiteral("note"));
    progress.show(QStringLiteral("b 1/1"));
    progress.end();
    progress.end();
    EXPECT_EQ(out.written, QByteArray("\r\x1b[Ka 1/2\r\x1b[Ka 2/2\r\x1b[Knote\n\r\x1b[Kb 1/1\n"));
}

} // namespace
