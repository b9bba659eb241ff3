#include "export/generators/AccountExports.h"

#include "data/SafeFile.h"
#include "export/files/Catalogue.h"
#include "export/files/Formatting.h"
#include "export/files/XmlWriter.h"
#include "export/generators/BalanceExports.h"
#include "export/generators/GeneratorSupport.h"

#include <QSet>

namespace sigap {
namespace {

// One row per bank account of the entity with a posting of the year up to the
// month on its own audit-court account, in a month whose trial balance has
// that account. Each account's postings are found through the journal's
// account index, and the first that qualifies is enough.
const char* const kContas =
    "SELECT B.CODAUDESP, A.BALCO_TCE, A.VINGRUPO, A.FONINDUSO, A.FONGRUPO, A.FONCODIGO, A.FONRO,"
    " COALESCE('00' || A.BANCO, '000'), COALESCE(A.AGENCIA, '00000'), A.CONTAC,"
    " CASE WHEN A.BALCO LIKE '3111%' THEN '1' WHEN A.TIPO = 'CM' THEN '2' ELSE '9' END,"
    " CASE B.TIPO WHEN 1 THEN '1' WHEN 2 THEN '2' WHEN 8 THEN '3' ELSE '9' END"
    " FROM DESCON A"
    " JOIN TABEMPRESA B ON B.EMPRESA = A.EMPRESA"
    " WHERE A.DTLAN <= ? AND COALESCE(B.CODAUDESP, 0) = ?"
    " AND EXISTS (SELECT 1 FROM CONDIA_TCE TC"
    "  JOIN CONPLA_TCE_MES C ON C.BALCO = TC.BALCO AND C.UG = TC.UG"
    "  AND C.MES = EXTRACT(MONTH FROM TC.DATAE)"
    "  WHERE TC.BALCO = A.BALCO_TCE AND TC.CONTA = A.CONTA"
    "  AND EXTRACT(YEAR FROM TC.DATAE) = ? AND EXTRACT(MONTH FROM TC.DATAE) <= ?"
    "  AND TC.IE NOT IN (33, 34))"
    " ORDER BY A.CONTA, A.BALCO_TCE";

enum Column {
    CODAUDESP,
    BALCO,
    VINGRUPO,
    FONINDUSO,
    FONGRUPO,
    FONCODIGO,
    FONRO,
    BANCO,
    AGENCIA,
    CONTAC,
    TIPOCONTA,
    CLASSIFICACAO,
};

QString twoDigits(qint64 n) {
    return QString::number(n).rightJustified(2, u'0');
}

} // namespace

QDate limiteCadastroConta(int mes, int ano) {
    if (mes == 1) return QDate(ano, 12, 31);
    const QDate first(ano, mes - 1, 1);
    return first.addDays(first.daysInMonth() - 1);
}

void Conta(RunContext& ctx) {
    std::optional<FileStart> f = startFile(ctx, "CONTADISPONIBILIDADE.XML");
    if (!f) return;
    const QString& arq = f->layout.listedName;
    RecordSet& out = f->out;

    const int ano = ctx.ano.toInt();
    const int mes = ctx.mes.toInt();
    const QList<QList<Value>> contas =
        readRows(ctx, QString::fromLatin1(kContas),
                 {limiteCadastroConta(mes, ano), ctx.CODAUDESP, ano, mes});
    // The accounts active in the month's verification trial balance of this
    // remittance, the one its BALANCETEVERIFICACAO.XML sends: in a Normal run
    // the selected entity's rows only. Another entity's rows (which a Normal
    // run does not recompute) must not list an account its own balance leaves
    // out.
    QSet<QString> ativas;
    for (const BalanceteRow& b : readBalancete(ctx, mes, false))
        if (b.anyAmount()) ativas.insert(b.balco);

    const QDate movimento = mesAnoMovimento(ctx);
    ctx.beginRows(contas.size());
    for (qsizetype r = 0; r < contas.size(); ++r) {
        const QList<Value>& s = contas[r];
        if (ativas.contains(s[BALCO].toString())) {
            const qsizetype o = out.appendRow();
            entidadeDaLinha(ctx, out, o, arq, s[CODAUDESP],
                            QStringLiteral("MÓDULO TCE/RO - PARÂMETROS DA ENTIDADE "), r + 1);
            out.setValue(o, 1, movimento);
            out.setValue(o, 2, CompletaZeros(LimpaTexto(u'I', s[BALCO].toString()), 20));
            out.setValue(o, 4, twoDigits(ctx.orgaoReceita));
            out.setValue(o, 5, twoDigits(ctx.unidadeReceita));
            if (filled(s[FONINDUSO]) && filled(s[FONGRUPO]) && filled(s[FONCODIGO]) &&
                filled(s[FONRO]))
                out.setValue(o, 3,
                             s[FONINDUSO].toString().trimmed() + s[FONGRUPO].toString() +
                                 twoDigits(s[FONCODIGO].toString().trimmed().toLongLong()) +
                                 twoDigits(s[FONRO].toInt()));
            out.setValue(o, 6, LimpaTexto(u'I', s[BANCO].toString()));
            out.setValue(o, 7, LimpaTexto(u'I', s[AGENCIA].toString().left(5)));
            out.setValue(o, 8, LimpaTexto(u'I', s[CONTAC].toString()));
            out.setValue(o, 9, LimpaTexto(u'I', s[TIPOCONTA].toString()));
            out.setValue(o, 10, LimpaTexto(u'I', s[CLASSIFICACAO].toString()));
        }
        if (!ctx.rowDone()) return;
    }
    ctx.writeFile(arq, f->layout.root, out, contas.size());
}

void ContaOperacao(RunContext& ctx) {
    if (ctx.stopped()) return;
    const FileLayout& l = layout(QStringLiteral("CONTAOPERACAO.XML"));
    ctx.Error = false;
    ctx.CRIAR_ARQ(l.listedName);
    if (ctx.ano.toInt() > 2007) {
        ctx.writeFile(l.listedName, l.root, l.createRecordSet());
        return;
    }
    bool written = true;
    try {
        saveWhole(outputPath(ctx.outputFolder, QStringLiteral("ContaOperacao.xml")),
                  // The declaration every other file has: SIGAP reads ISO-8859-1,
                  // and a file the validator rejects is never called good.
                  "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<ContaOperacao>\r\n"
                  "</ContaOperacao>\r\n");
    } catch (const Error& e) {
        ctx.fileNotWritten(l.listedName, e.message());
        written = false;
    }
    ctx.Fecha_arq(l.listedName, 0, written);
}

} // namespace sigap
