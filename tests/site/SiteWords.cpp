/*
 * Turns authority codes, licence numbers and dates into Japanese text and keys. Codes are
 * two-digit strings: 01 to 47 pick a prefecture, 51 to 64 a Hokkaido bureau, and 00 stands for the
 * minister. The functions keep no state, and the two name tables are constant, so calls may come
 * in any order.
 */
#include "SiteWords.h"

namespace {

// The position is the code minus 1, so reordering entries changes what every code means.
const char16_t *const prefectures[] = {
    u"北海道", u"青森県", u"岩手県", u"宮城県",   u"秋田県", u"山形県",   u"福島県", u"茨城県", u"栃木県", u"群馬県",
    u"埼玉県", u"千葉県", u"東京都", u"神奈川県", u"新潟県", u"富山県",   u"石川県", u"福井県", u"山梨県", u"長野県",
    u"岐阜県", u"静岡県", u"愛知県", u"三重県",   u"滋賀県", u"京都府",   u"大阪府", u"兵庫県", u"奈良県", u"和歌山県",
    u"鳥取県", u"島根県", u"岡山県", u"広島県",   u"山口県", u"徳島県",   u"香川県", u"愛媛県", u"高知県", u"福岡県",
    u"佐賀県", u"長崎県", u"熊本県", u"大分県",   u"宮崎県", u"鹿児島県", u"沖縄県"};

const char16_t *const bureaus[] = {u"石狩", u"渡島",       u"檜山", u"後志", u"空知", u"上川", u"留萌",
                                   u"宗谷", u"オホーツク", u"胆振", u"日高", u"十勝", u"釧路", u"根室"};

} // namespace

QString prefectureName(const QString &code)
{
    // Text that is not a number converts to 0, giving index -1 and so an empty name.
    const int index = code.toInt() - 1;
    return index >= 0 && index < 47 ? QString::fromUtf16(prefectures[index]) : QString();
}

QStringList prefectureCodes()
{
    QStringList codes;
    for (int i = 1; i <= 47; ++i)
        codes.append(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    return codes;
}

QString bureauName(const QString &code)
{
    const int index = code.toInt() - 51;
    return index >= 0 && index < 14 ? QString::fromUtf16(bureaus[index]) : QString();
}

QString authorityName(const QString &code)
{
    // "00" must be caught first: the prefecture lookup has no name for it. "51" gives 北海道知事（石狩）,
    // "13" gives 東京都知事.
    if (code == QLatin1String("00"))
        return QStringLiteral("国土交通大臣");
    if (code.toInt() >= 51)
        return QStringLiteral("北海道知事（%1）").arg(bureauName(code));
    return prefectureName(code) + QStringLiteral("知事");
}

QString fullWidth(const QString &ascii)
{
    QString out = ascii;
    for (QChar &c : out) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(0xFF10 + (c.unicode() - '0'));
        else if (c == QLatin1Char('-'))
            c = QChar(0xFF0D);
    }
    return out;
}

QString eraDate(int year, int month, int day)
{
    QString era = QStringLiteral("昭和");
    int eraYear = year - 1925;
    // The era changes within 2019: April is 平成31年, May is 令和1年.
    if (year > 2019 || (year == 2019 && month >= 5)) {
        era = QStringLiteral("令和");
        eraYear = year - 2018;
    } else if (year >= 1989) {
        era = QStringLiteral("平成");
        eraYear = year - 1988;
    }
    return QStringLiteral("%1%2年%3月%4日")
        .arg(era)
        .arg(eraYear)
        .arg(month, 2, 10, QLatin1Char('0'))
        .arg(day, 2, 10, QLatin1Char('0'));
}

QString licenceNumberText(int renewal, int number)
{
    return QStringLiteral("(%1)第%2号").arg(renewal).arg(number, 6, 10, QLatin1Char('0'));
}

QString licenceKey(const QString &authorityCode, int number)
{
    // Zero padding keeps the key at eight characters for numbers up to 999999: "13" and 12345 give
    // "13012345".
    return authorityCode + QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
}

QString prefectureShortName(const QString &code)
{
    const QString name = prefectureName(code);
    // 道 is left out on purpose, so 北海道 stays whole; 京都府 loses only its last character and becomes
    // 京都.
    const bool suffixed = name.endsWith(QStringLiteral("都")) || name.endsWith(QStringLiteral("府"))
        || name.endsWith(QStringLiteral("県"));
    return suffixed ? name.chopped(1) : name;
}

bool servedIn2026Markup(const QString &prefectureCode)
{
    return prefectureCode == QLatin1String("40") || prefectureCode == QLatin1String("41")
        || prefectureCode == QLatin1String("42");
}

QString ordinaryKanji(QString text)
{
    // These are private-use code points, which have no standard glyph; two of them map to the same
    // 塚.
    text.replace(QChar(0xE45F), QStringLiteral("塚"));
    text.replace(QChar(0xE484), QStringLiteral("塚"));
    text.replace(QChar(0xE532), QStringLiteral("辻"));
    // 𠮷 lies outside the BMP and takes two UTF-16 units, so the text grows by one QChar for each
    // replacement.
    text.replace(QChar(0xE001), QStringLiteral("𠮷"));
    return text;
}
