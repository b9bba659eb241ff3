/*
 * Lays out and paints a report Document on any paged device. render() sets the page layout. When
 * the page numbers show "of N", it first runs a Painter over an in-memory PDF at the device's
 * resolution only to count pages, then runs a second Painter on the real device with that count. A
 * Painter walks the groups in order. Each page gets a header and a footer, and each group a
 * caption band and column titles. Each row is wrapped per column and split across pages a chunk of
 * lines at a time, with group footers and the summary as bold rows under rules. The single cursor
 * y_ is advanced by every step.
 */
#include "report/Report.h"

#include "data/Error.h"
#include "report/WrappedText.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <algorithm>

namespace sigap::report {

namespace {

// kBandFill lies behind group captions; kDark fills tags and draws the column-title and totals
// rules; kRecordRule draws the faint record lines; kShade fills the alternate shaded rows.
const QColor kBandFill(225, 230, 238);
const QColor kDark(60, 72, 92);
const QColor kRecordRule(200, 200, 200);
const QColor kShade(240, 240, 240);

// The style hint lets a missing Arial or Courier New fall back to a sans-serif or typewriter face.
QFont reportFont(qreal points, bool bold = false, bool fixedPitch = false) {
    QFont font(fixedPitch ? QStringLiteral("Courier New") : QStringLiteral("Arial"));
    font.setStyleHint(fixedPitch ? QFont::TypeWriter : QFont::SansSerif);
    font.setFixedPitch(fixedPitch);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Its page count, cursor and column positions are never reset, and layoutColumns appends to its
// vectors, so each Painter is run only once.
class Painter {
public:
    Painter(QPagedPaintDevice& device, const Document& doc, const QDateTime& printedAt)
        : device_(device), doc_(doc), printedAt_(printedAt) {}

    int run() {
        // Failing to begin means the device cannot be painted on; that becomes an Error before any
        // layout is done.
        if (!painter_.begin(&device_))
            throw Error(QStringLiteral("Não foi possível iniciar a impressão do relatório."));
        // All geometry is in device units; mm() converts with the vertical dpi. At 1200 dpi, mm(9)
        // is 9 × 1200 / 25.4 ≈ 425.
        dpi_ = device_.logicalDpiY();
        width_ = device_.width();
        height_ = device_.height();
        bodyFont_ = reportFont(doc_.fontPoints);
        lineHeight_ = QFontMetricsF(bodyFont_, &device_).lineSpacing();
        // The body stops 9 mm above the bottom, keeping clear of the footer's 6 mm strip and its
        // rule.
        bodyBottom_ = height_ - mm(9);
        layoutColumns();

        // The first page opens before any group, so an empty document still prints one page with
        // its header and footer, and run returns 1.
        startPage();
        for (const Group& group : doc_.groups) {
            openGroup(group);
            for (size_t i = 0; i < group.rows.size(); ++i)
                detail(group.rows[i], doc_.shading && i % 2 == 1);
            if (!group.footer.empty()) totals(group.footer, false);
        }
        // Cleared so that a page break inside the summary repeats no group header.
        group_ = nullptr;
        if (!doc_.summary.empty()) totals(doc_.summary, true);
        painter_.end();
        return page_;
    }

private:
    qreal mm(qreal v) const { return v * dpi_ / 25.4; }

    // Fixed columns take their width, and zero-width columns share what is left after the fixed
    // widths and the gaps. For a 190 mm body, a 4 mm gap and widths 30, 0, 0: rest = 190 − 30 − 8
    // = 152, so the shared columns are 76 mm each, with lefts at 0, 34 and 114.
    void layoutColumns() {
        const qreal gap = mm(doc_.columnGapMm);
        const int n = int(doc_.columns.size());
        qreal fixed = 0;
        int shared = 0;
        for (const Column& c : doc_.columns) {
            fixed += mm(c.widthMm);
            if (c.widthMm <= 0) ++shared;
        }
        // Clamped at zero: when the fixed columns overflow the page, the shared ones get no width
        // rather than a negative one.
        const qreal rest = std::max<qreal>(0, width_ - fixed - gap * std::max(0, n - 1));
        qreal x = 0;
        for (const Column& c : doc_.columns) {
            const qreal w = c.widthMm > 0 ? mm(c.widthMm) : rest / std::max(1, shared);
            // The document's titles are collected here for groups that have none of their own.
            docTitles_ << c.title;
            left_.push_back(x);
            width_of_.push_back(w);
            x += w + gap;
        }
    }

    // A cell is bold if either its row or its column is bold; the pitch comes from the column.
    QFont columnFont(size_t column, bool bold) const {
        const Column& c = doc_.columns[column];
        return reportFont(doc_.fontPoints, bold || c.bold, c.fixedPitch);
    }

    void startPage() {
        // newPage only between pages: the device already holds a first page when painting begins.
        if (page_ > 0) device_.newPage();
        ++page_;
        drawHeader();
        drawFooter();
    }

    // A new page in the middle of a group carries its header over.
    void continueOnNewPage() {
        startPage();
        if (group_) drawGroupHeader(true);
    }

    // Returns the height the text actually took, so the header stacks its lines by it; the rect
    // only bounds the text.
    qreal drawText(const QRectF& rect, const QFont& font, const QString& text, int flags) {
        painter_.setFont(font);
        QRectF used;
        painter_.drawText(rect, flags, text, &used);
        return used.height();
    }

    void drawHeader() {
        const Header& h = doc_.header;
        painter_.setPen(Qt::black);
        qreal textLeft = 0;
        const qreal logoHeight = mm(18);
        // The logo is scaled to fit a 30 × 18 mm box, keeping its aspect ratio, and centred in it;
        // the header text then starts 3 mm to the right. Without a logo, the text starts at the
        // left edge.
        if (!h.logo.isNull()) {
            const QSizeF box(mm(30), logoHeight);
            const QSizeF size = QSizeF(h.logo.size()).scaled(box, Qt::KeepAspectRatio);
            painter_.drawImage(QRectF(QPointF((box.width() - size.width()) / 2,
                                              (box.height() - size.height()) / 2),
                                      size),
                               h.logo);
            textLeft = box.width() + mm(3);
        }

        const QFont small = reportFont(8.5);
        const qreal pageBoxWidth = mm(26);
        // pages_ is 0 unless a counting pass ran; only the PagDe style reads it.
        drawText(QRectF(width_ - pageBoxWidth, 0, pageBoxWidth, mm(5)), small,
                 pageNumberText(doc_.pageNumbers, page_, pages_), Qt::AlignRight | Qt::AlignTop);

        const qreal textWidth = width_ - pageBoxWidth - mm(2) - textLeft;
        qreal y = mm(0.5);
        y += drawText(QRectF(textLeft, y, textWidth, mm(12)), reportFont(11, true), h.entidade,
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        y += mm(0.5);
        y += drawText(QRectF(textLeft, y, textWidth, mm(9)), small, h.endereco,
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        if (!h.cnpj.isEmpty())
            y += drawText(QRectF(textLeft, y, textWidth, mm(5)), small,
                          QStringLiteral("CNPJ: ") + h.cnpj, Qt::AlignLeft | Qt::AlignTop);
        if (!h.exercicio.isEmpty())
            y +=
                drawText(QRectF(textLeft, y, textWidth, mm(5)), small,
                         QStringLiteral("Exercício: ") + h.exercicio, Qt::AlignLeft | Qt::AlignTop);

        // The title goes under whichever is lower, the text block or the logo box, plus 3 mm.
        y = std::max(y, h.logo.isNull() ? qreal(0) : logoHeight) + mm(3);
        y += drawText(QRectF(0, y, width_, mm(7)), reportFont(12, true), doc_.title,
                      Qt::AlignHCenter | Qt::AlignTop);
        if (!doc_.subtitle.isEmpty()) {
            y += mm(1);
            // A subtitle may take a few lines.
            y += drawText(QRectF(0, y, width_, mm(20)), small, doc_.subtitle,
                          Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);
        }
        y += mm(1.5);
        rule(y, Qt::black, 0.35);
        // bodyTop_ marks an untouched body, which openGroup checks before adding its gap.
        y_ = bodyTop_ = y + mm(3);
        // On a fresh page with no group header, the next record that starts one draws its rule.
        afterGroupHeader_ = false;
    }

    void drawFooter() {
        // The footer sits in the bottom 6 mm, below bodyBottom_. The date and the time share one
        // rect, aligned left and right.
        const qreal top = height_ - mm(6);
        rule(top, Qt::black, 0.25);
        const QFont font = reportFont(8);
        const QRectF rect(0, top + mm(1), width_, mm(5));
        drawText(rect, font,
                 QStringLiteral("Data: ") +
                     printedAt_.date().toString(QStringLiteral("dd/MM/yyyy")),
                 Qt::AlignLeft | Qt::AlignTop);
        drawText(rect, font,
                 QStringLiteral("Hora: ") + printedAt_.time().toString(QStringLiteral("HH:mm:ss")),
                 Qt::AlignRight | Qt::AlignTop);
    }

    void rule(qreal y, const QColor& color, qreal widthMm) {
        painter_.setPen(QPen(color, mm(widthMm)));
        painter_.drawLine(QPointF(0, y), QPointF(width_, y));
        painter_.setPen(Qt::black);
    }

    const QStringList& titlesOf(const Group& group) const {
        // A group's own titles win only when its list is non-empty.
        return group.columnTitles.isEmpty() ? docTitles_ : group.columnTitles;
    }

    // When every title is empty, no title row prints, either in the height estimate or in
    // drawGroupHeader.
    bool hasTitles(const Group& group) const {
        const QStringList& titles = titlesOf(group);
        return std::any_of(titles.begin(), titles.end(),
                           [](const QString& t) { return !t.isEmpty(); });
    }

    // Must match what drawGroupHeader advances: a 7 mm band plus 1 mm, and 5 mm of titles plus 1
    // mm.
    qreal groupHeaderHeight(const Group& group) const {
        qreal h = 0;
        if (!group.caption.isEmpty()) h += mm(7) + mm(1);
        if (hasTitles(group)) h += mm(5) + mm(1);
        return h;
    }

    void openGroup(const Group& group) {
        group_ = &group;
        // A 4 mm gap goes before a group unless the body is still empty.
        if (y_ > bodyTop_) y_ += mm(4);
        // The group header never stands alone at the foot of a page.
        if (y_ + groupHeaderHeight(group) + mm(1) + 2 * lineHeight_ > bodyBottom_) startPage();
        drawGroupHeader(false);
    }

    // continued is true only for the repeat on a page break, which appends " (continuação)" to the
    // caption.
    void drawGroupHeader(bool continued) {
        const Group& group = *group_;
        if (!group.caption.isEmpty()) {
            const QRectF band(0, y_, width_, mm(7));
            painter_.fillRect(band, kBandFill);
            qreal x = mm(2);
            if (!group.tag.isEmpty()) {
                const QFont tagFont = reportFont(7, true);
                // The tag box is the text advance plus 3 mm wide, inset 1.25 mm top and bottom
                // within the band.
                const qreal tagWidth =
                    QFontMetricsF(tagFont, &device_).horizontalAdvance(group.tag) + mm(3);
                const QRectF tagRect(x, band.top() + mm(1.25), tagWidth, band.height() - mm(2.5));
                painter_.fillRect(tagRect, kDark);
                painter_.setPen(Qt::white);
                drawText(tagRect, tagFont, group.tag, Qt::AlignCenter);
                painter_.setPen(Qt::black);
                x += tagWidth + mm(2.5);
            }
            QString title = group.caption;
            if (continued) title += QStringLiteral(" (continuação)");
            drawText(QRectF(x, band.top(), width_ - x - mm(2), band.height()), reportFont(10, true),
                     title, Qt::AlignLeft | Qt::AlignVCenter);
            y_ = band.bottom() + mm(1);
        }
        if (hasTitles(group)) {
            const QStringList& titles = titlesOf(group);
            const QFont captionFont = reportFont(8, true);
            const qreal h = mm(5);
            for (size_t c = 0; c < doc_.columns.size(); ++c) {
                // Extra titles are ignored; missing ones leave their columns untitled.
                if (qsizetype(c) >= titles.size()) break;
                drawText(QRectF(left_[c], y_, width_of_[c], h), captionFont, titles[qsizetype(c)],
                         int(doc_.columns[c].align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
            }
            painter_.setPen(QPen(kDark, mm(0.25)));
            painter_.drawLine(QPointF(0, y_ + h), QPointF(width_, y_ + h));
            painter_.setPen(Qt::black);
            y_ += h + mm(1);
        }
        afterGroupHeader_ = true;
    }

    // Cells past row.cells are wrapped as empty text, so every column has a WrappedText; an empty
    // one has zero lines.
    std::vector<WrappedText> wrap(const Row& row) const {
        std::vector<WrappedText> cells;
        for (size_t c = 0; c < doc_.columns.size(); ++c) {
            const QString text =
                qsizetype(c) < row.cells.size() ? row.cells[qsizetype(c)] : QString();
            cells.emplace_back(text, columnFont(c, row.bold), width_of_[c], doc_.columns[c].align,
                               &device_);
        }
        return cells;
    }

    void detail(const Row& row, bool shaded) {
        const std::vector<WrappedText> cells = wrap(row);
        // Starts at 1, so a row with only empty cells still takes one line height.
        int lines = 1;
        for (const WrappedText& w : cells)
            lines = std::max(lines, w.lineCount());
        const qreal gap = mm(doc_.rowGapMm);
        // An explicit background wins, then the alternate shading; an invalid colour means no
        // fill.
        const QColor background = row.background.isValid() ? row.background
                                  : shaded                 ? kShade
                                                           : QColor();

        // A row opens with its first two lines on the page, or all when fewer.
        if (y_ + gap + std::min(lines, 2) * lineHeight_ > bodyBottom_) continueOnNewPage();
        // The rule is skipped right after a group header and inside totals, so it never doubles
        // the header's own line.
        if (doc_.recordRules && row.startsRecord && !afterGroupHeader_) {
            painter_.setPen(QPen(kRecordRule, mm(0.15)));
            painter_.drawLine(QPointF(0, y_), QPointF(width_, y_));
            painter_.setPen(Qt::black);
        }
        afterGroupHeader_ = false;

        int next = 0;
        while (next < lines) {
            // room is the number of whole lines that fit. If 3.5 lines of space are left, room is
            // 3, so a 7-line row paints 3 here and 4 on the next page.
            const int room = int((bodyBottom_ - y_ - gap) / lineHeight_);
            // At least one line is painted even when room is zero or negative, so the loop always
            // ends.
            const int count = std::max(1, std::min(room, lines - next));
            const bool last = next + count >= lines;
            if (background.isValid())
                painter_.fillRect(
                    QRectF(0, y_, width_, gap + count * lineHeight_ + (last ? gap : 0)),
                    background);
            y_ += gap;
            // On continuation chunks, the carried label is printed in column 0, and that column's
            // own wrapped lines are skipped there.
            if (next > 0 && !row.carriedLabel.isEmpty() && !doc_.columns.empty()) {
                drawText(QRectF(left_[0], y_, width_of_[0], lineHeight_), columnFont(0, row.bold),
                         row.carriedLabel, Qt::AlignLeft | Qt::AlignTop);
            }
            painter_.setPen(row.text.isValid() ? row.text : QColor(Qt::black));
            for (int i = 0; i < count; ++i) {
                const qreal top = y_ + i * lineHeight_;
                for (size_t c = 0; c < cells.size(); ++c) {
                    if (next > 0 && c == 0 && !row.carriedLabel.isEmpty()) continue;
                    // Cells with fewer lines simply stop drawing once their lines run out.
                    if (next + i < cells[c].lineCount())
                        cells[c].drawLine(painter_, next + i, QPointF(left_[c], top));
                }
            }
            painter_.setPen(Qt::black);
            next += count;
            y_ += count * lineHeight_;
            // The page breaks only while lines remain, so the last chunk leaves the cursor on the
            // current page.
            if (next < lines) continueOnNewPage();
        }
        y_ += gap;
    }

    // Group footers and the summary: bold rows under a rule (double for the summary).
    void totals(const std::vector<Row>& rows, bool summary) {
        // Estimates 2 mm plus one line and two row gaps per row, to keep the block together. Rows
        // that wrap can still split inside detail.
        const qreal needed = mm(2) + qreal(rows.size()) * (lineHeight_ + 2 * mm(doc_.rowGapMm));
        if (y_ + needed > bodyBottom_) continueOnNewPage();
        y_ += mm(1);
        rule(y_, kDark, 0.25);
        if (summary) {
            y_ += mm(0.6);
            rule(y_, kDark, 0.25);
        }
        afterGroupHeader_ = true; // no record rules inside the totals
        // Taken by value, because bold and startsRecord are overridden for the totals without
        // touching the document.
        for (Row row : rows) {
            row.bold = true;
            row.startsRecord = false;
            detail(row, false);
        }
    }

    QPagedPaintDevice& device_;
    const Document& doc_;
    const QDateTime printedAt_;

    QPainter painter_;
    qreal dpi_ = 72;
    qreal width_ = 0, height_ = 0;
    std::vector<qreal> left_, width_of_;
    QStringList docTitles_;
    qreal bodyTop_ = 0, bodyBottom_ = 0;
    qreal lineHeight_ = 0;
    QFont bodyFont_;
    const Group* group_ = nullptr;
    bool afterGroupHeader_ = false;
    int page_ = 0;
    qreal y_ = 0;

public:
    // Public so that render can set it between construction and run.
    int pages_ = 0; // the page count, when a first pass has measured it
};

} // namespace

QPageLayout Document::defaultPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
}

QPageLayout Document::letterPageLayout() {
    QPageLayout layout = defaultPageLayout();
    layout.setPageSize(QPageSize(QPageSize::Letter));
    return layout;
}

// two() pads to at least two digits, so 3 gives "03" and 123 stays "123". The Pagina style prints
// the page number unpadded.
QString pageNumberText(PageNumbers style, int page, int pages) {
    const auto two = [](int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    switch (style) {
    case PageNumbers::Pag:
        return QStringLiteral("pag ") + two(page);
    case PageNumbers::PagDe:
        return QStringLiteral("Pag. %1 de %2").arg(two(page), two(pages));
    case PageNumbers::Pagina:
        break;
    }
    return QStringLiteral("Página: %1").arg(page);
}

int render(QPagedPaintDevice& device, const Document& doc, const QDateTime& printedAt) {
    // Checked before any painting, since laying out the fonts needs a GUI application.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw Error(
            QStringLiteral("O relatório precisa de uma aplicação gráfica (QGuiApplication)."));
    // The layout is applied first, because the Painter reads the device's width and height after
    // this.
    if (!device.setPageLayout(doc.pageLayout))
        throw Error(QStringLiteral("Não foi possível ajustar a página do relatório."));
    int pages = 0;
    if (doc.pageNumbers == PageNumbers::PagDe) {
        // The count comes from the same layout painted in memory at the device's resolution.
        QBuffer scratch;
        if (!scratch.open(QIODevice::WriteOnly))
            throw Error(QStringLiteral("Não foi possível contar as páginas do relatório."));
        QPdfWriter counter(&scratch);
        // The same resolution gives the same line and page breaks, so the counted total matches
        // the real pass.
        counter.setResolution(device.logicalDpiY());
        if (!counter.setPageLayout(doc.pageLayout))
            throw Error(QStringLiteral("Não foi possível ajustar a página do relatório."));
        pages = Painter(counter, doc, printedAt).run();
    }
    Painter painter(device, doc, printedAt);
    painter.pages_ = pages;
    return painter.run();
}

} // namespace sigap::report
