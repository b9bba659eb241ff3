// The validation's problems of a file on the cells of the viewer's table: the
// field's column (under the name the viewer shows it), else the whole row.
#include "view/ProblemMarks.h"
#include "support/SigapFiles.h"
#include "view/FileKind.h"
#include "view/XmlTableReader.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::view;
using sigap::test::sigapFile;
using sigap::test::writeFile;

namespace {

TEST(ProblemMarks, EachProblemFallsOnItsCellOrRow) {
    QTemporaryDir dir;
    const QString path = dir.filePath("PAGAMENTO.XML");
    // Three rows; the second writes its value with a comma.
    writeFile(path,
              sigapFile("Pagamento",
                        {"pagCodigoEntidade", "pagValorPagamento",
                         "pagCreditoCodigoContaBalanceteVerificacao"},
                        {{"0001", "1.00", "1"}, {"0001", "2,00", "1"}, {"0001", "3.00", "1"}}));
    XmlTableReader reader(path);
    // step is called until it returns false, which reads the whole file.
    while (reader.step()) {
    }
    const XmlTable table = reader.takeTable();
    ASSERT_EQ(table.rowCount(), 3);

    const QString f = QStringLiteral("PAGAMENTO.XML");
    const QList<validate::Problem> problems = {
        {f, 2, "pagValorPagamento", "valor inválido", "MÓDULO CONTAS", 9},
        {f, 1, "pagCreditoCodigoContaBalanceteVerificacao", "código curto", "MÓDULO CONTAS", 6},
        {f, 1, "pagProcesso", "campo ausente", "Gere de novo", 7},
        {f, 3, "", "elemento <X>", "Gere de novo", 12},
        {f, 0, "", "última linha sem CR+LF", "Gere de novo", 0},
        {f, 4, "pagValorPagamento", "fora da tabela", "x", 0},
        {QStringLiteral("EMPENHO.XML"), 1, "empValor", "de outro arquivo", "x", 0},
    };
    // Only problems whose file is f are placed.
    const QList<ProblemMark> marks = problemMarks(table, fileKind(path), problems, f);
    ASSERT_EQ(marks.size(), 4);
    const int valor = table.columnIndex("pagValorPagamento");
    // The credit column is looked up by the shorter name the viewer shows for this file's longer
    // tag.
    const int conta = table.columnIndex("pagCreditoCodigoContaBalancete");
    ASSERT_GE(valor, 0);
    ASSERT_GE(conta, 0);
    // Marks keep the order of the problems. A field that is not a column, like pagProcesso, or no
    // field at all marks the whole row, and the text begins with the message, followed by a
    // Corrigir em line.
    const struct {
        qsizetype row;
        int column;
        const char* starts;
    } expected[] = {
        {1, valor, "valor inválido\nCorrigir em: MÓDULO CONTAS"},
        {0, conta, "código curto"},
        {0, ProblemMark::kWholeRow, "campo ausente"},
        {2, ProblemMark::kWholeRow, "elemento <X>"},
    };
    for (qsizetype i = 0; i < marks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(marks[i].row, expected[i].row);
        EXPECT_EQ(marks[i].column, expected[i].column);
        EXPECT_TRUE(marks[i].text.startsWith(QString::fromUtf8(expected[i].starts)))
            << marks[i].text.toStdString();
    }
}

} // namespace
