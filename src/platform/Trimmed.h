#pragma once

#include <QString>
#include <QStringView>

// The trimming rule of every text the program reads: leading and trailing
// characters up to U+0020 (blanks, tabs, line breaks, other control
// characters) go; the ideographic space and the no-break space stay.
QString trimmed(const QString &text);
// The same without a copy, for scans over many lines.
QStringView trimmedView(QStringView text);
