/*
 * Shared helpers for the export generators. They open a file's empty record set and give the run's
 * entity code and movement date. They order classification codes, read whole queries into memory,
 * build IN lists and save auxiliary record sets. They keep no state of their own and read or
 * update only the RunContext passed in.
 */
#include "export/generators/GeneratorSupport.h"

#include "data/DataPacket.h"
#include "export/files/Formatting.h"
#include "export/files/XmlWriter.h"

#include <algorithm>

namespace sigap {
namespace {

// An empty string is not all digits, so codeKey hands blanks back as "" and compareCodes never
// length-orders them.
bool allDigits(const QString& s) {
    return !s.isEmpty() &&
           std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

// Returns nullopt before CRIAR_ARQ on a stopped run, so nothing is created. Otherwise it resets
// Error, creates the file entry and gives an empty record set of the layout.
std::optional<FileStart> startFile(RunContext& ctx, const char* listedName) {
    if (ctx.stopped()) return std::nullopt;
    ctx.Error = false;
    const FileLayout& l = layout(QString::fromLatin1(listedName));
    ctx.CRIAR_ARQ(l.listedName);
    return FileStart{l, l.createRecordSet()};
}

QString codigoEntidade(const RunContext& ctx) {
    return Retorna(QStringLiteral("N"), QString::number(ctx.CODAUDESP), 4);
}

QDate mesAnoMovimento(const RunContext& ctx) {
    // Each part is parsed with QString::toInt, which gives 0 for text that is not a number. A 0
    // month or day makes an invalid QDate.
    return QDate(ctx.ano.toInt(), ctx.mes.toInt(), ctx.dia.toInt());
}

QString mesAnoTexto(const RunContext& ctx) {
    // The three texts are joined as they are, without padding: a mes of "3" stays "3", not "03".
    return ctx.ano + u'-' + ctx.mes + u'-' + ctx.dia;
}

QString codeKey(const QString& text) {
    const QString t = text.trimmed();
    if (!allDigits(t)) return t;
    qsizetype zeros = 0;
    // The test zeros + 1 < size keeps at least one digit: "0042" gives "42" and "000" gives "0".
    while (zeros + 1 < t.size() && t[zeros] == u'0')
        ++zeros;
    return t.mid(zeros);
}

int compareCodes(const QString& a, const QString& b) {
    // Blanks sort first. Both blank gives 0, only a blank gives -1, and only b blank gives 1.
    if (a.isEmpty() || b.isEmpty()) return int(!a.isEmpty()) - int(!b.isEmpty());
    // Digit strings without leading zeros order by length first, so "9" sorts before "10". Equal
    // lengths fall to the text comparison, which for digits is numeric order.
    if (allDigits(a) && allDigits(b) && a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    const int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

QString columnText(const Value& value) {
    QString s = value.toString();
    qsizetype end = s.size();
    // Only trailing spaces are removed; leading blanks and other whitespace are kept.
    while (end > 0 && s[end - 1] == u' ')
        --end;
    s.truncate(end);
    return s;
}

bool filled(const Value& value) {
    return !value.toString().trimmed().isEmpty();
}

QList<QList<Value>> readRows(RunContext& ctx, const SourceQuery& query) {
    return readRows(ctx, query.sql, query.params);
}

QList<QList<Value>> readRows(RunContext& ctx, const QString& sql, const db::Params& params) {
    QList<QList<Value>> rows;
    db::Query q(ctx.reader(), sql);
    q.open(params);
    // All rows are in memory before the caller writes any, and the generators clear each row once
    // it is used.
    while (q.next())
        rows.append(q.row());
    return rows;
}

QList<Value> distinctValues(RunContext& ctx, const char* sql) {
    QList<Value> values;
    db::Query q(ctx.reader(), QString::fromLatin1(sql));
    q.open();
    // Keeps column 0 of each row in query order. Duplicates go only if the SQL itself removes
    // them.
    while (q.next())
        values.append(q.value(0));
    return values;
}

// More than 1000 values return an empty string and append no parameters.
QString inList(const QString& column, const QList<Value>& values, db::Params& params) {
    // The database takes at most 1,500 values in a list.
    if (values.size() > 1000) return {};
    // An empty list gives a condition no row meets, instead of an invalid "IN ()".
    if (values.isEmpty()) return QStringLiteral(" AND 1 = 0");
    QString sql = QStringLiteral(" AND ") + column + QStringLiteral(" IN (");
    for (qsizetype i = 0; i < values.size(); ++i) {
        sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
        // Values are appended after whatever params already holds, so the returned text must
        // follow every other placeholder of the statement.
        params << values[i];
    }
    return sql + u')';
}

QString entidadeDaRemessa(RunContext& ctx) {
    const Value v = db::scalar(ctx.reader(),
                               QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = ?"),
                               {ctx.entidade.toInt()});
    // No row or a null code gives "". Otherwise the code comes back as trimmed text.
    return v.isNull() ? QString() : v.toString().trimmed();
}

bool daEntidade(const RunContext& ctx, const Value& codigo) {
    return (codigo.isNull() ? 0 : codigo.toInt()) == ctx.CODAUDESP;
}

void entidadeDaLinha(RunContext& ctx, RecordSet& out, qsizetype o, const QString& arq,
                     const Value& codigo, const QString& resolver, qint64 linha) {
    // With a blank code, field 0 stays unset and the row is logged with the caller's resolver
    // text.
    if (filled(codigo))
        out.setValue(o, 0, Retorna(QStringLiteral("N"), codigo.toString(), 4));
    else
        ctx.Log(arq, QStringLiteral("CAMPO CODIGO DA ENTIDADE NÃO PODE SER VAZIO"), resolver,
                linha);
}

qint64 anoDoEmpenho(RunContext& ctx, const QString& arq, const Value& ano, const Value& nempg,
                    qint64 linha) {
    // The year 0 returned below still reaches the caller's numbering; the log entry is the only
    // mark.
    if (!ano.isNull()) return ano.toInt();
    ctx.Log(arq,
            QStringLiteral("EMPENHO Nº ") + nempg.toString() +
                QStringLiteral(" SEM DATA DE EMISSÃO (DESPES.DATAE VAZIA)"),
            QStringLiteral("MÓDULO CONTAS - EMPENHO Nº ") + nempg.toString() +
                QStringLiteral(": INFORME A DATA DO EMPENHO"),
            linha);
    return 0;
}

void saveAuxiliary(RunContext& ctx, const RecordSet& set, const QString& fileName) {
    // On a stopped run nothing is saved and no copy is removed.
    if (ctx.stopped()) return;
    try {
        datapacket::save(set, outputPath(ctx.programFolder, fileName));
    } catch (const Error& e) {
        // The previous copy stays; the file of the run is listed with errors.
        ctx.fileNotWritten(ctx.arquivo, e.message());
        return;
    }
    // Copies named with other letter case are removed only after a successful save, so a failed
    // save leaves every existing file in place.
    ctx.removeOtherCopies(ctx.programFolder, ctx.arquivo, fileName);
}

} // namespace sigap
