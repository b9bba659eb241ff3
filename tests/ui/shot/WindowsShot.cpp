// Opens the councillor, document, authorization, source-of-funds and LRF
// windows, the liquidation numbering, restos, document-type and lock windows
// and the XML viewer on an installation and saves each as a picture in a
// folder: sigap_windows_shot SIRCA_INI OUT_DIR [XML_FILE].
#include "data/ConsolePort.h"
#include "data/DataModule.h"
#include "maintenance/ui/AccountingLockWindow.h"
#include "maintenance/ui/FinancialDocTypesWindow.h"
#include "maintenance/ui/LiquidationNumberingWindow.h"
#include "maintenance/ui/ReleaseKeyDialog.h"
#include "maintenance/ui/RestosWindow.h"
#include "registers/LiquidationDocuments.h"
#include "registers/ui/CouncillorSubsidiesWindow.h"
#include "registers/ui/FundSourceDetailsWindow.h"
#include "registers/ui/LiquidationDocumentsWindow.h"
#include "registers/ui/LiquidationNotesDialog.h"
#include "registers/ui/LrfPublicationsWindow.h"
#include "registers/ui/NoteAuthorizationsWindow.h"
#include "view/ui/XmlLinesView.h"
#include "view/ui/XmlViewerWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <cstdio>

using namespace sigap;

namespace {

// The picture is dir/name.png; saved or FAILED goes to stdout with the path, and main ignores the
// result, so a failed picture does not change the exit code.
bool save(QWidget& w, const QString& dir, const char* name) {
    QApplication::processEvents();
    const QString path = QDir(dir).filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
    const bool ok = w.grab().save(path);
    std::printf("%s %s\n", ok ? "saved" : "FAILED", qPrintable(path));
    return ok;
}

// The first liquidation of the database, for the documents dialog.
params::Liquidation anyLiquidation(TDM& dm) {
    // A read-only transaction for one query: the most recent liquidation with a positive value
    // that has a matching NOTA row; with no such row a default Liquidation is returned.
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, QStringLiteral("SELECT FIRST 1 L.PKEMP, L.NUMSUB, L.DATAE, L.VADEM FROM "
                                   "VIEWLIQ L JOIN NOTA N ON N.PKEMP = L.PKEMP AND N.NUMSUB = "
                                   "L.NUMSUB WHERE L.VADEM > 0 ORDER BY L.DATAE DESC"));
    q.open();
    if (!q.next()) return {};
    // Fields go into the Liquidation in the order of the select list.
    return {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toDate(), q.value(3)};
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "uso: sigap_windows_shot SIRCA_INI PASTA [ARQUIVO_XML]\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(dir);
    try {
        TDM dm(QString::fromLocal8Bit(argv[1]));
        dm.connectCurrent();
        ConsolePort port;

        CouncillorSubsidiesWindow vereador(dm, port);
        vereador.resize(1100, 600);
        vereador.show();
        save(vereador, dir, "vereador");
        // The second picture shows the same window after alterarClick, in its editing state.
        vereador.alterarClick();
        save(vereador, dir, "vereador-editing");

        LiquidationDocumentsWindow comprovantes(dm, port);
        comprovantes.resize(1100, 500);
        comprovantes.show();
        save(comprovantes, dir, "comprovante-liquidacao");
        // The dialog gets the first row of the documents window when it has any, otherwise the
        // result of the database query.
        const params::Liquidation l = comprovantes.records().rowCount() > 0
                                          ? params::liquidationAt(comprovantes.records(), 0)
                                          : anyLiquidation(dm);
        LiquidationNotesDialog notas(dm, port, l);
        notas.show();
        save(notas, dir, "notas");

        NoteAuthorizationsWindow autorizacoes(dm, port);
        autorizacoes.resize(1100, 500);
        autorizacoes.show();
        save(autorizacoes, dir, "config-nota");
        autorizacoes.localizarClick();
        save(autorizacoes, dir, "config-nota-localizar");

        FundSourceDetailsWindow fontes(dm, port);
        fontes.resize(800, 500);
        fontes.show();
        save(fontes, dir, "fonro");
        fontes.alterarClick();
        save(fontes, dir, "fonro-editing");

        LrfPublicationsWindow lrf(dm, port);
        lrf.show();
        save(lrf, dir, "publicacao-lrf");
        // The current cell is set to row 0, column 5 before the TipoComunic list is shown; the
        // list panel is hidden after its picture.
        lrf.grid()->setCurrentIndex(lrf.model()->index(0, 5));
        lrf.showList(QStringLiteral("TipoComunic"));
        save(lrf, dir, "publicacao-lrf-lista");
        lrf.listPanel()->hide();

        LiquidationNumberingWindow liquidacao(dm, port);
        liquidacao.resize(820, 620);
        liquidacao.show();
        liquidacao.corrigir()->click();
        save(liquidacao, dir, "liquidacao-proposta");

        RestosWindow restos(dm, port);
        restos.resize(1280, 720);
        restos.show();
        save(restos, dir, "restos");

        FinancialDocTypesWindow tipos(dm, port);
        tipos.resize(1200, 600);
        tipos.show();
        for (int t = 0; t < tipos.tabs()->count(); ++t) {
            tipos.tabs()->setCurrentIndex(t);
            // The QByteArray behind qPrintable lives until the end of this full expression, so the
            // pointer is still valid while save runs.
            save(tipos, dir, qPrintable(QStringLiteral("tipo-doc-%1").arg(t)));
        }
        tipos.tabs()->setCurrentIndex(0);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        QApplication::sendEvent(tipos.grid(0), &f1);
        save(tipos, dir, "tipo-doc-lista");

        AccountingLockWindow trava(dm, port, QStringLiteral("demonstração"));
        trava.show();
        save(trava, dir, "trava");
        // The ID the lock window shows for going back to October today.
        const params::trava::Estado lock = params::trava::le(dm);
        ReleaseKeyDialog senha(params::chave::Pedido::de(lock.nome, lock.cgc, lock.trava,
                                                       lock.travaFinal, 10, QDate::currentDate())
                                 .id(),
                             QDate::currentDate());
        senha.show();
        save(senha, dir, "trava-liberacao");

        // The XML viewer is shown only when a third argument names a file.
        if (argc > 3) {
            XmlViewerWindow viewer(port, dm.VarLocalArquivos);
            viewer.show();
            viewer.EditXmlFile()->setCurrentText(QString::fromLocal8Bit(argv[3]));
            // The connection is made before abrirClick so a load that finishes during the call is
            // not missed, and exec runs only while the load is still going, since after
            // loadFinished nothing would quit the loop.
            QEventLoop loop;
            QObject::connect(&viewer, &XmlViewerWindow::loadFinished, &loop, &QEventLoop::quit);
            viewer.abrirClick();
            if (viewer.isLoading()) loop.exec();
            save(viewer, dir, "xml-tabela");
            viewer.tabs()->setCurrentIndex(1);
            // The group combo's index is the column index plus one, skipping its first item; a
            // missing column, index -1, selects that first item.
            viewer.groupBy(1)->setCurrentIndex(
                viewer.table().columnIndex(QStringLiteral("pagSinalPagamento")) + 1);
            save(viewer, dir, "xml-resumo");
            viewer.tabs()->setCurrentIndex(2);
            // Selects the fourth line of the raw XML view before its picture.
            viewer.rawXml()->setCurrentIndex(viewer.rawXml()->model()->index(3, 0));
            save(viewer, dir, "xml-texto");
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
