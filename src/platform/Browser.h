#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// What the crawler needs of an embedded browser: load a page, run a script in
// it, stop a load, and two events delivered on the UI thread.
class Browser : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~Browser() override = default;

    virtual void Navigate(const QString &address) = 0;
    // Loads the address by POST with a form-encoded body, as a page's form
    // submits it; the body goes as it stands, already encoded.
    virtual void NavigatePost(const QString &address, const QByteArray &formBody) = 0;
    virtual void ExecuteScript(const QString &script) = 0;
    virtual void Stop() = 0;

    // True when the navigation that completed last did not bring the page:
    // an HTTP error status, a network error, a stopped load or a renderer
    // that died. Valid from NavigationCompleted until the next Navigate.
    virtual bool lastNavigationFailed() const { return false; }

signals:
    // A navigation has ended, successfully or not.
    void NavigationCompleted();
    // A script started with ExecuteScript has delivered its value as JSON
    // text ("null" for undefined).
    void ExecuteScriptCompleted(const QString &resultAsJson);
};
