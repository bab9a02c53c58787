#include "host/Win1252.h"

#include <array>
#include <cstring>

namespace Win1252 {
namespace {

// 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

} // namespace

QChar fromCode(int code)
{
    code &= 0xFF;
    if (code >= 0x80 && code < 0xA0)
        return QChar(kHigh[code - 0x80]);
    return QChar(char16_t(code));
}

int charCode(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == u)
            return 0x80 + i;
    return '?';
}

bool isEncodable(QChar c)
{
    return charCode(c) != '?' || c == u'?';
}

QString decode(const QByteArray& bytes)
{
    // Latin-1 but for 0x80..0x9F, which are rare in text: converted whole, then those mended.
    QString out = QString::fromLatin1(bytes);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < out.size(); ++i)
        if (d[i] >= 0x80 && d[i] < 0xA0)
            d[i] = kHigh[d[i] - 0x80];
    return out;
}

QByteArray encode(const QString& text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    // Through the raw buffers (indexing the array checked for sharing once per character), and
    // four ASCII characters at a time where the text has them, as most of it does.
    char* d = out.data();
    const char16_t* s = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (i + 4 <= n) {
            quint64 block;
            std::memcpy(&block, s + i, sizeof block);
            if (!(block & 0xFF80FF80FF80FF80ULL)) {
                char16_t u[4];
                std::memcpy(u, &block, sizeof u);
                for (int k = 0; k < 4; ++k)
                    d[i + k] = char(u[k]);
                i += 4;
                continue;
            }
        }
        d[i] = char(charCode(QChar(s[i])));
        ++i;
    }
    return out;
}

} // namespace Win1252
