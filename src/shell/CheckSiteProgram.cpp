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

// Another copy of the program holds the lock.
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
    // It shares the browsers' profile and the db folder with a run: one at a
    // time.
    SingleInstance instance(data);
    if (!instance.claim()) {
        std::fputs("ペルモアは既に実行中です。終了するまで待ってから確認してください。\n", stderr);
        return AnotherCopyRuns;
    }
    WebEngineBrowser webBrowser1;
    WebEngineBrowser webBrowser2;
    QTextStream out(stdout);
    return checkSite(prefecture, webBrowser1, webBrowser2, out, data);
}
