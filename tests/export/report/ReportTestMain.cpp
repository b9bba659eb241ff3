#include "report/OffscreenApplication.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The report paints text: a QGuiApplication, without a display.
int main(int argc, char** argv) {
    const auto app = sigap::createOffscreenGuiApplication(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
