/*
 * Shared fixture for the balance tests. It builds a test installation holding a CADCLI row, three
 * entities in TABEMPRESA and an eleven-account chart in CONPLA_TCE, then offers helpers that
 * insert one monthly row or one posting, each in its own committed transaction. Amounts are
 * written as decimal text and parsed by money, and codes are written as significant digits that
 * code15 widens.
 */
#pragma once

#include "balance/BalanceRows.h"
#include "data/DataModule.h"
#include "support/PrintQString.h"
#include "support/ScriptedPort.h"
#include "support/TestInstallation.h"

#include <gtest/gtest.h>

namespace sigap::test {

// The parse result is dereferenced directly, so callers pass only literals that parse.
inline Amount money(const char* text) {
    return *Amount::parse(QString::fromLatin1(text));
}

// A small chart with an account of each system and nature, one synthetic
// account, and accounts the January opening rule names or leaves out.
class BalanceFixture : public ::testing::Test {
protected:
    BalanceFixture()
        : inst("INSERT INTO CADCLI (MEXER, EST) VALUES ('2011', 'RO');"
               "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');"
               "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'CAMARA');"
               "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (3, 'FUNDACAO');") {
        // tipo is S for synthetic or A for analytic. A null dc or grupo is stored as NULL, as for
        // both synthetic accounts.
        struct Account {
            const char* code;
            const char* title;
            const char* tipo;
            const char* dc;
            const char* grupo;
        };
        // The tests treat group O as the budget system and group C as compensation. 5223301 sits
        // under prefix 5 so the opening rule's exclusion can be checked.
        const Account chart[] = {
            {"1", "ATIVO", "S", nullptr, nullptr},
            {"111", "CAIXA", "A", "D", "F"},
            {"2", "PASSIVO", "S", nullptr, nullptr},
            {"211", "FORNECEDORES", "A", "C", "F"},
            {"191", "PREVISÃO DA RECEITA", "A", "D", "O"},
            {"291", "RECEITA A REALIZAR", "A", "C", "O"},
            {"199", "RESTOS A PAGAR INSCRITOS", "A", "D", "C"},
            {"299", "RESTOS A PAGAR A LIQUIDAR", "A", "C", "C"},
            {"311", "DESPESA CORRENTE", "A", "D", "F"},
            {"511", "REPASSES CONCEDIDOS", "A", "D", "P"},
            {"5223301", "VARIAÇÃO EXCLUÍDA DA REGRA", "A", "D", "P"},
        };
        // The whole chart is inserted in one transaction and committed once at the end.
        db::Transaction tr(dm().Conexao);
        db::Query q(tr, "INSERT INTO CONPLA_TCE (BALCO, TITCO, TIPO, D_C, GRUPO, N1, N2, N3, N4, "
                        "N5, N6, N7, N8, N9, N10) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                        "?, ?)");
        for (const Account& a : chart) {
            const QString code = code15(QString::fromLatin1(a.code));
            db::Params p{code, QString::fromUtf8(a.title), QString::fromLatin1(a.tipo),
                         a.dc ? db::Value(QString::fromLatin1(a.dc)) : db::Value(),
                         a.grupo ? db::Value(QString::fromLatin1(a.grupo)) : db::Value()};
            // The statement has 15 placeholders and five are already filled, so ancestors must
            // supply the ten values for N1 through N10.
            p << ancestors(code);
            q.execute(p);
        }
        tr.commit();
    }

    TDM& dm() { return inst.dm(); }

    // A stored row: MES, UG, significant digits, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL.
    void stored(int mes, int ug, const char* code, const char* si, const char* d, const char* c,
                const char* sf) {
        // The row is committed at once, so the code under test reads it through its own
        // transaction.
        db::Transaction tr(dm().Conexao);
        db::Query(tr, "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, "
                      "SALDO_FINAL) VALUES (?, ?, ?, ?, ?, ?, ?)")
            .execute({mes, ug, code15(QString::fromLatin1(code)), money(si), money(d), money(c),
                      money(sf)});
        tr.commit();
    }

    // A posting; `code` is given whole when it has 15 digits.
    void post(int sequencia, int ug, const char* date, const char* code, const char* debit,
              const char* credit, const char* history = "LANÇAMENTO", int ie = 6) {
        // The date is parsed as ISO text. ie defaults to 6 unless a case passes another value.
        db::Transaction tr(dm().Conexao);
        db::Query(tr, "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, DATAE, IE, BALCO, DEBIT, CREDI, "
                      "DISCRI) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
            .execute({sequencia, ug, QDate::fromString(QString::fromLatin1(date), Qt::ISODate), ie,
                      code15(QString::fromLatin1(code)), money(debit), money(credit),
                      QString::fromUtf8(history)});
        tr.commit();
    }

    // inst is declared, and so constructed, before port. The constructor's seeding runs against
    // inst's data module, and the tests read what reached port through port.shown.
    TestInstallation inst;
    ScriptedPort port;
};

} // namespace sigap::test
