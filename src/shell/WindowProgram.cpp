#include "shell/WindowProgram.h"

#include "platform/DataFolder.h"
#include "platform/QtPrompts.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationRequest.h"
#include "platform/WebEngineBrowser.h"
#include "shell/Application.h"
#include "shell/ChromiumFlags.h"
#include "shell/LoggingRules.h"
#include "shell/uniLogin.h"
#include "shell/uniZizoro.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTranslator>

#include <exception>

namespace {

// The user who opens a second window is told why nothing else opens.
void showAnotherCopyRuns()
{
    QMessageBox box(QMessageBox::Information, Application::title(),
                    QStringLiteral("ペルモアのウィンドウは既に開いています。\n"
                                   "同時に開けるウィンドウは 1 つだけです。"));
    TerminationRequest termination;
    QObject::connect(&termination, &TerminationRequest::requested, &box, &QMessageBox::reject);
    box.exec();
}

} // namespace

int runWindowProgram(int argc, char *argv[])
{
    TerminationRequest::install();
    applyLoggingRules();
    prepareChromiumFlags();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    Application app(argc, argv);
    Application::setIdentity();
    // The window shows the icon of the menu entry of an installed copy (none
    // when run from the build folder).
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("permore")));
    // The toolkit's own dialogs (the save dialog) speak Japanese like the rest.
    QTranslator toolkitTexts;
    if (toolkitTexts.load(QLocale(QLocale::Japanese), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&toolkitTexts);

    const QString data = dataFolder(QCoreApplication::applicationDirPath());
    // One window at a time. The data lock is the window's only while its own
    // run works: an idle window never keeps a command-line run out.
    SingleInstance instance(data, SingleInstance::Lock::Window);
    if (!instance.claim()) {
        showAnotherCopyRuns();
        return 1;
    }

    try {
        QtPrompts prompts;
        WebEngineBrowser webBrowser1;
        WebEngineBrowser webBrowser2;
        TFrmMain frmMain(webBrowser1, webBrowser2, prompts, data);
        prompts.setOwner(&frmMain);
        TFrmLogin frmLogin(&frmMain);
        TerminationRequest termination;
        QObject::connect(&termination, &TerminationRequest::requested, &frmMain, &QWidget::close);
        frmMain.show();
        app.exec();
    } catch (const std::exception &error) {
        Application::showException(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        Application::showException(QString());
    }
    instance.release();
    return 0;
}
