// One small FUNCAO.XML, changed one way per case: each change is found at its
// row and field, and a clean file gives nothing.
#include "export/validate/Validation.h"
#include "support/SigapFiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#ifndef Q_OS_WIN
#include <sys/stat.h>
#endif

using namespace sigap;
using namespace sigap::test;

namespace {

// Tag order is field order: each row of funcao() gives one value per tag, in this order.
const QList<QByteArray> kTags = {"funCodigoEntidade", "funMesAnoMovimento", "funExercicio",
                                 "funCodigoFuncao", "funNomeFuncao"};

// mid(0, rows) keeps the first rows rows, at most the three below; every row carries entity 1532
// and month 2024-12-31.
QByteArray funcao(int rows = 3) {
    const QList<QList<QByteArray>> all = {
        {"1532", "2024-12-31", "2024", "04", "ADMINISTRACAO"},
        {"1532", "2024-12-31", "2024", "10", "SAUDE"},
        {"1532", "2024-12-31", "2024", "12", "EDUCACAO"},
    };
    return sigapFile("Funcao", kTags, all.mid(0, rows));
}

// The file alone: no group's other files are expected with it.
validate::Report validateOne(const QByteArray& bytes, const QString& name = "Funcao.xml") {
    // The folder and its file are removed when validateOne returns, after the report is built.
    QTemporaryDir dir;
    writeFile(QDir(dir.path()).filePath(name), bytes);
    validate::Options alone;
    alone.groups = {};
    return validate::validateFolder(dir.path(), alone);
}

// Replaces only the first occurrence of what, and records a test failure when what is absent.
QByteArray replaced(QByteArray bytes, const QByteArray& what, const QByteArray& with) {
    const qsizetype at = bytes.indexOf(what);
    EXPECT_GE(at, 0) << what.constData();
    return bytes.replace(at, what.size(), with);
}

// A change to the clean file and the problems it must raise; the file of each expected problem is
// rewritten by the loop to the name actually used.
struct Case {
    const char* name;
    std::function<QByteArray()> bytes;
    QList<Found> expected;
};

// Row 0 with an empty field marks a problem of the whole file, such as its encoding or line ends;
// rows of data count from 1.
const char* F = "Funcao.xml";

TEST(FileCheck, EachChangeIsFoundAtItsRowAndField) {
    // Each case builds its bytes on demand, so every case starts from an unchanged funcao().
    const Case cases[] = {
        {"clean", [] { return funcao(); }, {}},
        {"byte-order mark", [] { return "\xEF\xBB\xBF" + funcao(); }, {{F, 0, "", "BOM"}}},
        {"no declaration",
         [] { return funcao().mid(funcao().indexOf('\n') + 1); },
         {{F, 0, "", "falta a declaração"}}},
        {"other declaration",
         [] { return replaced(funcao(), "ISO-8859-1", "UTF-8"); },
         {{F, 0, "", "esperada <?xml"}}},
        {"line feeds alone",
         [] { return funcao().replace("\r\n", "\n"); },
         {{F, 0, "", "só com LF"}, {F, 0, "", "última linha"}}},
        {"carriage return alone",
         [] { return replaced(funcao(), "</funNomeFuncao>\r\n", "</funNomeFuncao>\r"); },
         {{F, 0, "", "CR sem LF"}}},
        {"no line end at the end", [] { return funcao().chopped(2); }, {{F, 0, "", "última"}}},
        {"control character",
         [] { return setField(funcao(), "Funcao", 2, "funNomeFuncao", "SA\x01UDE"); },
         {{F, 2, "funNomeFuncao", "0x01"}}},
        {"nul character",
         [] { return setField(funcao(), "Funcao", 3, "funNomeFuncao", QByteArray("EDU\0C", 5)); },
         {{F, 3, "funNomeFuncao", "0x00"}}},
        {"byte the code page lacks",
         [] { return setField(funcao(), "Funcao", 1, "funNomeFuncao", "ADMIN\x81"); },
         {{F, 1, "funNomeFuncao", "0x81"}}},
        {"UTF-8 character",
         [] {
             // The literal is split because a hex escape takes every hex digit after it: written
             // whole, SA\xC3\x9ADE would read 9ADE as one escape.
             return setField(funcao(), "Funcao", 2, "funNomeFuncao",
                             "SA\xC3\x9A"
                             "DE");
         },
         {{F, 2, "funNomeFuncao", "UTF-8"}}},
        {"two UTF-8 characters in one field",
         [] { return setField(funcao(), "Funcao", 3, "funNomeFuncao", "EDUCA\xC3\x87\xC3\x83O"); },
         {{F, 3, "funNomeFuncao", "2 ocorrências"}}},
        {"text of the code page that only looks like a lead byte",
         [] { return setField(funcao(), "Funcao", 2, "funNomeFuncao", "S\xC3O"); },
         {}},
        {"UTF-16", [] { return QByteArray("\xFF\xFE<\0?\0", 6); }, {{F, 0, "", "UTF-16"}}},
        {"empty file", [] { return QByteArray(); }, {{F, 0, "", "vazio"}}},
        {"other root",
         [] {
             // Both the opening and the closing tag of the root are renamed, so the file stays
             // well formed and only the root name is wrong.
             return funcao().replace("<Funcao>", "<Funcoes>").replace("</Funcao>", "</Funcoes>");
         },
         {{F, 0, "", "raiz <Funcoes>"}}},
        {"other row element",
         [] {
             // editRow hands row 2's text to the lambda; only that row's element gets the other
             // name, so the problem is reported at row 2.
             return editRow(funcao(), "Funcao", 2,
                            [](QByteArray& t) { t.replace("ElemFuncao", "Linha"); });
         },
         {{F, 2, "", "<Linha>"}}},
        {"unknown tag",
         [] {
             // The first <funNomeFuncao> is in row 1, so the unknown tag lands there, just before
             // the name.
             return replaced(funcao(), "<funNomeFuncao>",
                             "<funOutro>1</funOutro>\r\n<funNomeFuncao>");
         },
         {{F, 1, "funOutro", "não tem"}}},
        {"repeated tag",
         [] {
             return replaced(funcao(), "</funNomeFuncao>",
                             "</funNomeFuncao>\r\n<funNomeFuncao>DE NOVO</funNomeFuncao>");
         },
         {{F, 1, "funNomeFuncao", "repetido"}}},
        {"tag removed",
         [] { return removeField(funcao(), "Funcao", 2, "funExercicio"); },
         {{F, 2, "funExercicio", "ausente"}}},
        {"two tags swapped",
         [] { return swapFields(funcao(), "Funcao", 3, "funExercicio", "funCodigoFuncao"); },
         {{F, 3, "funCodigoFuncao", "deve vir depois de <funExercicio>"}}},
        {"first tag moved last",
         [] {
             // Takes the funCodigoEntidade line out of row 1 and puts it back just before
             // </ElemFuncao>, so every tag is present once but the order is wrong.
             return editRow(funcao(), "Funcao", 1, [](QByteArray& t) {
                 const QByteArray first = fieldLine(t, "funCodigoEntidade");
                 t.replace(first, "");
                 t.replace("</ElemFuncao>", first + "</ElemFuncao>");
             });
         },
         {{F, 1, "funCodigoEntidade", "deve ser o primeiro"}}},
        {"markup character not escaped",
         [] { return setField(funcao(), "Funcao", 2, "funNomeFuncao", "SAUDE & BEM"); },
         {{F, 2, "funNomeFuncao", "mal formado"}}},
        {"file cut short",
         [] { return funcao().left(rowSpan(funcao(), "Funcao", 2).from + 14); },
         {{F, 2, "", "incompleto"}}},
        {"text between fields",
         [] { return replaced(funcao(), "<funNomeFuncao>", "lixo\r\n<funNomeFuncao>"); },
         {{F, 1, "", "texto fora de um campo"}}},
        {"attribute",
         [] { return replaced(funcao(), "<funNomeFuncao>", "<funNomeFuncao tipo=\"a\">"); },
         {{F, 1, "funNomeFuncao", "atributos"}}},
        {"element inside a field",
         [] { return setField(funcao(), "Funcao", 1, "funNomeFuncao", "<b>ADM</b>"); },
         {{F, 1, "funNomeFuncao", "dentro de um campo"}}},
        {"blank line",
         [] { return replaced(funcao(), "</ElemFuncao>\r\n", "</ElemFuncao>\r\n\r\n"); },
         {{F, 0, "", "1 linha(s) em branco; a primeira é a linha 10"}}},
        {"blank lines at the end",
         [] { return funcao() + "\r\n\r\n"; },
         {{F, 0, "", "2 linha(s) em branco; a primeira é a linha 25"}}},
        {"indented line",
         [] { return replaced(funcao(), "<funExercicio>", "  <funExercicio>"); },
         {{F, 0, "", "1 linha(s) começando com espaço ou tabulação; a primeira é a linha 6"}}},
        {"line indented with a tab",
         [] { return replaced(funcao(), "<ElemFuncao>", "\t<ElemFuncao>"); },
         {{F, 0, "", "começando com espaço ou tabulação; a primeira é a linha 3"}}},
        {"blank inside a text",
         [] { return setField(funcao(), "Funcao", 2, "funNomeFuncao", " SAUDE  E BEM "); },
         {}},
        {"row written twice",
         [] {
             // Copies row 2's bytes from its start to its end and inserts them right after it, so
             // row 3 repeats row 2 and the old row 3 becomes row 4.
             const Span second = rowSpan(funcao(), "Funcao", 2);
             QByteArray b = funcao();
             return b.insert(second.to, b.mid(second.from, second.to - second.from));
         },
         {{F, 3, "", "registro igual ao registro 2"}}},
        {"rows alike but for one field",
         [] {
             const Span second = rowSpan(funcao(), "Funcao", 2);
             QByteArray b = funcao();
             QByteArray copy = b.mid(second.from, second.to - second.from);
             // One field is changed in the copy: rows equal but for one value are not duplicates,
             // so nothing is expected.
             copy.replace("SAUDE", "SAUDE E");
             return b.insert(second.to, copy);
         },
         {}},
        {"escaped markup is text",
         [] {
             // Escaped ampersands and angle brackets are plain text once read, so this name raises
             // nothing.
             return setField(funcao(), "Funcao", 1, "funNomeFuncao", "SAUDE &amp; BEM &lt;1&gt;");
         },
         {}},
        {"character reference outside the code page",
         [] { return setField(funcao(), "Funcao", 1, "funNomeFuncao", "ADM &#x4E2D;"); },
         {{F, 1, "funNomeFuncao", "U+4e2d"}}},
        {"code of the wrong width",
         [] { return setField(funcao(), "Funcao", 2, "funCodigoFuncao", "4"); },
         {{F, 2, "funCodigoFuncao", "2 dígitos"}}},
        {"required field empty",
         [] { return setField(funcao(), "Funcao", 3, "funExercicio", ""); },
         {{F, 3, "funExercicio", "obrigatório"}}},
        {"required field of blanks",
         [] { return setField(funcao(), "Funcao", 3, "funExercicio", "    "); },
         {{F, 3, "funExercicio", "obrigatório"}}},
        {"impossible date",
         [] { return setField(funcao(), "Funcao", 1, "funMesAnoMovimento", "2024-02-30"); },
         {{F, 1, "funMesAnoMovimento", "2024-02-30"}}},
        {"text too long",
         [] { return setField(funcao(), "Funcao", 2, "funNomeFuncao", QByteArray(61, 'A')); },
         {{F, 2, "funNomeFuncao", "61 caracteres; o máximo é 60"}}},
        {"name in other letter case", [] { return funcao(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only this case is written in capitals; the layout must still come out as FUNCAO.XML,
        // since names are matched without regard to letter case.
        const QString name = QLatin1String(c.name) == QLatin1String("name in other letter case")
                                 ? QStringLiteral("FUNCAO.XML")
                                 : QStringLiteral("Funcao.xml");
        const validate::Report report = validateOne(c.bytes(), name);
        QList<Found> expected = c.expected;
        for (Found& f : expected)
            f.file = name;
        expectProblems(report, expected);
        // Whatever the change, the folder yields exactly one file entry, matched to the FUNCAO.XML
        // layout.
        ASSERT_EQ(report.files.size(), 1);
        EXPECT_EQ(report.files[0].layout, u"FUNCAO.XML");
    }
}

// A malformed name in row 2 stops the reading there: the file is marked unreadable and its rows
// count up to and including row 2, against 3 when clean.
TEST(FileCheck, AFileThatIsNotWellFormedIsReadOnlyToTheError) {
    const validate::Report report =
        validateOne(setField(funcao(), "Funcao", 2, "funNomeFuncao", "SAUDE & BEM"));
    ASSERT_EQ(report.files.size(), 1);
    EXPECT_FALSE(report.files[0].readable);
    EXPECT_EQ(report.files[0].rows, 2);

    const validate::Report clean = validateOne(funcao());
    EXPECT_TRUE(clean.files[0].readable);
    EXPECT_EQ(clean.files[0].rows, 3);
}

// The file is read in pieces: a character split between two pieces is still
// found at its row, and the rows after it stay where they are.
TEST(FileCheck, ProblemsAcrossTheReadingPiecesKeepTheirRows) {
    // The piece is 262144 bytes; the UTF-8 pair must straddle indexes kPiece-1 and kPiece.
    constexpr qsizetype kPiece = 1 << 18; // the reader's piece size
    QList<QList<QByteArray>> rows;
    // 6000 rows make the file longer than one piece, and the numbered names give every row its own
    // text.
    for (int i = 0; i < 6000; ++i)
        rows.append(
            {"1532", "2024-12-31", "2024", "04", "FUNCAO DE NUMERO " + QByteArray::number(i)});
    QByteArray bytes = sigapFile("Funcao", kTags, rows);

    // A comment before the first row (allowed between elements) brings the
    // name of some row to where a UTF-8 character put in it has its two bytes
    // on both sides of the end of the first piece.
    qsizetype row = 0, pad = -1;
    // Looks for the last row whose name, three bytes in, still lies at least 7 bytes before the
    // end of the first piece. at+15 is just past <funNomeFuncao>, 15 characters, and the value
    // starts with AAA, so a comment of gap bytes before the rows moves the lead byte to kPiece-1.
    for (qsizetype r = 1, at = 0;; ++r) {
        at = bytes.indexOf("<funNomeFuncao>", at + 1);
        const qsizetype gap = kPiece - 1 - 3 - (at + 15);
        // A comment needs the 7 bytes of <!-- and -->, so a smaller gap cannot be filled; the loop
        // also stops when no name is left.
        if (at < 0 || gap < 7) break;
        row = r;
        pad = gap;
    }
    ASSERT_GE(pad, 0);
    // The comment is exactly pad bytes long and goes before the first row, so every later byte
    // shifts by pad.
    bytes.insert(bytes.indexOf("<ElemFuncao>"), "<!--" + QByteArray(pad - 7, ' ') + "-->");
    bytes = setField(bytes, "Funcao", row, "funNomeFuncao", "AAA\xC3\x89");
    // Confirms the arithmetic: the two bytes sit at kPiece-1 and kPiece.
    ASSERT_EQ(bytes.mid(kPiece - 1, 2), QByteArray("\xC3\x89"));
    // And a control character in the last row.
    bytes = setField(bytes, "Funcao", 6000, "funNomeFuncao", "FIM\x02");

    // Both problems must keep their own rows: the split pair, and the last row's control character
    // far past the piece boundary.
    const validate::Report report = validateOne(bytes);
    expectProblems(report,
                   {{F, row, "funNomeFuncao", "UTF-8"}, {F, 6000, "funNomeFuncao", "0x02"}});
    EXPECT_EQ(report.files[0].rows, 6000);
}

// A file wrong in every row lists its first problems and counts the rest.
TEST(FileCheck, AFileListsItsFirstProblemsAndCountsTheRest) {
    // Each row has the one-digit code 4 where two digits are wanted, so every row is one problem;
    // the summary text shows kListedPerFile is 10000.
    const qsizetype rows = validate::kListedPerFile + 5;
    QList<QList<QByteArray>> all;
    for (qsizetype i = 0; i < rows; ++i)
        all.append({"1532", "2024-12-31", "2024", "4", "ADMINISTRACAO " + QByteArray::number(i)});
    const validate::Report r = validateOne(sigapFile("Funcao", kTags, all));
    // Only the first kListedPerFile problems are kept, ending at that row; the file still counts
    // all of them, and the 5 beyond are unlisted.
    ASSERT_EQ(r.problems.size(), validate::kListedPerFile);
    EXPECT_EQ(r.problems.last().row, validate::kListedPerFile);
    ASSERT_EQ(r.files.size(), 1);
    EXPECT_EQ(r.files[0].problems, rows);
    EXPECT_EQ(r.files[0].unlisted, 5);
    EXPECT_EQ(r.problemCount(), rows);
    EXPECT_TRUE(validate::summaryLines(r).join(u'\n').contains(
        QStringLiteral("10005 problemas (listados os primeiros 10000)")));
}

// The reader's complaints come in Portuguese, whatever the XML parser says.
TEST(FileCheck, MalformedMarkupIsDescribedInPortuguese) {
    const struct {
        const char* name;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"ampersand", setField(funcao(), "Funcao", 2, "funNomeFuncao", "SAUDE & BEM"),
         "XML mal formado: "},
        {"undeclared entity", setField(funcao(), "Funcao", 2, "funNomeFuncao", "SAUDE &bem;"),
         "XML mal formado: entidade não declarada"},
        {"tags that do not match", replaced(funcao(), "</funNomeFuncao>", "</funNomeFuncai>"),
         "XML mal formado: a marca de fim não fecha o elemento aberto"},
        {"character reference to a control character",
         setField(funcao(), "Funcao", 1, "funNomeFuncao", "ADM&#1;"), "XML mal formado: "},
        {"content after the root", funcao() + "<Funcao>\r\n", "XML mal formado: "},
    };
    // What the parser's English gives away.
    const QRegularExpression english(QStringLiteral(
        R"(\b(Expected|Unexpected|Opening|Entity|Invalid|Extra|not|declared|but got|tag)\b)"));
    // Each description must start with the Portuguese prefix, hold none of the English words
    // above, and carry a line number greater than 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const validate::Report r = validateOne(c.bytes);
        ASSERT_FALSE(r.problems.isEmpty());
        const QString d = r.problems.first().description;
        EXPECT_TRUE(d.startsWith(QString::fromUtf8(c.says))) << d.toStdString();
        EXPECT_FALSE(english.match(d).hasMatch()) << d.toStdString();
        EXPECT_GT(r.problems.first().line, 0);
    }
}

// Whatever is put in the folder under a file's name, the reading ends, and
// soon: only regular files are read.
TEST(FileCheck, ANameThatIsNoRegularFileIsReportedUnusable) {
    // Empenho.xml is made by the case, and a good Funcao.xml sits beside it so the folder is not
    // empty of SIGAP files, which would throw instead.
    const auto check = [](const std::function<void(const QString&)>& make) {
        QTemporaryDir dir;
        make(QDir(dir.path()).filePath(QStringLiteral("Empenho.xml")));
        writeFile(QDir(dir.path()).filePath(QStringLiteral("Funcao.xml")), funcao());
        validate::Options alone;
        alone.groups = {};
        const validate::Report r = validate::validateFolder(dir.path(), alone);
        expectProblems(r, {{"Empenho.xml", 0, "", "não é um arquivo comum"}});
        ASSERT_EQ(r.files.size(), 2);
        // Empenho.xml comes first in files; it is neither opened nor read, and the summary marks
        // it não lido.
        EXPECT_FALSE(r.files[0].opened);
        EXPECT_FALSE(r.files[0].readable);
        EXPECT_TRUE(validate::summaryLines(r).join(u'\n').contains(
            u"Empenho.xml (EMPENHO.XML): 0 registros, 1 problema (não lido)"));
    };
#ifndef Q_OS_WIN
    {
        SCOPED_TRACE("FIFO");
        check([](const QString& path) {
            // Opening a FIFO with no writer would wait, and /dev/zero never ends; the test passes
            // only if neither is read.
            ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        });
    }
    {
        SCOPED_TRACE("link to /dev/zero");
        check([](const QString& path) { ASSERT_TRUE(QFile::link("/dev/zero", path)); });
    }
#endif
    {
        SCOPED_TRACE("folder");
        check([](const QString& path) { ASSERT_TRUE(QDir().mkdir(path)); });
    }
}

// Nesting past the three levels of the layouts is refused where it starts:
// nothing after it is read, so the memory spent does not grow with it.
TEST(FileCheck, NestingDeeperThanTheLayoutsIsRefusedAtOnce) {
    // 200000 opening tags, 3 bytes each, go into the name of row 2; the refusal comes at the first
    // tag past three levels.
    constexpr int kDepth = 200000;
    QByteArray deep;
    deep.reserve(kDepth * 8);
    for (int i = 0; i < kDepth; ++i)
        deep += "<b>";
    QByteArray bytes = setField(funcao(), "Funcao", 2, "funNomeFuncao", deep);
    const validate::Report r = validateOne(bytes);
    expectProblems(r, {{F, 2, "funNomeFuncao", "os arquivos do SIGAP têm só três níveis"}});
    ASSERT_EQ(r.files.size(), 1);
    EXPECT_FALSE(r.files[0].readable);
    EXPECT_EQ(r.problems.first().line, 15);
}

// A text beyond any field's size is counted, not kept.
TEST(FileCheck, AHugeTextIsMeasuredWhole) {
    // 3 << 20 is 3145728 characters, and the message gives that whole count though the limit is
    // 60.
    const QByteArray huge(3 << 20, 'A');
    const validate::Report r = validateOne(setField(funcao(), "Funcao", 1, "funNomeFuncao", huge));
    expectProblems(r, {{F, 1, "funNomeFuncao", "texto com 3145728 caracteres; o máximo é 60"}});
}

} // namespace
