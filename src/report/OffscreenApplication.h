#pragma once

#include <memory>

class QCoreApplication;

namespace sigap {

// For programs without a display (the command line, the report tests): a
// QGuiApplication on the "offscreen" platform, which printed fonts need. Create
// it instead of a QCoreApplication, before anything else of Qt; argc must
// outlive it.
std::unique_ptr<QCoreApplication> createOffscreenGuiApplication(int& argc, char** argv);

} // namespace sigap
