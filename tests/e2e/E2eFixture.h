#pragma once

#include "SiteServer.h"
#include "platform/QtPrompts.h"
#include "platform/WebEngineBrowser.h"
#include "shell/uniZizoro.h"
#include "support/EnvironmentGuard.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

// The program's window with its real browsers, pointed at a local copy of the
// site; dialogs answer from the script of QtPrompts.
class E2eFixture : public ::testing::Test
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    template <typename T>
    T *control(const char *name) const
    {
        return window->findChild<T *>(QString::fromLatin1(name));
    }

    void tickPrefectures(const QStringList &names);
    // The window as a new start of the program shows it: nothing ticked.
    void untickAll();
    // Presses Start with the save dialog answered, and waits for the end of
    // the run; returns false when it did not end in time.
    bool runToEnd(const QString &fileName, int timeoutMs = 240000);
    QString outputPath(const QString &fileName) const;
    QByteArray fileBytes(const QString &path) const;
    // The licence keys of the rows of a CSV file, in file order.
    static QStringList rowKeys(const QByteArray &csv);
    // Compares a CSV file with one kept in the tests; PERMORE_E2E_REGENERATE=1
    // writes it anew from this run (to be read and checked by hand before it
    // is committed). The site's port changes from run to run and is written
    // as PORT.
    static void expectSameAsKept(QByteArray actual, const QString &keptName);

    static SiteServer *site;
    // Points the program at the site for the whole suite, in the design's
    // layout that the site copy serves unless told otherwise.
    static std::optional<EnvironmentGuard> siteAddress;
    static std::optional<EnvironmentGuard> siteLayout;
    QTemporaryDir folder;
    QtPrompts prompts;
    std::unique_ptr<WebEngineBrowser> webBrowser1;
    std::unique_ptr<WebEngineBrowser> webBrowser2;
    std::unique_ptr<TFrmMain> window;
    QStringList statusSeen;
};

// The fixture with short waits for a busy site: a site that keeps failing
// ends a run soon, and a notice's one wait is short.
class ShortWaitsFixture : public E2eFixture
{
protected:
    static void SetUpTestSuite()
    {
        busyWaits.emplace("PERMORE_BUSY_WAITS", "1,1");
        E2eFixture::SetUpTestSuite();
    }
    static void TearDownTestSuite()
    {
        E2eFixture::TearDownTestSuite();
        busyWaits.reset();
    }

    static inline std::optional<EnvironmentGuard> busyWaits;
};
