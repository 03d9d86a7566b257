#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

class SiteEncoder;

// The live site's form tkModel in CP932, filled as the site fills it again
// on its answers: inputs with the values posted, the chosen options selected,
// the chosen radios checked. The labels are encoded once, on the thread that
// makes it; render() may be called from any thread.
class SiteLiveForm
{
public:
    using Form = QList<QPair<QString, QByteArray>>;

    explicit SiteLiveForm(SiteEncoder &encoder);

    // Values as posted: CP932 bytes, characters outside CP932 as "&#NNNN;".
    // A select whose value is none of its options has none selected; a radio
    // group not posted has its first radio checked.
    QByteArray render(const Form &values) const;
    // The values of the site's empty search form.
    static Form defaults();

private:
    struct Option
    {
        QByteArray value;
        QByteArray label;
    };
    QByteArray slot(const QByteArray &slotText, const Form &values) const;

    QList<QByteArray> m_pieces; // text, slot, text, slot, …, text
    QHash<QByteArray, QList<Option>> m_options;
};
