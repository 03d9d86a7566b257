#pragma once

#include "extract/PageText.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A field a form submits: its name and its value, references decoded.
struct FormField
{
    QString name;
    QString value;

    bool operator==(const FormField &other) const { return name == other.name && value == other.value; }
};

// The fields the result list's form submits, in the order of the page, as a
// browser submits the form the page shows: the form that holds the list's
// detail links, else the one with a field sv_licenseNo; none when the page
// has neither. A text or hidden field gives its value, a radio button or a
// check box only when checked, a list its selected option (the first when
// none is); buttons, disabled fields and fields without a name give nothing.
QList<FormField> readListForm(const CapturedPage &page);

// The form posted for a broker's pages: the list's form with sv_licenseNo
// set to the key and CMD empty, as the list's detail link sends it.
QList<FormField> detailForm(const QList<FormField> &listForm, const QString &key);

// A form body as a browser sends a form of a Shift_JIS page:
// "name=value&…", every name and value in CP932, a character CP932 lacks
// as "&#N;", then percent-encoded (letters, digits and "*-._" stay, a space
// is "+").
QByteArray encodeForm(const QList<FormField> &fields);
