/*
 * Lists archived runs as a tree of entity, then year and period, then one row per run, and acts on
 * the selection in three ways. It can extract one run's files to a temporary folder and pass the
 * first to openViewer, compare two runs with compareSets, or regenerate an entity's sent months
 * through revisar. Results and errors go to the HistoryPanel or to port_. Each run item keeps its
 * index into archived_ under Qt::UserRole, which selectedRuns and revisarClick read back, so the
 * tree and archived_ must come from the same reload. While a check runs, setChecking leaves only
 * Parar enabled, the Port passes stop_ to the check, and closeEvent refuses to close.
 */
#include "history/ui/ArchiveWindow.h"

#include "data/DataModule.h"
#include "data/Error.h"
#include "history/Revisar.h"
#include "history/ui/HistoryPanel.h"
#include "widgets/TitlePanel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace sigap::history {
namespace {

// A manifest whose period is 13 shows the closing-balance label; any other shows its month field
// as it stands.
QString periodText(const Manifest& m) {
    return m.period() == u"13" ? QStringLiteral("13 (balanço fechado)") : m.month;
}

// Rows are summed over all files, but the empValor total is not summed: the last file that carries
// it wins, and with none the default Amount is shown. Two files of 10 and 5 rows give "2 arquivos,
// 15 registros, empenhos …".
QString totalsText(const Manifest& m) {
    qint64 rows = 0;
    Amount commitments;
    for (const ManifestFile& f : m.files) {
        rows += f.rows;
        for (const auto& [tag, amount] : f.totals)
            if (tag == u"empValor") commitments = amount;
    }
    return QStringLiteral("%1 arquivos, %2 registros, empenhos %3")
        .arg(m.files.size())
        .arg(rows)
        .arg(commitments.toBrazilian(2));
}

} // namespace

// The check's runs yield to the window and stop at "Parar".
class ArchiveWindow::Port : public UserPort {
public:
    explicit Port(ArchiveWindow& w) : w_(w) {}
    void message(const QString& t, const QString& m, Icon i) override { w_.port_.message(t, m, i); }
    bool ask(const QString& t, const QString& m) override { return w_.port_.ask(t, m); }
    // Processing events here is what delivers a Parar click to the lambda that sets stop_, since
    // the check runs on this same thread.
    void yield() override { QCoreApplication::processEvents(); }
    bool stopRequested() const override { return w_.stop_; }

private:
    // Held by reference: the Port is built on the stack in revisarClick and lives only for that
    // call.
    ArchiveWindow& w_;
};

// Every widget is parented to the dialog, so Qt deletes them with it; the list is filled by reload
// at the end.
ArchiveWindow::ArchiveWindow(TDM& dm, UserPort& port, QWidget* parent)
    : QDialog(parent), dm_(dm), port_(port) {
    setWindowTitle(QStringLiteral("Histórico de Remessas"));
    setObjectName(QStringLiteral("ArchiveWindow"));
    runs_ = new QTreeWidget(this);
    runs_->setObjectName(QStringLiteral("remessas"));
    runs_->setHeaderLabels({QStringLiteral("Entidade / mês / remessa"), QStringLiteral("Usuário"),
                            QStringLiteral("Tipo"), QStringLiteral("Grupos"),
                            QStringLiteral("Totais")});
    // Several runs can be picked at once, which compararClick needs.
    runs_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    runs_->setColumnWidth(0, 230);
    runs_->setColumnWidth(1, 90);
    runs_->setColumnWidth(2, 90);
    runs_->setColumnWidth(3, 200);
    runs_->setUniformRowHeights(true);
    panel_ = new HistoryPanel(this);
    status_ = new QLabel(this);
    progress_ = new QProgressBar(this);
    progress_->setTextVisible(true);
    abrir_ = new QPushButton(QStringLiteral("&Abrir Arquivos"), this);
    comparar_ = new QPushButton(QStringLiteral("&Comparar"), this);
    revisar_ = new QPushButton(QStringLiteral("&Verificar Alterações"), this);
    revisar_->setToolTip(QStringLiteral(
        "Gera de novo cada mês enviado da entidade selecionada, sem gravar nada, e compara com a "
        "última remessa guardada"));
    parar_ = new QPushButton(QStringLiteral("Parar"), this);
    // Stays off until setChecking(true) turns it on for a running check.
    parar_->setEnabled(false);
    fechar_ = new QPushButton(QStringLiteral("Fecha&r"), this);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {abrir_, comparar_, revisar_, parar_})
        buttons->addWidget(b);
    // The stretch factor of 1 lets the progress bar take the row's spare width between the buttons
    // and Fechar.
    buttons->addWidget(progress_, 1);
    buttons->addWidget(fechar_);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(runs_);
    split->addWidget(panel_);
    // The run list gets three parts of the width and the panel two.
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(9, 9, 9, 9);
    body->addWidget(split, 1);
    body->addWidget(status_);
    body->addLayout(buttons);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // The outer layout has no margins, so the title panel spans the whole width; the body keeps
    // its own 9-pixel margins.
    outer->addWidget(new TitlePanel(windowTitle(), this));
    outer->addLayout(body, 1);
    resize(1180, 640);

    connect(abrir_, &QPushButton::clicked, this, &ArchiveWindow::abrirClick);
    connect(comparar_, &QPushButton::clicked, this, &ArchiveWindow::compararClick);
    connect(revisar_, &QPushButton::clicked, this, &ArchiveWindow::revisarClick);
    // Only raises the flag; the check sees it through Port::stopRequested and setChecking clears
    // it again.
    connect(parar_, &QPushButton::clicked, this, [this] { stop_ = true; });
    connect(fechar_, &QPushButton::clicked, this, &QDialog::close);
    reload();
}

ArchiveWindow::~ArchiveWindow() = default;

// Rebuilds the tree from scratch on each call, with archivedRuns filling archived_ from the "D"
// folder and collecting the archives it could not read.
void ArchiveWindow::reload() {
    runs_->clear();
    QStringList unreadable;
    archived_ = archivedRuns(dm_.paths().retornaCaminho(QStringLiteral("D")), &unreadable);
    QTreeWidgetItem* entity = nullptr;
    QTreeWidgetItem* month = nullptr;
    // Newest first within each month.
    for (qsizetype i = archived_.size() - 1; i >= 0; --i) {
        const Manifest& m = archived_[i].manifest;
        const QString entityText =
            m.consolidated ? QStringLiteral("999 - CONSOLIDADA") : m.entityName;
        if (!entity || entity->text(0) != entityText) {
            entity = new QTreeWidgetItem(runs_, {entityText});
            entity->setExpanded(true);
            month = nullptr;
        }
        const QString monthText = m.year + u'/' + periodText(m);
        if (!month || month->text(0) != monthText) {
            month = new QTreeWidgetItem(entity, {monthText});
            month->setExpanded(true);
        }
        auto* run = new QTreeWidgetItem(
            month, {m.time.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")), m.user,
                    m.remittanceType(), m.groups.join(QStringLiteral(", ")), totalsText(m)});
        // Only run items carry this index; entity and month items leave it invalid, which is how
        // selectedRuns and revisarClick tell them apart.
        run->setData(0, Qt::UserRole, int(i));
        run->setToolTip(0, QDir::toNativeSeparators(archived_[i].path));
    }
    runs_->sortItems(0, Qt::AscendingOrder);
    // Unreadable archives are named in the status line and do not show in the tree.
    status_->setText(unreadable.isEmpty()
                         ? QStringLiteral("%1 remessas guardadas").arg(archived_.size())
                         : QStringLiteral("%1 remessas guardadas; ilegíveis: %2")
                               .arg(archived_.size())
                               .arg(unreadable.join(QStringLiteral("; "))));
}

// Sorting by manifest time puts the older run first whatever the order of selection, so
// compararClick's first run is always the "antes" side.
QList<ArchivedRun> ArchiveWindow::selectedRuns() const {
    QList<ArchivedRun> chosen;
    for (QTreeWidgetItem* item : runs_->selectedItems()) {
        const QVariant index = item->data(0, Qt::UserRole);
        if (index.isValid()) chosen.append(archived_[index.toInt()]);
    }
    std::sort(chosen.begin(), chosen.end(), [](const ArchivedRun& a, const ArchivedRun& b) {
        return a.manifest.time < b.manifest.time;
    });
    return chosen;
}

void ArchiveWindow::abrirClick() {
    const QList<ArchivedRun> chosen = selectedRuns();
    // Exactly one run; selecting an entity or month header yields none and gets the warning.
    if (chosen.size() != 1) {
        port_.message(QStringLiteral("Atenção"), QStringLiteral("Selecione uma remessa."),
                      UserPort::Icon::Warning);
        return;
    }
    try {
        const FileSet set = loadFileSet(chosen[0].path);
        // Replacing opened_ drops the previous QTemporaryDir, which by default removes its folder
        // with the files opened from it before.
        opened_ = std::make_unique<QTemporaryDir>();
        if (!opened_->isValid()) throw Error(QStringLiteral("Pasta temporária indisponível"));
        QString first;
        for (const ArchiveEntry& e : set.files) {
            QFile f(opened_->filePath(e.name));
            // Opening, a full-length write and the flush must all succeed, else the extraction
            // stops with an Error naming the file and the system's reason.
            if (!f.open(QIODevice::WriteOnly) || f.write(e.bytes) != e.bytes.size() || !f.flush())
                throw Error(
                    QStringLiteral("Não foi possível extrair %1: %2").arg(e.name, f.errorString()));
            if (first.isEmpty()) first = f.fileName();
        }
        // The first file extracted is the one opened; with no openViewer set, the files are
        // extracted but nothing opens.
        if (openViewer && !first.isEmpty()) openViewer(first);
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
    }
}

void ArchiveWindow::compararClick() {
    const QList<ArchivedRun> chosen = selectedRuns();
    if (chosen.size() != 2) {
        port_.message(QStringLiteral("Atenção"),
                      QStringLiteral("Selecione duas remessas para comparar."),
                      UserPort::Icon::Warning);
        return;
    }
    // The wait cursor is restored after the try block, on success and on a caught Error alike.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Both archives are read before comparing; a failure in either replaces the panel's
        // content with its message.
        const Comparison c = compareSets(loadFileSet(chosen[0].path), loadFileSet(chosen[1].path));
        const QString when = QStringLiteral("dd/MM/yyyy HH:mm");
        panel_->showComparison(QStringLiteral("Remessa de %1 (antes) e de %2 (agora)")
                                   .arg(chosen[0].manifest.time.toString(when),
                                        chosen[1].manifest.time.toString(when)),
                               c);
    } catch (const Error& e) {
        panel_->showMessage(e.message());
    }
    QApplication::restoreOverrideCursor();
}

void ArchiveWindow::revisarClick() {
    QList<ArchivedRun> chosen = selectedRuns();
    // With no run selected but an entity or month current, the first child is followed down to the
    // first run under it, and that run's entity is checked.
    if (chosen.isEmpty() && runs_->currentItem()) {
        // An entity or month chosen: the entity's runs.
        QTreeWidgetItem* item = runs_->currentItem();
        while (item->childCount() > 0)
            item = item->child(0);
        if (const QVariant index = item->data(0, Qt::UserRole); index.isValid())
            chosen.append(archived_[index.toInt()]);
    }
    // Only the first chosen run's entity is used, and a consolidated run is refused.
    if (chosen.isEmpty() || chosen[0].manifest.consolidated) {
        port_.message(QStringLiteral("Atenção"),
                      QStringLiteral("Selecione uma remessa normal da entidade a verificar."),
                      UserPort::Icon::Warning);
        return;
    }
    ReviewRequest request;
    request.entity = chosen[0].manifest.entity;
    // done counts the months finished, so the label shows the month under way: done 2 of 12 reads
    // "mês … (3 de 12)".
    request.progress = [this](int done, int total, const QString& month) {
        progress_->setMaximum(total);
        progress_->setValue(done);
        progress_->setFormat(
            QStringLiteral("mês %1 (%2 de %3)").arg(month).arg(done + 1).arg(total));
        QCoreApplication::processEvents();
    };
    setChecking(true);
    Port port(*this);
    try {
        const Review review = history::revisar(dm_, port, request);
        // The bar is filled at the end even when the check stopped early; the format says which
        // case it was.
        progress_->setValue(progress_->maximum());
        progress_->setFormat(review.stopped ? QStringLiteral("interrompida")
                                            : QStringLiteral("concluída"));
        Comparison changed;
        QStringList months;
        // Months with a problem are listed as not checked; only changed months add their files,
        // each name prefixed with its period so the same file from two months stays apart.
        for (const MonthReview& m : review.months) {
            if (!m.problem.isEmpty())
                months.append(QStringLiteral("%1 não verificado").arg(m.period));
            if (!m.changed()) continue;
            months.append(QStringLiteral("%1 alterado").arg(m.period));
            for (FileComparison f : m.comparison.files) {
                f.name = QStringLiteral("%1 %2").arg(m.period, f.name);
                changed.files.append(f);
            }
        }
        panel_->showComparison(
            QStringLiteral("Entidade %1: %2 meses alterados depois do envio%3%4")
                .arg(request.entity)
                .arg(review.changedMonths())
                .arg(months.isEmpty() ? QString() : QStringLiteral(" (") + months.join(", ") + u')')
                .arg(review.stopped ? QStringLiteral(" — verificação interrompida") : QString()),
            changed);
    } catch (const Error& e) {
        panel_->showMessage(e.message());
    }
    // Runs after the catch too, so a failed check still re-enables the controls and clears stop_.
    setChecking(false);
}

// stop_ is cleared on entry and on exit, so a Parar left over from one check cannot stop the next;
// the tree is disabled too, so the selection cannot change mid-check.
void ArchiveWindow::setChecking(bool checking) {
    checking_ = checking;
    stop_ = false;
    for (QWidget* w : {static_cast<QWidget*>(abrir_), static_cast<QWidget*>(comparar_),
                       static_cast<QWidget*>(revisar_), static_cast<QWidget*>(fechar_),
                       static_cast<QWidget*>(runs_)})
        w->setEnabled(!checking);
    parar_->setEnabled(checking);
}

void ArchiveWindow::closeEvent(QCloseEvent* event) {
    // A check under way ends first: its runs use the connection.
    if (checking_) {
        // The close is dropped, not deferred: once the check ends, the window stays open until
        // closed again.
        stop_ = true;
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace sigap::history
