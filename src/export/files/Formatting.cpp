#include "export/files/Formatting.h"

#include "data/Error.h"
#include "data/Win1252.h"
#include "export/files/AccountCodes.h"

#include <QDate>
#include <QStringList>

#include <algorithm>
#include <array>
#include <span>

namespace sigap {
namespace {

struct Replacement {
    const char16_t* from;
    char16_t to;
};

// The host's table for free text: what SIGAP rejects or shows badly.
constexpr Replacement kFreeText[] = {
    {u"ÀÁÂÃÄ", u'A'},   {u"Ç", u'C'},     {u"ÈÉÊË", u'E'}, {u"ÌÍÎÏ", u'I'},
    {u"Ñ", u'N'},       {u"ÒÓÔÕÖ", u'O'}, {u"ÙÚÛÜ", u'U'}, {u"àáâãäª", u'a'},
    {u"ç", u'c'},       {u"èéêë&", u'e'}, {u"ìíîï", u'i'}, {u"ñ", u'n'},
    {u"òóôõö°º", u'o'}, {u"ùúûü", u'u'},  {u"\\", u'/'},   {u"`^~¦§¨´·ßþ\u2013\u20AC", u' '},
};

// Beyond the host's table: a line break or tab inside a text is only a space,
// and no letter is left whose byte starts a UTF-8 sequence (a reader of the
// file would take it and a symbol after it for one character).
constexpr Replacement kBeyondHost[] = {
    {u"\t\n\r", u' '}, {u"ÅÆ", u'A'}, {u"åæ", u'a'}, {u"Ð", u'D'}, {u"ð", u'd'},
    {u"Ø", u'O'},      {u"Ý", u'Y'},  {u"×", u'x'},  {u"Þ", u' '},
};

QChar freeTextCharSlow(QChar c) {
    using Table = std::span<const Replacement>;
    for (const Table table : {Table(kFreeText), Table(kBeyondHost)})
        for (const Replacement& r : table)
            if (QStringView(r.from).contains(c)) return QChar(r.to);
    return c;
}

// Every free text of every file passes here: ASCII, nearly all of it, is
// looked up in a table made once from the one above.
QChar freeTextChar(QChar c) {
    static const auto ascii = [] {
        std::array<char16_t, 128> t{};
        for (char16_t u = 0; u < 128; ++u)
            t[u] = freeTextCharSlow(QChar(u)).unicode();
        return t;
    }();
    return c.unicode() < 128 ? QChar(ascii[c.unicode()]) : freeTextCharSlow(c);
}

// XML 1.0 allows no control character but tab, line feed and carriage return
// (and those become spaces); the five bytes the code page leaves undefined
// come from the host as the C1 controls of the same value, and no reader of
// the file knows what they are.
bool kept(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x20) return u == u'\t' || u == u'\n' || u == u'\r';
    return !win1252::undefinedByte(u);
}

QString cleanFreeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    qsizetype spaces = 0; // length of the run of spaces being read
    for (const QChar c : text) {
        if (!kept(c)) continue;
        const QChar m = freeTextChar(c);
        // "  " becomes " " left to right without overlap: of a run of n
        // spaces, (n + 1) / 2 stay (four become two).
        if (m == u' ') {
            if (spaces++ % 2 == 0) out += m;
        } else {
            spaces = 0;
            out += m;
        }
    }
    return out;
}

QString withoutChars(const QString& text, QStringView chars) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (!chars.contains(c)) out += c;
    }
    return out;
}

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

QString identifierDigits(const QString& text) {
    const QString kept = withoutChars(text, u"./-, ()");
    if (kept.isEmpty()) return QStringLiteral("0");
    qsizetype end = 0;
    while (end < kept.size() && isAsciiDigit(kept[end]))
        ++end;
    return kept.left(end);
}

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

[[noreturn]] void notANumber(const QString& text) {
    throw Error(QStringLiteral("'%1' não é um valor numérico válido").arg(text));
}

// The first "." or "," before the last character, -1 when there is none.
qsizetype firstSeparator(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == u'.' || text[i] == u',') return i;
    }
    return -1;
}

// At most two decimals, cut: "1.999" -> "1.99".
QString cutAfterTwoDecimals(const QString& text, qsizetype separator) {
    return separator < 0 ? text : text.left(separator + 3);
}

Amount readNumber(const QString& text, const QString& original) {
    const std::optional<Amount> value = Amount::parse(text);
    if (!value) notANumber(original);
    return *value;
}

QString moneyValue(const QString& text) {
    if (isBlank(text)) return QStringLiteral("0.00");
    const QString cut = cutAfterTwoDecimals(text, firstSeparator(text));
    return readNumber(cut, text).toString(2, u'.');
}

QString writtenNumber(const QString& text) {
    if (isBlank(text)) return QStringLiteral("0.00");
    const qsizetype separator = firstSeparator(text);
    QString cut = cutAfterTwoDecimals(text, separator);
    readNumber(cut, text);
    cut.replace(u',', u'.');
    if (separator >= 0) return cut;
    // "12." has its separator last, where the search does not look: only the
    // decimals are missing.
    return cut.endsWith(u'.') ? cut + QStringLiteral("00") : cut + QStringLiteral(".00");
}

// text rounded to two decimals, half away from zero. Only the third decimal
// decides, so the rest is dropped before reading: reading all of it would round
// twice (0.004999 would become 0.0050 and then 0.01).
Amount readRoundedToCents(const QString& text) {
    readNumber(text, text);
    const QString trimmed = text.trimmed();
    qsizetype separator = trimmed.indexOf(u'.');
    if (separator < 0) separator = trimmed.indexOf(u',');
    const QString head = separator < 0 ? trimmed : trimmed.left(separator + 4);
    return readNumber(head, text).rounded(2);
}

QString padLeft(const QString& text, int n, QChar filler) {
    return text.size() >= n ? text : QString(n - text.size(), filler) + text;
}

QString padRight(const QString& text, int n, QChar filler) {
    return text.size() >= n ? text : text + QString(n - text.size(), filler);
}

// The host's reading of a two-digit year (a 50-year century window): the year
// within the 50 years before and the 49 after the current one.
int fullYear(int twoDigits) {
    const int centuryBase = QDate::currentDate().year() - 50;
    int year = twoDigits + centuryBase / 100 * 100;
    if (year < centuryBase) year += 100;
    return year;
}

QDate readDate(const QString& text) {
    const QStringList parts = text.trimmed().split(u'/');
    const auto invalid = [&text]() {
        return Error(QStringLiteral("'%1' não é uma data válida").arg(text));
    };
    if (parts.size() != 3) throw invalid();
    int numbers[3] = {};
    const int maxDigits[3] = {2, 2, 4};
    for (int i = 0; i < 3; ++i) {
        const QString& p = parts[i];
        if (p.isEmpty() || p.size() > maxDigits[i] ||
            !std::all_of(p.begin(), p.end(), isAsciiDigit))
            throw invalid();
        numbers[i] = p.toInt();
    }
    const int year = parts[2].size() <= 2 ? fullYear(numbers[2]) : numbers[2];
    const QDate date(year, numbers[1], numbers[0]);
    if (!date.isValid() || year < 1) throw invalid();
    return date;
}

QString signedMoney(const QString& text, int tamanho) {
    const Amount value = readRoundedToCents(text);
    const QString digits = value.abs().toString(2, u',');
    if (value.sign() >= 0) return digits;
    const QString padded = padLeft(digits, tamanho, u'0');
    // Writing the sign over a digit would change the value.
    if (digits.size() >= tamanho) return u'-' + padded;
    return u'-' + padded.mid(1);
}

int readYear(const QString& text) {
    bool ok = false;
    const int year = text.trimmed().toInt(&ok);
    if (!ok) throw Error(QStringLiteral("'%1' não é um ano válido").arg(text));
    return year;
}

} // namespace

QString LimpaTexto(QChar mode, const QString& text) {
    switch (mode.unicode()) {
    case u'C':
        return cleanFreeText(text);
    case u'I':
        return identifierDigits(text);
    case u'V':
        return moneyValue(text);
    case u'N':
        return writtenNumber(text);
    default:
        return {};
    }
}

QString LimpaTexto(const QString& mode, const QString& text) {
    return mode.size() == 1 ? LimpaTexto(mode[0], text) : QString();
}

QString Retorna(const QString& tipo, const QString& valor, int tamanho) {
    const int width = std::max(tamanho, 0);
    const QString w = QString(valor).remove(QStringLiteral("\r\n")).left(width);

    if (tipo == u"S") return padRight(w, width, u' ');
    if (tipo == u"N") return padLeft(withoutChars(valor, u".,/- ()"), width, u'0');
    if (tipo == u"ZeroADireita") return padRight(withoutChars(valor, u".,/- ()"), width, u'0');
    if (tipo == u"V") return signedMoney(w, width);
    if (tipo == u"D") return readDate(valor).toString(QStringLiteral("dd/MM/yyyy"));
    if (tipo == u"DSBarra") return readDate(valor).toString(QStringLiteral("ddMMyyyy"));
    if (tipo == u"CPFSemPontos") return padLeft(withoutChars(valor, u".-/"), width, u'0');
    return w;
}

QString FormataValor(Amount value) {
    return value.toString(2, u'.');
}

Amount ArredondaValor(Amount value) {
    return value.rounded(2);
}

Amount Arredonda(int decimals, Amount value) {
    if (decimals < 0)
        throw Error(QStringLiteral("Número de casas decimais inválido: %1").arg(decimals));
    // An Amount has no more than kScale decimals: nothing to round beyond them.
    return decimals >= Amount::kScale ? value : value.rounded(decimals);
}

QString CompletaZeros(const QString& text, int n) {
    return padRight(text, n, u'0');
}

QString UltimoDiaMes(const QString& month, const QString& year) {
    const int y = readYear(year);
    static const QStringList kMonths = {
        QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
        QStringLiteral("05"), QStringLiteral("06"), QStringLiteral("07"), QStringLiteral("08"),
        QStringLiteral("09"), QStringLiteral("10"), QStringLiteral("11"), QStringLiteral("12"),
    };
    const qsizetype index = kMonths.indexOf(month);
    if (index < 0) return {};
    if (index == 1) return AnoBissexto(y) ? QStringLiteral("29") : QStringLiteral("28");
    return QString::number(DiasDoMes(int(index) + 1, y));
}

int DiasDoMes(int month, int year) {
    if (month < 1 || month > 12) throw Error(QStringLiteral("Mês inválido: %1").arg(month));
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && AnoBissexto(year) ? 29 : kDays[month - 1];
}

bool AnoBissexto(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

bool ValidaUF(const QString& text) {
    if (text.isEmpty()) return true;
    static const QString kCodes =
        QStringLiteral("SPMGRJRSSCPRESDFMTMSGOTOBASEALPBPEMARNCEPIPAAMAPFNACRRRO");
    // Odd 1-based positions are the even 0-based ones; not found (-1) fails.
    const qsizetype index = kCodes.indexOf(text.toUpper());
    return index >= 0 && index % 2 == 0;
}

QString CompletaEspacosEsquerda(const QString& text, int n) {
    return padLeft(text, n, u' ');
}

QString CompletaDireita(const QString& text, const QString& filler, int n) {
    const qsizetype times = n - text.size();
    return times > 0 ? text + filler.repeated(times) : text;
}

QString RemoveSeparadores(const QString& text) {
    return withoutChars(text, u"/.-");
}

LikeFilter MontaFiltroLike(const QString& column, const QString& text) {
    LikeFilter filter;
    const QStringList parts = text.split(u';');
    QStringList items;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool last = i + 1 == parts.size();
        const QString part = (last ? parts[i] : parts[i].trimmed()).toUpper();
        items << QStringLiteral(" (Upper(") + column + QStringLiteral(") like ?)");
        filter.params << (i == 0 ? part + u'%' : u'%' + part + u'%');
    }
    filter.sql = items.join(QStringLiteral(" AND "));
    return filter;
}

QString DadosContaTCE(db::Transaction& transaction, const QString& mode, const QString& code) {
    db::Query query(transaction, QStringLiteral("select BALCO, TITCO, TIPO from CONPLA_TCE "
                                                "where BALCO = ?"));
    query.open({u'3' + code.left(14)});
    if (!query.next()) return code;
    if (mode == u"N") return query.value(1).toString();
    if (mode == u"T") return query.value(2).toString();
    if (mode == u"NV")
        return QStringLiteral("%1").arg(nivelConta(query.value(0).toString()), 2, 10, QChar(u'0'));
    return code;
}

QString SelecionaPasta(UserPort& port, const QString& title) {
    return port.chooseFolder(title);
}

} // namespace sigap
