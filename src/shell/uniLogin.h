#pragma once

#include <QDialog>

class QWebEngineView;

// The access-authentication window: created hidden and never shown by the
// program. Shown, it opens a public portal and closes itself once the portal
// has completed three navigations.
class TFrmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmLogin(QWidget *parent = nullptr);

    // A navigation of the browser has completed, successfully or not.
    void webBrowserNavigationCompleted();

protected:
    void showEvent(QShowEvent *event) override;
    void customEvent(QEvent *event) override;

private:
    void loadPortal();

    // The browser exists only once the window has been shown.
    QWebEngineView *webBrowser = nullptr;
    int m_navigations = 0;
    bool m_shown = false;
};
