#pragma once

#include "maintenance/FinancialDocTypes.h"

#include <QWidget>
#include <memory>
#include <vector>

class QPushButton;
class QStandardItemModel;
class QTabWidget;
class QTableView;

namespace sigap {

class TDM;
class UserPort;
class RecordSetModel;

// "Informe o Tipo de Documento Financeiro em movimentos cadastrados": per kind
// of movement, the rows still without a financial document type.
class FinancialDocTypesWindow : public QWidget {
    Q_OBJECT
public:
    FinancialDocTypesWindow(TDM& dm, UserPort& port, QWidget* parent = nullptr);
    ~FinancialDocTypesWindow() override;

    QTabWidget* tabs() const { return tabs_; }
    QTableView* grid(int tab) const;
    RecordSetModel* model(int tab) const;
    TableEditor& rows(int tab);
    QWidget* typesPanel() const { return typesPanel_; }
    QTableView* typesList() const { return typesList_; }
    QPushButton* localizar() const { return localizar_; }

    // "&Localizar": the active tab read again.
    void localizarClick();
    // Enter in a tab: the type checked and the row saved.
    void enter(int tab);
    // Esc in a tab: the current row's edits dropped.
    void cancel(int tab);
    // A double click in the types list.
    void escolheTipo(int typeRow);

signals:
    // A deadlock reported by the database: the program must end.
    void programEndRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Tab;
    void abre(int tab);
    // Saves the row when it is changed; false when it must stay current.
    bool grava(int tab, int row);
    void linhaMudou(int tab, const QModelIndex& current, const QModelIndex& previous);
    void mostraTipos(bool show);

    TDM& dm_;
    UserPort& port_;
    QList<params::tipodoc::Tipo> tipos_;
    std::vector<std::unique_ptr<Tab>> tabList_;
    QTabWidget* tabs_;
    QWidget* typesPanel_;
    QTableView* typesList_;
    QStandardItemModel* typesModel_;
    QPushButton* localizar_;
};

} // namespace sigap
