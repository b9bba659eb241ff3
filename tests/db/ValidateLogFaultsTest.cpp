// The demo of --log-faults exported month by month: the validation of each
// folder finds, at the same file and row, what the generators logged, and
// finds nothing they did not log. The rules of the catalogue and the checks of
// the generators are two readings of one set of rules; this keeps them one.
#include "db/DemoExport.h"
#include "db/DemoSupport.h"
#include "export/validate/Validation.h"

#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::test;

namespace {

class ValidateLogFaultsTest : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        if (!demo_) demo_ = make(1, demo::Options().seed, &faults_, FaultSet::LogEntries);
    }

protected:
    static inline std::unique_ptr<Made> demo_;
    static inline QList<demo::Fault> faults_;
};

// Logged, but not to be seen in the files: the funding-source check of the
// revenue balance and the liquidations without documents number the rows of
// their own queries, and a creditor of the legal-person type with a valid CPF
// is wrong only against the host's table.
bool notInTheFiles(const QString& file, const QString& description) {
    return file == u"BALANCETERECEITA.XML" ||
           description == u"Liquidação não possui comprovante informado." ||
           (file == u"CREDOR.XML" && description == u"CAMPO CNPJ DO CREDOR NÃO PODE SER VAZIO");
}

// Found by the validation only, as a consequence of a fault logged elsewhere:
// - the generators test a creditor's check digits in the creditor file alone;
//   the validation also tests them where commitments and liquidations name
//   the creditor;
// - a payment whose liquidation the generator could not find (logged at the
//   payment) no longer carries the key its financial payments name.
bool followsALoggedFault(const validate::Problem& p, bool paymentWithoutLiquidation) {
    if ((p.field == u"empCnpjCpf" || p.field == u"liqCnpjCpf") &&
        p.description.contains(u"com dígitos verificadores errados"))
        return true;
    return paymentWithoutLiquidation && p.field == u"pfiNumeroPagamento" &&
           p.description.endsWith(u"não está em PAGAMENTO.XML");
}

QString where(const QString& file, qint64 row) {
    return file + QStringLiteral(" #") + QString::number(row);
}

TEST_F(ValidateLogFaultsTest, TheValidationFindsWhatTheGeneratorsLog) {
    QSet<int> months;
    for (const demo::Fault& f : faults_)
        months << f.month;
    ASSERT_FALSE(months.isEmpty());
    for (int month : months) {
        SCOPED_TRACE(month);
        QTemporaryDir out;
        RecordingPort port;
        const ExportResult r =
            exportEntity(demo_->ini, QStringLiteral("01"), month,
                         QStringLiteral("negocios,complementares"), false, out.path() + u'/', port);
        // Every file written; the analysis after the run may have more to say.
        ASSERT_TRUE(r.outcome == ExportResult::Outcome::WithErrors ||
                    r.outcome == ExportResult::Outcome::Analysis)
            << r.message;

        QSet<QString> logged, skipped;
        bool paymentWithoutLiquidation = false;
        for (qsizetype i = 0; i < r.log.rowCount(); ++i) {
            const QString file = r.log.text(i, "ARQUIVO");
            const QString description = r.log.text(i, "DESCRICAO");
            const QString at = where(file, r.log.value(i, "LINHA").toInt());
            (notInTheFiles(file, description) ? skipped : logged) << at;
            paymentWithoutLiquidation =
                paymentWithoutLiquidation ||
                (file == u"PAGAMENTO.XML" &&
                 description.endsWith(u"NÃO ENCONTRADA NA TABELA DE LIQUIDAÇÃO"));
        }
        // The run reads its files back and logs what the validator finds, consequences of a
        // logged fault included: those must be found, though found alone they need no entry.
        QSet<QString> found, foundAll;
        validate::Options groupsRun;
        groupsRun.groups = {true, true, false, false};
        for (const validate::Problem& p :
             validate::validateFolder(out.path(), groupsRun).problems) {
            const QString at =
                where(layout(QFileInfo(p.file).completeBaseName()).listedName, p.row);
            foundAll << at;
            if (!followsALoggedFault(p, paymentWithoutLiquidation)) found << at;
        }

        for (const QString& at : logged)
            EXPECT_TRUE(foundAll.contains(at)) << "logged, not found: " << at;
        for (const QString& at : found)
            EXPECT_TRUE(logged.contains(at) || skipped.contains(at)) << "found, not logged: " << at;
    }
}

} // namespace
