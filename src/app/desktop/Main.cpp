#include "DialogPort.h"

#include "data/DataModule.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

using namespace sigap;

namespace {

// SIRCA_INI names another sirca.ini; otherwise the host's rule: the one beside the program.
QString iniInUse() {
    const QString env = qEnvironmentVariable("SIRCA_INI");
    return env.isEmpty() ? defaultIniPath() : env;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("TCE - RO (SIGAP)"));
    DialogPort port;

    TDM dm(iniInUse());
    if (!dm.clientAvailable()) {
        port.message(kMissingClientTitle, kMissingClientMessage, UserPort::Icon::Error);
        return 3;
    }
    try {
        dm.connectCurrent();
    } catch (const Error&) {
        port.message(
            QStringLiteral("Erro"),
            QStringLiteral("Erro ao Conectar com a Base de Dados!\rO Módulo será Finalizado!!"),
            UserPort::Icon::Error);
        return 3;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("TCE - RO (SIGAP)"));
    window.statusBar()->addPermanentWidget(
        new QLabel(QStringLiteral("Ex: ") + dm.config().ano, &window));
    window.showMaximized();
    return app.exec();
}
