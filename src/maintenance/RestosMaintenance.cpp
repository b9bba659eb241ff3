/*
 * Backs the restos maintenance grid. definicao gives the TableEditor its query, table, key,
 * written columns and field types. leReferencias loads the accounts and units that the grid's
 * colour checks test against. gravaLinha validates and writes one row, and corrigePara99 drives it
 * over the rows whose category fails. copiaClassificacaoDasAnulacoes copies the classification to
 * annulments. Lookups use read-only transactions; each write opens its own transaction with
 * dm.startTransaction and commits it.
 */
#include "maintenance/RestosMaintenance.h"

#include "data/DataModule.h"
#include "data/Error.h"

namespace sigap::params::restos {
namespace {

const QString kCodlo = QStringLiteral("CODLO_ANT");
const QString kCatec = QStringLiteral("CATEC_ANT");

bool existe(db::Transaction& tr, const QString& sql, const Value& codigo) {
    // A blank code counts as absent without a query.
    if (codigo.toString().trimmed().isEmpty()) return false;
    // The code exists when the lookup returns a non-null value.
    return !db::scalar(tr, sql, {codigo}).isNull();
}

// Unit and category must name this exercise's registries.
bool valida(TDM& dm, const TableEditor& rows, qsizetype row, UserPort& port) {
    // Both lookups share one read-only transaction. The unit is checked first, so at most one
    // warning shows.
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    if (!existe(tr, QStringLiteral("SELECT CODLO FROM TABUNIDADE WHERE CODLO = ?"),
                rows.value(row, kCodlo))) {
        port.message(QStringLiteral("Atenção"),
                     QStringLiteral("Unidade orçamentária inválida para o atual exercício! "
                                    "Pressione F1 para consultar!"),
                     UserPort::Icon::Warning);
        return false;
    }
    if (!existe(tr, QStringLiteral("SELECT CATEC FROM TABCATEC WHERE CATEC = ?"),
                rows.value(row, kCatec))) {
        port.message(QStringLiteral("Atenção"),
                     QStringLiteral("Categoria inválida para o atual exercício! Pressione F2 "
                                    "para consultar!"),
                     UserPort::Icon::Warning);
        return false;
    }
    return true;
}

} // namespace

TableEditor::Definition definicao() {
    const auto text = [](const char* name, int size) {
        return Field{QString::fromLatin1(name), {}, FieldType::Text, size};
    };
    const auto of = [](const char* name, FieldType type) {
        return Field{QString::fromLatin1(name), {}, type};
    };
    // The inner join on DESFOR leaves out any commitment whose supplier is missing. Only fichas
    // whose BALCO starts with 3211 are listed.
    return {QStringLiteral("SELECT DESPES.*,DESFOR.NOME FROM DESPES INNER JOIN DESDIS ON "
                           "DESDIS.FICHA=DESPES.FICHA INNER JOIN DESFOR ON "
                           "DESFOR.CODIF=DESPES.CODIF WHERE DESDIS.BALCO LIKE '3211%' "
                           "ORDER BY DESPES.PKEMP"),
            QStringLiteral("DESPES"),
            {QStringLiteral("PKEMP")},
            {kCodlo, QStringLiteral("CFPRO_ANT"), kCatec, QStringLiteral("FRI"),
             QStringLiteral("FRG"), QStringLiteral("FRC"), QStringLiteral("FONRO"),
             QStringLiteral("VINGRUPO"), QStringLiteral("VINCODIGO"), QStringLiteral("TIPO")},
            {of("PKEMP", FieldType::Integer),
             of("NEMPG", FieldType::Integer),
             text("TPEM", 2),
             of("DATAE", FieldType::Timestamp),
             of("VADEM", FieldType::Currency),
             of("CODIF", FieldType::Integer),
             text("NOME", 150),
             of("NEMPGA", FieldType::Integer),
             of("ANULA", FieldType::Currency),
             of("SUBEM", FieldType::Integer),
             of("PKEMPA", FieldType::Integer),
             of("PKEMPR", FieldType::Integer),
             text("PRODU", 500),
             text("CODLO_ANT", 7),
             text("CFPRO_ANT", 21),
             text("CATEC_ANT", 12),
             of("FRI", FieldType::Integer),
             text("FRG", 3),
             text("FRC", 4),
             of("FONRO", FieldType::Integer),
             text("VINGRUPO", 3),
             text("VINCODIGO", 3),
             text("TIPO", 2),
             text("BALCO_TCE", 18)}};
}

Referencias leReferencias(TDM& dm) {
    Referencias refs;
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    refs.contas = ContasDespesa::le(tr);
    db::Query q(tr, QStringLiteral("SELECT CODLO FROM DESDIS"));
    q.open();
    while (q.next()) {
        // Extra-budget fichas have no unit: an empty one is never valid.
        const QString codlo = q.value(0).toString().trimmed();
        // Codes are stored trimmed, and unidadeComErro trims before looking up, so padding never
        // causes a miss.
        if (!codlo.isEmpty()) refs.unidades.insert(codlo);
    }
    return refs;
}

bool unidadeComErro(const QString& codloAnt, const Referencias& refs) {
    return !refs.unidades.contains(codloAnt.trimmed());
}

bool funcionalComErro(const QString& cfproAnt) {
    QString digits = cfproAnt;
    digits.remove(u'.').remove(u'/').remove(u'-');
    // The separators are removed first and trimmed after. A value with 16 characters left,
    // counting any inner spaces, is flagged.
    return digits.trimmed().size() < 17;
}

bool fonteEmBranco(const Value& fonte) {
    return fonte.toString().trimmed().isEmpty();
}

Gravacao gravaLinha(TDM& dm, TableEditor& rows, qsizetype row, UserPort& port, bool validar) {
    try {
        // Validation runs before the write transaction opens, so a warning leaves nothing written.
        if (validar && !valida(dm, rows, row, port)) return Gravacao::Invalida;
        db::Transaction tr = dm.startTransaction();
        // The DESPES row and the FRESPA unit go through the same transaction and one commit.
        rows.applyRow(tr, row);
        // The restos register keeps the unit too: both or neither.
        const Value frespa = rows.value(row, QStringLiteral("PKEMPR"));
        // A null PKEMPR means the row has no FRESPA record to update.
        if (!frespa.isNull())
            db::Query(tr, QStringLiteral("UPDATE FRESPA SET CODLO_ANT = ? WHERE PKEMP = ?"))
                .execute({rows.value(row, kCodlo), frespa});
        tr.commit();
    } catch (const Error& e) {
        port.message(QStringLiteral("Atenção"),
                     QStringLiteral("Atenção: O seguinte erro ocorreu: \r\r") + e.message() +
                         QStringLiteral("\r\rOperação Cancelada !!!"),
                     UserPort::Icon::Error);
        return Gravacao::Recusada;
    }
    // mergeRow runs only after a successful commit.
    rows.mergeRow(row);
    return Gravacao::Gravada;
}

int corrigePara99(TDM& dm, TableEditor& rows, const Referencias& refs, UserPort& port) {
    if (!port.ask(QStringLiteral("Atenção"),
                  QStringLiteral("Esta opção altera todos os empenhos de restos a pagar, "
                                 "completando com 99 os desdobros de elemento dos empenhos com "
                                 "problema de classificação do SIGAP. Deseja continuar?")))
        return -1;
    int gravadas = 0;
    // rowCount is read again on every pass.
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        const QString catec = rows.value(r, kCatec).toString();
        if (!categoriaComErro(catec, refs.contas)) continue;
        // An empty or broken category has nothing to complete: left for the user.
        const QString corrigida = comSubelemento99(catec);
        // The row is skipped when there is nothing to complete, or when the category already ends
        // in 99 and still fails, so the same value is never written again.
        if (corrigida.isEmpty() || corrigida == catec.trimmed()) continue;
        rows.setValue(r, kCatec, corrigida);
        // Saved with validar false, so Invalida cannot occur. A refusal has already shown its
        // message, and the rows saved before it stay saved and are counted.
        if (gravaLinha(dm, rows, r, port, false) != Gravacao::Gravada) break;
        ++gravadas;
    }
    return gravadas;
}

void copiaClassificacaoDasAnulacoes(TDM& dm) {
    // One UPDATE picks annulments (VADEM < 0) on 3211 fichas and reads the annulled commitment
    // through PKEMPA. The EXISTS clause keeps the subselects from nulling the columns when that
    // commitment is missing.
    db::Transaction tr = dm.startTransaction();
    // An annulment whose commitment is missing keeps what it has.
    db::Query(
        tr, QStringLiteral("UPDATE DESPES B SET "
                           "B.CODLO_ANT=(SELECT A.CODLO_ANT FROM DESPES A WHERE A.PKEMP=B.PKEMPA),"
                           "B.CFPRO_ANT=(SELECT A.CFPRO_ANT FROM DESPES A WHERE A.PKEMP=B.PKEMPA),"
                           "B.CATEC_ANT=(SELECT A.CATEC_ANT FROM DESPES A WHERE A.PKEMP=B.PKEMPA) "
                           "WHERE B.FICHA IN (SELECT FICHA FROM DESDIS WHERE DESDIS.BALCO LIKE "
                           "'3211%') AND B.VADEM<0 AND EXISTS (SELECT 1 FROM DESPES A WHERE "
                           "A.PKEMP=B.PKEMPA)"))
        .execute();
    // The commit is a separate step and may throw.
    tr.commit();
}

} // namespace sigap::params::restos
