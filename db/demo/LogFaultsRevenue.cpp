#include "data/Error.h"
#include "db/demo/LogFaults.h"

// The problems the revenue files log, shown by the September run of the
// business files. Only descriptive columns change: a revenue fiche's source of
// funds and a decree's authorising law; the amounts and dates the journal
// reconciliation compares stay as they were.
//
// Not seeded, because the run of entity 01 cannot meet them:
// - "CAMPO CODIGO DA ENTIDADE NÃO PODE SER VAZIO" of RECEITA.XML, DECRETO.XML
//   and RECEITADESPESAEXTRAORCAMENTARIA.XML: with "Normal" the files hold only
//   the rows of the selected entity, which has its audit-court code.
// - "CAMPO CÓDIGO DA CONTA NÃO PODE SER VAZIO" of
//   RECEITADESPESAEXTRAORCAMENTARIA.XML: it needs journal postings on a blank
//   account, which would move the verification trial balance.
namespace sigap::demo {
namespace {

constexpr int kMonth = 9;

void add(LogFaultSeeder& s, const QString& file, const QString& description, const QString& key,
         const QString& text) {
    s.add(kMonth, {QStringLiteral("negocios")}, file, description, key, text);
}

// A budget revenue fiche of the prefeitura loses its source of funds: the
// revenue trial balance warns about each of the four parts.
void fiche(LogFaultSeeder& s) {
    const RevenueFicha& chosen =
        *prefeituraRevenueFichas(s.exercise(), "BALANCETERECEITA.XML").first();
    s.change(QStringLiteral("update RECDIS set FONINDUSO = null, FONGRUPO = '', FONCODIGO = null,"
                            " FONRO = null where FICHA = ?"),
             {chosen.ficha});
    const QString text = revenueSourceText(chosen);
    for (const char* part : {"INDUSO", "GRUPO", "CODIGO", "DETALH. RO"})
        add(s, QStringLiteral("BALANCETERECEITA.XML"),
            QStringLiteral("CAMPO F.R. %1 ESTÁ VAZIO E PODE IMPEDIR A VALIDAÇÃO DO ARQUIVO")
                .arg(QLatin1String(part)),
            QString::number(chosen.ficha), text);
}

// A decree of the prefeitura up to the month, with changes of ordinary
// origin, loses its law: number and date are logged.
void decree(LogFaultSeeder& s) {
    const Exercise& ex = s.exercise();
    int number = 0;
    for (const BudgetChange& b : ex.budgetChanges) {
        if (ex.fichas[b.fiche].entity == Prefeitura && b.ie <= 5 && b.value != 0 &&
            b.date.month() <= kMonth) {
            number = b.decree;
            break;
        }
    }
    if (!number)
        throw Error(QStringLiteral("Demonstração: sem decreto da prefeitura para semear as falhas "
                                   "do DECRETO.XML."));
    s.change(QStringLiteral("update CADDECRETO set LEI = null, DTLEI = null where DECRETO = ?"),
             {number});
    const QString text =
        QStringLiteral("decreto nº %1 sem lei autorizativa (CADDECRETO.LEI e DTLEI)").arg(number);
    for (const char* d :
         {"CAMPO NUMERO DA LEI NAO PODE SER VAZIO", "CAMPO DATA DA LEI NAO PODE SER VAZIO"})
        add(s, QStringLiteral("DECRETO.XML"), QString::fromUtf8(d), QString::number(number), text);
}

} // namespace

void seedRevenueLogFaults(LogFaultSeeder& s) {
    fiche(s);
    decree(s);
}

} // namespace sigap::demo
