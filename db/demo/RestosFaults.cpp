#include "db/demo/RestosFaults.h"

#include "data/Firebird.h"
#include "db/demo/Seeding.h"

namespace sigap::demo {
namespace {

using db::Value;

struct Seed {
    const char* set;  // the columns changed, bound to `value`
    QString value;    // null when empty
    bool frespa;      // the restos register keeps the unit too
    const char* what; // what was done, for whoever made the demo
    QString heading;  // the problem list's entry; empty when only the grid shows it
    bool stopsExport = false;
};

// MinGW's GCC 12 sees the QString moved into the value's variant here as
// possibly uninitialised; it is not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
QList<Fault> seed(db::Transaction& tr, const Exercise& ex) {
    const Seed seeds[] = {
        {"CODLO_ANT = ?", QString(), true, "sem unidade orçamentária do exercício anterior",
         QStringLiteral("<<  EMPENHOS SEM UNIDADE ORÇAMENTÁRIA  >> "), true},
        {"CODLO_ANT = ?", QStringLiteral("990101"), true,
         "com unidade orçamentária 990101, que nenhuma ficha do exercício tem",
         QStringLiteral("<<  EMPENHOS COM UNIDADE ORÇAMENTÁRIA INVÁLIDA >> ")},
        {"CFPRO_ANT = ?", QStringLiteral(""), false, "com a funcional programática em branco",
         QStringLiteral("<<  EMPENHOS SEM FUNCIONAL PROGRAMÁTICA  >> ")},
        {"CFPRO_ANT = ?", QStringLiteral("04.122"), false,
         "com a funcional programática incompleta (04.122)",
         QStringLiteral("<<  FUNCIONAL INVÁLIDA (04.122) >> ")},
        {"CATEC_ANT = ?", QStringLiteral("3.3.90.39"), false,
         "com a categoria econômica sem o desdobro (3.3.90.39; \"Corrigir p/ 99\" o completa)",
         QStringLiteral("<<  CATEGORIA INVÁLIDA (NÃO EXISTE NA TABELA DO TCM) >> ")},
        {"FRI = ?, FONRO = ?", QString(), false,
         "sem o indicador de uso e o detalhamento da fonte de recurso", QString()},
    };

    // Restos of the prefeitura, each with one problem only, and none an
    // annulment (annulments follow their commitment when the window closes).
    QList<const Commitment*> restos;
    for (const Commitment& c : ex.commitments)
        if (c.resto && ex.entityOf(c) == Prefeitura && c.value > 0 &&
            restos.size() < qsizetype(std::size(seeds)))
            restos << &c;
    if (restos.size() < qsizetype(std::size(seeds)))
        throw Error(QStringLiteral("Demonstração: sem restos a pagar bastantes para semear as "
                                   "falhas de classificação."));

    QList<Fault> seeded;
    for (qsizetype i = 0; i < restos.size(); ++i) {
        const Seed& s = seeds[i];
        const Commitment& c = *restos[i];
        const Value value = s.value.isNull() ? Value() : Value(s.value);
        db::Params params{value};
        if (QByteArray(s.set).contains(',')) params << value;
        params << c.pkemp;
        changeRows(tr, QStringLiteral("update DESPES set %1 where PKEMP = ?").arg(s.set), params);
        if (s.frespa)
            changeRows(tr, QStringLiteral("update FRESPA set CODLO_ANT = ? where PKEMP = ?"),
                       {value, c.pkemp});
        seeded.append({Fault::Kind::RestosClassification, s.stopsExport ? 1 : 0,
                       s.stopsExport ? QStringList{QStringLiteral("negocios")} : QStringList(),
                       QString::number(c.pkemp),
                       QStringLiteral("resto a pagar nº %1/%2 %3")
                           .arg(c.nempg)
                           .arg(c.anoResto)
                           .arg(QString::fromUtf8(s.what)),
                       s.heading.isEmpty() ? QString() : QStringLiteral("RPAUDESP.TXT"),
                       s.heading});
    }
    return seeded;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

} // namespace

QList<Fault> seedRestosFaults(const QString& database, const Exercise& ex) {
    return seedDatabase(database, [&](db::Transaction& tr) { return seed(tr, ex); });
}

} // namespace sigap::demo
