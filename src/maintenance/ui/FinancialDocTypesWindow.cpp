/*
 * Each tab from params::tipodoc::abas() owns a TableEditor of rows, a RecordSetModel that reads
 * it, and a grid. The constructor builds them all, loads the financial document types into a
 * hidden side panel, and then opens every tab. All writing goes through grava, which is reached
 * from Enter (enter), from leaving a row (linhaMudou) and from picking a type (escolheTipo). grava
 * writes only a changed row and reports whether the cursor may leave it. tipos_ feeds both the
 * panel and every check of a typed type. An event filter on each grid and on the types list turns
 * F1, Enter and Esc into those actions.
 */
#include "maintenance/ui/FinancialDocTypesWindow.h"

#include "data/DataModule.h"
#include "data/Error.h"
#include "widgets/RecordSetModel.h"
#include "widgets/TitlePanel.h"
#include "widgets/WindowFrame.h"

#include <QAbstractItemDelegate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace sigap {

// One per aba. rows is built from aba.definicao, which works only because aba is declared, and so
// initialised, before rows. moving is true while a move back to a refused row is waiting in the
// event loop.
struct FinancialDocTypesWindow::Tab {
    explicit Tab(params::tipodoc::Aba a) : aba(std::move(a)), rows(aba.definicao) {}
    params::tipodoc::Aba aba;
    TableEditor rows;
    RecordSetModel* model = nullptr;
    QTableView* view = nullptr;
    bool moving = false;
};

namespace {

// Money and days shown as the host shows them.
RecordSetModel::Format formatOf(const params::tipodoc::Aba& aba, const QString& campo) {
    // The name match ignores case. A matching field that is neither Currency nor Date lets the
    // search go on. With no Currency or Date match, the value is shown as stored.
    for (const Field& f : aba.definicao.fields) {
        if (f.name.compare(campo, Qt::CaseInsensitive) != 0) continue;
        if (f.type == FieldType::Currency) return RecordSetModel::Format::Money;
        if (f.type == FieldType::Date) return RecordSetModel::Format::Date;
    }
    return RecordSetModel::Format::AsStored;
}

// One model column per Coluna, in the same order. A column that is not editavel is read-only.
// Money aligns right and everything else aligns left, all centred vertically.
QList<RecordSetModel::Column> columnsOf(const params::tipodoc::Aba& aba) {
    QList<RecordSetModel::Column> out;
    for (const params::tipodoc::Coluna& c : aba.colunas) {
        const RecordSetModel::Format format = formatOf(aba, c.campo);
        out.append({c.campo, c.titulo, !c.editavel,
                    (format == RecordSetModel::Format::Money ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignVCenter,
                    format});
    }
    return out;
}

// The shared grid look, used for every tab and for the types list.
QTableView* gradeTipada(QWidget* parent) {
    auto* view = new QTableView(parent);
    styleGrid(view);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

} // namespace

FinancialDocTypesWindow::FinancialDocTypesWindow(TDM& dm, UserPort& port, QWidget* parent)
    : QWidget(parent), dm_(dm), port_(port) {
    setObjectName(QStringLiteral("FrmTipoDocFinanInforme"));
    setWindowTitle(QStringLiteral("Tipo de Documento Financeiro"));
    auto* heading = new TitlePanel(
        QStringLiteral("  Informe o Tipo de Documento Financeiro em movimentos cadastrados"), this);

    tabs_ = new QTabWidget(this);
    // Seven long captions share a 1280-pixel screen with the button bar: a
    // point smaller they all show whole.
    QFont tabFont = tabs_->tabBar()->font();
    tabFont.setPointSizeF(tabFont.pointSizeF() - 1);
    tabs_->tabBar()->setFont(tabFont);
    tabs_->tabBar()->setElideMode(Qt::ElideNone);
    // Each Aba is moved into its Tab. index is captured by value and equals the tab's position in
    // both tabList_ and tabs_, because both are appended in the same order.
    for (params::tipodoc::Aba& aba : params::tipodoc::abas()) {
        auto tab = std::make_unique<Tab>(std::move(aba));
        const int index = int(tabList_.size());
        tab->model = new RecordSetModel(tab->rows, columnsOf(tab->aba), this);
        tab->model->setEditable(true);
        tab->view = gradeTipada(tabs_);
        tab->view->setModel(tab->model);
        tab->view->setEditTriggers(QAbstractItemView::DoubleClicked |
                                   QAbstractItemView::AnyKeyPressed |
                                   QAbstractItemView::EditKeyPressed);
        // Key presses on the grid reach eventFilter below before the grid handles them.
        tab->view->installEventFilter(this);
        // previous is the row being left, which linhaMudou tries to save.
        connect(
            tab->view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, index](const QModelIndex& c, const QModelIndex& p) { linhaMudou(index, c, p); });
        // Enter in the cell editor commits it and asks for the row to be saved.
        connect(tab->view->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                [this, index](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                    // Only SubmitModelCache, the Enter commit, triggers a save. Other ways of
                    // closing the editor do not.
                    if (hint == QAbstractItemDelegate::SubmitModelCache) enter(index);
                });
        connect(tab->model, &RecordSetModel::editRefused, this, [this](const QString& m) {
            port_.message(QStringLiteral("Erro"), m, UserPort::Icon::Error);
        });
        tabs_->addTab(tab->view, tab->aba.titulo);
        tabList_.push_back(std::move(tab));
    }

    typesPanel_ = new QWidget(this);
    // Three columns per type: code, description and default option.
    typesModel_ = new QStandardItemModel(0, 3, this);
    typesModel_->setHorizontalHeaderLabels({"Número", "Descrição", "Opção Padrão"});
    typesList_ = gradeTipada(typesPanel_);
    typesList_->setModel(typesModel_);
    typesList_->setSelectionBehavior(QAbstractItemView::SelectRows);
    typesList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    typesList_->installEventFilter(this);
    connect(typesList_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { escolheTipo(i.row()); });
    auto* typesLayout = new QVBoxLayout(typesPanel_);
    typesLayout->setContentsMargins(0, 4, 0, 0);
    typesLayout->addWidget(
        new QLabel(QStringLiteral("ESC para fechar a pesquisar do Tipo de Documento Financeiro"),
                   typesPanel_));
    typesLayout->addWidget(typesList_);
    // The height cap keeps most of the window for the tabs. The panel stays hidden until F1.
    typesPanel_->setMaximumHeight(220);
    typesPanel_->hide();

    localizar_ = new QPushButton(QStringLiteral("&Localizar"), this);
    auto* fechar = new QPushButton(QStringLiteral("Fecha&r"), this);
    connect(localizar_, &QPushButton::clicked, this, &FinancialDocTypesWindow::localizarClick);
    connect(fechar, &QPushButton::clicked, this, &QWidget::close);
    auto* hint = new QLabel(
        QStringLiteral("Clique na grade e tecle: F1 para pesquisar o Tipo de Documento Financeiro"),
        this);
    QHBoxLayout* buttons = buttonRow({localizar_, fechar});
    buttons->insertWidget(0, hint, 1);

    QVBoxLayout* body = titledBody(this, heading);
    body->addWidget(tabs_, 1);
    body->addWidget(typesPanel_);
    body->addLayout(buttons);

    // If reading fails, tipos_ stays empty, so the panel list is empty too, but the window still
    // opens.
    try {
        tipos_ = params::tipodoc::tipos(dm_);
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
    }
    for (const params::tipodoc::Tipo& t : tipos_)
        typesModel_->appendRow({new QStandardItem(QString::number(t.codigo)),
                                new QStandardItem(t.descricao), new QStandardItem(t.padrao)});
    typesList_->resizeColumnsToContents();
    // The tabs are opened only after tipos_ is loaded.
    for (int t = 0; t < int(tabList_.size()); ++t)
        abre(t);
}

FinancialDocTypesWindow::~FinancialDocTypesWindow() = default;

// tab must be between 0 and the number of tabs minus one. The same holds for model, rows and every
// other tab-indexed method.
QTableView* FinancialDocTypesWindow::grid(int tab) const {
    return tabList_[size_t(tab)]->view;
}

RecordSetModel* FinancialDocTypesWindow::model(int tab) const {
    return tabList_[size_t(tab)]->model;
}

TableEditor& FinancialDocTypesWindow::rows(int tab) {
    return tabList_[size_t(tab)]->rows;
}

// An open failure is shown, but the model is still reloaded, so the grid shows whatever rows holds
// at that point. Widths: a 500-pixel column is cut to 360, and a 90-pixel type column is raised to
// 140.
void FinancialDocTypesWindow::abre(int t) {
    Tab& tab = *tabList_[size_t(t)];
    try {
        tab.rows.open(dm_.Conexao);
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
    }
    tab.model->reload();
    tab.view->resizeColumnsToContents();
    // A long history does not push the other columns off the screen.
    for (int c = 0; c < tab.model->columnCount(); ++c)
        tab.view->setColumnWidth(c, std::min(tab.view->columnWidth(c), 360));
    // The type column stays wide enough to type in.
    tab.view->setColumnWidth(0, std::max(tab.view->columnWidth(0), 140));
}

// Only the active tab is read again. The other tabs keep their rows and unsaved edits.
void FinancialDocTypesWindow::localizarClick() {
    abre(tabs_->currentIndex());
}

// A row out of range or unchanged answers true, so leaving it never holds the cursor. Gravada and
// Recusada also let the cursor go. Only TipoInexistente keeps it. FimDoPrograma emits
// programEndRequested and still answers true.
bool FinancialDocTypesWindow::grava(int t, int row) {
    Tab& tab = *tabList_[size_t(t)];
    if (row < 0 || row >= tab.rows.rowCount() || !tab.rows.isRowChanged(row)) return true;
    switch (params::tipodoc::gravaLinha(dm_, tab.rows, row, tipos_, port_)) {
    case params::tipodoc::Gravacao::Gravada:
    case params::tipodoc::Gravacao::Recusada:
        return true;
    case params::tipodoc::Gravacao::TipoInexistente:
        return false;
    case params::tipodoc::Gravacao::FimDoPrograma:
        emit programEndRequested();
        return true;
    }
    return true;
}

// Does nothing without a current row. A type refused by confereTipo stops before grava, so nothing
// is written.
void FinancialDocTypesWindow::enter(int t) {
    Tab& tab = *tabList_[size_t(t)];
    const int row = tab.view->currentIndex().row();
    if (row < 0) return;
    // Enter checks the type even on an unchanged row; only a change is written.
    if (!params::tipodoc::confereTipo(tipos_, tab.rows.value(row, params::tipodoc::kTipo), port_))
        return;
    grava(t, row);
}

// The revert happens in rows, underneath the model. dataChanged across the whole row makes the
// view repaint the restored values.
void FinancialDocTypesWindow::cancel(int t) {
    Tab& tab = *tabList_[size_t(t)];
    const int row = tab.view->currentIndex().row();
    if (row < 0 || !tab.rows.isRowChanged(row)) return;
    tab.rows.revertRow(row);
    emit tab.model->dataChanged(tab.model->index(row, 0),
                                tab.model->index(row, tab.model->columnCount() - 1));
}

// Called for every current-row change. previous is invalid on the first selection, which is
// skipped. moving keeps the programmatic move back from starting another save.
void FinancialDocTypesWindow::linhaMudou(int t, const QModelIndex& current,
                                         const QModelIndex& previous) {
    Tab& tab = *tabList_[size_t(t)];
    (void)current;
    if (tab.moving || !previous.isValid()) return;
    if (grava(t, previous.row())) return;
    // An unknown type is never stored: the row keeps the cursor until it is
    // corrected or its edit cancelled (Esc).
    tab.moving = true;
    // The move back is queued to the event loop, so the view finishes its own move before it is
    // sent back. The Tab is looked up again by index inside the lambda.
    QTimer::singleShot(0, this, [this, t, previous] {
        Tab& again = *tabList_[size_t(t)];
        again.view->setCurrentIndex(again.model->index(previous.row(), previous.column()));
        again.moving = false;
    });
}

// Works on the current row of the active tab and returns early when typeRow is outside tipos_ or
// there is no current row. The code is taken from tipos_, so confereTipo is not called. Only
// column 0, the type column, is repainted before the save.
void FinancialDocTypesWindow::escolheTipo(int typeRow) {
    const int t = tabs_->currentIndex();
    Tab& tab = *tabList_[size_t(t)];
    const int row = tab.view->currentIndex().row();
    if (typeRow < 0 || typeRow >= tipos_.size() || row < 0) return;
    tab.rows.setValue(row, params::tipodoc::kTipo, tipos_[typeRow].codigo);
    emit tab.model->dataChanged(tab.model->index(row, 0), tab.model->index(row, 0));
    grava(t, row);
}

// Showing the panel moves focus to the list and selects its first row when none is current. Hiding
// it gives focus back to the tabs.
void FinancialDocTypesWindow::mostraTipos(bool show) {
    typesPanel_->setVisible(show);
    if (show) {
        typesList_->setFocus();
        if (typesModel_->rowCount() > 0 && !typesList_->currentIndex().isValid())
            typesList_->setCurrentIndex(typesModel_->index(0, 0));
    } else {
        tabs_->setFocus();
    }
}

// Non-key events go to the base class. On the types list, Esc hides the panel and Enter picks the
// current type. Other keys answer false so the list handles them. On a grid, F1 opens the panel,
// and any other key first hides it. Enter and Esc are then consumed, and the rest fall through.
// Keys typed into an open cell editor go to the editor widget, whose Enter is handled by the
// closeEditor connection.
bool FinancialDocTypesWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == typesList_) {
        if (key == Qt::Key_Escape) {
            mostraTipos(false);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            escolheTipo(typesList_->currentIndex().row());
            return true;
        }
        return false;
    }
    for (int t = 0; t < int(tabList_.size()); ++t) {
        if (watched != tabList_[size_t(t)]->view) continue;
        if (key == Qt::Key_F1) {
            mostraTipos(true);
            return true;
        }
        if (typesPanel_->isVisible()) typesPanel_->hide();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enter(t);
            return true;
        }
        if (key == Qt::Key_Escape) {
            cancel(t);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Esc that reaches the window itself only hides the types panel.
void FinancialDocTypesWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        mostraTipos(false);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace sigap
