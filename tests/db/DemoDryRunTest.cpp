// The trial balance a run reads is computed before the verification file, and
// stored only by a real run that gets that far. A dry run (--check) computes
// it but leaves the stored one as it was: the accountant may be comparing it,
// or have recalculated another period on purpose.
#include "balance/TrialBalance.h"
#include "db/DemoExport.h"
#include "support/ScriptedPort.h"

#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::test;

namespace {

QStringList storedBalance(TDM& dm) {
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, "SELECT MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, SALDO_FINAL "
                    "FROM CONPLA_TCE_MES ORDER BY MES, UG, BALCO");
    q.open();
    QStringList rows;
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < 7; ++i)
            row << q.value(i).toString();
        rows << row.join(u' ');
    }
    return rows;
}

// Stops the run as the file `name` is listed.
class StopAtFile : public RecordingPort {
public:
    explicit StopAtFile(QString name) : name_(std::move(name)) {}
    void fileAdded(int, const FileRow& row) override {
        if (row.name == name_) stop_ = true;
    }
    bool stopRequested() const override { return stop_; }

private:
    QString name_;
    bool stop_ = false;
};

// No rows stored for December, one left over from before.
void staleDecember(TDM& dm) {
    db::Transaction tr = dm.startTransaction();
    db::Query(tr, "DELETE FROM CONPLA_TCE_MES WHERE MES = 12").execute();
    db::Query(tr, "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, "
                  "SALDO_FINAL) VALUES (12, 1, '999999999999999', 1, 0, 0, 1)")
        .execute();
    tr.commit();
}

QMap<QString, QString> listing(const ExportResult& r) {
    QMap<QString, QString> out;
    for (const FileRow& f : r.files)
        out[f.name] = f.rows;
    return out;
}

} // namespace

TEST(DemoDryRun, ReadsTheBalanceItComputesAndStoresNothing) {
    const auto demo = make(1);
    TDM dm(demo->ini);
    dm.connectCurrent();
    // A stale period: no rows stored for November, one left over from before.
    {
        db::Transaction tr = dm.startTransaction();
        db::Query(tr, "DELETE FROM CONPLA_TCE_MES WHERE MES = 11").execute();
        db::Query(tr, "INSERT INTO CONPLA_TCE_MES (MES, UG, BALCO, SALDO_INICIAL, DEBIT, CREDI, "
                      "SALDO_FINAL) VALUES (11, 1, '999999999999999', 1, 0, 0, 1)")
            .execute();
        tr.commit();
    }
    const QStringList before = storedBalance(dm);

    RecordingPort dryPort;
    const ExportResult dry =
        exportEntity01(demo->ini, 11, QStringLiteral("all"), true, QString(), dryPort);
    ASSERT_EQ(dry.outcome, ExportResult::Outcome::Success) << dry.message;
    EXPECT_EQ(storedBalance(dm), before) << "the dry run changed the stored balance";

    // The files of the dry run are those a real run writes from a fresh balance.
    QTemporaryDir out;
    RecordingPort realPort;
    const ExportResult real =
        exportEntity01(demo->ini, 11, QStringLiteral("all"), false, out.path() + u'/', realPort);
    ASSERT_EQ(real.outcome, ExportResult::Outcome::Success) << real.message;
    EXPECT_NE(storedBalance(dm), before);
    const auto rows = listing(dry);
    EXPECT_EQ(rows, listing(real));
    EXPECT_GT(rows.value(QStringLiteral("BALANCETEVERIFICACAO.XML")).toInt(), 1)
        << "the dry run read the stale rows";
}

TEST(DemoRunBalance, StoredOnlyByARunThatReachesTheVerificationFile) {
    const auto demo = make(1);
    TDM dm(demo->ini);
    dm.connectCurrent();
    staleDecember(dm);
    const QStringList stale = storedBalance(dm);

    // Stopped at the file before it: the balance computed meanwhile is not kept.
    for (const char* file : {"EMPENHO.XML", "BALANCETEDESPESA.XML"}) {
        SCOPED_TRACE(file);
        QTemporaryDir out;
        StopAtFile port{QString::fromLatin1(file)};
        const ExportResult r =
            exportEntity01(demo->ini, 12, QStringLiteral("all"), false, out.path() + u'/', port);
        EXPECT_EQ(r.outcome, ExportResult::Outcome::Stopped) << r.message;
        EXPECT_EQ(storedBalance(dm), stale);
    }

    // A run that gets there stores the balance it wrote: the same rows as the
    // window's calculation.
    QTemporaryDir out;
    RecordingPort port;
    const ExportResult r =
        exportEntity01(demo->ini, 12, QStringLiteral("all"), false, out.path() + u'/', port);
    ASSERT_EQ(r.outcome, ExportResult::Outcome::Success) << r.message;
    const QStringList exported = storedBalance(dm);
    EXPECT_FALSE(exported.join(u'\n').contains(QStringLiteral("999999999999999")));
    test::ScriptedPort quiet;
    ASSERT_TRUE(
        balance::calculaBalancete(dm, quiet, 12, balance::BalanceType::Isolado, "01").stored());
    EXPECT_EQ(storedBalance(dm), exported);
}
