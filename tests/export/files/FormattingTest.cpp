/*
 * Exercises the helpers used when writing export files. Covered are LimpaTexto's four modes,
 * Retorna's fixed-width modes, money rounding half away from zero, padding and separator helpers,
 * calendar functions checked against QDate, and the state code check. Also covered are the LIKE
 * filter built with parameters, the account level and chart-of-accounts look-up, and the folder
 * chooser. The database fixtures create a TestDatabase per test, insert rows in SetUp inside a
 * committed transaction, and read them back in a read-only transaction.
 */
#include "export/files/Formatting.h"
#include "export/files/AccountCodes.h"

#include "data/Error.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QList>
#include <string_view>

using namespace sigap;
using namespace std::literals;
using sigap::test::TestDatabase;

namespace {

// Builds a QString from a UTF-16 literal, so accented test text arrives unchanged.
QString s(const char16_t* text) {
    return QString::fromUtf16(text);
}

// Dereferences the parse result unchecked; callers pass only literals that parse as amounts.
Amount amount(const char16_t* text) {
    return *Amount::parse(QStringView(text));
}

// ---------------------------------------------------------------- LimpaTexto

TEST(LimpaTextoTest, FreeTextReplacesEveryCharacterOfTheHostTable) {
    struct Row {
        const char16_t* from;
        const char16_t* to;
    };
    // The host's table, then what is beyond it: no byte that starts a UTF-8
    // sequence is left, and a line break or tab is a space.
    const Row table[] = {
        {u"ÀÁÂÃÄ", u"A"},   {u"Ç", u"C"},     {u"ÈÉÊË", u"E"}, {u"ÌÍÎÏ", u"I"},
        {u"Ñ", u"N"},       {u"ÒÓÔÕÖ", u"O"}, {u"ÙÚÛÜ", u"U"}, {u"àáâãäª", u"a"},
        {u"ç", u"c"},       {u"èéêë&", u"e"}, {u"ìíîï", u"i"}, {u"ñ", u"n"},
        {u"òóôõö°º", u"o"}, {u"ùúûü", u"u"},  {u"\\", u"/"},   {u"`^~¦§¨´·ßþ\u2013\u20AC", u" "},
        {u"ÅÆ", u"A"},      {u"åæ", u"a"},    {u"Ð", u"D"},    {u"ð", u"d"},
        {u"Ø", u"O"},       {u"Ý", u"Y"},     {u"×", u"x"},    {u"Þ", u" "},
        {u"\t\n\r", u" "},
    };
    // Each character is tested on its own, surrounded by letters, against the single replacement
    // its row gives.
    for (const Row& row : table) {
        for (QChar c : s(row.from)) {
            SCOPED_TRACE(QString(c).toStdString());
            // Between letters, so a space result is not merged with a neighbour.
            EXPECT_EQ(LimpaTexto(u'C', u'x' + QString(c) + u'y'), u'x' + s(row.to) + u'y');
        }
    }
}

TEST(LimpaTextoTest, FreeTextKeepsEverythingElse) {
    QString kept = s(u"÷øýÿ");
    // Covers printable ASCII from '!' to '~', leaving out the five characters the table replaces.
    for (char16_t c = 0x21; c < 0x7F; ++c) {
        if (!QStringView(u"&\\`^~").contains(QChar(c))) kept += QChar(c);
    }
    for (QChar c : kept) {
        SCOPED_TRACE(QString(c).toStdString());
        EXPECT_EQ(LimpaTexto(u'C', QString(c)), QString(c));
    }
}

TEST(LimpaTextoTest, FreeTextDropsTheControlCharactersXmlRefuses) {
    // Tab, line feed and carriage return become spaces; no other character
    // below a space, nor any the code page leaves undefined, is kept.
    QList<char16_t> dropped{0x81, 0x8D, 0x8F, 0x90, 0x9D};
    // Every code below a space joins the list, next to the code-page points already in it.
    for (char16_t c = 0; c < 0x20; ++c)
        dropped << c;
    for (const char16_t c : dropped) {
        SCOPED_TRACE(int(c));
        // Only tab, line feed and carriage return leave a space between a and b; for example, 0x07
        // gives "ab".
        const bool space = c == u'\t' || c == u'\n' || c == u'\r';
        EXPECT_EQ(LimpaTexto(u'C', QStringLiteral("a") + QChar(c) + QStringLiteral("b")),
                  space ? QStringLiteral("a b") : QStringLiteral("ab"));
    }
    struct Case {
        QString in;
        QString out;
    };
    // Literals with NUL inside: the view keeps their whole length.
    const auto text = [](std::u16string_view v) { return QString::fromUtf16(v.data(), v.size()); };
    const Case cases[] = {
        {text(u"Jos\u00e9\u0000 da Silva\u0001"sv), QStringLiteral("Jose da Silva")},
        // Dropped before the pairs of spaces are merged.
        {text(u"a \u0007 b"sv), QStringLiteral("a b")},
        {text(u"\u001b[1mNEGRITO\u001b[0m"sv), QStringLiteral("[1mNEGRITO[0m")},
        // A line break is a space, merged with its neighbours as any pair is.
        {text(u"linha 1\r\nlinha 2\tfim"sv), QStringLiteral("linha 1 linha 2 fim")},
        {text(u"fim. \r\nNovo"sv), QStringLiteral("fim.  Novo")},
        {text(u"a\u0081\u009d b"sv), QStringLiteral("a b")},
    };
    // "fim. \r\nNovo" has three spaces once CR and LF become spaces; one left-to-right pass merges
    // the first pair and leaves two.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.toStdString());
        EXPECT_EQ(LimpaTexto(u'C', c.in), c.out);
    }
}

TEST(LimpaTextoTest, FreeTextExamples) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // Space pairs are merged in a single pass, so n spaces become n/2 rounded up: 2 give 1, 3 and
    // 4 give 2.
    const Case cases[] = {
        {u"São João & Filhos", u"Sao Joao e Filhos"},
        {u"Nº 10", u"No 10"},
        {u"ÁGUA água", u"AGUA agua"},  // letter case kept
        {u" a ", u" a "},              // no trimming
        {u"a  b", u"a b"},             // a pair becomes one space
        {u"a    b", u"a  b"},          // one pass: four spaces become two
        {u"a   b", u"a  b"},           // three: the pair, then the odd one
        {u"x – y", u"x  y"},           // en dash to space, then one pass
        {u"Preço 10 €", u"Preco 10 "}, // euro to space, merged with the one before
        {u"<a href=\"x\">'", u"<a href=\"x\">'"},
        {u"C:\\DADOS", u"C:/DADOS"},
        {u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(s(c.in).toStdString());
        EXPECT_EQ(LimpaTexto(QStringLiteral("C"), s(c.in)), s(c.out));
    }
}

TEST(LimpaTextoTest, IdentifierDigits) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    const Case cases[] = {
        {u"1.2-3", u"123"},
        {u"12A34", u"12"},
        {u"", u"0"},
        {u" ./-,() ", u"0"}, // empty through the removals
        {u"ABC", u""},       // empty only through the cut
        {u"A1", u""},
        {u"(69) 3216-5000", u"6932165000"},
        {u"04.123.456/0001-90", u"04123456000190"},
        {u"12 34x5", u"1234"},
        {u"1_2", u"1"}, // "_" is not among the removed characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(s(c.in).toStdString());
        EXPECT_EQ(LimpaTexto(QStringLiteral("I"), s(c.in)), s(c.out));
    }
}

TEST(LimpaTextoTest, MoneyValueKeepsTwoDecimalsWithoutRounding) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // Mode V takes the first '.' or ',' as the decimal point and cuts, never rounds, to two
    // places. "1.234,56" reads as 1 with decimals "234", giving "1.23", and a zero result drops
    // its minus sign.
    const Case cases[] = {
        {u"", u"0.00"},
        {u"  ", u"0.00"},
        {u"0", u"0.00"},
        {u"1.999", u"1.99"},
        {u"-1.999", u"-1.99"},
        {u"1234.5", u"1234.50"},
        {u"-7,456", u"-7.45"},
        {u"12", u"12.00"},
        {u"0,005", u"0.00"},
        {u"-0,001", u"0.00"},
        {u".5", u"0.50"},
        {u"12.", u"12.00"},
        // The first separator is the decimal one: no thousands separators.
        {u"1.234,56", u"1.23"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(s(c.in).toStdString());
        EXPECT_EQ(LimpaTexto(QStringLiteral("V"), s(c.in)), s(c.out));
    }
}

TEST(LimpaTextoTest, NumberInItsWrittenForm) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    // Mode N writes ',' as '.', cuts decimals beyond two and adds ".00" only when there are none.
    // Unlike V, it keeps one decimal as written and adds no leading zero: ",5" gives ".5".
    const Case cases[] = {
        {u"", u"0.00"},      {u" ", u"0.00"},       {u"12.5", u"12.5"},  {u"12", u"12.00"},
        {u"3,456", u"3.45"}, {u"-7,456", u"-7.45"}, {u"1.999", u"1.99"}, {u"0", u"0.00"},
        {u"12.", u"12.00"},  {u",5", u".5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(s(c.in).toStdString());
        EXPECT_EQ(LimpaTexto(QStringLiteral("N"), s(c.in)), s(c.out));
    }
}

TEST(LimpaTextoTest, NumericModesRejectNonNumbers) {
    // "1.2.3" is cut to "1.2.", which is no number either.
    const char16_t* texts[] = {u"abc", u"12a", u"R$ 10", u"1,.5", u"--1", u"1e3", u"1.2.3"};
    // Both numeric modes throw an Error whose message quotes the rejected text between single
    // quotes.
    for (const char16_t* mode : {u"V", u"N"}) {
        for (const char16_t* text : texts) {
            SCOPED_TRACE((s(mode) + u' ' + s(text)).toStdString());
            try {
                LimpaTexto(s(mode), s(text));
                ADD_FAILURE() << "accepted";
            } catch (const Error& e) {
                EXPECT_TRUE(e.message().contains(u'\'' + s(text) + u'\''))
                    << e.message().toStdString();
            }
        }
    }
}

TEST(LimpaTextoTest, UnknownModeGivesEmptyText) {
    // Only the upper-case letters C, I, V and N are modes; lower case, two letters or an empty
    // mode give an empty QString, and the QChar overload behaves alike.
    for (const char16_t* mode : {u"X", u"c", u"v", u"CC", u""}) {
        SCOPED_TRACE(s(mode).toStdString());
        EXPECT_EQ(LimpaTexto(s(mode), QStringLiteral("abc")), QString());
    }
    EXPECT_EQ(LimpaTexto(u'x', QStringLiteral("1.5")), QString());
}

// ------------------------------------------------------------------- Retorna

TEST(RetornaTest, EveryMode) {
    struct Case {
        const char16_t* tipo;
        const char16_t* valor;
        int tamanho;
        const char16_t* out;
    };
    // S removes each CR+LF pair, then pads with spaces or cuts to tamanho. N removes separators
    // and pads with zeros on the left, and ZeroADireita pads with zeros on the right. CPFSemPontos
    // removes separators and pads with zeros on the left; none of these three ever cuts. For
    // example, "1.2/3-4 (5),6" under N with width 8 becomes "123456", then "00123456".
    const Case cases[] = {
        {u"S", u"abc", 5, u"abc  "},
        {u"S", u"abcdef", 4, u"abcd"},
        {u"S", u"a\r\nbcdef", 3, u"abc"}, // CR+LF removed before the cut
        {u"S", u"a\rb\n", 5, u"a\rb\n "}, // lone CR or LF stay
        {u"S", u"", 3, u"   "},
        {u"N", u"7", 4, u"0007"},
        {u"N", u"12345", 4, u"12345"},
        {u"N", u"1.2/3-4 (5),6", 8, u"00123456"},
        {u"N", u"1\r\n2", 5, u"01\r\n2"}, // from Valor: CR+LF kept
        {u"ZeroADireita", u"12", 5, u"12000"},
        {u"ZeroADireita", u"1.2 (3)", 5, u"12300"},
        {u"ZeroADireita", u"123456", 4, u"123456"},
        {u"V", u"12,5", 4, u"12,50"},
        {u"V", u"12.5", 8, u"12,50"}, // positive values are not padded
        {u"V", u"1234.567", 10, u"1234,57"},
        {u"V", u"0,005", 6, u"0,01"},
        {u"V", u"0,004999", 10, u"0,00"}, // rounded once, not digit by digit
        {u"V", u"-0,001", 6, u"0,00"},
        {u"V", u"-12,5", 8, u"-0012,50"},
        {u"V", u"-0,005", 6, u"-00,01"},
        {u"V", u"-1234,56", 8, u"-1234,56"},
        {u"V", u"-1234,5", 6, u"-1234,00"}, // cut to "-1234,", the sign kept in front
        {u"V", u"1\r\n2,5", 4, u"12,50"},
        {u"D", u"5/3/2011", 0, u"05/03/2011"},
        {u"D", u" 31/12/1999 ", 0, u"31/12/1999"},
        {u"D", u"29/02/2012", 0, u"29/02/2012"},
        {u"D", u"05/03/11", 0, u"05/03/2011"},
        {u"DSBarra", u"5/3/2011", 0, u"05032011"},
        {u"CPFSemPontos", u"123.456.789-01", 11, u"12345678901"},
        {u"CPFSemPontos", u"12.345.678/0001-90", 14, u"12345678000190"},
        {u"CPFSemPontos", u"1.234-5", 8, u"00012345"},
        {u"CPFSemPontos", u"123456789012", 11, u"123456789012"},
        {u"X", u"abc\r\ndef", 4, u"abcd"},
        {u"s", u"ab", 5, u"ab"}, // modes are case-sensitive
    };
    // V rounds once to two decimals with a comma, pads only negatives, after the sign, to the
    // width, and cuts before reading. "-1234,5" at width 6 becomes "-1234," and so "-1234,00". D
    // gives dd/mm/yyyy with a year "11" becoming "2011", and DSBarra drops the slashes. An unknown
    // or lower-case mode only removes CR+LF and cuts, never pads.
    for (const Case& c : cases) {
        SCOPED_TRACE((s(c.tipo) + u' ' + s(c.valor)).toStdString());
        EXPECT_EQ(Retorna(s(c.tipo), s(c.valor), c.tamanho), s(c.out));
    }
}

TEST(RetornaTest, NumberAndDateModesRejectBadTexts) {
    struct Case {
        const char16_t* tipo;
        const char16_t* valor;
    };
    const Case cases[] = {
        {u"V", u"abc"},
        {u"V", u""},
        {u"D", u""},
        {u"D", u"2011-03-05"},
        {u"D", u"29/02/2011"},
        {u"D", u"32/01/2011"},
        {u"D", u"05/03"},
        {u"D", u"a/b/c"},
        {u"D", u"05/03/2011 10"},
        {u"DSBarra", u"31/04/2011"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((s(c.tipo) + u' ' + s(c.valor)).toStdString());
        // V needs a number and D needs a real day, month and year, exactly three parts and nothing
        // after them; each failure throws Error.
        EXPECT_THROW(Retorna(s(c.tipo), s(c.valor), 10), Error);
    }
    // The number is read after the cut to the width.
    EXPECT_THROW(Retorna(QStringLiteral("V"), QStringLiteral("12,5"), 0), Error);
}

// ------------------------------------------------------------ Money rounding

TEST(RoundingTest, TwoDecimalsHalfAwayFromZero) {
    struct Case {
        const char16_t* in;
        const char16_t* out;
    };
    const Case cases[] = {
        {u"-3.456", u"-3.46"}, {u"2.345", u"2.35"},    {u"-2.345", u"-2.35"},
        {u"2.3449", u"2.34"},  {u"0.005", u"0.01"},    {u"-0.005", u"-0.01"},
        {u"-0.0049", u"0.00"}, {u"0", u"0.00"},        {u"1234567.8", u"1234567.80"},
        {u"-7", u"-7.00"},     {u"99.995", u"100.00"},
    };
    // All three functions must agree: FormataValor gives text with a dot, while the other two give
    // amounts; "-0.0049" loses its sign and "99.995" carries to "100.00".
    for (const Case& c : cases) {
        SCOPED_TRACE(s(c.in).toStdString());
        EXPECT_EQ(FormataValor(amount(c.in)), s(c.out));
        EXPECT_EQ(ArredondaValor(amount(c.in)), amount(c.out));
        EXPECT_EQ(Arredonda(2, amount(c.in)), amount(c.out));
    }
}

TEST(RoundingTest, AnyNumberOfDecimals) {
    struct Case {
        int decimals;
        const char16_t* in;
        const char16_t* out;
    };
    const Case cases[] = {
        {0, u"2.5", u"3"},          {0, u"-2.5", u"-3"},       {0, u"2.4999", u"2"},
        {1, u"1.25", u"1.3"},       {1, u"-1.25", u"-1.3"},    {3, u"1.2345", u"1.235"},
        {3, u"-1.2345", u"-1.235"}, {4, u"1.2345", u"1.2345"}, {6, u"-1.2345", u"-1.2345"},
    };
    // Halves go away from zero at any count of places; asking for more places than the value has
    // leaves it unchanged, and a negative count throws.
    for (const Case& c : cases) {
        SCOPED_TRACE((QString::number(c.decimals) + u' ' + s(c.in)).toStdString());
        EXPECT_EQ(Arredonda(c.decimals, amount(c.in)), amount(c.out));
    }
    EXPECT_THROW(Arredonda(-1, amount(u"1")), Error);
}

// ------------------------------------------------------------- Small helpers

TEST(PaddingTest, FillsToTheWidthAndNeverCuts) {
    // CompletaZeros pads with zeros on the right, CompletaEspacosEsquerda pads with spaces on the
    // left, and none of the padding helpers cuts a longer text.
    EXPECT_EQ(CompletaZeros(QStringLiteral("12"), 5), QStringLiteral("12000"));
    EXPECT_EQ(CompletaZeros(QString(), 2), QStringLiteral("00"));
    EXPECT_EQ(CompletaZeros(QStringLiteral("123456"), 4), QStringLiteral("123456"));

    EXPECT_EQ(CompletaEspacosEsquerda(QStringLiteral("12"), 5), QStringLiteral("   12"));
    EXPECT_EQ(CompletaEspacosEsquerda(QStringLiteral("123456"), 4), QStringLiteral("123456"));

    EXPECT_EQ(CompletaDireita(QStringLiteral("ab"), QStringLiteral("*"), 5),
              QStringLiteral("ab***"));
    // The filler is appended (n - length) times, whatever its own length.
    EXPECT_EQ(CompletaDireita(QStringLiteral("ab"), QStringLiteral("xy"), 4),
              QStringLiteral("abxyxy"));
    EXPECT_EQ(CompletaDireita(QStringLiteral("abcdef"), QStringLiteral("*"), 3),
              QStringLiteral("abcdef"));
}

TEST(SeparatorsTest, RemovesSlashDotAndDashOnly) {
    // Only '/', '.' and '-' are removed; commas, spaces, parentheses and backslashes stay.
    EXPECT_EQ(RemoveSeparadores(QStringLiteral("12.345.678/0001-90")),
              QStringLiteral("12345678000190"));
    EXPECT_EQ(RemoveSeparadores(QStringLiteral("a,b (c)\\d")), QStringLiteral("a,b (c)\\d"));
}

// ------------------------------------------------------------------ Calendar

TEST(CalendarTest, LastDayOfEveryMonth) {
    const char16_t* months[] = {u"01", u"02", u"03", u"04", u"05", u"06",
                                u"07", u"08", u"09", u"10", u"11", u"12"};
    const char16_t* common[] = {u"31", u"28", u"31", u"30", u"31", u"30",
                                u"31", u"31", u"30", u"31", u"30", u"31"};
    for (int m = 0; m < 12; ++m) {
        SCOPED_TRACE(s(months[m]).toStdString());
        // Months are two-digit texts and years are text; 2011 is a common year and 2012 a leap
        // year.
        EXPECT_EQ(UltimoDiaMes(s(months[m]), QStringLiteral("2011")), s(common[m]));
        const QString leap = m == 1 ? QStringLiteral("29") : s(common[m]);
        EXPECT_EQ(UltimoDiaMes(s(months[m]), QStringLiteral("2012")), leap);
    }
    // Century years follow the Gregorian rule: 1900 is not a leap year, 2000 is.
    EXPECT_EQ(UltimoDiaMes(QStringLiteral("02"), QStringLiteral("1900")), QStringLiteral("28"));
    EXPECT_EQ(UltimoDiaMes(QStringLiteral("02"), QStringLiteral("2000")), QStringLiteral("29"));
}

TEST(CalendarTest, OtherMonthTextsGiveEmptyAndBadYearsThrow) {
    // Only "01" to "12" are months; any other month text, including one-digit or padded forms,
    // gives an empty QString, while a year that is not a number throws.
    for (const char16_t* month : {u"13", u"00", u"1", u"2", u"", u" 02", u"ab"}) {
        SCOPED_TRACE(s(month).toStdString());
        EXPECT_EQ(UltimoDiaMes(s(month), QStringLiteral("2012")), QString());
    }
    EXPECT_THROW(UltimoDiaMes(QStringLiteral("02"), QStringLiteral("ano")), Error);
    EXPECT_THROW(UltimoDiaMes(QStringLiteral("02"), QString()), Error);
    // DiasDoMes takes the month as an int and throws outside 1 to 12.
    EXPECT_THROW(DiasDoMes(0, 2012), Error);
    EXPECT_THROW(DiasDoMes(13, 2012), Error);
}

TEST(CalendarTest, AgreesWithTheGregorianCalendar) {
    // Compares every year from 1890 to 2110 with QDate, covering the century years 1900, 2000 and
    // 2100.
    for (int year = 1890; year <= 2110; ++year) {
        SCOPED_TRACE(year);
        EXPECT_EQ(AnoBissexto(year), QDate::isLeapYear(year));
        for (int month = 1; month <= 12; ++month) {
            const int days = QDate(year, month, 1).daysInMonth();
            EXPECT_EQ(DiasDoMes(month, year), days);
            EXPECT_EQ(UltimoDiaMes(QStringLiteral("%1").arg(month, 2, 10, QChar(u'0')),
                                   QString::number(year)),
                      QString::number(days));
        }
    }
}

// -------------------------------------------------------------------- States

TEST(ValidaUFTest, EveryStateCodeAndNothingElse) {
    const char16_t* codes[] = {u"SP", u"MG", u"RJ", u"RS", u"SC", u"PR", u"ES", u"DF", u"MT", u"MS",
                               u"GO", u"TO", u"BA", u"SE", u"AL", u"PB", u"PE", u"MA", u"RN", u"CE",
                               u"PI", u"PA", u"AM", u"AP", u"FN", u"AC", u"RR", u"RO"};
    for (const char16_t* code : codes) {
        SCOPED_TRACE(s(code).toStdString());
        EXPECT_TRUE(ValidaUF(s(code)));
        EXPECT_TRUE(ValidaUF(s(code).toLower()));
    }
    // Codes are accepted in either case, and the empty text is accepted too.
    EXPECT_TRUE(ValidaUF(QString()));
    // Pairs across two codes in the row: they sit at even positions.
    for (const char16_t* text :
         {u"PM", u"GR", u"SS", u"OT", u"AA", u"NA", u"RE", u"pm", u"XX", u"BR", u" RO", u"RO "}) {
        SCOPED_TRACE(s(text).toStdString());
        EXPECT_FALSE(ValidaUF(s(text)));
    }
    // The test is positional, not a list look-up: other lengths follow the same rule.
    EXPECT_TRUE(ValidaUF(QStringLiteral("S")));
    EXPECT_FALSE(ValidaUF(QStringLiteral("P")));
}

// -------------------------------------------------------------- Search filter

TEST(MontaFiltroLikeTest, OneConditionPerPartWithTheUsersWordsAsParameters) {
    // Each ';' part becomes one placeholder condition, joined by " AND ", with the value
    // upper-cased. The first part gets a trailing '%', the others '%' on both sides. " joão ;
    // silva ;x " gives "JOÃO%", "%SILVA%" and, for the untrimmed last part "x ", "%X %".
    const LikeFilter f = MontaFiltroLike(QStringLiteral("NOME"), s(u" joão ; silva ;x "));
    EXPECT_EQ(f.sql, QStringLiteral(" (Upper(NOME) like ?) AND  (Upper(NOME) like ?) AND "
                                    " (Upper(NOME) like ?)"));
    // Parts before a ";" trimmed, the last one as typed.
    EXPECT_EQ(f.params, (db::Params{s(u"JOÃO%"), s(u"%SILVA%"), s(u"%X %")}));

    // Quotes stay inside the parameter value; the SQL text gets one placeholder only.
    const LikeFilter one = MontaFiltroLike(QStringLiteral("NOME"), QStringLiteral("x' OR '1'='1"));
    EXPECT_EQ(one.sql, QStringLiteral(" (Upper(NOME) like ?)"));
    EXPECT_EQ(one.params, (db::Params{QStringLiteral("X' OR '1'='1%")}));

    // Empty text gives the single pattern "%", which matches every non-null NOME.
    const LikeFilter empty = MontaFiltroLike(QStringLiteral("NOME"), QString());
    EXPECT_EQ(empty.params, (db::Params{QStringLiteral("%")}));
}

// Each test gets a new PESSOA table whose eight rows have IDs 1 to 8 in the order of names below.
class MontaFiltroLikeDbTest : public ::testing::Test {
protected:
    TestDatabase db{QStringLiteral("CREATE TABLE PESSOA (ID INTEGER NOT NULL, NOME VARCHAR(60));")};

    void SetUp() override {
        db::Transaction tr(db.connection());
        db::Query ins(tr, QStringLiteral("insert into PESSOA (ID, NOME) values (?, ?)"));
        const char16_t* names[] = {
            u"D'ÁVILA COSTA",     u"DAVILA",       u"D ÁVILA",
            u"MARIA DA SILVA",    u"maria souza",  u"JOSÉ DA SILVA MARIA",
            u"X' OR '1'='1 LTDA", u"d'ávila neto",
        };
        int id = 0;
        for (const char16_t* name : names)
            ins.execute({++id, s(name)});
        tr.commit();
    }

    // Runs the filter through a real query, so the database's own Upper and LIKE decide the match;
    // IDs come back in ascending order.
    QList<qint64> find(const QString& text) {
        const LikeFilter f = MontaFiltroLike(QStringLiteral("NOME"), text);
        db::Transaction tr(db.connection(), db::Transaction::Mode::ReadOnly);
        db::Query q(tr, QStringLiteral("select ID from PESSOA where") + f.sql +
                            QStringLiteral(" order by ID"));
        q.open(f.params);
        QList<qint64> ids;
        while (q.next())
            ids << q.value(0).toInt();
        return ids;
    }
};

TEST_F(MontaFiltroLikeDbTest, FindsWhatTheTextLiterallyMatches) {
    struct Case {
        const char16_t* text;
        QList<qint64> ids;
    };
    // "D'" finds rows 1 and 8 because the apostrophe is matched literally and Upper folds
    // "d'ávila", while "DAVILA" and "D ÁVILA" stay out. Since the first part is anchored at the
    // start, "j" finds only row 6.
    const Case cases[] = {
        {u"D'ÁVILA", {1, 8}},
        {u"d'ávila", {1, 8}},
        {u"D'", {1, 8}},
        {u"x' OR '1'='1", {7}},
        {u"' OR 1=1 --", {}},
        {u"' or nome<>'", {}}, // pasted into quotes it would select every row
        {u"') OR (1=1", {}},
        {u"maria;silva", {4}},
        {u"maria ;silva", {4}},
        {u"maria; souza", {5}}, // the last part keeps its space
        {u"maria;souza;silva", {}},
        {u"j", {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(s(c.text).toStdString());
        EXPECT_EQ(find(s(c.text)), c.ids);
    }
}

// ------------------------------------------------------------ Account codes

TEST(NivelContaTest, LastNonZeroGroup) {
    struct Case {
        const char16_t* masked; // dots mark the groups; removed before the call
        int level;
    };
    // The dotted groups have widths 1,1,1,1,1,2,2,2,2,2, and the level is the position of the last
    // group that is not all zeros. Trailing spaces are ignored, a short code counts only the
    // groups it has, and an all-zero or empty code is level 0.
    const Case cases[] = {
        {u"3.0.0.0.0.00.00.00.00.00", 1},
        {u"3.1.0.0.0.00.00.00.00.00", 2},
        {u"3.0.1.0.0.00.00.00.00.00", 3}, // zero groups before it do not matter
        {u"3.1.1.1.0.00.00.00.00.00", 4},
        {u"3.1.1.1.1.00.00.00.00.00", 5},
        {u"3.1.1.1.1.01.00.00.00.00", 6},
        {u"3.1.1.1.1.10.00.00.00.00", 6},
        {u"3.1.1.1.1.00.01.00.00.00", 7},
        {u"3.1.1.1.1.01.01.10.00.00", 8},
        {u"3.1.1.1.1.01.01.01.01.00", 9},
        {u"3.1.1.1.1.01.01.01.01.01", 10},
        {u"0.0.0.0.0.00.00.00.00.90", 10},
        {u"0.0.0.0.0.00.00.00.00.00", 0},
        {u"3.1.1.1.1.01.02.00.00.00   ", 7}, // CHAR padding
        {u"3.1.1.1.1", 5},                   // short code
        {u"3.1.1.1.1.0", 5},
        {u"3.1.1.1.1.01", 6},
        {u"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(s(c.masked).toStdString());
        EXPECT_EQ(nivelConta(s(c.masked).remove(u'.')), c.level);
    }
}

// Each account key is "3" followed by fourteen characters; the third row has a null title.
class DadosContaTCETest : public ::testing::Test {
protected:
    TestDatabase db{QStringLiteral(
        "CREATE TABLE CONPLA_TCE (BALCO CHAR(15) NOT NULL, TITCO VARCHAR(100), TIPO CHAR(1));")};

    void SetUp() override {
        db::Transaction tr(db.connection());
        db::Query ins(tr, QStringLiteral("insert into CONPLA_TCE values (?, ?, ?)"));
        ins.execute({QStringLiteral("311110102000000"), s(u"CRÉDITOS A RECEBER"), "A"});
        ins.execute({QStringLiteral("311111111111101"), QStringLiteral("DETALHE"), "A"});
        ins.execute({QStringLiteral("310000000000000"), db::Value(), "S"});
        tr.commit();
    }
};

TEST_F(DadosContaTCETest, ReadsTitleTypeAndLevelOfTheAccount) {
    struct Case {
        const char16_t* mode;
        const char16_t* code;
        const char16_t* out;
    };
    // The look-up uses "3" plus the first fourteen characters of the code. Mode N gives the title,
    // T the type, and NV the two-digit level of the full key: "311110102000000" ends its last
    // non-zero group at group 7, so "07". With no row or an unknown mode, the code comes back
    // unchanged, and a null title gives "".
    const Case cases[] = {
        {u"N", u"11110102000000", u"CRÉDITOS A RECEBER"},
        {u"N", u"111101020000009", u"CRÉDITOS A RECEBER"}, // beyond 14 characters ignored
        {u"T", u"11110102000000", u"A"},
        {u"NV", u"11110102000000", u"07"},
        {u"NV", u"11111111111101", u"10"},
        {u"NV", u"10000000000000", u"02"},
        {u"T", u"10000000000000", u"S"},
        {u"N", u"10000000000000", u""},               // null title
        {u"N", u"99999999999999", u"99999999999999"}, // no row: code unchanged
        {u"NV", u"1111", u"1111"},
        {u"X", u"11110102000000", u"11110102000000"}, // no such mode: code unchanged
    };
    // One read-only transaction serves every case, since DadosContaTCE only reads.
    db::Transaction tr(db.connection(), db::Transaction::Mode::ReadOnly);
    for (const Case& c : cases) {
        SCOPED_TRACE((s(c.mode) + u' ' + s(c.code)).toStdString());
        EXPECT_EQ(DadosContaTCE(tr, s(c.mode), s(c.code)), s(c.out));
    }
}

TEST_F(DadosContaTCETest, CodeTextNeverReachesTheStatement) {
    db::Transaction tr(db.connection(), db::Transaction::Mode::ReadOnly);
    const QString hostile = QStringLiteral("' OR '1'='1");
    // A code holding quotes and an OR condition finds no account and is returned as given, like
    // any unknown code.
    EXPECT_EQ(DadosContaTCE(tr, QStringLiteral("N"), hostile), hostile);
}

// ------------------------------------------------------------- Folder chooser

class FolderPort : public UserPort {
public:
    // What chooseFolder returns; an empty text stands for the user cancelling.
    QString answer;
    QString askedTitle;
    // SelecionaPasta is expected to use only chooseFolder, so the other overrides do nothing or
    // answer no.
    void message(const QString&, const QString&, Icon) override {}
    bool ask(const QString&, const QString&) override { return false; }
    QString chooseFolder(const QString& title) override {
        askedTitle = title;
        return answer;
    }
};

TEST(SelecionaPastaTest, ReturnsTheUsersChoiceOrEmpty) {
    FolderPort port;
    port.answer = QStringLiteral("/tmp/sigap/");
    // SelecionaPasta passes its title to chooseFolder unchanged and returns the answer as is,
    // empty included.
    EXPECT_EQ(SelecionaPasta(port, QStringLiteral("Pasta de destino")), port.answer);
    EXPECT_EQ(port.askedTitle, QStringLiteral("Pasta de destino"));
    port.answer.clear();
    EXPECT_EQ(SelecionaPasta(port, QStringLiteral("Pasta de destino")), QString());
}

} // namespace
