/*
 * Scales the time spent so far to the hits left and words it as minutes.
 */
#include "crawl/TimeLeft.h"

QString timeLeftText(qint64 elapsedMs, int brokersDone, int hitsLeft)
{
    if (brokersDone <= 0 || hitsLeft <= 0 || elapsedMs < 0)
        return QString();
    constexpr qint64 MinuteMs = 60 * 1000;
    // Multiplying first loses less to truncation: 10000 ms, 3 done, 6 left give 20000, not 19998.
    const qint64 leftMs = elapsedMs * hitsLeft / brokersDone;
    const qint64 minutes = qMax<qint64>(1, (leftMs + MinuteMs - 1) / MinuteMs);
    return QStringLiteral(" 残り約") + QString::number(minutes) + QStringLiteral("分");
}
