/*
 * Places validation problems on the viewer's table. A problem's 1-based row becomes a 0-based
 * table row, and its field names a column directly, through the kind's rename, or else the whole
 * row.
 */
#include "view/ProblemMarks.h"

#include "view/FileKind.h"

namespace sigap::view {

QList<ProblemMark> problemMarks(const XmlTable& table, const QString& kind,
                                const QList<validate::Problem>& problems, const QString& file) {
    const QHash<QString, QString> renamed = renamedColumns(kind);
    QList<ProblemMark> marks;
    for (const validate::Problem& p : problems) {
        if (p.file != file || p.row < 1 || p.row > table.rowCount()) continue;
        int column = p.field.isEmpty() ? -1 : table.columnIndex(p.field);
        if (column < 0 && renamed.contains(p.field)) column = table.columnIndex(renamed[p.field]);
        // The mark's text puts the fix on a line after the description.
        marks.append({p.row - 1, column < 0 ? ProblemMark::kWholeRow : column,
                      p.description + QStringLiteral("\nCorrigir em: ") + p.fix});
    }
    return marks;
}

} // namespace sigap::view
