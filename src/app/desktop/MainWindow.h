#pragma once

#include <functional>

#include "app/shell/Startup.h"

#include <QMainWindow>
#include <QPointer>

class QAbstractButton;
class QDialog;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace sigap {

class GroupBar;
class Marquee;
class RecordSet;
class TDM;
class TitlePanel;

// The frame: a left bar of button groups, a banner with "Sair", the centre
// area, the status bar. Working windows open inside it one at a time; short
// dialogs open modally.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kButtonBarWidth = 160;
    static constexpr int kCentreWidth = 1024;

    // The databases are connected already (startup::connectDatabases).
    MainWindow(TDM& dm, UserPort& port, startup::Installation installation, QString auditUser,
               QWidget* parent = nullptr);
    ~MainWindow() override;

    // Hook of the export window ("Gerar Arquivos"): open ExportWindow here as a
    // child window with openChild().
    void openExportWindow();
    void openArchiveWindow();
    // "Abrir Arquivos XML": the viewer, modal, starting in the output folder.
    void openXmlViewer();
    // Prints the loaded "ERROLOG.XML" through the log report (a preview).
    void showExportLog(const RecordSet& log);
    // Replaces the preview, for tests that must not open a modal dialog.
    void setLogReportViewer(std::function<void(const RecordSet&)> viewer) {
        logReportViewer_ = std::move(viewer);
    }

    // Closes and frees the active child, then shows this one maximised in
    // the frame; the frame owns it from now on.
    void openChild(QWidget* window);
    // Shows the dialog modally and frees it; with the wait window
    // (TfrmAguardeVista) behind it for the maintenance windows that ask.
    void runModal(QDialog* dialog, bool withWaitWindow = false);
    // The export run disables these controls while it works.
    void setRunControlsEnabled(bool enabled);

    // FormShow: the councillor file, the status bar, the chart corrections.
    // Runs once, after the frame is first shown.
    void formShow();
    void sairClick();
    void ultimoLogClick();
    void anexosClick();

    GroupBar* groups() const { return groups_; }
    // The left bar's button with this caption, or null.
    QAbstractButton* button(const QString& caption) const;
    QPushButton* sair() const { return sair_; }
    QWidget* activeChild() const { return activeChild_; }
    QWidget* centrePanel() const { return centre_; }
    int spacerWidth() const;
    const startup::Installation& installation() const { return installation_; }
    const startup::Display& displayed() const { return displayed_; }
    const QString& auditUser() const { return auditUser_; }
    QLabel* statusPane(const QString& name) const;

signals:
    // A deadlock reported by the database: the program must end.
    void programEndRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLeftBar();
    void buildStatusBar();
    QWidget* buildCentre();
    void showCentre();
    void closeActiveChild();
    void layoutCentre();
    bool eventFilter(QObject* watched, QEvent* event) override;

    TDM& dm_;
    std::function<void(const RecordSet&)> logReportViewer_;
    UserPort& port_;
    startup::Installation installation_;
    startup::Display displayed_;
    QString auditUser_;
    bool shown_ = false;

    TitlePanel* banner_ = nullptr;
    QPushButton* sair_ = nullptr;
    GroupBar* groups_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QWidget* centre_ = nullptr;
    QWidget* leftSpacer_ = nullptr;
    QWidget* rightSpacer_ = nullptr;
    QLabel* centreEntity_ = nullptr;
    QWidget* childHost_ = nullptr;
    QPointer<QWidget> activeChild_;
    QList<QAbstractButton*> buttons_;
};

} // namespace sigap
