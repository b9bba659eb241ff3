#pragma once

#include "history/RunArchive.h"

#include <QDialog>
#include <QTemporaryDir>
#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace sigap {
class TDM;
class UserPort;
} // namespace sigap

namespace sigap::history {

class HistoryPanel;

// "Histórico de Remessas": the runs archived, by entity and month, each with
// when it was made, by whom, its files and totals. From here a run's files
// open in the viewer, two runs are compared, and the retroactive-change check
// runs with its progress and "Parar".
class ArchiveWindow : public QDialog {
    Q_OBJECT
public:
    ArchiveWindow(TDM& dm, UserPort& port, QWidget* parent = nullptr);
    ~ArchiveWindow() override;

    QTreeWidget* runs() const { return runs_; }
    HistoryPanel* panel() const { return panel_; }
    QPushButton* abrir() const { return abrir_; }
    QPushButton* comparar() const { return comparar_; }
    QPushButton* revisar() const { return revisar_; }
    QPushButton* parar() const { return parar_; }
    QProgressBar* progress() const { return progress_; }

    void reload();
    void abrirClick();
    void compararClick();
    void revisarClick();
    // Opens the viewer on a file; the program's viewer by default.
    std::function<void(const QString& file)> openViewer;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    class Port;
    QList<ArchivedRun> selectedRuns() const;
    void setChecking(bool checking);

    TDM& dm_;
    UserPort& port_;
    QList<ArchivedRun> archived_;
    QTreeWidget* runs_;
    HistoryPanel* panel_;
    QLabel* status_;
    QPushButton* abrir_;
    QPushButton* comparar_;
    QPushButton* revisar_;
    QPushButton* parar_;
    QPushButton* fechar_;
    QProgressBar* progress_;
    std::unique_ptr<QTemporaryDir> opened_; // the files of the run opened in the viewer
    bool checking_ = false;
    bool stop_ = false;
};

} // namespace sigap::history
