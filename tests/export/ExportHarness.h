#pragma once

#include "export/run/ExportRun.h"
#include "support/TestInstallation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <ostream>

// Runs chosen generators of the export on a test installation and reads back
// what they wrote.
namespace sigap::test {

class ListPort : public ExportPort {
public:
    QList<FileRow> rows;
    QStringList messages;
    bool stop = false;
    qint64 stopAtRow = -1; // "Cancela&r" once the current file reaches this row
    void message(const QString&, const QString& text, Icon) override { messages << text; }
    bool ask(const QString&, const QString&) override { return true; }
    bool stopRequested() const override { return stop; }
    void fileAdded(int index, const FileRow& row) override { rows.insert(index, row); }
    void fileUpdated(int index, const FileRow& row) override { rows[index] = row; }
    void fileProgress(qint64 done, qint64) override {
        if (done == stopAtRow) stop = true;
    }
};

// A log entry as the tests compare it.
struct Entry {
    QString arquivo;
    qint64 linha;
    QString descricao;
    QString resolver;
    friend bool operator==(const Entry&, const Entry&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Entry& e) {
        return os << e.arquivo.toStdString() << " #" << e.linha << " [" << e.descricao.toStdString()
                  << "] [" << e.resolver.toStdString() << "]";
    }
};

// The supplier with bad data has a CPF whose check digits are wrong: the run
// reads its files back and logs it where it appears, "Registro N, field (linha L)".
inline const QString kBadCpf =
    QStringLiteral("Registro %1: CPF \"12345678900\" com dígitos verificadores errados");
inline const QString kSuppliers =
    QStringLiteral("MÓDULO CONTAS - MENU CADASTROS AUXILIARES - FORNECEDORES");

inline QList<Entry> entries(const RecordSet& log) {
    QList<Entry> out;
    for (qsizetype r = 0; r < log.rowCount(); ++r)
        out.append({log.text(r, "ARQUIVO"), log.value(r, "LINHA").toInt(), log.text(r, "DESCRICAO"),
                    log.text(r, "RESOLVER")});
    return out;
}

inline QList<Entry> entriesOf(const RecordSet& log, const QString& arquivo) {
    QList<Entry> out;
    for (const Entry& e : entries(log))
        if (e.arquivo == arquivo) out.append(e);
    return out;
}

inline QByteArray readAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

// A reviewed SIGAP file kept next to the tests.
inline QByteArray expectedFile(const QString& name) {
    const QByteArray bytes = readAll(QStringLiteral(SIGAP_TESTS_DIR "/export/expected/") + name);
    EXPECT_FALSE(bytes.isEmpty()) << "missing expected file " << name.toStdString();
    return bytes;
}

// The values of one tag in a written file, element by element.
inline QStringList tagValues(const QByteArray& file, const QString& tag) {
    QStringList values;
    const QRegularExpression re("<" + tag + ">(.*)</" + tag + ">\r\n");
    for (auto it = re.globalMatch(QString::fromLatin1(file)); it.hasNext();)
        values << it.next().captured(1);
    return values;
}

// One field of a record set, row by row.
inline QStringList column(const RecordSet& set, const QString& field) {
    QStringList out;
    for (qsizetype r = 0; r < set.rowCount(); ++r)
        out << set.text(r, field);
    return out;
}

// The request of the engine's own tests: March of the prefeitura, the
// complementary group, body 1 and unit 2, written into the installation's
// "saida" folder (created here).
inline ExportRequest engineRequest(const TestInstallation& inst) {
    ExportRequest req;
    req.outputFolder = inst.dir() + "/saida/";
    QDir().mkpath(req.outputFolder);
    req.entityItem = "01 - PREFEITURA MUNICIPAL DE TESTE";
    req.monthItem = "03 - MARÇO";
    req.groups = {false, true, false, false};
    req.orgao = "1";
    req.unidade = "2";
    return req;
}

class ExportHarness {
public:
    explicit ExportHarness(const QString& data) : inst(data), req(engineRequest(inst)) {
        out = req.outputFolder;
        // run() ticks the groups of the generators it runs.
        req.groups = {};
        req.orgao = "2";
        req.unidade = "1";
        // The cross-file checks have tests of their own; samples keep
        // reinforcements and auxiliary files that would stop these runs.
        req.preRunCheck = {};
        req.postRunAnalysis = {};
    }

    // Runs only the named generators; their groups are ticked.
    ExportResult run(const QStringList& generators) { return runStoppingAt(-1, generators); }

    // The same, the user pressing "Cancela&r" once the current file reaches `row`.
    ExportResult runStoppingAt(qint64 row, const QStringList& generators) {
        req.generators.clear();
        req.groups = {};
        for (const QString& g : generators) {
            req.generators.insert(g, builtInGenerators().value(g));
            for (const RunStep& s : runSteps())
                if (s.generator == g) req.groups[size_t(s.group)] = true;
        }
        port = ListPort();
        port.stopAtRow = row;
        return gerar(inst.dm(), port, req);
    }

    // A run whose outcome agrees with its log: a clean log is a success.
    ExportResult runAgreeingWithLog(const QStringList& generators) {
        const ExportResult r = run(generators);
        EXPECT_EQ(r.outcome, r.log.isEmpty() ? ExportResult::Outcome::Success
                                             : ExportResult::Outcome::WithErrors)
            << port.messages.join('\n').toStdString();
        return r;
    }

    QByteArray written(const QString& root) const { return readAll(out + root + ".xml"); }
    QString programFile(const QString& name) const { return inst.dir() + "/" + name; }

    TestInstallation inst;
    QString out;
    ExportRequest req;
    ListPort port;
};

// A generator whose run is stopped: the file it writes, and the auxiliary
// record-set file it leaves in the program folder.
struct StopCase {
    const char* generator;
    const char* root;
    const char* auxiliary;
};

// A stop at the third row writes neither the SIGAP file nor the auxiliary
// file: the older ones stay whole (the auxiliary one for the checks), and the
// file is listed with errors.
inline void expectStopKeepsTheOlderFiles(const QString& data, const StopCase& c) {
    SCOPED_TRACE(c.generator);
    ExportHarness h(data);
    writeBytes(h.out + c.root + ".xml", "older");
    writeBytes(h.programFile(c.auxiliary), "older");
    const ExportResult r = h.runStoppingAt(3, {c.generator});
    EXPECT_EQ(r.outcome, ExportResult::Outcome::Stopped);
    EXPECT_EQ(readAll(h.out + c.root + ".xml"), "older");
    EXPECT_EQ(readAll(h.programFile(c.auxiliary)), "older");
    ASSERT_EQ(h.port.rows.size(), 1);
    EXPECT_EQ(h.port.rows[0].status, FileRow::Status::WithErrors);
}

} // namespace sigap::test
