#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

// A request to release the accounting lock and the representative's signed
// answer to it. The ID the client shows carries the whole request, so that
// the representative signs from the ID alone; the client rebuilds the request
// from its own database and checks the signature against that, so a key made
// for another installation, another change or another day does not fit.
namespace sigap::params::chave {

// Crockford's base32 of the first `bits` bits of `bytes`: digits and capital
// letters without I, L, O and U, so that it reads out and types back safely.
QString base32(const QByteArray& bytes, int bits);
// Back to bytes: letter case, spaces and hyphens ignored, O read as 0 and I, L
// as 1. Nothing on a foreign character or on a length other than `bits`.
std::optional<QByteArray> fromBase32(const QString& text, int bits);
// "ABCDE-FGHJK-..." for reading out and pasting.
QString inGroups(const QString& text);

struct Pedido {
    qint64 cnpj = 0;         // digits of CADCLI.CGC; 0 without a usable one
    quint16 instalacao = 0;  // check of the entity name (CLNT1) and CGC
    QDate trava, travaFinal; // null: none
    int mes = 0;             // month asked, 0 = remove the lock
    QDate dia;               // the day the key is good for

    // Throws sigap::Error for a date the ID cannot carry (before 1990).
    static Pedido de(const QString& nome, const QString& cgc, QDate trava, QDate travaFinal,
                     int mes, QDate dia);
    // 25 characters in five groups.
    QString id() const;
    // Nothing when the ID was mistyped (its check fails) or is of another form.
    static std::optional<Pedido> doId(const QString& id);
    // What the key signs.
    QByteArray mensagem() const;
    // For the representative: whose request and what it changes, one item a line.
    QString descricao() const;

    bool operator==(const Pedido&) const = default;
};

// The key: the representative's Ed25519 signature of the request, in groups.
QString assina(const QByteArray& privadaPem, const Pedido& pedido);
// Whether the typed key is that signature under the client's public key.
bool confere(const QByteArray& publica, const Pedido& pedido, const QString& chave);

// The public key as the ChavePublica setting holds it, and back.
QString textoDaChavePublica(const QByteArray& publica);
std::optional<QByteArray> chavePublicaDoTexto(const QString& texto);

} // namespace sigap::params::chave
