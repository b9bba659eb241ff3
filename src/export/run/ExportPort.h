#pragma once

#include "data/UserPort.h"

#include <QString>
#include <QStringList>

namespace sigap {

// One row of the export window's file list.
struct FileRow {
    enum class Status { Filling, Generated, WithErrors, NoRows };

    QString name; // listed name, e.g. "EMPENHO.XML"
    QString rows; // "Registros", empty until the file is closed
    QString date; // "dd/mm/yyyy"
    QString size; // "12,345 Kb"
    Status status = Status::Filling;
};

// The legend of the status pictures.
QString statusText(FileRow::Status status);

// What an export run tells whoever started it, on top of messages and questions:
// the file list, both progress bars and the run's start and end.
class ExportPort : public UserPort {
public:
    // Controls are disabled from here until runFinished ("Fecha&r" reads "Cancela&r").
    virtual void runStarted() {}
    virtual void runFinished() {}
    virtual void fileListCleared() {}
    virtual void fileAdded(int index, const FileRow& row) {
        (void)index;
        (void)row;
    }
    virtual void fileUpdated(int index, const FileRow& row) {
        (void)index;
        (void)row;
    }
    // "Arquivo Atual": rows of the current file.
    virtual void fileProgress(qint64 done, qint64 total) {
        (void)done;
        (void)total;
    }
    // "Progresso Geral": generators done.
    virtual void overallProgress(int done, int total) {
        (void)done;
        (void)total;
    }
    // The analysis window of the cross-file checks, shown modally.
    virtual void showAnalysis(const QString& title, const QStringList& lines) {
        message(title, lines.join(u'\r'), Icon::Warning);
    }
};

} // namespace sigap
