/*
 * Runs the two cross-checks of an export. VerificaPreGeracao sends two queries through verifica.
 * When rows come back, each query adds a heading, one line per commitment found and a fix; a row
 * of asterisks follows in every case. AnalisaArquivos loads the auxiliary XML files with AuxFile
 * and turns the rubric and liquidation files into sets of joined keys with keysOf. It then writes
 * a line for each rubric or payment whose pair is not in the set. The hook functions pass the
 * lines on only when problems is set, so a clean analysis yields an empty list.
 */
#include "export/run/CrossChecks.h"

#include "data/DataPacket.h"
#include "data/Error.h"
#include "export/files/XmlWriter.h"
#include "export/generators/GeneratorSupport.h"
#include "maintenance/LiquidationNumbering.h"

#include <QDir>
#include <QSet>

namespace sigap {
namespace {

const QString kAsterisks(75, u'*');

// The file of that name in the folder, whatever its letter case; empty when none.
QString fileNoCase(const QString& folder, const QString& name) {
    // An exact-name match is tried first; otherwise the first directory entry equal to the name,
    // ignoring case, is taken, so with two case variants present the result depends on entryList
    // order.
    const QDir dir(folder);
    if (dir.exists(name)) return outputPath(folder, name);
    for (const QString& entry : dir.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return outputPath(folder, entry);
    return {};
}

// An auxiliary file with the fields the analysis reads (names in any case).
struct AuxFile {
    RecordSet set;
    QList<int> columns;

    // Throws Error when the file is absent or a requested field is missing, so a built AuxFile
    // holds one column index per field, in the order of `fields`; text(row, i) reads the i-th
    // requested field.
    AuxFile(const QString& folder, const QString& name, const QStringList& fields) {
        const QString path = fileNoCase(folder, name);
        if (path.isEmpty()) throw Error(QStringLiteral("Arquivo %1 não encontrado").arg(name));
        set = datapacket::loadColumns(path, fields);
        for (const QString& f : fields) {
            const int c = set.fieldIndex(f);
            if (c < 0)
                throw Error(QStringLiteral("Campo '%1' não encontrado no arquivo %2").arg(f, name));
            columns << c;
        }
    }
    QString text(qsizetype row, int column) const {
        return set.value(row, columns[column]).toString();
    }
};

QString key(const QString& a, const QString& b) {
    // Joins the two values with the unit separator 0x1F; as long as neither value contains it,
    // ("1","23") and ("12","3") give different keys.
    return a + QChar(0x1F) + b;
}

// The keys of a file's two fields, for look-ups by exact value.
QSet<QString> keysOf(const AuxFile& file) {
    QSet<QString> keys;
    keys.reserve(file.set.rowCount());
    for (qsizetype r = 0; r < file.set.rowCount(); ++r)
        keys.insert(key(file.text(r, 0), file.text(r, 1)));
    return keys;
}

QString rubricaAusente(const QString& rubrica, const QString& ano) {
    return QStringLiteral("Rubrica: ") + rubrica + QStringLiteral(" pertencente ao exercício de ") +
           ano + QStringLiteral(" não localizado.");
}

QString fim(const QString& section, bool erros) {
    return QStringLiteral("*- FIM ") + section +
           (erros ? QStringLiteral(" (ERROS)-*") : QStringLiteral(" (OK)-*"));
}

// One check before the run: under its heading, a line per commitment the query
// finds (number/`segunda` - entity, then the problem), and how to mend them.
void verifica(CrossCheck& out, db::Transaction& tr, const QString& sql, const QString& heading,
              const QString& segunda, const QString& problema, const QString& solucao) {
    db::Query q(tr, sql);
    q.open();
    // found makes the heading and "Erro" appear once, before the first row, and only if the query
    // returns any row.
    bool found = false;
    while (q.next()) {
        if (!found) out.lines << heading << QStringLiteral("Erro");
        found = true;
        // segunda names the column that follows the slash, ANO_RESTO for the liquidation check and
        // TPEM for the reinforcement check.
        out.lines << QStringLiteral("Empenho: ") + columnText(q.value(QStringLiteral("NEMPG"))) +
                         u'/' + columnText(q.value(segunda)) + QStringLiteral(" - Entidade: ") +
                         columnText(q.value(QStringLiteral("EMPRESA"))) + problema;
    }
    if (found) out.lines << QStringLiteral("Solução") << solucao;
    // The asterisk line closes every section, even one with no findings, and problems is only ever
    // turned on here, never off.
    out.lines << kAsterisks;
    out.problems = out.problems || found;
}

} // namespace

CrossCheck VerificaPreGeracao(db::Transaction& tr) {
    CrossCheck out;
    // Both checks always run, so the lines hold both sections whatever the first one finds.
    verifica(out, tr, QString::fromLatin1(params::liquidacao::kEmpenhosDuplicados),
             QStringLiteral("VERIFICANDO LIQUIDAÇÕES"), QStringLiteral("ANO_RESTO"),
             QStringLiteral(" com a numeração da liquidação duplicada."),
             QStringLiteral("Clica no menu Parâmetros > Liquidação e efetue a correção."));
    verifica(out, tr,
             QStringLiteral("SELECT C.NEMPG, C.TPEM, B.EMPRESA FROM DESPES A INNER "
                            "JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN DESPES C "
                            "ON C.PKEMP = A.PKEMPA WHERE A.REFORCO = 'S' "),
             QStringLiteral("VERIFICANDO EMPENHOS"), QStringLiteral("TPEM"),
             QStringLiteral(" não pode conter reforço devido orientações do TCE."),
             QStringLiteral("Efetue a correção do Empenho."));
    return out;
}

CrossCheck AnalisaArquivos(const QString& folder, const QString& ano) {
    CrossCheck out;
    const AuxFile empenhos(
        folder, QStringLiteral("empro.xml"),
        {QStringLiteral("empCodigoRubricaDespesa"), QStringLiteral("empNumero")});
    const AuxFile balancete(folder, QStringLiteral("baldesro.xml"),
                            {QStringLiteral("BDECODIGOELEMENTO")});
    const QSet<QString> rubricas =
        keysOf(AuxFile(folder, QStringLiteral("rubdes.xml"),
                       {QStringLiteral("rubCodigoRubrica"), QStringLiteral("rubExercicio")}));

    out.lines << QStringLiteral("EFETUANDO ANALISE DAS RUBRICAS DE DESPESA") << QString()
              << QStringLiteral("*-BALANCETE DA DESPESA-*");
    bool erros = false;
    // Each balancete rubric is looked up with the exercise `ano`; a missing pair gives one line
    // per row, so a rubric repeated in baldesro is reported each time.
    for (qsizetype r = 0; r < balancete.set.rowCount(); ++r) {
        const QString rubrica = balancete.text(r, 0);
        if (rubricas.contains(key(rubrica, ano))) continue;
        out.lines << rubricaAusente(rubrica, ano);
        erros = true;
    }
    out.lines << fim(QStringLiteral("BALANCETE DA DESPESA"), erros) << QString()
              << QStringLiteral("*-EMPENHOS-*");
    // Assigned rather than or-ed, because this is the first section to set it.
    out.problems = erros;

    erros = false;
    for (qsizetype r = 0; r < empenhos.set.rowCount(); ++r) {
        const QString rubrica = empenhos.text(r, 0);
        // The composed number begins with the commitment's year.
        const QString exercicio = empenhos.text(r, 1).left(4);
        if (rubricas.contains(key(rubrica, exercicio))) continue;
        out.lines << rubricaAusente(rubrica, exercicio);
        erros = true;
    }
    out.lines << fim(QStringLiteral("EMPENHOS"), erros);
    out.problems = out.problems || erros;

    // Files of groups never exported: nothing to compare.
    if (fileNoCase(folder, QStringLiteral("pagro.xml")).isEmpty() ||
        fileNoCase(folder, QStringLiteral("liqro.xml")).isEmpty())
        return out;

    out.lines << QString() << QStringLiteral("EFETUANDO ANALISE DOS PAGAMENTOS");
    const AuxFile pagamentos(
        folder, QStringLiteral("pagro.xml"),
        {QStringLiteral("pagEmpenhoNumero"), QStringLiteral("PAGNUMEROLIQUIDACAO")});
    const QSet<QString> liquidacoes = keysOf(
        AuxFile(folder, QStringLiteral("liqro.xml"),
                {QStringLiteral("liqEmpenhoNumero"), QStringLiteral("liqNumeroLiquidacao")}));
    erros = false;
    // A payment passes when its (commitment, liquidation) pair is in liqro; each unmatched payment
    // row gives its own line.
    for (qsizetype r = 0; r < pagamentos.set.rowCount(); ++r) {
        const QString empenho = pagamentos.text(r, 0);
        const QString liquidacao = pagamentos.text(r, 1);
        if (liquidacoes.contains(key(empenho, liquidacao))) continue;
        out.lines << QStringLiteral("LIQUIDAÇÃO: ") + empenho + u'/' + liquidacao +
                         QStringLiteral(" não localizado no arquivo de pagamento.");
        erros = true;
    }
    out.lines << fim(QStringLiteral("PAGAMENTO"), erros);
    out.problems = out.problems || erros;
    return out;
}

bool analysisFilesPresent(const QString& folder) {
    // Case is ignored as in fileNoCase; pagro and liqro are not required here because
    // AnalisaArquivos skips that section itself when they are missing.
    for (const char* name : {"baldesro.xml", "empro.xml", "rubdes.xml"})
        if (fileNoCase(folder, QString::fromLatin1(name)).isEmpty()) return false;
    return true;
}

QStringList preRunCrossCheck(RunContext& ctx) {
    // Reads through the context's reader transaction, and the lines are dropped when nothing was
    // found.
    CrossCheck c = VerificaPreGeracao(ctx.reader());
    return c.problems ? c.lines : QStringList();
}

QStringList postRunCrossCheck(RunContext& ctx) {
    // Analyses the program folder; in a dry run execute points it at the same folder as the
    // output.
    CrossCheck c = AnalisaArquivos(ctx.programFolder, ctx.ano);
    return c.problems ? c.lines : QStringList();
}

} // namespace sigap
