#pragma once

#include "platform/Browser.h"

class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;

// A windowless Chromium page behind the Browser interface. Every browser of
// the program shares one persistent profile.
class WebEngineBrowser : public Browser
{
    Q_OBJECT
public:
    explicit WebEngineBrowser(QObject *parent = nullptr);
    ~WebEngineBrowser() override;

    void Navigate(const QString &address) override;
    void NavigatePost(const QString &address, const QByteArray &formBody) override;
    void ExecuteScript(const QString &script) override;
    void Stop() override;
    bool lastNavigationFailed() const override { return m_lastNavigationFailed; }

    QWebEnginePage *page() const { return m_page; }

    // The profile every browser of the program uses, kept in the user's
    // local application-data folder.
    static QWebEngineProfile *sharedProfile();
    // The folder of that profile under permore/ ("browser" unless set),
    // named before the first browser is made. The window, a command-line run
    // and a site check may work at the same time, and the browser engine
    // keeps its storage for one process at a time: each keeps its own.
    static void setStorageName(const QString &name);

private:
    void onLoadingChanged(const QWebEngineLoadingInfo &info);
    void onRenderProcessTerminated(int status);

    QWebEnginePage *m_page;
    bool m_lastNavigationFailed = false;
};

// A script value as JSON text, the way the crawler reads script results:
// "null" for undefined, strings quoted and escaped.
QString scriptValueAsJson(const QVariant &value);
