/*
 * Computes and checks the old-form release key. The secret is used as the HMAC-SHA256 key over
 * "<id>|<ISO date>". The first eight bytes of that MAC are read big-endian and reduced to at most
 * eight decimal digits. idAntigo derives an ID from a request's bytes by SHA-256, and
 * confereAntiga recomputes the day's key for comparison.
 */
#include "maintenance/ReleaseKey.h"

#include "data/Crypto.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace sigap::params::chave {
namespace {

constexpr quint64 kModulo = 100000000; // eight digits, easy to read out on the phone

} // namespace

QString chaveDoDia(const QString& segredo, int id, QDate dia) {
    if (segredo.isEmpty() || id < 0 || id > kMaiorId || !dia.isValid()) return {};
    const QByteArray mensagem = QByteArray::number(id) + '|' + dia.toString(Qt::ISODate).toLatin1();
    const QByteArray mac =
        QMessageAuthenticationCode::hash(mensagem, segredo.toUtf8(), QCryptographicHash::Sha256);
    quint64 n = 0;
    // The first eight MAC bytes become one big-endian 64-bit number, most significant byte first.
    for (int i = 0; i < 8; ++i)
        n = (n << 8) | static_cast<unsigned char>(mac[i]);
    // QString::number writes no leading zeros, so a key can be shorter than eight digits (a
    // remainder of 1234 gives "1234").
    return QString::number(n % kModulo);
}

int idAntigo(const QByteArray& pedido) {
    const QByteArray h = QCryptographicHash::hash(pedido, QCryptographicHash::Sha256);
    quint32 n = 0;
    for (int i = 0; i < 4; ++i)
        n = (n << 8) | static_cast<unsigned char>(h[i]);
    // The remainder is taken mod 999999, so the ID always falls in 0..kMaiorId.
    return int(n % quint32(kMaiorId + 1));
}

bool confereAntiga(const QString& segredo, int id, QDate dia, const QString& digitada) {
    const QString doDia = chaveDoDia(segredo, id, dia);
    if (doDia.isEmpty()) return false;
    // A number read out with leading zeros is the same number.
    bool ok = false;
    // Reading the typed text as a number makes "00001234" match "1234". Empty or non-digit text
    // fails here and gives false.
    const qulonglong numero = digitada.trimmed().toULongLong(&ok);
    return ok && crypto::equalInConstantTime(QByteArray::number(numero), doDia.toLatin1());
}

} // namespace sigap::params::chave
