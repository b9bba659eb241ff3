/*
 * Checks a typed release key against two secrets read from sirca.ini. One is a master key valid
 * for any ID and day. The other is a shared secret from which chaveDoDia derives a daily key by
 * HMAC-SHA256 of the ID and the day. aceita tries the master key first, then compares numbers,
 * both through iguais.
 */
#include "params/ReleaseKey.h"

#include "data/IniFile.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace sigap::params::chave {
namespace {

constexpr quint64 kModulo = 100000000; // eight digits, easy to read out on the phone

// Compares without stopping at the first difference.
bool iguais(const QByteArray& a, const QByteArray& b) {
    // Differing lengths return at once; only inputs of equal length are scanned to the end.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

} // namespace

Settings Settings::load(const QString& iniPath) {
    const IniFile ini = IniFile::load(iniPath);
    const QString section = QString::fromLatin1(kSection);
    return {ini.value(section, QStringLiteral("SegredoLiberacao")),
            ini.value(section, QStringLiteral("ChaveMestra"))};
}

QString chaveDoDia(const QString& segredo, int id, QDate dia) {
    if (segredo.isEmpty() || id < 0 || id > kMaiorId || !dia.isValid()) return {};
    // For ID 42 the message is "42|" followed by the day as YYYY-MM-DD.
    const QByteArray mensagem = QByteArray::number(id) + '|' + dia.toString(Qt::ISODate).toLatin1();
    const QByteArray mac =
        QMessageAuthenticationCode::hash(mensagem, segredo.toUtf8(), QCryptographicHash::Sha256);
    quint64 n = 0;
    // The first eight MAC bytes are read big-endian into 64 bits; the remainder by kModulo is
    // printed without leading zeros.
    for (int i = 0; i < 8; ++i)
        n = (n << 8) | static_cast<unsigned char>(mac[i]);
    return QString::number(n % kModulo);
}

bool aceita(const Settings& settings, int id, QDate dia, const QString& digitada) {
    const QString chave = digitada.trimmed().toUpper();
    if (chave.isEmpty()) return false;
    const QString mestra = settings.chaveMestra.trimmed().toUpper();
    if (!mestra.isEmpty() && iguais(chave.toUtf8(), mestra.toUtf8())) return true;
    const QString doDia = chaveDoDia(settings.segredo, id, dia);
    if (doDia.isEmpty()) return false;
    // A number read out with leading zeros is the same number.
    bool ok = false;
    // Text that is not a plain unsigned number fails here and is refused.
    const qulonglong numero = chave.toULongLong(&ok);
    return ok && iguais(QByteArray::number(numero), doDia.toLatin1());
}

} // namespace sigap::params::chave
