#pragma once

#include "lookup/Lookup.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <optional>

class QTableView;

namespace sigap {

class TDM;
class UserPort;

// The rows of a lookup in a grid, in the beige grid's colours.
class LookupModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setRows(lookup::LookupRows rows);
    // Empty: nothing to show, the result set closed.
    void clear() { setRows({}); }
    const lookup::LookupRows& rows() const { return rows_; }
    // Titles shown instead of column names.
    void setTitles(QHash<QString, QString> titles) { titles_ = std::move(titles); }
    void sortBy(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    lookup::LookupRows rows_;
    QHash<QString, QString> titles_;
};

// What the three lookup dialogs share: the grid over the result set, the
// current row handed back to the caller, a refused query shown as the
// database's text with the dialog left open and its list empty.
class LookupDialog : public QDialog {
    Q_OBJECT
public:
    LookupDialog(TDM& dm, UserPort& port, QWidget* parent = nullptr);

    QTableView* grid() const { return grid_; }
    LookupModel* model() const { return model_; }
    // The result set's current row, if any.
    std::optional<int> currentRow() const;
    // A column of the current row; empty when there is no row.
    QString text(const QString& column) const;

protected:
    // Runs the query into the grid and moves to its first row; false when the
    // database refused it.
    bool load(const lookup::LookupQuery& query);
    // Applied to every query's rows (the caller's record-set filter).
    void setHiddenPrefix(const QString& column, const QString& prefix);
    // Title clicks sort the rows in memory.
    void sortOnTitleClick();
    void moveTo(int row);
    bool eventFilter(QObject* watched, QEvent* event) override;

    TDM& dm_;
    UserPort& port_;

private:
    QTableView* grid_;
    LookupModel* model_;
    QString hiddenColumn_, hiddenPrefix_;
};

} // namespace sigap
