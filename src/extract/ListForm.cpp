/*
 * Reads the fields a browser would submit from the result list's page and encodes them as a form
 * body. readListForm joins the page's markup and has FormCollector walk it tag by tag, with
 * readTag splitting each tag and decoded resolving its references; then it picks the list's form.
 * detailForm puts a broker's key into a copy of those fields, and encodeForm turns names and
 * values into CP932 bytes and percent-encodes them. The markup is scanned without building a tree,
 * so the collector itself tracks which form and which select list are open.
 */
#include "extract/ListForm.h"

#include "platform/AnsiCodePage.h"

#include <QHash>

#include <optional>

namespace {

// A start or end tag of the markup, its attribute names in lower case.
struct Tag
{
    QString name; // lower case, "/form" for an end tag
    QHash<QString, QString> attributes;
    qsizetype end = 0; // just behind the ">"
};

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

qsizetype skipSpaces(QStringView text, qsizetype at)
{
    while (at < text.size() && isSpace(text[at]))
        ++at;
    return at;
}

// A reference's character, for "&…;" at `at`: the named ones a form's
// values hold, and numeric ones. None for any other "&".
std::optional<std::pair<char32_t, qsizetype>> referenceAt(QStringView text, qsizetype at)
{
    static const std::pair<QStringView, char32_t> named[] = {
        {u"&amp;", U'&'}, {u"&lt;", U'<'}, {u"&gt;", U'>'}, {u"&quot;", U'"'}, {u"&apos;", U'\''}, {u"&nbsp;", 0xA0},
    };
    for (const auto &[reference, character] : named) {
        // Matches only the lower-case spelling with its semicolon; the length returned tells the
        // caller how far to skip.
        if (text.mid(at).startsWith(reference))
            return std::make_pair(character, reference.size());
    }
    if (!text.mid(at).startsWith(u"&#"))
        return std::nullopt;
    const qsizetype semicolon = text.indexOf(u';', at);
    // The longest useful form, "&#x10FFFF;", has its semicolon 9 places behind the "&". The limit
    // keeps a stray "&#" from reaching for a semicolon far down the text.
    if (semicolon < 0 || semicolon - at > 10)
        return std::nullopt;
    QStringView digits = text.mid(at + 2, semicolon - at - 2);
    int base = 10;
    if (digits.startsWith(u'x') || digits.startsWith(u'X')) {
        digits = digits.mid(1);
        base = 16;
    }
    bool ok = false;
    const uint code = digits.toUInt(&ok, base);
    if (!ok || code == 0 || code > 0x10FFFF)
        return std::nullopt;
    // For "&#x41;" the digits are "41" in base 16, so the result is "A" with a length of 6.
    return std::make_pair(char32_t(code), semicolon + 1 - at);
}

// An attribute value or a text as the browser holds it, references decoded.
QString decoded(QStringView text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype at = 0; at < text.size();) {
        if (text[at] == u'&') {
            // Each reference is decoded once, as the scan goes on behind it: "&amp;lt;" gives
            // "&lt;" and not "<". An "&" that begins no known reference is copied as it is.
            if (const auto reference = referenceAt(text, at)) {
                result += QString::fromUcs4(&reference->first, 1);
                at += reference->second;
                continue;
            }
        }
        result += text[at++];
    }
    return result;
}

// The tag that begins at text[at] == '<', or none for a "<" that begins no tag.
std::optional<Tag> readTag(QStringView text, qsizetype at)
{
    qsizetype i = at + 1;
    const qsizetype nameStart = i;
    if (i < text.size() && text[i] == u'/')
        ++i;
    while (i < text.size() && (text[i].isLetterOrNumber()))
        ++i;
    // No name after "<" or "</", as in "<!--" or "a < b", means no tag.
    if (i == nameStart || (i == nameStart + 1 && text[nameStart] == u'/'))
        return std::nullopt;
    Tag tag;
    tag.name = text.mid(nameStart, i - nameStart).toString().toLower();
    for (;;) {
        i = skipSpaces(text, i);
        if (i >= text.size())
            return std::nullopt;
        if (text[i] == u'>') {
            tag.end = i + 1;
            return tag;
        }
        // A slash between attributes, as in "<input />", is skipped. Inside an unquoted value it
        // belongs to the value, since that loop stops only at a blank or ">".
        if (text[i] == u'/') {
            ++i;
            continue;
        }
        const qsizetype attributeStart = i;
        while (i < text.size() && !isSpace(text[i]) && text[i] != u'=' && text[i] != u'>' && text[i] != u'/')
            ++i;
        const QString name = text.mid(attributeStart, i - attributeStart).toString().toLower();
        i = skipSpaces(text, i);
        QString value;
        // An attribute without "=", such as checked, is stored with an empty value, so callers
        // test for it with contains() and not by its value.
        if (i < text.size() && text[i] == u'=') {
            i = skipSpaces(text, i + 1);
            if (i < text.size() && (text[i] == u'"' || text[i] == u'\'')) {
                // A quoted value runs to the same kind of quote, so it may hold ">" or the other
                // quote. Without a closing quote there is no tag.
                const qsizetype close = text.indexOf(text[i], i + 1);
                if (close < 0)
                    return std::nullopt;
                value = decoded(text.mid(i + 1, close - i - 1));
                i = close + 1;
            } else {
                const qsizetype valueStart = i;
                while (i < text.size() && !isSpace(text[i]) && text[i] != u'>')
                    ++i;
                value = decoded(text.mid(valueStart, i - valueStart));
            }
        }
        // The first of two attributes of the same name counts, as in a browser. The name is empty
        // for a stray "=", whose value is read and dropped so that the loop moves on.
        if (!name.isEmpty() && !tag.attributes.contains(name))
            tag.attributes.insert(name, value);
    }
}

// An option's text as the browser takes it for its value: blanks collapsed
// and trimmed.
QString optionText(QStringView text)
{
    return decoded(text).simplified();
}

// One form of the page as it is read: its fields, and what tells whether
// it is the list's.
struct ReadForm
{
    QList<FormField> fields;
    bool holdsDetailLinks = false;
    bool hasLicenseField = false;
};

// Collects the fields of the forms of the markup, in order.
class FormCollector
{
public:
    explicit FormCollector(QStringView text)
        : m_text(text)
    {}

    QList<ReadForm> collect()
    {
        // After a "<" that begins no tag, the search goes on at the next character.
        for (qsizetype at = m_text.indexOf(u'<'); at >= 0; at = m_text.indexOf(u'<', at + 1)) {
            const std::optional<Tag> tag = readTag(m_text, at);
            if (!tag)
                continue;
            take(*tag, at);
            // The next search starts at tag->end, so a "<" inside a quoted attribute value is not
            // taken for a tag.
            at = tag->end - 1;
        }
        // A form without an end tag runs to the end of the markup.
        endForm(m_text.size());
        return m_forms;
    }

private:
    void take(const Tag &tag, qsizetype at)
    {
        if (tag.name == QLatin1String("form")) {
            // Forms do not nest here: a new form tag ends the one before it.
            endForm(at);
            m_forms.append(ReadForm());
            m_formStart = tag.end;
            m_inForm = true;
            return;
        }
        if (tag.name == QLatin1String("/form")) {
            endForm(at);
            return;
        }
        // Fields outside a form are dropped. This also ensures that m_forms has a last entry
        // whenever add() runs.
        if (!m_inForm)
            return;
        if (tag.name == QLatin1String("input"))
            takeInput(tag);
        else if (tag.name == QLatin1String("select"))
            beginSelect(tag);
        else if (tag.name == QLatin1String("option"))
            takeOption(tag);
        else if (tag.name == QLatin1String("/select"))
            endSelect();
        else if (tag.name == QLatin1String("textarea"))
            takeTextArea(tag);
    }

    void endForm(qsizetype at)
    {
        // A select list still open gives its field before the form is closed, as add() writes to
        // the last form.
        endSelect();
        if (!m_inForm)
            return;
        m_inForm = false;
        ReadForm &form = m_forms.last();
        // Searches the raw markup between the form's tags, so a call inside an attribute such as
        // href or onclick counts as well.
        form.holdsDetailLinks = m_text.mid(m_formStart, at - m_formStart).contains(u"js_ShowDetail(");
    }

    void add(const QString &name, const QString &value)
    {
        ReadForm &form = m_forms.last();
        form.fields.append({name, value});
        if (name == QLatin1String("sv_licenseNo"))
            form.hasLicenseField = true;
    }

    static bool submits(const Tag &tag)
    {
        return !tag.attributes.value(QStringLiteral("name")).isEmpty()
            && !tag.attributes.contains(QStringLiteral("disabled"));
    }

    void takeInput(const Tag &tag)
    {
        if (!submits(tag))
            return;
        // An input without a type is a text field.
        const QString type = tag.attributes.value(QStringLiteral("type"), QStringLiteral("text")).toLower();
        static const QStringList buttons = {QStringLiteral("submit"), QStringLiteral("button"), QStringLiteral("image"),
                                            QStringLiteral("reset"), QStringLiteral("file")};
        if (buttons.contains(type))
            return;
        const bool choice = type == QLatin1String("radio") || type == QLatin1String("checkbox");
        if (choice && !tag.attributes.contains(QStringLiteral("checked")))
            return;
        // A checked box without a value attribute sends "on". The fallback applies only when the
        // attribute is missing; value="" stays empty.
        const QString fallback = choice ? QStringLiteral("on") : QString();
        add(tag.attributes.value(QStringLiteral("name")), tag.attributes.value(QStringLiteral("value"), fallback));
    }

    void beginSelect(const Tag &tag)
    {
        // A list whose end tag is missing ends where the next one begins. If the new list is not
        // submitted, m_select stays empty and takeOption passes over its options.
        endSelect();
        if (!submits(tag))
            return;
        m_select = Select{tag.attributes.value(QStringLiteral("name")), std::nullopt, std::nullopt};
    }

    void takeOption(const Tag &tag)
    {
        if (!m_select || tag.attributes.contains(QStringLiteral("disabled")))
            return;
        QString value = tag.attributes.value(QStringLiteral("value"));
        // Only a missing value attribute makes the text count, up to the next tag; value="" is a
        // value of its own, often that of a "no choice" entry.
        if (!tag.attributes.contains(QStringLiteral("value"))) {
            const qsizetype next = m_text.indexOf(u'<', tag.end);
            value = optionText(m_text.mid(tag.end, (next < 0 ? m_text.size() : next) - tag.end));
        }
        if (!m_select->first)
            m_select->first = value;
        // When several options are marked selected, the last one wins.
        if (tag.attributes.contains(QStringLiteral("selected")))
            m_select->selected = value;
    }

    void endSelect()
    {
        if (!m_select)
            return;
        // A list whose options are all disabled, or that has none, has neither value and adds no
        // field.
        const std::optional<QString> value = m_select->selected ? m_select->selected : m_select->first;
        if (value)
            add(m_select->name, *value);
        m_select.reset();
    }

    void takeTextArea(const Tag &tag)
    {
        if (!submits(tag))
            return;
        // The content is taken as text up to the end tag, whatever its case, or to the end of the
        // markup if there is none.
        const qsizetype close = m_text.indexOf(QLatin1String("</textarea"), tag.end, Qt::CaseInsensitive);
        const qsizetype end = close < 0 ? m_text.size() : close;
        add(tag.attributes.value(QStringLiteral("name")), decoded(m_text.mid(tag.end, end - tag.end)));
    }

    struct Select
    {
        QString name;
        std::optional<QString> first;
        std::optional<QString> selected;
    };

    // A view only: the text given to the constructor must outlive collect(). The fields collected
    // are strings of their own.
    QStringView m_text;
    QList<ReadForm> m_forms;
    qsizetype m_formStart = 0;
    bool m_inForm = false;
    // Set only while a submitted select list is open; its field is added when the list ends,
    // because a later option may still be the selected one.
    std::optional<Select> m_select;
};

// Sets each field of that name, so no old value is sent beside the new one, and appends the field
// when the form has none.
void setField(QList<FormField> &fields, const QString &name, const QString &value)
{
    bool found = false;
    for (FormField &field : fields) {
        if (field.name == name) {
            field.value = value;
            found = true;
        }
    }
    if (!found)
        fields.append({name, value});
}

// A character as the browser sends it in a form of a Shift_JIS page.
QByteArray formBytes(const QString &text)
{
    const QByteArray bytes = toAnsi(text);
    // As many "?" bytes as question marks in the text means nothing was replaced. Counting bytes
    // works because the second byte of a CP932 character is never "?".
    if (!bytes.contains('?') || bytes.count('?') == text.count(QLatin1Char('?')))
        return bytes;
    // Some character CP932 lacks became "?": each such one goes as "&#N;".
    QByteArray result;
    // Goes by code point, not by QChar, so that a surrogate pair gives one reference: U+1F600
    // becomes "&#128512;". A real "?" stays as it is.
    for (const char32_t code : text.toUcs4()) {
        const QString character = QString::fromUcs4(&code, 1);
        const QByteArray converted = toAnsi(character);
        result += converted == "?" && code != U'?' ? "&#" + QByteArray::number(quint32(code)) + ';' : converted;
    }
    return result;
}

QByteArray percentEncoded(const QByteArray &bytes)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray result;
    result.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        // Unsigned, because a CP932 byte of 0x80 or more could be negative as char and would then
        // index outside hex.
        const auto c = static_cast<unsigned char>(byte);
        // Works byte by byte, so the second byte of a character may stay a letter: ア is 83 41 in
        // CP932 and becomes "%83A".
        const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*'
            || c == '-' || c == '.' || c == '_';
        if (kept) {
            result += char(c);
        } else if (c == ' ') {
            result += '+';
        } else {
            result += '%';
            result += hex[c >> 4];
            result += hex[c & 0xF];
        }
    }
    return result;
}

} // namespace

QList<FormField> readListForm(const CapturedPage &page)
{
    const QString text = page.markup().join(QLatin1Char('\n'));
    const QList<ReadForm> forms = FormCollector(text).collect();
    // All forms are tried for detail links before any is tried for the licence field, so a search
    // form earlier on the page that also has sv_licenseNo does not win over the list's form.
    for (const ReadForm &form : forms) {
        if (form.holdsDetailLinks)
            return form.fields;
    }
    for (const ReadForm &form : forms) {
        if (form.hasLicenseField)
            return form.fields;
    }
    return {};
}

QList<FormField> detailForm(const QList<FormField> &listForm, const QString &key)
{
    // Works on a copy, so the same list form can serve for one key after another.
    QList<FormField> fields = listForm;
    setField(fields, QStringLiteral("sv_licenseNo"), key);
    setField(fields, QStringLiteral("CMD"), QString());
    return fields;
}

QByteArray encodeForm(const QList<FormField> &fields)
{
    QByteArray body;
    for (const FormField &field : fields) {
        // Holds for the separator even if the first name and value are empty, since the "=" is
        // already in the body.
        if (!body.isEmpty())
            body += '&';
        // Name and value are encoded separately, so an "&" or "=" within them becomes "%26" or
        // "%3D" and cannot be taken for a separator.
        body += percentEncoded(formBytes(field.name)) + '=' + percentEncoded(formBytes(field.value));
    }
    return body;
}
