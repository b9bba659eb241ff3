#pragma once

#include "widgets/RecordSetModel.h"

#include <QWidget>

class QHBoxLayout;
class QPushButton;
class QTableView;

namespace sigap {

class TitlePanel;

// The host's grid window: a title panel, a grid over a record set and a panel
// of buttons. Read-only until setEditing(true); the subclass owns the buttons
// and calls the engine to apply the edits.
class GridWindow : public QWidget {
    Q_OBJECT
public:
    GridWindow(const QString& title, QWidget* parent = nullptr);

    TitlePanel* titlePanel() const { return title_; }
    QTableView* grid() const { return grid_; }
    RecordSetModel* model() const { return model_; }
    bool isEditing() const { return editing_; }

signals:
    // A deadlock reported by the database: the program must end.
    void programEndRequested();

protected:
    // Sets the grid's model; columns sized to their titles and contents.
    void setModel(RecordSetModel* model);
    QPushButton* addButton(const QString& caption);
    void addButtonStretch();
    // Makes the grid editable or read-only.
    virtual void setEditing(bool editing);
    // Moves the current cell to the field's column, keeping the row.
    void focusField(const QString& field);

private:
    TitlePanel* title_;
    QTableView* grid_;
    QHBoxLayout* buttons_;
    RecordSetModel* model_ = nullptr;
    bool editing_ = false;
};

} // namespace sigap
