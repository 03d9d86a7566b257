/*
 * Computes the checksum one byte at a time through a table built at compile time.
 */
#include "platform/Crc32.h"

#include <array>

namespace {

constexpr std::array<quint32, 256> makeTable()
{
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<quint32, 256> Table = makeTable();

} // namespace

quint32 crc32(QByteArrayView bytes, quint32 previous)
{
    // Takes back the closing inversion of the earlier call; a previous of 0 gives the all-ones
    // start.
    quint32 c = previous ^ 0xFFFFFFFFu;
    for (char byte : bytes)
        c = Table[(c ^ quint8(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}
