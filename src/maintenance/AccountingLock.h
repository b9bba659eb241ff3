#pragma once

#include "data/UserPort.h"
#include "maintenance/LockRelease.h"

#include <QDate>
#include <QStringList>
#include <functional>
#include <optional>

namespace sigap {
class TDM;
}

// The host's accounting lock (CADCLI.TRAVA, TRAVADIARIO, TRAVAFINAL): moved
// back by one month, or removed in January, so that a closed month can be
// corrected; never forward. Every change leaves a row in LOG.
namespace sigap::params::trava {

// "Trava no Mês de:": item index = month, 0 = no lock.
QStringList meses();

struct Estado {
    QDate trava;      // null: no lock
    QDate travaFinal; // null: no final lock
    int ano = 0;      // CADCLI.MEXER
    QString nome;     // CADCLI.CLNT1: the installation, with CGC, for the release key
    QString cgc;
};

Estado le(TDM& dm);
// The month the list shows for the lock: 0 when there is none.
int mesDaTrava(const Estado& estado);
// The last day of that month of the exercise; null for 0.
QDate novaTrava(int mes, int ano);

// Going back past the final lock needs the representative's release key: the
// caller shows the ID and returns what was typed, or nothing when cancelled.
using PedeChave = std::function<std::optional<QString>(const QString& id)>;

enum class Resultado {
    Alterada,
    Recusada,        // a refusal of the rules; nothing written
    Desistiu,        // "No" to the question; nothing written
    Cancelada,       // the release dialog was cancelled; nothing written
    ChaveInvalida,   // only the audit row of the attempt written
    SemConfiguracao, // no release key configured, or a setting unusable; nothing written
    Falhou,          // the database refused; nothing written
};

// The audit row's user column (LOG.USUARIO) holds this many characters.
constexpr int kMaxUsuario = 30;
// Why `usuario` cannot sign the audit row; empty when it can. Checked before
// the database is used.
QString usuarioInvalido(const QString& usuario);

// "&Confirmar" of AccountingLockWindow for the month chosen (0 = remove the lock). The
// lock and its audit row (user `usuario`) are written in one transaction. A
// refused key leaves an audit row of the attempt, with the request's ID but
// never the key.
Resultado altera(TDM& dm, UserPort& port, int mes, const QString& usuario,
                 const chave::Settings& chaves, const PedeChave& pedeChave,
                 QDate hoje = QDate::currentDate());

} // namespace sigap::params::trava
