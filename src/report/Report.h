#pragma once

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <vector>

class QPagedPaintDevice;

namespace sigap {
class TDM;
}

namespace sigap::report {

// Every printout of the program is one of these: the host client's block on top
// of each page, a title and subtitle, column titles, detail rows that wrap
// (optionally shaded every other row), groups with their headers and footers,
// and a summary at the end. Painted by render(); the windows preview it, the
// command line writes it as PDF. Needs Qt Gui only.

// The host client's block, from CADCLI and the LOGO table.
struct Header {
    QString entidade;  // CADCLI.CLNT1
    QString endereco;  // CADCLI.ENDERE
    QString cnpj;      // CADCLI.CGC
    QImage logo;       // null when the host has none
    QString exercicio; // CADCLI.MEXER; printed under the CNPJ when not empty
};

struct Column {
    QString title;
    qreal widthMm = 0; // 0: an equal share of what the fixed columns leave
    Qt::Alignment align = Qt::AlignLeft;
    bool bold = false;
    bool fixedPitch = false; // Courier: text laid out in columns of characters
};

struct Row {
    Row() = default;
    Row(QStringList cells) : cells(std::move(cells)) {}

    QStringList cells; // one per column; missing cells print empty
    // First row of a record: a faint rule above it (when the document asks for
    // rules), unless it opens its group. Later rows of the record go without.
    bool startsRecord = true;
    // The first column's text again where the row's wrapped lines go on over a
    // page break (a record's label, printed only once otherwise).
    QString carriedLabel;
    bool bold = false;
    QColor text;       // invalid: black
    QColor background; // invalid: none (or the alternate shading)
};

struct Group {
    Group() = default;
    explicit Group(QString caption, QString tag = {}, QStringList columnTitles = {})
        : caption(std::move(caption)), tag(std::move(tag)), columnTitles(std::move(columnTitles)) {}

    QString caption;          // the band's text; empty: no band for this group
    QString tag;              // a small dark box before the caption; empty: none
    QStringList columnTitles; // overrides the document's titles for this group
    std::vector<Row> rows;
    std::vector<Row> footer; // printed under the rows, above a rule
};

// How the page number reads at the top right of each page.
enum class PageNumbers {
    Pagina, // "Página: 3"
    Pag,    // "pag 03"
    PagDe,  // "Pag. 03 de 12": needs the page count, so the document is laid out twice
};

// The page number's text for page `page` of `pages`.
QString pageNumberText(PageNumbers style, int page, int pages);

struct Document {
    QString title;
    QString subtitle;
    Header header;
    QPageLayout pageLayout = defaultPageLayout();
    std::vector<Column> columns;
    std::vector<Group> groups;
    std::vector<Row> summary; // after the last group, above a double rule
    bool shading = false;     // every other detail row on a light background
    bool recordRules = false; // a faint rule above each record
    qreal fontPoints = 8.5;
    qreal rowGapMm = 1;    // above and below each detail row
    qreal columnGapMm = 4; // between columns
    PageNumbers pageNumbers = PageNumbers::Pagina;

    // A4 portrait with 6.35 mm margins on every side.
    static QPageLayout defaultPageLayout();
    // The same on Letter paper.
    static QPageLayout letterPageLayout();
};

// Reads the host client's block: CADCLI and the report logo. A missing or
// undecodable logo leaves it null; database errors throw.
Header loadHeader(TDM& dm);

// Paints the document page after page and returns the page count; sets the
// device's page layout first. Throws sigap::Error when the device cannot be
// painted on. Needs a QGuiApplication (fonts).
int render(QPagedPaintDevice& device, const Document& doc, const QDateTime& printedAt);

// Writes the document as a PDF and returns the page count. Painted in memory
// first and then replaced whole: any failure throws sigap::Error and leaves an
// earlier file at that path as it was.
int savePdf(const QString& path, const Document& doc,
            const QDateTime& printedAt = QDateTime::currentDateTime());

} // namespace sigap::report
