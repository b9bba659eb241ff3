#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The host keeps its text in the Windows-1252 code page (database, sirca.ini,
// SIGAP files). Every conversion between those bytes and Unicode goes through here.
namespace sigap::win1252 {

QString decode(QByteArrayView bytes);
// Characters the code page lacks become '?', as the host's own tools do.
QByteArray encode(QStringView text);
// Appends the bytes of text to out; for writers that stream into one buffer.
void encodeAppend(QStringView text, QByteArray& out);
// The byte of one UTF-16 unit, or -1 when the code page has none.
int byteFor(char16_t c);
// True for the five bytes the code page leaves undefined (0x81, 0x8D, 0x8F,
// 0x90, 0x9D), which decode() gives as the C1 controls of the same value.
bool undefinedByte(char16_t c);
// True when encode() would write every character of text as it is.
bool representable(QStringView text);

} // namespace sigap::win1252
