#pragma once

#include "maintenance/ReleaseRequest.h"

#include <QString>
#include <optional>

namespace sigap {
class UserPort;
}

// Which release keys an installation accepts, from section [SIGAP_TRAVA] of
// its sirca.ini:
//   ChavePublica     the representative's public key: signed keys (the form to use)
//   ChaveMestraHash  hash of the representative's master key (sigap-chave --hash-mestra)
//   SegredoLiberacao old form: a secret shared with the representative, used
//                    only while there is no ChavePublica
//   ChaveMestra      old form: the master key in clear, used only while there
//                    is neither ChavePublica nor ChaveMestraHash
namespace sigap::params::chave {

inline constexpr const char* kSection = "SIGAP_TRAVA";

struct Settings {
    QString iniPath; // named in the messages: where to set them
    QString chavePublica, chaveMestraHash;
    QString segredo, chaveMestra; // old form

    // Read afresh from sirca.ini; no value is built in.
    static Settings load(const QString& iniPath);

    bool assinaturas() const { return !chavePublica.trimmed().isEmpty(); }
    bool mestraComHash() const { return !chaveMestraHash.trimmed().isEmpty(); }
    bool segredoAntigo() const { return !assinaturas() && !segredo.isEmpty(); }
    bool mestraClara() const {
        return !assinaturas() && !mestraComHash() && !chaveMestra.trimmed().isEmpty();
    }
    bool algumaChave() const {
        return assinaturas() || mestraComHash() || segredoAntigo() || mestraClara();
    }
};

// What keeps every key from being accepted, named with the file and the way
// out: a setting that is there but cannot be used, or no key setting at all.
std::optional<QString> impedimento(const Settings& settings);

// What the installation should change in its settings and how, when it still
// uses the old form or keeps a setting that no longer counts; nothing
// otherwise.
std::optional<QString> avisoDeForma(const Settings& settings);
// Shows that notice (title "Aviso") the first time in the program's run.
void avisaUmaVez(UserPort& port, const Settings& settings);

// One release asked: the ID the dialog shows and the keys it accepts.
class Liberacao {
public:
    Liberacao(Settings settings, Pedido pedido);

    // The signed form's ID; the old form keeps its number of up to six digits.
    QString id() const;
    // Checks in this order: the signature, the master key, the old form.
    bool aceita(const QString& digitada) const;

    const Pedido& pedido() const { return pedido_; }

private:
    Settings settings_;
    Pedido pedido_;
};

} // namespace sigap::params::chave
