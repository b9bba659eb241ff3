#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QtMessageHandler g_default = nullptr;

// The offscreen platform complains of every top-level window it sizes.
void quiet(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.contains(QLatin1String("propagateSizeHints"))) return;
    g_default(type, context, message);
}

// The smallest screen of the municipalities' office PCs: 1280x720 logical
// pixels, which is a Full-HD laptop at 150 %.
bool writeScreen(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray json = R"({"synchronousWindowSystemEvents": false,
        "windowFrameMargins": false,
        "screens": [{"name": "office", "x": 0, "y": 0, "width": 1280, "height": 720,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    return f.write(json) == json.size() && f.flush();
}

} // namespace

// Windows need a QApplication; the offscreen platform also when the test
// list is read at build time, where no display is set.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir screenDir;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screenDir.isValid()) {
        const QString config = QDir(screenDir.path()).filePath(QStringLiteral("screen.json"));
        if (writeScreen(config))
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    }
    g_default = qInstallMessageHandler(quiet);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
