/*
 * Tests the trial-balance, expense-balance and bank-account generators end to end. ExportHarness
 * loads the sample data, runs the named generators and keeps the written files, the port's rows
 * and messages, and the run's log, which the tests compare with expected files and entries. Most
 * tests run once for a Normal and once for a consolidated remittance. storedRows reads back the
 * monthly balance stored in CONPLA_TCE_MES, so tests can see what a run recomputed, replaced or
 * kept. The level, balance-split and registration-limit rules are also tested on their own.
 */
#include "export/ExportHarness.h"
#include "export/SampleBalances.h"

#include "balance/TrialBalance.h"
#include "data/DataPacket.h"
#include "export/generators/AccountExports.h"
#include "export/generators/BalanceExports.h"

#include <QRegularExpression>

using namespace sigap;
using namespace sigap::test;
using Outcome = ExportResult::Outcome;

namespace {

QString data() {
    return QString::fromUtf8(kSampleBalances);
}

// Returns one "UG|BALCO|SALDO_INICIAL|DEBIT|CREDI|SALDO_FINAL" string per stored row of the month,
// ordered by UG and BALCO so the lists compare in a fixed order. Amounts read back with four
// decimals, as in "1|111110100000000|1.0000|2.0000|3.0000|4.0000".
QStringList storedRows(ExportHarness& h, int mes) {
    db::Transaction tr(h.inst.dm().Conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, "SELECT UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL FROM "
                    "CONPLA_TCE_MES WHERE MES = ? ORDER BY UG, BALCO");
    q.open({mes});
    QStringList rows;
    while (q.next()) {
        QStringList cols;
        for (const Value& v : q.row())
            cols << v.toString();
        rows << cols.join('|');
    }
    return rows;
}

// The file name as the log spells it, in capitals.
const QString kBalancete = "BALANCETEVERIFICACAO.XML";
const QString kContas = "MÓDULO CONTAS";

} // namespace

// The cases show the level following the position of the last non-zero digit: positions 1 to 5
// give 01 to 05, and positions 7, 9, 11, 13 and 15 give 06 to 10. For example, 333903901000000
// ends at position 9, so its level is 07. An all-zero code has no level.
TEST(BalanceRules, LevelOfAnAccount) {
    const struct {
        const char* balco;
        const char* nivel;
    } cases[] = {
        {"100000000000000", "01"},
        {"110000000000000", "02"},
        {"111000000000000", "03"},
        {"111100000000000", "04"},
        {"111110000000000", "05"},
        {"111110100000000", "06"},
        {"333903901000000", "07"},
        {"111110101010000", "08"},
        {"111110101010100", "09"},
        {"111110101010101", "10"},
        {"000000000000000", ""},
        {"000000000000001", "10"},
        // A shorter code: the missing digits are not "00".
        {"1111101", "10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nivelContaBalancete(c.balco), c.nivel) << c.balco;
}

// Nature D puts a positive balance on the debit side and the size of a negative one on the credit
// side, and C does the reverse. Any other nature, including an empty one, gives 0 on both sides.
// Both sides are checked at four decimals.
TEST(BalanceRules, BalanceSplitByNature) {
    const struct {
        const char* saldo;
        const char* natureza;
        const char* devedora;
        const char* credora;
    } cases[] = {
        {"100", "D", "100.0000", "0.0000"}, {"-80", "D", "0.0000", "80.0000"},
        {"0", "D", "0.0000", "0.0000"},     {"-100", "C", "0.0000", "100.0000"},
        {"80", "C", "80.0000", "0.0000"},   {"0", "C", "0.0000", "0.0000"},
        {"55", "", "0.0000", "0.0000"},     {"-55", "X", "0.0000", "0.0000"},
    };
    for (const auto& c : cases) {
        const auto [d, cr] = splitBalance(*Amount::parse(QString::fromLatin1(c.saldo)), c.natureza);
        EXPECT_EQ(d.toString(4), c.devedora) << c.saldo << c.natureza;
        EXPECT_EQ(cr.toString(4), c.credora) << c.saldo << c.natureza;
    }
}

TEST(BalanceExports, ExpenseBalanceFileAndAuxiliaryFile) {
    for (const bool consolidada : {false, true}) {
        SCOPED_TRACE(consolidada);
        ExportHarness h(data());
        h.req.consolidada = consolidada;
        const ExportResult r = h.run({"Despesa"});
        ASSERT_EQ(r.outcome, Outcome::Success) << h.port.messages.join('\n').toStdString();
        EXPECT_TRUE(entries(r.log).isEmpty());
        const QByteArray file = h.written("BalanceteDespesa");
        EXPECT_EQ(file, expectedFile(consolidada ? "BalanceteDespesa-consolidada.xml"
                                                 : "BalanceteDespesa.xml"));
        ASSERT_EQ(h.port.rows.size(), 1);
        // The consolidated file counts one row more, 5 against 4, in the port's single row.
        EXPECT_EQ(h.port.rows[0].rows, consolidada ? "5" : "4");

        // The cross-file check reads the rubrics back from the auxiliary file.
        const RecordSet aux = datapacket::load(h.programFile("baldesro.xml"));
        // The auxiliary file's rubric and entity columns must match the XML's tags in the same
        // order, row by row.
        QStringList rubricas, entidades;
        for (qsizetype i = 0; i < aux.rowCount(); ++i) {
            rubricas << aux.text(i, "BDECODIGOELEMENTO");
            entidades << aux.text(i, "bdeCodigoEntidade");
        }
        EXPECT_EQ(rubricas, tagValues(file, "bdeCodigoElemento"));
        EXPECT_EQ(entidades, tagValues(file, "bdeCodigoEntidade"));
        EXPECT_EQ(aux.fieldCount(), 25);
    }
}

// A run of an entity the audit court has not coded yet: its rows are found by
// the rule of every other file (a missing code reads as 0), so each file has
// the rows it has with the code, in both remittances, every one logged and
// written without entity code.
TEST(BalanceExports, RunOfAnEntityWithoutCode) {
    // A first run with the code counts the elements, then the code is cleared for company 1. The
    // second file must then have as many elements, each with an empty entity tag.
    const QString desc = "CAMPO CODIGO DA ENTIDADE NÃO PODE SER VAZIO";
    const struct {
        QStringList generators;
        const char* arq;
        const char* root;
        const char* tag;
        const char* resolver;
        bool everyRowRead; // logged for each row read, or for each row written
    } cases[] = {
        {{"Despesa"},
         "BALANCETEDESPESA.XML",
         "BalanceteDespesa",
         "bdeCodigoEntidade",
         "MÓDULO TCE-RO - PARÂMETROS DA ENTIDADE",
         true},
        {{"Balancete"},
         "BALANCETEVERIFICACAO.XML",
         "BalanceteVerificacao",
         "bveCodigoEntidade",
         "MÓDULO TCE-RO - PARÂMETROS DA ENTIDADE",
         true},
        {{"Balancete", "Conta"},
         "CONTADISPONIBILIDADE.XML",
         "ContaDisponibilidade",
         "disCodigoEntidade",
         "MÓDULO TCE/RO - PARÂMETROS DA ENTIDADE ",
         false},
    };
    for (const bool consolidada : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.arq);
            SCOPED_TRACE(consolidada);
            ExportHarness coded(data());
            coded.req.consolidada = consolidada;
            coded.run(c.generators);
            const QByteArray withCode = coded.written(c.root);
            const qsizetype elements = withCode.count(QByteArray("<Elem") + c.root + '>');
            ASSERT_GT(elements, 0);

            ExportHarness h(data());
            h.inst.exec({"UPDATE TABEMPRESA SET CODAUDESP = NULL WHERE EMPRESA = 1"});
            h.req.consolidada = consolidada;
            const ExportResult r = h.run(c.generators);
            const QByteArray file = h.written(c.root);
            EXPECT_EQ(tagValues(file, c.tag), QStringList(elements, ""));
            // More rows can be read than written. So the two balance files expect one entry per
            // row read, numbered from 1 to the port's last row count, while the account file only
            // checks that each element got one entry.
            const qint64 rows = c.everyRowRead ? h.port.rows.last().rows.toLongLong() : elements;
            QList<Entry> expected;
            for (qint64 linha = 1; linha <= rows; ++linha)
                expected.append({c.arq, linha, desc, c.resolver});
            QList<Entry> logged;
            for (const Entry& e : entriesOf(r.log, c.arq))
                if (e.descricao == desc) logged.append(e);
            if (c.everyRowRead)
                EXPECT_EQ(logged, expected);
            else
                EXPECT_EQ(logged.size(), elements);
        }
    }
}

// A consolidated remittance carries the chosen entity's code as the host
// keeps it, not widened to four digits: the câmara's 56.
TEST(BalanceExports, ConsolidatedCodeAsTheHostKeepsIt) {
    // The câmara's code is expected as 56 in every element, while the account file below shows the
    // foundation's code with four digits, 0078.
    const struct {
        const char* generator;
        const char* root;
        const char* tag;
    } cases[] = {
        {"Despesa", "BalanceteDespesa", "bdeCodigoEntidade"},
        {"Balancete", "BalanceteVerificacao", "bveCodigoEntidade"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.generator);
        ExportHarness h(data());
        h.req.entityItem = "02 - CÂMARA MUNICIPAL DE TESTE";
        h.req.consolidada = true;
        h.run({c.generator});
        const QStringList codes = tagValues(h.written(c.root), c.tag);
        ASSERT_FALSE(codes.isEmpty());
        EXPECT_EQ(codes, QStringList(codes.size(), "56"));
    }
}

TEST(BalanceExports, VerificationBalanceOfTheMonth) {
    // Each entry carries the row number of the element it concerns, and the last one names the
    // account in its resolver.
    const QList<Entry> logged = {
        {kBalancete, 1, "CAMPO NUMERO DO NIVEL DA CONTA NÃO PODE SER VAZIO", kContas},
        {kBalancete, 7, "CAMPO DESCRIÇÃO DA CONTA NÃO PODE SER VAZIO", kContas},
        {kBalancete, 8, "CAMPO TIPO DO NIVEL DA CONTA NÃO PODE SER VAZIO", kContas},
        {kBalancete, 11, "CAMPO SISTEMA CONTABIL NÃO PODE SER VAZIO",
         "MÓDULO DIÁRIO - RO - MENU PLANO DE CONTAS > MANUTENÇÃO (CONTA N.º 333903000000000)"},
    };
    for (const bool consolidada : {false, true}) {
        SCOPED_TRACE(consolidada);
        ExportHarness h(data());
        // Rows of an earlier calculation are replaced, never read.
        h.inst.exec({"INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, "
                     "SALDO_FINAL) VALUES (3, 1, '221110100000000', 0, 999, 0, 999)"});
        h.req.consolidada = consolidada;
        const ExportResult r = h.run({"Balancete"});
        // The logged entries make the outcome WithErrors, yet the file is still written and
        // matches the expected bytes.
        ASSERT_EQ(r.outcome, Outcome::WithErrors) << h.port.messages.join('\n').toStdString();
        EXPECT_EQ(h.written("BalanceteVerificacao"),
                  expectedFile(consolidada ? "BalanceteVerificacao-consolidada.xml"
                                           : "BalanceteVerificacao.xml"));
        EXPECT_EQ(entries(r.log), logged);
        ASSERT_EQ(h.port.rows.size(), 1);
        EXPECT_EQ(h.port.rows[0].status, FileRow::Status::WithErrors);
        // The month 3 row planted for UG 1 must be gone after the run: the stored month is
        // rebuilt, not added to.
        EXPECT_FALSE(
            storedRows(h, 3).contains("1|221110100000000|0.0000|999.0000|0.0000|999.0000"));
        // Normal computes the selected entity, Consolidada every entity.
        EXPECT_EQ(storedRows(h, 3).filter(QRegularExpression("^2\\|")).isEmpty(), !consolidada);
    }
}

TEST(BalanceExports, ClosedExerciseExportsTheFinalisationPeriod) {
    for (const bool consolidada : {false, true}) {
        SCOPED_TRACE(consolidada);
        // kClosing adds the closing postings that December of a closed exercise needs.
        ExportHarness h(data() + QString::fromUtf8(kClosing));
        h.req.monthItem = "12 - DEZEMBRO";
        h.req.balancoFechado = true;
        h.req.consolidada = consolidada;
        const ExportResult r = h.run({"Balancete"});
        EXPECT_EQ(h.written("BalanceteVerificacao"),
                  expectedFile(consolidada ? "BalanceteVerificacao-fechado-consolidada.xml"
                                           : "BalanceteVerificacao-fechado.xml"));
        // Periods 12, 13 and 14 are all recomputed.
        for (const int mes : {12, 13, 14})
            EXPECT_FALSE(storedRows(h, mes).isEmpty()) << mes;
        EXPECT_EQ(entriesOf(r.log, kBalancete).size(), 4);
    }
}

// Without the closing postings the recalculation stops: the stored rows of an
// earlier calculation must not be sent, and the run must not set the lock.
TEST(BalanceExports, FailedRecalculationIsLoggedAndWritesNoFile) {
    // With no extra data there are no closing postings, so the recalculation stops with the
    // message below.
    const struct {
        const char* extra;
        const char* message;
    } cases[] = {
        {"", "Não foi encontrado nenhum lançamento de encerramento! Portanto não será possível "
             "calcular o balancete!"},
    };
    for (const auto& c : cases) {
        ExportHarness h(data() + QString::fromUtf8(c.extra));
        // Rows stored beforehand for periods 13 and 14. Period 14 is checked again at the end to
        // show that a stopped recalculation keeps the old balance.
        h.inst.exec({"INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, "
                     "SALDO_FINAL) VALUES (14, 1, '111110100000000', 1, 2, 3, 4)",
                     "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, "
                     "SALDO_FINAL) VALUES (13, 1, '111110100000000', 1, 2, 3, 4)"});
        h.req.monthItem = "12 - DEZEMBRO";
        h.req.balancoFechado = true;
        const ExportResult r = h.run({"Balancete"});
        EXPECT_EQ(r.outcome, Outcome::WithErrors);
        // No lock date is returned when the recalculation stops.
        EXPECT_TRUE(r.lockDate.isEmpty());
        // A single entry, at row 0 because it concerns no element, pointing the user to the
        // closing postings.
        EXPECT_EQ(entries(r.log),
                  (QList<Entry>{{kBalancete, 0, QString::fromUtf8(c.message),
                                 "MÓDULO DIÁRIO - RO - LANÇAMENTOS DE ENCERRAMENTO DO "
                                 "EXERCÍCIO"}}));
        EXPECT_FALSE(QFile::exists(h.out + "BalanceteVerificacao.xml"));
        ASSERT_EQ(h.port.rows.size(), 1);
        EXPECT_EQ(h.port.rows[0].status, FileRow::Status::WithErrors);
        // The port still gets a row for the file, with 0 rows and WithErrors.
        EXPECT_EQ(h.port.rows[0].rows, "0");
        // The previous balance is left as it was.
        EXPECT_EQ(storedRows(h, 14), QStringList{"1|111110100000000|1.0000|2.0000|3.0000|4.0000"});
    }

    // A chart that was not prepared stops the month's recalculation as well.
    ExportHarness h(data());
    // Clearing N1 on one account of CONPLA_TCE makes the chart count as not prepared. The month
    // then stops with kPlanoDesatualizado at row 0, and no file is written.
    h.inst.exec({"UPDATE CONPLA_TCE SET N1 = NULL WHERE BALCO = '500000000000000'"});
    const ExportResult r = h.run({"Balancete"});
    EXPECT_EQ(r.outcome, Outcome::WithErrors);
    EXPECT_EQ(entries(r.log),
              (QList<Entry>{{kBalancete, 0, balance::kPlanoDesatualizado,
                             "MÓDULO AUDESP - MENU PLANO DE CONTAS > ATUALIZAR PLANO"}}));
    EXPECT_FALSE(QFile::exists(h.out + "BalanceteVerificacao.xml"));
}

TEST(AccountExports, BankAccountsActiveInTheMonth) {
    ExportHarness h(data());
    // February's balance was stored by the trial balance window: the postings
    // of months whose balance is stored count.
    ListPort port;
    // February's balance for entity "1" is stored before the run, so the postings of February
    // count in the account file.
    ASSERT_TRUE(balance::calculaBalancete(h.inst.dm(), port, 2, balance::BalanceType::Isolado, "1")
                    .stored());
    const ExportResult r = h.run({"Balancete", "Conta"});
    EXPECT_EQ(h.written("ContaDisponibilidade"), expectedFile("ContaDisponibilidade.xml"));
    EXPECT_TRUE(entriesOf(r.log, "CONTADISPONIBILIDADE.XML").isEmpty());
    // Two port rows, one per generator, with the account file second.
    ASSERT_EQ(h.port.rows.size(), 2);
    // Every account read counts, also those that gave no element.
    EXPECT_EQ(h.port.rows[1].name, "CONTADISPONIBILIDADE.XML");
    // Four accounts read, although not all of them produced an element.
    EXPECT_EQ(h.port.rows[1].rows, "4");
    EXPECT_EQ(h.port.rows[1].status, FileRow::Status::Generated);

    // The foundation (TIPO 8) classifies its accounts as "3".
    ExportHarness f(data());
    f.req.entityItem = "03 - FUNDAÇÃO CULTURAL DE TESTE";
    f.run({"Balancete", "Conta"});
    const QByteArray file = f.written("ContaDisponibilidade");
    // The foundation's entity code comes out with four digits.
    EXPECT_EQ(tagValues(file, "disCodigoEntidade"), QStringList{"0078"});
    EXPECT_EQ(tagValues(file, "disClassificacaoConta"), QStringList{"3"});
    EXPECT_EQ(tagValues(file, "disCodigoAgenciaBanco"), QStringList{"3"});
}

// An account is active when the remittance's own trial balance has it: the
// foundation's cash account, emptied in January, stays out of its Normal file
// although the prefeitura's stored March balance has the same account active.
TEST(AccountExports, AnotherEntitysBalanceDoesNotMakeAnAccountActive) {
    ExportHarness h(data());
    // Cash account 9 of company 3 gets a debit and a credit of 5.00 in January, so it ends January
    // at zero.
    h.inst.exec({"INSERT INTO DESCON (CONTA, EMPRESA, BALCO, BALCO_TCE, BANCO, AGENCIA, CONTAC, "
                 "TIPO, DTLAN) VALUES (9, 3, '311110000000000', '111110200000000', NULL, NULL, "
                 "NULL, 'CX', '2010-01-01')",
                 "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE, CONTA) "
                 "VALUES (30, 3, '111110200000000', '2011-01-10', 5.00, 0, 12, 9)",
                 "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE, CONTA) "
                 "VALUES (31, 3, '111110200000000', '2011-01-11', 0, 5.00, 12, 9)"});
    ListPort port;
    // January is stored as a Conjunto balance under "0", and March as the Isolado balance of
    // entity "1", which has the same account active.
    ASSERT_TRUE(balance::calculaBalancete(h.inst.dm(), port, 1, balance::BalanceType::Conjunto, "0")
                    .stored());
    ASSERT_TRUE(balance::calculaBalancete(h.inst.dm(), port, 3, balance::BalanceType::Isolado, "1")
                    .stored());
    h.req.entityItem = "03 - FUNDAÇÃO CULTURAL DE TESTE";
    h.run({"Balancete", "Conta"});
    // Only the bank account the foundation's own March balance has.
    EXPECT_EQ(tagValues(h.written("ContaDisponibilidade"), "disCodigoContaBalanceteVerificacao"),
              QStringList{"11111010000000000000"});
    ASSERT_EQ(h.port.rows.size(), 2);
    // Two accounts read, but only one element written.
    EXPECT_EQ(h.port.rows[1].rows, "2");
}

TEST(AccountExports, WithoutAStoredBalanceNoAccountIsActive) {
    ExportHarness h(data());
    // Conta alone, with no stored balance, gives no element and status NoRows, and the run still
    // ends in Success.
    const ExportResult r = h.run({"Conta"});
    EXPECT_EQ(tagValues(h.written("ContaDisponibilidade"), "disCodigoEntidade"), QStringList());
    ASSERT_EQ(h.port.rows.size(), 1);
    EXPECT_EQ(h.port.rows[0].status, FileRow::Status::NoRows);
    EXPECT_EQ(r.outcome, Outcome::Success);
}

// January gives 31 December of the same year. Any other month gives the last day of the month
// before, so March gives 28 February in 2011 and 29 February in the leap year 2012.
TEST(AccountExports, RegistrationLimit) {
    EXPECT_EQ(limiteCadastroConta(1, 2011), QDate(2011, 12, 31));
    EXPECT_EQ(limiteCadastroConta(3, 2011), QDate(2011, 2, 28));
    EXPECT_EQ(limiteCadastroConta(3, 2012), QDate(2012, 2, 29));
    EXPECT_EQ(limiteCadastroConta(12, 2011), QDate(2011, 11, 30));
}

TEST(AccountExports, OperationsFileHasOnlyItsRoot) {
    const struct {
        const char* ano;
        QByteArray bytes;
    } cases[] = {
        {"2011", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<ContaOperacao>\r\n"
                 "</ContaOperacao>\r\n"},
        // Up to 2007 the file is written directly, after it was listed (the
        // listing deletes any earlier copy), with the declaration of the others.
        {"2007", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<ContaOperacao>\r\n"
                 "</ContaOperacao>\r\n"},
    };
    // The year comes from CADCLI.MEXER. Both years must give the same three-line file, 0 rows and
    // status NoRows, and the run must succeed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ano);
        ExportHarness h(data());
        h.inst.exec({QStringLiteral("UPDATE CADCLI SET MEXER = '%1'").arg(c.ano)});
        const ExportResult r = h.run({"ContaOperacao"});
        EXPECT_EQ(r.outcome, Outcome::Success) << h.port.messages.join('\n').toStdString();
        EXPECT_EQ(h.written("ContaOperacao"), c.bytes);
        ASSERT_EQ(h.port.rows.size(), 1);
        EXPECT_EQ(h.port.rows[0].name, "CONTAOPERACAO.XML");
        EXPECT_EQ(h.port.rows[0].rows, "0");
        EXPECT_EQ(h.port.rows[0].status, FileRow::Status::NoRows);
    }
}
