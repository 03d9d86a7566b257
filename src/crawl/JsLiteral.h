#pragma once

#include <QString>

// Text as the content of a single-quoted JavaScript string literal. Typed text
// can neither end the literal nor the script around it: backslash, quote, line
// breaks and control characters become escapes, and "<" too, so that
// "</script>" cannot appear should the script ever sit in a page.
QString jsStringContent(const QString &text);
