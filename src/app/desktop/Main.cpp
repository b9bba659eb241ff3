#include "MainWindow.h"
#include "PackageInfoWindow.h"
#include "QuitOnSignal.h"
#include "app/shell/Startup.h"
#include "data/DataModule.h"
#include "widgets/DialogPort.h"

#include <QApplication>
#include <QScreen>
#include <cstdlib>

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
    // Before the database client loads and takes the signals for itself.
    QuitOnSignal quitOnSignal;
    const QStringList args = app.arguments();
    DialogPort port;

    TDM dm(iniInUse());
    if (args.value(1) == u"design") {
        PackageInfoWindow pack;
        pack.exec();
    }
    app.setApplicationName(startup::kApplicationTitle);

    startup::Installation installation;
    if (!startup::connectDatabases(dm, port, installation)) return 3;

    // The host passes the user's name for the audit log as the third argument.
    MainWindow window(dm, port, installation, args.value(2));
    port.setParent(&window);
    QObject::connect(&window, &MainWindow::programEndRequested, &app,
                     [] { QCoreApplication::exit(3); });
    // Without a window manager (a bare X server) maximising does nothing.
    if (const QScreen* screen = window.screen()) window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    const int status = app.exec();
    // The engine shut the databases down on the signal already; detaching
    // from them again would hang it.
    if (const int signal = quitOnSignal.received()) std::_Exit(128 + signal);
    return status;
}
