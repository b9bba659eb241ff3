// Opens the trial-balance window on an installation (a demo), recalculates or
// shows a balance and saves the window as OUT.png, and every printout the
// window produced as OUT-<n>.pdf, for looking at them.
//
//   sigap_balancete_shot SIRCA.INI OUT MONTH TYPE [ENTITY] [recalc] [ledger ROW] [errors]
#include "balance/ui/BalanceteAUDESP.h"
#include "data/ConsolePort.h"
#include "data/DataModule.h"
#include "widgets/TitlePanel.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

using namespace sigap;

namespace {

// Messages on stderr; every question answered Yes.
class ShotPort : public ConsolePort {
public:
    ShotPort() : ConsolePort(stderr, true) {}
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5) {
        std::fprintf(stderr, "uso: %s SIRCA.INI SAIDA MES TIPO [ENTIDADE] [recalc] [ledger LINHA] "
                             "[errors]\n",
                     argv[0]);
        return 2;
    }
    const QString out = args[2];
    try {
        TDM dm(args[1]);
        dm.connectCurrent();
        ShotPort port;
        TfrmBalanceteAUDESP w(dm, port);
        w.setHeading(QStringLiteral("Balancete SIGAP"), QColor(0, 128, 128));
        int printed = 0;
        w.showReport = [&](const report::Document& doc) {
            const QString pdf = QStringLiteral("%1-%2.pdf").arg(out).arg(++printed);
            report::savePdf(pdf, doc);
            std::fprintf(stderr, "impresso: %s (%s)\n", qPrintable(pdf), qPrintable(doc.title));
        };
        w.chooseOpening = [] { return std::optional<int>(0); };
        w.resize(1280, 820);
        w.show();
        QApplication::processEvents();
        w.mes()->setCurrentIndex(args[3].toInt());
        w.tipo()->setCurrentIndex(args[4].toInt());
        const QStringList rest = args.mid(5);
        if (!rest.isEmpty() && rest[0].toInt() > 0) {
            w.entidade()->setText(rest[0]);
            w.entidadeExit();
        }
        if (rest.contains(QStringLiteral("recalc")))
            w.recalcular()->click();
        else
            w.visualizar()->click();
        const qsizetype ledger = rest.indexOf(QStringLiteral("ledger"));
        if (ledger >= 0 && ledger + 1 < rest.size()) w.gridDoubleClick(rest[ledger + 1].toInt());
        if (rest.contains(QStringLiteral("errors")))
            w.findChild<QPushButton*>(QStringLiteral("BtImprimirErros"))->click();
        if (rest.contains(QStringLiteral("print")))
            w.findChild<QPushButton*>(QStringLiteral("BtImprimir"))->click();
        QApplication::processEvents();
        if (!w.grab().save(out + QStringLiteral(".png"))) {
            std::fprintf(stderr, "não foi possível gravar %s.png\n", qPrintable(out));
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
