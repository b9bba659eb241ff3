#include "DemoSupport.h"

#include "balance/Analysis.h"
#include "balance/BalanceView.h"
#include "balance/TrialBalance.h"
#include "data/DataModule.h"

using namespace sigap;
using namespace sigap::balance;
using namespace sigap::test;

namespace {

struct Balance {
    int month;
    BalanceType type;
    QString entity;
};

QString nameOf(const Balance& b) {
    return QStringLiteral("mês %1 tipo %2 entidade %3").arg(b.month).arg(int(b.type)).arg(b.entity);
}

// Recalculates the balance as the window does (refused while the journal posts
// to unknown accounts) and returns what its checks say.
QStringList checked(TDM& dm, const Balance& b) {
    ScriptedPort port;
    const QStringList unknown = contasNaoCadastradas(dm, b.type, b.entity);
    if (!unknown.isEmpty()) return unknown;
    if (!calculaBalancete(dm, port, b.month, b.type, b.entity).stored()) return port.texts();
    const BalanceView view = loadBalance(dm, b.month, b.month, b.type, b.entity);
    if (view.isEmpty()) return {QStringLiteral("sem linhas")};
    return inconsistencias(dm, view).lines;
}

// Every period, type and entity of the clean demo passes every rule.
TEST(DemoBalance, TheCleanDemoPassesEveryRule) {
    const auto made = make(1);
    TDM dm(made->ini);
    dm.connectCurrent();
    EXPECT_TRUE(lancamentosTitulo(dm).empty());
    for (int month = kMesAbertura; month <= kMesFinalizacao; ++month)
        for (const Balance& b :
             {Balance{month, BalanceType::Isolado, "1"}, Balance{month, BalanceType::Isolado, "2"},
              Balance{month, BalanceType::Isolado, "3"}, Balance{month, BalanceType::Conjunto, "0"},
              Balance{month, BalanceType::Consolidado, "0"}})
            EXPECT_EQ(checked(dm, b), QStringList()) << nameOf(b);
}

// Each fault of --balance-faults shows in the balance it names and in no other
// fault's balance; the balances before the first one stay clean.
TEST(DemoBalance, EachBalanceFaultShowsWhereItsLineSays) {
    QList<demo::Fault> faults;
    const auto made = make(1, demo::Options().seed, &faults, FaultSet::Balance);
    ASSERT_EQ(faults.size(), 5);
    TDM dm(made->ini);
    dm.connectCurrent();

    using Kind = demo::Fault::Kind;
    const QHash<Kind, QString> shows = {
        {Kind::JanuaryOpening, "A CONTA 191110100000000 DEVE INICIAR O EXERCÍCIO COM ZERO!"},
        {Kind::UnbalancedCompensated, "SISTEMA \"COMPENSADO\" DEVEM SER IGUAIS!"},
        {Kind::UnknownAccount, "CONTA N.º 119990100000000 NÃO CADASTRADA NO PLANO DE CONTAS"},
        {Kind::InvertedBalance, "->CONTA \"111120102000000-"},
    };
    for (const demo::Fault& f : faults) {
        ASSERT_EQ(f.balanceType, 0);
        const Balance b{f.month, BalanceType::Isolado, QString::number(f.entity)};
        SCOPED_TRACE(nameOf(b).toStdString() + ": " + f.text.toStdString());
        const QStringList lines = checked(dm, b);
        if (f.kind == Kind::SyntheticPosting) {
            // Listed after any recalculation, whatever the balance.
            const std::vector<TitlePosting> titles = lancamentosTitulo(dm);
            ASSERT_EQ(titles.size(), 2u);
            EXPECT_EQ(titles[0].ug, f.entity);
            EXPECT_EQ(titles[0].datae.month(), f.month);
            EXPECT_EQ(lines, QStringList()) << "a synthetic posting breaks no rule";
            continue;
        }
        ASSERT_TRUE(shows.contains(f.kind));
        const QString mine = shows[f.kind];
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& l) {
            return l.contains(mine);
        })) << lines.join('\n').toStdString();
        for (auto it = shows.cbegin(); it != shows.cend(); ++it) {
            if (it.key() == f.kind) continue;
            for (const QString& l : lines)
                EXPECT_FALSE(l.contains(it.value())) << l.toStdString();
        }
    }
    // Before the faults and between them, nothing.
    for (const Balance& b :
         {Balance{0, BalanceType::Isolado, "1"}, Balance{2, BalanceType::Isolado, "1"},
          Balance{4, BalanceType::Isolado, "2"}, Balance{6, BalanceType::Isolado, "2"}})
        EXPECT_EQ(checked(dm, b), QStringList()) << nameOf(b);
    // The account missing from the chart refuses the joint and consolidated balances.
    for (const BalanceType type : {BalanceType::Conjunto, BalanceType::Consolidado})
        EXPECT_EQ(contasNaoCadastradas(dm, type, "0").size(), 1);
}

} // namespace
