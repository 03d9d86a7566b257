#pragma once

#include <QElapsedTimer>
#include <QObject>

class QAbstractButton;
class QEventLoop;
class QWidget;

// Notes when the window first reaches the screen: its first expose and the
// first paint of its contents.
class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(QWidget *window, const QElapsedTimer &sinceMain);

    bool painted() const { return paintFromMainMs >= 0; }

    qint64 exposeFromMainMs = -1;
    qint64 paintFromMainMs = -1;
    qint64 paintFromExecMs = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    const QElapsedTimer &m_sinceMain;
};

// Ends an event loop when the Start button is enabled again: the run is over.
class RunEndWatch : public QObject
{
public:
    RunEndWatch(QAbstractButton *start, QEventLoop &loop, const QElapsedTimer &clock);

    qint64 endMs = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAbstractButton *m_start;
    QEventLoop &m_loop;
    const QElapsedTimer &m_clock;
};
