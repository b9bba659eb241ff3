/*
 * Shows either a Comparison or a plain message in a caption label above a four-column tree of file
 * or row, field, before and after. Each show call clears the tree first, so results never
 * accumulate. A comparison puts one item per differing file, with its changed rows and their
 * fields, then its moved totals.
 */
#include "history/ui/HistoryPanel.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sigap::history {
namespace {

// Rows listed per file; the command line's --csv has them all.
constexpr int kRowsShown = 200;

} // namespace

HistoryPanel::HistoryPanel(QWidget* parent) : QWidget(parent) {
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("caption"));
    caption_->setWordWrap(true);
    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("diferencas"));
    list_->setHeaderLabels({QStringLiteral("Arquivo / registro"), QStringLiteral("Campo"),
                            QStringLiteral("Antes"), QStringLiteral("Agora")});
    list_->header()->setSectionResizeMode(QHeaderView::Interactive);
    list_->setColumnWidth(0, 260);
    list_->setColumnWidth(1, 150);
    list_->setUniformRowHeights(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption_);
    layout->addWidget(list_, 1);
}

QString HistoryPanel::caption() const {
    return caption_->text();
}

void HistoryPanel::clear() {
    caption_->clear();
    list_->clear();
}

void HistoryPanel::showMessage(const QString& text) {
    list_->clear();
    caption_->setText(text);
}

// The caption gets a second line with the count of differing files, or says that none differ.
void HistoryPanel::showComparison(const QString& caption, const Comparison& comparison) {
    list_->clear();
    caption_->setText(
        caption + u'\n' +
        (comparison.differs()
             ? QStringLiteral("%1 de %2 arquivos diferem")
                   .arg(comparison.filesDiffering())
                   .arg(comparison.files.size())
             : QStringLiteral("Nenhuma diferença em %1 arquivos").arg(comparison.files.size())));
    for (const FileComparison& f : comparison.files) {
        // Files with no difference get no item at all.
        if (!f.differs()) continue;
        auto* file = new QTreeWidgetItem(list_);
        file->setText(0, f.name);
        // A file found on one side only gets no rows; the field column says which side had it.
        if (!f.inA || !f.inB) {
            file->setText(1, f.inA ? QStringLiteral("só antes") : QStringLiteral("só agora"));
            continue;
        }
        file->setText(1, QStringLiteral("%1 alterados, %2 incluídos, %3 excluídos")
                             .arg(f.changed)
                             .arg(f.added)
                             .arg(f.removed));
        // At most kRowsShown rows are listed: 250 changed rows give 200 items plus "... e mais 50
        // registros".
        for (qsizetype i = 0; i < f.rows.size() && i < kRowsShown; ++i) {
            const RowChange& r = f.rows[i];
            auto* row = new QTreeWidgetItem(file);
            row->setText(0, changeKindText(r.kind) + u' ' + r.key);
            row->setToolTip(0, row->text(0));
            for (const FieldChange& fc : r.fields) {
                auto* field = new QTreeWidgetItem(row);
                field->setText(1, fc.tag);
                field->setText(2, fc.before);
                field->setText(3, fc.after);
            }
            // Rows with three fields or fewer start expanded; longer ones stay collapsed.
            row->setExpanded(r.fields.size() <= 3);
        }
        if (f.rows.size() > kRowsShown)
            (new QTreeWidgetItem(file))
                ->setText(
                    0, QStringLiteral("... e mais %1 registros").arg(f.rows.size() - kRowsShown));
        // Totals come after the rows and the overflow line, two decimals in Brazilian format.
        for (const TotalChange& t : f.totals) {
            auto* total = new QTreeWidgetItem(file);
            total->setText(0, QStringLiteral("total"));
            total->setText(1, t.tag);
            total->setText(2, t.before.toBrazilian(2));
            total->setText(3, t.after.toBrazilian(2));
        }
        file->setExpanded(true);
    }
}

} // namespace sigap::history
