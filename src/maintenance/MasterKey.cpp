/*
 * Hashes and checks the representative's master key with PBKDF2-SHA256, stored as one text of the
 * form "pbkdf2-sha256$iterations$salt$hash". hashMestra() produces that text, le() parses and
 * validates it, and confereMestra() recomputes the hash from a typed key using the stored salt and
 * iteration count. Keys are normalized the same way on both sides.
 */
#include "maintenance/MasterKey.h"

#include "data/Crypto.h"
#include "data/Error.h"

#include <QStringList>
#include <optional>

namespace sigap::params::chave {
namespace {

const QString kEsquema = QStringLiteral("pbkdf2-sha256");
constexpr int kTamanhoSal = 16;
constexpr int kTamanhoHash = 32;
constexpr int kMaximoIteracoes = 100000000; // a typo, not a setting

struct Hash {
    int iteracoes = 0;
    QByteArray sal, valor;
};

// Returns nothing unless there are exactly four '$'-separated parts, the scheme matches, the
// iteration count is in range, and both Base64 parts decode strictly to a salt of at least 16
// bytes and a hash of exactly 32.
std::optional<Hash> le(const QString& texto) {
    const QStringList partes = texto.trimmed().split(u'$');
    if (partes.size() != 4 || partes[0] != kEsquema) return std::nullopt;
    bool ok = false;
    Hash h;
    h.iteracoes = partes[1].toInt(&ok);
    if (!ok || h.iteracoes < kMinimoIteracoes || h.iteracoes > kMaximoIteracoes)
        return std::nullopt;
    const auto decode = [](const QString& s) {
        return QByteArray::fromBase64Encoding(s.toLatin1(),
                                              QByteArray::AbortOnBase64DecodingErrors);
    };
    const auto sal = decode(partes[2]);
    const auto valor = decode(partes[3]);
    if (!sal || !valor || sal.decoded.size() < kTamanhoSal || valor.decoded.size() != kTamanhoHash)
        return std::nullopt;
    h.sal = sal.decoded;
    h.valor = valor.decoded;
    return h;
}

} // namespace

// Trimmed and upper-cased, so "  abc " and "ABC" hash and compare the same.
QString normalizaMestra(const QString& chave) {
    return chave.trimmed().toUpper();
}

QString hashMestra(const QString& chave, int iteracoes) {
    const QString k = normalizaMestra(chave);
    // The minimum length is counted after normalization, so surrounding blanks do not count.
    if (k.size() < kTamanhoMinimoMestra)
        throw Error(QStringLiteral("A chave mestra deve ter ao menos %1 caracteres.")
                        .arg(kTamanhoMinimoMestra));
    if (iteracoes < kMinimoIteracoes || iteracoes > kMaximoIteracoes)
        throw Error(QStringLiteral("Número de iterações inválido: %1").arg(iteracoes));
    // A fresh random salt each call means the same key gives a different text every time; checking
    // relies on the salt stored in that text.
    const QByteArray sal = crypto::randomBytes(kTamanhoSal);
    const QByteArray valor = crypto::pbkdf2Sha256(k.toUtf8(), sal, iteracoes, kTamanhoHash);
    return QStringLiteral("%1$%2$%3$%4")
        .arg(kEsquema, QString::number(iteracoes), QString::fromLatin1(sal.toBase64()),
             QString::fromLatin1(valor.toBase64()));
}

bool hashMestraValido(const QString& hash) {
    return le(hash).has_value();
}

bool confereMestra(const QString& hash, const QString& digitada) {
    const std::optional<Hash> h = le(hash);
    const QString k = normalizaMestra(digitada);
    // A malformed hash or a blank typed key is rejected before any hashing.
    if (!h || k.isEmpty()) return false;
    return crypto::equalInConstantTime(
        crypto::pbkdf2Sha256(k.toUtf8(), h->sal, h->iteracoes, kTamanhoHash), h->valor);
}

} // namespace sigap::params::chave
