#pragma once

#include "data/Crypto.h"
#include "maintenance/LockRelease.h"
#include "maintenance/ReleaseRequest.h"

#include <QFile>
#include <QString>

namespace sigap::test {

// A representative with a key pair of its own, as sigap-chave --gerar-par makes.
struct Representative {
    crypto::KeyPair pair = crypto::generateKeyPair();

    QString publicKey() const { return params::chave::textoDaChavePublica(pair.publicKey); }
    QString sign(const params::chave::Pedido& p) const {
        return params::chave::assina(pair.privatePem, p);
    }
};

// Appends lines (CRLF-separated, as the host writes) to a sirca.ini.
inline bool appendToIni(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::Append) && f.write(text) == text.size() && f.flush();
}

} // namespace sigap::test
