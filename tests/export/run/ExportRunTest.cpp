/*
 * Runs `gerar` end to end against a TestInstallation seeded with kBase. A RecordingPort captures
 * every message, question, file row and the start and finish calls. Each fixture test changes
 * `req` or `port` and makes one call, then checks four things: the outcome, the files in the
 * output folder, the ERROLOG.XML log in the data folder, and CADCLI.TRAVADIARIO, which is set only
 * when a run fully succeeds. The fixture swaps the request's generators for fakeGenerator ones and
 * clears the written-files check, so files are produced without real data. simulateFullDiskAfter
 * is global state, so each test that turns it on sets it back to -1 itself. The free tests at the
 * end cover AtualizaTravaDiaria, automaticFolder and ExportSettings on their own.
 */
#include "export/run/ExportRun.h"
#include "data/DataPacket.h"
#include "data/Error.h"
#include "data/SafeFile.h"
#include "export/ExportHarness.h"
#include "export/files/Catalogue.h"
#include "export/run/ExportSettings.h"
#include "export/run/FolderLock.h"
#include "support/FakeGenerator.h"
#include "support/TestInstallation.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::fakeGenerator;
using sigap::test::TestInstallation;
using Outcome = ExportResult::Outcome;

namespace {

// Gives CADCLI one client row with MEXER '2011' and gives TABEMPRESA entities 1 and 2. The "entity
// missing" case depends on entity 07 not being here.
const char* kBase = R"(
INSERT INTO CADCLI (CGC, CLNT1, MEXER, EST) VALUES ('04.000.000/0001-00', 'PREFEITURA MUNICIPAL DE TESTE', '2011', 'RO');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL DE TESTE', 1234);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL DE TESTE', 5678);
)";

// An ExportPort that records instead of showing anything. Questions are answered from a queue, and
// a stop can be requested either at a chosen file index or directly through `stop`.
class RecordingPort : public ExportPort {
public:
    // One entry per message, question or analysis, in the order they arrive; `last()` and
    // `shown.last().title` read the final one.
    struct Shown {
        QString title, text;
    };
    QList<Shown> shown;
    // Answers consumed first-in, first-out by `ask`; an empty queue answers no.
    QList<bool> answers;
    // Mirrors the run's file list by position: `fileAdded` inserts at its index and `fileUpdated`
    // overwrites that index. Tests therefore address files by run order, for example rows[2] is
    // FUNCAO.XML.
    QList<FileRow> rows;
    bool started = false, finished = false;
    int stopAtFile = -1; // the user presses "Cancela&r" once this file is listed
    // Returned by `stopRequested`; generators in the tests set it directly to stop the run between
    // two files.
    bool stop = false;

    void message(const QString& t, const QString& m, Icon) override { shown.append({t, m}); }
    bool ask(const QString& t, const QString& m) override {
        shown.append({t, m});
        // Records the question as well, so a refused December run still has the question as its
        // last shown entry.
        return answers.isEmpty() ? false : answers.takeFirst();
    }
    bool stopRequested() const override { return stop; }
    void runStarted() override { started = true; }
    void runFinished() override { finished = true; }
    void fileAdded(int index, const FileRow& row) override {
        rows.insert(index, row);
        // The row is inserted before the stop is raised. The file at `stopAtFile` is therefore
        // listed, and the tests then expect it to end as WithErrors.
        if (index == stopAtFile) stop = true;
    }
    // Valid only for an index already inserted by `fileAdded`.
    void fileUpdated(int index, const FileRow& row) override { rows[index] = row; }
    void showAnalysis(const QString& t, const QStringList& lines) override {
        // The lines are joined with '\n' into one entry, so an analysis counts as a single shown
        // item.
        shown.append({t, lines.join('\n')});
    }
    // Returns an empty string when nothing was shown, so the failure messages that stream `last()`
    // also work on a silent port.
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
};

// Four generators keyed by registry name, with 2, 3, 4 and 0 rows. The empty SubFuncao one lets
// tests see the NoRows status. The run lists them as orgao, UnidOrc, funcao, SubFuncao, which the
// row indices in the tests rely on.
QHash<QString, Generator> registryFiles() {
    return {{"orgao", fakeGenerator("ORGAO.XML", 2)},
            {"UnidOrc", fakeGenerator("UNIDADEORCAMENTARIA.XML", 3)},
            {"funcao", fakeGenerator("FUNCAO.XML", 4)},
            {"SubFuncao", fakeGenerator("SUBFUNCAO.XML", 0)}};
}

class ExportRunTest : public ::testing::Test {
protected:
    // `inst` is declared before `req`, so the installation exists before `engineRequest` reads it.
    // `out` keeps the folder even if a test later changes `req.outputFolder`.
    ExportRunTest() : inst(kBase), req(sigap::test::engineRequest(inst)) {
        out = req.outputFolder;
        req.generators = registryFiles();
        // The stand-ins write empty rows, which the validator rejects.
        req.writtenFilesCheck = {};
    }

    // Opens a transaction on the installation's connection for each read; the tests use it to read
    // TRAVADIARIO after a run.
    Value scalar(const QString& sql) {
        db::Transaction tr(inst.dm().Conexao);
        return db::scalar(tr, sql);
    }
    // Plain concatenation, so `dataFolder()` must end with a separator.
    QString errolog() const { return inst.dataFolder() + "ERROLOG.XML"; }
    // QDir sorts by name ignoring case by default, which gives the alphabetical order the expected
    // lists are written in.
    QStringList outputFiles() const { return QDir(out).entryList(QDir::Files); }

    TestInstallation inst;
    QString out;
    ExportRequest req;
    RecordingPort port;
};

TEST_F(ExportRunTest, CleanRunWritesFilesLogAndLock) {
    // Success also requires a written ERROLOG.XML with no rows, checked at the end.
    const ExportResult r = gerar(inst.dm(), port, req);
    ASSERT_EQ(r.outcome, Outcome::Success) << port.last().toStdString();
    // The generators are given upper-case names such as FUNCAO.XML, but the files on disk take the
    // mixed-case names listed here.
    EXPECT_EQ(outputFiles(),
              (QStringList{"Funcao.xml", "Orgao.xml", "SubFuncao.xml", "UnidadeOrcamentaria.xml"}));
    ASSERT_EQ(port.rows.size(), 4);
    EXPECT_EQ(port.rows[0].status, FileRow::Status::Generated);
    EXPECT_EQ(port.rows[0].rows, "2");
    // Sizes are kilobytes with a comma and three decimals. For example, the 8-byte file used
    // further down shows as "0,008 Kb".
    EXPECT_TRUE(QRegularExpression("^\\d+,\\d{3} Kb$").match(port.rows[0].size).hasMatch())
        << port.rows[0].size.toStdString();
    // The SubFuncao generator writes 0 rows, so its row is marked NoRows rather than Generated.
    EXPECT_EQ(port.rows[3].status, FileRow::Status::NoRows);
    EXPECT_TRUE(port.started && port.finished);

    // No TRAVA yet: the daily lock goes to the end of the current month.
    const QDate today = QDate::currentDate();
    // No TRAVA is set, so the run locks up to the last day of the current month. On 15 June 2011
    // that would be 30/06/2011.
    const QDate lock(today.year(), today.month(), today.daysInMonth());
    EXPECT_EQ(scalar("SELECT TRAVADIARIO FROM CADCLI").toDate(), lock);
    // The two parts of the message are joined with '\r', and the date appears as dd/MM/yyyy.
    EXPECT_EQ(port.last(), "Arquivos Gerados com Sucesso!\rContabilidade travada até o dia " +
                               lock.toString("dd/MM/yyyy") + "!!!");
    EXPECT_EQ(port.shown.last().title, "OK");
    EXPECT_EQ(datapacket::load(errolog()).rowCount(), 0);
}

// Copies under another letter case, from an older run or another system,
// would be read in place of the new file: they go once it is whole.
TEST_F(ExportRunTest, CopiesUnderAnotherLetterCaseGoOnceTheFileIsWhole) {
    // Two 9-byte "<antigo/>" files under other letter cases. After the run the exact list of four
    // files shows that both are gone and only Funcao.xml remains.
    for (const char* old : {"FUNCAO.XML", "funcao.xml"}) {
        QFile f(QDir(out).filePath(QString::fromLatin1(old)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("<antigo/>") == 9);
    }
    const ExportResult r = gerar(inst.dm(), port, req);
    ASSERT_EQ(r.outcome, Outcome::Success) << port.last().toStdString();
    EXPECT_EQ(outputFiles(),
              (QStringList{"Funcao.xml", "Orgao.xml", "SubFuncao.xml", "UnidadeOrcamentaria.xml"}));
    // The row keeps the generator's upper-case name even though the file on disk is Funcao.xml.
    EXPECT_TRUE(std::any_of(port.rows.begin(), port.rows.end(), [](const FileRow& row) {
        return row.name == u"FUNCAO.XML" && row.status == FileRow::Status::Generated;
    }));
    EXPECT_EQ(datapacket::load(errolog()).rowCount(), 0);
}

TEST_F(ExportRunTest, ChecksBeforeTheRunStopItWithNothingWritten) {
    // Each case changes the request, the database, or both, and names the title and text of the
    // last thing shown. Every case must end Refused, with no file, no log and no lock.
    struct Case {
        const char* name;
        // Left empty by cases that only need data; the loop skips the call when it is empty.
        std::function<void(ExportRequest&)> request;
        // SQL run on the fresh installation before the call, for checks that read existing
        // records.
        QStringList data;
        QString title;
        QString text;
    } cases[] = {
        {"december answered no",
         [](ExportRequest& r) { r.monthItem = "12 - DEZEMBRO"; },
         {},
         "Deseja Continuar",
         "Em dezembro, caso o balanço SIGAP já esteja fechado é necessário marcar o flag "
         "\"Balanço SIGAP Fechado?\" antes de gerar os arquivos"},
        {"no body",
         [](ExportRequest& r) { r.orgao = " "; },
         {},
         "Aviso",
         "Digite o código do órgão para preenchimento dos arquivos de Receita e Balancete da "
         "Receita"},
        {"no unit",
         [](ExportRequest& r) { r.unidade.clear(); },
         {},
         "Aviso",
         "Digite o código da Unidade Orçamentária para preenchimento dos arquivos de Receita e "
         "Balancete da Receita"},
        {"missing folder",
         [](ExportRequest& r) { r.outputFolder = "/nao/existe/"; },
         {},
         "Atenção",
         "Local onde o Arquivo será gerado Inexistente!"},
        {"no group",
         [](ExportRequest& r) { r.groups = {}; },
         {},
         "Atenção",
         "Selecione pelo menos 1(um) tipo de arquivo a ser gerado!"},
        {"budget group without fiscal goals",
         [](ExportRequest& r) { r.groups[3] = true; },
         {},
         "Atenção",
         "Para gerar o arquivo PPALOA.XML é necessário realizar o preenchimento das metas fiscais "
         "no módulo PPA/LDO."},
        {"body not a code",
         [](ExportRequest& r) { r.orgao = "abc"; },
         {},
         "Aviso",
         "O código da órgão das receitas deve ter um ou dois dígitos (0 a 99): \"abc\""},
        {"negative body",
         [](ExportRequest& r) { r.orgao = "-1"; },
         {},
         "Aviso",
         "O código da órgão das receitas deve ter um ou dois dígitos (0 a 99): \"-1\""},
        {"unit too long",
         [](ExportRequest& r) { r.unidade = "123"; },
         {},
         "Aviso",
         "O código da unidade das receitas deve ter um ou dois dígitos (0 a 99): \"123\""},
        {"entity missing",
         [](ExportRequest& r) { r.entityItem = "07 - FUNDO"; },
         {},
         "Atenção",
         "A entidade 07 não existe no cadastro de entidades (TABEMPRESA)!\rEscolha uma das "
         "entidades cadastradas em Parâmetros, Config. da Entidade."},
        {"cross-file check before the run",
         [](ExportRequest& r) {
             // A pre-run check that returns any lines refuses the run, and its lines become the
             // text of the final message.
             r.preRunCheck = [](RunContext&) { return QStringList{"reforço encontrado"}; };
         },
         {},
         "TCE/RO",
         "reforço encontrado"},
        {"payment not apportioned",
         {},
         {"INSERT INTO ORDPAG (ORDPG, COMP, DTPAG) VALUES (1, 'S', '2011-02-10')"},
         "Atenção",
         "Foram encontrados alguns pagamentos sem especificação do empenho!\rEntre no módulo "
         "contas, no menu \"Conta Corrente\" - \"6-Ordem de pagamento\" - \"6-Efetuar Rateio dos "
         "cheques p/ empenhos\""},
        {"monthly routine behind",
         [](ExportRequest& r) { r.monthItem = "06 - JUNHO"; },
         {"UPDATE CADCLI SET TRAVA = '2011-05-31'"},
         "Geração Interrompida!!!",
         "Lançamento de Rotina do Mês 06 - JUNHO não efetuado!!!"},
        {"revenue not in the journal",
         {},
         {"INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA) VALUES (1, 1, '1112.02.00', 'N')",
          "INSERT INTO RECEIT (NLANC, FICHA, DTLAN, VAREC) VALUES (1, 1, '2011-03-31', 1234.56)",
          "INSERT INTO CONDIA_TCE (SEQUENCIA, UG, BALCO, DATAE, DEBIT, CREDI, IE) VALUES "
          "(1, 1, '411120200000000', '2011-03-31', 0, 1000, 1)"},
         "Atenção",
         "Receitas orçamentárias lançadas no periodo não estão atualizadas no diário Razão.\r"
         "Efetue novamente no diário razão os lançamentos de rotina do periodo ! \r\r"
         "-----------------TOTAL ORÇAMENTÁRIO DE RECEITAS------------------------\r"
         "MÓDULO CONTAS           = 1.234,56\rMÓDULO DIÁRIO-SIGAP = 1.000,00\r"
         "---------------------------------------------------------------------------------------"},
        {"commitments not in the journal",
         {},
         {"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (1, 1, 'N', '3311')",
          "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM) VALUES "
          "(1, 1, 1, 'OR', '2011-03-01', 1500000.10)"},
         "Atenção",
         "Despesas orçamentárias (OR,GL,ES,AD) lançadas no periodo não estão atualizadas no diário "
         "Razão. \rEfetue novamente no diário razão os lançamentos de rotina do periodo ! \r\r"
         "-----------------TOTAL ORÇAMENTÁRIO DE DESPESAS EMPENHADAS-------------\r"
         "MÓDULO CONTAS           = 1.500.000,10\rMÓDULO DIÁRIO-SIGAP = 0,00\r"
         "---------------------------------------------------------------------------------------"},
        {"restos without their prior-year unit",
         [](ExportRequest& r) { r.groups[0] = true; },
         {"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (9, 1, 'S', '321110000')",
          "INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CATEC_ANT, CFPRO_ANT) "
          "VALUES (9, 9, 9, 'RP', '2011-01-01', 10, '3.3.90.39', '04.122.0001.2001')"},
         "Atenção",
         "Existem Empenhos de Restos à Pagar sem a Unidade Orçamentária do Exercício Anterior!!!\r"
         "Entre em Parâmetros > Restos à Pagar e verifique!!!"},
    };
    // Each case uses its own installation and folder, so its inserted rows and any lock it might
    // set cannot leak into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestInstallation fresh(kBase);
        QString folder = fresh.dir() + "/saida/";
        QDir().mkpath(folder);
        // Starts from the fixture's request so the fake generators and cleared file check carry
        // over, then points it at this installation's folder.
        ExportRequest r = req;
        r.outputFolder = folder;
        if (c.request) c.request(r);
        // Runs even for an empty list, so data-free cases get the same path.
        fresh.exec(c.data);
        RecordingPort p;
        const ExportResult result = gerar(fresh.dm(), p, r);
        EXPECT_EQ(result.outcome, Outcome::Refused);
        ASSERT_FALSE(p.shown.isEmpty());
        EXPECT_EQ(p.shown.last().title, c.title);
        EXPECT_EQ(p.shown.last().text, c.text);
        // An empty folder shows that the refusal happened before any file was opened.
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
        // A refused run saves no log at all, unlike a successful run, which saves an empty one.
        EXPECT_FALSE(QFile::exists(fresh.dataFolder() + "ERROLOG.XML"));
        db::Transaction tr(fresh.dm().Conexao);
        // TRAVADIARIO starts NULL in kBase, so NULL here means the refusal did not touch it.
        EXPECT_TRUE(db::scalar(tr, "SELECT TRAVADIARIO FROM CADCLI").isNull());
    }
}

TEST_F(ExportRunTest, DecemberAnsweredYesRuns) {
    req.monthItem = "12 - DEZEMBRO";
    // The December question is the only one asked; answering yes lets the run carry on to a normal
    // success.
    port.answers = {true};
    EXPECT_EQ(gerar(inst.dm(), port, req).outcome, Outcome::Success) << port.last().toStdString();
}

TEST_F(ExportRunTest, RevenueForecastDifferenceIsLoggedAndFilesStillWritten) {
    // Budgeted TOTOR for 1112.02.00 is 1000 but its forecast is 900.25, so it is logged.
    // 1113.05.00 matches at 50.5 on both sides, so it is not.
    inst.exec({"INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR) VALUES "
               "(1, 1, '1112.02.00', 'N', 1000)",
               "INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, TOTOR) VALUES "
               "(2, 1, '1113.05.00', 'N', 50.5)",
               "INSERT INTO PREREC (CODRE, TOTAL) VALUES ('1112.02.00', 900.25)",
               "INSERT INTO PREREC (CODRE, TOTAL) VALUES ('1113.05.00', 50.5)"});
    // An empty LDOMETAS.XML is enough to pass the fiscal-goals check that refuses group 3 in the
    // table test above.
    QFile goals(inst.dataFolder() + "LDOMETAS.XML");
    ASSERT_TRUE(goals.open(QIODevice::WriteOnly));
    goals.close();
    req.groups = {false, true, false, true};
    const ExportResult r = gerar(inst.dm(), port, req);
    // The mismatch is logged, but the four files are still written; only the outcome and the
    // missing lock reflect it.
    EXPECT_EQ(r.outcome, Outcome::WithErrors);
    EXPECT_EQ(port.last(), "Existem Arquivos Gerados com Erro!");
    EXPECT_EQ(port.shown.last().title, "ERRO");
    EXPECT_EQ(outputFiles().size(), 4);
    ASSERT_EQ(r.log.rowCount(), 1);
    EXPECT_EQ(r.log.text(0, "ARQUIVO"), "LOARECEITA.XML");
    // Amounts are shown with a comma as the decimal separator, for example 900.25 as 900,25 and
    // 1000 as 1000,00.
    EXPECT_EQ(r.log.text(0, "DESCRICAO"),
              "Código de receita 1112.02.00 - O valor 900,25 da previsão de receita está "
              "diferente do valor 1000,00 da receita orçada!!!\r verifique!!!");
    EXPECT_EQ(r.log.text(0, "RESOLVER").toStdString(),
              "MÓDULO ORÇAMENTO - CRONOGRAMA - PREVISÃO DE ARRECADAÇÃO");
    // LINHA is 1 for the first checked record.
    EXPECT_EQ(r.log.value(0, "LINHA").toInt(), 1);
    // The log is saved; the lock is not set.
    EXPECT_EQ(datapacket::load(errolog()).rowCount(), 1);
    EXPECT_TRUE(scalar("SELECT TRAVADIARIO FROM CADCLI").isNull());
}

TEST_F(ExportRunTest, StopDuringTheThirdFileKeepsThePreviousLog) {
    // An earlier log with one ANTERIOR.XML row; a stopped run must leave this file as it was.
    RecordSet previous = RunContext::newLog();
    previous.setValue(previous.appendRow(), "ARQUIVO", "ANTERIOR.XML");
    datapacket::save(previous, errolog());
    // The stop is raised when the third file, FUNCAO.XML, is listed, so it never finishes.
    port.stopAtFile = 2;
    const ExportResult r = gerar(inst.dm(), port, req);
    EXPECT_EQ(r.outcome, Outcome::Stopped);
    ASSERT_EQ(port.rows.size(), 3);
    EXPECT_EQ(port.rows[0].status, FileRow::Status::Generated);
    EXPECT_EQ(port.rows[1].status, FileRow::Status::Generated);
    // The interrupted file is marked WithErrors, while the two before it stay Generated.
    EXPECT_EQ(port.rows[2].status, FileRow::Status::WithErrors);
    EXPECT_EQ(port.rows[2].name, "FUNCAO.XML");
    EXPECT_EQ(datapacket::load(errolog()).text(0, "ARQUIVO"), "ANTERIOR.XML");
    EXPECT_TRUE(scalar("SELECT TRAVADIARIO FROM CADCLI").isNull());
    // `runFinished` is still called on a stop, so the port can restore its state.
    EXPECT_TRUE(port.finished);
}

TEST_F(ExportRunTest, AnErrorInsideTheRunActsAsAStop) {
    // Creates the file and then queries a column that CADCLI does not have, so the query throws
    // inside the run.
    req.generators.insert("UnidOrc", [](RunContext& ctx) {
        ctx.CRIAR_ARQ("UNIDADEORCAMENTARIA.XML");
        db::Query(ctx.reader(), "SELECT NADA FROM CADCLI");
    });
    const ExportResult r = gerar(inst.dm(), port, req);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    ASSERT_FALSE(port.shown.isEmpty());
    EXPECT_EQ(port.shown.last().title, "Erro");
    // The message starts with a fixed heading and ends with the file being written. No row number
    // is given because the error came before any row was read.
    EXPECT_TRUE(port.last().startsWith("Erro na Geração dos Arquivos!\r"))
        << port.last().toStdString();
    // The file it happened in, before its rows were read.
    EXPECT_TRUE(port.last().endsWith("\rArquivo UNIDADEORCAMENTARIA.XML"))
        << port.last().toStdString();
    // Only two rows: funcao and SubFuncao are never listed because the run ends at UnidOrc.
    ASSERT_EQ(port.rows.size(), 2);
    EXPECT_EQ(port.rows[1].status, FileRow::Status::WithErrors);
    // The log says what stopped the run.
    const RecordSet log = datapacket::load(errolog());
    ASSERT_EQ(log.rowCount(), 1);
    EXPECT_EQ(log.text(0, "ARQUIVO"), "UNIDADEORCAMENTARIA.XML");
    // The error is written to the log with a fixed "GERAÇÃO INTERROMPIDA: " prefix, and the log is
    // saved even though the run failed.
    EXPECT_TRUE(log.text(0, "DESCRICAO").startsWith("GERAÇÃO INTERROMPIDA: "));
    EXPECT_TRUE(scalar("SELECT TRAVADIARIO FROM CADCLI").isNull());
}

TEST_F(ExportRunTest, AnErrorOnARowNamesTheFileAndRowAndKeepsTheProblemsFound) {
    // From the log assertions below, the `true` flag makes this generator log one problem. That
    // row must survive the later error.
    req.generators.insert("orgao", fakeGenerator("ORGAO.XML", 2, true));
    // The hook throws on index 2. The message reports "linha 3", so indices are 0-based and
    // reported rows are 1-based.
    req.generators.insert("UnidOrc", fakeGenerator("UNIDADEORCAMENTARIA.XML", 5, false, [](int i) {
                              if (i == 2)
                                  throw Error("Valor '' não pode ser convertido para inteiro");
                          }));
    const ExportResult r = gerar(inst.dm(), port, req);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_EQ(port.last(), "Erro na Geração dos Arquivos!\rValor '' não pode ser convertido para "
                           "inteiro\rArquivo UNIDADEORCAMENTARIA.XML, linha 3");
    const RecordSet log = datapacket::load(errolog());
    // Two rows: the ORGAO.XML problem found first, then the entry for the error that stopped the
    // run.
    ASSERT_EQ(log.rowCount(), 2);
    EXPECT_EQ(log.text(0, "ARQUIVO"), "ORGAO.XML"); // found before the error
    EXPECT_EQ(log.text(1, "ARQUIVO"), "UNIDADEORCAMENTARIA.XML");
    EXPECT_EQ(log.value(1, "LINHA").toInt(), 3);
    EXPECT_EQ(log.text(1, "DESCRICAO").toStdString(),
              "GERAÇÃO INTERROMPIDA: Valor '' não pode ser convertido para inteiro");
    EXPECT_TRUE(scalar("SELECT TRAVADIARIO FROM CADCLI").isNull());
}

// A stop between two files: the finished one is on disk whole and stays
// listed as generated.
TEST_F(ExportRunTest, AStopBetweenFilesLeavesTheFinishedFileListedAsGenerated) {
    const Generator unidades = fakeGenerator("UNIDADEORCAMENTARIA.XML", 3);
    // Wraps the three-row generator and raises the stop only after it returns, so the stop falls
    // between UnidOrc and funcao.
    req.generators.insert("UnidOrc", [&](RunContext& ctx) {
        unidades(ctx);
        port.stop = true;
    });
    const ExportResult r = gerar(inst.dm(), port, req);
    EXPECT_EQ(r.outcome, Outcome::Stopped);
    ASSERT_EQ(port.rows.size(), 2);
    EXPECT_EQ(port.rows[1].status, FileRow::Status::Generated);
    EXPECT_EQ(port.rows[1].rows, "3");
    // funcao is never started, so only the two finished files are on disk.
    EXPECT_EQ(outputFiles(), (QStringList{"Orgao.xml", "UnidadeOrcamentaria.xml"}));
    EXPECT_TRUE(scalar("SELECT TRAVADIARIO FROM CADCLI").isNull());
}

// The files of an earlier run stay until their new version is whole: a stop,
// an error or a full disk never leaves a file missing or half written.
TEST_F(ExportRunTest, AStoppedOrFailedFileKeepsThePreviousOne) {
    // Three ways FUNCAO.XML can fail to finish. `logged` is the expected start of its log entry;
    // it is left empty for the stop, which adds none.
    struct Case {
        const char* name;
        std::function<void(ExportRequest&, RecordingPort&)> prepare;
        Outcome outcome;
        QString logged; // start of the log entry of FUNCAO.XML, if any
    } cases[] = {
        {"stopped",
         [](ExportRequest&, RecordingPort& p) { p.stopAtFile = 2; },
         Outcome::Stopped,
         {}},
        {"database error",
         [](ExportRequest& r, RecordingPort&) {
             r.generators.insert("funcao", fakeGenerator("FUNCAO.XML", 4, false, [](int i) {
                                     // Throws on the second row, after part of the file has
                                     // already been produced.
                                     if (i == 1) throw Error("conexão perdida");
                                 }));
         },
         Outcome::Failed, "GERAÇÃO INTERROMPIDA: conexão perdida"},
        {"full disk",
         [](ExportRequest& r, RecordingPort&) {
             const Generator funcao = fakeGenerator("FUNCAO.XML", 4);
             r.generators.insert("funcao", [funcao](RunContext& ctx) {
                 // Turned back to -1 as soon as this generator returns, so SubFuncao and the log
                 // are written normally. A full disk only marks this file, giving WithErrors
                 // rather than Failed.
                 simulateFullDiskAfter(100);
                 funcao(ctx);
                 simulateFullDiskAfter(-1);
             });
         },
         Outcome::WithErrors, "Arquivo não gravado: Não foi possível gravar o arquivo "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestInstallation fresh(kBase);
        ExportRequest r = sigap::test::engineRequest(fresh);
        r.generators = registryFiles();
        r.writtenFilesCheck = {}; // stand-ins write empty rows
        // An 8-byte earlier Funcao.xml. Each case must leave it byte for byte, and it is listed
        // below as "0,008 Kb".
        QFile previous(r.outputFolder + "Funcao.xml");
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("anterior");
        previous.close();
        RecordingPort p;
        c.prepare(r, p);
        const ExportResult result = gerar(fresh.dm(), p, r);
        EXPECT_EQ(result.outcome, c.outcome) << p.last().toStdString();
        ASSERT_TRUE(previous.open(QIODevice::ReadOnly));
        EXPECT_EQ(previous.readAll(), "anterior");
        previous.close();
        // Listed as not generated, with the size of the file that is there.
        ASSERT_GE(p.rows.size(), 3);
        EXPECT_EQ(p.rows[2].name, "FUNCAO.XML");
        EXPECT_EQ(p.rows[2].status, FileRow::Status::WithErrors);
        // The size reported is that of the earlier file still on disk, not of the abandoned new
        // one.
        EXPECT_EQ(p.rows[2].size, "0,008 Kb");
        // Nothing half-written beside it.
        for (const QString& f : QDir(r.outputFolder).entryList(QDir::Files | QDir::Hidden))
            EXPECT_TRUE(f.endsWith(".xml")) << f.toStdString();
        // Only the error and full-disk cases log anything about FUNCAO.XML.
        if (!c.logged.isEmpty()) {
            const RecordSet log = datapacket::load(fresh.dataFolder() + "ERROLOG.XML");
            ASSERT_EQ(log.rowCount(), 1);
            EXPECT_EQ(log.text(0, "ARQUIVO"), "FUNCAO.XML");
            EXPECT_TRUE(log.text(0, "DESCRICAO").startsWith(c.logged))
                << log.text(0, "DESCRICAO").toStdString();
        }
        db::Transaction tr(fresh.dm().Conexao);
        // None of the three outcomes is a success, so TRAVADIARIO stays NULL in each.
        EXPECT_TRUE(db::scalar(tr, "SELECT TRAVADIARIO FROM CADCLI").isNull());
    }
}

TEST_F(ExportRunTest, AFullDiskGivesTheSystemsReasonAndNoLock) {
    const Generator funcao = fakeGenerator("FUNCAO.XML", 4);
    req.generators.insert("funcao", [funcao](RunContext& ctx) {
        // Writing fails from the first byte, so FUNCAO.XML is never produced.
        simulateFullDiskAfter(0);
        funcao(ctx);
        simulateFullDiskAfter(-1);
    });
    const ExportResult r = gerar(inst.dm(), port, req);
    EXPECT_EQ(r.outcome, Outcome::WithErrors);
    EXPECT_EQ(port.last(), "Existem Arquivos Gerados com Erro!");
    ASSERT_EQ(r.log.rowCount(), 1);
    const QString reason = r.log.text(0, "DESCRICAO");
    // The reason names the native path of the file and ends with the system's text for ENOSPC, as
    // given by qt_error_string.
    EXPECT_EQ(reason, "Arquivo não gravado: Não foi possível gravar o arquivo " +
                          QDir::toNativeSeparators(out + "Funcao.xml") + ": " +
                          qt_error_string(ENOSPC));
    // The advice column points at the output folder so the user knows where space is needed.
    EXPECT_TRUE(r.log.text(0, "RESOLVER").contains(QDir::toNativeSeparators(out)));
    // The other files are whole; the failed one is not there.
    EXPECT_EQ(outputFiles(),
              (QStringList{"Orgao.xml", "SubFuncao.xml", "UnidadeOrcamentaria.xml"}));
    EXPECT_EQ(port.rows[2].status, FileRow::Status::WithErrors);
    EXPECT_EQ(datapacket::load(errolog()).rowCount(), 1);
    EXPECT_TRUE(scalar("SELECT TRAVADIARIO FROM CADCLI").isNull());
}

TEST_F(ExportRunTest, ALogThatCannotBeSavedStopsTheRunBeforeTheLock) {
    RecordSet previous = RunContext::newLog();
    previous.setValue(previous.appendRow(), "ARQUIVO", "ANTERIOR.XML");
    datapacket::save(previous, errolog());
    // The disk fills up after the last file.
    const Generator last = fakeGenerator("SUBFUNCAO.XML", 0);
    req.generators.insert("SubFuncao", [last](RunContext& ctx) {
        last(ctx);
        // Turned on after the last file is written, so only the final save of ERROLOG.XML runs
        // into the full disk.
        simulateFullDiskAfter(0);
    });
    const ExportResult r = gerar(inst.dm(), port, req);
    // Reset only after `gerar` returns, because the log save happens after every generator has
    // run.
    simulateFullDiskAfter(-1);
    EXPECT_EQ(r.outcome, Outcome::Failed);
    EXPECT_TRUE(
        port.last().contains(QDir::toNativeSeparators(errolog()) + ": " + qt_error_string(ENOSPC)))
        << port.last().toStdString();
    // The failed save left the earlier log in place instead of a partial one.
    EXPECT_EQ(datapacket::load(errolog()).text(0, "ARQUIVO"), "ANTERIOR.XML");
    EXPECT_TRUE(scalar("SELECT TRAVADIARIO FROM CADCLI").isNull());
}

TEST_F(ExportRunTest, TheOutputFolderIsHeldForTheLengthOfARun) {
    {
        // Another holder takes the folder first; the inner block releases it before the second
        // half of the test.
        FolderLock other(out);
        ASSERT_TRUE(other.tryLock());
        const ExportResult r = gerar(inst.dm(), port, req);
        EXPECT_EQ(r.outcome, Outcome::Refused);
        EXPECT_TRUE(port.last().startsWith("A pasta " + QDir::toNativeSeparators(out) +
                                           " está sendo usada por outra geração de arquivos"))
            << port.last().toStdString();
        // Refused before writing anything, so the lock held by `other` is the only thing in the
        // folder.
        EXPECT_TRUE(outputFiles().isEmpty());
        EXPECT_TRUE(scalar("SELECT TRAVADIARIO FROM CADCLI").isNull());
    }
    // Held while the files are written, gone once the run ends.
    bool heldDuringTheRun = false;
    const Generator orgao = fakeGenerator("ORGAO.XML", 2);
    req.generators.insert("orgao", [&](RunContext& ctx) {
        orgao(ctx);
        // Tried from inside a generator. Failure to take the lock there proves the run holds the
        // folder while files are written.
        FolderLock second(out);
        heldDuringTheRun = !second.tryLock();
    });
    RecordingPort again;
    const ExportResult r = gerar(inst.dm(), again, req);
    EXPECT_EQ(r.outcome, Outcome::Success) << again.last().toStdString();
    EXPECT_TRUE(heldDuringTheRun);
    // Exactly four entries even counting hidden ones, so the lock file was removed when the run
    // ended.
    EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden).size(), 4);
    for (const FileRow& row : again.rows)
        EXPECT_NE(row.name.toLower(), FolderLock::fileName().toLower());
}

// A lock file that names no holder (left by a crash, a copy, or put there by
// hand) is no run's: the run takes it over, and removes it when it ends. A
// young one may be a run that has just created it and not yet written its
// lines: that one is left alone.
TEST_F(ExportRunTest, ALockFileThatNamesNoHolderIsTakenOver) {
    const QString lock = QDir(out).filePath(FolderLock::fileName());
    QTemporaryDir elsewhere;
    const QString nothing = elsewhere.filePath("nada");
    // Writes the lock file and then backdates its modification time by `age` seconds, so the run
    // sees it as old or young.
    const auto writeAged = [&](const QByteArray& bytes, qint64 age) {
        QFile f(lock);
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush() &&
               f.setFileTime(QDateTime::currentDateTime().addSecs(-age),
                             QFileDevice::FileModificationTime);
    };
    // Every takeover case uses a file 60 seconds old.
    const auto write = [&](const QByteArray& bytes) { return writeAged(bytes, 60); };
    {
        SCOPED_TRACE("empty, just created");
        // A file written just now with nothing in it must be treated as a run still starting, so
        // the run is refused and the file stays.
        ASSERT_TRUE(writeAged({}, 0));
        RecordingPort p;
        EXPECT_EQ(gerar(inst.dm(), p, req).outcome, Outcome::Refused);
        EXPECT_TRUE(p.last().contains("está sendo usada por outra geração"))
            << p.last().toStdString();
        EXPECT_TRUE(QFileInfo::exists(lock));
    }
    struct Case {
        const char* what;
        std::function<bool()> make;
    } cases[] = {
        {"empty", [&] { return write({}); }},
        {"garbage", [&] { return write(QByteArray("\x01lixo\nnada\n\xff", 12)); }},
        {"a number that is no process", [&] { return write("0\n\n\n"); }},
        {"a dangling link", [&] { return QFile::link(nothing, lock); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared before each case because QFile::link does not replace an existing file.
        QFile::remove(lock);
        ASSERT_TRUE(c.make());
        RecordingPort p;
        const ExportResult r = gerar(inst.dm(), p, req);
        EXPECT_EQ(r.outcome, Outcome::Success) << p.last().toStdString();
        // `exists` follows links and reports false for a dangling one, so `isSymLink` is checked
        // as well.
        EXPECT_FALSE(QFileInfo(lock).exists() || QFileInfo(lock).isSymLink());
        // Taking over the dangling link must not create the file it points to.
        EXPECT_FALSE(QFileInfo::exists(nothing));
    }
}

// A link at an output name (a SIGAP file, the log) is replaced by the file,
// never written through: a file elsewhere keeps its bytes, and a dangling
// link makes no file outside the folder.
TEST_F(ExportRunTest, LinksAtOutputNamesAreReplacedNeverFollowed) {
#ifdef Q_OS_WIN
    // On Windows QFile::link makes a .lnk shortcut, not a link at the given name, so the test does
    // not apply.
    GTEST_SKIP() << "QFile::link makes a shortcut on Windows";
#endif
    QTemporaryDir elsewhere;
    const QString other = elsewhere.filePath("outro.xml");
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("someone else's") == 14);
    }
    const QString nothing = elsewhere.filePath("nada.xml");
    // Two output files and the log. Two of them link to an existing file elsewhere and one to a
    // missing file.
    const QStringList names{out + "Funcao.xml", out + "Orgao.xml", errolog()};
    ASSERT_TRUE(QFile::link(other, names[0]));
    ASSERT_TRUE(QFile::link(nothing, names[1]));
    ASSERT_TRUE(QFile::link(other, names[2]));
    const ExportResult r = gerar(inst.dm(), port, req);
    EXPECT_EQ(r.outcome, Outcome::Success) << port.last().toStdString();
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(QFileInfo(name).isSymLink());
        // Each name must now be a regular file made by the run, not a link.
        EXPECT_TRUE(QFileInfo(name).isFile());
    }
    QFile kept(other);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // Still "someone else's": the run never wrote through the link.
    EXPECT_EQ(kept.readAll(), "someone else's");
    EXPECT_FALSE(QFileInfo::exists(nothing));
}

// Only a dry run needs a folder of its own: any other run makes none that a
// kill would leave behind.
TEST_F(ExportRunTest, ARunMakesNoTemporaryFolder) {
    QTemporaryDir tmp;
    const QByteArray before = qgetenv("TMPDIR");
    // Points the temporary location at an empty folder so that anything the run creates there can
    // be seen.
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    // Starts with a marker so that a generator that never ran fails the check below.
    QStringList during{"<not looked at>"};
    const Generator orgao = fakeGenerator("ORGAO.XML", 2);
    req.generators.insert("orgao", [&](RunContext& ctx) {
        orgao(ctx);
        // Looked at mid-run, since a folder removed at the end would not show afterwards.
        during = QDir(tmp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    });
    const ExportResult r = gerar(inst.dm(), port, req);
    // Restores TMPDIR to its earlier state, including unsetting it if it was unset, so later tests
    // see the same environment.
    if (before.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", before);
    EXPECT_EQ(r.outcome, Outcome::Success) << port.last().toStdString();
    EXPECT_EQ(during, QStringList{});
}

// The files are read back as `sigap validate` reads them before the lock: a
// file it rejects is listed with errors, each of its problems is logged with
// where to fix it, and no lock is set.
TEST_F(ExportRunTest, AFileTheValidatorRejectsSetsNoLock) {
    // Puts the real validator of written files back in place of the cleared one.
    req.writtenFilesCheck = problemsOfWrittenFiles;
    // One row with every field empty; no row at all is a clean file.
    req.generators = {{"funcao", fakeGenerator("FUNCAO.XML", 1)},
                      {"orgao", fakeGenerator("ORGAO.XML", 0)}};
    const ExportResult r = gerar(inst.dm(), port, req);
    EXPECT_EQ(r.outcome, Outcome::WithErrors);
    EXPECT_EQ(port.last(), "Existem Arquivos Gerados com Erro!");
    EXPECT_TRUE(scalar("SELECT TRAVADIARIO FROM CADCLI").isNull());
    ASSERT_EQ(port.rows.size(), 2);
    for (const FileRow& row : port.rows)
        EXPECT_EQ(row.status,
                  row.name == u"FUNCAO.XML" ? FileRow::Status::WithErrors : FileRow::Status::NoRows)
            << row.name.toStdString();
    // The four required fields reported for the empty FUNCAO.XML row; the log lists them in this
    // order.
    const QStringList fields{"funCodigoEntidade", "funMesAnoMovimento", "funExercicio",
                             "funCodigoFuncao"};
    const RecordSet log = datapacket::load(errolog());
    // One log row for each empty field, all for record 1.
    ASSERT_EQ(log.rowCount(), fields.size());
    for (qsizetype i = 0; i < log.rowCount(); ++i) {
        SCOPED_TRACE(log.text(i, "DESCRICAO").toStdString());
        EXPECT_EQ(log.text(i, "ARQUIVO"), "FUNCAO.XML");
        EXPECT_EQ(log.value(i, "LINHA").toInt(), 1);
        // Each description names the record, the field and a line, then ends with the fixed
        // complaint.
        EXPECT_TRUE(log.text(i, "DESCRICAO").startsWith("Registro 1, " + fields[i] + " (linha "));
        EXPECT_TRUE(log.text(i, "DESCRICAO").endsWith(": campo obrigatório vazio"));
        EXPECT_FALSE(log.text(i, "RESOLVER").isEmpty());
    }
}

TEST_F(ExportRunTest, AFolderTheRunCreatesIsCreatedOnlyWhenItWrites) {
    // A nested folder that does not exist yet; `createOutputFolder` lets the run create it.
    req.outputFolder = out + "SIGAP/001/201103/";
    req.createOutputFolder = true;
    // With no group the run is refused, and that must happen before the folder is created.
    req.groups = {};
    EXPECT_EQ(gerar(inst.dm(), port, req).outcome, Outcome::Refused);
    EXPECT_FALSE(QFileInfo::exists(out + "SIGAP"));
    req.groups = {false, true, false, false};
    // The same request with one group now creates the folder and writes all four files into it.
    EXPECT_EQ(gerar(inst.dm(), port, req).outcome, Outcome::Success) << port.last().toStdString();
    EXPECT_EQ(QDir(req.outputFolder).entryList(QDir::Files).size(), 4);
}

TEST_F(ExportRunTest, CheckModeWritesNothing) {
    // In check mode the run only logs problems and writes nothing.
    req.check = true;
    // The flagged generator gives the one log row that turns the outcome into WithErrors.
    req.generators.insert("funcao", fakeGenerator("FUNCAO.XML", 1, true));
    const ExportResult r = gerar(inst.dm(), port, req);
    EXPECT_EQ(r.outcome, Outcome::WithErrors);
    EXPECT_EQ(r.log.rowCount(), 1);
    EXPECT_TRUE(outputFiles().isEmpty());
    // Even the log file is not saved; problems are reported only through `r.log`.
    EXPECT_FALSE(QFile::exists(errolog()));
    EXPECT_TRUE(scalar("SELECT TRAVADIARIO FROM CADCLI").isNull());
}

TEST_F(ExportRunTest, DailyLockRules) {
    // A fixed date keeps the expected lock dates independent of when the test runs.
    const QDate today(2011, 6, 15);
    struct Case {
        const char* trava;
        int mes;
        QDate written; // null: TRAVADIARIO untouched
        // The date the function returns in dd/MM/yyyy form.
        QString shown;
    } cases[] = {
        {nullptr, 6, QDate(2011, 6, 30), "30/06/2011"},
        {"2011-05-31", 6, QDate(2011, 5, 31), "31/05/2011"},
        {"2011-07-31", 6, QDate(), "31/07/2011"},
        {"2011-06-30", 6, QDate(), "30/06/2011"},
    };
    // With no TRAVA, the end of month 6 is written. A TRAVA before that month's end is written as
    // is. A TRAVA on or after the month's end is not written, but it is still the date returned.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trava ? c.trava : "null");
        // Both TRAVADIARIO and TRAVA are reset for each case, so every case starts from a NULL
        // lock.
        inst.exec({"UPDATE CADCLI SET TRAVADIARIO = NULL, TRAVA = " +
                   (c.trava ? "'" + QString(c.trava) + "'" : QString("NULL"))});
        EXPECT_EQ(AtualizaTravaDiaria(inst.dm(), c.mes, today), c.shown);
        const Value v = scalar("SELECT TRAVADIARIO FROM CADCLI");
        if (c.written.isValid())
            EXPECT_EQ(v.toDate(), c.written);
        else
            EXPECT_TRUE(v.isNull());
    }
}

// The cases give these expected paths: entity "01" becomes "001", year 2011 with month 03 becomes
// "201103", month 12 with `fechado` becomes "201113", and a consolidated entity becomes "999".
TEST(OutputFolder, AutomaticFolderRules) {
    QTemporaryDir dir;
    const QString base = dir.path() + "/SIGAP/";
    struct Case {
        const char* entity;
        const char* month;
        bool consolidada, fechado;
        QString expected;
    } cases[] = {
        {"01", "03", false, false, base + "001/201103/"},
        {"12", "12", false, true, base + "012/201113/"},
        {"01", "05", true, false, base + "999/201105/"},
    };
    for (const auto& c : cases) {
        const QString f =
            automaticFolder(base, c.entity, "2011", c.month, c.consolidada, c.fechado);
        EXPECT_EQ(f, c.expected);
        // The function also creates the folder it returns.
        EXPECT_TRUE(QDir(f).exists());
    }
    QFile blocker(dir.filePath("x"));
    // A plain file named x sits where the base folder must go, so creating the folder fails and
    // the function throws Error.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly)); // a file in the way of the folder
    blocker.close();
    EXPECT_THROW(automaticFolder(dir.filePath("x") + "/", "01", "2011", "01", false, false), Error);
}

TEST(ExportSettings, RoundTripKeepsTheHostFile) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("sirca.ini");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // A file that has a comment, CRLF line ends and a second section that the save must keep.
    f.write("; host file\r\n[SIRCA]\r\nAno=2011\r\n\r\n[OUTRO]\r\nX=1\r\n");
    f.close();
    // A file with no saved settings loads with `pastaAutomatica` true.
    EXPECT_TRUE(ExportSettings::load(ini).pastaAutomatica); // default "S"
    ExportSettings s{"3", "07", false};
    s.save(ini);
    const ExportSettings back = ExportSettings::load(ini);
    EXPECT_EQ(back.orgao, "3");
    EXPECT_EQ(back.unidade, "07");
    EXPECT_FALSE(back.pastaAutomatica);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The original content stays as the file's prefix, so the saved keys are added after it rather
    // than rewriting what was there.
    EXPECT_TRUE(
        f.readAll().startsWith("; host file\r\n[SIRCA]\r\nAno=2011\r\n\r\n[OUTRO]\r\nX=1\r\n"));
}

} // namespace
