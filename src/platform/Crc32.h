#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// The CRC-32 of zip and PNG, continued over the bytes from an earlier value
// (0 for the first bytes): crc32(b, crc32(a)) is the CRC of a followed by b.
quint32 crc32(QByteArrayView bytes, quint32 previous = 0);
