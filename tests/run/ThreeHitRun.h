#pragma once

#include "RunFixture.h"

#include "crawl/CrawlDriver.h"

// Runs over 東京都 (row 12) whose list holds three hits, the site's answers
// played by the test.
class ThreeHitRun : public RunFixture
{
protected:
    QString resumeFile() const { return path(QStringLiteral("db/resume.json")); }

    // The site's answers up to the list; the first hit to be read comes next.
    void serveList()
    {
        showPage(browser1, CrawlPages::searchPage());
        showPage(browser1, CrawlPages::resultList(1, 3, 3, 0, 1));
    }

    // A hit's office page, then its overview page, complete or three times
    // without its licence number.
    void serveHit(bool complete = true)
    {
        showPage(browser2, CrawlPages::officePage(QStringLiteral("本店")));
        for (int load = 0; load < (complete ? 1 : 3); ++load)
            showPage(browser2, CrawlPages::overviewPage(complete));
    }

    void cancelTwice()
    {
        prompts.answers.enqueue(MessageAnswer::Yes);
        harvest.btnCancelClick();
        prompts.answers.enqueue(MessageAnswer::Yes);
        harvest.btnCancelClick();
        ASSERT_FALSE(view.locked);
    }
};
