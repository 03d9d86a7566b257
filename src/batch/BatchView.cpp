#include "batch/BatchView.h"

#include "batch/ProgressLine.h"

#include <QCoreApplication>

BatchView::BatchView(ProgressLine &progress, const QStringList &prefectures)
    : m_progress(progress)
    , m_prefectures(prefectures)
{}

void BatchView::setStatus(const QString &text)
{
    m_progress.show(text);
    // The line as it stands, an empty one included: the end clears it.
    m_status = text;
    if (m_changed)
        m_changed();
}

// The bar counts prefectures: a step is the next one begun.
void BatchView::stepProgress()
{
    setProgressPosition(m_progressPosition + 1);
    m_progress.beginSection();
    if (m_changed)
        m_changed();
}

void BatchView::terminateApplication()
{
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}
