#include "platform/AnsiCodePage.h"

#include <cerrno>
#include <iconv.h>
#include <optional>

namespace {

// One iconv conversion descriptor per direction, opened on first use. The
// program converts on the UI thread only.
class Converter
{
public:
    Converter(const char *to, const char *from)
        : m_cd(iconv_open(to, from))
    {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts input; on a sequence it cannot convert it appends replacement
    // and skips the bytes unitLength counts for it. Without unitLength such a
    // sequence fails the whole conversion.
    std::optional<QByteArray> convert(const QByteArray &input, const QByteArray &replacement,
                                      int (*unitLength)(const char *, size_t))
    {
        QByteArray out;
        if (m_cd == reinterpret_cast<iconv_t>(-1) || input.isEmpty())
            return out;
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        out.resize(input.size() * 2 + 16);
        char *in = const_cast<char *>(input.constData());
        size_t inLeft = size_t(input.size());
        size_t written = 0;
        while (inLeft > 0) {
            char *outPtr = out.data() + written;
            size_t outLeft = size_t(out.size()) - written;
            const size_t rc = iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
            written = size_t(out.size()) - outLeft;
            if (rc != size_t(-1))
                break;
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // EILSEQ or EINVAL: replace one input character and go on.
            if (!unitLength)
                return std::nullopt;
            const size_t skip = std::min(inLeft, size_t(unitLength(in, inLeft)));
            in += skip;
            inLeft -= skip;
            if (size_t(out.size()) - written < size_t(replacement.size()) + 16)
                out.resize(out.size() * 2 + replacement.size());
            std::copy(replacement.begin(), replacement.end(), out.data() + written);
            written += size_t(replacement.size());
        }
        out.resize(int(written));
        return out;
    }

private:
    iconv_t m_cd;
};

int utf8CharLength(const char *p, size_t left)
{
    const unsigned char lead = static_cast<unsigned char>(*p);
    int length = 1;
    if (lead >= 0xF0)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    return int(std::min(left, size_t(length)));
}

// A lead byte takes its trail byte along only when that byte can be one; a
// stray lead byte is replaced alone, so the quote or letter behind it stays.
int cp932CharLength(const char *p, size_t left)
{
    const unsigned char lead = static_cast<unsigned char>(p[0]);
    const bool leadByte = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
    if (!leadByte || left < 2)
        return 1;
    const unsigned char trail = static_cast<unsigned char>(p[1]);
    const bool trailByte = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
    return trailByte ? 2 : 1;
}

} // namespace

QByteArray toAnsi(const QString &text)
{
    static Converter converter("CP932", "UTF-8");
    return *converter.convert(text.toUtf8(), QByteArrayLiteral("?"), utf8CharLength);
}

QString fromAnsi(const QByteArray &bytes)
{
    static Converter converter("UTF-8", "CP932");
    return QString::fromUtf8(*converter.convert(bytes, QByteArrayLiteral("\xEF\xBF\xBD"), cp932CharLength));
}

std::optional<QString> fromAnsiExactly(const QByteArray &bytes)
{
    static Converter converter("UTF-8", "CP932");
    const std::optional<QByteArray> utf8 = converter.convert(bytes, QByteArray(), nullptr);
    if (!utf8)
        return std::nullopt;
    return QString::fromUtf8(*utf8);
}
