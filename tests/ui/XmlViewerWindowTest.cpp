/*
 * Tests of the XML viewer window, driven through its widgets and models, with files written into a
 * temporary folder. Loading runs in steps while the event loop turns. Tests therefore wait on the
 * loadFinished signal, whose first argument tells whether the file was read in full. ScriptedPort
 * records each message the window shows. The cases cover path checks, stepwise loading and
 * stopping, parse errors with their line, cell marks from validation, the raw text view and its
 * search, the pivot and its CSV export, and the folder the chooser starts in.
 */
#include "view/ui/XmlViewerWindow.h"
#include "support/ScriptedPort.h"
#include "support/SigapFiles.h"
#include "ui/UiSupport.h"
#include "view/ui/XmlGridModel.h"
#include "view/ui/XmlLinesView.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sigap;
using sigap::test::ScriptedPort;
using sigap::test::waitFor;

namespace {

class XmlViewerWindow : public ::testing::Test {
protected:
    // Returns the path even when the file could not be written; the open failure is flagged
    // through EXPECT_TRUE only.
    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // A payments file of `rows` records.
    QString payments(int rows) {
        QByteArray bytes = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Pagamento>\r\n";
        for (int i = 0; i < rows; ++i)
            bytes += "<ElemPagamento>\r\n<pagCodigoEntidade>0001</pagCodigoEntidade>\r\n"
                     "<pagValorPagamento>" +
                     QByteArray::number(i % 7) + ".25</pagValorPagamento>\r\n<pagSinalPagamento>" +
                     (i % 3 ? "+" : "-") +
                     "</pagSinalPagamento>\r\n<pagCreditoCodigoContaBalanceteVerificacao>1"
                     "</pagCreditoCodigoContaBalanceteVerificacao>\r\n</ElemPagamento>\r\n";
        bytes += "</Pagamento>\r\n";
        return write(QStringLiteral("PAGAMENTO.XML"), bytes);
    }
    bool open(sigap::XmlViewerWindow& w, const QString& path) {
        // The spy exists before the click, so a signal sent during the click itself is still
        // caught.
        QSignalSpy finished(&w, &sigap::XmlViewerWindow::loadFinished);
        w.EditXmlFile()->setCurrentText(path);
        w.abrir()->click();
        // Waits up to 20 seconds; a timeout counts as a failed load.
        if (!waitFor([&] { return !finished.isEmpty(); }, 20000)) return false;
        return finished.first().first().toBool();
    }

    QTemporaryDir dir;
    ScriptedPort port;
};

TEST_F(XmlViewerWindow, APathIsNeededAndMustExist) {
    sigap::XmlViewerWindow w(port, dir.path());
    w.show();
    // The first click has no path at all, and the second names a file that does not exist: two
    // warnings.
    w.abrir()->click();
    const QString missing = dir.filePath(QStringLiteral("nada.xml"));
    w.EditXmlFile()->setCurrentText(missing);
    w.abrir()->click();
    ASSERT_EQ(port.shown.size(), 2);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("Atenção"));
    EXPECT_EQ(port.shown[0].text, QStringLiteral("Especifique o arquivo a ser aberto!"));
    EXPECT_EQ(port.shown[1].text, QStringLiteral("O Arquivo \"") + missing +
                                      QStringLiteral("\" não existe ou não foi encontrado no "
                                                     "caminho especificado!"));
    // Nothing to show as XML either: the tab stays.
    w.tabs()->setCurrentIndex(2);
    EXPECT_EQ(w.tabs()->currentIndex(), 0);
    EXPECT_EQ(port.shown.last().text, QStringLiteral("Nenhum arquivo para exibir!"));
}

// The file is read a piece at a time: the window answers events meanwhile.
TEST_F(XmlViewerWindow, ALargeFileLoadsInStepsAndShowsTableAndPivot) {
    const QString path = payments(60000);
    sigap::XmlViewerWindow w(port, dir.path());
    w.show();
    QSignalSpy finished(&w, &sigap::XmlViewerWindow::loadFinished);
    w.EditXmlFile()->setCurrentText(path);
    w.abrir()->click();
    // While loading, the window shows progress and disables Abrir so that a second load cannot
    // start.
    EXPECT_TRUE(w.isLoading());
    EXPECT_TRUE(w.progress()->isVisible());
    EXPECT_FALSE(w.abrir()->isEnabled());
    ASSERT_TRUE(waitFor([&] { return !finished.isEmpty(); }, 20000));
    EXPECT_TRUE(finished.first().first().toBool());
    EXPECT_FALSE(w.progress()->isVisible());
    EXPECT_TRUE(port.shown.isEmpty());

    EXPECT_EQ(w.grid()->model()->rowCount(), 60000);
    // The grid's header is shorter than the file's tag; the raw view below keeps the full tag.
    EXPECT_EQ(w.grid()->model()->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("pagCreditoCodigoContaBalancete"));
    // Numeric columns such as the value are right-aligned.
    EXPECT_EQ(w.grid()->model()->index(0, 1).data(Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));

    w.tabs()->setCurrentIndex(1);
    w.groupBy(0)->setCurrentIndex(2); // pagSinalPagamento
    const QAbstractItemModel* pivot = w.pivotGrid()->model();
    // Three pivot rows: "+", "-" and the total. "+" holds the records where i % 3 is not 0, 40000
    // of 60000, shown with a dot for thousands.
    ASSERT_EQ(pivot->rowCount(), 3);
    EXPECT_EQ(pivot->index(0, 0).data().toString(), QStringLiteral("+"));
    // Counts and sums on screen as accountants write them; the CSV keeps its own form.
    EXPECT_EQ(pivot->index(0, 1).data().toString(), QStringLiteral("40.000"));
    EXPECT_EQ(pivot->index(2, 0).data().toString(), QStringLiteral("Total"));
    // 60000 rows of 0.25..6.25: (0+..+6)*8571 + (0+1+2+3)... exact, whatever the order.
    EXPECT_EQ(pivot->index(2, 2).data().toString(), w.pivotTable().sum(2, 0).toBrazilian(2));
    // 60000 records are 8571 full cycles of 0..6 (21 each, 179991) plus remainders 0, 1, 2 (3),
    // plus 60000 × 0.25 = 15000, giving 194994.
    EXPECT_EQ(w.pivotTable().sum(2, 0).toBrazilian(2), QStringLiteral("194.994,00"));

    const QString csv = dir.filePath(QStringLiteral("resumo.csv"));
    ASSERT_TRUE(w.exportCsvTo(csv));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The CSV header uses semicolons and starts with the grouping column.
    EXPECT_TRUE(f.readLine().startsWith("pagSinalPagamento;Quantidade;"));
}

TEST_F(XmlViewerWindow, PararStopsTheLoading) {
    // 200000 records keep the load running long enough for Parar to arrive before it ends.
    const QString path = payments(200000);
    sigap::XmlViewerWindow w(port, dir.path());
    w.show();
    QSignalSpy finished(&w, &sigap::XmlViewerWindow::loadFinished);
    w.EditXmlFile()->setCurrentText(path);
    w.abrir()->click();
    ASSERT_TRUE(w.isLoading());
    w.parar()->click();
    // Stopping is immediate: the signal comes once with false, nothing stays in the grid and Abrir
    // is enabled again.
    EXPECT_FALSE(w.isLoading());
    ASSERT_EQ(finished.size(), 1);
    EXPECT_FALSE(finished.first().first().toBool());
    EXPECT_EQ(w.grid()->model()->rowCount(), 0);
    EXPECT_TRUE(w.abrir()->isEnabled());
}

TEST_F(XmlViewerWindow, AMalformedFileIsReportedWithItsLine) {
    const QString path =
        write(QStringLiteral("EMPENHO.XML"), "<Empenho>\r\n<ElemEmpenho>\r\n<a>1</b>\r\n");
    sigap::XmlViewerWindow w(port, dir.path());
    w.show();
    EXPECT_FALSE(open(w, path));
    ASSERT_EQ(port.shown.size(), 1);
    EXPECT_EQ(port.shown[0].title, QStringLiteral("Erro"));
    EXPECT_TRUE(port.shown[0].text.contains(QStringLiteral("(linha 3,")))
        << port.shown[0].text.toStdString();
}

TEST_F(XmlViewerWindow, TheRawTextAndTheMarksOfProblems) {
    const QString path = payments(3);
    sigap::XmlViewerWindow w(port, dir.path());
    w.show();
    ASSERT_TRUE(open(w, path));

    view::XmlGridModel* m = w.tableModel();
    // The file lacks most of its layout's fields: the validation marked them.
    EXPECT_GT(m->markCount(), 0);
    // Earlier marks are cleared so that only the marks set below are checked.
    m->clearMarks();
    m->setMark(1, 1, QStringLiteral("valor inválido"));
    // kWholeRow marks every cell in the row, hence the tooltip on column 3.
    m->setMark(2, view::XmlGridModel::kWholeRow, QStringLiteral("liquidação ausente"));
    EXPECT_EQ(m->index(1, 1).data(Qt::ToolTipRole).toString(), QStringLiteral("valor inválido"));
    EXPECT_EQ(m->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), view::XmlGridModel::kMarked);
    EXPECT_FALSE(m->index(1, 0).data(Qt::ToolTipRole).isValid());
    EXPECT_EQ(m->index(2, 3).data(Qt::ToolTipRole).toString(),
              QStringLiteral("liquidação ausente"));
    m->clearMarks();
    EXPECT_FALSE(m->index(1, 1).data(Qt::ToolTipRole).isValid());

    w.tabs()->setCurrentIndex(2);
    EXPECT_EQ(w.tabs()->currentIndex(), 2);
    EXPECT_EQ(w.selectedFile()->text(), path);
    view::XmlLinesView* raw = w.rawXml();
    // Two opening lines, six lines for each of the 3 records and the closing tag: 21.
    EXPECT_EQ(raw->lineCount(), 2 + 3 * 6 + 1);
    EXPECT_EQ(raw->model()->index(0, 0).data().toString(),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    // The file as it is: the column renamed in the table only.
    w.search()->setText(QStringLiteral("balanceteverificacao"));
    w.localizarClick();
    ASSERT_TRUE(raw->currentIndex().isValid());
    EXPECT_EQ(raw->currentIndex().row(), 6);
    // Searching again continues from the current row, and the next match sits 6 lines down in the
    // second record.
    w.localizarClick(); // the next one
    EXPECT_EQ(raw->currentIndex().row(), 12);
    EXPECT_TRUE(port.shown.isEmpty());
}

// A SIGAP file is validated with its folder once read: the rows and cells
// with problems are marked, with what is wrong and where to fix it.
TEST_F(XmlViewerWindow, TheProblemsOfTheFileAreMarkedOnItsCells) {
    // Only the second record breaks the rule: its code "4" lacks the two digits that "04" and "12"
    // have.
    const QString path =
        write(QStringLiteral("Funcao.xml"),
              test::sigapFile("Funcao",
                              {"funCodigoEntidade", "funMesAnoMovimento", "funExercicio",
                               "funCodigoFuncao", "funNomeFuncao"},
                              {{"1532", "2024-12-31", "2024", "04", "ADMINISTRACAO"},
                               {"1532", "2024-12-31", "2024", "4", "SAUDE"},
                               {"1532", "2024-12-31", "2024", "12", "EDUCACAO"}}));
    sigap::XmlViewerWindow w(port, dir.path());
    w.show();
    ASSERT_TRUE(open(w, path));

    const view::XmlGridModel* m = w.tableModel();
    EXPECT_EQ(m->markCount(), 1);
    const int code = w.table().columnIndex(QStringLiteral("funCodigoFuncao"));
    const QString tip = m->index(1, code).data(Qt::ToolTipRole).toString();
    // The tooltip gives the problem first and then, after a line break, where to fix it.
    EXPECT_TRUE(tip.startsWith(QStringLiteral("código \"4\" deve ter 2 dígitos\nCorrigir em: ")))
        << tip.toStdString();
    EXPECT_EQ(m->index(1, code).data(Qt::BackgroundRole).value<QColor>(),
              view::XmlGridModel::kMarked);
    EXPECT_FALSE(m->index(0, code).data(Qt::ToolTipRole).isValid());
    bool counted = false;
    // The problem count appears in one of the window's labels, whichever one it is.
    for (const QLabel* l : w.findChildren<QLabel*>())
        counted = counted || l->text().contains(QStringLiteral("validação: 1 problema(s)"));
    EXPECT_TRUE(counted);
}

// The chooser starts in the output folder, or in the installation's folder
// while the output folder does not exist yet.
TEST_F(XmlViewerWindow, ChooserStartsInTheOutputFolderOrTheInstallation) {
    // The output folder does not exist yet, so the installation folder is used until it is
    // created.
    const QString installation = dir.filePath(QStringLiteral("sirca"));
    const QString output = dir.filePath(QStringLiteral("saida/SIGAP/"));
    sigap::XmlViewerWindow w(port, output);
    w.setInstallationFolder(installation);
    EXPECT_EQ(w.startFolder(), installation);
    ASSERT_TRUE(QDir().mkpath(output));
    EXPECT_EQ(w.startFolder(), output);

    // With no installation folder set and no output folder, the chooser falls back to the
    // application's folder.
    sigap::XmlViewerWindow byDefault(port, dir.filePath(QStringLiteral("nada")));
    EXPECT_EQ(byDefault.startFolder(), QCoreApplication::applicationDirPath());
}

} // namespace
