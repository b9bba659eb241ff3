#pragma once

#include "lookup/ui/LookupDialog.h"

class QLineEdit;
class QPushButton;

namespace sigap {

// "Pesquisa...": a text search over a table the caller names. The caller sets
// TABELA, CAMPO (and MostraCampos), opens the initial list with
// openCommand() and, on OK, reads the columns it needs from the current row.
class TextSearchDialog : public LookupDialog {
    Q_OBJECT
public:
    TextSearchDialog(TDM& dm, UserPort& port, QWidget* parent = nullptr);

    QString TABELA;
    QString CAMPO;
    QString MostraCampos;

    // The caller's own list, shown until the first search.
    bool openCommand(const QString& sql);

    QLineEdit* texto() const { return texto_; }
    QPushButton* pesquisar() const { return pesquisar_; }
    QPushButton* confirmar() const { return confirmar_; }
    QPushButton* cancelar() const { return cancelar_; }

    void pesquisarClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* texto_;
    QPushButton* pesquisar_;
    QPushButton* confirmar_;
    QPushButton* cancelar_;
};

} // namespace sigap
