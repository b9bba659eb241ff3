#include "widgets/ReportPreview.h"

#include "data/Error.h"
#include "widgets/WindowFrame.h"

#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace sigap {

void previewReport(const report::Document& doc, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(doc.pageLayout);
    printer.setDocName(doc.title);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(doc.title);
    // One printing time for the preview and whatever is printed from it.
    const QDateTime printedAt = QDateTime::currentDateTime();
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        try {
            report::render(*target, doc, printedAt);
        } catch (const Error& e) {
            QMessageBox::critical(&dialog, QStringLiteral("Erro"), e.message());
        }
    });
    if (auto* view = dialog.findChild<QPrintPreviewWidget*>()) {
        view->setZoomMode(QPrintPreviewWidget::CustomZoom);
        view->setZoomFactor(0.8);
    }
    // Without a window manager to maximise it, the preview would open at its small default.
    fillScreen(&dialog);
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

} // namespace sigap
