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

// Suite fixture shared by every test below: two December exports, one for entity "01" and one for
// entity "02", built once per suite. The tests only read these folders; each change is made on a
// copy made by Changed.
class ValidateDemoTest : public OwnDemoTest<ValidateDemoTest> {
public:
    static void SetUpTestSuite() {
        // The base setup runs first because both exports below read demo_->ini.
        OwnDemoTest<ValidateDemoTest>::SetUpTestSuite();
        run_ = std::make_unique<DecemberExport>(demo_->ini, QStringLiteral("01"));
        camara_ = std::make_unique<DecemberExport>(demo_->ini, QStringLiteral("02"));
    }
    static void TearDownTestSuite() {
        // Releasing both exports here keeps them alive across every test of the suite, not per
        // test.
        run_.reset();
        camara_.reset();
    }

protected:
    // Output folder of entity "01". Most cases copy from here; only the councillor-subsidy case
    // uses camara_.
    static QString exported() { return run_->out.path(); }
    static inline std::unique_ptr<DecemberExport> run_;
    static inline std::unique_ptr<DecemberExport> camara_; // the one with councillors
};

// The export's folder copied, with one file replaced by `change` of its bytes
// (left out when the change gives a null array).
struct Changed {
    // QTemporaryDir removes itself by default when it is destroyed, so each case's copy is gone
    // once its Changed goes out of scope.
    QTemporaryDir dir;

    // Copies only the plain files of `from` (QDir::Files, not subfolders) into dir, passing the
    // one matching `file` through `change` on the way.
    Changed(const QString& from, const QString& file,
            const std::function<QByteArray(const QByteArray&)>& change) {
        const QDir source(from);
        for (const QString& name : source.entryList(QDir::Files)) {
            QByteArray bytes = readFile(source.filePath(name));
            // The comparison ignores case, so a name from fileName() still matches whatever case
            // the export used on disk.
            if (name.compare(file, Qt::CaseInsensitive) == 0) bytes = change(bytes);
            // isNull, not isEmpty: a change that returns a non-null empty array still writes an
            // empty file, while a default-constructed QByteArray leaves the file out of the copy.
            if (!bytes.isNull()) writeFile(QDir(dir.path()).filePath(name), bytes);
        }
    }
};

// Every case validates against exercise 2024; the other options keep their defaults.
validate::Options inExercise(int year) {
    validate::Options o;
    o.year = year;
    return o;
}

// Maps a catalogue's listed name, such as "EMPENHO.XML", to the file name its layout gives for the
// file on disk.
QString fileName(const QString& listedName) {
    return layout(listedName).fileName();
}

// The rows (from 1) of a written file whose tag holds the value.
QList<qint64> rowsWith(const QString& folder, const QString& listedName, const QString& tag,
                       const QString& value) {
    // Matching is exact string equality. Rows are returned counted from 1 so they compare directly
    // with the rows in Found. The list is empty when no record holds the value.
    const Parsed p = parse(QDir(folder).filePath(fileName(listedName)));
    QList<qint64> rows;
    for (qsizetype r = 0; r < p.records.size(); ++r)
        if (p.records[r].value(tag) == value) rows << r + 1;
    return rows;
}

// The rows (from 1) of a parsed file whose tags hold the values, in order.
QList<qint64> rowsWhere(const Parsed& p, const QStringList& tags, const QStringList& values) {
    // `values` must have at least as many entries as `tags`, since it is indexed by the same i.
    // With no tags, `all` stays true and every row matches.
    QList<qint64> rows;
    for (qsizetype r = 0; r < p.records.size(); ++r) {
        bool all = true;
        // The loop stops at the first tag that differs, through `&& all`.
        for (qsizetype i = 0; i < tags.size() && all; ++i)
            all = p.records[r].value(tags[i]) == values[i];
        if (all) rows << r + 1;
    }
    return rows;
}

// The same CPF or CNPJ with its last check digit wrong.
QByteArray wrongDigit(const QString& taxpayer) {
    QByteArray b = taxpayer.toLatin1();
    // Only the last character changes, so length and position stay the same. For example "...45"
    // becomes "...46", and a final '9' wraps to '0' instead of becoming ':'.
    b.back() = b.back() == '9' ? '0' : char(b.back() + 1);
    return b;
}

// Row `row` written a second time right after itself.
QByteArray rowTwice(const QByteArray& bytes, const QByteArray& root, qsizetype row) {
    // Example: if row 1 spans bytes [100,180), the result is the first 180 bytes, then bytes
    // 100..179 again, then everything from 180 on. The copy therefore becomes row `row`+1, which
    // is why the expected rows below are 2 and 4.
    const Span s = rowSpan(bytes, root, row);
    return bytes.left(s.to) + bytes.mid(s.from, s.to - s.from) + bytes.mid(s.to);
}

// Both entities: only the câmara sends its councillors' subsidies.
TEST_F(ValidateDemoTest, TheDecemberExportsAreClean) {
    const DecemberExport& camara = *camara_;
    // The cast gives both elements the same type, const DecemberExport*. Otherwise run_.get()
    // (non-const) and &camara (const) could not form one braced initializer list.
    for (const DecemberExport* run : {static_cast<const DecemberExport*>(run_.get()), &camara}) {
        // ASSERT stops this test here, so a failed export is reported by its message instead of by
        // a pile of validation problems.
        ASSERT_NE(run->result.outcome, ExportResult::Outcome::Failed) << run->result.message;
        const validate::Report r = validate::validateFolder(run->out.path(), inExercise(2024));
        // An empty expected list: the untouched export must yield no problem at all.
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

// Each case copies the clean export, changes one file one way, and expects exactly the listed
// problems and nothing else.
TEST_F(ValidateDemoTest, EachChangeIsFoundAtItsFileRowAndField) {
    const QString empenho = fileName("EMPENHO.XML"), liquidacao = fileName("LIQUIDACAO.XML"),
                  pagamento = fileName("PAGAMENTO.XML"), credor = fileName("CREDOR.XML"),
                  receita = fileName("RECEITA.XML");

    // The creditor of the first commitment, and every commitment and
    // liquidation of it.
    const Parsed commitments = parse(QDir(exported()).filePath(empenho));
    // The cases below edit commitment rows up to 5 and liquidation row 6, so both files need more
    // than six records.
    ASSERT_GT(commitments.records.size(), 6);
    // The first commitment's creditor is the one the "creditor removed" case deletes from
    // CREDOR.XML.
    const QString cnpj = commitments.records[0].value("empCnpjCpf");
    QList<Found> withoutCreditor;
    // Once that creditor is gone, every commitment and liquidation that names it must be reported,
    // each at its own row.
    for (qint64 row : rowsWith(exported(), "EMPENHO.XML", "empCnpjCpf", cnpj))
        withoutCreditor.append({empenho, row, "empCnpjCpf", "credor " + cnpj + " não está"});
    for (qint64 row : rowsWith(exported(), "LIQUIDACAO.XML", "liqCnpjCpf", cnpj))
        withoutCreditor.append({liquidacao, row, "liqCnpjCpf", "credor " + cnpj + " não está"});

    // The sixth liquidation under a commitment that is not there: its
    // documents and payments lose it too, unless another row has its key.
    const Parsed liquidations = parse(QDir(exported()).filePath(liquidacao));
    ASSERT_GT(liquidations.records.size(), 6);
    // Index 5 is row 6, the liquidation whose commitment number is replaced below.
    const QStringList key6 = {liquidations.records[5].value("liqEmpenhoNumero"),
                              liquidations.records[5].value("liqNumeroLiquidacao")};
    QList<Found> sixthLost = {
        {liquidacao, 6, "liqEmpenhoNumero", "empenho 2024999999 não está em EMPENHO.XML"}};
    // If another liquidation shares this key, documents and payments still find a match after the
    // change, so only the changed row itself is expected.
    if (rowsWhere(liquidations, {"liqEmpenhoNumero", "liqNumeroLiquidacao"}, key6).size() == 1) {
        const QString lost = "liquidação " + key6[1] + " do empenho " + key6[0] + " não está";
        const QString comprovante = fileName("COMPROVANTELIQUIDACAO.XML");
        for (qint64 row : rowsWhere(parse(QDir(exported()).filePath(comprovante)),
                                    {"cliEmpenhoNumero", "cliNumeroLiquidacao"}, key6))
            sixthLost.append({comprovante, row, "cliNumeroLiquidacao", lost});
        for (qint64 row : rowsWhere(parse(QDir(exported()).filePath(pagamento)),
                                    {"pagEmpenhoNumero", "pagNumeroLiquidacao"}, key6))
            sixthLost.append({pagamento, row, "pagNumeroLiquidacao", lost});
    }

    // Saved as UTF-8: every field with a character beyond ASCII is named.
    const Parsed revenue = parse(QDir(exported()).filePath(receita));
    // In Windows-1252 a character such as 'ç' is the single byte 0xE7; in UTF-8 it is the two
    // bytes 0xC3 0xA7. So every field holding a character at or above 0x80 is expected to be
    // flagged after re-encoding.
    QList<Found> utf8;
    for (qsizetype r = 0; r < revenue.records.size(); ++r)
        for (const Field& f : layout("RECEITA.XML").fields) {
            const QString v = revenue.records[r].value(f.tag());
            if (std::any_of(v.cbegin(), v.cend(), [](QChar c) { return c.unicode() >= 0x80; }))
                utf8.append({receita, r + 1, f.tag(), "UTF-8"});
        }
    // Without such characters the UTF-8 case would expect nothing and prove nothing.
    ASSERT_FALSE(utf8.isEmpty()) << "the demo's revenue names have accents";

    // Each case gives the file to change, the change itself, and every problem the validation must
    // report for it.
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
             // After the swap, the field that now comes first out of place is the one reported.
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
             // 51 characters: one over the 50-character limit in the expected message.
             return setField(b, "Credor", 5, "creEndereco", QByteArray(51, 'R'));
         },
         {{credor, 5, "creEndereco", "51 caracteres; o máximo é 50"}}},
        {"a required field empty",
         empenho,
         [](const QByteArray& b) { return setField(b, "Empenho", 4, "empProcesso", ""); },
         {{empenho, 4, "empProcesso", "obrigatório"}}},
        {"a commitment number changed in LIQUIDACAO.XML", liquidacao,
         [](const QByteArray& b) {
             // 2024999999 is a commitment number absent from EMPENHO.XML; the expected problems
             // are sixthLost.
             return setField(b, "Liquidacao", 6, "liqEmpenhoNumero", "2024999999");
         },
         sixthLost},
        {"a creditor removed from CREDOR.XML", credor,
         [&](const QByteArray& b) {
             // The creditor's row is looked up in the unchanged export. Cutting bytes s.from to
             // s.to drops exactly that one record.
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
                 // "<empHistorico>" is 14 characters long, so +16 places BEL (0x07) after the
                 // second character of the value, inside the field text.
                 t.insert(t.indexOf("<empHistorico>") + 16, '\x07');
             });
         },
         {{empenho, 5, "empHistorico", "0x07"}}},
    };
    // SCOPED_TRACE labels any failure with the case's name. Each case starts again from a fresh
    // copy, so the changes never add up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Changed changed(exported(), c.file, c.change);
        expectProblems(validate::validateFolder(changed.dir.path(), inExercise(2024)), c.expected);
    }
}

// Single changes the checks must each find: whole keys between the files,
// check digits of every CPF and CNPJ, creditors, repeated rows, the line
// layout, a missing file.
TEST_F(ValidateDemoTest, EachSingleChangeIsFound) {
    const QDir out(exported());
    const auto parsed = [&](const char* listedName) {
        return parse(out.filePath(fileName(QString::fromLatin1(listedName))));
    };
    const QString empenho = fileName("EMPENHO.XML"), liquidacao = fileName("LIQUIDACAO.XML"),
                  comprovante = fileName("COMPROVANTELIQUIDACAO.XML"),
                  pagamento = fileName("PAGAMENTO.XML"),
                  financeiro = fileName("PAGAMENTOFINANCEIRO.XML"),
                  unidade = fileName("UNIDADEORCAMENTARIA.XML"),
                  balancete = fileName("BALANCETEVERIFICACAO.XML"),
                  subsidio = fileName("SUBSIDIOVEREADORES.XML"), credor = fileName("CREDOR.XML"),
                  recurso = fileName("RECURSOVINCULADO.XML");
    const Parsed emp = parsed("EMPENHO.XML"), liq = parsed("LIQUIDACAO.XML"),
                 cli = parsed("COMPROVANTELIQUIDACAO.XML"), pag = parsed("PAGAMENTO.XML"),
                 pfi = parsed("PAGAMENTOFINANCEIRO.XML"), uor = parsed("UNIDADEORCAMENTARIA.XML"),
                 cre = parsed("CREDOR.XML");
    ASSERT_GT(cli.records.size(), 0);
    ASSERT_GT(pfi.records.size(), 0);
    const QStringList liqKey = {"liqEmpenhoNumero", "liqNumeroLiquidacao"};
    const QStringList pagKey = {"pagEmpenhoNumero", "pagNumeroLiquidacao", "pagNumeroPagamento"};
    const QStringList pfiKey = {"pfiEmpenhoNumero", "pfiNumeroLiquidacao", "pfiNumeroPagamento"};
    // `row` counts from 1, like the rows in Found, hence the row - 1 index.
    const auto valuesOf = [](const Parsed& p, qsizetype row, const QStringList& tags) {
        QStringList v;
        for (const QString& t : tags)
            v << p.records[row - 1].value(t);
        return v;
    };
    // A commitment other than `e` under which `liquidation` is no liquidation.
    const auto otherCommitment = [&](const QString& e, const QString& liquidation) {
        for (const QString& n : emp.values("empNumero"))
            if (n != e && rowsWhere(liq, liqKey, {n, liquidation}).isEmpty()) return n;
        ADD_FAILURE() << "no other commitment";
        return QString();
    };

    // A payment whose key only it holds, and the financial payments of it.
    qsizetype p = 1;
    // Moves from row 1 to the first payment whose full key appears only once. A shared key would
    // let another row satisfy the references that the change is meant to break.
    while (p < pag.records.size() && rowsWhere(pag, pagKey, valuesOf(pag, p, pagKey)).size() > 1)
        ++p;
    const QStringList pk = valuesOf(pag, p, pagKey); // commitment, liquidation, payment
    QList<Found> financialOfP;
    // Every financial payment naming this payment's key is expected to lose it once the payment's
    // commitment changes.
    for (qint64 row : rowsWhere(pfi, pfiKey, pk))
        financialOfP.append({financeiro, row, "pfiNumeroPagamento",
                             "pagamento " + pk[2] + " da liquidação " + pk[1] + " do empenho " +
                                 pk[0] + " não está em PAGAMENTO.XML"});
    const QString otherForP = otherCommitment(pk[0], pk[1]);

    const QStringList ck = valuesOf(cli, 1, {"cliEmpenhoNumero", "cliNumeroLiquidacao"});
    const QString otherForC = otherCommitment(ck[0], ck[1]);
    const QStringList fk = valuesOf(pfi, 1, pfiKey);
    QString otherForF, otherLiquidation;
    for (const QString& n : emp.values("empNumero"))
        if (n != fk[0] && rowsWhere(pag, pagKey, {n, fk[1], fk[2]}).isEmpty()) {
            otherForF = n;
            break;
        }
    for (const QString& l : liq.values("liqNumeroLiquidacao"))
        if (l != fk[1] && rowsWhere(pag, pagKey, {fk[0], l, fk[2]}).isEmpty()) {
            otherLiquidation = l;
            break;
        }
    ASSERT_FALSE(otherForF.isEmpty());
    ASSERT_FALSE(otherLiquidation.isEmpty());

    const QString empTaxpayer = emp.records[0].value("empCnpjCpf");
    const QString liqTaxpayer = liq.records[0].value("liqCnpjCpf");
    const QByteArray absentCpf = "52998224725";
    // The only problem expected for this CPF is its absence from CREDOR.XML, so it must not be
    // present there and its check digits must pass.
    ASSERT_TRUE(cre.values("creCNPJCPF").indexOf(QString::fromLatin1(absentCpf)) < 0);
    // Body 98 must not exist, so moving a commitment to it leaves its unit without a match.
    ASSERT_TRUE(uor.values("uorCodigoOrgao").indexOf(QStringLiteral("98")) < 0);
    const QString unit1 = emp.records[0].value("empCodigoUnidadeOrcamentaria");

    const struct {
        const char* name;
        QString folder;
        QString file;
        std::function<QByteArray(const QByteArray&)> change;
        QList<Found> expected;
    } cases[] = {
        {"a payment's commitment changed to one in no file", exported(), pagamento,
         [&](const QByteArray& b) {
             // The payment loses its commitment and its liquidation, and its financial payments
             // lose the payment.
             return setField(b, "Pagamento", p, "pagEmpenhoNumero", "2024999999");
         },
         QList<Found>{
             {pagamento, p, "pagEmpenhoNumero", "empenho 2024999999 não está em EMPENHO.XML"},
             {pagamento, p, "pagNumeroLiquidacao",
              "liquidação " + pk[1] + " do empenho 2024999999 não está em LIQUIDACAO.XML"}} +
             financialOfP},
        {"a payment's commitment changed to another commitment's", exported(), pagamento,
         [&](const QByteArray& b) {
             // The commitment exists this time, so only the liquidation and the financial payments
             // are expected.
             return setField(b, "Pagamento", p, "pagEmpenhoNumero", otherForP.toLatin1());
         },
         QList<Found>{
             {pagamento, p, "pagNumeroLiquidacao",
              "liquidação " + pk[1] + " do empenho " + otherForP + " não está em LIQUIDACAO.XML"}} +
             financialOfP},
        {"a liquidation document's commitment changed to another commitment's",
         exported(),
         comprovante,
         [&](const QByteArray& b) {
             return setField(b, "ComprovanteLiquidacao", 1, "cliEmpenhoNumero",
                             otherForC.toLatin1());
         },
         {{comprovante, 1, "cliNumeroLiquidacao",
           "liquidação " + ck[1] + " do empenho " + otherForC + " não está em LIQUIDACAO.XML"}}},
        {"a financial payment's commitment changed to another commitment's",
         exported(),
         financeiro,
         [&](const QByteArray& b) {
             return setField(b, "PagamentoFinanceiro", 1, "pfiEmpenhoNumero", otherForF.toLatin1());
         },
         {{financeiro, 1, "pfiNumeroPagamento",
           "pagamento " + fk[2] + " da liquidação " + fk[1] + " do empenho " + otherForF +
               " não está em PAGAMENTO.XML"}}},
        {"a financial payment naming another liquidation",
         exported(),
         financeiro,
         [&](const QByteArray& b) {
             return setField(b, "PagamentoFinanceiro", 1, "pfiNumeroLiquidacao",
                             otherLiquidation.toLatin1());
         },
         {{financeiro, 1, "pfiNumeroPagamento",
           "pagamento " + fk[2] + " da liquidação " + otherLiquidation + " do empenho " + fk[0] +
               " não está em PAGAMENTO.XML"}}},
        {"a wrong check digit in empCnpjCpf",
         exported(),
         empenho,
         [&](const QByteArray& b) {
             // The changed number is both invalid and no longer any creditor's, so two problems
             // are expected at the same field.
             return setField(b, "Empenho", 1, "empCnpjCpf", wrongDigit(empTaxpayer));
         },
         {{empenho, 1, "empCnpjCpf", "com dígitos verificadores errados"},
          {empenho, 1, "empCnpjCpf", "não está em CREDOR.XML"}}},
        {"a wrong check digit in liqCnpjCpf",
         exported(),
         liquidacao,
         [&](const QByteArray& b) {
             return setField(b, "Liquidacao", 1, "liqCnpjCpf", wrongDigit(liqTaxpayer));
         },
         {{liquidacao, 1, "liqCnpjCpf", "com dígitos verificadores errados"},
          {liquidacao, 1, "liqCnpjCpf", "não está em CREDOR.XML"}}},
        {"a wrong check digit in uorCNPJ",
         exported(),
         unidade,
         [&](const QByteArray& b) {
             // A unit's CNPJ is checked for its digits only; no creditor lookup is expected here.
             return setField(b, "UnidadeOrcamentaria", 1, "uorCNPJ",
                             wrongDigit(uor.records[0].value("uorCNPJ")));
         },
         {{unidade, 1, "uorCNPJ", "CNPJ"}}},
        {"a wrong check digit in subCPF",
         camara_->out.path(),
         subsidio,
         [&](const QByteArray& b) {
             // Entity "01" writes no councillor subsidies, so this case takes its row from the
             // câmara's export. It parses the file from that export's own folder.
             const Parsed sub = parse(QDir(camara_->out.path()).filePath(subsidio));
             return setField(b, "SubsidioVereadores", 1, "subCPF",
                             wrongDigit(sub.records.value(0).value("subCPF")));
         },
         {{subsidio, 1, "subCPF", "CPF"}}},
        {"a liquidation's creditor not in CREDOR.XML",
         exported(),
         liquidacao,
         [&](const QByteArray& b) { return setField(b, "Liquidacao", 1, "liqCnpjCpf", absentCpf); },
         {{liquidacao, 1, "liqCnpjCpf", "credor 52998224725 não está em CREDOR.XML"}}},
        {"a commitment under another body",
         exported(),
         empenho,
         [&](const QByteArray& b) { return setField(b, "Empenho", 1, "empCodigoOrgao", "98"); },
         {{empenho, 1, "empCodigoUnidadeOrcamentaria",
           "unidade orçamentária " + unit1 + " do órgão 98 não está em UNIDADEORCAMENTARIA.XML"}}},
        {"a payment written twice",
         exported(),
         pagamento,
         [](const QByteArray& b) { return rowTwice(b, "Pagamento", 1); },
         {{pagamento, 2, "", "registro igual ao registro 1"}}},
        {"a verification-balance row written twice",
         exported(),
         balancete,
         [](const QByteArray& b) { return rowTwice(b, "BalanceteVerificacao", 3); },
         {{balancete, 4, "", "registro igual ao registro 3"}}},
        {"a blank line",
         exported(),
         empenho,
         [](const QByteArray& b) { return QByteArray(b).insert(b.indexOf('\n') + 1, "\r\n"); },
         {{empenho, 0, "", "1 linha(s) em branco; a primeira é a linha 2"}}},
        {"an indented line",
         exported(),
         empenho,
         [](const QByteArray& b) { return QByteArray(b).insert(b.indexOf("<empNumero>"), ' '); },
         {{empenho, 0, "", "começando com espaço ou tabulação"}}},
        {"a file removed",
         exported(),
         recurso,
         [](const QByteArray&) { return QByteArray(); },
         {{recurso, 0, "", "arquivo ausente: falta na pasta o RECURSOVINCULADO.XML"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Changed changed(c.folder, c.file, c.change);
        const validate::Report r = validate::validateFolder(changed.dir.path(), inExercise(2024));
        expectProblems(r, c.expected);
        // Each problem across files points at its line.
        for (const validate::Problem& problem : r.problems) {
            // Only problems tied to a record (row > 0) must carry a line; problems about the whole
            // file have row 0 and are exempt.
            if (problem.row > 0) {
                EXPECT_GT(problem.line, 0) << problem.description.toStdString();
            }
        }
    }
}

} // namespace
