#include "export/report/LogReport.h"

#include "data/DataModule.h"
#include "data/Error.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextLayout>
#include <memory>
#include <vector>

namespace sigap {

namespace {

const QString kReportTitle = QStringLiteral("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS");
const QString kReceiptFile = QStringLiteral("COMPROVANTELIQUIDACAO.XML");

QFont reportFont(qreal points, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QString dateText(const Value& v) {
    return v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString timeText(const Value& v) {
    return v.isNull() ? QString() : v.toTime().toString(QStringLiteral("HH:mm:ss"));
}

// The log's texts break lines with "\r", as the host's do.
QStringList paragraphs(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

// A text wrapped to a column, kept as separate lines so that a long text can be
// painted a few lines at a time across page breaks.
class WrappedText {
public:
    WrappedText(const QString& text, const QFont& font, qreal width, const QPaintDevice* device) {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        for (const QString& para : paragraphs(text)) {
            if (para.trimmed().isEmpty()) {
                lines_.push_back({nullptr, 0});
                continue;
            }
            auto layout = std::make_unique<QTextLayout>(para, font, device);
            layout->setTextOption(option);
            layout->beginLayout();
            int count = 0;
            for (QTextLine line = layout->createLine(); line.isValid();
                 line = layout->createLine()) {
                line.setLineWidth(width);
                line.setPosition(QPointF(0, 0));
                ++count;
            }
            layout->endLayout();
            for (int i = 0; i < count; ++i)
                lines_.push_back({layout.get(), i});
            layouts_.push_back(std::move(layout));
        }
    }

    int lineCount() const { return int(lines_.size()); }

    void drawLine(QPainter& painter, int index, QPointF topLeft) const {
        const Line& l = lines_[size_t(index)];
        if (l.layout) l.layout->lineAt(l.index).draw(&painter, topLeft);
    }

private:
    struct Line {
        const QTextLayout* layout; // null for an empty line
        int index;
    };
    std::vector<std::unique_ptr<QTextLayout>> layouts_;
    std::vector<Line> lines_;
};

class Renderer {
public:
    Renderer(QPagedPaintDevice& device, const RecordSet& log, const LogReportHeader& header,
             const QDateTime& printedAt)
        : device_(device), log_(log), header_(header), printedAt_(printedAt),
          fArquivo_(log.field(QStringLiteral("ARQUIVO"))),
          fLinha_(log.field(QStringLiteral("LINHA"))),
          fDescricao_(log.field(QStringLiteral("DESCRICAO"))),
          fResolver_(log.field(QStringLiteral("RESOLVER"))),
          fData_(log.field(QStringLiteral("DATA"))), fHora_(log.field(QStringLiteral("HORA"))) {}

    int run() {
        if (!painter_.begin(&device_))
            throw Error(
                QStringLiteral("Não foi possível iniciar a impressão do relatório de log."));
        dpi_ = device_.logicalDpiY();
        width_ = device_.width();
        height_ = device_.height();
        bodyFont_ = reportFont(8.5);
        lineHeight_ = QFontMetricsF(bodyFont_, &device_).lineSpacing();
        // Columns: the line number, then the problem and its fix side by side.
        colProblem_ = mm(24);
        textWidth_ = (width_ - colProblem_ - mm(4)) / 2;
        colResolve_ = colProblem_ + textWidth_ + mm(4);
        bodyBottom_ = height_ - mm(9);

        if (log_.rowCount() > 0) {
            generatedAt_ = dateText(log_.value(0, fData_)) + QStringLiteral("  ") +
                           timeText(log_.value(0, fHora_));
        }

        startPage();
        QString file;
        Value line;
        for (qsizetype row = 0; row < log_.rowCount(); ++row) {
            const QString rowFile = log_.value(row, fArquivo_).toString();
            const Value& rowLine = log_.value(row, fLinha_);
            const bool newFile = row == 0 || rowFile != file;
            const bool newLine = newFile || rowLine != line;
            file = rowFile;
            line = rowLine;
            if (newFile) fileGroup(file);
            detail(row, newLine);
        }
        painter_.end();
        return page_;
    }

private:
    qreal mm(qreal v) const { return v * dpi_ / 25.4; }

    void startPage() {
        if (page_ > 0) device_.newPage();
        ++page_;
        drawHeader();
        drawFooter();
    }

    // Ends the page and carries the current file's group over to the next.
    void continueOnNewPage() {
        startPage();
        drawFileHeader(true);
    }

    qreal drawText(const QRectF& rect, const QFont& font, const QString& text, int flags) {
        painter_.setFont(font);
        QRectF used;
        painter_.drawText(rect, flags, text, &used);
        return used.height();
    }

    void drawHeader() {
        painter_.setPen(Qt::black);
        qreal textLeft = 0;
        const qreal logoHeight = mm(18);
        if (!header_.logo.isNull()) {
            const QSizeF box(mm(30), logoHeight);
            const QSizeF size = QSizeF(header_.logo.size()).scaled(box, Qt::KeepAspectRatio);
            painter_.drawImage(QRectF(QPointF((box.width() - size.width()) / 2,
                                              (box.height() - size.height()) / 2),
                                      size),
                               header_.logo);
            textLeft = box.width() + mm(3);
        }

        const QFont small = reportFont(8.5);
        const qreal pageBoxWidth = mm(26);
        drawText(QRectF(width_ - pageBoxWidth, 0, pageBoxWidth, mm(5)), small,
                 QStringLiteral("Página: %1").arg(page_), Qt::AlignRight | Qt::AlignTop);

        const qreal textWidth = width_ - pageBoxWidth - mm(2) - textLeft;
        qreal y = mm(0.5);
        y += drawText(QRectF(textLeft, y, textWidth, mm(12)), reportFont(11, true),
                      header_.entidade, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        y += mm(0.5);
        y += drawText(QRectF(textLeft, y, textWidth, mm(9)), small, header_.endereco,
                      Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        y += drawText(QRectF(textLeft, y, textWidth, mm(5)), small,
                      QStringLiteral("CNPJ: ") + header_.cnpj, Qt::AlignLeft | Qt::AlignTop);

        y = std::max(y, header_.logo.isNull() ? qreal(0) : logoHeight) + mm(3);
        y += drawText(QRectF(0, y, width_, mm(7)), reportFont(12, true), kReportTitle,
                      Qt::AlignHCenter | Qt::AlignTop);
        y += mm(1);
        y += drawText(QRectF(0, y, width_, mm(5)), small,
                      QStringLiteral("DATA/HORA DA GERAÇÃO: ") + generatedAt_,
                      Qt::AlignHCenter | Qt::AlignTop);
        y += mm(1.5);
        painter_.setPen(QPen(Qt::black, mm(0.35)));
        painter_.drawLine(QPointF(0, y), QPointF(width_, y));
        painter_.setPen(Qt::black);
        y_ = bodyTop_ = y + mm(3);
    }

    void drawFooter() {
        const qreal top = height_ - mm(6);
        painter_.setPen(QPen(Qt::black, mm(0.25)));
        painter_.drawLine(QPointF(0, top), QPointF(width_, top));
        painter_.setPen(Qt::black);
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

    qreal fileHeaderHeight() const { return mm(7) + mm(1) + mm(5) + mm(1); }

    void fileGroup(const QString& file) {
        file_ = file;
        receipt_ = file.trimmed().compare(kReceiptFile, Qt::CaseInsensitive) == 0;
        if (y_ > bodyTop_) y_ += mm(4);
        // The group header never stands alone at the foot of a page.
        if (y_ + fileHeaderHeight() + mm(1) + 2 * lineHeight_ > bodyBottom_) {
            startPage();
        }
        drawFileHeader(false);
    }

    void drawFileHeader(bool continued) {
        const QRectF band(0, y_, width_, mm(7));
        painter_.fillRect(band, QColor(225, 230, 238));
        qreal x = mm(2);
        if (!receipt_) {
            // The caption of an ordinary file's group.
            const QFont tagFont = reportFont(7, true);
            const QString tag = QStringLiteral("ARQUIVO");
            const qreal tagWidth = QFontMetricsF(tagFont, &device_).horizontalAdvance(tag) + mm(3);
            const QRectF tagRect(x, band.top() + mm(1.25), tagWidth, band.height() - mm(2.5));
            painter_.fillRect(tagRect, QColor(60, 72, 92));
            painter_.setPen(Qt::white);
            drawText(tagRect, tagFont, tag, Qt::AlignCenter);
            painter_.setPen(Qt::black);
            x += tagWidth + mm(2.5);
        }
        QString title = receipt_ ? QStringLiteral("Comprovante de Liquidação")
                                 : QStringLiteral("Arquivo: ") + file_;
        if (continued) title += QStringLiteral(" (continuação)");
        drawText(QRectF(x, band.top(), width_ - x - mm(2), band.height()), reportFont(10, true),
                 title, Qt::AlignLeft | Qt::AlignVCenter);
        y_ = band.bottom() + mm(1);

        const QFont captionFont = reportFont(8, true);
        const QRectF captions(0, y_, width_, mm(5));
        if (!receipt_)
            drawText(QRectF(0, y_, colProblem_, captions.height()), captionFont,
                     QStringLiteral("Linha:"), Qt::AlignLeft | Qt::AlignVCenter);
        drawText(QRectF(colProblem_, y_, textWidth_, captions.height()), captionFont,
                 QStringLiteral("Problema"), Qt::AlignLeft | Qt::AlignVCenter);
        drawText(QRectF(colResolve_, y_, textWidth_, captions.height()), captionFont,
                 QStringLiteral("Como Resolver:"), Qt::AlignLeft | Qt::AlignVCenter);
        painter_.setPen(QPen(QColor(60, 72, 92), mm(0.25)));
        painter_.drawLine(QPointF(0, captions.bottom()), QPointF(width_, captions.bottom()));
        painter_.setPen(Qt::black);
        y_ = captions.bottom() + mm(1);
        afterGroupHeader_ = true;
    }

    void detail(qsizetype row, bool newLine) {
        const WrappedText problem(log_.value(row, fDescricao_).toString(), bodyFont_, textWidth_,
                                  &device_);
        const WrappedText resolve(log_.value(row, fResolver_).toString(), bodyFont_, textWidth_,
                                  &device_);
        const int lines = std::max({problem.lineCount(), resolve.lineCount(), 1});
        const qreal gap = mm(1);

        // A line group opens with its first two lines on the page, or all when fewer.
        if (y_ + gap + std::min(lines, 2) * lineHeight_ > bodyBottom_) continueOnNewPage();
        if (newLine && !afterGroupHeader_) {
            painter_.setPen(QPen(QColor(200, 200, 200), mm(0.15)));
            painter_.drawLine(QPointF(0, y_), QPointF(width_, y_));
            painter_.setPen(Qt::black);
        }
        y_ += gap;
        afterGroupHeader_ = false;

        const auto lineLabel = [&] {
            if (receipt_) return;
            const Value& v = log_.value(row, fLinha_);
            drawText(QRectF(0, y_, colProblem_ - mm(1), lineHeight_), reportFont(8.5, true),
                     QStringLiteral("Linha: ") + (v.isNull() ? QString() : v.toString()),
                     Qt::AlignLeft | Qt::AlignTop);
        };
        if (newLine) lineLabel();

        painter_.setFont(bodyFont_);
        int next = 0;
        while (next < lines) {
            const int room = int((bodyBottom_ - y_) / lineHeight_);
            const int count = std::min(room, lines - next);
            for (int i = 0; i < count; ++i) {
                const qreal top = y_ + i * lineHeight_;
                if (next + i < problem.lineCount())
                    problem.drawLine(painter_, next + i, QPointF(colProblem_, top));
                if (next + i < resolve.lineCount())
                    resolve.drawLine(painter_, next + i, QPointF(colResolve_, top));
            }
            next += count;
            y_ += count * lineHeight_;
            if (next < lines) {
                // The rest of a long text, under its line number again.
                continueOnNewPage();
                y_ += gap;
                afterGroupHeader_ = false;
                lineLabel();
                painter_.setFont(bodyFont_);
            }
        }
        y_ += gap;
    }

    QPagedPaintDevice& device_;
    const RecordSet& log_;
    const LogReportHeader& header_;
    const QDateTime printedAt_;
    const int fArquivo_, fLinha_, fDescricao_, fResolver_, fData_, fHora_;

    QPainter painter_;
    qreal dpi_ = 72;
    qreal width_ = 0, height_ = 0;
    qreal colProblem_ = 0, colResolve_ = 0, textWidth_ = 0;
    qreal bodyTop_ = 0, bodyBottom_ = 0;
    qreal lineHeight_ = 0;
    QFont bodyFont_;
    QString generatedAt_;
    QString file_;
    bool receipt_ = false;
    bool afterGroupHeader_ = false;
    int page_ = 0;
    qreal y_ = 0;
};

void requireGuiApplication() {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw Error(QStringLiteral(
            "O relatório de log precisa de uma aplicação gráfica (QGuiApplication)."));
}

} // namespace

LogReportHeader loadLogReportHeader(TDM& dm) {
    LogReportHeader header;
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    {
        db::Query q(tr, QStringLiteral("SELECT CLNT1, ENDERE, CGC FROM CADCLI"));
        q.open();
        if (q.next()) {
            header.entidade = q.value(0).toString().trimmed();
            header.endereco = q.value(1).toString().trimmed();
            header.cnpj = q.value(2).toString().trimmed();
        }
    }
    db::Query q(tr, QStringLiteral("SELECT LOGO FROM LOGO WHERE LOGO IS NOT NULL"));
    q.open();
    // An image the platform cannot decode prints as no logo at all.
    if (q.next()) header.logo = QImage::fromData(q.value(0).toBinary());
    return header;
}

QPageLayout logReportPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                       QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
}

int renderLogReport(QPagedPaintDevice& device, const RecordSet& log, const LogReportHeader& header,
                    const QDateTime& printedAt) {
    requireGuiApplication();
    Renderer renderer(device, log, header, printedAt); // checks the log's fields
    if (!device.setPageLayout(logReportPageLayout()))
        throw Error(QStringLiteral("Não foi possível ajustar a página A4 do relatório de log."));
    return renderer.run();
}

int saveLogReportPdf(const QString& path, const RecordSet& log, const LogReportHeader& header,
                     const QDateTime& printedAt) {
    // Painted in memory first: nothing reaches the disk unless the report is whole.
    QByteArray bytes;
    int pages = 0;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(kReportTitle);
        writer.setCreator(QStringLiteral("SIGAP"));
        pages = renderLogReport(writer, log, header, printedAt);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("Não foi possível gravar o relatório de log em %1: %2")
                        .arg(path, file.errorString()));
    return pages;
}

std::unique_ptr<QCoreApplication> createOffscreenGuiApplication(int& argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace sigap
