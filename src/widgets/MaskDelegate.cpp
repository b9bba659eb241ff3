/*
 * Applies per-field input masks to the grid's line editors, and stores a masked cell holding no
 * digit as an empty string; every other editor and cell goes through the default delegate.
 */
#include "widgets/MaskDelegate.h"

#include <QLineEdit>

#include <algorithm>

namespace sigap {

MaskDelegate::MaskDelegate(QHash<QString, QString> masks, QObject* parent)
    : QStyledItemDelegate(parent), masks_(std::move(masks)) {}

QWidget* MaskDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    QWidget* w = QStyledItemDelegate::createEditor(parent, option, index);
    // The field name comes from the header's Qt::UserRole, which RecordSetModel fills; the mask is
    // looked up by the exact key.
    const QString field =
        index.model()->headerData(index.column(), Qt::Horizontal, Qt::UserRole).toString();
    if (auto* edit = qobject_cast<QLineEdit*>(w); edit && masks_.contains(field))
        edit->setInputMask(masks_.value(field));
    return w;
}

void MaskDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const {
    auto* edit = qobject_cast<QLineEdit*>(editor);
    const QString text = edit ? edit->text() : QString();
    // Unmasked editors and other editor types take the default path. A masked text with no digit,
    // such as the mask's separators alone, becomes an empty value.
    if (edit && !edit->inputMask().isEmpty() &&
        std::none_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); })) {
        model->setData(index, QString(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace sigap
