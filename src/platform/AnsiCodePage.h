#pragma once

#include <QByteArray>
#include <QString>

// The ANSI code page of the files the program reads and writes: CP932.
// A character CP932 cannot hold becomes "?"; the rest of the text is kept.
QByteArray toAnsi(const QString &text);
// Bytes that are not valid CP932 become U+FFFD.
QString fromAnsi(const QByteArray &bytes);
