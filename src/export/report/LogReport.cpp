/*
 * Builds the printable report of an export log and writes it as a PDF. logReport reads the log
 * record set once, in its stored order. It opens a group through fileGroup whenever ARQUIVO
 * changes and starts a new record whenever ARQUIVO or LINHA changes. Only a record's first row
 * shows the line label. The receipt group comes back from fileGroup with an empty tag and its own
 * column captions, and the loop reads that empty tag to drop line labels. saveLogReportPdf renders
 * the same document through report::savePdf.
 */
#include "export/report/LogReport.h"

namespace sigap {

namespace {

const QString kReceiptFile = QStringLiteral("COMPROVANTELIQUIDACAO.XML");

QString dateText(const Value& v) {
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString timeText(const Value& v) {
    return v.isNull() ? QString() : v.toTime().toString(QStringLiteral("HH:mm:ss"));
}

// Matches the receipt name after trimming and ignoring case, so " comprovanteliquidacao.xml" also
// counts as the receipt file.
report::Group fileGroup(const QString& file) {
    // The receipts' group goes by its caption and has no line numbers.
    if (file.trimmed().compare(kReceiptFile, Qt::CaseInsensitive) == 0)
        return report::Group(
            QStringLiteral("Comprovante de Liquidação"), {},
            {QString(), QStringLiteral("Problema"), QStringLiteral("Como Resolver:")});
    // Every other file gets the caption "Arquivo: " plus its name and the non-empty tag ARQUIVO,
    // which logReport reads as not a receipt.
    return report::Group(QStringLiteral("Arquivo: ") + file, QStringLiteral("ARQUIVO"));
}

} // namespace

LogReportHeader loadLogReportHeader(TDM& dm) {
    LogReportHeader header = report::loadHeader(dm);
    header.exercicio.clear();
    return header;
}

report::Document logReport(const RecordSet& log, const LogReportHeader& header) {
    const int fArquivo = log.field(QStringLiteral("ARQUIVO"));
    const int fLinha = log.field(QStringLiteral("LINHA"));
    const int fDescricao = log.field(QStringLiteral("DESCRICAO"));
    const int fResolver = log.field(QStringLiteral("RESOLVER"));
    const int fData = log.field(QStringLiteral("DATA"));
    const int fHora = log.field(QStringLiteral("HORA"));

    report::Document doc;
    doc.title = QStringLiteral("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS");
    QString generatedAt;
    // The generation time comes from the first log row only; an empty log leaves the subtitle with
    // just its prefix.
    if (log.rowCount() > 0)
        generatedAt =
            dateText(log.value(0, fData)) + QStringLiteral("  ") + timeText(log.value(0, fHora));
    doc.subtitle = QStringLiteral("DATA/HORA DA GERAÇÃO: ") + generatedAt;
    doc.header = header;
    doc.recordRules = true;
    doc.columns = {{QStringLiteral("Linha:"), 20, Qt::AlignLeft, true},
                   {QStringLiteral("Problema")},
                   {QStringLiteral("Como Resolver:")}};

    QString file;
    Value line;
    bool receipt = false;
    for (qsizetype row = 0; row < log.rowCount(); ++row) {
        const QString rowFile = log.value(row, fArquivo).toString();
        const Value& rowLine = log.value(row, fLinha);
        // row == 0 forces a first group even when the first ARQUIVO is empty and so equals the
        // initial empty `file`.
        const bool newFile = row == 0 || rowFile != file;
        // A file change always starts a new record, even when LINHA repeats across two files.
        const bool newLine = newFile || rowLine != line;
        file = rowFile;
        line = rowLine;
        if (newFile) {
            doc.groups.push_back(fileGroup(file));
            // The receipt flag stays as set here for all rows until the next file change.
            receipt = doc.groups.back().tag.isEmpty();
        }
        // Receipt rows get no label; other rows read "Linha: " plus LINHA, or just "Linha: " when
        // LINHA is null.
        const QString label = receipt ? QString()
                                      : QStringLiteral("Linha: ") +
                                            (rowLine.isNull() ? QString() : rowLine.toString());
        report::Row r;
        // Only a record's first row shows the label in its cell, while carriedLabel keeps it on
        // every row whatever startsRecord says.
        r.cells = {newLine ? label : QString(), log.value(row, fDescricao).toString(),
                   log.value(row, fResolver).toString()};
        r.startsRecord = newLine;
        r.carriedLabel = label;
        doc.groups.back().rows.push_back(std::move(r));
    }
    return doc;
}

int saveLogReportPdf(const QString& path, const RecordSet& log, const LogReportHeader& header,
                     const QDateTime& printedAt) {
    return report::savePdf(path, logReport(log, header), printedAt);
}

} // namespace sigap
