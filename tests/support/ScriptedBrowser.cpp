#include "ScriptedBrowser.h"

#include <QUrl>

QString ScriptedBrowser::captureOf(const QString &html)
{
    // encodeURI leaves these unreserved and reserved characters and "#".
    static const QByteArray keep = QByteArrayLiteral(";,/?:@&=+$-_.!~*'()#");
    return QLatin1Char('"') + QString::fromLatin1(html.toUtf8().toPercentEncoding(keep)) + QLatin1Char('"');
}
