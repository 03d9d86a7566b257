#pragma once

#include <QString>

// Removes every match of "<([^>]+)>".
QString stripTags(const QString &text);

// Column of the CSV row for a label of the overview page, or -1.
int labelColumn(const QString &label);
