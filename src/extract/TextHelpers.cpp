/*
 * Turns pieces of page markup into plain cell text and matches overview labels to row columns.
 * stripTags and decodeReferences each make one pass, copying the stretches between matches, and
 * cellText and addressText chain them with the tags going first. A text without "<" or "&" is
 * returned as it came.
 */
#include "extract/TextHelpers.h"

#include "extract/uniCommon.h"
#include "platform/Trimmed.h"

#include <QStringView>

#include <array>
#include <utility>

QString stripTags(const QString &text)
{
    const QStringView view(text);
    qsizetype open = view.indexOf(u'<');
    if (open < 0)
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    while (open >= 0) {
        const qsizetype close = view.indexOf(u'>', open + 1);
        // No ">" after this "<" means none after any later one either.
        if (close < 0)
            break;
        // In "a<>b<i>c" the "<>" is passed over with nothing copied, so the next real tag copies
        // "a<>b" whole and the result is "a<>bc".
        if (close == open + 1) {
            // "<>" is no tag; its ">" is plain text, so the search goes on behind it.
            open = view.indexOf(u'<', close + 1);
            continue;
        }
        result += view.mid(copied, open - copied);
        copied = close + 1;
        open = view.indexOf(u'<', copied);
    }
    // The tail also carries a "<" that is never closed.
    result += view.mid(copied);
    return result;
}

QString decodeReferences(const QString &text)
{
    static const std::array<std::pair<QStringView, char16_t>, 4> references = {{
        {u"&amp;", u'&'},
        {u"&lt;", u'<'},
        {u"&gt;", u'>'},
        {u"&nbsp;", u' '},
    }};
    const QStringView view(text);
    qsizetype amp = view.indexOf(u'&');
    if (amp < 0)
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype copied = 0;
    while (amp >= 0) {
        qsizetype next = amp + 1;
        for (const auto &[reference, character] : references) {
            if (view.mid(amp).startsWith(reference)) {
                result += view.mid(copied, amp - copied);
                result += QChar(character);
                copied = amp + reference.size();
                // The search resumes behind the whole reference, so "&amp;lt;" yields "&" and then
                // the untouched "lt;", not "<".
                next = copied;
                break;
            }
        }
        amp = view.indexOf(u'&', next);
    }
    result += view.mid(copied);
    return result;
}

QString cellText(const QString &text)
{
    // Tags must go before decoding: "&lt;b&gt;" is text, and decoded first it would be removed as
    // a tag.
    return decodeReferences(stripTags(text));
}

QString addressText(const QString &text)
{
    // Decoding comes after the trim, so a space made from "&nbsp;" at either end is kept.
    return decodeReferences(trimmed(normalizeWidth(stripTags(text))));
}

std::optional<Column> labelColumn(const QString &label)
{
    static const std::array<std::pair<QStringView, Column>, 10> columns = {{
        {u"免許証番号", Column::LicenseNumber},
        {u"免許の有効期間", Column::Validity},
        {u"法人・個人の別", Column::Kind},
        {u"最初の免許年月日", Column::FirstLicence},
        {u"商号又は名称", Column::TradeName},
        {u"代表者の氏名", Column::Representative},
        {u"主たる事務所の所在地", Column::OfficeAddress},
        {u"電話番号", Column::Telephone},
        {u"加入している宅地建物取引業保証協会", Column::GuaranteeAssociation},
        {u"免許申請時の資本金", Column::Capital},
    }};
    for (const auto &[text, column] : columns) {
        if (label == text)
            return column;
    }
    // The site adds notes to some labels, such as where a former name stands.
    const QStringView view(label);
    for (const auto &[text, column] : columns) {
        // Equal length is skipped because the exact comparison has already failed, and the
        // character read next would lie past the end.
        if (!view.startsWith(text) || view.size() == text.size())
            continue;
        const QChar next = view[text.size()];
        // Only an opening bracket makes the rest a note: "電話番号(代表)" is the telephone column, while
        // "電話番号2" is none.
        if (next == u'(' || next == u'（' || next == u'[')
            return column;
    }
    return std::nullopt;
}
