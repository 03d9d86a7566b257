/*
 * Gives the crawl's road the surroundings it has in a run, but for one prefecture and without
 * files. The road reads its state, conditions, browsers and timers from here, and hands back pages
 * and the end of the walk through the two callbacks. setPrefecture has to come before the walk
 * starts, since the queue and the ticked area derive from it.
 */
#include "check/CheckContext.h"

#include "crawl/CrawlRoad.h"
#include "platform/BuildSettings.h"

#include <QBuffer>

#include <memory>

CheckContext::CheckContext(Browser &browser1, Browser &browser2, std::function<void(const SeenPage &)> seen,
                           std::function<void(StopCode)> finished)
    : m_browser1(browser1)
    , m_browser2(browser2)
    , m_seen(std::move(seen))
    , m_finished(std::move(finished))
{
    m_pageTimer.setSingleShot(true);
    m_tickTimer.setSingleShot(true);
    m_clock.start();
    for (CsvFile *file : {&m_run.output.outputFile, &m_run.output.lostHitsFile}) {
        auto memory = std::make_unique<QBuffer>();
        memory->open(QIODevice::WriteOnly);
        file->attach(std::move(memory));
    }
}

void CheckContext::finishRun(StopCode code)
{
    if (m_ended)
        return;
    // Set before stopCrawl, so a finishRun called from within it returns at once and m_finished is
    // called once.
    m_ended = true;
    disarmPageTimeout();
    stopCrawl(*this);
    m_finished(code);
}

void CheckContext::setPrefecture(int index, const QString &name)
{
    m_prefectureIndex = index;
    m_prefectureName = name;
    m_run.place.areaQueue = QStringList{QString::number(index)};
    m_run.place.areaIndex = 0;
}

void CheckContext::armPageTimeout()
{
    m_pageTimer.start(pageTimeoutMs());
}

// The window's conditions as they stand when nothing is typed or chosen,
// with only the checked prefecture ticked: every broker of it, in the site's
// default order.
SearchConditions CheckContext::conditions() const
{
    SearchConditions conditions;
    // Just long enough to reach the prefecture: index 12 gives 13 entries with the last one true.
    // At the initial index of -1 the list is empty.
    conditions.areaTicked = QVector<bool>(m_prefectureIndex + 1, false);
    if (m_prefectureIndex >= 0)
        conditions.areaTicked[m_prefectureIndex] = true;
    return conditions;
}

QString CheckContext::areaItemText(int index) const
{
    return index == m_prefectureIndex ? m_prefectureName : QString();
}
