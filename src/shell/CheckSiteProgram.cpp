#include "shell/CheckSiteProgram.h"

#include "check/CheckSite.h"
#include "platform/DataFolder.h"
#include "platform/SingleInstance.h"
#include "platform/WebEngineBrowser.h"
#include "shell/Application.h"
#include "shell/Headless.h"

#include <QTextStream>

#include <cstdio>

namespace {

// Another site check holds the lock.
constexpr int AnotherCopyRuns = 3;

} // namespace

int runCheckSiteProgram(int argc, char *argv[], const QString &prefecture)
{
    // The check shows nothing but its report, with a display or without.
    useNoDisplay();
    prepareHeadlessStart();
    Application app(argc, argv);
    Application::setIdentity();
    Application::reportErrorsAsText();
    const QString data = dataFolder(QCoreApplication::applicationDirPath());
    // The check reads the site and writes its own folder only: it may run
    // beside a run or the window, with a browser profile of its own, and one
    // check at a time.
    WebEngineBrowser::setStorageName(QStringLiteral("browser-check"));
    SingleInstance instance(data, SingleInstance::Lock::Check);
    if (!instance.claim()) {
        std::fputs("サイトの確認は既に実行中です。終了するまで待ってから確認してください。\n", stderr);
        return AnotherCopyRuns;
    }
    WebEngineBrowser webBrowser1;
    WebEngineBrowser webBrowser2;
    QTextStream out(stdout);
    return checkSite(prefecture, webBrowser1, webBrowser2, out, data);
}
