// A folder as a set: unknown files listed, checks across files skipped and
// named when a file they need is missing or unreadable, one entity and one
// reference month over every file.
#include "data/Error.h"
#include "export/files/Catalogue.h"
#include "export/validate/Validation.h"
#include "support/SigapFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace sigap;
using namespace sigap::test;

namespace {

// A file of the layout with the given rows, tags from the catalogue.
QByteArray fileOf(const char* listedName, const QList<QList<QByteArray>>& rows) {
    const FileLayout& l = layout(QString::fromLatin1(listedName));
    QList<QByteArray> tags;
    for (const Field& f : l.fields)
        tags << f.tag().toLatin1();
    return sigapFile(l.root.toLatin1(), tags, rows);
}

QList<QByteArray> registryRow(const QByteArray& entity, const QByteArray& month,
                              const QByteArray& code, const QByteArray& name) {
    return {entity, month, "2024", code, name};
}

class Folder {
public:
    void add(const QString& name, const QByteArray& bytes) {
        writeFile(QDir(dir_.path()).filePath(name), bytes);
    }
    validate::Report validate(int year = 0) const {
        validate::Options o;
        o.year = year;
        return validate::validateFolder(dir_.path(), o);
    }

private:
    QTemporaryDir dir_;
};

const validate::CheckSummary& check(const validate::Report& r, const QString& name) {
    for (const validate::CheckSummary& c : r.checks)
        if (c.name == name) return c;
    ADD_FAILURE() << "no check " << name.toStdString();
    static const validate::CheckSummary none;
    return none;
}

TEST(ValidateFolder, ListsUnknownFilesAndNamesTheChecksItSkips) {
    Folder f;
    f.add("Funcao.xml", fileOf("FUNCAO.XML", {registryRow("1532", "2024-12-31", "04", "ADM")}));
    f.add("leiame.txt", "notas");
    const validate::Report r = f.validate();

    EXPECT_TRUE(r.clean());
    EXPECT_EQ(r.unknownFiles, QStringList{"leiame.txt"});
    ASSERT_EQ(r.files.size(), 1);
    EXPECT_EQ(r.files[0].rows, 1);
    EXPECT_EQ(check(r, "Liquidações e empenhos").absent,
              (QStringList{"LIQUIDACAO.XML", "EMPENHO.XML"}));
    EXPECT_EQ(check(r, "Funções dos empenhos").absent, QStringList{"EMPENHO.XML"});
    EXPECT_FALSE(check(r, "Uma entidade em todos os arquivos").skipped());

    const QString summary = validate::summaryLines(r).join(u'\n');
    EXPECT_TRUE(summary.contains(u"Funcao.xml (FUNCAO.XML): 1 registro, OK"));
    EXPECT_TRUE(summary.contains(u"leiame.txt: arquivo desconhecido"));
    EXPECT_TRUE(summary.contains(u"Funções dos empenhos: não verificada, falta EMPENHO.XML"));
    EXPECT_TRUE(summary.contains(u"Total: 0 problemas em 1 arquivo SIGAP"));
}

TEST(ValidateFolder, EveryFileCarriesTheEntityAndMonthOfTheRemittance) {
    Folder f;
    f.add("Funcao.xml", fileOf("FUNCAO.XML", {registryRow("1532", "2024-12-31", "04", "ADM"),
                                              registryRow("1532", "2024-12-31", "10", "SAUDE")}));
    f.add("SubFuncao.xml",
          fileOf("SUBFUNCAO.XML", {registryRow("1532", "2024-12-31", "122", "AD"),
                                   registryRow("1532", "2024-11-30", "301", "AB")}));
    f.add("Programa.xml", fileOf("PROGRAMA.XML", {registryRow("1533", "2024-12-31", "0001", "P"),
                                                  registryRow("1533", "2024-12-31", "0002", "Q")}));
    expectProblems(f.validate(),
                   {{"SubFuncao.xml", 2, "sfuMesAnoMovimento", "2024-11-30 difere de 2024-12-31"},
                    {"Programa.xml", 1, "proCodigoEntidade", "1533 difere de 1532"}});
    // The month must also fall in the exercise, when one is given.
    const validate::Report r = f.validate(2023);
    EXPECT_EQ(check(r, "Um mês de referência em todos os arquivos").problems, 4);
}

TEST(ValidateFolder, AFileReadOnlyInPartIsLeftOutOfTheChecksThatNeedIt) {
    Folder f;
    f.add("Empenho.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Empenho>\r\n"
                         "<ElemEmpenho>\r\n<empNumero>1 & 2</empNumero>\r\n");
    f.add("Liquidacao.xml",
          fileOf("LIQUIDACAO.XML",
                 {{"1532", "2024-12-31", "2024000001", "2024000001001", "2024-05-02", "100.00", "+",
                   "HISTORICO", "", "11222333000181", "1/2024"}}));
    const validate::Report r = f.validate();
    expectProblems(r, {{"Empenho.xml", 1, "empNumero", "mal formado"}});
    EXPECT_EQ(check(r, "Liquidações e empenhos").unreadable, QStringList{"Empenho.xml"});
    EXPECT_TRUE(validate::summaryLines(r).join(u'\n').contains(
        u"Liquidações e empenhos: não verificada, Empenho.xml não pôde ser lido até o fim"));
}

TEST(ValidateFolder, TwoFilesOfOneLayoutAreBothReadAndTheSecondIsReported) {
    Folder f;
    const QByteArray bytes = fileOf("FUNCAO.XML", {registryRow("1532", "2024-12-31", "04", "A")});
    f.add("FUNCAO.XML", bytes);
    f.add("Funcao.xml", bytes);
    const validate::Report r = f.validate();
    expectProblems(r, {{"Funcao.xml", 0, "", "já está na pasta como FUNCAO.XML"}});
    EXPECT_EQ(r.files.size(), 2);
}

TEST(ValidateFolder, AFolderThatIsNotThereIsAnError) {
    EXPECT_THROW(validate::validateFolder(QStringLiteral("/nao/existe/pasta")), Error);
}

} // namespace
