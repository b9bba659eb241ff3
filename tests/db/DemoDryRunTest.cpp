// A dry run (--check) computes the trial balance its files read, but leaves
// the stored one as it was: the accountant may be comparing it, or have
// recalculated another period on purpose.
#include "db/DemoExport.h"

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
