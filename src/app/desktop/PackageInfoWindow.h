#pragma once

#include <QDialog>

class QTreeWidget;

namespace sigap {

// "Package Information": the modules loaded into the program, with the
// libraries each requires and what Qt knows of its plugins.
class PackageInfoWindow : public QDialog {
    Q_OBJECT
public:
    explicit PackageInfoWindow(QWidget* parent = nullptr);
    QTreeWidget* tree() const { return tree_; }

private:
    QTreeWidget* tree_;
};

} // namespace sigap
