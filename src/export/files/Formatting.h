#pragma once

#include "data/Amount.h"
#include "data/Firebird.h"
#include "data/UserPort.h"

#include <QChar>
#include <QString>

// The host's field formatting routines, under the host's names because the
// generators and the other modules call them by these names. Texts that must be
// numbers or dates and are not throw sigap::Error with a Portuguese message.
namespace sigap {

// Text normaliser of the SIGAP fields.
//  "C": accents and a few symbols replaced by the host's table (& -> e, \ -> /,
//       ª -> a, º ° -> o, others -> space) and the control characters XML 1.0
//       does not allow (all below a space but tab, CR and LF) dropped, then
//       each pair of spaces becomes one in a single left-to-right pass; case
//       and everything else unchanged.
//  "I": identifier digits: ". / - , ( )" and spaces removed, then cut before the
//       first non-digit; "0" when nothing was left by the removals, "" when
//       nothing was left by the cut.
//  "V": money: at most two decimals kept (cut, never rounded), written with two
//       decimals and "."; "0.00" for a blank text; throws on a non-number.
//  "N": the number as written, cut after two decimals, "," -> "."; ".00" added
//       when it has no decimals; "0.00" for a blank text; throws on a non-number.
// Any other mode gives an empty text.
QString LimpaTexto(QChar mode, const QString& text);
QString LimpaTexto(const QString& mode, const QString& text);

// Code formatter of the export window. W is valor without CR+LF pairs, cut to
// tamanho characters.
//  "S": W padded with spaces on the right to tamanho.
//  "N": valor without ". , / - ( )" and spaces, "0" in front up to tamanho
//       (never cut); "ZeroADireita": the same with "0" appended instead.
//  "V": W as a number, two decimals with ","; a negative value is padded with
//       "0" to tamanho and its first character becomes "-" (the sign is put in
//       front instead when no padding "0" is there to take it).
//  "D": valor as a day/month/year date, "dd/MM/yyyy"; "DSBarra": "ddMMyyyy".
//  "CPFSemPontos": valor without ". - /", "0" in front up to tamanho.
//  any other tipo: W.
QString Retorna(const QString& tipo, const QString& valor, int tamanho);

// Two decimals (half away from zero) with "." as decimal point: -3.456 -> "-3.46".
QString FormataValor(Amount value);
// The value rounded to two decimals, half away from zero.
Amount ArredondaValor(Amount value);
// The value rounded to `decimals` (0 or more), half away from zero.
Amount Arredonda(int decimals, Amount value);

// text with "0" appended until it has n characters.
QString CompletaZeros(const QString& text, int n);
// Last day ("28".."31") of month "01".."12" of the year; "" for any other month
// text. Throws when the year is not a whole number.
QString UltimoDiaMes(const QString& month, const QString& year);
// Last day of the month (1..12) of the year; throws for other months.
int DiasDoMes(int month, int year);
// Gregorian leap year.
bool AnoBissexto(int year);
// True for "" and when the upper-cased text first occurs at an odd position of
// the host's 28 state codes written in a row (a positional test, as the host does).
bool ValidaUF(const QString& text);
// text with spaces put in front until it has n characters.
QString CompletaEspacosEsquerda(const QString& text, int n);
// text followed by filler repeated (n - length of text) times.
QString CompletaDireita(const QString& text, const QString& filler, int n);
// text without "/", "." and "-".
QString RemoveSeparadores(const QString& text);

// Search conditions for a user's search text: sql holds one " (Upper(column)
// like ?)" per ";"-separated part, joined by " AND ", and params the patterns in
// the same order (first part "P%", the others "%P%", upper-cased; parts before a
// ";" trimmed, the last one not). The user's words travel only as parameters;
// `column` is pasted into the SQL, so it must be one of the program's own column
// names, never user input. "%" and "_" typed by the user stay wildcards.
struct LikeFilter {
    QString sql;
    db::Params params;
};
LikeFilter MontaFiltroLike(const QString& column, const QString& text);

// Data of the CONPLA_TCE row whose BALCO is "3" + the first 14 characters of
// code: mode "N" its TITCO, "T" its TIPO, "NV" its level "01".."10"
// (nivelConta). code unchanged when there is no such row or the mode is another.
QString DadosContaTCE(db::Transaction& transaction, const QString& mode, const QString& code);

// The user's folder choice; empty when cancelled.
QString SelecionaPasta(UserPort& port, const QString& title);

} // namespace sigap
