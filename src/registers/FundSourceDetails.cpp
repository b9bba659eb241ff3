/*
 * Maintains the FONRO table through a TableEditor. Confirm and delete both apply the set's pending
 * changes in one transaction through applied, tell the user the outcome and, after success, reopen
 * the set from the database.
 */
#include "registers/FundSourceDetails.h"

#include "data/DataModule.h"
#include "params/Changes.h"

namespace sigap::params {
namespace {

using Icon = UserPort::Icon;

const QString kFonro = QStringLiteral("FONRO");

// Applies the pending changes and commits; false (rolled back) on a refusal.
bool applied(TDM& dm, TableEditor& set) {
    try {
        db::Transaction tr = dm.startTransaction();
        set.applyUpdates(tr);
        tr.commit();
    } catch (const Error&) {
        // Any Error from the apply or the commit counts as a refusal; the message is left to the
        // caller.
        return false;
    }
    return true;
}

} // namespace

TableEditor::Definition fundSourceDetails() {
    return {QStringLiteral("SELECT * FROM FONRO ORDER BY FONRO"),
            kFonro,
            {kFonro},
            {kFonro, QStringLiteral("DESCRICAO")},
            {{kFonro, {}, FieldType::Integer, 0, true},
             {QStringLiteral("DESCRICAO"), {}, FieldType::Text, 255}}};
}

QString fundSourceCode(const Value& code) {
    // Code 7 is shown as "07"; 123 keeps all three digits; null gives an empty text.
    return code.isNull() ? QString() : QString::number(code.toInt()).rightJustified(2, u'0');
}

Outcome confirmFundSources(TDM& dm, TableEditor& set, UserPort& port) {
    for (qsizetype r = 0; r < set.rowCount(); ++r) {
        // Only changed rows are checked; the first one without a FONRO stops the save before
        // anything is written.
        if (set.isRowChanged(r) && set.value(r, kFonro).isNull()) {
            requiredField(port, kFonro);
            return Outcome::Refused;
        }
    }
    if (!applied(dm, set)) {
        port.message(QStringLiteral("ERRO"), QStringLiteral("Erro ao Gravar!"), Icon::Error);
        return Outcome::Refused;
    }
    set.open(dm.Conexao);
    port.message(QStringLiteral("OK"), QStringLiteral("Salvo com Sucesso!"), Icon::Information);
    return Outcome::Saved;
}

Outcome deleteFundSource(TDM& dm, TableEditor& set, qsizetype row, UserPort& port) {
    // The removal joins any other pending change in the set, and all of them are applied together.
    set.removeRow(row);
    if (!applied(dm, set)) {
        port.message(QString(), QStringLiteral("Erro ao Excluir o Regitro!!!"), Icon::Error);
        return Outcome::Refused;
    }
    port.message(QString(), QStringLiteral("Registro Excluído com Sucesso!!!"), Icon::Information);
    set.open(dm.Conexao);
    return Outcome::Saved;
}

} // namespace sigap::params
