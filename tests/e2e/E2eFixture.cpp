/*
 * Runs the program's window with two real browsers against a local site server and gives the tests
 * the means to operate it and to compare its files. The server and the environment settings last
 * for the suite, while the folder, the browsers and the window are new for each test. A typical
 * test ticks prefectures, calls runToEnd() and then examines the bytes of the CSV file.
 */
#include "E2eFixture.h"

#include "platform/AnsiCodePage.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QTest>

SiteServer *E2eFixture::site = nullptr;
std::optional<EnvironmentGuard> E2eFixture::siteAddress;
std::optional<EnvironmentGuard> E2eFixture::siteLayout;

void E2eFixture::SetUpTestSuite()
{
    QtPrompts::setScriptedOnly(true);
    site = new SiteServer();
    ASSERT_TRUE(site->start());
    // The address contains a port that is known only once the server has started, so this has to
    // come after start() and before SetUp() builds a window.
    siteAddress.emplace("PERMORE_SITE_BASE_ADDRESS", site->baseAddress().toUtf8());
    siteLayout.emplace("PERMORE_SITE_LAYOUT", "design");
}

void E2eFixture::TearDownTestSuite()
{
    site->stop();
    delete site;
    site = nullptr;
    siteAddress.reset();
    siteLayout.reset();
}

void E2eFixture::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("db")));
    // The dialog script and the server outlive a single test, so what the previous one left in
    // them is cleared here.
    QtPrompts::resetScript();
    site->clearRequests();
    site->clearFaults();
    site->resetLoadCounts();
    webBrowser1 = std::make_unique<WebEngineBrowser>();
    webBrowser2 = std::make_unique<WebEngineBrowser>();
    window = std::make_unique<TFrmMain>(*webBrowser1, *webBrowser2, prompts, folder.path());
    window->harvest().run().pauseMs = 0;
    window->show();
    // Runs the event loop briefly, so that the window can handle its show events before a test
    // clicks in it.
    QTest::qWait(50);
}

void E2eFixture::TearDown()
{
    // The window was given both browsers when it was built, so it has to go before them.
    window.reset();
    webBrowser1.reset();
    webBrowser2.reset();
}

void E2eFixture::tickPrefectures(const QStringList &names)
{
    auto *list = control<QListWidget>("clstArea");
    for (const QString &name : names) {
        const auto items = list->findItems(name, Qt::MatchExactly);
        // Guards first(), which must not be called on an empty list. A failure leaves only this
        // helper; the calling test goes on.
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        items.first()->setCheckState(Qt::Checked);
    }
}

void E2eFixture::untickAll()
{
    auto *list = control<QListWidget>("clstArea");
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(Qt::Unchecked);
}

bool E2eFixture::runToEnd(const QString &fileName, int timeoutMs)
{
    QtPrompts::queueSaveFileName(outputPath(fileName));
    auto *start = control<QAbstractButton>("btnAction");
    auto *status = control<QLabel>("lblStatus");
    QTest::mouseClick(start, Qt::LeftButton);
    QElapsedTimer clock;
    clock.start();
    // The enabled Start button is the sole sign of the end, so a click that leaves it enabled
    // counts as a finished run at once.
    while (!start->isEnabled() && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        if (statusSeen.isEmpty() || statusSeen.last() != status->text())
            statusSeen << status->text();
    }
    return start->isEnabled();
}

QString E2eFixture::outputPath(const QString &fileName) const
{
    return folder.path() + QLatin1Char('/') + fileName;
}

QByteArray E2eFixture::fileBytes(const QString &path) const
{
    QFile file(path);
    // A file that cannot be opened gives the same empty result as an empty one, so callers may
    // poll before it exists.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList E2eFixture::rowKeys(const QByteArray &csv)
{
    QStringList keys;
    const QList<QByteArray> lines = csv.split('\n');
    // Starts at 1 to pass over the header line.
    for (int i = 1; i < lines.size(); ++i) {
        // For a line beginning "AB1", in quotes, the closing quote is at index 4, so mid(1, 3)
        // gives AB1.
        if (!lines[i].isEmpty())
            keys << QString::fromLatin1(lines[i].mid(1, lines[i].indexOf('"', 1) - 1));
    }
    return keys;
}

void E2eFixture::expectSameAsKept(QByteArray actual, const QString &keptName)
{
    actual.replace(site->baseAddress().toLatin1(), QByteArrayLiteral("http://127.0.0.1:PORT"));
    const QString kept = QStringLiteral(PERMORE_E2E_EXPECTED "/") + keptName;
    // In this mode the kept file is overwritten and nothing is compared.
    if (qEnvironmentVariableIsSet("PERMORE_E2E_REGENERATE")) {
        QFile out(kept);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(actual);
        return;
    }
    QFile in(kept);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << kept.toStdString();
    const QByteArray expected = in.readAll();
    const QList<QByteArray> expectedLines = expected.split('\n');
    const QList<QByteArray> actualLines = actual.split('\n');
    for (int i = 0; i < std::min(expectedLines.size(), actualLines.size()); ++i) {
        // Decoded text makes the message readable, and the first differing line ends the
        // comparison. The checks after the loop catch surplus lines and differences in the raw
        // bytes.
        ASSERT_EQ(fromAnsi(actualLines[i]).toStdString(), fromAnsi(expectedLines[i]).toStdString()) << "line " << i + 1;
    }
    EXPECT_EQ(actualLines.size(), expectedLines.size());
    EXPECT_TRUE(actual == expected);
}
