/*
 * Reads one SIGAP export file in fixed-size pieces, passes each piece through a byte scanner that
 * decodes it and records byte-level issues, and feeds the decoded text to a streaming XML reader.
 * The Reader tracks root, row and field by element depth. It checks each field's text with
 * valueProblem. At each row's end it checks for repeated rows, conditionally required fields,
 * missing fields and field order. Byte issues wait in a queue until the reader's position passes
 * them, so they are reported with the row and field open at that point. After the markup breaks,
 * parsing stops but scanning goes on, so finish can still report line endings over the whole file.
 */
#include "export/validate/FileCheck.h"

#include "data/RegularFile.h"
#include "data/Win1252.h"
#include "export/validate/ByteScan.h"
#include "export/validate/FieldCheck.h"
#include "export/validate/RowOrder.h"

#include <QCryptographicHash>
#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <limits>
#include <map>
#include <optional>

namespace sigap::validate {
namespace {

// The writer's first line.
constexpr QByteArrayView kDeclaration = R"(<?xml version="1.0" encoding="ISO-8859-1"?>)";
// Bytes read per call: 1 << 18 is 262,144, so the raw buffer has a fixed size however large the
// file is.
constexpr qint64 kPiece = 1 << 18;
// A field's text is kept up to this many characters and only counted beyond:
// no field of any layout comes near it.
constexpr qsizetype kValueKept = 1 << 14;

// Default advice, used when neither the field's rule nor the layout gives one (see fixOf), and for
// every markup and line-ending problem.
const QString kRegenerate =
    QStringLiteral("Gere o arquivo de novo no Gerador de Arquivos XML para o SIGAP; se veio de "
                   "outro sistema, corrija-o nele");
// Advice for encoding problems: a UTF-16 or UTF-8 byte order mark, and UTF-8 byte sequences found
// in the text.
const QString kSaveLatin1 =
    QStringLiteral("Grave o arquivo em ISO-8859-1 (WIN1252), sem BOM, e não em UTF-8");

// Upper-case hex with a space between bytes, e.g. the two bytes 0xC3 0xA9 give "C3 A9".
QString hexBytes(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// What the XML reader found wrong, in the user's words: its own texts are
// English, and only their kind matters here.
QString markupFault(const QXmlStreamReader& xml) {
    // Matched by prefix in table order, and the first match wins, so the broad "Expected" and
    // "Unexpected" prefixes sit last and more specific messages get their own wording.
    static const struct {
        const char* starts;
        const char* says;
    } known[] = {
        {"Opening and ending tag mismatch", "a marca de fim não fecha o elemento aberto"},
        {"Entity '", "entidade não declarada (um & sem ser &amp;?)"},
        {"Invalid entity", "entidade inválida (um & sem ser &amp;?)"},
        {"Invalid character reference", "referência de caractere inválida"},
        {"Invalid XML character", "caractere que o XML não permite"},
        {"Extra content at end of document", "conteúdo depois do fim do elemento raiz"},
        {"Sequence ']]>' not allowed", "a sequência ]]> fora de uma seção CDATA"},
        {"Attribute '", "atributo repetido"},
        {"XML declaration not at start", "declaração <?xml fora do início do arquivo"},
        {"Start tag expected", "falta a marca de início do elemento raiz"},
        {"Unsupported XML version", "versão de XML não suportada"},
        {"Invalid XML version", "versão de XML inválida"},
        {"Expected", "marcação incompleta ou caractere fora do lugar"},
        {"Unexpected", "caractere fora do lugar na marcação"},
    };
    const QString english = xml.errorString();
    for (const auto& k : known)
        if (english.startsWith(QLatin1String(k.starts))) return QString::fromUtf8(k.says);
    // Any reader message that matches no prefix gets this generic wording.
    return QStringLiteral("marcação inválida");
}

// One Reader checks one file: read is called once and returns everything gathered. The reader, the
// scanner and all per-row state live here because tokens arrive one at a time across many pieces.
class Reader {
public:
    // Each kept tag is resolved to its layout index, and a tag the layout lacks is dropped. For
    // every field with an unlessTag, exemptBy_ holds that tag's index and watched_ marks the
    // controlling field, so only its value is remembered per row. If the unlessTag is not in the
    // layout, exemptBy_ stays -1 and the field is checked like any other.
    Reader(const QString& name, const FileLayout& layout, const QStringList& keep)
        : layout_(layout), elem_(QStringLiteral("Elem") + layout.root), seen_(layout.fields.size()),
          slot_(layout.fields.size(), -1) {
        r_.summary.file = name;
        r_.summary.layout = layout.listedName;
        for (const QString& tag : keep) {
            const int i = indexOf(tag);
            if (i < 0) continue;
            slot_[i] = int(keptTags_.size());
            keptTags_ << tag;
        }
        kept_.resize(keptTags_.size());
        keptLines_.resize(keptTags_.size());
        roleCounts_.resize(layout.fields.size());
        exemptBy_.fill(-1, layout.fields.size());
        watched_.fill(false, layout.fields.size());
        for (int i = 0; i < layout.fields.size(); ++i) {
            if (layout.rules[i].unlessTag.isEmpty()) continue;
            exemptBy_[i] = indexOf(layout.rules[i].unlessTag);
            if (exemptBy_[i] >= 0) watched_[exemptBy_[i]] = true;
        }
        rowValues_.resize(layout.fields.size());
    }

    FileResult read(const QString& path);

private:
    // Linear search over the layout; -1 when the tag is not in it.
    int indexOf(QStringView tag) const {
        for (int i = 0; i < layout_.fields.size(); ++i)
            if (layout_.fields[i].tag() == tag) return i;
        return -1;
    }
    // Advice is looked up from the most specific source: the field's rule, then the layout, then
    // kRegenerate. Passing -1 skips the field level.
    QString fixOf(int field) const {
        if (field >= 0 && !layout_.rules[field].fix.isEmpty()) return layout_.rules[field].fix;
        return layout_.fix.isEmpty() ? kRegenerate : layout_.fix;
    }
    // Negative indices (-1 unknown tag, -2 repeated field) take the name that startField saved in
    // unknownTag_.
    QString tagOf(int field) const {
        return field >= 0 ? layout_.fields[field].tag() : unknownTag_;
    }
    // Whether the problem was listed; beyond kListedPerFile it is only counted.
    bool problem(qint64 row, const QString& field, const QString& description, const QString& fix,
                 qint64 line = 0) {
        // Once the list is full, every later problem only raises unlisted, so a file with millions
        // of bad rows still yields a bounded list.
        if (r_.problems.size() >= kListedPerFile) {
            ++r_.unlisted;
            return false;
        }
        r_.problems.append({r_.summary.file, row, field, description, fix, line});
        return true;
    }
    void markupProblem(const QString& description) {
        // Row and field are attached only while inside one, and the line is the XML reader's
        // current line.
        problem(inRow_ ? row_ : 0, inField_ ? tagOf(field_) : QString(), description, kRegenerate,
                xml_.lineNumber());
    }

    bool header(QByteArrayView first, qint64& skip);
    void pump();
    void token();
    void startElement();
    void endElement();
    void startRow();
    void endRow();
    void startField();
    void endField();
    void flushIssues(qint64 before);
    void byteProblem(const ByteIssue& issue);
    void finish();

    const FileLayout& layout_;
    const QString elem_;
    FileResult r_;
    QXmlStreamReader xml_;
    ByteScanner scan_;
    QList<ByteIssue> pending_;
    qint64 base_ = 0; // bytes before the text the reader was given (a BOM)
    bool broken_ = false;
    bool rootSeen_ = false;

    int depth_ = 0;
    bool inRow_ = false;
    bool inField_ = false;
    qint64 row_ = 0;
    int field_ = -1;
    QString unknownTag_;
    QString value_;             // at most kValueKept characters
    qsizetype valueLength_ = 0; // of the whole text
    qint64 rowLine_ = 0;
    // Rows by a digest of their fields: an exact repeat is a problem.
    QCryptographicHash rowHash_{QCryptographicHash::Md5};
    std::map<QByteArray, qint64> rowsSeen_;
    QList<char> seen_;
    QList<int> order_; // known fields of the row, as they came

    // Fields required unless another field of the row has a value: that
    // field, and the empty ones waiting for the end of the row, with their line.
    QList<int> exemptBy_;
    QList<bool> watched_;
    QList<QString> rowValues_;
    QList<std::pair<int, qint64>> emptyUnless_;

    QList<int> slot_; // field -> index of its kept column, or -1
    QStringList keptTags_;
    QList<QStringList> kept_;
    QList<QList<qint64>> keptLines_;
    QList<QHash<QString, RoleValue>> roleCounts_;

    // The last problem made of byte issues, so that repeats in one field add up.
    struct Run {
        ByteIssue::Kind kind;
        qint64 row;
        QString field;
        qsizetype problem;
        QString description;
        int count;
    };
    std::optional<Run> run_;
};

// Only the first piece is examined. A UTF-16 mark ends reading (false). A UTF-8 mark is reported
// and skip becomes 3, so offsets start after it. A declaration is compared byte for byte with
// kDeclaration, and a wrong one is reported but reading goes on.
bool Reader::header(QByteArrayView first, qint64& skip) {
    if (first.startsWith("\xFF\xFE") || first.startsWith("\xFE\xFF")) {
        problem(0, {}, QStringLiteral("arquivo gravado em UTF-16; o SIGAP lê ISO-8859-1"),
                kSaveLatin1, 1);
        return false;
    }
    if (first.startsWith("\xEF\xBB\xBF")) {
        problem(0, {}, QStringLiteral("marca de ordem de bytes (BOM) UTF-8 no início do arquivo"),
                kSaveLatin1, 1);
        skip = 3;
        first = first.sliced(3);
    }
    // Covers a zero-byte file and a file holding only the three BOM bytes; the latter gets both
    // the BOM problem and this one.
    if (first.isEmpty()) {
        problem(0, {}, QStringLiteral("arquivo vazio"), kRegenerate);
        return false;
    }
    if (!first.startsWith("<?xml")) {
        problem(0, {},
                QStringLiteral("falta a declaração %1 na primeira linha")
                    .arg(QString::fromLatin1(kDeclaration)),
                kRegenerate, 1);
    } else if (!first.startsWith(kDeclaration)) {
        // The wrong declaration is quoted through its closing ?>; without one, at most its first
        // 60 bytes are quoted.
        const qsizetype end = first.indexOf("?>");
        const QByteArrayView found =
            first.first(end < 0 ? qMin<qsizetype>(60, first.size()) : end + 2);
        problem(0, {},
                QStringLiteral("declaração %1; esperada %2")
                    .arg(win1252::decode(found), QString::fromLatin1(kDeclaration)),
                kRegenerate, 1);
    }
    return true;
}

// The file is opened through openRegularFile; a failure leaves opened and readable false.
// Otherwise pieces are read until read returns 0 (end) or a negative count (error).
FileResult Reader::read(const QString& path) {
    QFile file;
    if (const QString why = openRegularFile(file, path); !why.isEmpty()) {
        problem(0, {}, QStringLiteral("não foi possível ler o arquivo: %1").arg(why),
                QStringLiteral("Deixe na pasta, com este nome, só o arquivo gerado"));
        r_.summary.readable = r_.summary.opened = false;
        return r_;
    }
    QByteArray piece(kPiece, Qt::Uninitialized);
    QString text;
    bool first = true;
    for (;;) {
        const qint64 n = file.read(piece.data(), kPiece);
        if (n < 0) {
            problem(0, {}, QStringLiteral("erro ao ler o arquivo: %1").arg(file.errorString()),
                    kRegenerate);
            broken_ = true;
            break;
        }
        QByteArrayView bytes(piece.constData(), n);
        if (first) {
            first = false;
            if (!header(bytes, base_)) {
                r_.summary.readable = false;
                return r_;
            }
            // The mark is reported above; the markup starts after it.
            scan_.feed(bytes.first(base_), text);
            scan_.take();
            bytes = bytes.sliced(base_);
        }
        // An empty view means end of file, or a first piece that held nothing but the BOM.
        if (bytes.isEmpty()) break;
        scan_.feed(bytes, text);
        pending_.append(scan_.take());
        // After the markup breaks, the XML reader is no longer fed, but every piece is still
        // scanned so line endings are counted over the whole file.
        if (!broken_) {
            xml_.addData(text);
            pump();
        }
        // No token will claim byte issues any more, so everything the scanner has passed is
        // reported at once, outside any row.
        if (broken_) flushIssues(scan_.size());
    }
    // Lets the scanner settle bytes it held back at the end, such as an unfinished sequence,
    // before the last issues are collected.
    scan_.finish();
    pending_.append(scan_.take());
    finish();
    return r_;
}

// Reads tokens until the data fed so far runs out. PrematureEndOfDocumentError only means the
// reader needs more input, so only other errors are reported. Byte issues up to one past the error
// position are flushed while the row and field are still set, and then the context is cleared.
void Reader::pump() {
    while (!xml_.atEnd() && !broken_) {
        xml_.readNext();
        if (xml_.hasError()) break;
        token();
    }
    if (xml_.hasError() && xml_.error() != QXmlStreamReader::PrematureEndOfDocumentError) {
        markupProblem(QStringLiteral("XML mal formado: %1 (linha %2, coluna %3)")
                          .arg(markupFault(xml_))
                          .arg(xml_.lineNumber())
                          .arg(xml_.columnNumber()));
        flushIssues(base_ + xml_.characterOffset() + 1);
        broken_ = true;
        inRow_ = inField_ = false;
    }
}

// A start element is handled before the flush, so issues inside its tag belong to the new row or
// field. An end element is flushed first, so issues in the last text go to the field still open.
void Reader::token() {
    switch (xml_.tokenType()) {
    case QXmlStreamReader::StartElement:
        startElement();
        flushIssues(base_ + xml_.characterOffset());
        break;
    case QXmlStreamReader::EndElement:
        flushIssues(base_ + xml_.characterOffset());
        endElement();
        break;
    case QXmlStreamReader::Characters:
        flushIssues(base_ + xml_.characterOffset());
        // Text may come in several tokens (entities, CDATA, piece boundaries). All of it is
        // counted, but only kValueKept characters are stored: with 16,380 stored and a
        // 10-character chunk, 4 are kept and valueLength_ becomes 16,390.
        if (inField_ && depth_ == 3) {
            const QStringView text = xml_.text();
            valueLength_ += text.size();
            value_ += text.first(qMin(text.size(), qMax<qsizetype>(0, kValueKept - value_.size())));
        } else if (depth_ < 3 && !xml_.isWhitespace())
            markupProblem(QStringLiteral("texto fora de um campo: \"%1\"")
                              .arg(xml_.text().trimmed().left(40)));
        break;
    default:
        flushIssues(base_ + xml_.characterOffset());
        break;
    }
}

// Depth 1 is the root, 2 a row and 3 a field. Attributes are reported at any of these levels.
void Reader::startElement() {
    ++depth_;
    if (depth_ == 1) {
        rootSeen_ = true;
        if (xml_.name() != layout_.root)
            problem(
                0, {},
                QStringLiteral("elemento raiz <%1>; esperado <%2>").arg(xml_.name(), layout_.root),
                kRegenerate, xml_.lineNumber());
    } else if (depth_ == 2) {
        startRow();
    } else if (depth_ == 3) {
        startField();
    } else {
        // The files have three levels; deeper nesting is refused before it
        // can cost memory, and the file is read no further.
        markupProblem(QStringLiteral("elemento <%1> dentro de um campo: os arquivos do SIGAP têm "
                                     "só três níveis; o arquivo não foi lido além daqui")
                          .arg(xml_.name()));
        broken_ = true;
        inRow_ = inField_ = false;
        return;
    }
    if (!xml_.attributes().isEmpty())
        markupProblem(QStringLiteral("o elemento <%1> tem atributos, que o layout não prevê")
                          .arg(xml_.name()));
}

// Dispatches on the depth of the element being closed, before it is decremented.
void Reader::endElement() {
    if (depth_ == 3)
        endField();
    else if (depth_ == 2)
        endRow();
    --depth_;
}

void Reader::startRow() {
    ++row_;
    inRow_ = true;
    rowLine_ = xml_.lineNumber();
    rowHash_.reset();
    if (xml_.name() != elem_)
        problem(row_, {}, QStringLiteral("elemento <%1>; esperado <%2>").arg(xml_.name(), elem_),
                kRegenerate, xml_.lineNumber());
    std::fill(seen_.begin(), seen_.end(), char(0));
    order_.clear();
    emptyUnless_.clear();
    for (int i = 0; i < watched_.size(); ++i)
        if (watched_[i]) rowValues_[i].clear();
    for (QStringList& column : kept_)
        column.append(QString());
    for (QList<qint64>& column : keptLines_)
        column.append(0);
}

// The field after the last one seen is tried first, which avoids the linear search in a
// well-ordered row. With layout A, B, C and A already seen, B is expected.
void Reader::startField() {
    inField_ = true;
    value_.clear();
    valueLength_ = 0;
    const int expected = order_.isEmpty() ? 0 : order_.last() + 1;
    if (expected < layout_.fields.size() && xml_.name() == layout_.fields[expected].tag())
        field_ = expected;
    else
        field_ = indexOf(xml_.name());
    if (field_ < 0) {
        unknownTag_ = xml_.name().toString();
        problem(row_, unknownTag_,
                QStringLiteral("campo que o layout de %1 não tem").arg(layout_.listedName),
                kRegenerate, xml_.lineNumber());
        return;
    }
    // The first occurrence is the one checked. Later copies get -2 so their text is read and
    // hashed but not validated.
    if (seen_[field_]) {
        problem(row_, tagOf(field_), QStringLiteral("campo repetido no registro"), kRegenerate,
                xml_.lineNumber());
        unknownTag_ = tagOf(field_);
        field_ = -2; // read, not checked again
        return;
    }
    seen_[field_] = 1;
    order_.append(field_);
}

// Every field, known or not, adds its tag, a four-byte zero separator, its stored text as UTF-16
// and its full length to the row digest. Then a known field's text is judged: first the length
// past kValueKept, then an empty exemptable field waits for the row's end, and otherwise
// valueProblem decides.
void Reader::endField() {
    inField_ = false;
    // The row as a whole, for rows written twice.
    const QString tag = tagOf(field_);
    rowHash_.addData(QByteArrayView(reinterpret_cast<const char*>(tag.utf16()), tag.size() * 2));
    rowHash_.addData(QByteArrayView("\0\0\0", 4));
    rowHash_.addData(
        QByteArrayView(reinterpret_cast<const char*>(value_.utf16()), value_.size() * 2));
    rowHash_.addData(QByteArray::number(valueLength_) + '\0');
    if (field_ < 0) return;
    const Field& f = layout_.fields[field_];
    const FieldRule& rule = layout_.rules[field_];
    QString wrong;
    if (valueLength_ > value_.size())
        wrong = QStringLiteral("texto com %1 caracteres; o máximo é %2")
                    .arg(valueLength_)
                    .arg(f.size > 0 ? f.size : kValueKept);
    else if (exemptBy_[field_] >= 0 && value_.trimmed().isEmpty())
        emptyUnless_.append({field_, xml_.lineNumber()});
    else
        wrong = valueProblem(f, rule, value_);
    if (!wrong.isEmpty()) problem(row_, f.tag(), wrong, fixOf(field_), xml_.lineNumber());
    // Remembered only for fields that exempt others, read at endRow.
    if (watched_[field_]) rowValues_[field_] = value_;
    if (slot_[field_] >= 0) {
        kept_[slot_[field_]].last() = value_;
        keptLines_[slot_[field_]].last() = xml_.lineNumber();
    }
    // A value refused above is not a remittance's entity or month.
    if (rule.role != FieldRole::None && wrong.isEmpty() && !value_.isEmpty()) {
        auto it = roleCounts_[field_].find(value_);
        if (it == roleCounts_[field_].end())
            roleCounts_[field_].insert(value_,
                                       {rule.role, f.tag(), value_, row_, xml_.lineNumber(), 1});
        else
            ++it->rows;
    }
}

// The digest map keeps the first row number for each distinct row, so a repeat names its first
// occurrence.
void Reader::endRow() {
    inRow_ = false;
    const auto [first, added] = rowsSeen_.try_emplace(rowHash_.result(), row_);
    if (!added)
        problem(row_, {},
                QStringLiteral("registro igual ao registro %1: o mesmo registro duas vezes")
                    .arg(first->second),
                fixOf(-1), rowLine_);
    for (const auto& [field, line] : emptyUnless_) {
        const FieldRule& rule = layout_.rules[field];
        const int other = exemptBy_[field];
        // The empty field is excused only when the controlling field's trimmed text equals
        // unlessValue. If the controlling field is absent from the row, its text was cleared at
        // startRow and compares as empty.
        if (other >= 0 && rowValues_[other].trimmed() == rule.unlessValue) continue;
        problem(row_, layout_.fields[field].tag(),
                QStringLiteral("campo obrigatório vazio (só pode ficar vazio quando <%1> é %2)")
                    .arg(rule.unlessTag, rule.unlessValue),
                fixOf(field), line);
    }
    for (int i = 0; i < layout_.fields.size(); ++i)
        if (!seen_[i])
            problem(row_, layout_.fields[i].tag(), QStringLiteral("campo ausente"), kRegenerate,
                    xml_.lineNumber());
    // For arrival order A, C, B, D (positions 0, 2, 1, 3), outOfOrder returns 2, so C is reported
    // as needing to come after B.
    for (int i : outOfOrder(order_)) {
        const int before = i - 1;
        problem(row_, layout_.fields[i].tag(),
                before < 0 ? QStringLiteral("campo fora de ordem: deve ser o primeiro do registro")
                           : QStringLiteral("campo fora de ordem: deve vir depois de <%1>")
                                 .arg(layout_.fields[before].tag()),
                kRegenerate, xml_.lineNumber());
    }
}

// Byte issues up to the reader's position belong to the token just read.
void Reader::flushIssues(qint64 before) {
    // Issues are taken in offset order, and those strictly before the given offset are reported.
    while (!pending_.isEmpty() && pending_.first().offset < before)
        byteProblem(pending_.takeFirst());
}

// An issue of the same kind in the same row and field as the last listed problem is merged into
// it, and the count goes into its description: three control characters in one field give one
// problem ending "(3 ocorrências no campo)". The merged problem keeps the first issue's bytes and
// line. If the list was already full, the run is dropped, so each later issue is counted into
// unlisted.
void Reader::byteProblem(const ByteIssue& issue) {
    const qint64 row = inRow_ ? row_ : 0;
    const QString field = inField_ ? tagOf(field_) : QString();
    if (run_ && run_->kind == issue.kind && run_->row == row && run_->field == field &&
        run_->problem == r_.problems.size() - 1) {
        ++run_->count;
        r_.problems.last().description =
            QStringLiteral("%1 (%2 ocorrências no campo)").arg(run_->description).arg(run_->count);
        return;
    }
    QString description;
    // Inside a known field the field's own advice applies; inside an unknown or repeated field the
    // layout's applies.
    QString fix = inField_ ? fixOf(field_ >= 0 ? field_ : -1) : kRegenerate;
    switch (issue.kind) {
    case ByteIssue::Control:
        description = QStringLiteral("caractere de controle 0x%1, que o XML não permite")
                          .arg(hexBytes(issue.bytes));
        break;
    case ByteIssue::Undefined:
        description = QStringLiteral("byte 0x%1, que a página de código WIN1252 não define")
                          .arg(hexBytes(issue.bytes));
        break;
    case ByteIssue::Utf8:
        description = QStringLiteral("bytes %1 são \"%2\" em UTF-8: o arquivo foi gravado em UTF-8")
                          .arg(hexBytes(issue.bytes), QString::fromUtf8(issue.bytes));
        fix = kSaveLatin1;
        break;
    }
    if (problem(row, field, description, fix, issue.line))
        run_ = Run{issue.kind, row, field, r_.problems.size() - 1, description, 1};
    else
        run_.reset();
}

// A final pump drains what the reader still holds. A premature end at this point means the file is
// cut short, or has no root if none was seen. Then the context is cleared, so any issues still
// queued are reported outside rows, and readable records whether the markup was read to the end.
void Reader::finish() {
    if (!broken_) {
        // Whatever the reader still holds back is all there is.
        pump();
        if (!broken_ && xml_.error() == QXmlStreamReader::PrematureEndOfDocumentError) {
            markupProblem(
                rootSeen_
                    ? QStringLiteral("arquivo incompleto: termina antes de </%1>").arg(layout_.root)
                    : QStringLiteral("o arquivo não tem elemento raiz"));
            broken_ = true;
        }
    }
    inRow_ = inField_ = false;
    flushIssues(std::numeric_limits<qint64>::max());
    r_.summary.readable = !broken_;
    r_.summary.rows = row_;

    const qint64 lf = scan_.bareLineFeeds(), cr = scan_.bareCarriageReturns();
    if (lf > 0)
        problem(
            0, {},
            QStringLiteral("%1 linha(s) terminada(s) só com LF, sem CR; a primeira é a linha %2")
                .arg(lf)
                .arg(scan_.firstBareLine()),
            kRegenerate, scan_.firstBareLine());
    if (cr > 0)
        problem(0, {},
                QStringLiteral("%1 CR sem LF em seguida; o primeiro na linha %2")
                    .arg(cr)
                    .arg(scan_.firstBareLine()),
                kRegenerate, scan_.firstBareLine());
    if (scan_.blankLines() > 0)
        problem(0, {},
                QStringLiteral("%1 linha(s) em branco; a primeira é a linha %2")
                    .arg(scan_.blankLines())
                    .arg(scan_.firstBlankLine()),
                kRegenerate, scan_.firstBlankLine());
    if (scan_.indentedLines() > 0)
        problem(0, {},
                QStringLiteral("%1 linha(s) começando com espaço ou tabulação; a primeira é a "
                               "linha %2")
                    .arg(scan_.indentedLines())
                    .arg(scan_.firstIndentedLine()),
                kRegenerate, scan_.firstIndentedLine());
    // Skipped when the file holds nothing past a BOM.
    if (scan_.size() > base_ && !scan_.endsWithLineBreak())
        problem(0, {}, QStringLiteral("a última linha não termina com CR+LF"), kRegenerate);

    for (int i = 0; i < kept_.size(); ++i) {
        r_.kept.insert(keptTags_[i], kept_[i]);
        r_.keptLines.insert(keptTags_[i], keptLines_[i]);
    }
    // roleCounts_ has one entry per layout field, so roles gets one list per field in layout
    // order, empty for fields without a role, each list sorted by first row.
    for (const auto& values : roleCounts_) {
        QList<RoleValue> byRow(values.cbegin(), values.cend());
        std::sort(byRow.begin(), byRow.end(),
                  [](const RoleValue& a, const RoleValue& b) { return a.firstRow < b.firstRow; });
        r_.roles.append(byRow);
    }
}

} // namespace

// A new Reader per file, so no state carries over from one file to the next.
FileResult checkFile(const QString& path, const QString& name, const FileLayout& layout,
                     const QStringList& keep) {
    return Reader(name, layout, keep).read(path);
}

} // namespace sigap::validate
