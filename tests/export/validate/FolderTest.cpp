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

#include <functional>
#ifndef Q_OS_WIN
#include <unistd.h>
#endif

using namespace sigap;
using namespace sigap::test;

namespace {

// A file of the layout with the given rows, tags from the catalogue.
QByteArray fileOf(const char* listedName, const QList<QList<QByteArray>>& rows) {
    // Looks the layout up by its listed name and writes a file with its root and its tags in
    // catalogue order; each row must give values in that order.
    const FileLayout& l = layout(QString::fromLatin1(listedName));
    QList<QByteArray> tags;
    for (const Field& f : l.fields)
        tags << f.tag().toLatin1();
    return sigapFile(l.root.toLatin1(), tags, rows);
}

// Five values for the registry layouts used here: entity, month, exercise fixed at 2024, code and
// name.
QList<QByteArray> registryRow(const QByteArray& entity, const QByteArray& month,
                              const QByteArray& code, const QByteArray& name) {
    return {entity, month, "2024", code, name};
}

// A temporary folder that lives as long as the object; files are added by name and the folder is
// validated as a whole.
class Folder {
public:
    void add(const QString& name, const QByteArray& bytes) {
        writeFile(QDir(dir_.path()).filePath(name), bytes);
    }
    // Expecting no group's files unless told.
    validate::Report validate(int year = 0, std::array<bool, 4> groups = {}) const {
        // year 0 is the default and holds no month to an exercise, while year 2023 below raises
        // month problems.
        validate::Options o;
        o.year = year;
        o.groups = groups;
        return validate::validateFolder(dir_.path(), o);
    }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
};

// Finds a check by its name; on a miss it records a failure and returns an empty summary, so the
// test goes on.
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

    // The report is clean although an unknown file sits in the folder and checks were skipped for
    // want of files.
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

// Funcao.xml carries 1532 and 2024-12-31; SubFuncao.xml differs in the month of row 2 and
// Programa.xml in the entity of both rows, yet only its row 1 is expected.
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
    // With exercise 2023, every row's month, 2024-12-31 or 2024-11-30, falls outside it, and the
    // month check counts 4 problems.
    EXPECT_EQ(check(r, "Um mês de referência em todos os arquivos").problems, 4);
}

TEST(ValidateFolder, AFileReadOnlyInPartIsLeftOutOfTheChecksThatNeedIt) {
    Folder f;
    // Empenho.xml stops inside its first row, with a bare & in empNumero, so it is read only up to
    // row 1.
    f.add("Empenho.xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<Empenho>\r\n"
                         "<ElemEmpenho>\r\n<empNumero>1 & 2</empNumero>\r\n");
    f.add("Liquidacao.xml",
          fileOf("LIQUIDACAO.XML",
                 {{"1532", "2024-12-31", "2024000001", "2024000001001", "2024-05-02", "100.00", "+",
                   "HISTORICO", "", "11222333000181", "1/2024"}}));
    const validate::Report r = f.validate();
    expectProblems(r, {{"Empenho.xml", 1, "empNumero", "mal formado"}});
    // The check between the two files is skipped, naming Empenho.xml as unreadable instead of
    // comparing against a partial file.
    EXPECT_EQ(check(r, "Liquidações e empenhos").unreadable, QStringList{"Empenho.xml"});
    EXPECT_TRUE(validate::summaryLines(r).join(u'\n').contains(
        u"Liquidações e empenhos: não verificada, Empenho.xml não pôde ser lido até o fim"));
}

TEST(ValidateFolder, TwoFilesOfOneLayoutAreBothReadAndTheSecondIsReported) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "a Windows folder cannot hold two names that differ only in letter case";
#endif
    Folder f;
    const QByteArray bytes = fileOf("FUNCAO.XML", {registryRow("1532", "2024-12-31", "04", "A")});
    // Both names stand for the FUNCAO.XML layout; both are read, and one problem names the pair.
    f.add("FUNCAO.XML", bytes);
    f.add("Funcao.xml", bytes);
    const validate::Report r = f.validate();
    expectProblems(r, {{"Funcao.xml", 0, "",
                        "Funcao.xml e FUNCAO.XML estão na pasta, dois arquivos FUNCAO.XML"}});
    EXPECT_EQ(r.files.size(), 2);
}

// A folder with no SIGAP file to read is the wrong folder, not a clean one.
TEST(ValidateFolder, AFolderWithoutSigapFilesIsAnErrorNamingIt) {
    const struct {
        const char* name;
        std::function<void(Folder&)> fill;
    } cases[] = {
        {"empty", [](Folder&) {}},
        {"only unknown files",
         [](Folder& f) {
             f.add("leiame.txt", "notas");
             f.add("Funcao.xml.bak", "x");
         }},
        {"only a subfolder named as a file",
         [](Folder& f) { ASSERT_TRUE(QDir(f.path()).mkdir(QStringLiteral("Funcao"))); }},
    };
    // The three cases are nothing, files whose names match no layout, and a subfolder named
    // Funcao; even with every group expected, each throws an Error naming the folder rather than
    // listing absent files.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        c.fill(f);
        try {
            f.validate(0, {true, true, true, true});
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(e.message(), QStringLiteral("A pasta %1 não tem nenhum arquivo do SIGAP")
                                       .arg(QDir::toNativeSeparators(f.path())));
        }
    }
    // A folder that does not exist is an Error too, with the default options.
    EXPECT_THROW(validate::validateFolder(QStringLiteral("/nao/existe/pasta")), Error);
}

TEST(ValidateFolder, AFolderThatCannotBeReadIsAnErrorNamingIt) {
#ifdef Q_OS_WIN
    GTEST_SKIP() << "permissions do not keep a folder from being listed";
#else
    // The superuser reads a folder without read permission, so the error could not happen.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser reads every folder";
#endif
    Folder f;
    f.add("Funcao.xml", fileOf("FUNCAO.XML", {registryRow("1532", "2024-12-31", "04", "ADM")}));
    // Only write permission is left, so the folder cannot be listed.
    ASSERT_TRUE(QFile::setPermissions(f.path(), QFileDevice::WriteOwner));
    try {
        f.validate();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Não foi possível ler a pasta %1: ")
                                               .arg(QDir::toNativeSeparators(f.path()))))
            << e.message().toStdString();
    }
    // Read, write and search are given back so the temporary folder can be removed when f is
    // destroyed.
    QFile::setPermissions(f.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Every file of the expected groups is there, or named and counted.
TEST(ValidateFolder, AnAbsentFileOfTheGroupsIsAProblem) {
    Folder f;
    f.add("Funcao.xml", fileOf("FUNCAO.XML", {registryRow("1532", "2024-12-31", "04", "ADM")}));
    // The eight files of the second group, in the order r.absent lists them.
    const QStringList complementares = {"ORGAO.XML",
                                        "UNIDADEORCAMENTARIA.XML",
                                        "SUBFUNCAO.XML",
                                        "PROGRAMA.XML",
                                        "PROJETOATIVIDADEOPERACAOESPECIAL.XML",
                                        "RUBRICADESPESA.XML",
                                        "RECURSOVINCULADO.XML",
                                        "CREDOR.XML"};
    const struct {
        const char* name;
        std::array<bool, 4> groups;
        int year;
        qsizetype absent;
        qsizetype others; // the month of the file outside the exercise
    } cases[] = {
        {"no group", {}, 0, 0, 0},
        {"complementares", {false, true, false, false}, 0, 8, 0},
        {"every group", {true, true, true, true}, 0, 26, 0},
        // Two files of the negócios came in 2011.
        {"negócios before 2011", {true, false, false, false}, 2010, 10, 1},
        {"negócios from 2011", {true, false, false, false}, 2024, 12, 0},
    };
    // Absent files grow with the groups: 8 for the second group, 26 for all four; for the first
    // group the count depends on the year, 10 for 2010 against 12 for 2024, and in 2010 the
    // December 2024 month adds one more problem.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const validate::Report r = f.validate(c.year, c.groups);
        EXPECT_EQ(r.absent.size(), c.absent);
        // problemCount and the listed problems agree because these counts are far below
        // kListedPerFile.
        EXPECT_EQ(r.problemCount(), c.absent + c.others);
        EXPECT_EQ(r.problems.size(), c.absent + c.others);
        EXPECT_EQ(r.clean(), c.absent + c.others == 0);
    }

    const validate::Report r = f.validate(0, {false, true, false, false});
    EXPECT_EQ(r.absent, complementares);
    QList<Found> expected;
    for (const QString& name : complementares)
        expected.append(
            {layout(name).fileName(), 0, "", "arquivo ausente: falta na pasta o " + name});
    expectProblems(r, expected);
    // The first problem carries the advice to generate the complementary files of the month again.
    EXPECT_EQ(r.problems.first().fix,
              u"Gere os Arquivos Complementares do mês no Gerador de Arquivos XML para o SIGAP");
    const QString summary = validate::summaryLines(r).join(u'\n');
    EXPECT_TRUE(summary.contains(u"  Orgao.xml (ORGAO.XML): ausente")) << summary.toStdString();
    EXPECT_TRUE(summary.contains(u"Total: 8 problemas em 1 arquivo SIGAP; 8 arquivos ausentes"))
        << summary.toStdString();
}

// A check across files points at the line of the value it could not match.
TEST(ValidateFolder, ProblemsAcrossFilesCarryTheirLine) {
    Folder f;
    f.add("Funcao.xml", fileOf("FUNCAO.XML", {registryRow("1532", "2024-12-31", "04", "ADM"),
                                              registryRow("1533", "2024-12-31", "10", "SAUDE")}));
    const validate::Report r = f.validate();
    expectProblems(r, {{"Funcao.xml", 2, "funCodigoEntidade", "1533 difere de 1532"}});
    EXPECT_EQ(r.problems.first().line, 11);
}

} // namespace
