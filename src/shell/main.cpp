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
#include <QTranslator>

#include <exception>

int main(int argc, char *argv[])
{
    TerminationRequest::install();
    SingleInstance instance;
    if (!instance.claim())
        return 1;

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

    try {
        QtPrompts prompts;
        WebEngineBrowser webBrowser1;
        WebEngineBrowser webBrowser2;
        TFrmMain frmMain(webBrowser1, webBrowser2, prompts, dataFolder(QCoreApplication::applicationDirPath()));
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
