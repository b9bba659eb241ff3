/*
 * Selects the offscreen platform through the environment before constructing the QGuiApplication
 * that reads it.
 */
#include "report/OffscreenApplication.h"

#include <QGuiApplication>

namespace sigap {

std::unique_ptr<QCoreApplication> createOffscreenGuiApplication(int& argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace sigap
