/*
 * Lists the financial movements that still lack a TIPODOCFINAN, one tab per source table, and
 * saves the type the user gives a row. abas() builds each tab's column list and TableEditor
 * definition; every query keeps only rows whose type is null. tipos() reads the valid codes once,
 * and gravaLinha() checks a row's typed code against them before writing that row in its own
 * transaction. A row refused by the check or by the database keeps its edits in the editor.
 */
#include "maintenance/FinancialDocTypes.h"

#include "data/DataModule.h"
#include "data/DbErrors.h"
#include "data/Error.h"

namespace sigap::params::tipodoc {
namespace {

// Builds an integer Field; the empty braces leave the Field's second member at its default.
Field inteiro(const char* nome) {
    return {QString::fromLatin1(nome), {}, FieldType::Integer};
}
// Builds a text Field whose fourth member is `tamanho`, the length given with each column below
// (for example 500 for HISTO).
Field texto(const char* nome, int tamanho) {
    return {QString::fromLatin1(nome), {}, FieldType::Text, tamanho};
}
Field data(const char* nome) {
    return {QString::fromLatin1(nome), {}, FieldType::Date};
}
Field valor(const char* nome) {
    return {QString::fromLatin1(nome), {}, FieldType::Currency};
}

// One shown column: the database field and the header it gets in the tab.
struct Mostrada {
    const char* campo;
    const char* titulo;
};

// A tab over `tabela`: the type column first, then the shown columns; only the
// type is written back unless every shown column is.
Aba aba(const char* titulo, const char* select, const char* tabela, QStringList chave,
        QList<Field> campos, std::initializer_list<Mostrada> mostradas, bool todasEditaveis) {
    Aba a;
    a.titulo = QString::fromUtf8(titulo);
    // Every definition reads the type column, although no tab lists it among its own fields; it
    // sits first, ahead of the table's fields.
    campos.prepend(inteiro("TIPODOCFINAN"));
    // The type column is the first shown column and is always editable, whatever `todasEditaveis`
    // says.
    a.colunas.append({kTipo, QStringLiteral("Tipo Doc. Financeiro"), true});
    // The columns written back always include the type; other shown columns join it only when the
    // whole tab is editable.
    QStringList gravadas{kTipo};
    for (const Mostrada& m : mostradas) {
        const QString campo = QString::fromLatin1(m.campo);
        a.colunas.append({campo, QString::fromUtf8(m.titulo), todasEditaveis});
        // Hidden fields are never added here, so they are read but never written.
        if (todasEditaveis) gravadas << campo;
    }
    // A table without a key is matched on every column it was read with.
    if (chave.isEmpty())
        for (const Field& f : campos)
            if (f.name != kTipo) chave << f.name;
    // For Conciliação (key {}), the key becomes all eleven ORDCAI fields, because the type was
    // prepended and is skipped by the loop above.
    a.definicao = {QString::fromUtf8(select), QString::fromLatin1(tabela), chave, gravadas, campos};
    // The result holds the title, the definition and the shown columns.
    return a;
}

} // namespace

// The first three tabs pass false, so only the type can be written there; the last four let every
// shown column be edited. Fields read but not listed as shown (such as ID, ITEM and PKEMP of
// RATEIO_PAGAMENTO, LOGIN, IMPORTOU, COMP, DTIMP) stay hidden. Because each select keeps only rows
// with a null type, a row that has been given a type is gone the next time the tab is read.
QList<Aba> abas() {
    return {
        aba("Lançamento de Receita",
            "select * from receit where TipoDocFinan is null order by NLANC", "RECEIT", {"NLANC"},
            {inteiro("NLANC"), inteiro("FICHA"), data("DTREC"), inteiro("CONTA"), inteiro("ORDCRE"),
             data("DTLAN"), texto("HISTO", 500), texto("CHEQUE", 15), valor("VAREC"),
             inteiro("NUMSUB"), texto("MODULO", 10), inteiro("CODIF"), texto("RECEIT_BALCO", 18),
             inteiro("CONVENIO"), texto("CONTRATO", 20), texto("ALIENACAO", 20),
             data("DTIMPORTACAO")},
            {{"NLANC", "Nº Lancto"},
             {"FICHA", "Ficha"},
             {"DTREC", "Data da Receita"},
             {"CONTA", "Conta"},
             {"ORDCRE", "Nº Ord. Créd."},
             {"DTLAN", "Data de Lançamento"},
             {"HISTO", "Histórico"},
             {"CHEQUE", "Nº Cheque"},
             {"VAREC", "Valor"},
             {"NUMSUB", "Parcela"},
             {"MODULO", "Módulo"},
             {"CODIF", "Código Fornec."},
             {"RECEIT_BALCO", "Bal. Conta"},
             {"CONVENIO", "Convênio"},
             {"CONTRATO", "Contrato"},
             {"ALIENACAO", "Alienação"},
             {"DTIMPORTACAO", "Data Importação"}},
            false),
        aba("Ordem de Pagamento",
            "select a.* from rateio_pagamento a where a.tipodocfinan is null order by a.ID",
            "RATEIO_PAGAMENTO", {"ID"},
            {inteiro("ID"), inteiro("ITEM"), inteiro("PKEMP"), inteiro("EMPRESA"), inteiro("ORDPG"),
             inteiro("ORDPGSEQ"), inteiro("NEMPG"), texto("CHEQN", 15), inteiro("NUMSUB"),
             data("DTLAN"), inteiro("CONTA"), valor("VALOR"), valor("DESCO"), valor("ANULA")},
            {{"EMPRESA", "Empresa"},
             {"ORDPG", "Ordem Pagamento"},
             {"ORDPGSEQ", "Sequência"},
             {"NEMPG", "Nº Empenho"},
             {"CHEQN", "Nº Cheque"},
             {"NUMSUB", "Nº Parcela"},
             {"DTLAN", "Data Lançto"},
             {"CONTA", "Conta"},
             {"VALOR", "Valor"},
             {"DESCO", "Desconto"},
             {"ANULA", "Anulação"}},
            false),
        aba("Transferência entre Entidades",
            "select A.* from transfentidade A where A.tipodocfinan is null order by "
            "A.TRANSFENTIDADE",
            "TRANSFENTIDADE", {"TRANSFENTIDADE"},
            {inteiro("TRANSFENTIDADE"), inteiro("CONTAORIGEM"), inteiro("ENTIDADEORIGEM"),
             inteiro("CONTADESTINO"), inteiro("ENTIDADEDESTINO"), inteiro("FICHARECEITA"),
             inteiro("FICHADESPESA"), texto("HISTO", 500), data("DTLAN"), texto("CHEQUE", 15),
             valor("VALOR")},
            {{"TRANSFENTIDADE", "Código"},
             {"CONTAORIGEM", "Conta Origem"},
             {"ENTIDADEORIGEM", "Entidade Origem"},
             {"CONTADESTINO", "Conta Destino"},
             {"ENTIDADEDESTINO", "Entidade Destino"},
             {"FICHARECEITA", "Ficha Receita"},
             {"FICHADESPESA", "Ficha Despesa"},
             {"HISTO", "Histórico"},
             {"DTLAN", "Data Lançto"},
             {"CHEQUE", "Nº Cheque"},
             {"VALOR", "Valor"}},
            false),
        aba("Transferência",
            "select A.* from transferencia A where A.tipodocfinan is null order by A.NTRANSF",
            "TRANSFERENCIA", {"NTRANSF"},
            {inteiro("NTRANSF"), inteiro("CONTAORIGEM"), inteiro("CONTADESTINO"), data("DTLAN"),
             texto("CHEQN", 15), texto("TIPO", 2), valor("PERCE"), texto("NOME", 100),
             valor("VALOR"), texto("MODULO", 10), texto("LOGIN", 30)},
            {{"NTRANSF", "Código"},
             {"CONTAORIGEM", "Conta Origem"},
             {"CONTADESTINO", "Conta Destino"},
             {"DTLAN", "Data Lançto"},
             {"CHEQN", "Nº Cheque"},
             {"TIPO", "Tipo"},
             {"PERCE", "Percentual"},
             {"NOME", "Descrição"},
             {"VALOR", "Valor"},
             {"MODULO", "Módulo"}},
            true),
        aba("Ordem de Crédito e Devolução de Adiantamento",
            "select A.* from OrdCre A where A.tipodocfinan is null order by A.ORDCRE", "ORDCRE",
            {"ORDCRE"},
            {inteiro("ORDCRE"), inteiro("CONTA"), data("DTLAN"), texto("NOME", 100), valor("VALOR"),
             inteiro("ORDPG"), inteiro("TRANSFENTIDADE"), texto("CHEQUE", 15),
             texto("IMPORTOU", 1)},
            {{"ORDCRE", "Código"},
             {"CONTA", "Conta"},
             {"DTLAN", "Data Lançto"},
             {"NOME", "Descrição"},
             {"VALOR", "Valor"},
             {"ORDPG", "Ordem Pagamento"},
             {"TRANSFENTIDADE", "Código Transf. entre Entidades"},
             {"CHEQUE", "Nº Cheque"}},
            true),
        aba("Cheques", "select * from cheqord A where A.tipodocfinan is null order by A.CHEQORD",
            "CHEQORD", {"CHEQORD"},
            {inteiro("ORDPG"), inteiro("CHEQORD"), inteiro("CONTA"), texto("CHEQN", 15),
             data("DTLAN"), valor("VALOR"), texto("COMP", 1), data("DTIMP")},
            {{"ORDPG", "Ordem Pagamento"},
             {"CHEQORD", "Código"},
             {"CONTA", "Conta"},
             {"CHEQN", "Nº Cheque"},
             {"DTLAN", "Data Lançto"},
             {"VALOR", "Valor"}},
            true),
        aba("Conciliação",
            "select * from Ordcai A where A.tipodocfinan is null order by A.CONTA, A.DTLAN, "
            "A.CHEQN",
            "ORDCAI", {},
            {inteiro("CONTA"), data("DTLAN"), texto("CHEQN", 15), texto("CONCILIADO", 1),
             data("DTCONCILIA"), texto("NOME", 100), valor("DEBIT"), valor("CREDI"),
             inteiro("NTRANSF"), inteiro("CHEQORD"), inteiro("ORDCRE")},
            {{"CONTA", "Conta"},
             {"DTLAN", "Data Lançto"},
             {"CHEQN", "Nº Cheque"},
             {"CONCILIADO", "Conciliado"},
             {"DTCONCILIA", "Data Conciliação"},
             {"NOME", "Descrição"},
             {"DEBIT", "Débito"},
             {"CREDI", "Crédito"},
             {"NTRANSF", "Nº Transferência"},
             {"CHEQORD", "Cheque"},
             {"ORDCRE", "Ordem Crédito"}},
            true),
    };
}

// Reads the types in a read-only transaction, ordered by code; each column is taken by name, so
// the order of the table's columns does not matter.
QList<Tipo> tipos(TDM& dm) {
    QList<Tipo> out;
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, QStringLiteral("select * from Tipo_Doc_Financeiro order by Codigo"));
    q.open();
    while (q.next())
        out.append({q.value(QStringLiteral("CODIGO")).toInt(),
                    q.value(QStringLiteral("DESCR")).toString(),
                    q.value(QStringLiteral("REGPADRAO")).toString()});
    return out;
}

bool tipoExiste(const QList<Tipo>& tipos, const Value& codigo) {
    // An empty cell never matches, even if some type had the code 0.
    if (codigo.isNull()) return false;
    // A linear search. The stored code is compared with the typed value's toInt().
    for (const Tipo& t : tipos)
        if (t.codigo == codigo.toInt()) return true;
    return false;
}

bool confereTipo(const QList<Tipo>& tipos, const Value& codigo, UserPort& port) {
    // Shows the warning only when the code is missing; on success nothing is shown.
    if (tipoExiste(tipos, codigo)) return true;
    port.message(QStringLiteral("Aviso"),
                 QStringLiteral("Tipo de Documento Financeiro não existe. Verifique!"),
                 UserPort::Icon::Warning);
    return false;
}

Gravacao gravaLinha(TDM& dm, TableEditor& rows, qsizetype row, const QList<Tipo>& tipos,
                    UserPort& port) {
    // The code is checked before any transaction is opened, so an unknown code writes nothing and
    // leaves the editor's row untouched.
    if (!confereTipo(tipos, rows.value(row, kTipo), port)) return Gravacao::TipoInexistente;
    try {
        db::Transaction tr = dm.startTransaction();
        // Writes only this row's pending changes, inside the transaction just started.
        rows.applyRow(tr, row);
        tr.commit();
    } catch (const Error& e) {
        // Rolled back; the row keeps what the user typed.
        return trataErroBanco(e.message(), port, dm).endProgram ? Gravacao::FimDoPrograma
                                                                : Gravacao::Recusada;
    }
    // The row is merged only after the commit succeeds. A refused write leaves its edits pending,
    // so the user can correct them and save again.
    rows.mergeRow(row);
    return Gravacao::Gravada;
}

} // namespace sigap::params::tipodoc
