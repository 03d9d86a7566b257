/*
 * Cuts the encoded form template into fixed text and slots once, then fills the slots for each set
 * of posted values. The constructor also encodes the options of the selects and files them by
 * field name. render() walks the pieces and passes those at odd places to slot(), which looks the
 * field up in the posted values. After construction the pieces and options are only read.
 */
#include "SiteLiveForm.h"

#include "SiteCodePage.h"
#include "SiteLivePages.h"

namespace {

const QByteArray *posted(const SiteLiveForm::Form &values, const QByteArray &name)
{
    // The first field of that name wins, and the pointer lasts no longer than the form passed in.
    for (const auto &field : values) {
        if (field.first.toLatin1() == name)
            return &field.second;
    }
    return nullptr;
}

// The first radio of each group, checked when the group was not posted.
const QHash<QByteArray, QByteArray> firstRadios{{"rdoSelectName", "kana"}, {"rdoSelectSort", "asc"}};

} // namespace

// The template begins and ends with text, so "a\x01text:n\x01b" splits into three pieces with the
// slot at index 1.
SiteLiveForm::SiteLiveForm(SiteEncoder &encoder)
    : m_pieces(encoder.page(SiteLivePages::formTemplate()).split('\x01'))
{
    for (const auto &select : SiteLivePages::formChoices()) {
        QList<Option> &options = m_options[select.first.toLatin1()];
        for (const auto &choice : select.second)
            options.append({choice.first.toLatin1(), encoder.page(choice.second)});
    }
}

SiteLiveForm::Form SiteLiveForm::defaults()
{
    return {{QStringLiteral("rdoSelectName"), "kana"}, {QStringLiteral("licenseNoKbn"), ""},
            {QStringLiteral("kenCode"), ""},           {QStringLiteral("sortValue"), "1"},
            {QStringLiteral("rdoSelectSort"), "asc"},  {QStringLiteral("dispCount"), "10"}};
}

QByteArray SiteLiveForm::render(const Form &values) const
{
    QByteArray html;
    for (qsizetype i = 0; i < m_pieces.size(); ++i)
        html += i % 2 == 0 ? m_pieces.at(i) : slot(m_pieces.at(i), values);
    return html;
}

QByteArray SiteLiveForm::slot(const QByteArray &slotText, const Form &values) const
{
    const QList<QByteArray> parts = slotText.split(':');
    const QByteArray &kind = parts.at(0);
    const QByteArray &name = parts.at(1);
    const QByteArray *value = posted(values, name);
    if (kind == "text")
        return value ? htmlEscapedBytes(*value) : QByteArray();
    if (kind == "radio") {
        // A posted value that matches none of the radios leaves the whole group unchecked.
        const QByteArray chosen = value ? *value : firstRadios.value(name);
        return chosen == parts.at(2) ? QByteArray(" checked") : QByteArray();
    }
    QByteArray html;
    for (const Option &option : m_options.value(name)) {
        // A posted empty value selects the option whose value is empty; a field that was not
        // posted selects none.
        html += "<option value=\"" + option.value + '"' + (value && *value == option.value ? " selected" : "") + '>'
            + option.label + "</option>\n";
    }
    return html;
}
