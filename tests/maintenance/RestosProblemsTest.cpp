/*
 * Checks the restos problem list. listaDeProblemas builds its text lines section by section from
 * the sample host. gravaListaDeProblemas writes them to the file named by caminhoDaLista and
 * reports through the port, and relatorioDeProblemas lays the lines out for printing. Expected
 * lines are built with linha() and comCategoria(), which reproduce the fixed widths of a
 * commitment line.
 */
#include "maintenance/RestosProblems.h"
#include "data/HostTextFile.h"
#include "maintenance/RestosSample.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace sigap;
using namespace sigap::params::restos;

namespace {

const QString kFull = QStringLiteral("04.122.0001.2001.0000");

class RestosProblems : public test::RestosSample {
protected:
    // Restos with one problem each, and annulments that would have all of them.
    void sample() {
        resto(10, 101, db::Value(), kFull, "3.3.90.39.01");
        // Empty funcional, with a value large enough to show thousands grouping: 98765432.10
        // prints as 98.765.432,10.
        resto(11, 102, "020101", "", "3.3.90.39.01", "98765432.10");
        // Null category; 0.5 prints as 0,50.
        resto(12, 103, "020101", kFull, db::Value(), "0.5");
        // 990101 is absent from TABUNIDADE.
        resto(13, 104, "990101", kFull, "3.3.90.39.01");
        // Both the funcional and the category are incomplete, since element 36 wants a
        // sub-element, so 105 appears in a category section and a funcional section.
        resto(14, 105, "020101", "04.122", "3.3.90.36.99");
        resto(15, 106, "020101", kFull, "3.3.90.39.01"); // right
        // An annulment of row 10 with nothing filled in; it appears in no section.
        resto(16, 101, db::Value(), db::Value(), db::Value(), "-20", 10);
        // A commitment of value 0 with no unit or funcional and an element missing from the chart;
        // the expected list still holds no line for 107.
        resto(17, 107, db::Value(), db::Value(), "3.3.90.88.01", "0");
    }
    // A commitment's line: what stands between its date and its value
    // differs by section (one space, two, or the category between two).
    static QString linha(const char* nempg, const QString& meio, const char* valor) {
        // The number is left-justified to 10 characters and the value right-justified to 15, so
        // "101" is followed by seven spaces.
        return QStringLiteral(" EMPENHO N ->%1 01/03/2022%2%3 FORNECEDOR & CIA LTDA")
            .arg(QString::fromLatin1(nempg).leftJustified(10, u' '), meio,
                 QString::fromLatin1(valor).rightJustified(15, u' '));
    }
    // The category sits between two pairs of spaces; an empty category leaves four spaces, as for
    // 103.
    static QString comCategoria(const char* nempg, const char* catec, const char* valor) {
        return linha(nempg, "  " + QString::fromLatin1(catec) + "  ", valor);
    }
};

// The sections come in a fixed order. 101, which has no unit, is not repeated in the invalid-unit
// section. The invalid-funcional headings carry the funcional itself: empty for 102 and 04.122 for
// 105.
TEST_F(RestosProblems, SectionsAndLinesOfTheList) {
    sample();
    const QString corrigir = QStringLiteral(
        "PARA CORRIGIR OS ERROS ABAIXO CLIQUE SOBRE A LINHA DO EMPENHO E ESPECIFIQUE ");
    const QStringList expected = {
        "<<  EMPENHOS SEM UNIDADE ORÇAMENTÁRIA  >> ",
        corrigir + "A UNIDADE ORÇAMENTÁRIA DOS EMPENHOS A SEGUIR...",
        linha("101", " ", "1.234,50"),
        "",
        "<<  EMPENHOS SEM FUNCIONAL PROGRAMÁTICA  >> ",
        corrigir + "A FUNCIONAL DOS EMPENHOS A SEGUIR...",
        linha("102", "  ", "98.765.432,10"),
        "",
        "<<  EMPENHOS SEM CATEGORIA ECÔNOMICA  >> ",
        corrigir + "A CATEGORIA DOS EMPENHOS A SEGUIR...",
        linha("103", "  ", "0,50"),
        "",
        "",
        "<<  EMPENHOS COM UNIDADE ORÇAMENTÁRIA INVÁLIDA >> ",
        corrigir + "A UNIDADE ORÇAMENTÁRIA VÁLIDA PARA O EXERCÍCIO .. ",
        "",
        linha("104", "  ", "1.234,50"),
        "",
        "<<  FUNCIONAL INVÁLIDA () >> ",
        comCategoria("102", "3.3.90.39.01", "98.765.432,10"),
        "",
        "<<  CATEGORIA INVÁLIDA (NÃO EXISTE NA TABELA DO TCM) >> ",
        comCategoria("103", "", "0,50"),
        "",
        "<<  CATEGORIA INVÁLIDA (Informe o subelemento) >> ",
        comCategoria("105", "3.3.90.36.99", "1.234,50"),
        "",
        "<<  FUNCIONAL INVÁLIDA (04.122) >> ",
        comCategoria("105", "3.3.90.36.99", "1.234,50"),
        "",
    };
    const QStringList lines = listaDeProblemas(dm);
    EXPECT_EQ(lines, expected) << lines.join('\n').toStdString();
}

// With no problem there are no section headings either.
TEST_F(RestosProblems, NothingWrongGivesAnEmptyList) {
    resto(15, 106, "020101", kFull, "3.3.90.39.01");
    EXPECT_TRUE(listaDeProblemas(dm).isEmpty());
}

// The file is replaced whole; a list that cannot be made ends with the failure.
TEST_F(RestosProblems, TheFileIsReplacedWhole) {
    sample();
    const QString path = caminhoDaLista(dm);
    EXPECT_TRUE(path.endsWith("/RPAUDESP.TXT"));
    // Earlier content that a successful write must replace entirely.
    test::HostInstallation::writeFile(path, "lista anterior\r\n");

    const ListaGravada lista = gravaListaDeProblemas(dm, path, port);
    ASSERT_TRUE(lista.gravada);
    // The file, read back as host text, equals the returned lines.
    EXPECT_EQ(loadHostText(path), lista.linhas);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    f.close();
    // The host's code page and line ends.
    EXPECT_TRUE(bytes.startsWith("<<  EMPENHOS SEM UNIDADE OR\xc7"
                                 "AMENT\xc1RIA  >> \r\n"));

    // Dropping DESFOR.NOME makes the list fail to build. The file is still written, and its last
    // line is FALHA-> followed by the warning text collapsed to single spaces.
    inst.execute("ALTER TABLE DESFOR DROP NOME");
    const ListaGravada falhou = gravaListaDeProblemas(dm, path, port);
    EXPECT_FALSE(falhou.gravada);
    ASSERT_FALSE(port.shown.isEmpty());
    EXPECT_EQ(port.shown.last().title, QStringLiteral("Atenção"));
    const QStringList written = loadHostText(path);
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(written.last(), QStringLiteral("FALHA-> ") + port.shown.last().text.simplified());
    EXPECT_TRUE(written.last().contains(QStringLiteral("DESFOR.NOME")));

    // A list that cannot be written replaces nothing.
    QFile::remove(path);
    // A folder at the file's path makes the write fail; gravada is false and the folder is left in
    // place.
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the file goes
    EXPECT_FALSE(gravaListaDeProblemas(dm, path, port).gravada);
    EXPECT_TRUE(QFileInfo(path).isDir());
}

TEST_F(RestosProblems, ThePrintoutHoldsTheFileText) {
    const QStringList lines = {"<<  EMPENHOS SEM CATEGORIA ECÔNOMICA  >> ", "", " EMPENHO N ->1"};
    // Each line becomes one row of a single group in one fixed-pitch column, on letter paper,
    // closed by a summary row reading F I M.
    const report::Document doc = relatorioDeProblemas(lines, report::Header{});
    EXPECT_EQ(doc.title, QStringLiteral("INCONSISTENCIAS - AUDESP"));
    EXPECT_EQ(doc.subtitle,
              QStringLiteral("PRINCIPAIS CORREÇÕES À SEREM FEITAS NOS RESTOS A PAGAR"));
    EXPECT_EQ(doc.pageLayout.pageSize().id(), QPageSize::Letter);
    ASSERT_EQ(doc.columns.size(), 1u);
    EXPECT_TRUE(doc.columns[0].fixedPitch);
    ASSERT_EQ(doc.groups.size(), 1u);
    EXPECT_EQ(doc.groups[0].caption, QStringLiteral("RESTOS A PAGAR"));
    ASSERT_EQ(doc.groups[0].rows.size(), 3u);
    EXPECT_EQ(doc.groups[0].rows[2].cells, QStringList{" EMPENHO N ->1"});
    ASSERT_EQ(doc.summary.size(), 1u);
    EXPECT_EQ(doc.summary[0].cells, QStringList{"F I M"});
}

} // namespace
