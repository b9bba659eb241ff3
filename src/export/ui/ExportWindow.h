#pragma once

#include "data/DataModule.h"
#include "data/RecordSet.h"
#include "export/run/ExportRun.h"
#include "history/RunArchive.h"
#include "widgets/DialogPort.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QTreeWidget;

namespace sigap {

class ValidationPanel;
namespace history {
class HistoryPanel;
}

// The export window "Gerador de Arquivos XML para o SIGAP": it gathers the
// choices of a run, hands them to gerar() and shows what the run reports.
class ExportWindow : public QWidget {
    Q_OBJECT

public:
    explicit ExportWindow(TDM& dm, QWidget* parent = nullptr);
    ~ExportWindow() override;

    // Where messages, questions and folder choices go; modal dialogs by default.
    void setUserPort(UserPort* port);
    // Applied to every run's request: the cross-file check hooks, other generators.
    void setRequestCustomiser(std::function<void(ExportRequest&)> customise);
    // Receives the log of a completed run that recorded problems.
    std::function<void(const RecordSet& log)> onPrintLog;

    // The user the host passed, recorded with each run archived.
    void setUser(const QString& user) { user_ = user; }
    history::HistoryPanel* historyPanel() const { return historico; }

    bool running() const { return running_; }
    const ExportResult& lastResult() const { return lastResult_; }

signals:
    // The main window disables its own buttons while a run is active.
    void runningChanged(bool running);

public slots:
    void gerarClick();
    // "Fecha&r" closes; "Cancela&r" asks the run to stop.
    void fecharClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class Port;
    void showHistory(const std::optional<history::ArchivedRun>& before,
                     const QString& beforeProblem, const QString& outputFolder,
                     const QString& dataFolder, const history::Manifest& month);

    void FormShow();
    void GetPasta();
    void CbMesChange();
    void RbRemConsClick(bool checked);
    QString chooseFolder(const QString& title);
    void setRunning(bool running);
    // The output folder as the run left it, checked file by file and across files.
    void validateFolder(const QString& folder, const std::array<bool, 4>& groups);
    void saveSettings();

    TDM& dm_;
    DialogPort dialogs_;
    UserPort* messages_;
    std::unique_ptr<Port> port_;
    std::function<void(ExportRequest&)> customise_;
    QString user_;

    QComboBox* cbent;
    QComboBox* CbMes;
    QCheckBox* CkBalFechado;
    std::array<QCheckBox*, 4> box;
    QLineEdit* EditOrgao;
    QLineEdit* EditUnidade;
    QRadioButton* RbRemNormal;
    QRadioButton* RbRemCons;
    QCheckBox* ckPastas;
    QLineEdit* edtLocal;
    QToolButton* sb;
    QTreeWidget* lstArqs;
    ValidationPanel* validacao;
    history::HistoryPanel* historico;
    QProgressBar* p1;
    QProgressBar* p2;
    QPushButton* btGerar;
    QPushButton* btFechar;
    QList<QWidget*> inputs_; // disabled while a run is active

    QString ano_; // exercise year, for the automatic folder
    bool shown_ = false;
    bool running_ = false;
    bool inRun_ = false;
    bool stop_ = false;
    bool closeAfterRun_ = false;
    ExportResult lastResult_;
};

} // namespace sigap
