/*
 * Tests Amount, a fixed-point value held as a signed 64-bit count of ten-thousandths: 1.5 is 15000
 * units, and kMin..kMax units are its whole range. Each test feeds tables of inputs and expected
 * unit counts through parsing, rounding, formatting, scaled conversion and arithmetic. Any result
 * outside the range or any bad argument must throw sigap::Error rather than wrap.
 */
#include "data/Amount.h"
#include "data/Error.h"

#include <gtest/gtest.h>

#include <limits>

using sigap::Amount;

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

// Builds from a raw unit count without parsing, so the tables can state exact values.
Amount u(qint64 units) {
    return Amount::fromUnits(units);
}

TEST(AmountTest, ParsesValidTexts) {
    struct Case {
        const char16_t* text;
        qint64 units;
    };
    // Either '.' or ',' separates the decimals, and surrounding whitespace and one sign are
    // allowed. Worked rounding: "1.23456" has fifth digit 6, so it rounds up to 12346.
    // "922337203685477.58074" rounds down to kMax, while the "...58075" rejected below would need
    // kMax + 1.
    const Case cases[] = {
        {u"0", 0},
        {u"1234.5", 12345000},
        {u"1234,5", 12345000},
        {u"  -12.3456 ", -123456},
        {u"\t+7\n", 70000},
        {u"000012.30", 123000},
        {u".5", 5000},
        {u"5.", 50000},
        {u"-0", 0},
        // Beyond four decimals: half away from zero, decided by the fifth digit.
        {u"1.23456", 12346},
        {u"1.234549", 12345},
        {u"0.00005", 1},
        {u"-0.00005", -1},
        {u"0.00004999", 0},
        {u"-0.00004999", 0},
        {u"0.99995", 10000},
        {u"922337203685477.5807", kMax},
        {u"-922337203685477.5808", kMin},
        {u"922337203685477.58074", kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        const std::optional<Amount> a = Amount::parse(QStringView(c.text));
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->units(), c.units);
    }
}

TEST(AmountTest, RejectsInvalidTexts) {
    // Text whose digits alone exceed the range must fail even when a wrapped accumulator would
    // land in range, as 2^128 wraps a 128-bit one to 0.
    const char16_t* cases[] = {
        u"",
        u"   ",
        u"-",
        u"+",
        u".",
        u",",
        u"1.2.3",
        u"1,234.50", // no thousands separators
        u"1.234,50",
        u"1 234",
        u"- 1",
        u"--1",
        u"+-1",
        u"abc",
        u"12a",
        u"1e3",
        u"0x10",
        u"１２",                                    // digits outside ASCII
        u"922337203685477.5808",                    // one unit above the range
        u"-922337203685477.5809",                   // one unit below it
        u"922337203685477.58075",                   // rounds out of the range
        u"99999999999999999999999",                 // would wrap a 64-bit accumulator
        u"340282366920938463463374607431768211456", // 2^128: wraps a 128-bit accumulator to 0
    };
    for (const char16_t* text : cases) {
        SCOPED_TRACE(QString::fromUtf16(text).toStdString());
        EXPECT_FALSE(Amount::parse(QStringView(text)).has_value());
    }
}

TEST(AmountTest, RoundsHalfAwayFromZeroAndTruncatesTowardZero) {
    struct Case {
        qint64 units;
        int decimals;
        qint64 rounded;
        qint64 truncated;
    };
    // Rounding to d decimals works on the units below the last kept digit: at 2 decimals, 50 units
    // (0.005) round to 100 and truncate to 0. kMax at 2 decimals drops .0007, leaving kMax - 7
    // either way. Only 0..4 decimals are accepted.
    const Case cases[] = {
        {50, 2, 100, 0},          // 0.005 -> 0.01
        {-50, 2, -100, 0},        // -0.005 -> -0.01
        {49, 2, 0, 0},            // 0.0049 -> 0.00
        {-49, 2, 0, 0},           // -0.0049 -> 0.00
        {25000, 0, 30000, 20000}, // 2.5 -> 3
        {-25000, 0, -30000, -20000},
        {24999, 0, 20000, 20000},
        {15000, 0, 20000, 10000}, // not to even: 1.5 -> 2
        {12345, 3, 12350, 12340},
        {-12344, 3, -12340, -12340},
        {9999, 2, 10000, 9900}, // 0.9999 -> 1.00
        {12345, 4, 12345, 12345},
        {kMin, 4, kMin, kMin},
        {kMax, 2, kMax - 7, kMax - 7}, // .5807 -> .58
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " at " << c.decimals);
        EXPECT_EQ(u(c.units).rounded(c.decimals).units(), c.rounded);
        EXPECT_EQ(u(c.units).truncated(c.decimals).units(), c.truncated);
    }
    // Rounding up at the top of the range has nowhere to go.
    EXPECT_THROW(u(kMax).rounded(0), sigap::Error);
    for (int bad : {-1, 5}) {
        EXPECT_THROW(u(1).rounded(bad), sigap::Error);
        EXPECT_THROW(u(1).truncated(bad), sigap::Error);
    }
}

TEST(AmountTest, FormatsFileAndDisplayTexts) {
    struct Case {
        qint64 units;
        int decimals;
        const char* file;      // toString(decimals)
        const char* brazilian; // toBrazilian(decimals)
    };
    // The default is two decimals. toBrazilian groups thousands with '.' and uses ',' for the
    // decimals. Rounding happens before grouping: 9999999 units are 999.9999, which print as
    // 1000.00 with a new group.
    const Case cases[] = {
        {12345000, 2, "1234.50", "1.234,50"},
        {-120000, 2, "-12.00", "-12,00"},
        {0, 2, "0.00", "0,00"},
        {50, 2, "0.01", "0,01"},
        {-50, 2, "-0.01", "-0,01"},
        // Negative values that round to zero print without a sign.
        {-49, 2, "0.00", "0,00"},
        {-4999, 0, "0", "0"},
        {-1, 3, "0.000", "0,000"},
        {25000, 0, "3", "3"},
        {-25000, 0, "-3", "-3"},
        {12345678, 4, "1234.5678", "1.234,5678"},
        {12345, 1, "1.2", "1,2"},
        {5, 3, "0.001", "0,001"},
        {99995, 2, "10.00", "10,00"},
        {9999999, 2, "1000.00", "1.000,00"}, // the carry adds a thousands group
        {999990000, 2, "99999.00", "99.999,00"},
        {1000000, 0, "100", "100"},
        {9990000, 2, "999.00", "999,00"},
        {10000000000000, 2, "1000000000.00", "1.000.000.000,00"},
        {-10000000000000, 2, "-1000000000.00", "-1.000.000.000,00"},
        {123456789012345678, 2, "12345678901234.57", "12.345.678.901.234,57"},
        {kMax, 4, "922337203685477.5807", "922.337.203.685.477,5807"},
        {kMin, 2, "-922337203685477.58", "-922.337.203.685.477,58"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.units << " at " << c.decimals);
        EXPECT_EQ(u(c.units).toString(c.decimals), QString::fromLatin1(c.file));
        EXPECT_EQ(u(c.units).toBrazilian(c.decimals), QString::fromLatin1(c.brazilian));
    }
    EXPECT_EQ(u(12345000).toString(), QStringLiteral("1234.50"));
    EXPECT_EQ(u(-12345000).toBrazilian(), QStringLiteral("-1.234,50"));
    EXPECT_EQ(u(12345000).toString(2, u','), QStringLiteral("1234,50"));
    EXPECT_THROW(u(1).toString(5), sigap::Error);
    EXPECT_THROW(u(1).toBrazilian(-1), sigap::Error);
}

TEST(AmountTest, ConvertsFromAndToScaledNumerics) {
    struct Case {
        qint64 value;
        int scale;
        qint64 units;
    };
    // fromScaled reads value as value x 10^-scale and rounds half away from zero to four decimals:
    // 1234567 at scale 6 is 1.234567, giving 12346 units. toScaled goes the other way: 12350 units
    // are 1.235, giving 124 at scale 2. Scales 0..18 are accepted.
    const Case from[] = {
        {7, 0, 70000},       {12345, 2, 1234500}, {-1, 2, -100},
        {12345, 4, 12345},   {1234567, 6, 12346},                          // 1.234567
        {1234549, 6, 12345}, {-50, 6, -1},                                 // -0.00005
        {49, 6, 0},          {-49, 6, 0},         {50000000000000, 18, 1}, // 0.00005
        {kMax, 18, 92234},                                                 // 9.223372036854775807
    };
    for (const Case& c : from) {
        SCOPED_TRACE(testing::Message() << c.value << " scale " << c.scale);
        EXPECT_EQ(Amount::fromScaled(c.value, c.scale).units(), c.units);
    }

    const Case to[] = {
        {1234500, 2, 12345}, // value = units here, the result is the scaled number
        {12345, 2, 123},     // 1.2345 -> 1.23
        {12350, 2, 124},     // 1.235 -> 1.24
        {-12350, 2, -124},        {-12349, 2, -123},   {25000, 0, 3},
        {-25000, 0, -3},          {12346, 6, 1234600}, {-1, 6, -100},
        {1, 18, 100000000000000},
    };
    for (const Case& c : to) {
        SCOPED_TRACE(testing::Message() << c.value << " to scale " << c.scale);
        EXPECT_EQ(u(c.value).toScaled(c.scale), c.units);
    }

    // A NUMERIC(p, 2) survives the trip; four decimals survive a NUMERIC(p, 6).
    for (qint64 v : {qint64(0), qint64(1), qint64(-1), qint64(123456), qint64(-99999999),
                     kMax / 100, kMin / 100}) {
        SCOPED_TRACE(v);
        EXPECT_EQ(Amount::fromScaled(v, 2).toScaled(2), v);
        const Amount a = u(v / 100);
        EXPECT_EQ(Amount::fromScaled(a.toScaled(6), 6), a);
    }

    // kMax at scale 0 would need kMax x 10000 units. kMin / 100 - 1 at scale 2 needs one hundred
    // units below kMin.
    EXPECT_THROW(Amount::fromScaled(kMax, 0), sigap::Error);
    EXPECT_THROW(Amount::fromScaled(kMin / 100 - 1, 2), sigap::Error);
    EXPECT_THROW(u(kMax).toScaled(6), sigap::Error);
    EXPECT_THROW(Amount::fromScaled(1, -1), sigap::Error);
    EXPECT_THROW(Amount::fromScaled(1, 19), sigap::Error);
    EXPECT_THROW(u(1).toScaled(-1), sigap::Error);
}

TEST(AmountTest, MultipliesAndDividesWithRounding) {
    struct Case {
        qint64 a;
        qint64 b;
        qint64 result;
    };
    // A product is a x b / 10000 rounded half away from zero: 1 x 5000 gives 0.5 unit, which
    // becomes 1. kMax x 10000 overflows 64 bits before that division.
    const Case products[] = {
        {15000, 20000, 30000}, // 1.5 * 2
        {1, 5000, 1},          // 0.0001 * 0.5 = 0.00005 -> 0.0001
        {-1, 5000, -1},
        {1, -5000, -1},
        {1, 4999, 0},
        {123456, 1000, 12346}, // 12.3456 * 0.1 = 1.23456
        {-123456, 1000, -12346},
        {kMax, 10000, kMax}, // needs the wide intermediate
        {kMin, 10000, kMin},
        {10000000000000, 10000000, 10000000000000000}, // 1e9 * 1000
    };
    for (const Case& c : products) {
        SCOPED_TRACE(testing::Message() << c.a << " * " << c.b);
        EXPECT_EQ(u(c.a).multiply(u(c.b)).units(), c.result);
    }

    // Quotients round half away from zero at the fourth decimal: 10 / 3 = 3.33333.. gives 33333
    // units, 20 / 3 = 6.66666.. gives 66667.
    const Case quotients[] = {
        {100000, 30000, 33333}, // 10 / 3
        {200000, 30000, 66667}, // 20 / 3
        {-200000, 30000, -66667},
        {200000, -30000, -66667},
        {-200000, -30000, 66667},
        {10000, 80000, 1250}, // 1 / 8
        {1, 20000, 1},        // 0.0001 / 2 = 0.00005
        {-1, 20000, -1},
        {1, 20001, 0},
        {kMax, 10000, kMax},
        {kMin, 10000, kMin},
    };
    for (const Case& c : quotients) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ(u(c.a).divide(u(c.b)).units(), c.result);
    }

    // Dividing by a zero Amount throws. kMax / 0.5 and kMin / -1 need results past the range.
    EXPECT_THROW(u(10000).divide(Amount()), sigap::Error);
    EXPECT_THROW(u(kMax).multiply(u(20000)), sigap::Error);
    EXPECT_THROW(u(kMax).divide(u(5000)), sigap::Error);
    EXPECT_THROW(u(kMin).divide(u(-10000)), sigap::Error);
}

TEST(AmountTest, AddsSubtractsAndDetectsOverflow) {
    // 0.1 + 0.2 is exactly 0.3 in fixed point.
    EXPECT_EQ(*Amount::parse(u"0.1") + *Amount::parse(u"0.2"), *Amount::parse(u"0.3"));
    Amount total;
    for (int i = 0; i < 10; ++i)
        total += *Amount::parse(u"0.01");
    total -= *Amount::parse(u"0.1");
    EXPECT_TRUE(total.isZero());
    EXPECT_EQ(Amount::fromInt(-12).units(), -120000);
    EXPECT_EQ((u(15000) * 3).units(), 45000);
    EXPECT_EQ((-2 * u(15000)).units(), -30000);
    EXPECT_EQ((-u(15000)).units(), -15000);
    EXPECT_EQ(u(-7).abs(), u(7));
    EXPECT_EQ(u(-7).sign(), -1);
    EXPECT_EQ(Amount().sign(), 0);
    EXPECT_EQ(u(7).sign(), 1);
    EXPECT_LT(u(-1), Amount());
    // kMin + 1 - kMin is one unit, with no wrap.
    EXPECT_GT(u(kMin + 1) - u(kMin), Amount());

    EXPECT_THROW(u(kMax) + u(1), sigap::Error);
    EXPECT_THROW(u(kMin) - u(1), sigap::Error);
    EXPECT_THROW(u(kMin) + u(-1), sigap::Error);
    // Negating kMin or taking its absolute value needs kMax + 1.
    EXPECT_THROW(-u(kMin), sigap::Error);
    EXPECT_THROW(u(kMin).abs(), sigap::Error);
    EXPECT_THROW(u(kMax / 2 + 1) * 2, sigap::Error);
    EXPECT_THROW(u(kMin) * -1, sigap::Error);
    // Whole numbers are multiplied by 10000 on the way in, so anything above kMax / 10000 cannot
    // be held.
    EXPECT_THROW(Amount::fromInt(kMax / 10000 + 1), sigap::Error);
    Amount a = u(kMax);
    EXPECT_THROW(a += u(1), sigap::Error);
    EXPECT_EQ(a, u(kMax)); // a failed += leaves the value as it was
}

} // namespace
