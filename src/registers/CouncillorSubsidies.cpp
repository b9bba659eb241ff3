/*
 * Edits the councillor subsidy file, a RecordSet saved to and loaded from the data folder with no
 * database table behind it. Each save goes through normalised, which copies every field and cleans
 * the codes, CPF and name. When confirming, it also checks required fields and amounts, throwing a
 * Refusal at the first bad row before anything is written. write then saves the rows and reloads
 * the set from the file, showing any Error. Confirm, delete and duplicate differ only in the rows
 * they pass and how much is normalised.
 */
#include "registers/CouncillorSubsidies.h"

#include "data/CouncillorFile.h"
#include "data/Error.h"
#include "export/files/Formatting.h"

namespace sigap::params {
namespace {

using Icon = UserPort::Icon;

const QString kEntidade = QStringLiteral("subCodigoEntidade");
const QString kReferencia = QStringLiteral("subMesAnoReferencia");
const QString kNome = QStringLiteral("subNomeVereador");
const QString kCpf = QStringLiteral("subCPF");
const QString kMensal = QStringLiteral("subMensal");
const QString kExtra = QStringLiteral("subExtraordinario");
const QString kTotal = QStringLiteral("subTotal");

const QString kSaved = QStringLiteral("Arquivo Salvo com Sucesso!");
const QString kNotWritten = QStringLiteral("\rO arquivo não foi gravado.");

// A row the confirmation cannot store; the message names the row and field.
struct Refusal {
    QString text;
};

// campo "Subsídio Mensal" do registro 2
QString where(qsizetype row, const QString& field) {
    // Rows count from zero, so row 1 is named "registro 2".
    return QStringLiteral("campo \"%1\" do registro %2").arg(councillorTitle(field)).arg(row + 1);
}

// True when the field holds something; a refusal otherwise.
bool required(const RecordSet& rows, qsizetype row, const QString& field) {
    if (rows.text(row, field).trimmed().isEmpty())
        throw Refusal{QStringLiteral("O %1 deve ser preenchido.").arg(where(row, field)) +
                      kNotWritten};
    // Returns true only so it can lead a && chain, as the entity check in normalised does.
    return true;
}

[[noreturn]] void notANumber(const RecordSet& rows, qsizetype row, const QString& field) {
    throw Refusal{QStringLiteral("O valor \"%1\" do %2 não é um número.")
                      .arg(rows.text(row, field), where(row, field)) +
                  kNotWritten};
}

Amount amountOf(const RecordSet& rows, qsizetype row, const QString& field) {
    try {
        return subsidyAmount(rows.text(row, field));
    } catch (const Error&) {
        // A parse Error becomes a Refusal naming the row and field.
        notANumber(rows, row, field);
    }
}

// The codes and names as SIGAP takes them; the amounts too when asked.
RecordSet normalised(const RecordSet& rows, bool confirming) {
    RecordSet out(councillors::fields());
    for (qsizetype r = 0; r < rows.rowCount(); ++r) {
        const qsizetype n = out.appendRow();
        for (const Field& f : out.fields())
            out.setValue(n, f.name, rows.value(r, f.name));
        QString entidade = LimpaTexto(u'I', rows.text(r, kEntidade));
        if (confirming) {
            // A code that was typed but is left empty after LimpaTexto is refused as not a number;
            // a blank one is refused as missing.
            if (required(rows, r, kEntidade) && entidade.isEmpty()) notANumber(rows, r, kEntidade);
            // The export compares the code four digits wide.
            entidade = entidade.rightJustified(4, u'0');
            required(rows, r, kReferencia);
            const Amount mensal = amountOf(rows, r, kMensal);
            const Amount extra = amountOf(rows, r, kExtra);
            // Blank amounts come back as zero and are stored formatted, so a row with no subsidies
            // still gets a total.
            out.setValue(n, kMensal, FormataValor(mensal));
            out.setValue(n, kExtra, FormataValor(extra));
            // The sum of the two amounts stored, so that the file adds up.
            out.setValue(n, kTotal, FormataValor(mensal + extra));
        }
        // Without confirming, the code is only cleaned, not padded; when confirming, "12" is
        // stored as "0012" and a longer code is kept whole.
        out.setValue(n, kEntidade, entidade);
        out.setValue(n, kCpf, LimpaTexto(u'I', rows.text(r, kCpf)));
        out.setValue(n, kNome, LimpaTexto(u'C', rows.text(r, kNome)));
    }
    return out;
}

// Writes the rows and reads the file back into the set; a failure is shown
// and leaves the file as it was.
bool write(TableEditor& set, const RecordSet& rows, const QString& dataFolder, UserPort& port) {
    try {
        councillors::save(rows, dataFolder);
        // The set is reloaded from the file only after the save succeeds, so it shows what was
        // written.
        openCouncillors(set, dataFolder);
    } catch (const Error& e) {
        port.message(QStringLiteral("Erro"), e.message(), Icon::Error);
        return false;
    }
    return true;
}

} // namespace

TableEditor::Definition councillorSubsidies() {
    // No SELECT and no table; the fourth list names six fields and leaves out kTotal, which
    // normalised computes.
    return {QString(),
            QString(),
            {},
            {kEntidade, kReferencia, kNome, kCpf, kMensal, kExtra},
            councillors::fields()};
}

QString councillorTitle(const QString& field) {
    static const QHash<QString, QString> titles = {
        {kEntidade, QStringLiteral("Entidade TCE/RO")},
        {QStringLiteral("subMesAnoMovimento"), QStringLiteral("Último dia do Mês de Movimento")},
        {kReferencia, QStringLiteral("Último dia do Mês de Referência")},
        {kNome, QStringLiteral("Nome do Vereador")},
        {kCpf, QStringLiteral("CPF Vereador")},
        {kMensal, QStringLiteral("Subsídio Mensal")},
        {kExtra, QStringLiteral("Subsídio Extraordinário")},
        {kTotal, QStringLiteral("Total de Subsídios")},
    };
    // A field without a title, including any unknown name, is returned as it stands.
    return titles.value(field, field);
}

void openCouncillors(TableEditor& set, const QString& dataFolder) {
    set.load(councillors::load(dataFolder));
}

Amount subsidyAmount(const QString& typed) {
    QString t = typed.trimmed();
    if (t.isEmpty()) return Amount();
    // "1500.50" becomes "1500,50"; "1.500,50" becomes "1,500,50" and fails the parse below.
    t.replace(u'.', u',');
    // Two separators ("1.500,50") or anything else is not a number.
    if (!Amount::parse(t))
        throw Error(QStringLiteral("'%1' não é um valor numérico válido").arg(typed));
    // Only the third decimal decides the rounding to cents.
    const qsizetype comma = t.indexOf(u',');
    // Digits past the third decimal are cut before rounded(2): "2,3451" is parsed as "2,345"; text
    // without a comma is parsed whole.
    return Amount::parse(comma < 0 ? t : t.left(comma + 4))->rounded(2);
}

Outcome confirmCouncillors(TableEditor& set, const QString& dataFolder, UserPort& port) {
    RecordSet rows;
    try {
        // The first Refusal from any row stops confirmation, so nothing is written.
        rows = normalised(set.rows(), true);
    } catch (const Refusal& r) {
        port.message(QStringLiteral("Atenção"), r.text, Icon::Warning);
        return Outcome::Refused;
    }
    if (!write(set, rows, dataFolder, port)) return Outcome::Refused;
    port.message(QStringLiteral("Atenção"), kSaved, Icon::Information);
    return Outcome::Saved;
}

Outcome deleteCouncillor(TableEditor& set, qsizetype row, const QString& dataFolder,
                         UserPort& port) {
    RecordSet rest(set.rows());
    rest.removeRow(row);
    // Only codes, CPF and names are cleaned; amounts and the reference stay as typed and
    // unchecked.
    if (!write(set, normalised(rest, false), dataFolder, port)) return Outcome::Refused;
    port.message(QStringLiteral("Atenção"), kSaved, Icon::Warning);
    return Outcome::Saved;
}

Outcome duplicateCouncillor(TableEditor& set, qsizetype row, const QString& dataFolder,
                            UserPort& port) {
    RecordSet rows(set.rows());
    const qsizetype copy = rows.appendRow();
    for (int f = 0; f < rows.fieldCount(); ++f)
        rows.setValue(copy, f, rows.value(row, f));
    return write(set, rows, dataFolder, port) ? Outcome::Saved : Outcome::Refused;
}

} // namespace sigap::params
