/*
 * Answers the entity questions of the balance screens from the database: the name a code has in
 * TABEMPRESA, the refusal text for a code with no row there, the host client's state from CADCLI,
 * and whether Recalcular is enabled after the type or entity changes. Both Recalcular rules give
 * nothing outside state SP, so in any other state the caller leaves the action as it was.
 */
#include "balance/Entities.h"

#include "balance/BalanceView.h"
#include "data/DataModule.h"
#include "data/Firebird.h"

namespace sigap::balance {
namespace {

bool importsBalances(const QString& state) {
    // Exact match after trimming: " SP " counts, lowercase "sp" does not.
    return state.trimmed() == u"SP";
}

} // namespace

std::optional<QString> entityName(TDM& dm, const QString& code) {
    // Text that is no entity code never reaches the query.
    if (!isEntityCode(code)) return std::nullopt;
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = ?"));
    q.open({code.trimmed()});
    if (!q.next()) return std::nullopt;
    return q.value(0).toString().trimmed();
}

QString entidadeInexistente(const QString& code) {
    return QStringLiteral("A entidade %1 não existe no cadastro de entidades (TABEMPRESA)!\r"
                          "Escolha uma das entidades cadastradas em Parâmetros, Config. da "
                          "Entidade.")
        .arg(code.trimmed());
}

QString clientState(TDM& dm) {
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    return db::scalar(tr, QStringLiteral("SELECT EST FROM CADCLI")).toString().trimmed();
}

std::optional<Recalcular> recalcularForType(const QString& state, int type) {
    // A negative type means none was chosen. Isolado enables with no warning; any other type, e.g.
    // 1 (Conjunto) in SP, gives {false, true}.
    if (!importsBalances(state) || type < 0) return std::nullopt;
    if (type == int(BalanceType::Isolado)) return Recalcular{true, false};
    return Recalcular{false, true};
}

std::optional<Recalcular> recalcularForEntity(TDM& dm, const QString& state,
                                              const QString& entity) {
    if (!importsBalances(state) || !isEntityCode(entity)) return std::nullopt;
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    const db::Value own = db::scalar(tr, QStringLiteral("SELECT EMPRESA FROM CADCLI"));
    // The host's own entity enables, compared as numbers so "07" matches 7. Otherwise GERA_AUDESP
    // "S" disables with a warning, and any other value enables.
    if (!own.isNull() && own.toInt() == entity.trimmed().toLongLong())
        return Recalcular{true, false};
    const QString gera =
        db::scalar(tr, QStringLiteral("SELECT GERA_AUDESP FROM TABEMPRESA WHERE EMPRESA = ?"),
                   {entity.trimmed()})
            .toString()
            .trimmed();
    if (gera == u"S") return Recalcular{false, true};
    return Recalcular{true, false};
}

} // namespace sigap::balance
