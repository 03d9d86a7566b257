#pragma once

#include "extract/BrokerRow.h"

#include <QString>

#include <optional>

// Removes every "<", one or more characters other than ">", and the ">" that
// follows them, left to right: "<>" and a "<" with no ">" after it stay, and
// a tag that spans a line break goes whole. One pass over the text.
QString stripTags(const QString &text);

// The references the browser writes when it serialises a page's text:
// "&amp;", "&lt;", "&gt;" and "&nbsp;" become "&", "<", ">" and a plain
// space, in one pass ("&amp;lt;" gives "&lt;"); every other "&" stays.
QString decodeReferences(const QString &text);

// A cell's text as the extractors keep it: tags removed, then references
// decoded.
QString cellText(const QString &text);

// An address cell as the broker's row writes it: tags removed, widths
// normalised, trimmed, then references decoded. The overview page, the
// office page and the result list all give addresses so, and a refresh
// compares them.
QString addressText(const QString &text);

// Column of the broker's row for a label of the overview page, or none. A
// known label followed by a note in brackets ("代表者の氏名([]内は旧姓)") is
// that label; any other text is compared exactly.
std::optional<Column> labelColumn(const QString &label);
