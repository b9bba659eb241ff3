#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

namespace sigap {

// "Pesquisa...": a list of codes and names to pick one from, narrowed by a
// text typed in "Descrição (Pesquisar)" (matched anywhere in the name, in
// memory: nothing typed reaches the database).
class PickDialog : public QDialog {
    Q_OBJECT
public:
    PickDialog(const QString& title, const QStringList& columns, const QList<QStringList>& rows,
               int descriptionColumn, QWidget* parent = nullptr);

    // The chosen row's cell, or empty when nothing is chosen.
    QString chosen(int column) const;
    QLineEdit* search() const { return search_; }
    QTableView* grid() const { return grid_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* search_;
    QTableView* grid_;
    QStandardItemModel* model_;
    QSortFilterProxyModel* filter_;
};

} // namespace sigap
