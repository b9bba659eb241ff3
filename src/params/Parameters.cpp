/*
 * Describes three parameter tables for TableEditor (query, updated table, key fields, fields
 * written back, field types) and confirms their edits. confirmCodes and confirmGeneral both apply
 * every pending change in one transaction. They differ afterwards: codes reopen the set from
 * Conexao and may route a refusal through trataErroBanco, while the general window merges its
 * changes and drops the error text. concatenaEmpresa and setConcatenaEmpresa read and write the
 * flag of the first row.
 */
#include "params/Parameters.h"

#include "data/DataModule.h"
#include "data/DbErrors.h"

namespace sigap::params {
namespace {

const QString kCodAudesp = QStringLiteral("CODAUDESP");
const QString kConcatena = QStringLiteral("CONCEMP_NEMPGSIGAP");

} // namespace

TableEditor::Definition entidades() {
    return {QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA"),
            QStringLiteral("TABEMPRESA"),
            {QStringLiteral("EMPRESA")},
            {kCodAudesp, QStringLiteral("CGC")},
            {{QStringLiteral("EMPRESA"), {}, FieldType::Integer},
             {QStringLiteral("NOME"), {}, FieldType::Text, 100},
             {kCodAudesp, {}, FieldType::Integer},
             {QStringLiteral("CGC"), {}, FieldType::Text, 18}}};
}

// The key is PODER and ORGAO, each two characters of text; only CODAUDESP is written back.
TableEditor::Definition unidades() {
    return {QStringLiteral("SELECT * FROM TABORGAO WHERE PODER <> 99 ORDER BY PODER,ORGAO"),
            QStringLiteral("TABORGAO"),
            {QStringLiteral("PODER"), QStringLiteral("ORGAO")},
            {kCodAudesp},
            {{QStringLiteral("PODER"), {}, FieldType::Text, 2},
             {QStringLiteral("ORGAO"), {}, FieldType::Text, 2},
             {QStringLiteral("NOME"), {}, FieldType::Text, 100},
             {kCodAudesp, {}, FieldType::Integer}}};
}

TableEditor::Definition configuracoesGerais() {
    // There are no key fields; the single CADCLI row is the one edited, and only its one-character
    // flag is written.
    return {QStringLiteral("select * from cadcli"),
            QStringLiteral("CADCLI"),
            {},
            {kConcatena},
            {{kConcatena, {}, FieldType::Text, 1}}};
}

Outcome confirmCodes(TDM& dm, TableEditor& set, UserPort& port, Refusals refusals) {
    // Blank codes are set to 0 before applying, so no null CODAUDESP reaches the table.
    for (qsizetype r = 0; r < set.rowCount(); ++r)
        if (set.value(r, kCodAudesp).isNull()) set.setValue(r, kCodAudesp, 0);
    try {
        db::Transaction tr = dm.startTransaction();
        set.applyUpdates(tr);
        tr.commit();
    } catch (const Error& e) {
        // The transaction rolled back on leaving the block: nothing was written.
        Outcome outcome = Outcome::Refused;
        // Only ThroughTrataErroBanco consults trataErroBanco. Silent goes straight to the window's
        // message, so it never returns EndProgram.
        if (refusals == Refusals::ThroughTrataErroBanco &&
            trataErroBanco(e.message(), port, dm).endProgram)
            outcome = Outcome::EndProgram;
        port.message(QStringLiteral("ERRO"), QStringLiteral("Erro ao Gravar as Alterações!"),
                     UserPort::Icon::Error);
        return outcome;
    }
    // Read back as "Cancela&r" does, so the grid shows what the table holds now.
    set.open(dm.Conexao);
    port.message(QStringLiteral("OK"), QStringLiteral("Alteração Efetuada com Sucesso!"),
                 UserPort::Icon::Information);
    return Outcome::Saved;
}

Outcome confirmGeneral(TDM& dm, TableEditor& set, UserPort& port) {
    try {
        db::Transaction tr = dm.startTransaction();
        set.applyUpdates(tr);
        tr.commit();
    } catch (const Error&) {
        port.message(QStringLiteral("Erro"), QStringLiteral("Erro ao Gravar o Registro!"),
                     UserPort::Icon::Error);
        return Outcome::Refused;
    }
    set.mergeChanges();
    port.message(QString(), QStringLiteral("Salvo com sucesso!"), UserPort::Icon::Information);
    return Outcome::Saved;
}

bool concatenaEmpresa(const TableEditor& set) {
    // An empty set, or any value other than exactly "S" (such as "s" or null), reads as unticked.
    return set.rowCount() > 0 && set.value(0, kConcatena).toString() == u"S";
}

void setConcatenaEmpresa(TableEditor& set, bool ticked) {
    // With no CADCLI row the tick is not stored anywhere.
    if (set.rowCount() == 0) return;
    set.setValue(0, kConcatena, ticked ? QStringLiteral("S") : QStringLiteral("N"));
}

} // namespace sigap::params
