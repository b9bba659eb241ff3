#include "export/generators/BalanceAhead.h"

#include "support/TestInstallation.h"

#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::TestInstallation;

// Without a connection of its own the calculation is left to the file, which
// then calculates at its turn as it always did (the run goes on).
TEST(BalanceAhead, WithoutAConnectionOfItsOwnTheFileCalculates) {
    TestInstallation inst("INSERT INTO CADCLI (MEXER) VALUES ('2011');");
    db::ConnectionSettings broken = inst.dm().settingsFor(inst.dm().Conexao.database());
    broken.database += QStringLiteral(".nao-existe");
    BalanceAhead ahead(broken, {{3, balance::BalanceType::Isolado, QStringLiteral("1")}});
    EXPECT_FALSE(ahead.take([] { return false; }).has_value());
}
