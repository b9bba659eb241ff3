#include "export/ui/AnalysisWindow.h"
#include "data/DataPacket.h"
#include "export/ui/ExportWindow.h"
#include "export/ui/FakeRun.h"
#include "export/ui/Installation.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::test;
using Outcome = ExportResult::Outcome;

namespace {

// What the analysis window showed when it came up, before it was closed.
struct Seen {
    bool shown = false;
    QString caption;
    QStringList lines;
    bool readOnly = false;
    bool modal = false;
    QWidget* parent = nullptr;
    QString button;
    QString fechar; // the export window's button at that moment
};

// Closes the analysis window with its button once it is up, noting what it
// showed. Polls, since the run lets events through before the window opens.
class AnalysisCloser {
public:
    explicit AnalysisCloser(QPushButton* exportFechar = nullptr) {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, [this, exportFechar] {
            auto* w = qobject_cast<AnalysisWindow*>(QApplication::activeModalWidget());
            if (!w) return;
            poll_.stop();
            seen.shown = true;
            seen.caption = w->windowTitle();
            seen.lines = w->lines();
            seen.readOnly = w->findChild<QPlainTextEdit*>("Memo")->isReadOnly();
            seen.modal = w->isModal();
            seen.parent = w->parentWidget();
            auto* fechar = w->findChild<QPushButton*>("btFechar");
            seen.button = fechar->text();
            if (exportFechar) seen.fechar = exportFechar->text();
            fechar->click();
        });
        poll_.start();
    }
    Seen seen;

private:
    QTimer poll_;
};

TEST(AnalysisWindow, ShowsTheLinesReadOnlyAndClosesWithItsButton) {
    AnalysisWindow w;
    const QStringList lines{"EFETUANDO ANALISE DAS RUBRICAS DE DESPESA", "",
                            "*-BALANCETE DA DESPESA-*", QString(75, u'*')};
    w.append(lines);
    EXPECT_EQ(w.windowTitle(), "TCE/RO");
    EXPECT_EQ(w.lines(), lines);

    // The text area fills the window as it grows.
    auto* memo = w.findChild<QPlainTextEdit*>("Memo");
    ASSERT_NE(memo, nullptr);
    w.resize(400, 300);
    w.show();
    const QSize small = memo->size();
    w.resize(800, 600);
    QApplication::processEvents();
    EXPECT_EQ(memo->width() - small.width(), 400);
    EXPECT_EQ(memo->height() - small.height(), 300);

    // Typing changes nothing.
    memo->setFocus();
    QTest::keyClicks(memo, "x");
    EXPECT_EQ(w.lines(), lines);

    AnalysisCloser closer;
    const Seen& seen = closer.seen;
    EXPECT_EQ(w.exec(), QDialog::Accepted);
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.readOnly);
    EXPECT_TRUE(seen.modal);
    EXPECT_EQ(seen.button, "Fecha&r");
}

// The export window on a host installation, running the registry group with
// stand-in generators; its program folder is the installation's.
struct Window {
    Window() : inst(kTwoEntities) {
        w = std::make_unique<ExportWindow>(inst.dm());
        w->setUserPort(&port);
        w->show();
        w->findChild<QCheckBox*>("box1")->setChecked(true);
        w->findChild<QLineEdit*>("EditOrgao")->setText("1");
        w->findChild<QLineEdit*>("EditUnidade")->setText("2");
    }
    void gerar() { w->findChild<QPushButton*>("btGerar")->click(); }
    QString folder() { return w->findChild<QLineEdit*>("edtLocal")->text(); }
    Value lock() {
        db::Transaction tr(inst.dm().Conexao);
        return db::scalar(tr, "SELECT TRAVADIARIO FROM CADCLI");
    }

    WindowInstallation inst;
    RecordingUserPort port;
    std::unique_ptr<ExportWindow> w;
};

TEST(ExportWindowAnalysis, AProblemBeforeTheRunIsShownAndNothingIsGenerated) {
    Window o;
    const QStringList lines{"VERIFICANDO EMPENHOS", "Erro",
                            "Empenho: 88/GL - Entidade: 2 "
                            "não pode conter reforço devido orientações do TCE."};
    o.w->setRequestCustomiser([&](ExportRequest& r) {
        r.generators = registryFiles();
        r.writtenFilesCheck = {}; // stand-ins write empty rows
        r.preRunCheck = [&](RunContext&) { return lines; };
    });
    AnalysisCloser closer;
    const Seen& seen = closer.seen;
    o.gerar();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, "TCE/RO");
    EXPECT_EQ(seen.lines, lines);
    EXPECT_EQ(seen.parent, o.w.get());
    EXPECT_EQ(o.w->lastResult().outcome, Outcome::Refused);
    EXPECT_EQ(o.w->findChild<QTreeWidget*>("lstArqs")->topLevelItemCount(), 0);
    EXPECT_TRUE(QDir(o.folder()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(o.port.shown.isEmpty());
    // Freed once closed.
    EXPECT_TRUE(o.w->findChildren<AnalysisWindow*>().isEmpty());
}

// Business files of an earlier run in the program folder: the built-in analysis
// runs after the files are generated and its finding ends the run.
TEST(ExportWindowAnalysis, AProblemAfterTheRunIsShownWithoutClosingMessageOrLock) {
    Window o;
    const QString program = o.inst.dir() + "/";
    auto save = [&](const char* name, const QList<Field>& fields, const QStringList& row) {
        RecordSet set(fields);
        if (!row.isEmpty()) {
            const qsizetype r = set.appendRow();
            for (int c = 0; c < row.size(); ++c)
                set.setValue(r, c, row[c]);
        }
        datapacket::save(set, program + name);
    };
    save("baldesro.xml", {{"BDECODIGOELEMENTO", {}, FieldType::Text, 20}}, {"339039010000000"});
    save("empro.xml",
         {{"empCodigoRubricaDespesa", {}, FieldType::Text, 20},
          {"empNumero", {}, FieldType::Text, 13}},
         {});
    save("rubdes.xml",
         {{"rubCodigoRubrica", {}, FieldType::Text, 20}, {"rubExercicio", {}, FieldType::Text, 4}},
         {"339039010000000", "2010"});
    o.w->setRequestCustomiser([&](ExportRequest& r) {
        r.generators = registryFiles();
        r.writtenFilesCheck = {}; // stand-ins write empty rows
    });
    AnalysisCloser closer(o.w->findChild<QPushButton*>("btFechar"));
    const Seen& seen = closer.seen;
    o.gerar();
    ASSERT_TRUE(seen.shown);
    EXPECT_EQ(seen.caption, "TCE/RO");
    EXPECT_TRUE(seen.lines.contains(
        QString("Rubrica: 339039010000000 pertencente ao exercício de 2011 não localizado.")));
    // Shown once the run has ended: the controls are back.
    EXPECT_EQ(seen.fechar, "Fecha&r");
    EXPECT_EQ(o.w->lastResult().outcome, Outcome::Analysis);
    EXPECT_EQ(o.w->findChild<QTreeWidget*>("lstArqs")->topLevelItemCount(), 4);
    EXPECT_TRUE(o.port.shown.isEmpty()) << o.port.last().toStdString();
    EXPECT_TRUE(o.lock().isNull());
}

} // namespace
