/*
 * Builds the text list of restos problems. Four sections list commitments with an empty unit,
 * functional classification or category, or with a unit no appropriation has. Each section's query
 * is kEmpenhos, then its condition, then kOrdem. Next come one-line entries for each commitment
 * whose category fails categoriaDoRelatorio or whose functional classification is short. All reads
 * share one read-only transaction. gravaListaDeProblemas saves the list to a file, and
 * relatorioDeProblemas turns it into a one-column fixed-pitch report.
 */
#include "maintenance/RestosProblems.h"

#include "data/DataModule.h"
#include "data/Error.h"
#include "data/HostTextFile.h"
#include "maintenance/RestosCategory.h"

namespace sigap::params::restos {
namespace {

// Every section reads the same commitments; its own condition follows.
const QString kEmpenhos = QStringLiteral(
    "SELECT DESPES.NEMPG, DESPES.DATAE, DESPES.VADEM, DESFOR.NOME, DESPES.CATEC_ANT, "
    "DESPES.CFPRO_ANT FROM DESPES INNER JOIN DESDIS ON DESDIS.FICHA = DESPES.FICHA INNER JOIN "
    "DESFOR ON DESFOR.CODIF = DESPES.CODIF WHERE DESDIS.BALCO LIKE '3211%' AND DESPES.VADEM > 0 ");
// kEmpenhos ends with a space and each condition starts with " AND", so the three parts join into
// valid SQL. PKEMP comes last to break ties.
const QString kOrdem = QStringLiteral(" ORDER BY DESPES.NEMPG, DESPES.DATAE, DESPES.PKEMP");

struct Empenho {
    // Every field is stored as text, already formatted for the list.
    QString nempg, data, valor, nome, catec, cfpro;
};

QList<Empenho> empenhos(db::Transaction& tr, const QString& condicao) {
    db::Query q(tr, kEmpenhos + condicao + kOrdem);
    q.open();
    QList<Empenho> out;
    while (q.next())
        out.append({q.value(0).toString(),
                    q.value(1).toDateOrNull().toString(QStringLiteral("dd/MM/yyyy")),
                    q.value(2).toAmountOrZero().toBrazilian(2).rightJustified(15, u' '),
                    q.value(3).toString(), q.value(4).toString(), q.value(5).toString()});
    return out;
}

QString inicio(const Empenho& e) {
    // The number is padded to 10 characters so the dates after it align.
    return QStringLiteral(" EMPENHO N ->") + e.nempg.leftJustified(10, u' ') + u' ' + e.data;
}

// The unit section's line has one space between date and value; the others two.
QString linha(const Empenho& e, const QString& entreDataEValor) {
    return inicio(e) + entreDataEValor + e.valor + u' ' + e.nome;
}

QString linhaComCategoria(const Empenho& e) {
    return inicio(e) + QStringLiteral("  ") + e.catec + QStringLiteral("  ") + e.valor + u' ' +
           e.nome;
}

void secao(QStringList& out, const QList<Empenho>& lista, const QStringList& cabecalho,
           const QString& entreDataEValor) {
    // An empty section prints nothing, not even its heading.
    if (lista.isEmpty()) return;
    out << cabecalho;
    for (const Empenho& e : lista)
        out << linha(e, entreDataEValor) << QString();
}

QString corrigir(const QString& oque) {
    return QStringLiteral("PARA CORRIGIR OS ERROS ABAIXO CLIQUE SOBRE A LINHA DO EMPENHO E "
                          "ESPECIFIQUE ") +
           oque;
}

} // namespace

QStringList listaDeProblemas(TDM& dm) {
    QStringList out;
    listaDeProblemas(dm, out);
    return out;
}

void listaDeProblemas(TDM& dm, QStringList& out) {
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    // The condition matches both NULL and all-blank values of the column.
    const auto vazio = [](const char* coluna) {
        return QStringLiteral(" AND (DESPES.%1 IS NULL OR TRIM(DESPES.%1) = '')")
            .arg(QLatin1String(coluna));
    };
    secao(out, empenhos(tr, vazio("CODLO_ANT")),
          {QStringLiteral("<<  EMPENHOS SEM UNIDADE ORÇAMENTÁRIA  >> "),
           corrigir(QStringLiteral("A UNIDADE ORÇAMENTÁRIA DOS EMPENHOS A SEGUIR..."))},
          QStringLiteral(" "));
    secao(out, empenhos(tr, vazio("CFPRO_ANT")),
          {QStringLiteral("<<  EMPENHOS SEM FUNCIONAL PROGRAMÁTICA  >> "),
           corrigir(QStringLiteral("A FUNCIONAL DOS EMPENHOS A SEGUIR..."))},
          QStringLiteral("  "));
    secao(out, empenhos(tr, vazio("CATEC_ANT")),
          {QStringLiteral("<<  EMPENHOS SEM CATEGORIA ECÔNOMICA  >> "),
           corrigir(QStringLiteral("A CATEGORIA DOS EMPENHOS A SEGUIR..."))},
          QStringLiteral("  "));
    // A unit that no appropriation of this exercise has; empty ones are above.
    secao(out,
          empenhos(tr, QStringLiteral(" AND TRIM(DESPES.CODLO_ANT) <> '' AND NOT EXISTS (SELECT 1 "
                                      "FROM DESDIS X WHERE X.CODLO = DESPES.CODLO_ANT)")),
          {QString(), QStringLiteral("<<  EMPENHOS COM UNIDADE ORÇAMENTÁRIA INVÁLIDA >> "),
           corrigir(QStringLiteral("A UNIDADE ORÇAMENTÁRIA VÁLIDA PARA O EXERCÍCIO .. ")),
           QString()},
          QStringLiteral("  "));

    // The chart is read inside the same transaction as the commitments.
    const ContasDespesa contas = ContasDespesa::le(tr);
    // An empty condition lists every commitment with a positive value.
    for (const Empenho& e : empenhos(tr, QString())) {
        switch (categoriaDoRelatorio(e.catec, contas)) {
        case CategoriaInvalida::Nenhuma:
            break;
        case CategoriaInvalida::InformeSubelemento:
            out << QStringLiteral("<<  CATEGORIA INVÁLIDA (Informe o subelemento) >> ")
                << linhaComCategoria(e) << QString();
            break;
        case CategoriaInvalida::NaoExiste:
            out << QStringLiteral("<<  CATEGORIA INVÁLIDA (NÃO EXISTE NA TABELA DO TCM) >> ")
                << linhaComCategoria(e) << QString();
            break;
        }
        QString digits = e.cfpro;
        digits.remove(u'.').remove(u'/').remove(u'-');
        // Here the flag is under 13 characters after the separators go. A blank classification,
        // already listed above, shows again here.
        if (digits.trimmed().size() < 13)
            out << QStringLiteral("<<  FUNCIONAL INVÁLIDA (") + e.cfpro + QStringLiteral(") >> ")
                << linhaComCategoria(e) << QString();
    }
    tr.commit();
}

QString caminhoDaLista(TDM& dm) {
    // The directory is concatenated with kArquivoProblemas exactly as returned.
    return dm.paths().retornaCaminho(QStringLiteral("D")) + kArquivoProblemas;
}

ListaGravada gravaListaDeProblemas(TDM& dm, const QString& caminho, UserPort& port) {
    ListaGravada out;
    try {
        // Lines are filled in out.linhas, so a failure keeps what was gathered before it.
        listaDeProblemas(dm, out.linhas);
    } catch (const Error& e) {
        // The list records where it stopped, on one line; writing it may fail in turn.
        out.linhas << QStringLiteral("FALHA-> ") + e.message().simplified();
        try {
            saveHostText(caminho, out.linhas);
        } catch (const Error&) {
        }
        port.message(QStringLiteral("Atenção"), e.message(), UserPort::Icon::Error);
        return {};
    }
    try {
        saveHostText(caminho, out.linhas);
    } catch (const Error& e) {
        port.message(QStringLiteral("Atenção"), e.message(), UserPort::Icon::Error);
        return {};
    }
    // gravada is set only once the file is saved.
    out.gravada = true;
    return out;
}

report::Document relatorioDeProblemas(const QStringList& linhas, const report::Header& header) {
    report::Document doc;
    doc.header = header;
    doc.title = QStringLiteral("INCONSISTENCIAS - AUDESP");
    doc.subtitle = QStringLiteral("PRINCIPAIS CORREÇÕES À SEREM FEITAS NOS RESTOS A PAGAR");
    // The page is Letter, portrait, with 6.35 mm margins.
    doc.pageLayout = QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                 QMarginsF(6.35, 6.35, 6.35, 6.35), QPageLayout::Millimeter);
    report::Column texto;
    // Fixed pitch keeps the padded fields in the lines aligned.
    texto.fixedPitch = true;
    doc.columns = {texto};
    doc.fontPoints = 10;
    doc.rowGapMm = 0;
    report::Group corpo(QStringLiteral("RESTOS A PAGAR"));
    // Each line becomes a row, so the blank lines are kept as spacing.
    for (const QString& l : linhas)
        corpo.rows.emplace_back(QStringList{l});
    doc.groups.push_back(std::move(corpo));
    // "F I M" goes in the summary after the last row.
    doc.summary.emplace_back(QStringList{QStringLiteral("F I M")});
    doc.pageNumbers = report::PageNumbers::PagDe;
    return doc;
}

} // namespace sigap::params::restos
