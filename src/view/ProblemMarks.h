#pragma once

#include "export/validate/Validation.h"
#include "view/XmlTable.h"

#include <QList>
#include <QString>

namespace sigap::view {

// Where a problem the validation found falls in the viewer's table.
struct ProblemMark {
    qsizetype row; // from 0
    int column;    // kWholeRow for the row as a whole
    QString text;  // what is wrong and where to fix it
    static constexpr int kWholeRow = -1;
};

// The problems of one file (those of other files and of the file as a whole
// are left out) on the cells of its table: the field's column when the table
// has one (under the name the viewer gives it), else the whole row.
QList<ProblemMark> problemMarks(const XmlTable& table, const QString& kind,
                                const QList<validate::Problem>& problems, const QString& file);

} // namespace sigap::view
