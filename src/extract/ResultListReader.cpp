#include "extract/ResultListReader.h"

#include "extract/PageText.h"
#include "extract/TextHelpers.h"
#include "platform/Trimmed.h"

namespace {

// The site answers a search that finds nothing with its search form and
// this message instead of a list.
const QString NoDataMessage = QStringLiteral("該当するデータが存在しません");

// The figure of a hit-count line ("検索結果：1,234件"), if it reads as a
// count: a number from 0 to MaxHitCount.
std::optional<int> hitCountFigure(QString text)
{
    const QString label = QStringLiteral("検索結果");
    const int at = text.indexOf(label);
    if (at >= 0)
        text = text.mid(at);
    for (const QString &marker : {label, QStringLiteral("："), QStringLiteral(","), QStringLiteral("件")})
        text.remove(marker, Qt::CaseInsensitive);
    bool ok = false;
    const qlonglong figure = trimmed(text).toLongLong(&ok, 10);
    if (!ok || figure < 0 || figure > MaxHitCount)
        return std::nullopt;
    return int(figure);
}

// The key in "js_ShowDetail('13012345')", or nothing when the call is cut off.
std::optional<QString> detailKey(const QString &line)
{
    const int open = line.indexOf(QLatin1String("('"));
    if (open < 0)
        return std::nullopt;
    QString key = line.mid(open);
    const int close = key.indexOf(QLatin1Char(')'));
    if (close < 0)
        return std::nullopt;
    key.truncate(close);
    key.remove(QLatin1Char('('));
    key.remove(QLatin1Char('\''));
    return key;
}

// The key in a detail-link line, "js_ShowDetail('13012345')", when the line
// is one at a place where its row's cells can be read.
std::optional<QString> detailKeyAt(const QStringList &lines, qsizetype i)
{
    const QString &line = lines.at(i);
    if (i < 3 || i + 2 >= lines.size() || !line.contains(QLatin1String("js_ShowDetail(")))
        return std::nullopt;
    const QString text = trimmed(line);
    if (!text.startsWith(QLatin1String("<td")))
        return std::nullopt;
    return detailKey(text);
}

// Decoded like the office page's name cell, so that "&" in an office name
// matches on both sides.
QString cell(const QStringList &lines, qsizetype i)
{
    return i < lines.size() ? cellText(trimmed(lines.at(i))) : QString();
}

// Today's list marks the licence-number cell; only then are the row's other
// cells known to stand where they are read.
std::optional<ListedDetails> detailsAround(const QStringList &lines, qsizetype link)
{
    if (!lines.at(link - 1).contains(QLatin1String("title=\"licenseNo\"")))
        return std::nullopt;
    ListedDetails details;
    details.licenseNumber = cell(lines, link - 1);
    details.tradeName = cell(lines, link);
    details.representative = cell(lines, link + 1);
    if (link + 3 < lines.size())
        details.address = addressText(lines.at(link + 3));
    return details;
}

ListedHit hitAt(const QStringList &lines, qsizetype link, const QString &key)
{
    // The cells two above and two below the detail link: the authority and
    // the office name.
    return {key, {cell(lines, link - 2), cell(lines, link + 2), detailsAround(lines, link)}};
}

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

// n of the first "<option ... selected>n/N" of a line, or 0.
int selectedOfLine(QStringView line)
{
    qsizetype at = 0;
    while ((at = line.indexOf(QLatin1String("<option"), at, Qt::CaseInsensitive)) >= 0) {
        const qsizetype close = line.indexOf(u'>', at);
        if (close < 0)
            return 0;
        const QStringView tag = line.mid(at, close - at);
        if (tag.contains(QLatin1String(" selected"), Qt::CaseInsensitive) && pagesOfOption(line, close + 1) >= 0) {
            bool ok = false;
            const qsizetype first = skipBlanks(line, close + 1);
            const int page = line.mid(first, skipDigits(line, first) - first).toInt(&ok);
            return ok ? page : 0;
        }
        at = close + 1;
    }
    return 0;
}

// The range of "n件目～m件目までを表示", with either wave sign.
std::optional<std::pair<int, int>> rangeOfLine(QStringView line)
{
    const QStringView unit = u"件目";
    const qsizetype firstUnit = line.indexOf(unit);
    if (firstUnit < 0)
        return std::nullopt;
    const qsizetype wave = firstUnit + unit.size();
    if (wave >= line.size() || (line[wave] != u'～' && line[wave] != u'〜' && line[wave] != u'~'))
        return std::nullopt;
    const qsizetype secondUnit = line.indexOf(unit, wave);
    if (secondUnit < 0)
        return std::nullopt;
    qsizetype start = firstUnit;
    while (start > 0 && line[start - 1] >= u'0' && line[start - 1] <= u'9')
        --start;
    bool firstOk = false;
    bool lastOk = false;
    const int first = line.mid(start, firstUnit - start).toInt(&firstOk);
    const int last = line.mid(wave + 1, secondUnit - wave - 1).trimmed().toInt(&lastOk);
    if (!firstOk || !lastOk || first < 1 || last < first || last > MaxHitCount)
        return std::nullopt;
    return std::make_pair(first, last);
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

bool listsAHit(const CapturedPage &page)
{
    const QStringList &lines = page.markup();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (detailKeyAt(lines, i))
            return true;
    }
    return false;
}

ResultListPage readResultList(const CapturedPage &page)
{
    const QStringList &lines = page.markup();
    ResultListPage reading;
    reading.selectorPages = selectorPageCount(page);
    const qsizetype n = lines.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QString &line = lines.at(i);
        reading.saysNoData = reading.saysNoData || line.contains(NoDataMessage);
        if (!reading.shownRange)
            reading.shownRange = rangeOfLine(line);
        if (reading.selectedPage == 0 && reading.selectorPages > 0)
            reading.selectedPage = selectedOfLine(line);
        const QStringView head = trimmedView(line).left(3);
        if (head == u"<di") {
            if (!line.contains(QLatin1String("result clr")) || i + 1 >= n)
                continue;
            const std::optional<int> figure = hitCountFigure(trimmed(lines.at(i + 1)));
            if (figure && reading.hitCount.value_or(0) == 0)
                reading.hitCount = figure;
        } else if (head == u"<td") {
            if (const std::optional<QString> key = detailKeyAt(lines, i))
                reading.hits << hitAt(lines, i, *key);
        }
    }
    return reading;
}

int selectorPageCount(const CapturedPage &page)
{
    for (const QString &line : page.markup()) {
        const int pages = pagesOfLine(line);
        if (pages >= 0)
            return pages <= pagesForHits(MaxHitCount) ? pages : 0;
    }
    return 0;
}

int pagesForHits(int hitCount, int pageSize)
{
    return qMax(1, int((qint64(hitCount) + pageSize - 1) / pageSize));
}
