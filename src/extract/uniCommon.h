#pragma once

#include <QString>
#include <QStringList>

// Appends the non-empty pieces of text between occurrences of delimiter to
// pieces, in text order, without trimming. An empty delimiter never occurs.
void splitText(const QString &text, const QString &delimiter, QStringList &pieces);

// Full-width space, hyphen-minus, horizontal bar and digits to ASCII; the
// result has the length of the text.
QString normalizeWidth(const QString &text);
