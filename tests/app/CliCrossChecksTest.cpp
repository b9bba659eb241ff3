/*
 * Runs the export command for the complementares group against a test installation and checks how
 * the TCE/RO cross checks report. A check that fails before the run ends it with exit 4 and the
 * framed message as the last text on stderr. In that case the output folder stays empty and no
 * lock is set. A problem found by the rubric analysis after the run exits 1, but the files are
 * still written and listed. exportArgs builds the shared argument list, and lock reads
 * CADCLI.TRAVADIARIO, which must stay null in both cases.
 */
#include "data/DataModule.h"
#include "data/DataPacket.h"
#include "support/TestInstallation.h"

#include <QDir>
#include <gtest/gtest.h>

#include "RunSigap.h"

using namespace sigap;

namespace {

using sigap::test::CliRun;
using sigap::test::TestInstallation;

// Two entities; entity 2 has one expense sheet and one commitment, 88/GL, of 500 in October, and
// each test adds rows to this.
const char* kData = R"(
INSERT INTO CADCLI (CGC, CLNT1, MEXER, EST) VALUES ('04.000.000/0001-00', 'PREFEITURA MUNICIPAL DE TESTE', '2011', 'RO');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA MUNICIPAL DE TESTE', 1234);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA MUNICIPAL DE TESTE', 5678);
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (4, 2, 'N', '331110000');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM) VALUES (40, 4, 88, 'GL', '2011-10-03', 500);
)";

// Entity 01 for March, with orgão and unidade 1, only the complementares group, written to out.
QStringList exportArgs(const TestInstallation& inst, const QString& out) {
    return {"export",  "--ini",    inst.iniPath(),   "--entity", "01",
            "--month", "03",       "--orgao",        "1",        "--unidade",
            "1",       "--groups", "complementares", "--out",    out};
}

// Reads the daily lock through the installation's own connection; a null value means no run has
// set it.
Value lock(TestInstallation& inst) {
    db::Transaction tr(inst.dm().Conexao);
    return db::scalar(tr, "SELECT TRAVADIARIO FROM CADCLI");
}

TEST(CliCrossChecks, AProblemBeforeTheRunIsPrintedAndExitsWithFour) {
    // Adds a reinforcement (REFORCO 'S') of 50 to commitment 40, which the commitment check
    // refuses for entity 2.
    TestInstallation inst(QString::fromUtf8(kData) +
                          "INSERT INTO DESPES (PKEMP, PKEMPA, FICHA, NEMPG, TPEM, REFORCO, DATAE, "
                          "VADEM) VALUES (41, 40, 4, 88, 'GL', 'S', '2011-11-20', 50);");
    const QString out = inst.dir() + "/saida";
    QDir().mkpath(out);
    const CliRun r = test::sigap(exportArgs(inst, out));
    EXPECT_EQ(r.exitCode, 4) << r.err.toStdString();
    // The message is framed by two lines of 75 asterisks, and every line of it is indented by two
    // spaces.
    const QString stars(75, u'*');
    EXPECT_TRUE(r.err.endsWith("TCE/RO:\n  " + stars +
                               "\n  VERIFICANDO EMPENHOS\n  Erro\n  Empenho: 88/GL - Entidade: 2 "
                               "não pode conter reforço devido orientações do TCE.\n  Solução\n  "
                               "Efetue a correção do Empenho.\n  " +
                               stars + "\n"))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(QDir(out).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(lock(inst).isNull());
}

// The commitment and trial-balance files of an earlier run meet the rubrics
// this run writes: the analysis finds a rubric missing.
TEST(CliCrossChecks, AProblemAfterTheRunIsPrintedAndExitsWithOne) {
    TestInstallation inst(QString::fromUtf8(kData));
    // The earlier run's trial-balance file names rubric 339039010000000, and its commitment file
    // has columns but no rows, so the analysis cannot find that rubric among 2011's.
    RecordSet balancete({{"BDECODIGOELEMENTO", {}, FieldType::Text, 20}});
    balancete.setValue(balancete.appendRow(), 0, QString("339039010000000"));
    datapacket::save(balancete, inst.dir() + "/baldesro.xml");
    datapacket::save(RecordSet({{"empCodigoRubricaDespesa", {}, FieldType::Text, 20},
                                {"empNumero", {}, FieldType::Text, 13}}),
                     inst.dir() + "/empro.xml");
    const QString out = inst.dir() + "/saida";
    QDir().mkpath(out);

    const CliRun r = test::sigap(exportArgs(inst, out));
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("TCE/RO:\n  EFETUANDO ANALISE DAS RUBRICAS DE DESPESA\n"))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("\n  Rubrica: 339039010000000 pertencente ao exercício de 2011 não "
                               "localizado.\n  *- FIM BALANCETE DA DESPESA (ERROS)-*\n"));
    // When the analysis fails, neither final verdict is printed.
    EXPECT_FALSE(r.err.contains("Arquivos Gerados com Sucesso!"));
    EXPECT_FALSE(r.err.contains("Existem Arquivos Gerados com Erro!"));
    // The run still generates and lists its files, and rubdes.xml is written in the installation
    // folder.
    EXPECT_TRUE(r.out.contains("RUBRICADESPESA.XML")) << r.out.toStdString();
    EXPECT_TRUE(QFile::exists(inst.dir() + "/rubdes.xml"));
    EXPECT_TRUE(lock(inst).isNull());
}

} // namespace
