/*
 * Tests the PDF log report and the loading of its header. Logs are built with makeLog in the
 * RunContext log layout, saved with saveLogReportPdf (which returns the page count), and read back
 * as page text through poppler's pdftotext. When pdftotext is missing, the text checks are skipped
 * after the page-count checks. numberedWords and numbersOf check that wrapped long texts keep
 * every line once and in order across page breaks. Other tests cover the empty log, a failed save
 * keeping the earlier file, header loading from CADCLI and the LOGO table, and one logo image per
 * page counted with pdfimages.
 */
#include "export/report/LogReport.h"
#include "data/Error.h"
#include "export/run/RunContext.h"
#include "support/TestInstallation.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sigap;

namespace {

const QString kReceipt = "COMPROVANTELIQUIDACAO.XML";
// Fixed print time, so the footer's "Data: 06/03/2024" and "Hora: 09:08:07" can be matched
// exactly.
const QDateTime kPrinted(QDate(2024, 3, 6), QTime(9, 8, 7));

struct Entry {
    QString file;
    QVariant line; // null: no line number
    QString descricao, resolver;
};

// Builds a log in RunContext's layout; every row gets the same date and time, which the report
// shows as "DATA/HORA DA GERAÇÃO: 05/03/2024 14:30:15".
RecordSet makeLog(const QList<Entry>& entries) {
    RecordSet log = RunContext::newLog();
    for (const Entry& e : entries) {
        const qsizetype r = log.appendRow();
        log.setValue(r, "ARQUIVO", e.file);
        // A null line leaves LINHA unset instead of writing zero.
        if (!e.line.isNull()) log.setValue(r, "LINHA", e.line.toInt());
        log.setValue(r, "DESCRICAO", e.descricao);
        log.setValue(r, "RESOLVER", e.resolver);
        log.setValue(r, "DATA", QDate(2024, 3, 5));
        log.setValue(r, "HORA", QTime(14, 30, 15));
    }
    return log;
}

// The two trailing members are left value-initialised; the logo test sets header.logo afterwards.
LogReportHeader sampleHeader() {
    return {"PREFEITURA MUNICIPAL DE PORTO VELHO",
            "AV. SETE DE SETEMBRO, 237 - CENTRO",
            "04.092.706/0001-81",
            {},
            {}};
}

// Numbered words ("d0001 d0002 ...") that show whether any line went missing
// or came twice where a text runs over a page break.
QString numberedWords(const QString& prefix, int count) {
    QStringList words;
    for (int i = 1; i <= count; ++i)
        words << prefix + QString::asprintf("%04d", i);
    return words.join(' ');
}

QList<int> numbersOf(const QString& prefix, const QString& text) {
    QList<int> numbers;
    // Word boundaries keep a number from being read out of a longer token.
    const QRegularExpression re("\\b" + prefix + "(\\d{4})\\b");
    for (auto it = re.globalMatch(text); it.hasNext();)
        numbers << it.next().captured(1).toInt();
    return numbers;
}

bool hasPdftotext() {
    return !QStandardPaths::findExecutable("pdftotext").isEmpty();
}

// The PDF's text, page by page, as poppler reads it back.
QStringList pdfPages(const QString& pdf) {
    QProcess p;
    // -layout keeps the two columns side by side, and "-" sends the text to standard output.
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    // Waits up to 60 seconds and throws Error on timeout or on a non-zero exit.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw Error("pdftotext falhou: " + QString::fromUtf8(p.readAllStandardError()));
    // pdftotext ends each page with a form feed, so the split leaves an empty last piece, removed
    // next.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split('\f');
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    // An unreadable file gives empty bytes, so comparisons fail instead of throwing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test writes into its own temporary folder.
class LogReportPdf : public ::testing::Test {
protected:
    QString pdf(const QString& name = "log.pdf") const { return dir.filePath(name); }

    // Returns the page count reported by saveLogReportPdf and checks that the file starts with the
    // PDF signature.
    int save(const RecordSet& log, const LogReportHeader& header = sampleHeader(),
             const QString& name = "log.pdf") {
        const int pages = saveLogReportPdf(pdf(name), log, header, kPrinted);
        EXPECT_TRUE(fileBytes(pdf(name)).startsWith("%PDF-"));
        return pages;
    }

    QTemporaryDir dir;
};

TEST_F(LogReportPdf, GroupsByFileAndLine) {
    const RecordSet log = makeLog({
        {"EMPENHO.XML", 3, "Credor sem CNPJ", "MÓDULO CONTAS - Cadastro de Credores"},
        {"EMPENHO.XML", 3, "Empenho sem modalidade", "MÓDULO CONTAS - Empenhos"},
        {"EMPENHO.XML", 7, "Primeira parte\rSegunda parte", "MÓDULO TCE/RO - PARÂMETROS"},
        {kReceipt, 41, "Comprovante sem nota", "MÓDULO TCE/RO - Comprovantes"},
        {kReceipt, 42, "Comprovante sem valor", "MÓDULO TCE/RO - Comprovantes"},
        {"LIQUIDACAO.XML", 12, "Liquidação sem data", "MÓDULO CONTAS - Liquidações"},
    });
    // The page count is asserted before the pdftotext check, so it runs even where the text checks
    // are skipped.
    ASSERT_EQ(save(log), 1);
    if (!hasPdftotext()) GTEST_SKIP() << "pdftotext (poppler-utils) não instalado";
    const QStringList pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 1);
    const QString& text = pages[0];

    for (const char* expected :
         {"PREFEITURA MUNICIPAL DE PORTO VELHO", "AV. SETE DE SETEMBRO, 237 - CENTRO",
          "CNPJ: 04.092.706/0001-81", "Página: 1", "ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS",
          "Problema", "Como Resolver:", "Credor sem CNPJ", "MÓDULO CONTAS - Cadastro de Credores",
          "Empenho sem modalidade", "Comprovante sem nota", "Comprovante sem valor",
          "MÓDULO TCE/RO - Comprovantes", "Liquidação sem data", "MÓDULO CONTAS - Liquidações",
          "Data: 06/03/2024", "Hora: 09:08:07"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    EXPECT_TRUE(
        text.contains(QRegularExpression("DATA/HORA DA GERAÇÃO:\\s+05/03/2024\\s+14:30:15")));

    // Groups in the log's order; the receipt group by its caption, never its file name.
    const qsizetype empenho = text.indexOf(QRegularExpression("ARQUIVO\\s+Arquivo: EMPENHO\\.XML"));
    const qsizetype receipt = text.indexOf("Comprovante de Liquidação");
    const qsizetype liquidacao =
        text.indexOf(QRegularExpression("ARQUIVO\\s+Arquivo: LIQUIDACAO\\.XML"));
    EXPECT_TRUE(empenho >= 0 && empenho < receipt && receipt < liquidacao) << text.toStdString();
    // The receipt group's file name never appears as a caption.
    EXPECT_FALSE(text.contains("Arquivo: " + kReceipt));

    // "Linha:" once per ordinary group's captions and once per line group (line 3
    // has two entries); none in the receipt group.
    EXPECT_EQ(text.count("Linha:"), 5) << text.toStdString();
    for (const char* line : {"Linha: 3 ", "Linha: 7 ", "Linha: 12 "})
        EXPECT_EQ(text.count(line), 1) << line;
    // The receipt entries' line numbers, 41 and 42, appear nowhere in the text.
    EXPECT_FALSE(text.contains("41"));
    EXPECT_FALSE(text.contains("42"));

    // "\r" breaks the line.
    const QStringList lines = text.split('\n');
    // Returns the index of the first text line containing the string, or -1.
    const auto lineOf = [&](const QString& s) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].contains(s)) return i;
        return qsizetype(-1);
    };
    EXPECT_GE(lineOf("Primeira parte"), 0);
    EXPECT_EQ(lineOf("Segunda parte"), lineOf("Primeira parte") + 1);
}

// Twelve short entries fill part of the first page; the long entry then has to break across pages.
TEST_F(LogReportPdf, LongLogsFlowOverPagesWithHeaderAndFooterOnEach) {
    QList<Entry> entries;
    for (int i = 1; i <= 12; ++i)
        entries << Entry{"EMPENHO.XML", i, "Problema curto", "Resolver curto"};
    // Two texts of the field's full size, wrapped over more than a page.
    entries << Entry{"EMPENHO.XML", 13, numberedWords("d", 830), numberedWords("r", 830)};
    entries << Entry{"PAGAMENTO.XML", 1, "Depois do texto longo", "Fim"};
    const RecordSet log = makeLog(entries);
    // 830 words of six characters plus 829 spaces make 4979 characters.
    ASSERT_EQ(log.text(12, "DESCRICAO").size(), 4979); // kept whole by the record set

    const int pages = save(log);
    EXPECT_GE(pages, 2);
    if (!hasPdftotext()) GTEST_SKIP() << "pdftotext (poppler-utils) não instalado";
    const QStringList text = pdfPages(pdf());
    // The PDF must hold exactly as many pages as saveLogReportPdf reported.
    ASSERT_EQ(text.size(), pages);
    for (int p = 0; p < pages; ++p) {
        const QString& page = text[p];
        EXPECT_TRUE(page.contains(QString("Página: %1").arg(p + 1))) << p;
        EXPECT_EQ(page.count("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS"), 1) << p;
        EXPECT_TRUE(page.contains("Data: 06/03/2024") && page.contains("Hora: 09:08:07")) << p;
    }
    // The group goes on at the top of the next page.
    EXPECT_TRUE(text[1].contains("Arquivo: EMPENHO.XML (continuação)"));

    // Every line of both columns printed once, in order, whatever the page.
    const QString all = text.join('\n');
    QList<int> expected;
    for (int i = 1; i <= 830; ++i)
        expected << i;
    // Each column's numbers, read from all pages joined, must be 1 to 830 in order, with no gap or
    // repeat.
    EXPECT_EQ(numbersOf("d", all), expected);
    EXPECT_EQ(numbersOf("r", all), expected);
    EXPECT_TRUE(text.last().contains("Arquivo: PAGAMENTO.XML"));
    EXPECT_TRUE(text.last().contains("Depois do texto longo"));
}

// The page count must rise strictly from 1 to 60 to 240 rows, and a single row fits on one page.
TEST_F(LogReportPdf, PageCountGrowsWithTheLog) {
    int previous = 0;
    for (const int rows : {1, 60, 240}) {
        QList<Entry> entries;
        // i / 25 starts a new file group every 25 rows (ARQ0 for rows 1–24, ARQ1 for 25–49), and
        // each description spans two lines because of "\r".
        for (int i = 1; i <= rows; ++i)
            entries << Entry{QString("ARQ%1.XML").arg(i / 25), i,
                             "Descrição com duas linhas\rpara ocupar espaço",
                             "MÓDULO CONTAS - Cadastro"};
        const int pages = save(makeLog(entries));
        EXPECT_GT(pages, previous) << rows << " linhas";
        if (rows == 1) {
            EXPECT_EQ(pages, 1);
        }
        // The page count is compared with pdftotext only when it is installed, without skipping
        // the rest of the loop.
        if (hasPdftotext()) {
            EXPECT_EQ(pdfPages(pdf()).size(), pages) << rows << " linhas";
        }
        previous = pages;
    }
}

TEST_F(LogReportPdf, EmptyLogPrintsTheHeaderOnly) {
    ASSERT_EQ(save(makeLog({})), 1);
    if (!hasPdftotext()) GTEST_SKIP() << "pdftotext (poppler-utils) não instalado";
    const QStringList pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 1);
    for (const char* expected :
         {"PREFEITURA MUNICIPAL DE PORTO VELHO", "CNPJ: 04.092.706/0001-81", "Página: 1",
          "ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS", "DATA/HORA DA GERAÇÃO:", "Data: 06/03/2024"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(expected))) << expected;
    // An empty log prints no group or line captions.
    EXPECT_FALSE(pages[0].contains("Arquivo:"));
    EXPECT_FALSE(pages[0].contains("Linha:"));
}

TEST_F(LogReportPdf, FailedSaveKeepsThePreviousFile) {
    save(makeLog({{"EMPENHO.XML", 1, "Anterior", "Anterior"}}));
    const QByteArray before = fileBytes(pdf());

    // A log without DESCRICAO and RESOLVER fields, which saving must reject.
    RecordSet noText({{"ARQUIVO", "", FieldType::Text, 50}, {"LINHA", "", FieldType::Integer}});
    noText.appendRow();
    // The failed save must throw Error, leave the earlier PDF byte-for-byte unchanged, and leave
    // no other file in the folder.
    EXPECT_THROW(saveLogReportPdf(pdf(), noText, sampleHeader(), kPrinted), Error);
    EXPECT_EQ(fileBytes(pdf()), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"log.pdf"});

    // A target inside a missing folder also throws; this call uses the default print time.
    EXPECT_THROW(saveLogReportPdf(dir.filePath("falta/log.pdf"), makeLog({}), sampleHeader()),
                 Error);
}

// The header read from the host database: CADCLI and the LOGO blob, when any.
TEST(LogReportHeaderTest, ReadsEntityAndLogo) {
    // A small solid-colour image encoded as PNG, used as the LOGO blob.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(QColor(10, 120, 200));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(logo.save(&buffer, "PNG"));

    const struct {
        const char* name;
        QByteArray blob; // empty: no LOGO row
        QSize size;      // of the header's logo; 0x0 when none
    } cases[] = {
        {"logo", png, QSize(40, 20)},
        {"no logo row", {}, QSize(0, 0)},
        {"undecodable logo", "not an image", QSize(0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh installation per case, so a LOGO row inserted by one case cannot reach the next.
        test::TestInstallation inst("INSERT INTO CADCLI (CGC, CLNT1, ENDERE, MEXER) VALUES "
                                    "('04.092.706/0001-81', 'PREFEITURA DE TESTE', "
                                    "'RUA UM, 10', '2011');");
        // An empty blob means no LOGO row is inserted.
        if (!c.blob.isEmpty()) {
            db::Transaction tr(inst.dm().Conexao);
            db::Query(tr, "INSERT INTO LOGO (LOGO, MOSTRA) VALUES (?, 'S')")
                .execute({Value::binary(c.blob)});
            tr.commit();
        }
        const LogReportHeader h = loadLogReportHeader(inst.dm());
        EXPECT_EQ(h.entidade, "PREFEITURA DE TESTE");
        EXPECT_EQ(h.endereco, "RUA UM, 10");
        EXPECT_EQ(h.cnpj, "04.092.706/0001-81");
        // An undecodable blob is expected to give a logo of size 0x0, as when there is no row.
        EXPECT_EQ(h.logo.size(), c.size);
    }
}

// With 120 entries the report spans at least two pages, and the logo must be placed once on each.
TEST_F(LogReportPdf, LogoIsDrawnOnEveryPage) {
    if (QStandardPaths::findExecutable("pdfimages").isEmpty())
        GTEST_SKIP() << "pdfimages (poppler-utils) não instalado";
    QList<Entry> entries;
    for (int i = 1; i <= 120; ++i)
        entries << Entry{"EMPENHO.XML", i, "Problema", "Resolver"};
    LogReportHeader header = sampleHeader();
    header.logo = QImage(60, 30, QImage::Format_RGB32);
    header.logo.fill(Qt::darkGreen);

    for (const bool withLogo : {true, false}) {
        const int pages = save(makeLog(entries), withLogo ? header : sampleHeader());
        ASSERT_GE(pages, 2);
        QProcess p;
        p.start("pdfimages", {"-list", pdf()});
        ASSERT_TRUE(p.waitForFinished(60000));
        // Two heading lines, then one line per image placed on a page.
        const qsizetype images =
            QString::fromUtf8(p.readAllStandardOutput()).trimmed().split('\n').size() - 2;
        EXPECT_EQ(images, withLogo ? pages : 0) << withLogo;
    }
}

} // namespace
