#include "db/demo/Chart.h"
#include "db/demo/LogFaults.h"
#include "db/demo/Seeding.h"

// The problems BALANCETEVERIFICACAO.XML logs, shown by the June run of the
// business files: chart accounts of the prefeitura's budget law without title,
// type or system, and an account whose code has no level, posted to and
// reversed on the same day (no other balance moves).
//
// Not seeded, because no run of the clean export can reach them:
// - "CAMPO CODIGO DA ENTIDADE NÃO PODE SER VAZIO" of the trial balances and of
//   CONTADISPONIBILIDADE.XML: their rows are read by the selected entity's
//   audit-court code, so every row carries it (only a consolidated run of an
//   entity without code logs it);
// - "CAMPO CÓDIGO DA CONTA NÃO PODE SER VAZIO": the recalculation before the
//   file never stores a row without account;
// - a failed recalculation: a month's recalculation fails only on a chart not
//   prepared (N1 empty), which would leave no row of the file to show the
//   entries above.
namespace sigap::demo {
namespace {

constexpr int kMonth = 6;
const QString kFile = QStringLiteral("BALANCETEVERIFICACAO.XML");
const QString kSemNivel = QStringLiteral("000000000000000");

} // namespace

void seedBalanceLogFaults(LogFaultSeeder& s) {
    const auto add = [&](const char* description, const QString& key, const QString& text) {
        s.add(kMonth, {QStringLiteral("negocios")}, kFile, QString::fromUtf8(description), key,
              text);
    };
    const struct {
        const QString& balco;
        const char* set;
        const char* description;
        const char* what;
    } chart[] = {
        {account::kCreditAuthorised, "TITCO = ''", "CAMPO DESCRIÇÃO DA CONTA NÃO PODE SER VAZIO",
         "sem título"},
        {account::kAppropriationInitial, "TIPO = NULL",
         "CAMPO TIPO DO NIVEL DA CONTA NÃO PODE SER VAZIO", "sem tipo"},
        {account::kForecastInitial, "GRUPO = NULL", "CAMPO SISTEMA CONTABIL NÃO PODE SER VAZIO",
         "analítica sem sistema contábil"},
    };
    for (const auto& c : chart) {
        s.change(
            QStringLiteral("update CONPLA_TCE set %1 where BALCO = ?").arg(QLatin1String(c.set)),
            {c.balco});
        add(c.description, c.balco,
            QStringLiteral("conta %1 do plano TCE %2 (CONPLA_TCE.%3)")
                .arg(c.balco, QString::fromUtf8(c.what), QLatin1String(c.set)));
    }

    s.change(QStringLiteral("insert into CONPLA_TCE (BALCO, TITCO, D_C, TIPO, GRUPO, N1) values "
                            "(?, 'CONTA SEM CLASSIFICAÇÃO', 'D', 'A', 'F', ?)"),
             {kSemNivel, kSemNivel});
    const QDate date(s.exercise().year, kMonth, 15);
    for (const auto& [debit, credit] : {std::pair{1, 0}, std::pair{0, 1}})
        s.change(QStringLiteral("insert into CONDIA_TCE (UG, BALCO, DATAE, DEBIT, CREDI, IE, "
                                "DISCRI) values (?, ?, ?, ?, ?, 12, 'LANÇAMENTO DE TESTE')"),
                 {int(Prefeitura), kSemNivel, date, debit, credit});
    add("CAMPO NUMERO DO NIVEL DA CONTA NÃO PODE SER VAZIO", kSemNivel,
        QStringLiteral("conta %1 (todos os grupos de dígitos zerados) lançada em %2 a débito e a "
                       "crédito")
            .arg(kSemNivel, shown(date)));
}

} // namespace sigap::demo
