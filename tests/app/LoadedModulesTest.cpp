#include "app/shell/LoadedModules.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// The dynamic sections are read from memory: the program and Qt's core
// library must come out with the libraries their files require.
TEST(LoadedModules, ListsTheProgramFirstAndWhatEachModuleRequires) {
    const QList<sigap::LoadedModule> modules = sigap::loadedModules();
    ASSERT_FALSE(modules.isEmpty());
    EXPECT_EQ(modules.first().path, QCoreApplication::applicationFilePath());
    EXPECT_TRUE(modules.first().needed.contains(QStringLiteral("libQt6Core.so.6")))
        << modules.first().needed.join(' ').toStdString();

    const auto core = std::find_if(modules.begin(), modules.end(), [](const auto& m) {
        return m.path.contains(QLatin1String("libQt6Core.so"));
    });
    ASSERT_NE(core, modules.end());
    EXPECT_EQ(core->soname, QStringLiteral("libQt6Core.so.6"));
    EXPECT_TRUE(core->needed.contains(QStringLiteral("libstdc++.so.6")));
}

} // namespace
