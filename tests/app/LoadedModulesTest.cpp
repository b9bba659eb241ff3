#include "app/shell/LoadedModules.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

#ifdef _WIN32
const QString kCore = QStringLiteral("Qt6Core.dll");
const QString kCoreFile = kCore;
const QString kRuntime = QStringLiteral("libstdc++-6.dll");
#else
const QString kCore = QStringLiteral("libQt6Core.so.6");
const QString kCoreFile = QStringLiteral("libQt6Core.so");
const QString kRuntime = QStringLiteral("libstdc++.so.6");
#endif

// The dynamic sections (the import and export directories on Windows) are
// read from memory: the program and Qt's core library must come out with the
// libraries their files require.
TEST(LoadedModules, ListsTheProgramFirstAndWhatEachModuleRequires) {
    const QList<sigap::LoadedModule> modules = sigap::loadedModules();
    ASSERT_FALSE(modules.isEmpty());
    EXPECT_EQ(modules.first().path, QCoreApplication::applicationFilePath());
    EXPECT_TRUE(modules.first().soname.isEmpty());
    EXPECT_TRUE(modules.first().needed.contains(kCore))
        << modules.first().needed.join(' ').toStdString();

    const auto core = std::find_if(modules.begin(), modules.end(),
                                   [](const auto& m) { return m.path.contains(kCoreFile); });
    ASSERT_TRUE(core != modules.end());
    EXPECT_EQ(core->soname, kCore);
    EXPECT_TRUE(core->needed.contains(kRuntime)) << core->needed.join(' ').toStdString();
}

} // namespace
