/*
 * Tests the screen that assigns a financial document type to rows that lack one. abas() supplies
 * one tab per table, and each tab holds a table definition and its columns. gravaLinha stores an
 * edited row only when its type code is among the types that tipos loaded. SetUp seeds two types
 * and the rows of every tab into the installation, then connects dm and loads types. Each test
 * opens a TableEditor on a tab's definicao through dm.Conexao, edits it, and passes it to
 * gravaLinha with types and a ScriptedPort. The messages shown are read back from port.shown, and
 * column reads what the database now holds.
 */
#include "maintenance/FinancialDocTypes.h"
#include "data/DataModule.h"
#include "maintenance/QtPrinting.h"
#include "support/HostInstallation.h"
#include "support/ScriptedPort.h"

#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::params::tipodoc;
using sigap::test::HostInstallation;
using sigap::test::ScriptedPort;

namespace {

// The exact warning gravaLinha must show, once for each refused save, when the typed code is not
// among the loaded types.
const QString kAviso = QStringLiteral("Tipo de Documento Financeiro não existe. Verifique!");

class FinancialDocTypes : public ::testing::Test {
protected:
    void SetUp() override {
        // The rows go in before connectCurrent so that the data module and tipos see them. Only
        // receipt 2 already has a type (2), so the receipt tab lists just receipt 1.
        for (const char* sql : {
                 "insert into TIPO_DOC_FINANCEIRO (CODIGO, DESCR, REGPADRAO) values (1, 'CHEQUE', "
                 "'N')",
                 "insert into TIPO_DOC_FINANCEIRO (CODIGO, DESCR, REGPADRAO) values (2, "
                 "'TRANSFERÊNCIA', 'S')",
                 "insert into RECEIT (NLANC, VAREC, HISTO) values (1, 10, 'RECEITA SEM TIPO')",
                 "insert into RECEIT (NLANC, VAREC, TIPODOCFINAN) values (2, 20, 2)",
                 "insert into RATEIO_PAGAMENTO (ID, ORDPG, VALOR) values (7, 70, 5)",
                 "insert into TRANSFENTIDADE (TRANSFENTIDADE, VALOR) values (3, 30)",
                 "insert into TRANSFERENCIA (NTRANSF, NOME, VALOR, LOGIN) values (5, "
                 "'APORTE', 50, 'ANA')",
                 "insert into ORDCRE (ORDCRE, NOME, VALOR) values (6, 'DEVOLUÇÃO', 60)",
                 "insert into CHEQORD (CHEQORD, ORDPG, CHEQN, VALOR) values (8, 70, '8501', 5)",
                 // The reconciliation has no key: rows told apart by what they hold.
                 "insert into ORDCAI (CONTA, CHEQN, NOME, CREDI) values (1, '8501', 'CHEQUE', 5)",
                 "insert into ORDCAI (CONTA, CHEQN, NOME, CREDI) values (1, null, 'TARIFA', 2)",
             })
            inst.execute(QString::fromUtf8(sql));
        dm.connectCurrent();
        // Read once here and handed to every gravaLinha call, so this list is what decides whether
        // a code exists.
        types = tipos(dm);
    }
    // Looks a tab up by title; an unknown title records a failure and returns an empty Aba, so the
    // test goes on and fails on its checks.
    Aba tab(const char* titulo) {
        for (const Aba& a : abas())
            if (a.titulo == QString::fromUtf8(titulo)) return a;
        ADD_FAILURE() << titulo;
        return {};
    }
    // Reads one value straight from the installation, not through the editor; a null comes back as
    // "-" so that an untyped column still compares as text.
    QString column(const QString& sql) {
        const db::Value v = inst.scalar(sql);
        return v.isNull() ? QStringLiteral("-") : v.toString();
    }

    // Declared before dm, which is built from its ini path; members are initialised in declaration
    // order.
    HostInstallation inst{{.previousYear = false}};
    TDM dm{inst.iniPath()};
    ScriptedPort port;
    // Holds CHEQUE (code 1) then TRANSFERÊNCIA (code 2), as the first test checks.
    QList<Tipo> types;
};

TEST_F(FinancialDocTypes, EachTabListsItsUntypedRows) {
    const QList<Aba> all = abas();
    QStringList titles;
    QList<qsizetype> counts;
    for (const Aba& a : all) {
        titles << a.titulo;
        // Each tab's definition is opened on its own to count the rows it lists.
        TableEditor rows(a.definicao);
        rows.open(dm.Conexao);
        counts << rows.rowCount();
        EXPECT_EQ(a.colunas.first().campo, kTipo);
        EXPECT_EQ(a.colunas.first().titulo, QStringLiteral("Tipo Doc. Financeiro"));
    }
    EXPECT_EQ(titles, (QStringList{"Lançamento de Receita", "Ordem de Pagamento",
                                   "Transferência entre Entidades", "Transferência",
                                   "Ordem de Crédito e Devolução de Adiantamento", "Cheques",
                                   "Conciliação"}));
    // Seven tabs, one untyped row each, except the reconciliation: both ORDCAI rows have no type,
    // so it lists 2.
    EXPECT_EQ(counts, (QList<qsizetype>{1, 1, 1, 1, 1, 1, 2}));
    // Only the type in the first three; every shown column in the others.
    EXPECT_FALSE(tab("Lançamento de Receita").colunas[1].editavel);
    EXPECT_TRUE(tab("Transferência").colunas[1].editavel);
    EXPECT_EQ(types.size(), 2);
    EXPECT_EQ(types[1].descricao, QStringLiteral("TRANSFERÊNCIA"));
}

// A code that is not a type is never stored, however the row is left.
TEST_F(FinancialDocTypes, OnlyAnExistingTypeIsStored) {
    const struct Case {
        const char* tab;
        const char* field; // a second column typed with the type, when shown and editable
        const char* value;
        QString check; // what the table holds for the row afterwards
    } cases[] = {
        {"Lançamento de Receita", nullptr, nullptr,
         "select TIPODOCFINAN from RECEIT where NLANC = 1"},
        {"Transferência", "NOME", "APORTE AO FUNDO",
         "select TIPODOCFINAN || NOME from TRANSFERENCIA where NTRANSF = 5"},
        {"Conciliação", "NOME", "CHEQUE COMPENSADO",
         "select TIPODOCFINAN || NOME from ORDCAI where CHEQN = '8501'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        TableEditor rows(tab(c.tab).definicao);
        rows.open(dm.Conexao);
        // The reconciliation lists its row without a cheque first.
        const qsizetype row = rows.rowCount() - 1;
        // Taken before any save, so each refused attempt can be shown to leave the stored row
        // exactly as it was.
        const QString before = column(c.check);
        // This edit is made once and stays pending in the editor through both refusals, so the
        // final successful save writes it together with the type.
        if (c.field) rows.setValue(row, c.field, QString::fromUtf8(c.value));
        // Both a code that is not a type (9) and an empty entry must be refused, with one warning
        // each.
        for (const char* typed : {"9", ""}) {
            port.shown.clear();
            rows.setValue(row, kTipo, QString::fromLatin1(typed));
            EXPECT_EQ(gravaLinha(dm, rows, row, types, port), Gravacao::TipoInexistente);
            ASSERT_EQ(port.shown.size(), 1);
            EXPECT_EQ(port.shown[0].text, kAviso);
            EXPECT_EQ(column(c.check), before);
        }
        // Code 1 (CHEQUE) exists, so this save goes through.
        rows.setValue(row, kTipo, 1);
        port.shown.clear();
        EXPECT_EQ(gravaLinha(dm, rows, row, types, port), Gravacao::Gravada);
        EXPECT_TRUE(port.shown.isEmpty());
        // For the transfer the check reads "1APORTE AO FUNDO" (type then name); for the receipt,
        // which has no second field, it reads just "1".
        EXPECT_EQ(column(c.check), c.field ? "1" + QString::fromUtf8(c.value) : QString("1"));
        // A stored row is no longer marked as changed in the editor.
        EXPECT_FALSE(rows.isRowChanged(row));
    }
    // The other reconciliation row, of the same account, was left alone.
    EXPECT_EQ(column("select coalesce(TIPODOCFINAN, 0) || NOME from ORDCAI where CHEQN is null"),
              "0TARIFA");
}

TEST_F(FinancialDocTypes, ARefusedRowIsToldThroughTheHostMessages) {
    // The unique index makes the name OCUPADO, already used by transfer 9, a conflict the database
    // refuses.
    inst.execute("CREATE UNIQUE INDEX UQ_TRANSFERENCIA_NOME ON TRANSFERENCIA (NOME)");
    inst.execute("insert into TRANSFERENCIA (NTRANSF, NOME, VALOR, TIPODOCFINAN) values (9, "
                 "'OCUPADO', 1, 2)");
    // Transfer 9 already has type 2 and is not listed, so row 0 is transfer 5.
    TableEditor rows(tab("Transferência").definicao);
    rows.open(dm.Conexao);
    rows.setValue(0, "NOME", "OCUPADO");
    rows.setValue(0, kTipo, 2);
    EXPECT_EQ(gravaLinha(dm, rows, 0, types, port), Gravacao::Recusada);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_TRUE(port.shown[0].text.startsWith(QStringLiteral("Atenção!!! \r\rViolação")));
    // A refused row keeps its pending edits in the editor, and its type is not stored.
    EXPECT_TRUE(rows.isRowChanged(0));
    EXPECT_EQ(column("select coalesce(TIPODOCFINAN, 0) from TRANSFERENCIA where NTRANSF = 5"), "0");
}

} // namespace
