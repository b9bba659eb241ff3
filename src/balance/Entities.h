#pragma once

#include <QString>
#include <optional>

namespace sigap {
class TDM;
}

// The entity of an isolated balance, and when it may be recalculated.
namespace sigap::balance {

// TABEMPRESA.NOME of the entity; none when the code is no entity (a text that
// is not a code is not looked up).
std::optional<QString> entityName(TDM& dm, const QString& code);

// The refusal of a code that is no entity of TABEMPRESA, as the export and
// the balance give it.
QString entidadeInexistente(const QString& code);

// The host client's state, CADCLI.EST: in "SP" the balances of the entities
// that report to the audit court themselves are imported, not recalculated.
QString clientState(TDM& dm);

// Whether "Recalcular" is enabled after a change, and whether the user is told
// it was disabled. None: the change leaves it as it is.
struct Recalcular {
    bool enabled = true;
    bool warn = false;
};
// After the type list changed to `type` (-1: none chosen).
std::optional<Recalcular> recalcularForType(const QString& state, int type);
// After the entity field was left holding a known entity.
std::optional<Recalcular> recalcularForEntity(TDM& dm, const QString& state, const QString& entity);

} // namespace sigap::balance
