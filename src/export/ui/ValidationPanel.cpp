/*
 * Shows the output-folder validation as a caption that sums up the state or the report, above a
 * flat five-column list with one row per listed problem. Each of the four show methods clears the
 * list first, so the panel holds one state at a time: the idle hint, a file being read, an error,
 * or one full report.
 */
#include "export/ui/ValidationPanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sigap {
namespace {

// Column indexes in header order; the header labels set in the constructor must keep this order.
enum Column { ColArquivo, ColRegistro, ColCampo, ColProblema, ColCorrigir };

QString count(qint64 n, const char* one, const char* many) {
    // The singular form is used only for exactly one: count(1, ...) gives "1 arquivo", count(0,
    // ...) gives "0 arquivos".
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

} // namespace

ValidationPanel::ValidationPanel(QWidget* parent) : QWidget(parent) {
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("lblValidacao"));
    caption_->setWordWrap(true);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("lstValidacao"));
    list_->setRootIsDecorated(false);
    list_->setUniformRowHeights(true);
    list_->setAlternatingRowColors(true);
    list_->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Registro"),
                            QStringLiteral("Campo"), QStringLiteral("Problema"),
                            QStringLiteral("Onde corrigir")});
    list_->headerItem()->setTextAlignment(ColRegistro, Qt::AlignRight | Qt::AlignVCenter);
    QHeaderView* header = list_->header();
    header->setStretchLastSection(true);
    for (const int c : {ColArquivo, ColRegistro, ColCampo})
        header->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(ColProblema, QHeaderView::Interactive);
    // The problem text gets a starting width the user can drag, while the short columns fit their
    // content and the last column takes what is left.
    header->resizeSection(ColProblema, 360);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption_);
    layout->addWidget(list_, 1);
    // Starts in the idle state with its hint caption.
    clear();
}

void ValidationPanel::clear() {
    list_->clear();
    caption_->setText(QStringLiteral("Validação da pasta: feita ao fim de cada geração."));
    caption_->setToolTip({});
}

void ValidationPanel::showError(const QString& message) {
    list_->clear();
    caption_->setText(QStringLiteral("Validação da pasta não feita: %1").arg(message));
    caption_->setToolTip({});
}

void ValidationPanel::showReading(const QString& file) {
    list_->clear();
    // The caption's tooltip is left as the previous state set it.
    caption_->setText(QStringLiteral("Validando %1...").arg(file));
}

void ValidationPanel::showReport(const validate::Report& report) {
    list_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(report.problems.size());
    for (const validate::Problem& p : report.problems) {
        auto* item = new QTreeWidgetItem;
        item->setText(ColArquivo, p.file);
        // A row number of 0 or less leaves the cell empty.
        if (p.row > 0) item->setText(ColRegistro, QString::number(p.row));
        item->setTextAlignment(ColRegistro, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(ColCampo, p.field);
        item->setText(ColProblema, p.description);
        // The tooltips carry the full text where the column is too narrow to show it.
        item->setToolTip(ColProblema, p.description);
        item->setText(ColCorrigir, p.fix);
        item->setToolTip(ColCorrigir, p.fix);
        items << item;
    }
    list_->addTopLevelItems(items);

    // Example: 3 problems in 2 files with nothing else to add reads "Validação da pasta: 3
    // problemas em 2 arquivos."
    QString text = QStringLiteral("Validação da pasta: %1 em %2")
                       .arg(report.clean() ? QStringLiteral("nenhum problema")
                                           : count(report.problemCount(), "problema", "problemas"),
                            count(report.files.size(), "arquivo", "arquivos"));
    if (!report.absent.isEmpty())
        text += QStringLiteral("; %1").arg(
            count(report.absent.size(), "arquivo ausente", "arquivos ausentes"));
    QStringList skipped;
    for (const validate::CheckSummary& c : report.checks)
        if (c.skipped()) skipped << c.name;
    if (!skipped.isEmpty()) {
        text += QStringLiteral("; %1 entre arquivos não %2")
                    .arg(count(skipped.size(), "verificação", "verificações"),
                         skipped.size() == 1 ? QStringLiteral("feita") : QStringLiteral("feitas"));
        // Only when checks were skipped does the tooltip list the report's summary lines.
        caption_->setToolTip(validate::summaryLines(report).join(u'\n'));
    } else {
        caption_->setToolTip({});
    }
    // More problems counted than listed means the listing stopped at kListedPerFile for some file.
    if (report.problemCount() > report.problems.size())
        text += QStringLiteral("; listados os primeiros %1 de cada arquivo")
                    .arg(validate::kListedPerFile);
    if (!report.unknownFiles.isEmpty())
        text += QStringLiteral("; %1").arg(
            count(report.unknownFiles.size(), "arquivo desconhecido", "arquivos desconhecidos"));
    caption_->setText(text + u'.');
}

} // namespace sigap
