#include "crawl/ResultPages.h"

#include <QRegularExpression>

int selectorPageCount(const QStringList &lines)
{
    static const QRegularExpression option(QStringLiteral("<option[^>]*>\\s*[0-9]+\\s*/\\s*([0-9]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (const QString &line : lines) {
        const QRegularExpressionMatch match = option.match(line);
        if (match.hasMatch())
            return match.captured(1).toInt();
    }
    return 0;
}

int pagesForHits(int hitCount)
{
    return qMax(1, (hitCount + HitsPerPage - 1) / HitsPerPage);
}

int startResultPage(int startPosition)
{
    return startPosition > 0 ? (startPosition - 1) / HitsPerPage + 1 : 1;
}

QString pageChangeScript(int page)
{
    return QStringLiteral("var s=document.getElementById('pageListNo1');s.value='") + QString::number(page)
        + QStringLiteral("';s.dispatchEvent(new Event('change'))");
}
