#pragma once

#include "view/XmlLines.h"

#include <QAbstractListModel>
#include <QListView>

namespace sigap::view {

// "Ver XML": the file's lines in a list that draws only what is on screen,
// coloured as XML, read-only; a line can be selected and copied.
class XmlLinesView : public QListView {
    Q_OBJECT
public:
    explicit XmlLinesView(QWidget* parent = nullptr);

    // Shows the file's lines; throws sigap::Error when it cannot be read.
    void showFile(const QString& path);
    void clear();
    const XmlLines& lines() const { return lines_; }
    int lineCount() const { return lines_.lineCount(); }
    // Selects the next line holding the text (from the current one, wrapping).
    bool findNext(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Model;
    XmlLines lines_;
    Model* model_;
};

} // namespace sigap::view
