// The field formatting routines on any text: the free-text cleaning leaves
// nothing XML refuses, the identifier digits are digits, the money values are
// numbers with two decimals, and the rest either formats or refuses with
// sigap::Error.
#include "Fuzz.h"
#include "data/Error.h"
#include "export/files/Formatting.h"

#include <QRegularExpression>

namespace sigap::fuzz {
namespace {

bool xmlText(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') return false;
    return true;
}

void run(const QByteArray& input) {
    if (input.isEmpty()) return;
    // The first byte: how to read the rest (UTF-8, or raw UTF-16 with its lone
    // surrogates) and the width of Retorna.
    const uchar head = uchar(input[0]);
    const QByteArray rest = input.mid(1);
    const QString text =
        head & 1 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(rest.constData()),
                                      rest.size() / 2)
                 : QString::fromUtf8(rest);
    const int tamanho = int(head >> 1) % 40 - 4;

    const QString free = LimpaTexto(u'C', text);
    if (!xmlText(free)) fail("LimpaTexto C left a control character");
    if (free.size() > text.size()) fail("LimpaTexto C made the text longer");

    const QString digits = LimpaTexto(u'I', text);
    static const QRegularExpression allDigits(QStringLiteral("^[0-9]*$"));
    if (!allDigits.match(digits).hasMatch()) fail("LimpaTexto I gave more than digits");

    static const QRegularExpression money(QStringLiteral("^-?[0-9]+\\.[0-9]{2}$"));
    try {
        if (!money.match(LimpaTexto(u'V', text)).hasMatch()) fail("LimpaTexto V is not money");
    } catch (const Error&) {
    }
    try {
        LimpaTexto(u'N', text);
    } catch (const Error&) {
    }

    for (const char* tipo : {"S", "N", "ZeroADireita", "V", "D", "DSBarra", "CPFSemPontos", "X"}) {
        try {
            const QString out = Retorna(QString::fromLatin1(tipo), text, tamanho);
            if (qstrcmp(tipo, "S") == 0 && tamanho >= 0 && out.size() != tamanho)
                fail("Retorna S is not of its width");
        } catch (const Error&) {
        }
    }
}

} // namespace

const Target& target() {
    static const Target t{
        "fuzz_formatting",
        run,
        {QByteArray("\x10") + "S\xc3\xa3o Jo\xc3\xa3o & Filhos N\xc2\xba 10 \xe2\x82\xac",
         QByteArray("\x08") + "1.234,56", QByteArray("\x06") + "-7,456",
         QByteArray("\x0c") + "12.345.678/0001-90", QByteArray("\x14") + "31/12/2011",
         QByteArray("\x02") + "a\x01 b\x00 c\r\nd\te"},
        {"\xc3\xa3", "\xc2\xba", "&", "\\", "  ", ".", ",", "/", "-", "(", ")", "\r\n", "\t",
         "\x01", "\x1f", "99999999999999999999", "1e5", "29/02/2011", "\xed\xa0\x80"},
    };
    return t;
}

} // namespace sigap::fuzz
