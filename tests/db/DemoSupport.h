#pragma once

#include "data/Amount.h"
#include "data/Firebird.h"
#include "data/Paths.h"
#include "db/demo/Demo.h"
#include "support/PrintQString.h"
#include "support/ScriptedPort.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace sigap::test {

// A demo installation in a temporary folder.
struct Made {
    QTemporaryDir dir;
    QString ini;
    qint64 msecs = 0;
};

// The folder has an accent so that sirca.ini must hold it in the host's code page.
// The faults a demo is made with: those of --faults, --log-faults, --cross-faults,
// --balance-faults or --restos-faults.
enum class FaultSet { Stops, LogEntries, CrossChecks, Balance, Restos };

// With `faults`, the demo of `set` and what it seeded.
inline std::unique_ptr<Made> make(int scale, quint64 seed = demo::Options().seed,
                                  QList<demo::Fault>* faults = nullptr,
                                  FaultSet set = FaultSet::Stops) {
    auto m = std::make_unique<Made>();
    ScriptedPort port;
    demo::Options o;
    o.dir = QDir(m->dir.path()).filePath(QStringLiteral("Demonstração/SIRCA_8"));
    o.scale = scale;
    o.seed = seed;
    o.faults = faults != nullptr && set == FaultSet::Stops;
    o.logFaults = faults != nullptr && set == FaultSet::LogEntries;
    o.crossFaults = faults != nullptr && set == FaultSet::CrossChecks;
    o.balanceFaults = faults != nullptr && set == FaultSet::Balance;
    o.restosFaults = faults != nullptr && set == FaultSet::Restos;
    QElapsedTimer timer;
    timer.start();
    m->ini = demo::createInstallation(o, port, faults);
    m->msecs = timer.elapsed();
    return m;
}

// One exercise database of a demo, read as the export reads it.
class HostDb {
public:
    explicit HostDb(const QString& database) {
        db::ConnectionSettings s;
        s.database = database;
        conn_.open(s);
    }

    db::Value one(const QString& sql, const db::Params& params = {}) {
        db::Transaction tr(conn_, db::Transaction::Mode::ReadOnly);
        return db::scalar(tr, sql, params);
    }
    // A sum as the export compares it: rounded to cents, null as zero.
    Amount amount(const QString& sql, const db::Params& params = {}) {
        const db::Value v = one(sql, params);
        return v.toAmountOrZero().rounded(2);
    }
    // Every row as text, for the checks that must find none.
    QStringList rows(const QString& sql, const db::Params& params = {}) {
        db::Transaction tr(conn_, db::Transaction::Mode::ReadOnly);
        db::Query q(tr, sql);
        q.open(params);
        QStringList out;
        while (q.next()) {
            QStringList cells;
            for (const db::Value& v : q.row())
                cells << v.toString();
            out << cells.join(u'|');
        }
        return out;
    }
    int year() { return one("select MEXER from CADCLI").toString().toInt(); }

private:
    db::Connection conn_;
};

// The scale-1 demo made once per test program for the checks that only read it.
class DemoTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        if (!demo_) demo_ = make(1);
    }
    // The database of the exercise, or of the year before.
    static QString databaseOf(bool current) {
        const PathResolver paths(demo_->ini);
        return current ? paths.currentDatabase() : paths.previousDatabase();
    }

protected:
    static inline std::unique_ptr<Made> demo_;
};

} // namespace sigap::test
