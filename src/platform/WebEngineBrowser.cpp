#include "platform/WebEngineBrowser.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>
#include <QWebEngineHttpRequest>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>

namespace {

QString &storageName()
{
    static QString name = QStringLiteral("browser");
    return name;
}

} // namespace

void WebEngineBrowser::setStorageName(const QString &name)
{
    storageName() = name;
}

QWebEngineProfile *WebEngineBrowser::sharedProfile()
{
    static QWebEngineProfile *profile = [] {
        auto *p = new QWebEngineProfile(QStringLiteral("permore"), QCoreApplication::instance());
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
            + QStringLiteral("/permore/") + storageName();
        p->setPersistentStoragePath(folder);
        p->setCachePath(folder + QStringLiteral("/cache"));
        return p;
    }();
    return profile;
}

WebEngineBrowser::WebEngineBrowser(QObject *parent)
    : Browser(parent)
    , m_page(new QWebEnginePage(sharedProfile(), this))
{
    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebEngineBrowser::onLoadingChanged);
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int) { onRenderProcessTerminated(status); });
}

void WebEngineBrowser::onLoadingChanged(const QWebEngineLoadingInfo &info)
{
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        m_lastNavigationFailed = false;
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_lastNavigationFailed = false;
        break;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
    case QWebEngineLoadingInfo::LoadFailedStatus:
        m_lastNavigationFailed = true;
        break;
    }
    emit NavigationCompleted();
}

void WebEngineBrowser::onRenderProcessTerminated(int status)
{
    if (status == QWebEnginePage::NormalTerminationStatus)
        return;
    // The page is gone with its renderer; the next Navigate starts a new one.
    // Reported as a failed navigation so that the crawl reloads the page.
    m_lastNavigationFailed = true;
    emit NavigationCompleted();
}

WebEngineBrowser::~WebEngineBrowser() = default;

void WebEngineBrowser::Navigate(const QString &address)
{
    m_page->load(QUrl(address));
}

void WebEngineBrowser::NavigatePost(const QString &address, const QByteArray &formBody)
{
    // QWebEngineHttpRequest::postRequest() would encode the fields in UTF-8;
    // the site reads its forms in Shift_JIS, so the body comes encoded.
    QWebEngineHttpRequest request(QUrl(address), QWebEngineHttpRequest::Post);
    request.setHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setPostData(formBody);
    m_page->load(request);
}

void WebEngineBrowser::ExecuteScript(const QString &script)
{
    // A result that arrives after the browser is gone is dropped.
    QPointer<WebEngineBrowser> self(this);
    m_page->runJavaScript(script, [self](const QVariant &value) {
        if (self)
            emit self->ExecuteScriptCompleted(scriptValueAsJson(value));
    });
}

void WebEngineBrowser::Stop()
{
    m_page->triggerAction(QWebEnginePage::Stop);
}

QString scriptValueAsJson(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    const QJsonValue json = QJsonValue::fromVariant(value);
    if (json.isNull() || json.isUndefined())
        return QStringLiteral("null");
    // QJsonDocument writes arrays and objects only: wrap the value and cut
    // the brackets off again.
    const QByteArray wrapped = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}
