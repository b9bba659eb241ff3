// The December export of the demo validates clean; changed one way per case,
// each change is found at its file, row and field, and nothing else is.
#include "data/Win1252.h"
#include "db/DemoExport.h"
#include "export/validate/Validation.h"
#include "support/SigapFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace sigap;
using namespace sigap::test;

namespace {

class ValidateDemoTest : public OwnDemoTest<ValidateDemoTest> {
public:
    static void SetUpTestSuite() {
        OwnDemoTest<ValidateDemoTest>::SetUpTestSuite();
        run_ = std::make_unique<DecemberExport>(demo_->ini, QStringLiteral("01"));
    }
    static void TearDownTestSuite() { run_.reset(); }

protected:
    static QString exported() { return run_->out.path(); }
    static inline std::unique_ptr<DecemberExport> run_;
};

// The export's folder copied, with one file replaced by `change` of its bytes.
struct Changed {
    QTemporaryDir dir;

    Changed(const QString& from, const QString& file,
            const std::function<QByteArray(const QByteArray&)>& change) {
        const QDir source(from);
        for (const QString& name : source.entryList(QDir::Files)) {
            QByteArray bytes = readFile(source.filePath(name));
            if (name.compare(file, Qt::CaseInsensitive) == 0) bytes = change(bytes);
            writeFile(QDir(dir.path()).filePath(name), bytes);
        }
    }
};

validate::Options inExercise(int year) {
    validate::Options o;
    o.year = year;
    return o;
}

QString fileName(const QString& listedName) {
    return layout(listedName).fileName();
}

// The rows (from 1) of a written file whose tag holds the value.
QList<qint64> rowsWith(const QString& folder, const QString& listedName, const QString& tag,
                       const QString& value) {
    const Parsed p = parse(QDir(folder).filePath(fileName(listedName)));
    QList<qint64> rows;
    for (qsizetype r = 0; r < p.records.size(); ++r)
        if (p.records[r].value(tag) == value) rows << r + 1;
    return rows;
}

// Both entities: only the câmara sends its councillors' subsidies.
TEST_F(ValidateDemoTest, TheDecemberExportsAreClean) {
    const DecemberExport camara(demo_->ini, QStringLiteral("02"));
    for (const DecemberExport* run : {static_cast<const DecemberExport*>(run_.get()), &camara}) {
        ASSERT_NE(run->result.outcome, ExportResult::Outcome::Failed) << run->result.message;
        const validate::Report r = validate::validateFolder(run->out.path(), inExercise(2024));
        expectProblems(r, {});
        EXPECT_EQ(r.files.size(), catalogue().size());
        EXPECT_TRUE(r.unknownFiles.isEmpty()) << r.unknownFiles.join(u' ');
        for (const validate::CheckSummary& c : r.checks)
            EXPECT_FALSE(c.skipped()) << c.name;
        for (const validate::FileSummary& f : r.files)
            EXPECT_TRUE(f.readable) << f.file;
    }
    EXPECT_GT(
        parse(QDir(camara.out.path()).filePath(fileName("SUBSIDIOVEREADORES.XML"))).records.size(),
        0);
}

TEST_F(ValidateDemoTest, EachChangeIsFoundAtItsFileRowAndField) {
    const QString empenho = fileName("EMPENHO.XML"), liquidacao = fileName("LIQUIDACAO.XML"),
                  pagamento = fileName("PAGAMENTO.XML"), credor = fileName("CREDOR.XML"),
                  receita = fileName("RECEITA.XML");

    // The creditor of the first commitment, and every commitment of it.
    const Parsed commitments = parse(QDir(exported()).filePath(empenho));
    ASSERT_GT(commitments.records.size(), 6);
    const QString cnpj = commitments.records[0].value("empCnpjCpf");
    QList<Found> withoutCreditor;
    for (qint64 row : rowsWith(exported(), "EMPENHO.XML", "empCnpjCpf", cnpj))
        withoutCreditor.append({empenho, row, "empCnpjCpf", "credor " + cnpj + " não está"});

    // Saved as UTF-8: every field with a character beyond ASCII is named.
    const Parsed revenue = parse(QDir(exported()).filePath(receita));
    QList<Found> utf8;
    for (qsizetype r = 0; r < revenue.records.size(); ++r)
        for (const Field& f : layout("RECEITA.XML").fields) {
            const QString v = revenue.records[r].value(f.tag());
            if (std::any_of(v.cbegin(), v.cend(), [](QChar c) { return c.unicode() >= 0x80; }))
                utf8.append({receita, r + 1, f.tag(), "UTF-8"});
        }
    ASSERT_FALSE(utf8.isEmpty()) << "the demo's revenue names have accents";

    const struct {
        const char* name;
        QString file;
        std::function<QByteArray(const QByteArray&)> change;
        QList<Found> expected;
    } cases[] = {
        {"a tag removed",
         empenho,
         [](const QByteArray& b) { return removeField(b, "Empenho", 3, "empHistorico"); },
         {{empenho, 3, "empHistorico", "ausente"}}},
        {"two tags swapped",
         liquidacao,
         [](const QByteArray& b) {
             return swapFields(b, "Liquidacao", 2, "liqSinal", "liqHistoricoLiquidacao");
         },
         {{liquidacao, 2, "liqHistoricoLiquidacao", "fora de ordem"}}},
        {"a date 2024-13-01",
         pagamento,
         [](const QByteArray& b) {
             return setField(b, "Pagamento", 4, "pagDataPagamento", "2024-13-01");
         },
         {{pagamento, 4, "pagDataPagamento", "\"2024-13-01\" inválida"}}},
        {"a value 12,50",
         empenho,
         [](const QByteArray& b) { return setField(b, "Empenho", 2, "empValor", "12,50"); },
         {{empenho, 2, "empValor", "\"12,50\" inválido"}}},
        {"a text too long",
         credor,
         [](const QByteArray& b) {
             return setField(b, "Credor", 5, "creEndereco", QByteArray(51, 'R'));
         },
         {{credor, 5, "creEndereco", "51 caracteres; o máximo é 50"}}},
        {"a required field empty",
         empenho,
         [](const QByteArray& b) { return setField(b, "Empenho", 4, "empProcesso", ""); },
         {{empenho, 4, "empProcesso", "obrigatório"}}},
        {"a commitment number changed in LIQUIDACAO.XML",
         liquidacao,
         [](const QByteArray& b) {
             return setField(b, "Liquidacao", 6, "liqEmpenhoNumero", "2024999999");
         },
         {{liquidacao, 6, "liqEmpenhoNumero", "empenho 2024999999 não está em EMPENHO.XML"}}},
        {"a creditor removed from CREDOR.XML", credor,
         [&](const QByteArray& b) {
             const qint64 row = rowsWith(exported(), "CREDOR.XML", "creCNPJCPF", cnpj).value(0);
             const Span s = rowSpan(b, "Credor", row);
             return b.left(s.from) + b.mid(s.to);
         },
         withoutCreditor},
        {"a file saved as UTF-8", receita,
         [](const QByteArray& b) { return win1252::decode(b).toUtf8(); }, utf8},
        {"a control character",
         empenho,
         [](const QByteArray& b) {
             return editRow(b, "Empenho", 5, [](QByteArray& t) {
                 t.insert(t.indexOf("<empHistorico>") + 16, '\x07');
             });
         },
         {{empenho, 5, "empHistorico", "0x07"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Changed changed(exported(), c.file, c.change);
        expectProblems(validate::validateFolder(changed.dir.path(), inExercise(2024)), c.expected);
    }
}

} // namespace
