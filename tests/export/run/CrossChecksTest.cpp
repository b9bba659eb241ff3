/*
 * Tests the cross checks around an export: VerificaPreGeracao over a database built from SQL
 * scripts, the same checks as they gate gerar, and AnalisaArquivos over auxiliary data-packet
 * files left in a folder. Database fixtures are SQL text fed to TestInstallation. File fixtures
 * are record sets written by saveAux or by AuxFolder. RecordingPort captures what gerar shows, so
 * the tests can assert what happened and in what order: an analysis shown after runFinished, or a
 * refusal before runStarted. Expected reports are whole line lists compared exactly, section
 * markers and separators included.
 */
#include "export/run/CrossChecks.h"
#include "data/DataPacket.h"
#include "data/Error.h"
#include "export/ExportHarness.h"
#include "export/files/Catalogue.h"
#include "export/run/ExportRun.h"
#include "support/FakeGenerator.h"
#include "support/TestInstallation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <array>

using namespace sigap;
using sigap::test::fakeGenerator;
using sigap::test::TestInstallation;
using Outcome = ExportResult::Outcome;

namespace {

// Separator line of the pre-generation report. The cases below show its layout: liquidation
// findings, then a separator, then reinforcement findings, then a separator. A clean check is
// therefore just the two separators.
const QString kStars(75, u'*');

// One client row for exercise 2011 and the two entities 1 and 2; every fixture starts from this.
// ExportWithCrossChecks builds its installation from it alone and adds scripts later.
const char* kBase = R"(
INSERT INTO CADCLI (CGC, CLNT1, MEXER, EST) VALUES ('04.000.000/0001-00', 'PREFEITURA MUNICIPAL DE TESTE', '2011', 'RO');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL DE TESTE', 1234);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL DE TESTE', 5678);
)";

// A budget ficha of entity 1 and restos fichas of both entities.
const char* kFichas = R"(
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (1, 1, 'N', '331110000');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (2, 2, 'S', '321110000');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (3, 1, 'S', '321120000');
)";

// Nothing the check looks for: a resto numbered 1, 2, 3, a budget commitment
// with a repeated number (only restos count) and a movement that is no reinforcement.
const char* kClean = R"(
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF) VALUES (11, 3, 50, 'OR', '2010-03-01', 10, 7);
INSERT INTO DESLIQ (PKEMP, NUMSUB, VADEM) VALUES (11, 1, 1);
INSERT INTO DESLIQ (PKEMP, NUMSUB, VADEM) VALUES (11, 2, 1);
INSERT INTO DESLIQ (PKEMP, NUMSUB, VADEM) VALUES (11, 3, 1);
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF) VALUES (20, 1, 7, 'OR', '2011-01-10', 10, 7);
INSERT INTO DESLIQ (PKEMP, NUMSUB, VADEM) VALUES (20, 1, 1);
INSERT INTO DESLIQ (PKEMP, NUMSUB, VADEM) VALUES (20, 1, 1);
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF) VALUES (30, 1, 45, 'GL', '2011-02-01', 300, 7);
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, TPEM, REFORCO, DATAE, VADEM, CODIF) VALUES (32, 30, 1, 45, 'GL', 'N', '2011-04-01', 20, 7);
)";

// Restos of entity 2 (2009, numbered 1, 1, 2) and of entity 1 (2010, 4, 4, 4).
const char* kDuplicated = R"(
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF) VALUES (12, 3, 9, 'OR', '2010-02-01', 10, 7);
INSERT INTO DESLIQ (PKEMP, NUMSUB, VADEM) VALUES (12, 4, 1);
INSERT INTO DESLIQ (PKEMP, NUMSUB, VADEM) VALUES (12, 4, 1);
INSERT INTO DESLIQ (PKEMP, NUMSUB, VADEM) VALUES (12, 4, 1);
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF) VALUES (10, 2, 123, 'OR', '2009-05-10', 10, 7);
INSERT INTO DESLIQ (PKEMP, NUMSUB, VADEM) VALUES (10, 1, 1);
INSERT INTO DESLIQ (PKEMP, NUMSUB, VADEM) VALUES (10, 1, 1);
INSERT INTO DESLIQ (PKEMP, NUMSUB, VADEM) VALUES (10, 2, 1);
)";

// A reinforcement of entity 2's global commitment 88, in November.
const char* kReinforcement = R"(
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (4, 2, 'N', '331110000');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF) VALUES (40, 4, 88, 'GL', '2011-10-03', 500, 7);
INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, TPEM, REFORCO, DATAE, VADEM, CODIF) VALUES (41, 40, 4, 88, 'GL', 'S', '2011-11-20', 50, 7);
)";

// Entity 2's 2009 resto comes before entity 1's 2010 resto, although kDuplicated inserts
// commitment 12 (number 9, 2010) first, so the exact comparison also fixes the order of findings.
// Commitment 12's numbers 4, 4, 4 give a single line, not two: each commitment is reported once
// however often a number repeats.
const QStringList kDuplicatedLines = {
    "VERIFICANDO LIQUIDAÇÕES",
    "Erro",
    "Empenho: 123/2009 - Entidade: 2 com a numeração da liquidação duplicada.",
    "Empenho: 9/2010 - Entidade: 1 com a numeração da liquidação duplicada.",
    "Solução",
    "Clica no menu Parâmetros > Liquidação e efetue a correção.",
};
// The finding names the commitment by number and type (88/GL) and by entity, not by year.
const QStringList kReinforcementLines = {
    "VERIFICANDO EMPENHOS",
    "Erro",
    "Empenho: 88/GL - Entidade: 2 não pode conter reforço devido orientações do TCE.",
    "Solução",
    "Efetue a correção do Empenho.",
};

TEST(VerificaPreGeracao, ReportsDuplicatedRestosLiquidationsAndReinforcements) {
    // scripts are appended after kBase and kFichas; lines is the exact expected report; problems
    // is the expected flag.
    struct Case {
        const char* name;
        QStringList scripts;
        QStringList lines;
        bool problems;
    } cases[] = {
        {"nothing wrong", {kClean}, {kStars, kStars}, false},
        {"duplicated restos numbers",
         {kClean, kDuplicated},
         kDuplicatedLines + QStringList{kStars, kStars},
         true},
        {"reinforcement",
         {kClean, kReinforcement},
         QStringList{kStars} + kReinforcementLines + QStringList{kStars},
         true},
        {"both",
         {kClean, kDuplicated, kReinforcement},
         kDuplicatedLines + QStringList{kStars} + kReinforcementLines + QStringList{kStars},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh installation, so findings from one case cannot leak into the
        // next.
        TestInstallation inst(QString::fromUtf8(kBase) + kFichas + c.scripts.join(""));
        db::Transaction tr(inst.dm().Conexao, db::Transaction::Mode::ReadOnly);
        const CrossCheck r = VerificaPreGeracao(tr);
        EXPECT_EQ(r.lines, c.lines);
        EXPECT_EQ(r.problems, c.problems);
    }
}

// Records what the run shows; answers Yes to the December question.
class RecordingPort : public ExportPort {
public:
    // One thing shown by the run: its title and its text as lines; a message keeps its single text
    // as a one-line list.
    struct Shown {
        QString title;
        QStringList lines;
    };
    // Plain messages and analyses are kept apart, so a test can require an analysis while
    // requiring no message.
    QList<Shown> messages, analyses;
    bool started = false, finishedBeforeAnalysis = false, finished = false;

    void message(const QString& t, const QString& m, Icon) override { messages.append({t, {m}}); }
    // Answers yes to every question, which lets a December run go past its confirmation.
    bool ask(const QString&, const QString&) override { return true; }
    void runStarted() override { started = true; }
    void runFinished() override { finished = true; }
    void showAnalysis(const QString& t, const QStringList& lines) override {
        // Captures whether runFinished was already called; an analysis shown before the run ends
        // leaves this false.
        finishedBeforeAnalysis = finished;
        analyses.append({t, lines});
    }
};

// One auxiliary file: field names (in whatever case) and rows of text.
void saveAux(const QString& folder, const QString& name, const QStringList& fields,
             const QList<QStringList>& rows) {
    // Every field is text of width 20, whatever the names, so numeric data is written as strings.
    QList<Field> defs;
    for (const QString& f : fields)
        defs.append(Field{f, {}, FieldType::Text, 20});
    RecordSet set(defs);
    for (const QStringList& row : rows) {
        // Values go by column position: row[c] lands in fields[c], and a shorter row leaves its
        // later columns unset.
        const qsizetype r = set.appendRow();
        for (int c = 0; c < row.size(); ++c)
            set.setValue(r, c, row[c]);
    }
    datapacket::save(set, QDir(folder).filePath(name));
}

// The statements of a script, one per line.
QStringList statements(const char* script) {
    QStringList out;
    // Empty lines are dropped and a trailing semicolon removed, so each script line must hold
    // exactly one whole statement; "INSERT ... 'RO');" becomes "INSERT ... 'RO')".
    for (QString line : QString::fromUtf8(script).split(u'\n', Qt::SkipEmptyParts)) {
        if (line.endsWith(u';')) line.chop(1);
        out << line;
    }
    return out;
}

// Starts from kBase only; each test adds its own rows through inst.exec before calling gerar.
class ExportWithCrossChecks : public ::testing::Test {
protected:
    ExportWithCrossChecks()
        : inst(QString::fromUtf8(kBase)), req(sigap::test::engineRequest(inst)) {
        out = req.outputFolder;
    }
    // The installation directory with a trailing slash; the tests look for analysis files such as
    // rubdes.xml and empro.xml here.
    QString program() const { return inst.dir() + "/"; }
    QString errolog() const { return inst.dataFolder() + "ERROLOG.XML"; }
    // Reads the TRAVADIARIO column of the client row. These tests expect it to be set after a
    // successful run and to stay null after a refusal or an analysis finding.
    Value lock() {
        db::Transaction tr(inst.dm().Conexao);
        return db::scalar(tr, "SELECT TRAVADIARIO FROM CADCLI");
    }

    TestInstallation inst;
    QString out;
    ExportRequest req;
    RecordingPort port;
};

// Wherever it is, a reinforcement stops the run before anything is generated.
TEST_F(ExportWithCrossChecks, AReinforcementAnywhereBlocksEveryExport) {
    // Adds entity 2's November reinforcement to the database before any case runs.
    inst.exec(statements(kFichas) + statements(kReinforcement));
    struct Case {
        const char* entity;
        const char* month;
        // The four group flags of the request. The cases vary entity, month and groups, and none
        // of them is entity 2 in November, yet each one is refused.
        std::array<bool, 4> groups;
    } cases[] = {
        {"01 - PREFEITURA MUNICIPAL DE TESTE", "03 - MARÇO", {false, true, false, false}},
        {"02 - CÂMARA MUNICIPAL DE TESTE", "12 - DEZEMBRO", {true, true, true, false}},
        {"01 - PREFEITURA MUNICIPAL DE TESTE", "01 - JANEIRO", {true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2").arg(c.entity, c.month).toStdString());
        ExportRequest r = req;
        r.entityItem = c.entity;
        r.monthItem = c.month;
        r.groups = c.groups;
        int generated = 0;
        // Every step's generator is replaced by a counter, so any generation at all would make the
        // count nonzero.
        for (const RunStep& s : runSteps())
            r.generators.insert(s.generator, [&](RunContext&) { ++generated; });
        RecordingPort p;
        const ExportResult result = gerar(inst.dm(), p, r);
        EXPECT_EQ(result.outcome, Outcome::Refused);
        ASSERT_EQ(p.analyses.size(), 1);
        EXPECT_EQ(p.analyses[0].title, "TCE/RO");
        EXPECT_EQ(p.analyses[0].lines,
                  QStringList{kStars} + kReinforcementLines + QStringList{kStars});
        EXPECT_EQ(result.analysis, p.analyses[0].lines);
        // Only the December question came before; no later check ran.
        EXPECT_EQ(p.messages.size(), 0);
        EXPECT_FALSE(p.started);
        EXPECT_EQ(generated, 0);
        // Nothing reached disk: no output files, no error log, and no lock.
        EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
        EXPECT_FALSE(QFile::exists(errolog()));
        EXPECT_TRUE(lock().isNull());
    }
}

TEST_F(ExportWithCrossChecks, DuplicatedRestosNumbersBlockTheExport) {
    inst.exec(statements(kFichas) + statements(kDuplicated));
    const ExportResult result = gerar(inst.dm(), port, req);
    EXPECT_EQ(result.outcome, Outcome::Refused);
    ASSERT_EQ(port.analyses.size(), 1);
    // The two separators with nothing between them mean no reinforcement finding; the liquidation
    // finding alone refuses the run.
    EXPECT_EQ(port.analyses[0].lines, kDuplicatedLines + (QStringList{kStars, kStars}));
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
}

// The registry group alone writes "rubdes.xml"; without business files of an
// earlier run the analysis does not run. With them, it compares the files and
// its finding ends the run: no closing message, no lock, the log saved.
TEST_F(ExportWithCrossChecks, AnalysisAfterTheRunNeedsTheThreeFiles) {
    // The default request exports only the registry group, so rubdes.xml is written but empro.xml
    // is not. Without the three files the analysis is skipped and the run ends normally with the
    // lock set.
    const ExportResult first = gerar(inst.dm(), port, req);
    EXPECT_EQ(first.outcome, Outcome::Success) << first.message.toStdString();
    EXPECT_TRUE(port.analyses.isEmpty());
    EXPECT_TRUE(QFile::exists(program() + "rubdes.xml"));
    EXPECT_FALSE(QFile::exists(program() + "empro.xml"));
    EXPECT_FALSE(lock().isNull());

    struct Case {
        const char* name;
        bool loggedProblem;
    } cases[] = {{"clean files", false}, {"a file with a logged problem", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the lock and the log left by the previous run, so each case's assertions see only
        // its own run.
        inst.exec({"UPDATE CADCLI SET TRAVADIARIO = NULL"});
        QFile::remove(errolog());
        // The trial-balance rubric has no 2011 entry in the rubdes.xml the run writes, which
        // yields the finding asserted below.
        saveAux(program(), "baldesro.xml", {"BDECODIGOELEMENTO"}, {{"339039010000000"}});
        // A commitment file with fields but no rows completes the three files without adding
        // findings.
        saveAux(program(), "empro.xml", {"empCodigoRubricaDespesa", "empNumero"}, {});
        ExportRequest r = req;
        r.generators = builtInGenerators();
        if (c.loggedProblem) {
            // Replaces the funcao generator; in this case the error log is expected to hold one
            // row after the run.
            r.generators["funcao"] = fakeGenerator("FUNCAO.XML", 1, true);
            r.writtenFilesCheck = {}; // the stand-in's empty row is not what is tried here
        }
        RecordingPort p;
        const ExportResult result = gerar(inst.dm(), p, r);
        EXPECT_EQ(result.outcome, Outcome::Analysis);
        ASSERT_EQ(p.analyses.size(), 1);
        EXPECT_EQ(p.analyses[0].title, "TCE/RO");
        // The analysis came after runFinished, so generation had completed before the files were
        // compared.
        EXPECT_TRUE(p.finishedBeforeAnalysis);
        EXPECT_TRUE(p.analyses[0].lines.contains(
            QString("Rubrica: 339039010000000 pertencente ao exercício de 2011 não localizado.")));
        EXPECT_TRUE(p.messages.isEmpty()) << p.messages.last().lines.join("").toStdString();
        EXPECT_TRUE(lock().isNull());
        // The log is saved even though the finding ended the run: one row when the generator
        // logged a problem, none otherwise.
        EXPECT_EQ(datapacket::load(errolog()).rowCount(), c.loggedProblem ? 1 : 0);
    }
}

// Auxiliary files as an earlier run left them, field names in other letter cases.
struct AuxFolder {
    // A consistent set: both 2011 rubrics appear in the trial balance and in the commitments, and
    // each payment has a liquidation. Liquidation 2011000001/001 has no payment, yet the report
    // stays clean: only payments without a liquidation are reported.
    AuxFolder() {
        folder = dir.path() + "/";
        rubricas({{"339030000000000", "2011"},
                  {"319011000000000", "2011"},
                  {"339039010000000", "2010"}});
        balancete({"339030000000000", "319011000000000"});
        empenhos({{"339030000000000", "2011000001"}, {"319011000000000", "2011000002"}});
        liquidacoes({{"2011000001", "001"}, {"2011000001", "002"}, {"2011000002", "001"}});
        pagamentos({{"2011000001", "002"}, {"2011000002", "001"}});
    }
    void rubricas(const QList<QStringList>& rows) {
        // Rows are given as (code, year), but the file lists the year field first, so swap puts
        // each row in file order.
        saveAux(folder, "rubdes.xml", {"RUBEXERCICIO", "rubcodigorubrica"}, swap(rows));
    }
    void balancete(const QStringList& rubrics) {
        QList<QStringList> rows;
        for (const QString& r : rubrics)
            rows << QStringList{r};
        saveAux(folder, "baldesro.xml", {"bdeCodigoElemento"}, rows);
    }
    void empenhos(const QList<QStringList>& rows) {
        saveAux(folder, "empro.xml", {"EMPCODIGORUBRICADESPESA", "EmpNumero"}, rows);
    }
    void liquidacoes(const QList<QStringList>& rows) {
        saveAux(folder, "liqro.xml", {"LIQEMPENHONUMERO", "liqnumeroliquidacao"}, rows);
    }
    void pagamentos(const QList<QStringList>& rows) {
        saveAux(folder, "pagro.xml", {"pagempenhonumero", "pagNumeroLiquidacao"}, rows);
    }
    // Exchanges the first two entries of each row; every row must have at least two entries.
    static QList<QStringList> swap(const QList<QStringList>& rows) {
        QList<QStringList> out;
        for (const QStringList& r : rows)
            out << QStringList{r[1], r[0]};
        return out;
    }
    // The whole report with the given lines in each section.
    static QStringList report(const QStringList& balancete, const QStringList& empenhos,
                              const QStringList& pagamentos) {
        QStringList out{"EFETUANDO ANALISE DAS RUBRICAS DE DESPESA", "",
                        "*-BALANCETE DA DESPESA-*"};
        out << balancete
            << (balancete.isEmpty() ? "*- FIM BALANCETE DA DESPESA (OK)-*"
                                    : "*- FIM BALANCETE DA DESPESA (ERROS)-*")
            << ""
            << "*-EMPENHOS-*" << empenhos
            << (empenhos.isEmpty() ? "*- FIM EMPENHOS (OK)-*" : "*- FIM EMPENHOS (ERROS)-*") << ""
            << "EFETUANDO ANALISE DOS PAGAMENTOS" << pagamentos
            << (pagamentos.isEmpty() ? "*- FIM PAGAMENTO (OK)-*" : "*- FIM PAGAMENTO (ERROS)-*");
        return out;
    }

    // Removed with the AuxFolder, so each case starts with an empty folder.
    QTemporaryDir dir;
    QString folder;
};

QStringList report(const QStringList& balancete, const QStringList& empenhos,
                   const QStringList& pagamentos) {
    return AuxFolder::report(balancete, empenhos, pagamentos);
}

TEST(AnalisaArquivos, EachSectionReportsWhatIsMissing) {
    struct Case {
        const char* name;
        std::function<void(AuxFolder&)> change;
        QStringList report;
    } cases[] = {
        {"everything found", {}, report({}, {}, {})},
        {"trial-balance rubric registered for another exercise only",
         [](AuxFolder& t) {
             // The 2010-only rubric is listed twice and gives two identical lines, so repeated
             // trial-balance rows are not merged.
             t.balancete({"339030000000000", "339039010000000", "339039010000000"});
         },
         report({"Rubrica: 339039010000000 pertencente ao exercício de 2011 não localizado.",
                 "Rubrica: 339039010000000 pertencente ao exercício de 2011 não localizado."},
                {}, {})},
        {"a 2009 resto whose rubric is registered for 2011 only",
         [](AuxFolder& t) {
             // The expected line names exercise 2009, the first four digits of 2009000123, while
             // the rubric is registered only for 2011.
             t.empenhos({{"339030000000000", "2011000001"}, {"319011000000000", "2009000123"}});
         },
         report({}, {"Rubrica: 319011000000000 pertencente ao exercício de 2009 não localizado."},
                {})},
        {"empty commitment file", [](AuxFolder& t) { t.empenhos({}); }, report({}, {}, {})},
        {"payments of liquidations not exported",
         [](AuxFolder& t) {
             // 2011000001/003 and 2011000003/001 have no liquidation row and are reported;
             // 2011000001/002 and 2011000002/001 match and are not.
             t.pagamentos({{"2011000001", "002"},
                           {"2011000001", "003"},
                           {"2011000002", "001"},
                           {"2011000003", "001"}});
         },
         report({}, {},
                {"LIQUIDAÇÃO: 2011000001/003 não localizado no arquivo de pagamento.",
                 "LIQUIDAÇÃO: 2011000003/001 não localizado no arquivo de pagamento."})},
        {"a year typed as a number",
         [](AuxFolder& t) {
             // The code field comes first and the year is an integer field, yet 2011 still matches
             // the text year passed to AnalisaArquivos.
             RecordSet set({{"rubCodigoRubrica", {}, FieldType::Text, 20},
                            {"rubExercicio", {}, FieldType::Integer}});
             for (const char* r : {"339030000000000", "319011000000000"}) {
                 const qsizetype row = set.appendRow();
                 set.setValue(row, 0, QString(r));
                 set.setValue(row, 1, 2011);
             }
             datapacket::save(set, t.folder + "rubdes.xml");
         },
         report({}, {}, {})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AuxFolder t;
        if (c.change) c.change(t);
        const CrossCheck r = AnalisaArquivos(t.folder, "2011");
        EXPECT_EQ(r.lines, c.report);
        // The flag is true exactly when the report differs from the clean one.
        EXPECT_EQ(r.problems, c.report != report({}, {}, {}));
    }
}

// Groups never exported leave no payment files: that section is left out.
TEST(AnalisaArquivos, PaymentSectionNeedsBothFiles) {
    QStringList upToCommitments = report({}, {}, {});
    // Cuts the clean report right after the commitments' end marker, dropping the payment heading
    // and its end marker.
    upToCommitments.resize(upToCommitments.indexOf("*- FIM EMPENHOS (OK)-*") + 1);
    // Removing either file drops the payment section, even though payment 2011000009/001 has no
    // liquidation.
    for (const char* missing : {"pagro.xml", "liqro.xml"}) {
        SCOPED_TRACE(missing);
        AuxFolder t;
        t.pagamentos({{"2011000009", "001"}});
        ASSERT_TRUE(QFile::remove(t.folder + missing));
        const CrossCheck r = AnalisaArquivos(t.folder, "2011");
        EXPECT_EQ(r.lines, upToCommitments);
        EXPECT_FALSE(r.problems);
    }
    // With both files present, the same unmatched payment is reported.
    AuxFolder both;
    both.pagamentos({{"2011000009", "001"}});
    const CrossCheck r = AnalisaArquivos(both.folder, "2011");
    EXPECT_TRUE(r.problems);
    EXPECT_TRUE(r.lines.contains(
        QString("LIQUIDAÇÃO: 2011000009/001 não localizado no arquivo de pagamento.")));
}

// The files as the generators save them: the catalogue's record sets, whose
// internal names differ from the tags (PAGNUMEROLIQUIDACAO, BDECODIGOELEMENTO),
// and file names in other letter case.
TEST(AnalisaArquivos, ReadsTheGeneratorsRecordSets) {
    QTemporaryDir other;
    const QString f = other.path() + "/";
    auto save = [&](const char* listed, const char* file, const QList<QStringList>& rows,
                    const QStringList& fields) {
        // The catalogue's layout for the listed file, with values set by field name rather than by
        // position; the file names are written in other letter cases.
        RecordSet set = layout(listed).createRecordSet();
        for (const QStringList& row : rows) {
            const qsizetype r = set.appendRow();
            for (int c = 0; c < fields.size(); ++c)
                set.setValue(r, fields[c], row[c]);
        }
        datapacket::save(set, f + file);
    };
    save("RUBRICADESPESA.XML", "RUBDES.XML", {{"339030000000000", "2011"}},
         {"rubCodigoRubrica", "rubExercicio"});
    save("BALANCETEDESPESA.XML", "baldesro.xml", {{"339030000000000"}, {"449052000000000"}},
         {"bdeCodigoElemento"});
    save("EMPENHO.XML", "Empro.xml", {{"339030000000000", "2011000001"}},
         {"empCodigoRubricaDespesa", "empNumero"});
    save("LIQUIDACAO.XML", "liqro.xml", {{"2011000001", "001"}},
         {"liqEmpenhoNumero", "liqNumeroLiquidacao"});
    save("PAGAMENTO.XML", "pagro.xml", {{"2011000001", "001"}, {"2011000001", "002"}},
         {"pagEmpenhoNumero", "pagNumeroLiquidacao"});
    EXPECT_TRUE(analysisFilesPresent(f));
    // 449052000000000 has no rubric row, and payment 2011000001/002 has no liquidation; the rest
    // match.
    EXPECT_EQ(AnalisaArquivos(f, "2011").lines,
              report({"Rubrica: 449052000000000 pertencente ao exercício de 2011 não localizado."},
                     {}, {"LIQUIDAÇÃO: 2011000001/002 não localizado no arquivo de pagamento."}));
}

TEST(AnalisaArquivos, AFileWithoutItsFieldIsAnErrorNamingIt) {
    AuxFolder t;
    // Overwrites the commitment file with only the rubric field, so the number field is missing.
    saveAux(t.folder, "empro.xml", {"empCodigoRubricaDespesa"}, {});
    try {
        AnalisaArquivos(t.folder, "2011");
        // Reached only if AnalisaArquivos returns instead of throwing.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "Campo 'empNumero' não encontrado no arquivo empro.xml");
    }
}

// Presence alone counts: the trial balance, rubric and commitment files, even with file names in
// other letter cases, fields missing and no rows.
TEST(AnalysisFiles, PresentOnlyWithAllThree) {
    QTemporaryDir dir;
    const QString f = dir.path() + "/";
    // An empty folder has none of the three files.
    EXPECT_FALSE(analysisFilesPresent(f));
    saveAux(f, "BALDESRO.XML", {"BDECODIGOELEMENTO"}, {});
    saveAux(f, "rubdes.xml", {"rubCodigoRubrica"}, {});
    // Two of the three files are still not enough.
    EXPECT_FALSE(analysisFilesPresent(f));
    saveAux(f, "empro.xml", {"empNumero"}, {});
    EXPECT_TRUE(analysisFilesPresent(f));
}

} // namespace
