#pragma once

#include "widgets/RecordSetModel.h"

namespace sigap {

// A grid column of the record windows: amounts right-aligned, the other
// columns to the left; read-only unless said.
inline RecordSetModel::Column gridColumn(const QString& field, const QString& title,
                                         RecordSetModel::Format format = {}, bool readOnly = true) {
    const bool money = format == RecordSetModel::Format::Money;
    return {field, title, readOnly,
            money ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter, format};
}

inline RecordSetModel::Column gridColumn(const char* field, const char* title,
                                         RecordSetModel::Format format = {}, bool readOnly = true) {
    return gridColumn(QString::fromLatin1(field), QString::fromUtf8(title), format, readOnly);
}

} // namespace sigap
