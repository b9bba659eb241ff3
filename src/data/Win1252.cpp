#include "data/Win1252.h"

#include <array>

namespace sigap::win1252 {
namespace {

// 0x80..0x9F; 0 marks the five bytes the code page leaves undefined, which
// decode to the C1 control of the same value (as Windows does).
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t toUnicode(unsigned char b) {
    if (b >= 0x80 && b <= 0x9F && kHigh[b - 0x80] != 0) return kHigh[b - 0x80];
    return b;
}

// Returns -1 when the character has no byte in the code page.
int toByte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c && c != 0) return 0x80 + i;
    if (c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] == 0) return c;
    return -1;
}

} // namespace

int byteFor(char16_t c) {
    return toByte(c);
}

QString decode(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i)
        d[i] = QChar(toUnicode(static_cast<unsigned char>(bytes[i])));
    return out;
}

QByteArray encode(QStringView text) {
    QByteArray out;
    out.reserve(text.size());
    encodeAppend(text, out);
    return out;
}

void encodeAppend(QStringView text, QByteArray& out) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A surrogate pair is one character outside the code page: one '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        const int b = toByte(c);
        out.append(b < 0 ? '?' : static_cast<char>(b));
    }
}

bool undefinedByte(char16_t c) {
    return c >= 0x80 && c <= 0x9F && kHigh[c - 0x80] == 0;
}

bool representable(QStringView text) {
    for (QChar c : text)
        if (toByte(c.unicode()) < 0) return false;
    return true;
}

} // namespace sigap::win1252
