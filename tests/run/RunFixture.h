#pragma once

#include "FakePrompts.h"
#include "FakeRunView.h"
#include "ScriptedBrowser.h"
#include "platform/Prompts.h"
#include "run/Harvest.h"
#include "support/EnvironmentGuard.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A harvest over scripted browsers, prompts and window, with no pauses.
class RunFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The program always has its db folder (see dataFolder()).
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("db")));
        harvest.run().pauseMs = 0;
        harvest.FormCreate();
    }

    void tick(std::initializer_list<int> rows)
    {
        for (int row : rows)
            view.conditionsValue.areaTicked[row] = true;
    }

    QString path(const QString &name) const { return folder.path() + QLatin1Char('/') + name; }

    // Presses Start with prefectures ticked and the save dialog answered.
    void startRun(const QString &fileName = QStringLiteral("out.csv"))
    {
        if (!view.conditionsValue.areaTicked.contains(true))
            tick({12});
        prompts.saveNames.enqueue(path(fileName));
        harvest.btnActionClick();
    }

    QByteArray fileBytes(const QString &name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // No site answers there: every page a run asks for comes from the test.
    EnvironmentGuard siteAddress{"PERMORE_SITE_BASE_ADDRESS", "http://127.0.0.1:9"};
    // The pages the tests play are the design's, 50 hits a page.
    EnvironmentGuard siteLayout{"PERMORE_SITE_LAYOUT", "design"};
    EnvironmentGuard pageSize{"PERMORE_LIST_PAGE_SIZE", "50"};
    QTemporaryDir folder;
    ScriptedBrowser browser1;
    ScriptedBrowser browser2;
    FakeRunView view;
    FakePrompts prompts;
    Harvest harvest{browser1, browser2, view, prompts, folder.path()};
};
