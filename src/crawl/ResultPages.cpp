#include "crawl/ResultPages.h"

namespace {

qsizetype skipBlanks(QStringView text, qsizetype at)
{
    while (at < text.size() && text[at].isSpace())
        ++at;
    return at;
}

qsizetype skipDigits(QStringView text, qsizetype at)
{
    while (at < text.size() && text[at] >= u'0' && text[at] <= u'9')
        ++at;
    return at;
}

// N of an option text "n/N" that starts at `at`, or -1.
int pagesOfOption(QStringView text, qsizetype at)
{
    qsizetype end = skipDigits(text, skipBlanks(text, at));
    if (end == at)
        return -1;
    end = skipBlanks(text, end);
    if (end >= text.size() || text[end] != u'/')
        return -1;
    const qsizetype first = skipBlanks(text, end + 1);
    const qsizetype last = skipDigits(text, first);
    bool ok = false;
    const int pages = text.mid(first, last - first).toInt(&ok);
    return ok ? pages : -1;
}

// The first "<option ...>n/N" of a line. Each search starts behind the last,
// so a garbled line costs no more than its length.
int pagesOfLine(QStringView line)
{
    qsizetype at = 0;
    while ((at = line.indexOf(QLatin1String("<option"), at, Qt::CaseInsensitive)) >= 0) {
        const qsizetype close = line.indexOf(u'>', at);
        if (close < 0)
            return -1;
        const int pages = pagesOfOption(line, close + 1);
        if (pages >= 0)
            return pages;
        at = close + 1;
    }
    return -1;
}

} // namespace

int selectorPageCount(const QStringList &lines)
{
    for (const QString &line : lines) {
        const int pages = pagesOfLine(line);
        if (pages >= 0)
            return pages <= pagesForHits(MaxHitCount) ? pages : 0;
    }
    return 0;
}

int pagesForHits(int hitCount)
{
    return qMax(1, int((qint64(hitCount) + HitsPerPage - 1) / HitsPerPage));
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
