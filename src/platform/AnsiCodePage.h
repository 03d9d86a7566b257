#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The ANSI code page of the files the program reads and writes: CP932.
// Its user-defined area F040–F9FC (the site's gaiji) is U+E000–U+E757 both
// ways, as browsers decode it.
// A character CP932 cannot hold becomes "?"; the rest of the text is kept.
QByteArray toAnsi(const QString &text);
// A character CP932 lacks becomes one U+FFFD; a lead byte whose next byte
// cannot be a trail byte becomes U+FFFD alone, and the next byte is read anew.
QString fromAnsi(const QByteArray &bytes);
// The text of bytes that are CP932 throughout; none when a byte sequence is
// not (a file in another encoding).
std::optional<QString> fromAnsiExactly(const QByteArray &bytes);
