// What the maintenance windows find on the demo: the clean demo's final lock
// and movements without a document type, the restos of --restos-faults as the
// restos window and its list show them, and the liquidation numbering of
// --cross-faults mended so that only the reinforcement remains.
#include "db/DemoExport.h"
#include "db/DemoSupport.h"
#include "export/run/CrossChecks.h"
#include "maintenance/AccountingLock.h"
#include "maintenance/FinancialDocTypes.h"
#include "maintenance/LiquidationNumbering.h"
#include "maintenance/ReleaseRequest.h"
#include "maintenance/RestosMaintenance.h"
#include "maintenance/RestosProblems.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::test;

namespace {

using Kind = demo::Fault::Kind;

// Which rows of the restos window show a problem, by their key.
QMap<qint64, QStringList> marked(TDM& dm) {
    const params::restos::Referencias refs = params::restos::leReferencias(dm);
    TableEditor rows(params::restos::definicao());
    rows.open(dm.Conexao);
    QMap<qint64, QStringList> out;
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        if (rows.value(r, "VADEM").toAmountOrZero() < Amount()) continue; // annulments follow
        QStringList problems;
        if (params::restos::unidadeComErro(rows.value(r, "CODLO_ANT").toString(), refs))
            problems << "unidade";
        if (params::restos::funcionalComErro(rows.value(r, "CFPRO_ANT").toString()))
            problems << "funcional";
        if (params::restos::categoriaComErro(rows.value(r, "CATEC_ANT").toString(), refs.contas))
            problems << "categoria";
        for (const char* f : {"FRI", "FRG", "FRC", "FONRO"})
            if (params::restos::fonteEmBranco(rows.value(r, f))) problems << QString::fromLatin1(f);
        if (!problems.isEmpty()) out.insert(rows.value(r, "PKEMP").toInt(), problems);
    }
    return out;
}

TEST_F(DemoTest, TheMaintenanceWindowsHaveWorkButNoFault) {
    TDM dm(demo_->ini);
    dm.connectCurrent();
    // The restos are classified, the liquidations numbered once.
    EXPECT_TRUE(marked(dm).isEmpty());
    EXPECT_TRUE(params::restos::listaDeProblemas(dm).isEmpty());
    EXPECT_TRUE(params::liquidacao::calcula(dm).empenhos.isEmpty());

    // Months up to November delivered: December goes back to November freely,
    // further back with the release key.
    const params::trava::Estado lock = params::trava::le(dm);
    EXPECT_EQ(lock.trava, QDate(lock.ano, 12, 31));
    EXPECT_EQ(lock.travaFinal, QDate(lock.ano, 11, 30));
    // The demo's own representative: sirca.ini holds only the public key, the
    // private key sits beside it, readable by its owner alone.
    const params::chave::Settings keys = params::chave::Settings::load(demo_->ini);
    EXPECT_TRUE(keys.segredo.isEmpty());
    EXPECT_TRUE(keys.chaveMestra.isEmpty());
    EXPECT_FALSE(params::chave::impedimento(keys));
    const QString privateKey =
        QFileInfo(demo_->ini).dir().filePath(QLatin1String(demo::kPrivateKeyFile));
    // Owner, group and others (the user bits repeat the owner's).
    EXPECT_EQ(QFile::permissions(privateKey) & 0x7077, QFile::ReadOwner | QFile::WriteOwner);
    QFile pem(privateKey);
    ASSERT_TRUE(pem.open(QIODevice::ReadOnly));
    const params::chave::Pedido request = params::chave::Pedido::de(
        lock.nome, lock.cgc, lock.trava, lock.travaFinal, 10, QDate::currentDate());
    EXPECT_TRUE(params::chave::Liberacao(keys, request)
                    .aceita(params::chave::assina(pem.readAll(), request)));

    // Movements of every kind but the apportionments, which a file reads,
    // wait for their document type.
    QStringList empty;
    for (const params::tipodoc::Aba& aba : params::tipodoc::abas()) {
        TableEditor rows(aba.definicao);
        rows.open(dm.Conexao);
        if (rows.rowCount() == 0) empty << aba.titulo;
    }
    EXPECT_EQ(empty, QStringList{"Ordem de Pagamento"});
}

class DemoRestosFaults : public DemoTest {
public:
    static void SetUpTestSuite() {
        if (!faulty_) faulty_ = make(1, demo::Options().seed, &faults_, FaultSet::Restos);
    }

protected:
    static inline std::unique_ptr<Made> faulty_;
    static inline QList<demo::Fault> faults_;
};

TEST_F(DemoRestosFaults, EachRestoShowsItsOneProblem) {
    ASSERT_EQ(faults_.size(), 6);
    TDM dm(faulty_->ini);
    dm.connectCurrent();
    const QMap<qint64, QStringList> rows = marked(dm);
    const QStringList list = params::restos::listaDeProblemas(dm);
    QSet<qint64> seeded;
    for (const demo::Fault& f : faults_) {
        SCOPED_TRACE(f.text.toStdString());
        EXPECT_EQ(f.kind, Kind::RestosClassification);
        seeded.insert(f.key.toLongLong());
        // Marked in the grid, alone on its row.
        ASSERT_TRUE(rows.contains(f.key.toLongLong()));
        EXPECT_LE(rows.value(f.key.toLongLong()).size(), 2); // FRI and FONRO go together
        if (f.description.isEmpty()) continue;
        EXPECT_EQ(f.file, params::restos::kArquivoProblemas);
        EXPECT_TRUE(list.contains(f.description)) << f.description.toStdString();
    }
    // Nothing else is marked.
    EXPECT_EQ(QSet<qint64>(rows.keyBegin(), rows.keyEnd()), seeded);
}

TEST_F(DemoRestosFaults, TheRestoWithoutUnitStopsTheBusinessFiles) {
    const demo::Fault* stop = nullptr;
    for (const demo::Fault& f : faults_)
        if (f.month != 0) stop = &f;
    ASSERT_NE(stop, nullptr);
    EXPECT_EQ(stop->groups, QStringList{"negocios"});
    QTemporaryDir out;
    RecordingPort port;
    const ExportResult r =
        exportEntity01(faulty_->ini, stop->month, "negocios", false, out.path() + u'/', port);
    EXPECT_EQ(r.outcome, ExportResult::Outcome::Refused);
    ASSERT_FALSE(port.shown.isEmpty());
    EXPECT_TRUE(port.shown.last().text.startsWith(
        "Existem Empenhos de Restos à Pagar sem a Unidade Orçamentária"));
}

TEST(DemoCrossFaultsMended, OnlyTheReinforcementRemains) {
    QList<demo::Fault> faults;
    const auto made = make(1, demo::Options().seed, &faults, FaultSet::CrossChecks);
    TDM dm(made->ini);
    dm.connectCurrent();
    params::liquidacao::Lista lista = params::liquidacao::calcula(dm);
    ASSERT_EQ(lista.empenhos.size(), 1);
    params::liquidacao::propoe(lista);
    ScriptedPort port;
    port.answer({true, true});
    ASSERT_EQ(params::liquidacao::confirma(dm, lista, port),
              params::liquidacao::Resultado::Corrigida);
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    const CrossCheck check = VerificaPreGeracao(tr);
    EXPECT_TRUE(check.problems);
    EXPECT_FALSE(check.lines.contains("VERIFICANDO LIQUIDAÇÕES"));
    EXPECT_TRUE(check.lines.contains("VERIFICANDO EMPENHOS"));
}

} // namespace
