/*
 * Saves a TableEditor's pending changes in one transaction and shows the message for a missing
 * required field. On a database error, trataErroBanco decides between EndProgram and Refused
 * through its endProgram flag. mergeChanges runs only after a commit.
 */
#include "params/Changes.h"

#include "data/DataModule.h"
#include "data/DbErrors.h"

namespace sigap::params {

Outcome applyChanges(TDM& dm, TableEditor& set, UserPort& port) {
    try {
        db::Transaction tr = dm.startTransaction();
        set.applyUpdates(tr);
        tr.commit();
    } catch (const Error& e) {
        // The transaction rolled back on leaving the block.
        return trataErroBanco(e.message(), port, dm).endProgram ? Outcome::EndProgram
                                                                : Outcome::Refused;
    }
    set.mergeChanges();
    return Outcome::Saved;
}

void requiredField(UserPort& port, const QString& field) {
    port.message(QStringLiteral("Atenção"),
                 QStringLiteral("Campo de preenchimento obrigatório: %1").arg(field),
                 UserPort::Icon::Warning);
}

} // namespace sigap::params
