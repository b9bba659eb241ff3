/*
 * Tests start-up against real databases through TDM: connectDatabases opens the current year and,
 * when it applies, the previous one and fills an Installation; display then runs the preparation
 * steps, among them the councillors file and correctChart; the annex launcher is tested on its
 * own. Each message meant for the user is captured by ScriptedPort, whose shown list keeps the
 * title, text and icon. DemoStartup builds one demo installation that its tests share.
 * HostInstallation builds a fresh one per test, with a chosen year and with or without a
 * previous-year database.
 */
#include "app/shell/Startup.h"
#include "app/shell/Annex.h"
#include "data/DataModule.h"
#include "data/DataPacket.h"
#include "db/demo/Demo.h"
#include "support/HostInstallation.h"
#include "support/ScriptedPort.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::HostInstallation;
using sigap::test::ScriptedPort;

namespace {

// Every 15-digit chart row whose ancestor columns differ from its code's
// prefixes, padded with zeros to 15 by the engine's own RPAD.
qint64 inconsistentAncestors(HostInstallation& inst) {
    // Only 15-character codes are counted. For BALCO 522130201020304, N6 must equal
    // rpad('5221302', 15, '0') = 522130200000000 and N10 must equal the whole code. N6 to N9 take
    // prefixes of 7, 9, 11 and 13 characters, not 6 to 9.
    return inst
        .scalar(QStringLiteral("select count(*) from CONPLA_TCE where char_length(BALCO) = 15 and ("
                               "N1 is distinct from rpad(left(BALCO, 1), 15, '0') or "
                               "N2 is distinct from rpad(left(BALCO, 2), 15, '0') or "
                               "N3 is distinct from rpad(left(BALCO, 3), 15, '0') or "
                               "N4 is distinct from rpad(left(BALCO, 4), 15, '0') or "
                               "N5 is distinct from rpad(left(BALCO, 5), 15, '0') or "
                               "N6 is distinct from rpad(left(BALCO, 7), 15, '0') or "
                               "N7 is distinct from rpad(left(BALCO, 9), 15, '0') or "
                               "N8 is distinct from rpad(left(BALCO, 11), 15, '0') or "
                               "N9 is distinct from rpad(left(BALCO, 13), 15, '0') or "
                               "N10 is distinct from left(BALCO, 15))"))
        .toInt();
}

// The demo municipality, made once for the suite: start-up as the program
// runs it on a fresh installation.
class DemoStartup : public ::testing::Test {
protected:
    // The installation is built once for the whole suite, so anything a test commits to it stays
    // there for any later test in the suite.
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        ScriptedPort port;
        // createInstallation returns the path of the ini it wrote, and TDM is later built from
        // that path. The year here is 2024.
        ini = demo::createInstallation({dir->filePath(QStringLiteral("demo")), 2024, 1}, port);
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    // These are static inline members, so they need no definition outside the class. The directory
    // is deleted in TearDownTestSuite, and that removes the installation.
    static inline QTemporaryDir* dir = nullptr;
    static inline QString ini;
};

TEST_F(DemoStartup, ConnectsBothYearsPreparesTheFilesAndRebuildsTheChart) {
    TDM dm(ini);
    ScriptedPort port;
    startup::Installation inst;
    // On success both connections are open and the Installation holds the exercise and the
    // client's name. Any failure would have been shown through the port.
    ASSERT_TRUE(startup::connectDatabases(dm, port, inst));
    EXPECT_TRUE(port.shown.isEmpty()) << port.texts().join('\n').toStdString();
    EXPECT_TRUE(dm.Conexao.isOpen());
    EXPECT_TRUE(dm.Conexao_Ant.isOpen());
    EXPECT_TRUE(inst.previousConnected);
    EXPECT_EQ(inst.exercicio, QStringLiteral("2024"));
    EXPECT_FALSE(inst.clientName.isEmpty());

    // Spoil the ancestors first: the rebuild must restore every row.
    {
        db::Transaction tr = dm.startTransaction();
        // N1 set to null and N6 set to 'x' spoil every chart row. EST = 'RO' is needed because the
        // ChartCorrection tests show the rebuild runs only for that state.
        db::Query(tr, QStringLiteral("update CONPLA_TCE set N1 = null, N6 = 'x'")).execute();
        db::Query(tr, QStringLiteral("update CADCLI set EST = 'RO'")).execute();
        tr.commit();
    }
    // display runs the preparation steps, and the chart rebuild is among them, so it must restore
    // what was spoiled above.
    const startup::Display shown = startup::display(dm, port);
    EXPECT_TRUE(port.shown.isEmpty()) << port.texts().join('\n').toStdString();
    EXPECT_EQ(shown.installation.exercicio, QStringLiteral("2024"));
    // The demo ships the câmara's councillor file: kept as it is.
    EXPECT_EQ(shown.councillors.preparation, councillors::Preparation::Kept);
    EXPECT_GT(shown.councillors.set.rowCount(), 0);
    EXPECT_TRUE(shown.chart.ancestorsRebuilt);

    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    EXPECT_GT(db::scalar(tr, QStringLiteral("select count(*) from CONPLA_TCE")).toInt(), 0);
    // If any row kept its spoiled value, or has an N6 that is not the 7-character prefix padded
    // with zeros, the count is not zero.
    EXPECT_EQ(db::scalar(tr, QStringLiteral("select count(*) from CONPLA_TCE where N1 is null or "
                                            "N6 = 'x' or N6 <> rpad(left(BALCO, 7), 15, '0')"))
                  .toInt(),
              0);
    // The councillors file is looked for in the folder that the paths resolve for code "D".
    const QString data = dm.paths().retornaCaminho(QStringLiteral("D"));
    EXPECT_TRUE(QFileInfo::exists(data + councillors::kFile));

    // Shown again: still kept, nothing is created.
    ScriptedPort again;
    // A fresh port is used so that any message from the second run would be seen on its own.
    EXPECT_EQ(startup::display(dm, again).councillors.preparation, councillors::Preparation::Kept);
}

TEST(Startup, CurrentYearFailureEndsTheProgram) {
    struct Case {
        const char* label;
        QByteArray ini; // none: the file is removed
        QString title;
        QStringList parts; // "{INI}" and "{T}" stand for the ini and the installation folder
    } cases[] = {
        {"no sirca.ini",
         {},
         QStringLiteral("Erro"),
         {startup::kConnectionFailed + QStringLiteral("\r\r"),
          QStringLiteral("Arquivo de configuração não encontrado: {INI}")}},
        {"no [SIRCA] section",
         "Ano=2024\r\nCaminho_Base_Dados={T}\r\n",
         QStringLiteral("Erro"),
         {startup::kConnectionFailed + QStringLiteral("\r\r"),
          QStringLiteral("Arquivo de configuração inválido: {INI}"),
          QStringLiteral("Falta a seção [SIRCA]")}},
        {"Windows path on Linux",
         "[SIRCA]\r\nAno=2024\r\nCaminho_Base_Dados=C:\\SIRCA_8\\\r\n",
         QStringLiteral("Erro"),
         {startup::kConnectionFailed + QStringLiteral("\r\r"),
          QStringLiteral("Caminho_Base_Dados (C:\\SIRCA_8\\) não é uma pasta deste computador")}},
        {"no database for the year",
         "[SIRCA]\r\nAno=2030\r\nCaminho_Base_Dados={T}\r\n",
         QStringLiteral("Erro"),
         {startup::kConnectionFailed + QStringLiteral("\r\r"),
          QStringLiteral("A base de dados {T}ARQ2030/SIRCA2030.FDB não foi encontrada.")}},
        {"client library missing",
         "[SIRCA]\r\nAno=2024\r\nCaminho_Base_Dados={T}\r\nDLL=/nada/libfbclient.so\r\n",
         kMissingClientTitle,
         {kMissingClientMessage + QStringLiteral("\r\r"),
          QStringLiteral("Biblioteca do Firebird não carregada (/nada/libfbclient.so)"),
          QStringLiteral("Instale o cliente do Firebird 3")}},
    };
    // With no previous-year database, every case tests only the current-year failure.
    HostInstallation inst({.previousYear = false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The file is removed before each case. The "no sirca.ini" case relies on this, and every
        // other case writes its own file.
        QFile::remove(inst.iniPath());
        QByteArray ini = c.ini;
        if (!ini.isEmpty())
            HostInstallation::writeFile(inst.iniPath(), ini.replace("{T}", inst.folder().toUtf8()));
        TDM dm(inst.iniPath());
        ScriptedPort port;
        startup::Installation installation;
        EXPECT_FALSE(startup::connectDatabases(dm, port, installation));
        ASSERT_EQ(port.shown.size(), 1);
        EXPECT_EQ(port.shown[0].title, c.title);
        for (QString part : c.parts) {
            // Only the ini path is turned to native separators, which suggests the message shows
            // it that way. {T} is used as written.
            part.replace(QStringLiteral("{INI}"), QDir::toNativeSeparators(inst.iniPath()));
            part.replace(QStringLiteral("{T}"), inst.folder());
            EXPECT_TRUE(port.shown[0].text.contains(part))
                << port.shown[0].text.toStdString() << "\n  " << part.toStdString();
        }
        // The first part is the lead line, joined by "\r\r" to the detail. It must open the text,
        // not just appear somewhere in it.
        EXPECT_TRUE(port.shown[0].text.startsWith(c.parts.first()));
        EXPECT_EQ(port.shown[0].icon, UserPort::Icon::Error);
        // Every failing case leaves the current connection closed.
        EXPECT_FALSE(dm.Conexao.isOpen());
        // A failed start creates no folder of its own.
        EXPECT_FALSE(QFileInfo::exists(inst.folder() + QStringLiteral("SIGAP")));
    }
}

// The cases trace the rule. For 2024 and 2008 without a previous database, the failure is reported
// as one message. For 2007 no attempt is made even though the database exists. For 2006 there is
// nothing to attempt and nothing is reported.
TEST(Startup, PreviousYearOnlyAfter2007AndItsFailureOnlyReported) {
    struct Case {
        int year;
        bool previousDatabase;
        bool connected;
        bool reported;
    } cases[] = {
        {2024, true, true, false},   {2024, false, false, true},
        {2008, false, false, true},  {2007, true, false, false}, // not attempted at all
        {2006, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << (c.previousDatabase ? " with" : " without")
                                        << " the previous database");
        HostInstallation inst({.year = c.year, .previousYear = c.previousDatabase});
        TDM dm(inst.iniPath());
        ScriptedPort port;
        startup::Installation installation;
        // Start-up succeeds whenever the current year opens. A previous-year failure never stops
        // it.
        ASSERT_TRUE(startup::connectDatabases(dm, port, installation));
        EXPECT_TRUE(dm.Conexao.isOpen());
        EXPECT_EQ(dm.Conexao_Ant.isOpen(), c.connected);
        EXPECT_EQ(installation.previousConnected, c.connected);
        EXPECT_EQ(installation.cnpjCli, QStringLiteral("04.092.706/0001-81"));
        // Only the reported cases show a message, and that message is exactly kPreviousYearFailed.
        ASSERT_EQ(port.shown.size(), c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_EQ(port.shown[0].title, QStringLiteral("Erro"));
            EXPECT_EQ(port.shown[0].text, startup::kPreviousYearFailed);
        }
    }
}

class ChartCorrection : public ::testing::Test {
protected:
    static void seedChart(HostInstallation& inst) {
        // There are three rows: a code whose 7-character prefix the rerud rule touches, a full
        // 15-digit code, and a one-digit code. Their ancestor columns start as 'velho', so a
        // rebuild is visible.
        for (const char* balco : {"112299901000000", "522130201020304", "1"})
            inst.execute(QStringLiteral("insert into CONPLA_TCE (BALCO, N1, N6, N10) values "
                                        "(?, 'velho', 'velho', 'velho')"),
                         {QString::fromLatin1(balco)});
    }
    // coalesce turns nulls into '-' so that each of N1 to N10 keeps its place. The split on ','
    // therefore always gives ten items.
    static QStringList ancestors(HostInstallation& inst, const char* balco) {
        QStringList columns;
        for (int n = 1; n <= 10; ++n)
            columns << QStringLiteral("coalesce(N%1, '-')").arg(n);
        return inst
            .scalar(QStringLiteral("select ") + columns.join(QStringLiteral(" || ',' || ")) +
                        QStringLiteral(" from CONPLA_TCE where BALCO = ?"),
                    {QString::fromLatin1(balco)})
            .toString()
            .split(u',');
    }
};

// EST is matched exactly, so "ro" is not rebuilt. The name is matched ignoring case and
// surrounding spaces, but "RE RUD" with its inner space does not match.
TEST_F(ChartCorrection, RebuildsOnlyForRondoniaAndCorrectsRerud) {
    struct Case {
        const char* est;
        const char* name;
        bool rebuilt;
        bool rerud;
    } cases[] = {
        {"RO", "PREFEITURA MUNICIPAL DE TESTE", true, false},
        {"RO", "  instituto rerud de previdência  ", true, true},
        {"RO", "Fundo ReRuD", true, true},
        {"RO", "RE RUD", true, false},
        {"RN", "RERUD", false, false},
        {"ro", "RERUD", false, false},
    };
    HostInstallation inst({.previousYear = false});
    seedChart(inst);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.est << " / " << c.name);
        inst.execute(QStringLiteral("update CADCLI set EST = ?, CLNT1 = ?"),
                     {QString::fromLatin1(c.est), QString::fromUtf8(c.name)});
        // The ancestors are reset before each case, because the rebuild from the case before is
        // committed.
        inst.execute(QStringLiteral("update CONPLA_TCE set N1 = 'velho', N6 = 'velho'"));
        TDM dm(inst.iniPath());
        dm.connectCurrent();
        const startup::ChartCorrection done = startup::correctChart(dm);
        EXPECT_EQ(done.ancestorsRebuilt, c.rebuilt);
        EXPECT_EQ(done.rerudCorrected, c.rerud);
        dm.Conexao.close(); // what follows is read from the committed database

        if (!c.rebuilt) {
            // When nothing is rebuilt, the seeded value stays.
            EXPECT_EQ(ancestors(inst, "522130201020304").first(), QStringLiteral("velho"));
            continue;
        }
        // N1 to N5 are the prefixes of length 1 to 5, N6 to N9 those of length 7, 9, 11 and 13,
        // and N10 is the code itself. Each is padded with zeros to 15.
        EXPECT_EQ(
            ancestors(inst, "522130201020304"),
            (QStringList{"500000000000000", "520000000000000", "522000000000000", "522100000000000",
                         "522130000000000", "522130200000000", "522130201000000", "522130201020000",
                         "522130201020300", "522130201020304"}));
        // A code shorter than 15 digits gets prefixes of what it has.
        EXPECT_EQ(ancestors(inst, "1").mid(0, 2),
                  (QStringList{"100000000000000", "10000000000000"}));
        // Normally N6 of 112299901000000 is rpad('1122999') = 112299900000000. With the rerud
        // correction it is the whole code, and that one row then counts as inconsistent below.
        const QString n6 = ancestors(inst, "112299901000000")[5];
        EXPECT_EQ(n6,
                  c.rerud ? QStringLiteral("112299901000000") : QStringLiteral("112299900000000"));
        EXPECT_EQ(inconsistentAncestors(inst), c.rerud ? 1 : 0);
    }
}

TEST_F(ChartCorrection, ARefusedRebuildIsShownAndWritesNothing) {
    HostInstallation inst({.previousYear = false});
    seedChart(inst);
    // The trigger refuses the update of row '1' while the same statement updates the other rows.
    inst.execute(QStringLiteral("CREATE EXCEPTION EX_PLANO 'Plano em uso'"));
    inst.execute(QStringLiteral("CREATE TRIGGER CONPLA_TCE_BU FOR CONPLA_TCE BEFORE UPDATE AS "
                                "BEGIN IF (NEW.BALCO = '1') THEN EXCEPTION EX_PLANO; END"));
    TDM dm(inst.iniPath());
    dm.connectCurrent();
    ScriptedPort port;
    // display is used instead of correctChart so that the refusal is seen reaching the user as an
    // error message.
    const startup::Display shown = startup::display(dm, port);
    EXPECT_FALSE(shown.chart.ancestorsRebuilt);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("Erro"));
    EXPECT_TRUE(port.shown[0].text.contains(QStringLiteral("Plano em uso")));
    // One statement: the rows before the refused one are not left half done.
    EXPECT_EQ(ancestors(inst, "112299901000000").first(), QStringLiteral("velho"));
    // The steps before it ran.
    EXPECT_EQ(shown.councillors.preparation, councillors::Preparation::Created);
}

TEST(Annex, ProgramNameFollowsTheExercise) {
    // A 2007 exercise takes a program name with its own suffix, and 2008 takes the plain name.
    EXPECT_EQ(annex::programName(QStringLiteral("2008")), QStringLiteral("KELDAR8.exe"));
    EXPECT_EQ(annex::programName(QStringLiteral("2007")), QStringLiteral("KELDAR8_2007.exe"));
}

class AnnexProgram : public ::testing::Test {
protected:
    QString folder() const { return dir.path() + u'/'; }
    // A stand-in for the annex program: leaves a mark in its working folder.
    void install(const QString& name) const {
        // This is a shell script. It is made executable by its owner so that launch can start it
        // directly.
        HostInstallation::writeFile(folder() + name, "#!/bin/sh\ntouch started\n");
        QFile::setPermissions(folder() + name,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    bool started() const {
        // The program starts on its own, so its mark is polled up to 100 times at 20 ms intervals,
        // about two seconds, before the check gives up.
        for (int i = 0; i < 100 && !QFileInfo::exists(folder() + "started"); ++i)
            QThread::msleep(20);
        return QFileInfo::exists(folder() + "started");
    }
    QTemporaryDir dir;
    // An empty folder passed to launch as its fourth argument in the tests that must not find a
    // running copy. The one test that omits it counts on a real process being found.
    QTemporaryDir emptyProc;
};

TEST_F(AnnexProgram, MissingProgramIsReported) {
    ScriptedPort port;
    EXPECT_EQ(annex::launch(folder(), QStringLiteral("2024"), port, emptyProc.path()),
              annex::Launch::NotFound);
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("ATENÇÃO"));
    EXPECT_EQ(port.shown[0].text, QStringLiteral("O arquivo ") + folder() +
                                      QStringLiteral("KELDAR8.exe não foi encontrado!"));
    // The icon is Information even though the title is a warning.
    EXPECT_EQ(port.shown[0].icon, UserPort::Icon::Information);
}

TEST_F(AnnexProgram, StartsTheProgramOfTheExerciseFromItsFolder) {
    // A 2007 exercise finds the program whether or not the file name ends in .exe.
    for (const char* name : {"KELDAR8_2007.exe", "KELDAR8_2007"}) {
        SCOPED_TRACE(name);
        QFile::remove(folder() + "started");
        // The folder is emptied between iterations, so each run has only one candidate file.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        install(QString::fromLatin1(name));
        ScriptedPort port;
        EXPECT_EQ(annex::launch(folder(), QStringLiteral("2007"), port, emptyProc.path()),
                  annex::Launch::Started);
        EXPECT_TRUE(port.shown.isEmpty());
        EXPECT_TRUE(started());
    }
}

TEST_F(AnnexProgram, ARunningOneIsNotStartedAgain) {
    // A process whose program file is named as the annex program.
    const QString sleeper = folder() + QStringLiteral("KELDAR8.exe");
    // A copy of /bin/sleep gives the running process a program file that carries the annex name.
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), sleeper));
    QProcess running;
    running.start(sleeper, {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted());
    EXPECT_TRUE(annex::isRunning(QStringLiteral("KELDAR8.exe")));
    // The name is matched ignoring case. A different name, as on the next line, is not matched.
    EXPECT_TRUE(annex::isRunning(QStringLiteral("keldar8.EXE")));
    EXPECT_FALSE(annex::isRunning(QStringLiteral("KELDAR8_2007.exe")));
    ScriptedPort port;
    // Here no folder replaces the process list, so the sleeping copy is found and nothing new is
    // started or shown.
    EXPECT_EQ(annex::launch(folder(), QStringLiteral("2024"), port), annex::Launch::AlreadyRunning);
    EXPECT_TRUE(port.shown.isEmpty());
    running.kill();
    // Once the process is killed and reaped it is no longer found.
    running.waitForFinished();
    EXPECT_FALSE(annex::isRunning(QStringLiteral("KELDAR8.exe")));
}

} // namespace
