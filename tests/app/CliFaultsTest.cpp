#include "data/DataModule.h"
#include "data/DataPacket.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QXmlStreamReader>
#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <sys/file.h>
#include <unistd.h>

#include "RunSigap.h"

// The command line under faults and bad input, run as automation runs it: a
// signal at any moment, a full disk, a read-only folder, a bad sirca.ini, a
// database of another year or held by another program, two runs into one
// folder. Whatever happens, the exit status, the listing, the log and the lock
// agree with what is on disk.

using namespace sigap;

namespace {

using sigap::test::CliRun;
const auto run = sigap::test::sigap;

using Files = QMap<QString, QByteArray>; // name -> bytes, hidden files included

Files filesOf(const QString& folder) {
    Files out;
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        QFile f(dir.filePath(name));
        out.insert(name, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ilegível>"));
    }
    return out;
}

void copyFiles(const Files& files, const QString& folder) {
    QDir().mkpath(folder);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile f(QDir(folder).filePath(it.key()));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(*it), it->size());
    }
}

QString parseError(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd())
        xml.readNext();
    return xml.hasError() ? xml.errorString() : QString();
}

// A listed file of stdout: its name and whether its last line says it is whole.
struct Listed {
    QString name;
    bool generated;
};
QList<Listed> listing(const QString& out) {
    QList<Listed> rows;
    for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
        const Listed row{line.section(u' ', 0, 0), !line.endsWith(u"Arquivo Criado com Erros")};
        const auto same = [&](const Listed& r) { return r.name == row.name; };
        if (const auto it = std::find_if(rows.begin(), rows.end(), same); it != rows.end())
            *it = row;
        else
            rows.append(row);
    }
    return rows;
}

QString fileNamed(const Files& files, const QString& listed) {
    for (auto it = files.cbegin(); it != files.cend(); ++it)
        if (it.key().compare(listed, Qt::CaseInsensitive) == 0) return it.key();
    return {};
}

// The signals a process has a handler for (the SigCgt line of /proc).
quint64 caughtSignals(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:")) return line.mid(7).trimmed().toULongLong(nullptr, 16);
    return 0;
}

// Runs sigap and sends `signal` `delayMs` after it has its handlers in place
// (earlier, the signal would end the process before it has started anything).
CliRun runSignalled(const QStringList& args, int signal, int delayMs, bool* crashed) {
    QProcess p;
    p.start(QStringLiteral(SIGAP_CLI_PATH), args);
    EXPECT_TRUE(p.waitForStarted());
    const qint64 pid = p.processId();
    QElapsedTimer waited;
    waited.start();
    while (!(caughtSignals(pid) & (quint64(1) << (signal - 1))) && waited.elapsed() < 10000 &&
           p.state() == QProcess::Running)
        QThread::usleep(200);
    // A run that ends before its moment gets no signal.
    if (!p.waitForFinished(delayMs)) ::kill(pid_t(pid), signal);
    p.waitForFinished(120000);
    *crashed = p.exitStatus() != QProcess::NormalExit;
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A mount namespace of our own (as root, or mapped to root in a user
// namespace) in which a test mounts what it needs; nothing when the system
// does not allow one.
std::optional<CliRun> inMountNamespace(const QString& script) {
    const QStringList flags = geteuid() == 0 ? QStringList{"--mount"}
                                             : QStringList{"--user", "--map-root-user", "--mount"};
    QProcess probe;
    probe.start(QStringLiteral("unshare"), flags + QStringList{"true"});
    if (!probe.waitForFinished(10000) || probe.exitStatus() != QProcess::NormalExit ||
        probe.exitCode() != 0)
        return std::nullopt;
    QProcess p;
    p.start(QStringLiteral("unshare"), flags + QStringList{"sh", "-c", script});
    p.waitForFinished(300000);
    return CliRun{p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                  QString::fromUtf8(p.readAllStandardError())};
}

QString quoted(const QString& path) {
    return u'\'' + path + u'\'';
}

class CliFaults : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new QTemporaryDir;
        const CliRun demo = run({"demo", dir->filePath("inst")});
        ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
        ini = demo.out.trimmed();
        // The files of November, then of December: a December run over
        // November's files must leave each one or the other, whole.
        for (const int month : {11, 12}) {
            const QString out = dir->filePath(QStringLiteral("ref%1").arg(month));
            QDir().mkpath(out);
            const CliRun r = run(exportArgs(out, month));
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            (month == 11 ? november : december) = filesOf(out);
        }
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }

    static QStringList exportArgs(const QString& out, int month = 12,
                                  const QString& iniPath = QString()) {
        return {"export",
                "--ini",
                iniPath.isEmpty() ? ini : iniPath,
                "--entity",
                "01",
                "--month",
                QStringLiteral("%1").arg(month, 2, 10, QChar(u'0')),
                "--yes",
                "--orgao",
                "1",
                "--unidade",
                "1",
                "--out",
                out};
    }
    static QString inst() { return dir->filePath("inst"); }
    static QString errolog() { return inst() + "/ARQ2024/ERROLOG.XML"; }

    static void execute(const QString& sql) {
        TDM dm(ini);
        dm.connectCurrent();
        db::Transaction tr(dm.Conexao);
        db::Query(tr, sql).execute();
        tr.commit();
    }
    static Value scalar(const QString& sql) {
        TDM dm(ini);
        dm.connectCurrent();
        db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
        return db::scalar(tr, sql);
    }
    static Value lock() { return scalar("SELECT TRAVADIARIO FROM CADCLI"); }
    // No lock at all: a clean run then sets the daily lock (to the end of the
    // current month), so that its absence shows a run that did not end well.
    static void clearLock() { execute("UPDATE CADCLI SET TRAVADIARIO = NULL, TRAVA = NULL"); }

    // A folder of its own for a case, empty.
    static QString freshFolder(const QString& name) {
        const QString f = dir->filePath(name);
        QDir(f).removeRecursively();
        QDir().mkpath(f);
        return f;
    }

    static inline QTemporaryDir* dir = nullptr;
    static inline QString ini;
    static inline Files november, december;
};

// Every file in the folder is November's or December's, whole; the listing
// says which; nothing else (no temporary file, no lock file) is left.
void expectEachFileWhole(const Files& now, const Files& before, const Files& after,
                         const QString& stdoutText) {
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_TRUE(before.contains(it.key()) || after.contains(it.key()));
        EXPECT_TRUE(*it == before.value(it.key()) || *it == after.value(it.key()))
            << "neither the previous file nor the new one";
    }
    for (const Listed& row : listing(stdoutText)) {
        SCOPED_TRACE(row.name.toStdString());
        const QString name = fileNamed(now, row.name);
        ASSERT_FALSE(name.isEmpty()) << "listed but not on disk";
        // Listed as generated: the new file; with errors: the previous one.
        EXPECT_EQ(now.value(name), (row.generated ? after : before).value(name));
    }
}

TEST_F(CliFaults, AStopSignalAtAnyMomentStopsTheRunCleanly) {
    std::random_device seed;
    const unsigned s = seed();
    SCOPED_TRACE(testing::Message() << "seed " << s);
    std::mt19937 random(s);
    // How long a run takes now, from its handlers to its end: the moments are
    // drawn over that span.
    int runMs = 0;
    {
        const QString out = freshFolder("sinal");
        copyFiles(november, out);
        clearLock();
        QElapsedTimer took;
        took.start();
        bool crashed = false;
        const CliRun clean = runSignalled(exportArgs(out), SIGTERM, 120000, &crashed);
        runMs = int(took.elapsed());
        ASSERT_EQ(clean.exitCode, 0) << clean.err.toStdString();
        ASSERT_EQ(filesOf(out), december);
        ASSERT_FALSE(lock().isNull());
    }
    std::uniform_int_distribution<int> moment(0, runMs);
    const struct {
        int signal;
        int runs;
    } stops[] = {{SIGTERM, 10}, {SIGINT, 6}, {SIGHUP, 4}};
    int stopped = 0;
    for (const auto& sig : stops) {
        for (int i = 0; i < sig.runs; ++i) {
            const int delay = moment(random);
            SCOPED_TRACE(testing::Message()
                         << "signal " << sig.signal << " after " << delay << " ms");
            const QString out = freshFolder("sinal");
            copyFiles(november, out);
            clearLock();
            bool crashed = false;
            const CliRun r = runSignalled(exportArgs(out), sig.signal, delay, &crashed);
            ASSERT_FALSE(crashed) << r.err.toStdString();
            ASSERT_TRUE(r.exitCode == 5 || r.exitCode == 0) << r.exitCode << "\n"
                                                            << r.err.toStdString();
            const bool success = r.exitCode == 0;
            stopped += !success;
            // The lock and the last message agree with the status.
            EXPECT_EQ(!lock().isNull(), success);
            EXPECT_EQ(r.err.contains("Arquivos Gerados com Sucesso!"), success)
                << r.err.toStdString();
            EXPECT_FALSE(r.err.contains("connection shutdown")) << r.err.toStdString();
            const Files now = filesOf(out);
            expectEachFileWhole(now, november, december, r.out);
            if (success) {
                EXPECT_EQ(now, december);
            }
            // The log is whole, whichever run wrote it.
            EXPECT_NO_THROW(datapacket::load(errolog()));
        }
    }
    // The moments fall inside the run: some runs at least were stopped.
    EXPECT_GT(stopped, 0);
}

TEST_F(CliFaults, AStopSignalDuringTheTrialBalanceKeepsTheStoredOne) {
    // The balance of every entity (type 1) replaces every row of the period
    // but entity 0's: a marker row is gone once a calculation was stored.
    const QStringList args = {"balancete", "--ini", ini, "--month", "12", "--type", "1"};
    ASSERT_EQ(run(args).exitCode, 0);
    const qint64 rows =
        scalar("SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE MES = 12 AND UG <> 0").toInt();
    QElapsedTimer took;
    took.start();
    ASSERT_EQ(run(args).exitCode, 0);
    const int ms = int(took.elapsed());
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> moment(0, ms);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGTERM, SIGTERM, SIGINT}) {
        const int delay = moment(random);
        SCOPED_TRACE(testing::Message() << "signal " << signal << " after " << delay << " ms");
        execute("INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO) VALUES (12, 77, 'MARCA')");
        bool crashed = false;
        const CliRun r = runSignalled(args, signal, delay, &crashed);
        ASSERT_FALSE(crashed) << r.err.toStdString();
        ASSERT_TRUE(r.exitCode == 5 || r.exitCode == 0) << r.exitCode << r.err.toStdString();
        const bool marker =
            scalar("SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE MES = 12 AND UG = 77").toInt() == 1;
        if (r.exitCode == 5) {
            EXPECT_TRUE(marker) << "a stopped calculation stored something";
            EXPECT_TRUE(r.err.contains("Cálculo do balancete interrompido!"))
                << r.err.toStdString();
            execute("DELETE FROM CONPLA_TCE_MES WHERE UG = 77");
        } else {
            EXPECT_FALSE(marker);
            EXPECT_EQ(r.out, QString::number(rows) + u'\n');
        }
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM CONPLA_TCE_MES WHERE MES = 12 AND UG <> 0").toInt(),
                  rows);
    }
}

TEST_F(CliFaults, RevenueBodyAndUnitAreCheckedAsTheWindowDoes) {
    const QString out = freshFolder("orgao");
    clearLock();
    const struct {
        const char* option;
        const char* value;
    } cases[] = {{"--orgao", "abc"},         {"--orgao", "123"},  {"--orgao", "-1"},
                 {"--orgao", "99999999999"}, {"--orgao", ""},     {"--unidade", "1a"},
                 {"--unidade", " 7"},        {"--unidade", "007"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " '" + c.value + "'");
        QStringList args = exportArgs(out);
        args[args.indexOf(c.option) + 1] = QString::fromUtf8(c.value);
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        EXPECT_TRUE(
            r.err.contains(QString::fromUtf8(c.option) + " deve ter um ou dois dígitos (0 a 99)"))
            << r.err.toStdString();
        EXPECT_TRUE(filesOf(out).isEmpty());
        EXPECT_TRUE(lock().isNull());
    }
    // Both widths the window takes.
    const CliRun ok = run(QStringList{"export", "--ini", ini, "--entity", "01", "--month", "03",
                                      "--orgao", "09", "--unidade", "7", "--check"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
}

TEST_F(CliFaults, AnUnusableIniIsRefusedNamingIt) {
    QByteArray demoIni;
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        demoIni = f.readAll();
    }
    const QByteArray keys = demoIni.mid(demoIni.indexOf('\n') + 1); // without "[SIRCA]"
    const struct {
        const char* name;
        QByteArray bytes;
        const char* fault;
    } cases[] = {
        {"empty", "", "Falta a seção [SIRCA]"},
        {"garbage",
         QByteArray("\x7f"
                    "ELF\x02\x01\x01\x00 lixo",
                    14),
         "Falta a seção [SIRCA]"},
        {"keys outside [SIRCA]", keys, "Falta a seção [SIRCA]"},
        {"keys in another section", "[SIRCA_8]\n" + keys, "Falta a seção [SIRCA]"},
        {"empty database folder", QByteArray(demoIni).replace(QFile::encodeName(inst() + "/"), ""),
         "Caminho_Base_Dados está vazio"},
        {"Windows path on Linux",
         QByteArray(demoIni).replace(QFile::encodeName(inst() + "/"), "C:\\SIRCA_8\\"),
         "não é uma pasta deste computador"},
    };
    const QString folder = freshFolder("ini");
    const QString bad = folder + "/sirca.ini";
    const QString out = folder + "/saida";
    QDir().mkpath(out);
    clearLock();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        const QList<QStringList> commands = {
            exportArgs(out, 12, bad),
            {"balancete", "--ini", bad, "--month", "3", "--type", "2"},
            {"info", "--ini", bad},
        };
        for (const QStringList& args : commands) {
            SCOPED_TRACE(args.first().toStdString());
            // Run from the demo's folder: a relative path would find its database.
            QProcess p;
            p.setWorkingDirectory(inst());
            p.start(QStringLiteral(SIGAP_CLI_PATH), args);
            p.waitForFinished(60000);
            const QString err = QString::fromUtf8(p.readAllStandardError());
            EXPECT_EQ(p.exitCode(), 3) << err.toStdString();
            EXPECT_TRUE(err.contains(bad)) << err.toStdString();
            EXPECT_TRUE(err.contains(QString::fromUtf8(c.fault))) << err.toStdString();
            EXPECT_FALSE(err.contains("network request")) << err.toStdString();
        }
        EXPECT_TRUE(filesOf(out).isEmpty());
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  (QStringList{"saida", "sirca.ini"}));
        EXPECT_TRUE(lock().isNull());
    }
}

TEST_F(CliFaults, AByteOrderMarkOrAFolderWithoutItsSeparatorIsFine) {
    QByteArray demoIni;
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        demoIni = f.readAll();
    }
    const QString folder = freshFolder("ini-ok");
    const QString good = folder + "/sirca.ini";
    for (const QByteArray& bytes :
         {"\xEF\xBB\xBF" + demoIni, QByteArray(demoIni).replace(QFile::encodeName(inst() + "/"),
                                                                QFile::encodeName(inst()))}) {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        f.close();
        const CliRun r = run({"export", "--ini", good, "--entity", "01", "--month", "03", "--orgao",
                              "1", "--unidade", "1", "--groups", "complementares", "--check"});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains("ORGAO.XML")) << r.out.toStdString();
    }
}

TEST_F(CliFaults, TheDatabaseOfAnotherYearIsRefused) {
    // Ano=2024, but in ARQ2024 the database of 2023.
    const QString other = freshFolder("outro-ano");
    QDir().mkpath(other + "/ARQ2024");
    ASSERT_TRUE(QFile::copy(inst() + "/ARQ2023/SIRCA2023.FDB", other + "/ARQ2024/SIRCA2024.FDB"));
    const QString otherIni = other + "/sirca.ini";
    QFile f(otherIni);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[SIRCA]\r\nAno=2024\r\nServidor=\r\nCaminho_Base_Dados=%1/\r\n"
                           "Diretorio_Servidor=%1/\r\n")
                .arg(other)
                .toUtf8());
    f.close();
    for (const QStringList& args :
         {QStringList{"export", "--ini", otherIni, "--entity", "01", "--month", "12", "--yes",
                      "--orgao", "1", "--unidade", "1"},
          QStringList{"balancete", "--ini", otherIni, "--month", "12", "--type", "2"}}) {
        SCOPED_TRACE(args.first().toStdString());
        const CliRun r = run(args);
        EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("é do exercício 2023, mas o arquivo de configuração " +
                                   otherIni + " indica Ano=2024"))
            << r.err.toStdString();
    }
    // Nothing written: no automatic folder, no log.
    EXPECT_FALSE(QFileInfo::exists(other + "/SIGAP"));
    EXPECT_FALSE(QFileInfo::exists(other + "/ARQ2024/ERROLOG.XML"));
}

TEST_F(CliFaults, InfoCreatesNoFolder) {
    const QString folder = freshFolder("info");
    QFile f(folder + "/sirca.ini");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The databases of the demo, and a local folder of its own.
    f.write(QStringLiteral("[SIRCA]\r\nAno=2024\r\nServidor=\r\nCaminho_Base_Dados=%1/\r\n"
                           "Diretorio_Servidor=%2/local/\r\n")
                .arg(inst(), folder)
                .toUtf8());
    f.close();
    const CliRun ok = run({"info", "--ini", folder + "/sirca.ini"});
    EXPECT_EQ(ok.exitCode, 0) << ok.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + "/local"));
    // Nor when the connection fails.
    QFile::rename(folder + "/sirca.ini", folder + "/x");
    QFile g(folder + "/sirca.ini");
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(QStringLiteral("[SIRCA]\r\nAno=2030\r\nCaminho_Base_Dados=%1/\r\n"
                           "Diretorio_Servidor=%1/\r\n")
                .arg(folder)
                .toUtf8());
    g.close();
    const CliRun failed = run({"info", "--ini", folder + "/sirca.ini"});
    EXPECT_EQ(failed.exitCode, 3);
    EXPECT_TRUE(failed.err.contains("SIRCA2030.FDB não foi encontrada"))
        << failed.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder + "/SIGAP"));
}

TEST_F(CliFaults, AReportPathThatCannotBeWrittenIsRefusedBeforeTheRun) {
    const QString out = freshFolder("pdf");
    clearLock();
    for (const QString& pdf : {dir->filePath("nao-existe/log.pdf"), out}) {
        SCOPED_TRACE(pdf.toStdString());
        const CliRun r = run(exportArgs(out) + QStringList{"--log-pdf", pdf});
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("--log-pdf: não é possível gravar")) << r.err.toStdString();
        EXPECT_TRUE(filesOf(out).isEmpty());
        EXPECT_TRUE(lock().isNull());
    }
}

TEST_F(CliFaults, AnEntityThatDoesNotExistIsSaidSo) {
    const CliRun r = run({"export", "--ini", ini, "--entity", "42", "--month", "03", "--orgao", "1",
                          "--unidade", "1", "--check"});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_TRUE(r.err.contains("A entidade 42 não existe no cadastro de entidades"))
        << r.err.toStdString();
}

TEST_F(CliFaults, ADatabaseHeldByAnotherProgramIsSaidSo) {
    const QString database = inst() + "/ARQ2024/SIRCA2024.FDB";
    const int fd = ::open(QFile::encodeName(database).constData(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    const CliRun r = run(exportArgs(freshFolder("preso")));
    ::close(fd);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains("A base de dados " + database + " está aberta por outro programa"))
        << r.err.toStdString();
}

// Two installations, one output folder: the second run is refused while the
// first holds the folder, and the folder ends with the first run's files only.
TEST_F(CliFaults, TwoRunsIntoOneFolderCannotMix) {
    const CliRun other = run({"demo", dir->filePath("outra")});
    ASSERT_EQ(other.exitCode, 0) << other.err.toStdString();
    const QString otherIni = other.out.trimmed();
    const QString out = freshFolder("compartilhada");
    clearLock();

    QProcess first;
    first.start(QStringLiteral(SIGAP_CLI_PATH), exportArgs(out));
    ASSERT_TRUE(first.waitForStarted());
    // Held from before its first file until its end: catch it there.
    QElapsedTimer waited;
    waited.start();
    bool held = false;
    while (!held && first.state() == QProcess::Running && waited.elapsed() < 60000) {
        held = QDir(out).entryList(QDir::Files | QDir::Hidden).contains(".sigap-geracao.lock");
        if (!held) QThread::usleep(200);
    }
    ASSERT_TRUE(held) << "the first run never held the folder";
    ::kill(pid_t(first.processId()), SIGSTOP);

    const CliRun second = run(exportArgs(out, 12, otherIni));
    ::kill(pid_t(first.processId()), SIGCONT);
    EXPECT_EQ(second.exitCode, 4) << second.err.toStdString();
    EXPECT_TRUE(second.err.contains("A pasta " + out +
                                    "/ está sendo usada por outra geração de "
                                    "arquivos"))
        << second.err.toStdString();
    EXPECT_TRUE(second.out.isEmpty());

    ASSERT_TRUE(first.waitForFinished(120000));
    EXPECT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
    // The lock file is gone with the run that held it, never listed.
    EXPECT_EQ(filesOf(out), december);
    EXPECT_FALSE(QString::fromUtf8(first.readAllStandardOutput()).contains(".sigap"));
}

TEST_F(CliFaults, AReadOnlyOutputFolderIsRefusedBeforeAnythingIsWritten) {
    const QString out = freshFolder("somente-leitura");
    copyFiles(november, out);
    clearLock();
    CliRun r;
    if (geteuid() == 0) {
        // Root writes anywhere: a read-only mount of the folder instead.
        QStringList args;
        for (const QString& a : exportArgs(out))
            args << quoted(a);
        const std::optional<CliRun> ns = inMountNamespace(
            QStringLiteral("mount --bind %1 %1 && mount -o remount,ro,bind %1 && exec %2 %3")
                .arg(quoted(out), quoted(SIGAP_CLI_PATH), args.join(u' ')));
        if (!ns) GTEST_SKIP() << "no mount namespace here";
        r = *ns;
    } else {
        ASSERT_TRUE(QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        r = run(exportArgs(out));
        QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
    }
    EXPECT_EQ(r.exitCode, 4) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Não foi possível reservar a pasta " + out)) << r.err.toStdString();
    EXPECT_EQ(filesOf(out), november);
    EXPECT_TRUE(lock().isNull());
}

// The disk fills up in the middle of the run: the files that fit are whole
// and listed as generated, the others listed with errors and absent, the log
// says why, and the lock is not set.
TEST_F(CliFaults, AFullDiskNeverReportsSuccess) {
    const QString out = freshFolder("tmpfs");
    const QString copy = freshFolder("tmpfs-copia");
    clearLock();
    QStringList args;
    for (const QString& a : exportArgs(out))
        args << quoted(a);
    // The folder is a 400 KB disk; what is on it is copied out before the
    // namespace (and the disk) goes.
    const std::optional<CliRun> ns = inMountNamespace(
        QStringLiteral("mount -t tmpfs -o size=400k tmpfs %1 || exit 99; %2 %3; rc=$?; "
                       "cp -a %1/. %4/; exit $rc")
            .arg(quoted(out), quoted(SIGAP_CLI_PATH), args.join(u' '), quoted(copy)));
    if (!ns) GTEST_SKIP() << "no mount namespace here";
    const CliRun& r = *ns;
    ASSERT_NE(r.exitCode, 99) << r.err.toStdString();
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("ERRO: Existem Arquivos Gerados com Erro!")) << r.err.toStdString();
    EXPECT_TRUE(lock().isNull());

    const Files now = filesOf(copy);
    int failed = 0;
    for (const Listed& row : listing(r.out)) {
        SCOPED_TRACE(row.name.toStdString());
        const QString name = fileNamed(now, row.name);
        if (row.generated) {
            ASSERT_FALSE(name.isEmpty());
            EXPECT_EQ(now.value(name), december.value(name));
            EXPECT_EQ(parseError(now.value(name)), QString());
        } else {
            ++failed;
            EXPECT_TRUE(name.isEmpty()) << "a failed file is on disk";
        }
    }
    EXPECT_GT(failed, 0);
    EXPECT_EQ(now.size(), listing(r.out).size() - failed); // nothing else on the disk
    // Each failed file is logged with the system's reason.
    const RecordSet log = datapacket::load(errolog());
    int full = 0;
    for (qsizetype i = 0; i < log.rowCount(); ++i)
        full += log.text(i, "DESCRICAO").contains(qt_error_string(ENOSPC));
    EXPECT_EQ(full, failed);
}

// A disk with no byte free refuses the run before anything is written, with
// the system's reason, not a hint about permissions.
TEST_F(CliFaults, AFullDiskIsToldAsSuch) {
    const QString out = freshFolder("tmpfs-cheio");
    clearLock();
    QStringList args;
    for (const QString& a : exportArgs(out))
        args << quoted(a);
    const std::optional<CliRun> ns =
        inMountNamespace(QStringLiteral("mount -t tmpfs -o size=64k tmpfs %1 || exit 99; "
                                        "dd if=/dev/zero of=%1/enche bs=4k 2>/dev/null; exec %2 %3")
                             .arg(quoted(out), quoted(SIGAP_CLI_PATH), args.join(u' ')));
    if (!ns) GTEST_SKIP() << "no mount namespace here";
    const CliRun& r = *ns;
    ASSERT_NE(r.exitCode, 99) << r.err.toStdString();
    EXPECT_EQ(r.exitCode, 4) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("Não foi possível reservar a pasta " + out)) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(qt_error_string(ENOSPC))) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains("permissão")) << r.err.toStdString();
    EXPECT_TRUE(lock().isNull());
}

} // namespace
