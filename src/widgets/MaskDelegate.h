#pragma once

#include <QHash>
#include <QStyledItemDelegate>

namespace sigap {

// The host's edit masks in a grid: the cell editor of a masked field takes
// only what its mask allows while the user types. The field of a column comes
// from the model's horizontal header under Qt::UserRole. A masked cell left
// without a digit is stored empty, not as the mask's separators.
class MaskDelegate : public QStyledItemDelegate {
public:
    // field -> Qt input mask ("0000;_", "00/00/0000;_").
    MaskDelegate(QHash<QString, QString> masks, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    QHash<QString, QString> masks_;
};

} // namespace sigap
