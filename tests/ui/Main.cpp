#include <QApplication>
#include <gtest/gtest.h>

namespace {

QtMessageHandler g_default = nullptr;

// The offscreen platform complains of every top-level window it sizes.
void quiet(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints"))) return;
    g_default(type, context, message);
}

} // namespace

// Windows need a QApplication; the offscreen platform also when the test
// list is read at build time, where no display is set.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    g_default = qInstallMessageHandler(quiet);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
