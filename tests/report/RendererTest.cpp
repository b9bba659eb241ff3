/*
 * Tests PDF rendering by saving documents with savePdf and reading their text back with the
 * pdftotext tool. Layout text is split into pages on form feeds, and word bounding boxes are used
 * to compare horizontal positions. The fixture tests skip when pdftotext is not installed. Each
 * compares the page count savePdf returns with the pages extracted. A fixed print time lets the
 * header's date and time be matched exactly.
 */
#include "report/Report.h"

#include "data/Error.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::report;

namespace {

// Expected in the header as "Data: 06/03/2024" and "Hora: 09:08:07".
const QDateTime kPrinted(QDate(2024, 3, 6), QTime(9, 8, 7));

QStringList pdfPages(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", pdf, "-"});
    // Waits up to 60 seconds; a timeout or a nonzero exit throws Error carrying the tool's
    // standard error.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        throw Error("pdftotext falhou: " + QString::fromUtf8(p.readAllStandardError()));
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split('\f');
    // A blank piece after the last form feed is dropped, so the list's size equals the number of
    // pages.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

Document sample() {
    Document doc;
    doc.title = "BALANCETE DE TESTE";
    doc.subtitle = "Período: Janeiro";
    // The tests expect the third entry printed as "CNPJ: …" and the fifth as "Exercício: 2024";
    // the fourth is left empty.
    doc.header = {"PREFEITURA DE TESTE", "RUA UM, 10", "04.092.706/0001-81", {}, "2024"};
    // "Conta" and "Saldo" get a width of 30 while "Descrição" gets none; "Saldo" is right-aligned.
    doc.columns = {{"Conta", 30}, {"Descrição"}, {"Saldo", 30, Qt::AlignRight}};
    doc.shading = true;
    return doc;
}

class RendererPdf : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("pdftotext").isEmpty())
            GTEST_SKIP() << "pdftotext (poppler-utils) não instalado";
    }
    QStringList save(const Document& doc) {
        const QString path = dir.filePath("r.pdf");
        const int pages = savePdf(path, doc, kPrinted);
        const QStringList text = pdfPages(path);
        EXPECT_EQ(text.size(), pages);
        return text;
    }
    QTemporaryDir dir;
};

TEST_F(RendererPdf, GroupsFootersAndSummaryInOrder) {
    Document doc = sample();
    Group a("Grupo A", "ATIVO");
    a.rows.push_back({{"1.1", "Caixa", "10,00"}});
    a.rows.push_back({{"1.2", "Bancos", "20,00"}});
    a.footer.push_back({{"", "Total do grupo A", "30,00"}});
    Group b("Grupo B", {}, {"Código", "Nome", "Valor"});
    b.rows.push_back({{"2.1", "Fornecedores", "5,00"}});
    doc.groups = {a, b};
    doc.summary.push_back({{"", "Total geral", "35,00"}});

    const QStringList pages = save(doc);
    ASSERT_EQ(pages.size(), 1);
    const QString& t = pages[0];
    for (const char* s : {"PREFEITURA DE TESTE", "CNPJ: 04.092.706/0001-81", "Exercício: 2024",
                          "BALANCETE DE TESTE", "Período: Janeiro", "Página: 1", "Data: 06/03/2024",
                          "Hora: 09:08:07"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s;
    // Reading order: group A with its titles, rows and footer, then B under its
    // own titles, then the summary.
    const QStringList order = {"ATIVO",        "Grupo A",          "Conta",   "Caixa",
                               "Bancos",       "Total do grupo A", "Grupo B", "Código",
                               "Fornecedores", "Total geral"};
    // at holds the furthest position found so far. Each search starts after it, so every string
    // must appear after the previous one, and a missing one (-1) fails EXPECT_GT.
    qsizetype at = -1;
    for (const QString& s : order) {
        const qsizetype next = t.indexOf(s, at + 1);
        EXPECT_GT(next, at) << s.toStdString() << "\n" << t.toStdString();
        // std::max keeps a missing string from moving the search start backwards.
        at = std::max(at, next);
    }
    // "Conta" appears only once because group B prints its own titles "Código", "Nome" and
    // "Valor".
    EXPECT_EQ(t.count("Conta"), 1); // group B prints its own titles
}

TEST_F(RendererPdf, RightAlignedColumnEndsAtTheSameEdge) {
    Document doc = sample();
    Group g;
    g.rows.push_back({{"1", "Curto", "1,00"}});
    g.rows.push_back({{"2", "Longo", "1.234.567,89"}});
    doc.groups = {g};
    const QString path = dir.filePath("r.pdf");
    savePdf(path, doc, kPrinted);
    // Word boxes: <word xMin=".." yMin=".." xMax=".." yMax="..">text</word>
    QProcess p;
    p.start("pdftotext", {"-bbox", path, "-"});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    // Returns the xMax of the word box whose text is exactly this word, or -1 when none matches;
    // the ASSERT_GT below catches that for "1,00".
    const auto xMax = [&](const QString& word) {
        const QRegularExpression re("xMax=\"([0-9.]+)\"[^>]*>" + QRegularExpression::escape(word) +
                                    "</word>");
        const QRegularExpressionMatch m = re.match(html);
        return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    };
    const double shortEnd = xMax("1,00"), longEnd = xMax("1.234.567,89");
    ASSERT_GT(shortEnd, 0);
    // Both values end within 0.5 of each other, so right alignment is kept whatever the text's
    // length.
    EXPECT_NEAR(shortEnd, longEnd, 0.5);
    // The short value ends more than 100 past the end of "Longo", so it sits at the column's edge
    // and not just after the text.
    EXPECT_GT(shortEnd, xMax("Longo") + 100); // at the right edge, not after the text
}

TEST_F(RendererPdf, LongRowsGoOnOverPagesUnderTheirLabelAndGroup) {
    Document doc = sample();
    doc.columns = {{"Item", 25}, {"Texto"}};
    Group g("Grupo Longo");
    for (int i = 1; i <= 5; ++i)
        g.rows.push_back({{QString("R%1").arg(i), "curto"}});
    QStringList words;
    // Enough text to pass a page whatever font the system matches.
    for (int i = 1; i <= 3000; ++i)
        words << QString::asprintf("w%04d", i);
    Row label({"Rótulo", words.join(' ')});
    // carriedLabel makes "Rótulo" repeat on every page the long row spans, which the loop below
    // checks page by page.
    label.carriedLabel = "Rótulo";
    g.rows.push_back(label);
    doc.groups = {g};

    const QStringList pages = save(doc);
    ASSERT_GE(pages.size(), 2);
    for (int p = 0; p < pages.size(); ++p) {
        EXPECT_TRUE(pages[p].contains(QString("Página: %1").arg(p + 1)));
        EXPECT_TRUE(pages[p].contains("Rótulo")) << p;
    }
    // The ledger's and the restos list's page numbers; the count needs the whole layout.
    const struct {
        PageNumbers style;
        const char* first; // of page 1 of 2 or more
    } styles[] = {{PageNumbers::Pag, "pag 01"}, {PageNumbers::PagDe, "Pag. 01 de %1"}};
    for (const auto& st : styles) {
        doc.pageNumbers = st.style;
        const QStringList numbered = save(doc);
        ASSERT_EQ(numbered.size(), pages.size());
        // The page count is zero-padded to two digits, so with 3 pages the first page must read
        // "Pag. 01 de 03".
        const QString count = QString("%1").arg(numbered.size(), 2, 10, QChar('0'));
        EXPECT_TRUE(numbered[0].contains(QString(st.first).arg(count))) << st.first;
        EXPECT_FALSE(numbered[0].contains("Página")) << st.first;
        // Called directly, page 12 of 34 gives "pag 12" or "Pag. 12 de 34" for the two styles.
        EXPECT_EQ(pageNumberText(st.style, 12, 34),
                  st.style == PageNumbers::Pag ? "pag 12" : "Pag. 12 de 34");
    }
    // The second page starts under the group caption marked as a continuation.
    EXPECT_TRUE(pages[1].contains("Grupo Longo (continuação)"));
    // Every word once, in order.
    const QString all = pages.join('\n');
    qsizetype at = -1;
    for (const QString& w : words) {
        // Each word appears exactly once and after the one before it, so page breaks neither lose
        // nor repeat text.
        EXPECT_EQ(all.count(w), 1) << w.toStdString();
        const qsizetype next = all.indexOf(w);
        EXPECT_GT(next, at) << w.toStdString();
        at = next;
    }
}

TEST_F(RendererPdf, UngroupedRowsRepeatTheColumnTitlesOnEveryPage) {
    Document doc = sample();
    // Without a caption there is nothing to continue, so no page may show "continuação".
    Group g; // no caption: titles only
    for (int i = 1; i <= 200; ++i)
        g.rows.push_back({{QString::number(i), "Linha de detalhe", "0,00"}});
    doc.groups = {g};
    const QStringList pages = save(doc);
    ASSERT_GE(pages.size(), 2);
    for (const QString& p : pages) {
        // The column titles appear once on each page.
        EXPECT_EQ(p.count("Descrição"), 1);
        EXPECT_FALSE(p.contains("continuação"));
    }
}

TEST(RendererTest, NeedsAWritableFolder) {
    Document doc = sample();
    QTemporaryDir dir;
    // The missing subfolder "falta" is not created, and savePdf throws Error.
    EXPECT_THROW(savePdf(dir.filePath("falta/r.pdf"), doc, kPrinted), Error);
}

} // namespace
