// The maintenance batches of the command line: the liquidation numbering,
// the restos problem list and the accounting lock, with the release-key tool.
#include "data/DataModule.h"
#include "support/TestInstallation.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include "RunSigap.h"

using namespace sigap;

namespace {

using sigap::test::CliRun;
using sigap::test::TestInstallation;

// Base data: CADCLI with TRAVA and TRAVADIARIO at 2011-05-31 and TRAVAFINAL at 2011-04-30,
// commitment 40/2010 (PKEMP 10) with its economic category set, and two of its liquidations, both
// numbered 1, dated 3 and 4 January 2011.
const char* kBase = R"(
INSERT INTO CADCLI (CGC, CLNT1, MEXER, EST, TRAVA, TRAVADIARIO, TRAVAFINAL) VALUES ('04.000.000/0001-00', 'PREFEITURA MUNICIPAL DE TESTE', '2011', 'RO', '2011-05-31', '2011-05-31', '2011-04-30');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO) VALUES (1, 1, 'S', '321101010000000');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO) VALUES (2, 1, 'N', '020101');
INSERT INTO DESFOR (CODIF, NOME) VALUES (7, 'FORNECEDOR LTDA');
INSERT INTO DESPES (PKEMP, FICHA, NEMPG, TPEM, DATAE, VADEM, CODIF, CODLO_ANT, CFPRO_ANT, CATEC_ANT) VALUES (10, 1, 40, 'EX', '2010-03-01', 250, 7, '020101', '04.122.0001.2001.0000', '3.3.90.39.01');
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (10, 1, '2011-01-03', 100);
INSERT INTO DESLIQ (PKEMP, NUMSUB, DATAE, VADEM) VALUES (10, 1, '2011-01-04', 100);
)";

// The embedded database admits one process at a time: the test's own
// connection closes before the command runs.
db::Value scalarOf(TestInstallation& inst, const QString& sql, bool write = false) {
    // Opens a connection straight to the current database, runs one statement in a transaction and
    // commits it whether it read or wrote.
    TDM dm(inst.iniPath());
    db::Connection c;
    c.open(dm.settingsFor(dm.paths().currentDatabase()));
    db::Value v;
    {
        db::Transaction tr(c);
        // In write mode the statement is only executed and v stays null.
        if (write)
            db::Query(tr, sql).execute();
        else
            v = db::scalar(tr, sql);
        tr.commit();
    }
    c.close();
    return v;
}

QString value(TestInstallation& inst, const QString& sql) {
    const db::Value v = scalarOf(inst, sql);
    // A null result is shown as "-", so every check compares text; a lone date comes back as
    // dd/mm/yyyy, as in "31/05/2011".
    return v.isNull() ? QStringLiteral("-") : v.toString();
}

void change(TestInstallation& inst, const QString& sql) {
    scalarOf(inst, sql, true);
}

TEST(CliMaintenance, LiquidacoesListsAndCorrects) {
    TestInstallation inst(QString::fromUtf8(kBase));
    const QString ini = inst.iniPath();
    CliRun r = test::sigap({"liquidacoes", "--ini", ini});
    // The duplicate numbering is listed, with exit 1.
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("Empenho: 40/2010 - Entidade: 1 - Fornecedor: 7 - Data: "
                                 "01/03/2010\n"))
        << r.out.toStdString();
    // The row of the 4 January liquidation: number 1, its date, value 100,00 and a last column of
    // 2, the number that liquidation holds after the correction below.
    EXPECT_TRUE(r.out.contains(QRegularExpression("\n  1 +04/01/2011 +100,00 2\n")))
        << r.out.toStdString();

    // Without --yes the backup question is answered No.
    r = test::sigap({"liquidacoes", "--ini", ini, "--corrigir"});
    // Exit 4, and both numbers are still 1.
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(value(inst, "select list(NUMSUB) from DESLIQ"), "1,1");

    r = test::sigap({"liquidacoes", "--ini", ini, "--corrigir", "--yes"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Correção efetuada com sucesso!!!"));
    // Ordered by date the numbers become 1 then 2, so the later liquidation was renumbered.
    EXPECT_EQ(value(inst, "select list(NUMSUB) from (select NUMSUB from DESLIQ order by DATAE)"),
              "1,2");

    r = test::sigap({"liquidacoes", "--ini", ini});
    EXPECT_EQ(r.exitCode, 0);
    // A corrected base lists nothing and exits 0.
    EXPECT_TRUE(r.out.isEmpty());
    // --yes without --corrigir is refused with exit 2.
    EXPECT_EQ(test::sigap({"liquidacoes", "--ini", ini, "--yes"}).exitCode, 2);
}

TEST(CliMaintenance, RestosWritesTheProblemList) {
    TestInstallation inst(QString::fromUtf8(kBase) +
                          "INSERT INTO CONPLA_TCE (BALCO, GRUPO) VALUES ('333903901000000', 'F');");
    const QString ini = inst.iniPath();
    // The report path used when --relatorio has no value: RPAUDESP.TXT in the data folder.
    const QString standard = inst.dataFolder() + "RPAUDESP.TXT";
    CliRun r = test::sigap({"restos", "--ini", ini, "--relatorio"});
    // With no problem the command exits 0, prints the report path and leaves the file empty.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, standard + "\n");
    EXPECT_EQ(QFile(standard).size(), 0);

    // Clearing the commitment's economic category makes one problem, so the report below has
    // content and the exit is 1.
    change(inst, "update DESPES set CATEC_ANT = null where PKEMP = 10");
    const QString own = inst.dir() + "/lista.txt";
    const QString pdf = inst.dir() + "/lista.pdf";
    r = test::sigap({"restos", "--ini", ini, "--relatorio", own, "--pdf", pdf});
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_EQ(r.out, own + "\n");
    QFile f(own);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared as raw bytes: the heading carries a single-byte accented character and a CRLF line
    // end.
    EXPECT_TRUE(f.readAll().startsWith("<<  EMPENHOS SEM CATEGORIA EC\xd4NOMICA  >> \r\n"));
    QFile p(pdf);
    ASSERT_TRUE(p.open(QIODevice::ReadOnly));
    // The first five bytes of any PDF file.
    EXPECT_TRUE(p.read(5) == "%PDF-");

    EXPECT_EQ(test::sigap({"restos", "--ini", ini}).exitCode, 2);
    // A folder that does not exist: nothing written, a configuration error.
    r = test::sigap({"restos", "--ini", ini, "--relatorio", inst.dir() + "/falta/lista.txt"});
    // A report path in a missing folder gives exit 3 and no path printed.
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.out.isEmpty());
}

TEST(CliMaintenance, TravaRefusesAndMovesTheLockBack) {
    TestInstallation inst(QString::fromUtf8(kBase));
    const QString ini = inst.iniPath();
    const QStringList base = {"trava", "--ini", ini, "--usuario", "ana", "--yes", "--mes"};
    // Month 03 is two months before the 31/05/2011 lock, past the one-month limit, so it exits 4.
    CliRun r = test::sigap(base + QStringList{"03"});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_TRUE(r.err.contains("Não é permitido voltar mais de 1 mes!")) << r.err.toStdString();
    // Month 06 lies after the current lock and is refused with its own message.
    r = test::sigap(base + QStringList{"06"});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_TRUE(r.err.contains("OPERAÇÃO CANCELADA: TRAVA NÃO PODE SER ALTERADA PARA MÊS"));
    r = test::sigap({"trava", "--ini", ini, "--usuario", "ana", "--mes", "04"}); // no --yes
    EXPECT_EQ(r.exitCode, 4);
    // None of the refused runs changed TRAVA.
    EXPECT_EQ(value(inst, "select TRAVA from CADCLI"), "31/05/2011");

    r = test::sigap(base + QStringList{"04"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Trava alterada! Boa sorte!"));
    // Dates concatenated in SQL come back in the database's 2011-04-30 form, unlike value's
    // 30/04/2011 for a lone date; both locks move to 30 April.
    EXPECT_EQ(value(inst, "select TRAVA || ' ' || TRAVADIARIO from CADCLI"),
              "2011-04-30 2011-04-30");
    // LOG keeps the user and the new and old lock dates.
    EXPECT_EQ(value(inst, "select USUARIO || '|' || CODIGO from LOG"),
              "ana|NEW:30/04/2011, OLD:31/05/2011");
    EXPECT_EQ(test::sigap({"trava", "--ini", ini, "--mes", "04", "--yes"}).exitCode, 2);
}

// Past the final lock: the command shows the ID, the representative signs it
// with the private key only he keeps, and the same command with that key goes
// through. Nothing in sirca.ini makes a key.
TEST(CliMaintenance, TravaPastTheFinalLockWithTheRepresentativesKey) {
    TestInstallation inst(QString::fromUtf8(kBase));
    // Both locks now equal TRAVAFINAL, 2011-04-30, so month 03 lies past the final lock.
    change(inst, "update CADCLI set TRAVA = '2011-04-30', TRAVADIARIO = '2011-04-30'");
    const QString ini = inst.iniPath();
    const QStringList args = {"trava", "--ini", ini, "--usuario", "ana", "--mes", "03", "--yes"};

    // No key setting: said so, and where to set it.
    CliRun r = test::sigap(args);
    // Exit 3, a configuration error, with the setting and the ini file named.
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Nenhuma chave de liberação da trava está configurada"));
    EXPECT_TRUE(r.err.contains("ChavePublica, na seção [SIGAP_TRAVA] do " + ini));

    // The representative's key pair: the private key readable by him alone,
    // never replaced by a second run.
    const QString keys = inst.dir() + "/representante";
    CliRun tool = test::run(SIGAP_CHAVE_PATH, {"--gerar-par", keys});
    ASSERT_EQ(tool.exitCode, 0) << tool.err.toStdString();
    const QString privateKey = keys + "/chave-privada.pem";
    // Owner, group and others (the user bits repeat the owner's).
    EXPECT_EQ(QFile::permissions(privateKey) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    const QString line = tool.out.trimmed();
    ASSERT_TRUE(line.startsWith("ChavePublica=")) << line.toStdString();
    QFile pub(keys + "/chave-publica.txt");
    ASSERT_TRUE(pub.open(QIODevice::ReadOnly));
    // The public key file is a ready ini section with CRLF line ends, holding the same line
    // printed on standard output.
    EXPECT_EQ(pub.readAll(), "[SIGAP_TRAVA]\r\n" + line.toLatin1() + "\r\n");
    QFile pem(privateKey);
    ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
    const QByteArray pemBefore = pem.readAll();
    // A second run into the same folder exits 3, and the private key bytes stay as they were.
    EXPECT_EQ(test::run(SIGAP_CHAVE_PATH, {"--gerar-par", keys}).exitCode, 3);
    pem.seek(0);
    EXPECT_EQ(pem.readAll(), pemBefore);
    const QString other = inst.dir() + "/outro";
    // A second, unrelated pair, used to make a well-formed key that the installation must refuse.
    ASSERT_EQ(test::run(SIGAP_CHAVE_PATH, {"--gerar-par", other}).exitCode, 0);

    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::Append));
    // An old secret left behind counts no more.
    f.write("[SIGAP_TRAVA]\r\n" + line.toLatin1() + "\r\nSegredoLiberacao=segredo\r\n");
    f.close();

    r = test::sigap(args);
    EXPECT_EQ(r.exitCode, 4);
    // The ID is 29 characters of digits, capital letters and hyphens, followed by a space.
    const QRegularExpressionMatch id =
        QRegularExpression("ID de Liberação da Trava SIGAP: ([0-9A-Z-]{29}) ").match(r.err);
    ASSERT_TRUE(id.hasMatch()) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("SegredoLiberacao não vale mais"));
    // The request alone does not move the lock.
    EXPECT_EQ(value(inst, "select TRAVA from CADCLI"), "30/04/2011");

    // Signed from the ID alone, which says what it releases.
    tool = test::run(SIGAP_CHAVE_PATH, {"--chave-privada", privateKey, id.captured(1)});
    ASSERT_EQ(tool.exitCode, 0) << tool.err.toStdString();
    // The tool prints the installation's CNPJ, both lock dates and the requested month on the
    // error stream, and the key alone on standard output.
    EXPECT_TRUE(tool.err.contains("Instalação: CNPJ 04.000.000/0001-00"));
    EXPECT_TRUE(tool.err.contains("Trava atual: 30/04/2011\nTrava final: 30/04/2011\nPedido: "
                                  "trava no mês 03"));
    const QString key = tool.out.trimmed();
    ASSERT_FALSE(key.isEmpty());
    // Signed with the other pair's private key; the tool accepts it, so the refusal must come from
    // the installation.
    const CliRun second = test::run(
        SIGAP_CHAVE_PATH, {"--chave-privada", other + "/chave-privada.pem", id.captured(1)});
    ASSERT_EQ(second.exitCode, 0);

    // Refused keys: each leaves its attempt in LOG, without the key.
    for (const QString& wrong : {QStringLiteral("1"), second.out.trimmed()}) {
        r = test::sigap(args + QStringList{"--chave", wrong});
        EXPECT_EQ(r.exitCode, 4);
        EXPECT_TRUE(r.err.contains("Chave Inválida!!!"));
    }
    // Both refusals are logged with the new and old dates and the ID, which makes two rows.
    EXPECT_EQ(value(inst, "select count(*) from LOG where ACAO = 'CHAVE TRAVA RECUSADA' and "
                          "CODIGO = 'NEW:31/03/2011, OLD:30/04/2011, ID:" +
                              id.captured(1) + "'"),
              "2");
    // No LOG row holds even the first 20 characters of the refused key.
    EXPECT_EQ(value(inst, "select count(*) from LOG where CODIGO containing '" +
                              second.out.trimmed().left(20) + "'"),
              "0");

    // The key in lower case, with its hyphens turned into spaces, still goes through.
    r = test::sigap(args + QStringList{"--chave", key.toLower().replace('-', ' ')});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(key, Qt::CaseInsensitive));
    EXPECT_FALSE(r.out.contains(key, Qt::CaseInsensitive));
    // The lock moves to 31 March, the last day of month 03.
    EXPECT_EQ(value(inst, "select TRAVA from CADCLI"), "31/03/2011");

    // A mistyped ID is caught before anything is signed; a missing key file is named.
    QString typo = id.captured(1);
    // Character 3 is changed to 7, or to 8 if it already was 7, so exactly one character differs.
    typo[3] = typo[3] == u'7' ? u'8' : u'7';
    EXPECT_EQ(test::run(SIGAP_CHAVE_PATH, {"--chave-privada", privateKey, typo}).exitCode, 2);
    tool = test::run(SIGAP_CHAVE_PATH, {"--chave-privada", keys + "/falta.pem", id.captured(1)});
    EXPECT_EQ(tool.exitCode, 3);
    EXPECT_TRUE(tool.err.contains("falta.pem"));
    // A file that is not a PEM key, here the ini, also exits 3.
    EXPECT_EQ(test::run(SIGAP_CHAVE_PATH, {"--chave-privada", ini, id.captured(1)}).exitCode, 3);
}

// The master key goes in through standard input and comes out only as its hash.
TEST(CliMaintenance, ChaveHashesTheMasterKey) {
    const QByteArray master = "mestra-do-representante";
    // The master key is fed through standard input with a trailing newline.
    CliRun tool = test::run(SIGAP_CHAVE_PATH, {"--hash-mestra"}, master + "\n");
    ASSERT_EQ(tool.exitCode, 0) << tool.err.toStdString();
    const QString line = tool.out.trimmed();
    EXPECT_TRUE(line.startsWith("ChaveMestraHash=pbkdf2-sha256$600000$")) << line.toStdString();
    // The output holds only the ChaveMestraHash setting, and the master key appears on neither
    // stream in any case.
    EXPECT_FALSE((tool.out + tool.err).contains(QString::fromLatin1(master), Qt::CaseInsensitive));
    // A short input is refused with exit 2 and nothing on standard output.
    tool = test::run(SIGAP_CHAVE_PATH, {"--hash-mestra"}, "curta\n");
    EXPECT_EQ(tool.exitCode, 2);
    EXPECT_TRUE(tool.out.isEmpty());
    EXPECT_EQ(test::run(SIGAP_CHAVE_PATH, {"--hash-mestra"}).exitCode, 2);
    // Never from the command line, where others can read it.
    EXPECT_EQ(test::run(SIGAP_CHAVE_PATH, {"--hash-mestra", QString::fromLatin1(master)}).exitCode,
              2);
}

// An installation that has not moved: the numeric ID, the shared secret's key,
// and a notice of how to move.
TEST(CliMaintenance, TravaOfTheOldFormStillWorks) {
    TestInstallation inst(QString::fromUtf8(kBase));
    change(inst, "update CADCLI set TRAVA = '2011-04-30', TRAVADIARIO = '2011-04-30'");
    const QString ini = inst.iniPath();
    const QStringList args = {"trava", "--ini", ini, "--usuario", "ana", "--mes", "03", "--yes"};

    // A tool without the shared secret gives no key.
    CliRun tool = test::run(SIGAP_CHAVE_PATH, {"--ini", ini, "123"});
    EXPECT_EQ(tool.exitCode, 3);
    EXPECT_TRUE(tool.out.isEmpty());
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("[SIGAP_TRAVA]\r\nSegredoLiberacao=segredo compartilhado\r\n");
    f.close();

    CliRun r = test::sigap(args);
    EXPECT_EQ(r.exitCode, 4);
    // The notice of the old form appears exactly once.
    EXPECT_EQ(r.err.count("forma antiga da chave de liberação (SegredoLiberacao)"), 1);
    // In the old form the ID is digits only.
    const QRegularExpressionMatch id =
        QRegularExpression("ID de Liberação da Trava SIGAP: (\\d+) ").match(r.err);
    ASSERT_TRUE(id.hasMatch()) << r.err.toStdString();
    EXPECT_EQ(value(inst, "select TRAVA from CADCLI"), "30/04/2011");

    EXPECT_EQ(test::sigap(args + QStringList{"--chave", "1"}).exitCode, 4);
    // The tool computes the key from the ini's shared secret and the numeric ID.
    tool = test::run(SIGAP_CHAVE_PATH, {"--ini", ini, id.captured(1)});
    ASSERT_EQ(tool.exitCode, 0) << tool.err.toStdString();
    const QString key = tool.out.trimmed();
    ASSERT_FALSE(key.isEmpty());
    r = test::sigap(args + QStringList{"--chave", key});
    // The right key moves the lock to 31/03/2011 and is echoed on neither stream.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(key));
    EXPECT_FALSE(r.out.contains(key));
    EXPECT_EQ(value(inst, "select TRAVA from CADCLI"), "31/03/2011");

    // An ID of 999999 and an impossible date, 31 February, are both refused with exit 2.
    EXPECT_EQ(test::run(SIGAP_CHAVE_PATH, {"--ini", ini, "999999"}).exitCode, 2);
    EXPECT_EQ(test::run(SIGAP_CHAVE_PATH, {"--ini", ini, "--data", "31/02/2011", "5"}).exitCode, 2);
}

} // namespace
