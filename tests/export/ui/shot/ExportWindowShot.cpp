// Opens the export window on a sample installation, runs the business and
// registry groups with stand-in generators and saves the window as pictures:
// OUT (after the run) and OUT with "-running" before its suffix (mid-run).
#include "export/ui/ExportWindow.h"
#include "export/ui/FakeRun.h"
#include "export/ui/ExportWindow.h"
#include "export/ui/Installation.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

using namespace sigap;
using namespace sigap::test;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The first argument, read in the local 8-bit encoding, names the picture taken after the run;
    // without it the picture goes to a fixed file under /tmp.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : "/tmp/frmxml.png";
    const QFileInfo info(out);
    // The mid-run picture sits beside OUT with -running before the suffix: /tmp/frmxml.png gives
    // /tmp/frmxml-running.png, and since completeBaseName keeps every dot but the last, a.b.png
    // gives a.b-running.png.
    const QString running =
        info.path() + "/" + info.completeBaseName() + "-running." + info.suffix();
    // A second argument selects this branch, which always returns, so the scripted run below only
    // happens without one.
    if (argc > 2) {
        // A real run with the built-in generators on an installation's sirca.ini.
        try {
            TDM dm(QString::fromLocal8Bit(argv[2]));
            dm.connectCurrent();
            RecordingUserPort port;
            // Every message the window sends to the port is echoed to stderr as title: text, so
            // the run's messages appear on the console.
            port.onMessage = [](const RecordingUserPort::Shown& s) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(s.title), qPrintable(s.text));
            };
            ExportWindow w(dm);
            w.setUserPort(&port);
            // A fixed size gives every picture from this program the same dimensions.
            w.resize(1000, 860);
            w.show();
            // The window must hold children with these object names, because the result of
            // findChild is dereferenced directly.
            w.findChild<QCheckBox*>("box0")->setChecked(true);
            w.findChild<QCheckBox*>("box1")->setChecked(true);
            w.findChild<QLineEdit*>("EditOrgao")->setText("1");
            w.findChild<QLineEdit*>("EditUnidade")->setText("1");
            w.findChild<QPushButton*>("btGerar")->click();
            // Handles the events queued by the click before the window is grabbed.
            QApplication::processEvents();
            // The exit status is 0 only when the picture was saved.
            return w.grab().save(out) ? 0 : 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
    try {
        // The sample installation is kTwoEntities with one more TABEMPRESA row, for entity 3.
        WindowInstallation inst(QString(kTwoEntities) + R"(
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (3, 'FUNDO MUNICIPAL DE SAÚDE', 91);
)");
        RecordingUserPort port;
        port.onMessage = [](const RecordingUserPort::Shown& s) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(s.title), qPrintable(s.text));
        };
        ExportWindow w(inst.dm());
        w.setUserPort(&port);
        w.resize(1000, 860);
        w.show();

        QHash<QString, Generator> generators = {
            {"EMPENHOS", fakeGenerator("EMPENHO.XML", 240, true)},
            {"Liquidacao", fakeGenerator("LIQUIDACAO.XML", 180)},
            {"ComprovanteLiquidacao", fakeGenerator("COMPROVANTELIQUIDACAO.XML", 160)},
            {"Pagamento", fakeGenerator("PAGAMENTO.XML", 150)},
            {"PagamentoFinanceiro", fakeGenerator("PAGAMENTOFINANCEIRO.XML", 0)},
            {"BalRec", fakeGenerator("BALANCETERECEITA.XML", 64)},
            {"Receita", fakeGenerator("RECEITA.XML", 310, true)},
            {"Despesa", fakeGenerator("BALANCETEDESPESA.XML", 95)},
            {"Decreto", fakeGenerator("DECRETO.XML", 3)},
            {"Balancete", fakeGenerator("BALANCETEVERIFICACAO.XML", 420)},
            {"Extra", fakeGenerator("RECEITADESPESAEXTRAORCAMENTARIA.XML", 27)},
            {"Vereador", fakeGenerator("SUBSIDIOVEREADORES.XML", 0)},
            {"orgao", fakeGenerator("ORGAO.XML", 6)},
            {"UnidOrc", fakeGenerator("UNIDADEORCAMENTARIA.XML", 14)},
            {"funcao", fakeGenerator("FUNCAO.XML", 9)},
        };
        // A picture while the last file is still being filled.
        generators["SubFuncao"] = fakeGenerator("SUBFUNCAO.XML", 40, false, [&](int row) {
            // Only at row 20 is the mid-run picture saved; w and running are captured by reference
            // and both live until the try block ends. A failed save is only reported, so the run
            // and the final picture go on.
            if (row == 20 && !w.grab().save(running))
                std::fprintf(stderr, "cannot save %s\n", qPrintable(running));
        });
        // The customiser puts the generator table into the request and empties writtenFilesCheck;
        // generators is captured by reference, so the table is read when the customiser runs, not
        // when it is set.
        w.setRequestCustomiser([&](ExportRequest& r) {
            r.generators = generators;
            r.writtenFilesCheck = {}; // stand-ins write empty rows
        });
        w.findChild<QCheckBox*>("box0")->setChecked(true);
        w.findChild<QCheckBox*>("box1")->setChecked(true);
        w.findChild<QLineEdit*>("EditOrgao")->setText("2");
        w.findChild<QLineEdit*>("EditUnidade")->setText("1");
        w.findChild<QPushButton*>("btGerar")->click();
        QApplication::processEvents();
        // Unlike the real run, a failed final save is reported by file name before returning 1.
        if (!w.grab().save(out)) {
            std::fprintf(stderr, "cannot save %s\n", qPrintable(out));
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
