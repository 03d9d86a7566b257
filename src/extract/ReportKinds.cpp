#include "extract/ReportKinds.h"

#include "extract/OrdinaryGaiji.h"
#include "extract/RowChanges.h"
#include "platform/AnsiCodePage.h"

#include <QRegularExpression>

namespace {

// Full-width forms of the ASCII signs, letters and digits.
constexpr char16_t FullWidthFirst = 0xFF01;
constexpr char16_t FullWidthLast = 0xFF5E;
// The half-width katakana, with their voicing marks.
constexpr char16_t HalfWidthKanaFirst = 0xFF61;
constexpr char16_t HalfWidthKanaLast = 0xFF9F;

bool isHalfWidthKana(QChar c)
{
    return c.unicode() >= HalfWidthKanaFirst && c.unicode() <= HalfWidthKanaLast;
}

// The text with width and spacing folded away, as brokerIdentity says.
QString folded(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if (isHalfWidthKana(c)) {
            // A run of them at once, so that a voicing mark joins its kana.
            qsizetype end = i;
            while (end < text.size() && isHalfWidthKana(text.at(end)))
                ++end;
            out += text.mid(i, end - i).normalized(QString::NormalizationForm_KC);
            i = end;
            continue;
        }
        ++i;
        if (c.isSpace())
            continue;
        if (c.unicode() >= FullWidthFirst && c.unicode() <= FullWidthLast)
            out += QChar(char16_t(c.unicode() - FullWidthFirst + u'!'));
        else
            out += c;
    }
    return out;
}

} // namespace

std::optional<int> licenceTerm(const QString &licenseNumber)
{
    static const QRegularExpression term(QStringLiteral("[(（]\\s*([0-9０-９]+)\\s*[)）]"));
    const QRegularExpressionMatch match = term.match(licenseNumber);
    if (!match.hasMatch())
        return std::nullopt;
    bool ok = false;
    const int value = folded(match.captured(1)).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

bool isRenewal(const BrokerRow &before, const BrokerRow &after, const ColumnSet &changed, bool otherChanges)
{
    ColumnSet renewal;
    renewal.set(size_t(Column::LicenseNumber));
    renewal.set(size_t(Column::Validity));
    if (otherChanges || !changed.test(size_t(Column::LicenseNumber)) || (changed & ~renewal).any())
        return false;
    const std::optional<int> was = licenceTerm(before[Column::LicenseNumber]);
    const std::optional<int> is = licenceTerm(after[Column::LicenseNumber]);
    return was && is && *is > *was;
}

QString brokerIdentity(const BrokerRow &row)
{
    const BrokerRow ordinary = withOrdinaryGaiji(row);
    // As the file holds the text: a gone row comes from last month's file,
    // where a character CP932 lacks is "?", and a new row from a page.
    const auto asFileHolds = [](const QString &text) { return folded(fromAnsi(toAnsi(text))); };
    return asFileHolds(ordinary[Column::TradeName]) + QLatin1Char('\n') + asFileHolds(ordinary[Column::Representative])
        + QLatin1Char('\n') + asFileHolds(ordinary[Column::OfficeAddress]);
}

QStringList licenceMoveLine(const BrokerRow &gone, const BrokerRow &added)
{
    QStringList changes;
    for (const Column column : {Column::LicenseKey, Column::LicenseNumber})
        changes << changeText(columnName(column), gone[column], added[column]);
    return changeReportLine(ChangeKind::LicenceMoved, added, changes.join(QStringLiteral("／")));
}
