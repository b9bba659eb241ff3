#pragma once

#include "maintenance/RestosMaintenance.h"
#include "widgets/RecordSetModel.h"

namespace sigap {

// The restos grid: red where the unit, functional classification or category
// fails its check, salmon where a part of the source of funds is blank; a
// typed sort key for the title clicks.
class RestosModel : public RecordSetModel {
    Q_OBJECT
public:
    static inline const QColor kErro{255, 0, 0};
    static inline const QColor kFonte{255, 131, 128};
    static constexpr int kSortRole = Qt::UserRole + 1;

    RestosModel(TableEditor& set, const params::restos::Referencias& refs,
                QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;

private:
    const params::restos::Referencias& refs_;
};

} // namespace sigap
