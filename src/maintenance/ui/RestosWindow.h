#pragma once

#include "data/TableEditor.h"
#include "maintenance/RestosMaintenance.h"
#include "report/Report.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace sigap {

class TDM;

// The lists the restos window picks a code from: the unit (F1), the category
// (F2) and the four parts of the source of funds.
enum class Consulta { Unidade, Categoria, FonteUso, FonteGrupo, FonteCodigo, FonteDetalhe };
class UserPort;
class RestosModel;

// "Manutenção de Restos a Pagar para adequação das classificações do Sigap":
// the prior-year classification and sources of every resto, saved row by
// row; closing copies each commitment's classification to its annulments.
class RestosWindow : public QDialog {
    Q_OBJECT
public:
    RestosWindow(TDM& dm, UserPort& port, QWidget* parent = nullptr);

    TableEditor& rows() { return rows_; }
    QTableView* grid() const { return grid_; }
    RestosModel* model() const { return model_; }
    // The record shown in the grid's row (the grid may be sorted).
    qsizetype recordAt(int gridRow) const;
    int gridRowOf(qsizetype record) const;
    qsizetype currentRecord() const;
    QPushButton* button(const QString& caption) const;

    // Replaces the print preview and the pick dialogs (tests).
    void setPreview(std::function<void(const report::Document&)> preview) {
        preview_ = std::move(preview);
    }
    // The code chosen; nothing when cancelled, or when F1 or F2 confirm an
    // empty list. The source-of-funds lists hand back an empty code then.
    using Pick = std::function<std::optional<QString>(Consulta)>;
    void setPick(Pick pick) { pick_ = std::move(pick); }

    void confirmarClick();
    void corrigirClick();
    void imprimirClick();
    // F1, F2 and the four source-of-funds lists.
    void consulta(Consulta qual);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void abre();
    void mostraDetalhe();
    void linhaMudou(const QModelIndex& current, const QModelIndex& previous);
    // Saves a changed row; false when it must stay the current one.
    bool grava(qsizetype record);

    TDM& dm_;
    UserPort& port_;
    TableEditor rows_;
    params::restos::Referencias refs_;
    RestosModel* model_;
    QSortFilterProxyModel* sorted_;
    QTableView* grid_;
    QLabel* detalhe_;
    QList<QPushButton*> buttons_;
    std::function<void(const report::Document&)> preview_;
    Pick pick_;
    bool opened_ = false;
    bool moving_ = false;
    bool closed_ = false;
};

} // namespace sigap
