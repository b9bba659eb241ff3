/*
 * Builds a dialog that shows each loaded module as a tree node. Under it go the Qt plugin class it
 * contains, the libraries it requires and a description.
 */
#include "PackageInfoWindow.h"

#include "app/shell/LoadedModules.h"

#include <QTreeWidget>
#include <QVBoxLayout>

namespace sigap {

PackageInfoWindow::PackageInfoWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PackForm"));
    setWindowTitle(QStringLiteral("Package Information"));
    tree_ = new QTreeWidget(this);
    tree_->setHeaderHidden(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tree_);
    resize(640, 480);

    for (const LoadedModule& m : loadedModules()) {
        auto* node = new QTreeWidgetItem(tree_, {m.path});
        // A module gets a "Contains" branch only when its plugin metadata named a class.
        if (!m.pluginClass.isEmpty()) {
            auto* contains = new QTreeWidgetItem(node, {QStringLiteral("Contains")});
            new QTreeWidgetItem(contains, {m.pluginClass + QStringLiteral(" (Qt plugin)")});
        }
        if (!m.needed.isEmpty()) {
            auto* requires_ = new QTreeWidgetItem(node, {QStringLiteral("Requires")});
            for (const QString& lib : m.needed)
                new QTreeWidgetItem(requires_, {lib});
        }
        // A plugin's interface id takes precedence over the library's soname. With neither, the
        // node gets no description line.
        const QString description = m.pluginIid.isEmpty() ? m.soname : m.pluginIid;
        if (!description.isEmpty())
            new QTreeWidgetItem(node, {QStringLiteral("Description: ") + description});
    }
}

} // namespace sigap
