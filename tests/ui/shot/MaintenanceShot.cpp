// Opens each maintenance window on an installation (a demo's sirca.ini) and
// saves it as pictures in OUTDIR: liquidacao.png (with the proposal),
// restos.png, tipodoc.png and one per tab, trava.png and senha.png.
#include "data/ConsolePort.h"
#include "data/DataModule.h"
#include "params/ULiquidacao.h"
#include "params/URestosManutencao.h"
#include "params/USenhaTrava.h"
#include "params/UTipoDocFinanInforme.h"
#include "params/UTrava.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <cstdio>

using namespace sigap;

namespace {

// Shows the widget, lets it paint, grabs it into dir/name and reports gravado or FALHOU for that
// picture on stderr.
bool save(QWidget& w, const QString& dir, const QString& name) {
    w.show();
    QApplication::processEvents();
    const bool ok = w.grab().save(QDir(dir).filePath(name));
    std::fprintf(stderr, "%s %s\n", ok ? "gravado" : "FALHOU", qPrintable(name));
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "uso: sigap_maintenance_shot SIRCA.INI PASTA\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[2]);
    // mkpath also makes missing parent folders; its result is not checked, so a folder that cannot
    // be made shows up as failed saves.
    QDir().mkpath(dir);
    try {
        TDM dm(QString::fromLocal8Bit(argv[1]));
        dm.connectCurrent();
        ConsolePort port; // messages on stderr; questions answered No
        // Each step writes save(...) && ok, so save runs even after an earlier failure and every
        // picture is tried; any failure makes the exit code 1.
        bool ok = true;

        TFrmLiquidacao liquidacao(dm, port);
        liquidacao.resize(820, 620);
        liquidacao.show();
        liquidacao.corrigir()->click();
        ok = save(liquidacao, dir, "liquidacao.png") && ok;
        liquidacao.hide();

        TfrmrestosManu restos(dm, port);
        restos.resize(1280, 720);
        ok = save(restos, dir, "restos.png") && ok;
        restos.hide();

        TFrmTipoDocFinanInforme tipos(dm, port);
        tipos.resize(1200, 600);
        // One picture per tab, tipodoc-0.png upward, in tab order.
        for (int t = 0; t < tipos.tabs()->count(); ++t) {
            tipos.tabs()->setCurrentIndex(t);
            ok = save(tipos, dir, QStringLiteral("tipodoc-%1.png").arg(t)) && ok;
        }
        tipos.tabs()->setCurrentIndex(0);
        tipos.grid(0)->setFocus();
        // sendEvent delivers the F1 press to the grid synchronously, so its effect is in place
        // before the next save.
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(tipos.grid(0), &f1);
        ok = save(tipos, dir, "tipodoc.png") && ok;
        tipos.hide();

        TFrmTrava trava(dm, port, QStringLiteral("demonstração"));
        ok = save(trava, dir, "trava.png") && ok;
        trava.hide();

        // This dialog takes only a number and today's date, not the data module.
        TFrmSenhaTrava senha(123456, QDate::currentDate());
        ok = save(senha, dir, "senha.png") && ok;
        return ok ? 0 : 1;
    } catch (const Error& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 3;
    }
}
