/*
 * Holds the shared state of one export run: the database and the user port, a single lazily opened
 * reader transaction, the list of file rows shown to the user and the error log. A generator opens
 * a row with CRIAR_ARQ, reports progress with beginRows and rowDone, and closes the row through
 * writeFile, which writes the XML, removes case-variant copies and calls Fecha_arq. Log sets the
 * Error flags that make Fecha_arq mark a file as having errors. A stop seen by stopped() sets
 * para, closes a row still being filled, and from then on makes Log and writeFile do nothing.
 */
#include "export/run/RunContext.h"

#include "export/files/XmlWriter.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QTime>

namespace sigap {

// The final return only covers a value outside the four listed statuses.
QString statusText(FileRow::Status status) {
    switch (status) {
    case FileRow::Status::Filling:
        return QStringLiteral("Arquivo sendo Preenchido");
    case FileRow::Status::Generated:
        return QStringLiteral("Arquivo Gerado com Sucesso");
    case FileRow::Status::WithErrors:
        return QStringLiteral("Arquivo Criado com Erros");
    case FileRow::Status::NoRows:
        return QStringLiteral("Arquivo sem Registros");
    }
    return {};
}

RunContext::RunContext(TDM& dm_, ExportPort& port_) : dm(dm_), port(port_), CdsLog(newLog()) {}

RecordSet RunContext::newLog() {
    // Log fills these columns by index 0 to 5, so their order has to stay as it is.
    return RecordSet({{"ARQUIVO", "", FieldType::Text, 50},
                      {"LINHA", "", FieldType::Integer},
                      {"DESCRICAO", "", FieldType::Text, 5000},
                      {"RESOLVER", "", FieldType::Text, 5000},
                      {"DATA", "", FieldType::Date},
                      {"HORA", "", FieldType::Time}});
}

db::Transaction& RunContext::reader() {
    // The transaction mode is chosen once, on the first call, so dryRun must be set before
    // anything reads; later calls reuse the same transaction.
    if (!reader_)
        reader_ = std::make_unique<db::Transaction>(dm.Conexao,
                                                    dryRun ? db::Transaction::Mode::ReadCommitted
                                                           : db::Transaction::Mode::ReadOnly);
    return *reader_;
}

bool RunContext::stopped() {
    // The port is asked only until a stop is seen, so onStop runs at most once and para then stays
    // true.
    if (!para && port.stopRequested()) onStop();
    return para;
}

void RunContext::onStop() {
    para = true;
    // Setting Error before closing the row makes Fecha_arq list the interrupted file as created
    // with errors.
    Error = true;
    closeOpenRow();
}

void RunContext::closeOpenRow() {
    // Only a file still being filled: one closed already is on disk whole and
    // listed as such.
    if (ilst >= 0 && files[ilst].status == FileRow::Status::Filling) Fecha_arq(arquivo, 1);
}

// The listed name and the written name differ in letter case only; on a
// case-sensitive disk look for either.
QString RunContext::fileOnDisk(const QString& name) const {
    const QDir dir(outputFolder);
    // Returns the first match in directory order; an empty result makes Fecha_arq show a size of
    // "1 Kb".
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return {};
}

// Once a file is whole, copies of it under another letter case (written by
// an older run or another system) would be read in its place. One that cannot
// be removed is logged: the folder would not hold what the listing says.
void RunContext::removeOtherCopies(const QString& folder, const QString& arq,
                                   const QString& written) {
    const QDir dir(folder);
    for (const QString& entry : dir.entryList(QDir::Files)) {
        // Skips the name just written and every name that differs beyond letter case: after
        // writing "Empenhos.xml", a file named "EMPENHOS.xml" is removed.
        if (entry == written || entry.compare(written, Qt::CaseInsensitive) != 0) continue;
        QFile old(dir.filePath(entry));
        if (old.remove()) continue;
        Log(arq,
            QStringLiteral("Cópia antiga do arquivo não removida: ") +
                QDir::toNativeSeparators(old.fileName()) + QStringLiteral(" (") +
                old.errorString() + u')',
            QStringLiteral("Apague essa cópia e gere os arquivos novamente"), 0);
    }
}

void RunContext::fileNotWritten(const QString& arq, const QString& reason) {
    // The run must not count it as generated, nor set the lock.
    Log(arq, QStringLiteral("Arquivo não gravado: ") + reason,
        QStringLiteral("Verifique o espaço livre e a permissão de gravação da pasta ") +
            QDir::toNativeSeparators(outputFolder) +
            QStringLiteral(" e gere os arquivos novamente"),
        0);
}

void RunContext::CRIAR_ARQ(const QString& arq) {
    if (stopped()) return;
    // The previous file stays until the new one is whole (writeFile).
    arquivo = arq;
    // The row counters restart for each file, so progress is always relative to the current file.
    rowsTotal_ = rowsDone_ = 0;
    FileRow row;
    row.name = arq;
    files.append(row);
    // ilst points at the new row; Fecha_arq and closeOpenRow update that row.
    ilst = int(files.size()) - 1;
    port.fileAdded(ilst, row);
    port.yield();
}

void RunContext::Fecha_arq(const QString& arq, qint64 size, bool written) {
    if (ilst < 0) return;
    FileRow& row = files[ilst];
    row.rows = QString::number(size);
    row.date = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    const QString path = fileOnDisk(arq);
    if (path.isEmpty()) {
        row.size = QStringLiteral("1 Kb");
    } else {
        // bytes / 1024 with three decimals, rounded, decimal comma
        const qint64 thousandths = (QFileInfo(path).size() * 1000 + 512) / 1024;
        row.size = QStringLiteral("%1,%2 Kb")
                       .arg(thousandths / 1000)
                       .arg(thousandths % 1000, 3, 10, QLatin1Char('0'));
    }
    row.status = Error ? FileRow::Status::WithErrors : FileRow::Status::Generated;
    // A file written with no rows is listed as having no records even when errors were logged.
    if (size == 0 && written) row.status = FileRow::Status::NoRows;
    port.fileUpdated(ilst, row);
}

void RunContext::Log(const QString& arq, const QString& descricao, const QString& resolver,
                     qint64 linha) {
    // Once stopped, nothing more is logged, so the log holds only what came before the stop.
    if (para) return;
    Error = true;
    Error2 = true;
    port.yield();
    const qsizetype r = CdsLog.appendRow();
    CdsLog.setValue(r, 0, arq);
    CdsLog.setValue(r, 1, linha);
    CdsLog.setValue(r, 2, descricao);
    CdsLog.setValue(r, 3, resolver);
    CdsLog.setValue(r, 4, QDate::currentDate());
    const QTime now = QTime::currentTime();
    // The time is cut to whole seconds before it is stored.
    CdsLog.setValue(r, 5, QTime(now.hour(), now.minute(), now.second()));
    port.yield();
}

void RunContext::beginRows(qint64 total) {
    rowsTotal_ = total;
    rowsDone_ = 0;
    port.fileProgress(0, total);
}

bool RunContext::rowDone() {
    ++rowsDone_;
    port.fileProgress(rowsDone_, rowsTotal_);
    port.yield();
    // Returns false once a stop is seen, so a generator loop can end on it.
    return !stopped();
}

bool RunContext::writeFile(const QString& listedName, const QString& root, const RecordSet& set,
                           qint64 sourceRows) {
    if (stopped()) return false;
    // Forwards everything to the run's port but answers stopRequested through ctx.stopped(), so a
    // stop seen while the XML is written runs onStop and closes the row.
    struct StopAware : UserPort {
        RunContext& ctx;
        explicit StopAware(RunContext& c) : ctx(c) {}
        void message(const QString& t, const QString& m, Icon i) override {
            ctx.port.message(t, m, i);
        }
        bool ask(const QString& t, const QString& m) override { return ctx.port.ask(t, m); }
        void yield() override { ctx.port.yield(); }
        bool stopRequested() const override { return ctx.stopped(); }
    } writerPort(*this);
    WriterContext writer{outputFolder, writerPort};
    const bool ok = GeraXML(writer, root, set);
    // The record count is copied even when writing failed.
    contarec = writer.contarec;
    if (para) return false; // the stop routine has closed the row already
    if (ok)
        removeOtherCopies(outputFolder, listedName, root + QStringLiteral(".xml"));
    else
        fileNotWritten(listedName, writer.error);
    // A negative sourceRows means the count of rows in the set is listed.
    Fecha_arq(listedName, sourceRows >= 0 ? sourceRows : set.rowCount(), ok);
    return ok;
}

} // namespace sigap
