// The export reads its files back as `sigap validate` does before it sets the
// lock. Host texts holding every byte give files that validate clean; for the
// clean demo and every fault set, whatever the validator finds in the files of
// a run is in the run's own log, and such a run sets no lock.
#include "data/DataModule.h"
#include "db/DemoExport.h"
#include "db/DemoSupport.h"
#include "export/validate/Validation.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::test;

namespace {

using Outcome = ExportResult::Outcome;

QString problemLine(const validate::Problem& p) {
    return QStringLiteral("%1 #%2 %3: %4").arg(p.file).arg(p.row).arg(p.field, p.description);
}

// Every problem the validator finds in the folder is in the log, at its file
// and row (in the generator's words when it logged the record itself); a run
// with any sets no lock.
void expectEveryProblemLogged(const QString& folder, int year, const ExportResult& r,
                              const QString& lockBefore, const QString& lockAfter) {
    validate::Options options;
    options.year = year;
    validate::Report report;
    try {
        report = validate::validateFolder(folder, options);
    } catch (const Error& e) {
        // A run stopped before its first file leaves nothing to read back.
        EXPECT_NE(r.outcome, Outcome::Success) << e.message().toStdString();
        EXPECT_EQ(lockAfter, lockBefore);
        return;
    }
    QSet<QString> logged;
    for (qsizetype i = 0; i < r.log.rowCount(); ++i)
        logged << r.log.text(i, "ARQUIVO") + u'#' + r.log.value(i, "LINHA").toString() + u'#' +
                      r.log.text(i, "DESCRICAO");
    for (const validate::Problem& p : report.problems) {
        const QString listed = validate::layoutOfFile(p.file)->listedName;
        const QString at = listed + u'#' + QString::number(p.row) + u'#';
        EXPECT_TRUE(std::any_of(logged.cbegin(), logged.cend(),
                                [&](const QString& l) { return l.startsWith(at); }))
            << "found, not logged: " << problemLine(p);
    }
    if (!report.problems.isEmpty()) {
        EXPECT_NE(r.outcome, Outcome::Success);
        EXPECT_EQ(lockAfter, lockBefore);
    }
}

QString lockOf(const QString& ini) {
    HostDb db(PathResolver(ini).currentDatabase());
    return db.one("select TRAVADIARIO from CADCLI").toString();
}

class DemoEveryByte : public OwnDemoTest<DemoEveryByte> {};

// Every byte value, 0x00 to 0xFF, in every text column of the demo wide
// enough for a name, an address or a history (codes and keys stay: those an
// index names, and those that hold only digits and separators): a window of
// 256 bytes twice over, moved along row by row.
TEST_F(DemoEveryByte, HostTextsOfEveryByteGiveFilesThatValidateClean) {
    {
        TDM dm(demo_->ini);
        dm.connectCurrent();
        QList<std::pair<QString, int>> columns;
        {
            db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
            db::Query q(
                tr,
                QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), "
                               "F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF "
                               "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                               "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                               "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS "
                               "NULL AND F.RDB$COMPUTED_BLR IS NULL AND F.RDB$FIELD_TYPE IN (14, "
                               "37) AND F.RDB$CHARACTER_LENGTH >= 20 AND NOT EXISTS (SELECT 1 "
                               "FROM RDB$INDEX_SEGMENTS S JOIN RDB$INDICES I ON I.RDB$INDEX_NAME "
                               "= S.RDB$INDEX_NAME WHERE I.RDB$RELATION_NAME = "
                               "RF.RDB$RELATION_NAME AND S.RDB$FIELD_NAME = RF.RDB$FIELD_NAME)"));
            q.open();
            while (q.next())
                columns.append({q.value(0).toString() + u'.' + q.value(1).toString(),
                                int(q.value(2).toInt())});
        }
        ASSERT_GT(columns.size(), 20);
        for (const auto& [column, length] : columns) {
            const QString table = column.section(u'.', 0, 0), field = column.section(u'.', 1);
            db::Transaction tr(dm.Conexao);
            // A column whose every value is digits and separators holds codes.
            db::Query(tr, QStringLiteral(
                              "EXECUTE BLOCK AS DECLARE J VARCHAR(512) CHARACTER SET NONE = ''; "
                              "DECLARE I INTEGER = 0; DECLARE N INTEGER = 0; DECLARE X INTEGER; "
                              "DECLARE K INTEGER; BEGIN "
                              "SELECT COUNT(*) FROM %1 WHERE %2 IS NOT NULL AND NOT (%2 SIMILAR "
                              "TO '[-0-9./ ]*') INTO :K; "
                              "IF (K > 0) THEN BEGIN "
                              "WHILE (I < 256) DO BEGIN J = J || ASCII_CHAR(I); I = I + 1; END "
                              "J = J || J; "
                              "FOR SELECT 1 AS UM FROM %1 INTO :X AS CURSOR C DO BEGIN "
                              "UPDATE %1 SET %2 = CAST(SUBSTRING(:J FROM 1 + MOD(:N * 37, 256) "
                              "FOR %3) AS VARCHAR(%3) CHARACTER SET NONE) WHERE CURRENT OF C; "
                              "N = N + 1; END END END")
                              .arg(table, field)
                              .arg(std::min(length, 256)))
                .execute();
            tr.commit();
        }
    }
    const QString lockBefore = lockOf(demo_->ini);
    for (const char* entity : {"01", "02"}) {
        SCOPED_TRACE(entity);
        const DecemberExport run(demo_->ini, QString::fromLatin1(entity));
        ASSERT_TRUE(run.result.outcome == Outcome::Success ||
                    run.result.outcome == Outcome::WithErrors ||
                    run.result.outcome == Outcome::Analysis)
            << run.result.message;
        validate::Options options;
        options.year = 2024;
        const validate::Report report = validate::validateFolder(run.out.path(), options);
        for (const validate::Problem& p : report.problems)
            ADD_FAILURE() << problemLine(p);
        expectEveryProblemLogged(run.out.path(), 2024, run.result, lockBefore, lockOf(demo_->ini));
    }
}

struct FaultCase {
    const char* name;
    std::optional<FaultSet> set;
};

class FaultSetReadBack : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultSetReadBack, WhatTheValidatorFindsIsLoggedAndSetsNoLock) {
    QList<demo::Fault> faults;
    const FaultCase& c = GetParam();
    const std::unique_ptr<Made> demo =
        c.set ? make(1, demo::Options().seed, &faults, *c.set) : make(1);
    QSet<int> months{12};
    for (const demo::Fault& f : faults)
        if (f.month > 0) months << f.month;
    for (const int month : months) {
        SCOPED_TRACE(month);
        QTemporaryDir out;
        RecordingPort port;
        const QString lockBefore = lockOf(demo->ini);
        const ExportResult r =
            exportEntity01(demo->ini, month, QStringLiteral("all"), false, out.path() + u'/', port);
        expectEveryProblemLogged(out.path(), 2024, r, lockBefore, lockOf(demo->ini));
    }
}

INSTANTIATE_TEST_SUITE_P(Demo, FaultSetReadBack,
                         ::testing::Values(FaultCase{"clean", std::nullopt},
                                           FaultCase{"faults", FaultSet::Stops},
                                           FaultCase{"log_faults", FaultSet::LogEntries},
                                           FaultCase{"cross_faults", FaultSet::CrossChecks},
                                           FaultCase{"balance_faults", FaultSet::Balance},
                                           FaultCase{"restos_faults", FaultSet::Restos}),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
