#pragma once

#include <QAbstractTableModel>
#include <QColor>

namespace sigap {

class TableEditor;

// The grid's view of a window's record set: read-only until the window enters
// editing, rows tinted alternately by record number. Edits go to the record
// set as pending changes; the window applies them through the engine.
class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // How a column shows its values (edited as typed).
    enum class Format {
        AsStored,
        Money,     // "#,##0.00": 1.234,50, edited 1234,50
        TwoDigits, // "#00": 5 shows 05
        Date,      // dd/mm/yyyy, also for a date and time
        MoneyText, // a text holding an amount: 1.234,50 when it reads as one, edited as stored
    };

    struct Column {
        QString field;
        QString title;
        bool readOnly = false;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
        Format format = Format::AsStored;
    };

    // Odd record numbers (the first row is record 1); even ones keep the
    // window colour.
    static inline const QColor kOddRow{215, 232, 227};
    static inline const QColor kSelected{255, 204, 102};

    RecordSetModel(TableEditor& set, QList<Column> columns, QObject* parent = nullptr);

    TableEditor& set() const { return set_; }
    const QList<Column>& columns() const { return columns_; }
    int columnOf(const QString& field) const;

    // The windows that tint their rows otherwise; an invalid colour keeps the
    // window colour.
    void setRowColors(const QColor& odd, const QColor& even = QColor());

    void setEditable(bool editable);
    bool isEditable() const { return editable_; }
    // After the record set was read again or changed behind the model.
    void reload();
    // After values changed behind the model, its rows staying as they were.
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

signals:
    // A typed value the field cannot hold: the engine's text.
    void editRefused(const QString& message);

private:
    TableEditor& set_;
    QList<Column> columns_;
    QColor odd_ = kOddRow;
    QColor even_;
    bool editable_ = false;
};

} // namespace sigap
