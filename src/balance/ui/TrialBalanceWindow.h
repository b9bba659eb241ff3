#pragma once

#include "balance/Analysis.h"
#include "balance/BalanceView.h"
#include "balance/Entities.h"
#include "report/Report.h"

#include <QDialog>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QToolButton;

namespace sigap {

class BalanceModel;
class TDM;
class TitlePanel;
class UserPort;

// "Balancete de Verificação de saldos": the user chooses a period, a type and
// (isolated type) an entity, recalculates and views the stored trial balance,
// sees its inconsistencies, prints it and opens the ledger of an analytic
// account. Every rule is the engine's; the window gathers and shows.
class TrialBalanceWindow : public QDialog {
    Q_OBJECT
public:
    TrialBalanceWindow(TDM& dm, UserPort& port, QWidget* parent = nullptr);
    ~TrialBalanceWindow() override;

    // The main window's caption and heading, and the colour of the top panel.
    void setHeading(const QString& text, const QColor& topPanel);

    // The opening to show when both are stored and the user must choose:
    // kMesAbertura, kMesAberturaCarregada, or none (cancelled). A dialog by
    // default.
    std::function<std::optional<int>()> chooseOpening;
    // The entity search: (empresa, nome) of the entity confirmed, or none. The
    // lookup dialog by default.
    std::function<std::optional<std::pair<QString, QString>>()> searchEntity;
    // Shows a printout; a preview by default.
    std::function<void(const report::Document&)> showReport;

    // The balance shown, if any.
    const balance::BalanceView* shown() const { return view_.get(); }

    QComboBox* mes() const { return CbMes; }
    QComboBox* tipo() const { return CbTipo; }
    QGroupBox* entidadeGroup() const { return GbEntidade; }
    QLineEdit* entidade() const { return EdtEntidade; }
    QLabel* nomeEntidade() const { return LblNome; }
    QToolButton* pesquisaEntidade() const { return SbEntidade; }
    QPushButton* visualizar() const { return BtVisualizar; }
    QPushButton* recalcular() const { return BtRecalcular; }
    QPushButton* inconsistencias() const { return BtInconsistencias; }
    QLineEdit* conta() const { return EdtConta; }
    QTableView* grid() const { return Grid; }
    QWidget* errorsPanel() const { return PnErros; }
    QPlainTextEdit* errors() const { return Memo; }
    QLabel* totals() const { return LblTotais; }
    TitlePanel* heading() const { return title_; }

    void visualizarClick();
    void recalcularClick();
    void inconsistenciasClick();
    void tipoChange();
    void entidadeExit();
    void localizarContaClick();
    void gridDoubleClick(int row);
    void imprimirClick();
    void imprimirErrosClick();
    void fecharClick();

signals:
    // A deadlock reported by the database: the program must end.
    void programEndRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* buildInputs();
    QWidget* buildErrorsPanel();
    QWidget* buildFooter();
    // The refusal of a missing input, the control focused (and its list opened).
    bool refuseMissing(const balance::BalanceInputs& inputs);
    balance::BalanceInputs inputs() const;
    // Visualizar: loads and shows the balance of the inputs; false when nothing
    // was shown.
    bool loadAndShow();
    void display(std::unique_ptr<balance::BalanceView> view);
    void showErrors(const QStringList& lines);
    // Runs `work` under the wait window; a database error is shown as the host
    // shows them. False when it failed.
    bool guarded(const std::function<void()>& work, bool wait = false);
    void applyRecalcular(const std::optional<balance::Recalcular>& rule);
    report::Header header();

    TDM& dm_;
    UserPort& port_;
    std::unique_ptr<balance::BalanceView> view_;
    BalanceModel* model_;
    QString state_; // CADCLI.EST, read on each change as the host does

    TitlePanel* title_;
    QWidget* PnTopo;
    QComboBox* CbMes;
    QComboBox* CbTipo;
    QGroupBox* GbEntidade;
    QLineEdit* EdtEntidade;
    QToolButton* SbEntidade;
    QLabel* LblNome;
    QPushButton* BtVisualizar;
    QPushButton* BtRecalcular;
    QPushButton* BtInconsistencias;
    QLineEdit* EdtConta;
    QToolButton* SbConta;
    QTableView* Grid;
    QWidget* PnErros;
    QPlainTextEdit* Memo;
    QLabel* LblTotais;
    QPushButton* BtImprimir;
    QPushButton* BtFechar;
};

} // namespace sigap
