#include "E2eFixture.h"

#include "check/CheckSite.h"
#include "check/SiteCheck.h"
#include "platform/WebEngineBrowser.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using CheckAndRun = E2eFixture;

// What a request asked the site for: its address and, for the search, the
// form it sent.
QStringList asked(const QList<SiteRequest> &requests)
{
    QStringList lines;
    for (const SiteRequest &request : requests) {
        QString line = request.method + u' ' + request.path + u'?' + request.query;
        for (const auto &[name, value] : request.formBytes)
            line += u' ' + name + u'=' + QString::fromLatin1(value.toHex());
        lines << line;
    }
    return lines;
}

// The site check walks the road of a run: it asks the site for the pages a
// run of the same prefecture asks for, in the same order, and stops early.
// 静岡県 lists brokers with several offices one after another, whose pages a
// run reads once.
TEST_F(CheckAndRun, CheckAsksForTheFirstPagesOfARun)
{
    const QString prefecture = u"静岡県"_s;
    QTemporaryDir data;
    ASSERT_TRUE(QDir(data.path()).mkdir(u"db"_s));
    site->clearRequests();
    QString printed;
    {
        WebEngineBrowser browser1;
        WebEngineBrowser browser2;
        QTextStream out(&printed);
        ASSERT_EQ(checkSite(prefecture, browser1, browser2, out, data.path()), int(CheckOutcome::AsExpected))
            << printed.toStdString();
    }
    const QStringList checked = asked(site->requests());

    site->clearRequests();
    tickPrefectures({prefecture});
    ASSERT_TRUE(runToEnd(u"shizuoka.csv"_s));
    const QStringList run = asked(site->requests());

    // The search, the first result page and the pages of three brokers.
    ASSERT_EQ(checked.size(), 2 + 2 * CheckedHits) << checked.join(u'\n').toStdString();
    ASSERT_GT(run.size(), checked.size());
    EXPECT_EQ(run.mid(0, checked.size()).join(u'\n').toStdString(), checked.join(u'\n').toStdString());
}

} // namespace
