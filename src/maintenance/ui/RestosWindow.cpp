/*
 * Implements the restos maintenance dialog: a sortable grid over the window's own TableEditor
 * through RestosModel and a proxy, a detail label for the current row, and buttons for the four
 * source lists, the correction to 99, printing, confirming and cancelling. References and rows are
 * read once, on the first non-spontaneous show; the model holds both by reference. A changed row
 * is saved when the cursor leaves it (linhaMudou then grava), and a row that fails validation
 * pulls the cursor back to it. Codes are picked through pick_, which can be replaced, and done()
 * copies classifications to the annulments once before closing.
 */
#include "maintenance/ui/RestosWindow.h"

#include "data/DataModule.h"
#include "data/Error.h"
#include "lookup/ui/ClassificationSearchDialog.h"
#include "lookup/ui/TextSearchDialog.h"
#include "maintenance/RestosProblems.h"
#include "maintenance/ui/RestosModel.h"
#include "widgets/MaskDelegate.h"
#include "widgets/ReportPreview.h"
#include "widgets/TitlePanel.h"
#include "widgets/WindowFrame.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace sigap {
namespace {

// The DESPES column each list fills.
QString campoDe(Consulta qual) {
    // Every enumerator has a case, so the empty string is returned only for a value outside the
    // enum.
    switch (qual) {
    case Consulta::Unidade:
        return QStringLiteral("CODLO_ANT");
    case Consulta::Categoria:
        return QStringLiteral("CATEC_ANT");
    case Consulta::FonteUso:
        return QStringLiteral("FRI");
    case Consulta::FonteGrupo:
        return QStringLiteral("FRG");
    case Consulta::FonteCodigo:
        return QStringLiteral("FRC");
    case Consulta::FonteDetalhe:
        return QStringLiteral("FONRO");
    }
    return {};
}

// F1 and F2: the budget-classification search, units beginning with 9 hidden.
std::optional<QString> classificacao(TDM& dm, UserPort& port, QWidget* parent, bool unidade) {
    // F1 and F2 use the same dialog; the flag picks the kind, the code mask, the query and the
    // returned column (codlo or catec).
    ClassificationSearchDialog d(dm, port, parent);
    d.setKind(unidade ? lookup::ClassificationKind::Unidade
                      : lookup::ClassificationKind::Categoria);
    d.setCodeMask(unidade ? QStringLiteral("999999;1;_") : QStringLiteral("9.9.99.99.99;1;_"));
    d.setCommand(unidade ? QStringLiteral("SELECT * FROM TABUNIDADE INNER JOIN DESDIS ON "
                                          "DESDIS.CODLO=TABUNIDADE.CODLO ORDER BY "
                                          "TABUNIDADE.PODER,TABUNIDADE.ORGAO,TABUNIDADE.UNIDADE")
                         : QStringLiteral("SELECT * FROM TABCATEC ORDER BY CATEGORIA,GRUPO,"
                                          "MODALIDADE,ELEMENTO,DESDOBRO"));
    if (unidade) d.setFilter(QStringLiteral("codlo"), QStringLiteral("9"));
    // Nothing is returned when the dialog is cancelled, or when it is accepted with no current
    // row, as happens with an empty list.
    if (d.exec() != QDialog::Accepted || !d.currentRow()) return std::nullopt;
    return d.text(unidade ? QStringLiteral("codlo") : QStringLiteral("catec"));
}

// The four source-of-funds lists: the text search over the table of that name.
std::optional<QString> fonte(TDM& dm, UserPort& port, QWidget* parent, Consulta qual) {
    struct Lista {
        const char* tabela;
        const char* campo;
        const char* comando;
    };
    // Picks the table, its description field and its query. Any value other than the first three
    // falls to FONRO, including Unidade and Categoria, which pick_ never sends here.
    const Lista l =
        qual == Consulta::FonteUso     ? Lista{"FONINDUSO", "DESCRICAO", "select * from foninduso"}
        : qual == Consulta::FonteGrupo ? Lista{"Fongrupo", "FongrupoDesc", "select * from fongrupo"}
        : qual == Consulta::FonteCodigo
            ? Lista{"Foncodigo", "FoncodigoDesc", "select * from Foncodigo"}
            : Lista{"FONRO", "DESCRICAO", "select * from FONRO"};
    TextSearchDialog d(dm, port, parent);
    d.TABELA = QString::fromLatin1(l.tabela);
    d.CAMPO = QString::fromLatin1(l.campo);
    d.openCommand(QString::fromLatin1(l.comando));
    // Unlike classificacao, an accepted dialog is not checked for a current row, so the returned
    // code can be empty.
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    // The code column is named like the table.
    return d.text(d.TABELA);
}

QLabel* chaveDeCor(const QColor& cor, const QColor& texto, const QString& legenda,
                   QWidget* parent) {
    auto* l = new QLabel(legenda, parent);
    // QColor::name() gives the "#rrggbb" form that the style sheet expects for the background and
    // text colours.
    l->setStyleSheet(
        QStringLiteral("background: %1; color: %2; padding: 2px 8px; border: 1px solid #888;")
            .arg(cor.name(), texto.name()));
    return l;
}

} // namespace

RestosWindow::RestosWindow(TDM& dm, UserPort& port, QWidget* parent)
    : QDialog(parent), dm_(dm), port_(port), rows_(params::restos::definicao()) {
    setObjectName(QStringLiteral("frmrestosManu"));
    setWindowTitle(
        QStringLiteral("Manutenção de Restos a Pagar para adequação das classificações do Sigap"));
    auto* heading = new TitlePanel(
        QStringLiteral("Manutenção de Restos a Pagar para adequação das classificações do Sigap"),
        this);

    auto* caption = new QLabel(QStringLiteral("Defina abaixo a Unidade Orçamentária, Funcional e "
                                              "Categoria de \ndepesa dos Empenhos de Restos a "
                                              "Pagar"),
                               this);
    QFont f = caption->font();
    f.setBold(true);
    caption->setFont(f);
    auto* keys = new QHBoxLayout;
    keys->addWidget(caption, 1);
    keys->addWidget(
        chaveDeCor(RestosModel::kErro, Qt::white, QStringLiteral("Classificação com Erro"), this));
    keys->addWidget(chaveDeCor(RestosModel::kFonte, Qt::black,
                               QStringLiteral("Fonte de Recurso deve ser preenchido"), this));

    // The model keeps refs_ and rows_ by reference. abre() assigns refs_ in place later, so the
    // model sees the read references without being rebuilt.
    model_ = new RestosModel(rows_, refs_, this);
    model_->setEditable(true);
    sorted_ = new QSortFilterProxyModel(this);
    sorted_->setSourceModel(model_);
    // Title clicks sort by the model's typed sort key, not by the displayed text.
    sorted_->setSortRole(RestosModel::kSortRole);
    grid_ = new QTableView(this);
    grid_->setModel(sorted_);
    // The host's edit masks of the three classification columns.
    grid_->setItemDelegate(
        new MaskDelegate({{QStringLiteral("CODLO_ANT"), QStringLiteral("000000;_")},
                          {QStringLiteral("CFPRO_ANT"), QStringLiteral("00.000.0000.0000.0000;_")},
                          {QStringLiteral("CATEC_ANT"), QStringLiteral("0.0.00.00.00;_")}},
                         grid_));
    grid_->setSortingEnabled(true);
    // Column -1 leaves the rows in the order they were read until a title is clicked.
    grid_->sortByColumn(-1, Qt::AscendingOrder);
    styleGrid(grid_);
    grid_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                           QAbstractItemView::SelectedClicked);
    // The filter sees F1 and F2 before the grid handles them.
    grid_->installEventFilter(this);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &RestosWindow::linhaMudou);
    connect(model_, &RecordSetModel::editRefused, this, [this](const QString& m) {
        port_.message(QStringLiteral("Erro"), m, UserPort::Icon::Error);
    });
    // Any edit in the model refreshes the detail label, so a changed field shows there at once.
    connect(model_, &QAbstractItemModel::dataChanged, this, &RestosWindow::mostraDetalhe);

    detalhe_ = new QLabel(this);
    detalhe_->setWordWrap(true);
    detalhe_->setTextFormat(Qt::PlainText);
    detalhe_->setMinimumHeight(60);
    detalhe_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    detalhe_->setStyleSheet(
        QStringLiteral("background: #f4f7fa; border: 1px solid #b8c7d3; padding: 4px;"));

    auto* buttons = new QHBoxLayout;
    // Each button is also kept in buttons_, so button() can find it by caption; a caption with "&"
    // must be looked up with the ampersand.
    const auto add = [&](const QString& caption, auto slot) {
        auto* b = new QPushButton(caption, this);
        connect(b, &QPushButton::clicked, this, slot);
        buttons->addWidget(b);
        buttons_ << b;
    };
    add(QStringLiteral("F.R.I ..."), [this] { consulta(Consulta::FonteUso); });
    add(QStringLiteral("F.R.G ..."), [this] { consulta(Consulta::FonteGrupo); });
    add(QStringLiteral("F.R.C ..."), [this] { consulta(Consulta::FonteCodigo); });
    add(QStringLiteral("F.R.Detalh. ..."), [this] { consulta(Consulta::FonteDetalhe); });
    buttons->addStretch(1);
    add(QStringLiteral("Corrigir p/ 99"), &RestosWindow::corrigirClick);
    add(QStringLiteral("&Imprimir"), &RestosWindow::imprimirClick);
    add(QStringLiteral("&Confirmar"), &RestosWindow::confirmarClick);
    add(QStringLiteral("&Cancelar"), &QDialog::close);

    QVBoxLayout* body = titledBody(this, heading);
    body->addLayout(keys);
    body->addWidget(grid_, 1);
    body->addWidget(detalhe_);
    body->addLayout(buttons);
    fitToScreen(this, {1200, 720});

    // The defaults are the real print preview and pick dialogs; setPreview and setPick replace
    // them.
    preview_ = [this](const report::Document& doc) { previewReport(doc, this); };
    pick_ = [this](Consulta qual) {
        // Unidade and Categoria go to the classification search, with the flag telling which; the
        // four source lists go to fonte().
        return qual == Consulta::Unidade || qual == Consulta::Categoria
                   ? classificacao(dm_, port_, this, qual == Consulta::Unidade)
                   : fonte(dm_, port_, this, qual);
    };
}

void RestosWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Read once shown, under the main window's wait window.
    if (opened_ || event->spontaneous()) return;
    // opened_ makes abre() run on the first show only. Spontaneous show events, which come from
    // the window system, are skipped.
    opened_ = true;
    abre();
}

void RestosWindow::abre() {
    try {
        // If leReferencias throws, rows_.open is not attempted. In either failure the error is
        // shown, and the model still reloads with whatever was read.
        refs_ = params::restos::leReferencias(dm_);
        rows_.open(dm_.Conexao);
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
    }
    model_->reload();
    // Columns are sized after the reload, so the widths fit the data that was read.
    grid_->resizeColumnsToContents();
    mostraDetalhe();
}

qsizetype RestosWindow::recordAt(int gridRow) const {
    if (gridRow < 0) return -1;
    // The grid row is mapped through column 0 to the record. A row past the end gives an invalid
    // index, whose row() is -1.
    return sorted_->mapToSource(sorted_->index(gridRow, 0)).row();
}

int RestosWindow::gridRowOf(qsizetype record) const {
    // Returns -1 when the record is out of range or hidden by the proxy.
    return sorted_->mapFromSource(model_->index(int(record), 0)).row();
}

qsizetype RestosWindow::currentRecord() const {
    return recordAt(grid_->currentIndex().row());
}

QPushButton* RestosWindow::button(const QString& caption) const {
    for (QPushButton* b : buttons_)
        if (b->text() == caption) return b;
    return nullptr;
}

void RestosWindow::mostraDetalhe() {
    const qsizetype r = currentRecord();
    // Guards against no current row and against a record count that shrank on reload.
    if (r < 0 || r >= rows_.rowCount()) {
        detalhe_->clear();
        return;
    }
    detalhe_->setText(QStringLiteral("Empenho: %1     Fornecedor: %2     Valor: %3\nHistórico: %4")
                          .arg(rows_.value(r, "NEMPG").toString(),
                               rows_.value(r, "NOME").toString().trimmed(),
                               rows_.value(r, "VADEM").toAmountOrZero().toBrazilian(2),
                               rows_.value(r, "PRODU").toString()));
}

bool RestosWindow::grava(qsizetype record) {
    // A negative record or an unchanged row counts as saved, so the cursor moves freely.
    if (record < 0 || !rows_.isRowChanged(record)) return true;
    // Saving changes nothing the grid shows: no reload, the cursor stays.
    return params::restos::gravaLinha(dm_, rows_, record, port_) !=
           params::restos::Gravacao::Invalida;
}

void RestosWindow::linhaMudou(const QModelIndex& current, const QModelIndex& previous) {
    mostraDetalhe();
    // moving_ blocks re-entry while the deferred jump back is pending. With no previous index this
    // is the first selection, and there is nothing to save.
    if (moving_ || !previous.isValid()) return;
    (void)current;
    const qsizetype left = recordAt(previous.row());
    if (grava(left)) return;
    // A row that fails validation keeps the cursor until mended or cancelled.
    moving_ = true;
    // The jump back is deferred by a zero timer so that it runs after the current change of row
    // completes rather than inside the selection signal. gridRowOf maps the record again in case
    // sorting moved it, and the column the user left is kept.
    QTimer::singleShot(0, this, [this, left, column = previous.column()] {
        grid_->setCurrentIndex(sorted_->index(gridRowOf(left), column));
        moving_ = false;
    });
}

void RestosWindow::confirmarClick() {
    // Only the current row is saved here, because the other rows were saved when the cursor left
    // them.
    grava(currentRecord());
}

void RestosWindow::corrigirClick() {
    // The model is reloaded after the correction so the grid shows the corrected codes.
    params::restos::corrigePara99(dm_, rows_, refs_, port_);
    model_->reload();
}

void RestosWindow::imprimirClick() {
    // The problem list is written to the path from caminhoDaLista; nothing is previewed unless it
    // was written.
    const auto lista =
        params::restos::gravaListaDeProblemas(dm_, params::restos::caminhoDaLista(dm_), port_);
    if (!lista.gravada) return;
    try {
        // Errors raised while loading the header, building the report or previewing it are shown
        // as a warning.
        preview_(params::restos::relatorioDeProblemas(lista.linhas, report::loadHeader(dm_)));
    } catch (const Error& e) {
        port_.message(QStringLiteral("Atenção"), e.message(), UserPort::Icon::Error);
    }
}

void RestosWindow::consulta(Consulta qual) {
    const qsizetype r = currentRecord();
    if (r < 0) return;
    // Whether the row has unsaved edits is read before the pick. F1 or F2 on such a row then
    // discards the chosen code.
    const bool editando = rows_.isRowChanged(r);
    const std::optional<QString> escolhido = pick_(qual);
    if (!escolhido) return;
    const bool f1f2 = qual == Consulta::Unidade || qual == Consulta::Categoria;
    // F1 and F2 leave a row being edited as it is; the lists save at once.
    if (f1f2 && editando) return;
    const QString campo = campoDe(qual);
    try {
        // setValue may throw if the value is refused; the error is shown and nothing is saved.
        rows_.setValue(r, campo, *escolhido);
    } catch (const Error& e) {
        port_.message(QStringLiteral("Erro"), e.message(), UserPort::Icon::Error);
        return;
    }
    // A source-of-funds code is saved at once, and grava's result is ignored. An F1 or F2 code
    // stays pending until the row is left or Confirmar is pressed.
    if (!f1f2) grava(r);
    model_->reload();
    // After the reload the cursor returns to the record's current grid row, in the column just
    // filled. For example, if record 5 sorts to grid row 2, an FRI pick lands on row 2 in the FRI
    // column.
    grid_->setCurrentIndex(sorted_->index(gridRowOf(r), model_->columnOf(campo)));
}

bool RestosWindow::eventFilter(QObject* watched, QEvent* event) {
    // F1 and F2 are consumed here; any other key goes to the default handling.
    if (watched == grid_ && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_F1:
            consulta(Consulta::Unidade);
            return true;
        case Qt::Key_F2:
            consulta(Consulta::Categoria);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RestosWindow::done(int result) {
    // closed_ makes the copy run only once, even if done() is reached twice.
    if (!closed_) {
        closed_ = true;
        // Also when nothing was changed: the annulments follow their commitments.
        try {
            // A failed copy is reported, and the dialog still closes with the given result.
            params::restos::copiaClassificacaoDasAnulacoes(dm_);
        } catch (const Error& e) {
            port_.message(QStringLiteral("Atenção"),
                          QStringLiteral("Atenção: O seguinte erro ocorreu: \r\r") + e.message() +
                              QStringLiteral("\r\rOperação Cancelada !!!"),
                          UserPort::Icon::Error);
        }
    }
    QDialog::done(result);
}

} // namespace sigap
