/*
 * Lists the empenhos returned by params::liquidacao::calcula and, for the selected one, its
 * liquidations with a column for the new number. There are two modes: viewing, and correcting
 * after Corrigir. When correcting, propoe fills in the new numbers and that column becomes
 * editable, and edits flow back into lista_ through itemChanged. Confirmar passes lista_ to
 * confirma and, on success, calculates again. Cancelar, the relabelled Fechar, drops the proposal
 * by calculating again. Both grids are only ever redrawn from lista_.
 */
#include "maintenance/ui/LiquidationNumberingWindow.h"

#include "data/Error.h"
#include "data/UserPort.h"
#include "widgets/RecordSetModel.h"
#include "widgets/TitlePanel.h"
#include "widgets/WaitWindows.h"
#include "widgets/WindowFrame.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace sigap {
namespace {

// The position of "Novo Número de Liquidação" among the liquidation grid's four headers.
constexpr int kNovoNumero = 3;
const QColor kNovoNumeroCor(255, 255, 204);

// A read-only grid with whole-row selection. setCorrecting later changes the liquidation grid's
// edit triggers.
QTableView* grade(QStandardItemModel* model, QWidget* parent) {
    auto* view = new QTableView(parent);
    view->setModel(model);
    styleGrid(view);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

// row counts from zero, so rows 0, 2, 4 and so on, the first, third and fifth shown, get the
// kOddRow background.
QStandardItem* celula(const QString& text, int row, Qt::Alignment align = Qt::AlignLeft) {
    auto* item = new QStandardItem(text);
    item->setEditable(false);
    item->setTextAlignment(align | Qt::AlignVCenter);
    if (row % 2 == 0) item->setBackground(RecordSetModel::kOddRow);
    return item;
}

QString dia(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

LiquidationNumberingWindow::LiquidationNumberingWindow(TDM& dm, UserPort& port, QWidget* parent)
    : QDialog(parent), dm_(dm), port_(port) {
    setObjectName(QStringLiteral("FrmLiquidacao"));
    setWindowTitle(QStringLiteral("TCE - RO"));
    auto* heading = new TitlePanel(QStringLiteral("Correção da Numeração da Liquidação"), this);

    corrigir_ = new QPushButton(QStringLiteral("C&orrigir"), this);
    auto* top = new QHBoxLayout;
    top->addWidget(corrigir_);
    top->addStretch(1);

    empenhosModel_ = new QStandardItemModel(0, 5, this);
    empenhosModel_->setHorizontalHeaderLabels(
        {"Empenho", "Ano", "Cod.Forn.", "Data Emp.", "Entidade"});
    liquidacoesModel_ = new QStandardItemModel(0, 4, this);
    liquidacoesModel_->setHorizontalHeaderLabels(
        {"Liquidação", "Data", "Valor", "Novo Número de Liquidação"});
    empenhosGrid_ = grade(empenhosModel_, this);
    liquidacoesGrid_ = grade(liquidacoesModel_, this);

    auto* empenhosBox = new QGroupBox(QStringLiteral("Empenhos"), this);
    (new QVBoxLayout(empenhosBox))->addWidget(empenhosGrid_);
    auto* liquidacoesBox = new QGroupBox(QStringLiteral("Liquidações"), this);
    (new QVBoxLayout(liquidacoesBox))->addWidget(liquidacoesGrid_);

    confirmar_ = new QPushButton(QStringLiteral("&Confirmar"), this);
    fechar_ = new QPushButton(QStringLiteral("Fecha&r"), this);

    QVBoxLayout* body = titledBody(this, heading);
    body->addLayout(top);
    body->addWidget(empenhosBox, 1);
    body->addWidget(liquidacoesBox, 1);
    body->addLayout(buttonRow({confirmar_, fechar_}));
    fitToScreen(this, {760, 620});

    connect(corrigir_, &QPushButton::clicked, this, &LiquidationNumberingWindow::corrigirClick);
    connect(confirmar_, &QPushButton::clicked, this, &LiquidationNumberingWindow::confirmarClick);
    connect(fechar_, &QPushButton::clicked, this, &LiquidationNumberingWindow::fecharClick);
    connect(empenhosGrid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { mostraLiquidacoes(current.row()); });
    connect(liquidacoesModel_, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (!filling_ && item->column() == kNovoNumero) novoNumeroEditado(item->row());
    });
    // Sets the buttons for viewing. It also draws an empty liquidation grid, since lista_ is still
    // empty at this point.
    setCorrecting(false);
}

// Calculates once, on the first show that the program asks for. A spontaneous show from the window
// system, such as a restore, does not count, and shown_ blocks any repeat.
void LiquidationNumberingWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_ || event->spontaneous()) return;
    shown_ = true;
    calcula();
}

// The wait window lives on the stack and disappears when calcula returns. A failure clears lista_,
// so both grids empty out and Corrigir is disabled.
void LiquidationNumberingWindow::calcula() {
    TfrmAguardeVista wait(this);
    wait.show();
    try {
        lista_ = params::liquidacao::calcula(dm_);
    } catch (const Error& e) {
        lista_ = {};
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
    }
    mostraEmpenhos();
    corrigir_->setEnabled(!correcting_ && !lista_.empenhos.isEmpty());
}

// Selecting row 0 fires currentRowChanged, which fills the liquidations. With no empenhos, the
// call with -1 clears that grid instead.
void LiquidationNumberingWindow::mostraEmpenhos() {
    empenhosModel_->removeRows(0, empenhosModel_->rowCount());
    for (int i = 0; i < lista_.empenhos.size(); ++i) {
        const params::liquidacao::Grupo& g = lista_.grupoDe(lista_.empenhos[i]);
        empenhosModel_->appendRow({celula(QString::number(g.nempg), i, Qt::AlignRight),
                                   celula(QString::number(g.anoResto), i, Qt::AlignCenter),
                                   celula(g.codif.toString(), i, Qt::AlignRight),
                                   celula(dia(g.datae.date()), i),
                                   celula(QString::number(g.empresa), i, Qt::AlignCenter)});
    }
    empenhosGrid_->resizeColumnsToContents();
    if (lista_.empenhos.isEmpty())
        mostraLiquidacoes(-1);
    else
        empenhosGrid_->setCurrentIndex(empenhosModel_->index(0, 0));
}

// UserRole keeps the liquidation's index in lista_.liquidacoes, so an edit finds its entry
// whatever row shows it. A novoNumero of 0 or less is shown blank. The cell is editable only while
// correcting.
void LiquidationNumberingWindow::mostraLiquidacoes(int empenho) {
    // Filling is no editing: itemChanged must not reach the proposal.
    filling_ = true;
    liquidacoesModel_->removeRows(0, liquidacoesModel_->rowCount());
    if (empenho >= 0 && empenho < lista_.empenhos.size()) {
        int row = 0;
        for (int i : lista_.liquidacoesDe(empenho)) {
            const params::liquidacao::Liquidacao& l = lista_.liquidacoes[i];
            auto* novo = celula(l.novoNumero > 0 ? QString::number(l.novoNumero) : QString(), row,
                                Qt::AlignRight);
            novo->setBackground(kNovoNumeroCor);
            novo->setEditable(correcting_);
            novo->setData(i, Qt::UserRole);
            liquidacoesModel_->appendRow(
                {celula(l.numsub.toString(), row, Qt::AlignRight), celula(dia(l.dtliq), row),
                 celula(l.vadem.toBrazilian(2), row, Qt::AlignRight), novo});
            ++row;
        }
    }
    filling_ = false;
    liquidacoesGrid_->resizeColumnsToContents();
    if (liquidacoesModel_->rowCount() > 0)
        liquidacoesGrid_->setCurrentIndex(liquidacoesModel_->index(0, 0));
}

// " 12 " gives 12. "12a" or an empty cell gives 0.
void LiquidationNumberingWindow::novoNumeroEditado(int row) {
    QStandardItem* item = liquidacoesModel_->item(row, kNovoNumero);
    const int i = item->data(Qt::UserRole).toInt();
    bool ok = false;
    const qint64 n = item->text().trimmed().toLongLong(&ok);
    // Anything but a number leaves the liquidation without one: Confirmar refuses it.
    lista_.liquidacoes[i].novoNumero = ok ? n : 0;
}

// Fechar becomes Cancelar while correcting. The liquidation grid is redrawn so that its new-number
// cells take the new editable state.
void LiquidationNumberingWindow::setCorrecting(bool correcting) {
    correcting_ = correcting;
    confirmar_->setEnabled(correcting);
    corrigir_->setEnabled(!correcting && !lista_.empenhos.isEmpty());
    fechar_->setText(correcting ? QStringLiteral("Cancela&r") : QStringLiteral("Fecha&r"));
    liquidacoesGrid_->setEditTriggers(correcting ? QAbstractItemView::AllEditTriggers
                                                 : QAbstractItemView::NoEditTriggers);
    mostraLiquidacoes(empenhosGrid_->currentIndex().row());
}

// propoe runs before setCorrecting, so the redraw inside it already shows the proposed numbers.
void LiquidationNumberingWindow::corrigirClick() {
    params::liquidacao::propoe(lista_);
    setCorrecting(true);
}

// On Corrigida the window goes back to viewing and reads everything again.
void LiquidationNumberingWindow::confirmarClick() {
    if (params::liquidacao::confirma(dm_, lista_, port_) !=
        params::liquidacao::Resultado::Corrigida)
        return; // stays correcting: the user may mend the numbers or cancel
    setCorrecting(false);
    calcula();
}

// Outside correcting, the button closes the dialog. While correcting, it drops the edits by
// reading lista_ again.
void LiquidationNumberingWindow::fecharClick() {
    if (!correcting_) {
        close();
        return;
    }
    setCorrecting(false);
    calcula();
}

} // namespace sigap
