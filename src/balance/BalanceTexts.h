#pragma once

#include "balance/TrialBalance.h"
#include "data/Amount.h"

#include <QString>
#include <QStringList>

// Captions and messages of the trial balance shown by the window, the command
// line and the printouts alike.
namespace sigap::balance {

// The period list of the window: index 0 .. 13 is the period index stored.
QStringList periodTexts();
// "Saldo Abertura", "Janeiro" .. "Dezembro", "13º Mês - Encerramento"; the
// finalisation (14) and the loaded opening (-1) have no text of their own.
QString periodText(int period);

// "BALANCETE-ISOLADO", "BALANCETE-CONJUNTO", "BALANCETE-CONSOLIDADO".
QStringList typeTexts();
QString typeText(BalanceType type);

// The account code through the chart's mask "!9.9.9.9.9.99.99.99.99.99":
// "111110100000000" → "1.1.1.1.1.01.00.00.00.00".
QString maskedAccount(const QString& balco);

// Amounts as the printouts show them, in cents with the decimal comma:
// "#,0.00;(#,0.00)" (negatives in parentheses) and "#,0.00;#,0.00" (no sign).
QString amountInParentheses(Amount value);
QString amountWithoutSign(Amount value);

inline const QString kAtencao = QStringLiteral("Atenção");

inline const QString kEspecifiqueMes = QStringLiteral("Especifique o Mês de Referência!");
inline const QString kEspecifiqueTipo = QStringLiteral("Especifique o tipo de balancete!");
inline const QString kEspecifiqueEntidade = QStringLiteral("Especifique a Entidade Contabil!");
inline const QString kNadaEncontrado =
    QStringLiteral("Clique em recalcular! Pois nada foi encontrado para o mês escolhido!");
inline const QString kInconsistenciasACorrigir =
    QStringLiteral("Algumas inconsistências precisam ser corrigidas!");
inline const QString kNenhumaInconsistencia =
    QStringLiteral("Nenhuma inconsistencia foi encontrada!");
inline const QString kCalculoEfetuado = QStringLiteral("Calculo efetuado!");
inline const QString kErroNaChecagemTitle = QStringLiteral("ERRO NA CHECAGEM");
inline const QString kErroNaChecagem = QStringLiteral(
    "Os lançamentos mostrados anteriormente em contas títulos podem prejudicar o balancete!");
inline const QString kRecalcularDesabilitado = QStringLiteral(
    "O botão recalcular será desabilitado, pois, os valores serão calculados sobre a importação "
    "do balancete individual de cada entidade!!!");
inline const QString kContaNaoLocalizada = QStringLiteral("Conta não localizada!");
inline const QString kContaSintetica =
    QStringLiteral("PARA EMITIR O RAZÃO DA CONTA! CLIQUE DUAS VEZES SOBRE UMA CONTA ANALITICA! "
                   "ESSA CONTA É SINTÉTICA!");
// "Recalcular BALANCETE-ISOLADO Referente a Março?"
QString recalcularQuestion(BalanceType type, int period);

// The opening-balance dialog of an isolated balance with both openings stored.
inline const QString kAberturaTitle = QStringLiteral("BALANCETE");
inline const QString kAberturaQuestion =
    QStringLiteral("Visualizar a <Abertura atual> ou <XML carregado contendo o encerramento> ");

} // namespace sigap::balance
