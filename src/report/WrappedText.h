#pragma once

#include <QFont>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

namespace sigap::report {

// A text wrapped to a column, kept as separate lines so that a long text can be
// painted a few lines at a time across page breaks. "\r" and "\n" break lines,
// as the host's texts do.
class WrappedText {
public:
    WrappedText(const QString& text, const QFont& font, qreal width, Qt::Alignment align,
                const QPaintDevice* device);

    int lineCount() const { return int(lines_.size()); }
    void drawLine(QPainter& painter, int index, QPointF topLeft) const;

private:
    struct Line {
        const QTextLayout* layout; // null for an empty line
        int index;
    };
    std::vector<std::unique_ptr<QTextLayout>> layouts_;
    std::vector<Line> lines_;
};

} // namespace sigap::report
