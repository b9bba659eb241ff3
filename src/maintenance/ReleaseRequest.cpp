/*
 * Packs a release request into a 125-bit string, most significant bit first: version, CNPJ,
 * installation check, three dates as day counts, month, and a 7-bit check taken from SHA-256. The
 * bits are shown as base32 in hyphenated groups, and doId parses them back. empacota is the one
 * layout used by id, doId and mensagem, so any field change moves all three together. assina and
 * confere carry the signature, and the public key, in the same text form.
 */
#include "maintenance/ReleaseRequest.h"

#include "data/Crypto.h"
#include "data/Error.h"

#include <QCryptographicHash>
#include <QStringList>
#include <cstring>

namespace sigap::params::chave {
namespace {

// Thirty-two symbols, one per 5-bit value; fromBase32 finds a symbol's value by its position here.
constexpr char kAlfabeto[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Fields of the ID, most significant first. The check catches a mistyped ID
// before the representative signs something the client will never ask.
constexpr int kVersao = 1;
// 3+47+16+3*16+4 = 118 bits before the check. 47 bits hold any 14-digit CNPJ, and 16 bits hold a
// day count up to 65535.
constexpr int kBitsVersao = 3, kBitsCnpj = 47, kBitsInstalacao = 16, kBitsData = 16, kBitsMes = 4,
              kBitsCheck = 7;
constexpr int kBitsSemCheck =
    kBitsVersao + kBitsCnpj + kBitsInstalacao + 3 * kBitsData + kBitsMes; // 118
// 125 bits is exactly 25 five-bit symbols, so an ID has no padding bits.
constexpr int kBitsId = kBitsSemCheck + kBitsCheck;                       // 125: 25 characters
constexpr qint64 kMaiorCnpj = 99999999999999LL;                           // 14 digits

// Dates as days from this one (1 = the day itself), 0 for none.
const QDate kOrigem(1990, 1, 1);

class BitWriter {
public:
    void put(quint64 value, int bits) {
        for (int i = bits - 1; i >= 0; --i) {
            // A zero byte is appended on each byte boundary, so bytes() holds ceil(bits/8) bytes
            // and unwritten bits are zero.
            if (pos_ % 8 == 0) bytes_.append('\0');
            // Bits fill each byte from its most significant bit down.
            if ((value >> i) & 1u) bytes_[pos_ / 8] = char(bytes_[pos_ / 8] | (0x80 >> (pos_ % 8)));
            ++pos_;
        }
    }
    const QByteArray& bytes() const { return bytes_; }

private:
    QByteArray bytes_;
    int pos_ = 0;
};

class BitReader {
public:
    explicit BitReader(const QByteArray& bytes) : bytes_(bytes) {}
    // Reads bits in the order BitWriter wrote them, starting at the most significant bit of the
    // first byte.
    quint64 take(int bits) {
        quint64 v = 0;
        for (int i = 0; i < bits; ++i, ++pos_)
            v = (v << 1) | ((quint8(bytes_[pos_ / 8]) >> (7 - pos_ % 8)) & 1u);
        return v;
    }

private:
    QByteArray bytes_;
    int pos_ = 0;
};

quint64 dias(QDate d) {
    if (!d.isValid()) return 0;
    // The origin counts as 1: 1990-01-01 gives 1 and 1990-01-02 gives 2. Earlier dates give n < 1,
    // and n ≥ 65536 overflows the 16 bits; both throw.
    const qint64 n = kOrigem.daysTo(d) + 1;
    if (n < 1 || n >= (1 << kBitsData))
        throw Error(QStringLiteral("Data fora do intervalo do ID de liberação: %1")
                        .arg(d.toString(QStringLiteral("dd/MM/yyyy"))));
    return quint64(n);
}

QDate data(quint64 n) {
    // The inverse of dias, where 0 gives a null date.
    return n == 0 ? QDate() : kOrigem.addDays(qint64(n) - 1);
}

QString soDigitos(const QString& s) {
    QString out;
    for (QChar c : s)
        if (c.isDigit()) out += c;
    return out;
}

quint64 check(const QByteArray& semCheck) {
    const QByteArray h = QCryptographicHash::hash(semCheck, QCryptographicHash::Sha256);
    // The top 7 bits of the hash's first byte; a first byte of 0xB4 (180) gives 90.
    return quint8(h[0]) >> (8 - kBitsCheck);
}

QByteArray empacota(const Pedido& p, bool comCheck) {
    BitWriter w;
    w.put(kVersao, kBitsVersao);
    w.put(quint64(p.cnpj), kBitsCnpj);
    w.put(p.instalacao, kBitsInstalacao);
    w.put(dias(p.trava), kBitsData);
    w.put(dias(p.travaFinal), kBitsData);
    w.put(quint64(p.mes), kBitsMes);
    w.put(dias(p.dia), kBitsData);
    if (!comCheck) return w.bytes();
    // The check covers the 118 packed bits padded to 15 bytes. doId recomputes it from the parsed
    // fields the same way.
    w.put(check(w.bytes()), kBitsCheck);
    return w.bytes();
}

QString texto(QDate d) {
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("sem trava");
}

QString textoDoCnpj(qint64 cnpj) {
    if (cnpj == 0) return QStringLiteral("sem CNPJ");
    // Pads to 14 digits first, so 1234 shows as "00.000.000/0012-34".
    const QString d = QStringLiteral("%1").arg(cnpj, 14, 10, QChar(u'0'));
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(d.mid(0, 2), d.mid(2, 3), d.mid(5, 3), d.mid(8, 4), d.mid(12, 2));
}

} // namespace

QString base32(const QByteArray& bytes, int bits) {
    BitReader r(bytes);
    QString out;
    for (int done = 0; done < bits; done += 5) {
        const int n = qMin(5, bits - done);
        // A short last chunk is shifted left to fill five bits. With bits = 7, the chunks are 5
        // and 2 bits, and a last chunk "10" becomes 10000 = 16, which is 'G'.
        out += QLatin1Char(kAlfabeto[r.take(n) << (5 - n)]);
    }
    return out;
}

std::optional<QByteArray> fromBase32(const QString& text, int bits) {
    BitWriter w;
    int count = 0;
    for (QChar c : text) {
        if (c.isSpace() || c == u'-') continue;
        const char u = char(c.toUpper().toLatin1());
        // toLatin1 gives 0 for a character outside Latin-1. The test on lido keeps strchr from
        // matching the string's terminator.
        const char lido = u == 'O' ? '0' : (u == 'I' || u == 'L') ? '1' : u;
        const char* at = lido ? std::strchr(kAlfabeto, lido) : nullptr;
        if (!at) return std::nullopt;
        w.put(quint64(at - kAlfabeto), 5);
        ++count;
    }
    // (bits+4)/5 symbols are required: 25 for an ID.
    if (count != (bits + 4) / 5) return std::nullopt;
    // The bits past the end are zero in a text this program wrote.
    BitReader r(w.bytes());
    r.take(bits);
    // The padding bits must be zero. With bits = 7, the last 3 of the 10 bits read must be zero,
    // so each value has only one accepted spelling.
    if (r.take(count * 5 - bits) != 0) return std::nullopt;
    // Drops the byte holding only padding. For example, 52 symbols give 260 bits in 33 bytes, and
    // bits = 256 keeps 32 of them.
    return w.bytes().left((bits + 7) / 8);
}

QString inGroups(const QString& text) {
    QStringList groups;
    for (qsizetype i = 0; i < text.size(); i += 5)
        groups << text.mid(i, 5);
    return groups.join(u'-');
}

Pedido Pedido::de(const QString& nome, const QString& cgc, QDate trava, QDate travaFinal, int mes,
                  QDate dia) {
    if (mes < 0 || mes > 12) throw Error(QStringLiteral("Mês inválido: %1").arg(mes));
    Pedido p;
    const QString digitos = soDigitos(cgc);
    // With no digits, or more than 14, cnpj stays 0, but the installation hash still uses all the
    // digits.
    if (!digitos.isEmpty() && digitos.size() <= 14) p.cnpj = digitos.toLongLong();
    // simplified() and toUpper() keep spacing and letter case of the name from changing the
    // installation value.
    const QByteArray h =
        QCryptographicHash::hash(nome.simplified().toUpper().toUtf8() + '|' + digitos.toLatin1(),
                                 QCryptographicHash::Sha256);
    // The first two hash bytes, big-endian.
    p.instalacao = quint16((quint8(h[0]) << 8) | quint8(h[1]));
    p.trava = trava;
    p.travaFinal = travaFinal;
    p.mes = mes;
    p.dia = dia;
    // Packing calls dias on each date, so an out-of-range date throws now.
    empacota(p, false); // a date out of range shows here, not when the ID is shown
    return p;
}

QString Pedido::id() const {
    return inGroups(base32(empacota(*this, true), kBitsId));
}

std::optional<Pedido> Pedido::doId(const QString& id) {
    const std::optional<QByteArray> bytes = fromBase32(id, kBitsId);
    if (!bytes) return std::nullopt;
    BitReader r(*bytes);
    // Another version, or bits that are not this form, are refused before any field is trusted.
    if (r.take(kBitsVersao) != kVersao) return std::nullopt;
    Pedido p;
    p.cnpj = qint64(r.take(kBitsCnpj));
    p.instalacao = quint16(r.take(kBitsInstalacao));
    p.trava = data(r.take(kBitsData));
    p.travaFinal = data(r.take(kBitsData));
    p.mes = int(r.take(kBitsMes));
    p.dia = data(r.take(kBitsData));
    const quint64 lido = r.take(kBitsCheck);
    // The bit widths allow months 13–15 and CNPJs above 14 digits, so both are refused here. A
    // random mistyped ID still passes the 7-bit check about once in 128.
    if (p.cnpj > kMaiorCnpj || p.mes > 12 || !p.dia.isValid() || lido != check(empacota(p, false)))
        return std::nullopt;
    return p;
}

QByteArray Pedido::mensagem() const {
    // The signed bytes are a fixed text line followed by the packed ID with its check, so the
    // signature covers every field.
    return QByteArrayLiteral("SIGAP TRAVA LIBERACAO\n") + empacota(*this, true);
}

QString Pedido::descricao() const {
    const QString pedido = mes == 0
                               ? QStringLiteral("retirar a trava")
                               : QStringLiteral("trava no mês %1").arg(mes, 2, 10, QChar(u'0'));
    return QStringLiteral("Instalação: CNPJ %1 (nome conferido por %2)\n"
                          "Trava atual: %3\nTrava final: %4\nPedido: %5\nVale no dia: %6")
        .arg(textoDoCnpj(cnpj), QStringLiteral("%1").arg(instalacao, 4, 16, QChar(u'0')).toUpper(),
             texto(trava), texto(travaFinal), pedido, dia.toString(QStringLiteral("dd/MM/yyyy")));
}

QString assina(const QByteArray& privadaPem, const Pedido& pedido) {
    const QByteArray assinatura = crypto::sign(privadaPem, pedido.mensagem());
    return inGroups(base32(assinatura, crypto::kSignatureSize * 8));
}

bool confere(const QByteArray& publica, const Pedido& pedido, const QString& chave) {
    const std::optional<QByteArray> assinatura = fromBase32(chave, crypto::kSignatureSize * 8);
    // A key of the wrong length or with a foreign character fails before verify is called.
    return assinatura && crypto::verify(publica, pedido.mensagem(), *assinatura);
}

QString textoDaChavePublica(const QByteArray& publica) {
    return inGroups(base32(publica, crypto::kPublicKeySize * 8));
}

std::optional<QByteArray> chavePublicaDoTexto(const QString& texto) {
    return fromBase32(texto, crypto::kPublicKeySize * 8);
}

} // namespace sigap::params::chave
