/*
 * Paints the file-list status icons in code instead of loading images: each status gets a filled
 * disc of its own colour with a white mark, drawn at three sizes into one QIcon.
 */
#include "export/ui/StatusIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace sigap {
namespace {

QPixmap paint(FileRow::Status status, int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The coordinates below are on a 16-unit grid, so one drawing serves every pixel size; at 32
    // px each unit is two pixels.
    p.scale(size / 16.0, size / 16.0);

    QColor fill;
    switch (status) {
    case FileRow::Status::Generated:
        fill = QColor(0x2e, 0x9d, 0x3a);
        break;
    case FileRow::Status::WithErrors:
        fill = QColor(0xd3, 0x2f, 0x2f);
        break;
    case FileRow::Status::Filling:
        fill = QColor(0xe6, 0x9b, 0x00);
        break;
    case FileRow::Status::NoRows:
        fill = QColor(0x8a, 0x8a, 0x8a);
        break;
    }
    // The outline is a darker shade of the fill, giving the disc a visible edge.
    p.setPen(QPen(fill.darker(130), 0.8));
    p.setBrush(fill);
    p.drawEllipse(QRectF(0.8, 0.8, 14.4, 14.4));

    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    switch (status) {
    case FileRow::Status::Generated: {
        QPainterPath tick;
        tick.moveTo(4.5, 8.3);
        tick.lineTo(7.0, 10.8);
        tick.lineTo(11.5, 5.5);
        p.drawPath(tick);
        break;
    }
    case FileRow::Status::WithErrors:
        p.drawLine(QPointF(5.3, 5.3), QPointF(10.7, 10.7));
        p.drawLine(QPointF(10.7, 5.3), QPointF(5.3, 10.7));
        break;
    case FileRow::Status::Filling:
        // The dots are filled circles, so the pen is turned off for them.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        for (const double x : {4.6, 8.0, 11.4})
            p.drawEllipse(QPointF(x, 8.0), 1.25, 1.25);
        break;
    case FileRow::Status::NoRows:
        p.drawLine(QPointF(4.8, 8.0), QPointF(11.2, 8.0));
        break;
    }
    return pm;
}

} // namespace

QIcon statusIcon(FileRow::Status status) {
    QIcon icon;
    // Three pixmaps let QIcon pick the one nearest the size a view asks for instead of scaling a
    // single picture.
    for (const int size : {16, 24, 32})
        icon.addPixmap(paint(status, size));
    return icon;
}

} // namespace sigap
