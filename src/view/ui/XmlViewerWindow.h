#pragma once

#include "view/Pivot.h"
#include "view/XmlTable.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class QToolButton;

namespace sigap {

class UserPort;

namespace view {
class XmlGridModel;
class XmlLinesView;
class XmlTableReader;
} // namespace view

// "Editor de Xml": opens a generated SIGAP file read-only and shows its rows
// as a table ("Grid Simples"), grouped with counts and sums ("Grid Avançada")
// and as the raw XML ("Ver XML"). The file is read a piece at a time from the
// event loop, with a progress bar and "Parar", so that the window stays alive
// while a large file loads.
class XmlViewerWindow : public QDialog {
    Q_OBJECT
public:
    // folder: where the chooser starts (the export's output folder).
    XmlViewerWindow(UserPort& port, QString folder, QWidget* parent = nullptr);
    ~XmlViewerWindow() override;

    // Where the chooser starts when the output folder does not exist yet: the
    // installation's folder (by default the program's), never the working folder.
    void setInstallationFolder(const QString& folder) { installationFolder_ = folder; }
    QString startFolder() const;

    QComboBox* EditXmlFile() const { return file_; }
    QPushButton* abrir() const { return abrir_; }
    QPushButton* parar() const { return parar_; }
    QPushButton* exportarCsv() const { return csv_; }
    QTabWidget* tabs() const { return tabs_; }
    QTableView* grid() const { return grid_; }
    QTableView* pivotGrid() const { return pivotGrid_; }
    QComboBox* groupBy(int level) const { return level == 0 ? group1_ : group2_; }
    view::XmlLinesView* rawXml() const { return raw_; }
    QLabel* selectedFile() const { return selected_; }
    QProgressBar* progress() const { return progress_; }
    QLineEdit* search() const { return search_; }

    // The rows and the pivot shown; marks for the problems of the file go on
    // tableModel().
    const view::XmlTable& table() const { return table_; }
    const view::PivotTable& pivotTable() const { return pivot_; }
    view::XmlGridModel* tableModel() const { return tableModel_; }
    bool isLoading() const { return reader_ != nullptr; }

    void abrirClick();
    void pararClick();
    void localizarClick();
    void refreshClick();
    // Writes what the current tab shows (the rows, or the pivot) to `path`;
    // the window's button asks for the path first.
    bool exportCsvTo(const QString& path);

signals:
    // A file was read whole (or failed, or was stopped: loaded is false).
    void loadFinished(bool loaded);

private:
    void chooseFile();
    void exportCsvClick();
    void loadStep();
    void endLoading();
    void rebuildPivot();
    // The folder of the file validated as SIGAP will validate it; the file's
    // problems marked on its rows and cells.
    void markProblems();
    void fillGroupLists();
    bool switchingTab(int index);

    UserPort& port_;
    QString folder_;
    QString installationFolder_;
    QComboBox* file_;
    QToolButton* choose_;
    QPushButton* abrir_;
    QPushButton* csv_;
    QLineEdit* search_;
    QTabWidget* tabs_;
    QTableView* grid_;
    QTableView* pivotGrid_;
    QComboBox* group1_;
    QComboBox* group2_;
    QLabel* selected_;
    view::XmlLinesView* raw_;
    QLabel* status_;
    QProgressBar* progress_;
    QPushButton* parar_;
    QTimer* timer_;

    view::XmlTable table_;
    view::PivotTable pivot_;
    view::XmlGridModel* tableModel_;
    view::XmlGridModel* pivotModel_;
    std::unique_ptr<view::XmlTableReader> reader_;
    QString loadedPath_;
    int lastTab_ = 0;
};

} // namespace sigap
