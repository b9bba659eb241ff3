// Pictures of the history windows on an installation made by
// `sigap demo DIR --history`, at 1280x720:
//   OUT/export-historico.png  the export window after March is generated again,
//                             its panel showing what changed since March's archive
//   OUT/historico.png         the archive window comparing March's two runs
//   OUT/historico-revisar.png the archive window after the retroactive check
#include "export/ui/ExportWindow.h"
#include "history/ui/ArchiveWindow.h"
#include "widgets/DialogPort.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdio>

using namespace sigap;

namespace {

// Prints each message to stderr and answers every question yes, so both windows run without a
// user.
class PrintingPort : public DialogPort {
public:
    void message(const QString& title, const QString& text, Icon) override {
        std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    }
    bool ask(const QString&, const QString&) override { return true; }
};

// The runs of a month ("2024/03") in the archive window's tree.
QList<QTreeWidgetItem*> runsOf(QTreeWidget* tree, const QString& month) {
    // Walks three levels: top-level items, their children whose first column equals month, and
    // those children's own children, which are the runs.
    QList<QTreeWidgetItem*> found;
    for (int e = 0; e < tree->topLevelItemCount(); ++e)
        for (int m = 0; m < tree->topLevelItem(e)->childCount(); ++m) {
            QTreeWidgetItem* item = tree->topLevelItem(e)->child(m);
            if (item->text(0) == month)
                for (int r = 0; r < item->childCount(); ++r)
                    found.append(item->child(r));
        }
    return found;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Needs the ini path and the output folder; a usage error returns 2.
    if (argc < 3) {
        std::fprintf(stderr, "uso: sigap_history_shot SIRCA_INI PASTA\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[2]) + u'/';
    try {
        TDM dm(QString::fromLocal8Bit(argv[1]));
        dm.connectCurrent();
        PrintingPort port;
        bool saved = true;
        {
            // The export window lives in its own block, so it is destroyed before the archive
            // window opens on the same dm.
            ExportWindow w(dm);
            w.setUserPort(&port);
            w.setUser(QStringLiteral("contadora"));
            w.resize(1280, 720);
            w.show();
            w.findChild<QComboBox*>("CbMes")->setCurrentIndex(2);
            for (int g = 0; g < 4; ++g)
                w.findChild<QCheckBox*>(QStringLiteral("box%1").arg(g))->setChecked(true);
            w.findChild<QLineEdit*>("EditOrgao")->setText("1");
            w.findChild<QLineEdit*>("EditUnidade")->setText("1");
            // Clicking btGerar runs the export; processEvents lets the window repaint before grab.
            w.findChild<QPushButton*>("btGerar")->click();
            QApplication::processEvents();
            // save is evaluated before && saved, so every picture is still attempted after one
            // fails, and saved ends false if any save did.
            saved = w.grab().save(out + "export-historico.png") && saved;
        }
        history::ArchiveWindow w(dm, port);
        w.resize(1280, 720);
        w.show();
        const QList<QTreeWidgetItem*> march = runsOf(w.runs(), "2024/03");
        // mid(0, 2) takes at most the first two runs of the month, which the comparison uses.
        for (QTreeWidgetItem* item : march.mid(0, 2))
            item->setSelected(true);
        w.compararClick();
        QApplication::processEvents();
        saved = w.grab().save(out + "historico.png") && saved;
        w.runs()->clearSelection();
        // The retroactive check uses a single run; the guard skips the selection when the month
        // has none.
        if (!march.isEmpty()) march.first()->setSelected(true);
        w.revisarClick();
        QApplication::processEvents();
        saved = w.grab().save(out + "historico-revisar.png") && saved;
        // Returns 1 when any of the three pictures could not be saved.
        return saved ? 0 : 1;
    } catch (const std::exception& e) {
        // Any exception, from opening the database onwards, is printed and returns 1.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
