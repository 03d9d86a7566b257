/*
 * Two event filters that note when something happens to the window and let the event go on, since
 * both return false. Each moment is recorded once, with -1 standing for not seen yet. The clocks
 * are held by reference and must outlive the watches.
 */
#include "WindowWatches.h"

#include "ProcFigures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>

FirstPaintWatch::FirstPaintWatch(QWidget *window, const QElapsedTimer &sinceMain)
    : m_window(window)
    , m_sinceMain(sinceMain)
{
    qApp->installEventFilter(this);
}

bool FirstPaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    // Expose events go to QWindow objects, not widgets, so m_window cannot be compared here.
    if (event->type() == QEvent::Expose && exposeFromMainMs < 0 && watched->isWindowType())
        exposeFromMainMs = m_sinceMain.elapsed();
    if (event->type() == QEvent::Paint && watched == m_window && !painted()) {
        paintFromMainMs = m_sinceMain.elapsed();
        paintFromExecMs = msSinceProcessStart();
        // Every event of the application passes here; no longer than needed.
        qApp->removeEventFilter(this);
    }
    return false;
}

RunEndWatch::RunEndWatch(QAbstractButton *start, QEventLoop &loop, const QElapsedTimer &clock)
    : m_start(start)
    , m_loop(loop)
    , m_clock(clock)
{
    start->installEventFilter(this);
}

bool RunEndWatch::eventFilter(QObject *watched, QEvent *event)
{
    // EnabledChange also comes when the button is disabled, hence the isEnabled() check.
    if (watched == m_start && event->type() == QEvent::EnabledChange && m_start->isEnabled() && endMs < 0) {
        endMs = m_clock.elapsed();
        m_loop.quit();
    }
    return false;
}
