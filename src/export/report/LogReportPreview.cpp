/*
 * Shows the export log in a Qt print preview and opens the last saved log from the data folder.
 * showLastExportLog loads ERROLOG.XML and the header, then hands both to previewLogReport. The
 * preview dialog repaints by calling renderLogReport into whatever printer it passes.
 */
#include "export/report/LogReportPreview.h"

#include "data/DataModule.h"
#include "data/DataPacket.h"
#include "data/Error.h"
#include "export/XmlWriter.h"

#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>

namespace sigap {

void previewLogReport(const RecordSet& log, const LogReportHeader& header, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(logReportPageLayout());
    printer.setDocName(QStringLiteral("ERROLOG"));
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS"));
    // One printing time for the preview and whatever is printed from it.
    const QDateTime printedAt = QDateTime::currentDateTime();
    // The lambda captures log, header and printedAt by reference; they outlive it because exec()
    // blocks until the dialog closes. A render Error goes to a message box instead of escaping the
    // Qt signal.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        try {
            renderLogReport(*target, log, header, printedAt);
        } catch (const Error& e) {
            QMessageBox::critical(&dialog, QStringLiteral("Erro"), e.message());
        }
    });
    // The dialog's inner preview widget is found by type; if there is none, the default zoom
    // stays.
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(0.8);
    }
    if (const QScreen* screen = dialog.screen())
        dialog.resize(screen->availableGeometry().size() * 0.9);
    dialog.exec();
}

void showLastExportLog(TDM& dm, QWidget* parent) {
    RecordSet log;
    LogReportHeader header;
    try {
        log = datapacket::load(outputPath(dm.paths().retornaCaminho(QStringLiteral("D")),
                                          QStringLiteral("ERROLOG.XML")));
        header = loadLogReportHeader(dm);
    } catch (const Error&) {
        QMessageBox::critical(parent, QStringLiteral("Atenção"),
                              QStringLiteral("Arquivo de Log não Econtrado!"));
        return;
    }
    previewLogReport(log, header, parent);
}

} // namespace sigap
