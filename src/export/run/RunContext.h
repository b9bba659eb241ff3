#pragma once

#include "data/DataModule.h"
#include "data/RecordSet.h"
#include "export/run/ExportPort.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>

namespace sigap {

struct RegistryCache;
class BalanceAhead;

// The state of one export run that every generator shares: the run parameters,
// the stop and error flags, the file list and the export log.
class RunContext {
public:
    RunContext(TDM& dm, ExportPort& port);
    RunContext(const RunContext&) = delete;
    RunContext& operator=(const RunContext&) = delete;

    TDM& dm;
    ExportPort& port;

    QString entidade;     // two-character entity code, "01"
    QString mes;          // "01".."12"
    QString ano;          // exercise year, CADCLI.MEXER
    QString dia;          // last day of mes in ano
    qint64 CODAUDESP = 0; // audit-court code of the entity
    bool consolidada = false;
    bool balancoFechado = false;
    int orgaoReceita = 0; // revenue body and unit typed in the window
    int unidadeReceita = 0;
    QString outputFolder;  // ends with a separator
    QString programFolder; // where the auxiliary record-set files go

    bool para = false;   // stop requested
    bool Error = false;  // the current file had a logged problem
    bool Error2 = false; // some file of this run had one
    qint64 contarec = 0; // rows written by the last GeraXML
    QString arquivo;     // listed name of the file being produced

    RecordSet CdsLog;
    QList<FileRow> files;
    int ilst = -1; // current row of the file list
    int overallDone = 0;
    int overallTotal = 0;

    // The registry record sets EMPENHOS opens for its checks, kept for the
    // registry generators of the same run (RegistrySources.h).
    std::shared_ptr<RegistryCache> registries;
    // The host numbers (EMPNUMERO) of the commitments EMPENHOS read for the
    // file, which the liquidation files look their commitments up in; null
    // until EMPENHOS has run.
    std::shared_ptr<const QSet<QString>> empenhos;
    // The account of each payment order's first cheque, read once for both
    // payment files of the run; null until one of them has run.
    std::shared_ptr<const QHash<qint64, db::Value>> contasDosCheques;
    // The trial balance Balancete reads, being recomputed ahead of its turn.
    std::shared_ptr<BalanceAhead> balanceAhead;

    // A dry run (--check) leaves the database as it was: what it computes
    // and stores (the trial balance) goes into the reader, never committed.
    bool dryRun = false;

    // The transaction of the generators' queries, open for the run: read-only,
    // or in a dry run writable and rolled back at the end.
    db::Transaction& reader();

    // The stop flag, as every check point reads it: a request from the user
    // first runs the stop routine (current file marked "with errors").
    bool stopped();

    // Starts a file: lists it as being filled. An earlier copy stays on disk
    // until the new file is whole.
    void CRIAR_ARQ(const QString& arq);
    // Closes the current row: rows, date, size on disk, final status. A file
    // that could not be written (`written` false) is listed with errors even
    // when it had no rows.
    void Fecha_arq(const QString& arq, qint64 size, bool written = true);
    // A stopped or failed run: the file being filled, if any, is listed as
    // not generated ("Arquivo Criado com Erros"; the previous copy stays).
    void closeOpenRow();
    // Records a validation problem of the current file.
    void Log(const QString& arquivo, const QString& descricao, const QString& resolver,
             qint64 linha);

    // The generator contract in one place: p1 over the source rows, one
    // call per row (progress, a chance to repaint, the stop check).
    void beginRows(qint64 total);
    bool rowDone(); // false once the run is stopped
    // The source row being formatted (1-based), 0 outside a file's rows.
    qint64 currentRow() const { return rowsDone_ < rowsTotal_ ? rowsDone_ + 1 : 0; }
    // GeraXML into the output folder, then Fecha_arq with the row count (or
    // with `sourceRows`, the rows read, for files that leave some out).
    bool writeFile(const QString& listedName, const QString& root, const RecordSet& set,
                   qint64 sourceRows = -1);
    // A file of the run that could not be written: logged with the system's
    // reason, so the file is listed with errors and the lock is not set.
    void fileNotWritten(const QString& arq, const QString& reason);
    // Removes the copies of `written` under another letter case in `folder`
    // (an older run's or another system's, which would be read in its place);
    // one that cannot be removed is logged under `arq`.
    void removeOtherCopies(const QString& folder, const QString& arq, const QString& written);

    static RecordSet newLog();

private:
    void onStop();
    QString fileOnDisk(const QString& name) const;

    std::unique_ptr<db::Transaction> reader_;
    qint64 rowsTotal_ = 0;
    qint64 rowsDone_ = 0;
};

} // namespace sigap
