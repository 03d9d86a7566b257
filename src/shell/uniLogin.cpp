/*
 * Shows a web portal in a fixed-size dialog that closes by itself. The first show posts an event
 * to the dialog, so the browser is built and loaded from the event queue and not inside the show
 * handling. Each finished load then comes back as a count, and the third closes the window. A
 * later show posts nothing, as m_shown stays set.
 */
#include "shell/uniLogin.h"

#include "platform/WebEngineBrowser.h"
#include "shell/FirstShownEvent.h"
#include "shell/JapaneseFont.h"

#include <QCoreApplication>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>

TFrmLogin::TFrmLogin(QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                  | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("アクセス認証の設定"));
    setFixedSize(328, 506);
    setFont(japaneseFont(12));
}

void TFrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        QCoreApplication::postEvent(this, new QEvent(FirstShownEvent));
    }
}

void TFrmLogin::customEvent(QEvent *event)
{
    if (event->type() == FirstShownEvent)
        loadPortal();
    else
        QDialog::customEvent(event);
}

void TFrmLogin::loadPortal()
{
    m_navigations = 0;
    if (!webBrowser) {
        webBrowser = new QWebEngineView(this);
        webBrowser->setObjectName(QStringLiteral("webBrowser"));
        // The same browser profile as the program's other browsers.
        webBrowser->setPage(new QWebEnginePage(WebEngineBrowser::sharedProfile(), webBrowser));
        webBrowser->setGeometry(8, 8, 332, 496);
        connect(webBrowser, &QWebEngineView::loadFinished, this, &TFrmLogin::webBrowserNavigationCompleted);
        webBrowser->show();
    }
    webBrowser->load(QUrl(QStringLiteral("https://www.e-gov.go.jp/")));
}

void TFrmLogin::webBrowserNavigationCompleted()
{
    // The old value is compared: the first two loads read 0 and 1 and leave the window open, the
    // third reads 2.
    if (m_navigations++ >= 2)
        close();
}
