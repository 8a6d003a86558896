/*
 * Tests round2, which rounds a double to two decimals by looking at its exact binary value, with
 * exact halves going away from zero. It also tests fixed2, the same rounding written with two
 * decimals, and currencyPtBr, which writes Brazilian currency text. Many cases pick decimal
 * literals whose double lies just above or below the written half. There the result differs from
 * naive rounding, so the tests catch a formula that rounds the literal instead of the stored
 * value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "morvane/core/number_text.h"

using morvane::currencyPtBr;
using morvane::fixed2;
using morvane::round2;

TEST(Round2, RoundsTheExactBinaryValueWithHalvesAwayFromZero) {
    struct Case {
        double in;
        double out;
    };
    // 0.125 is an exact binary half and goes to 0.13, while 1.005 and 2.675 are stored just below
    // their halves and round down to 1.0 and 2.67.
    const Case cases[] = {
        {0.125, 0.13},   {-0.125, -0.13}, {1.005, 1.0},     {2.675, 2.67},  {0.375, 0.38},
        {1.1 * 3, 3.3},  {59.92, 59.92},  {1234.5, 1234.5}, {0.005, 0.01},  {-2.5, -2.5},
        {0.994999, 0.99}, {9.995, 9.99},  {99.875, 99.88},  {-99.875, -99.88},
    };
    for (const auto& c : cases) EXPECT_EQ(round2(c.in), c.out) << c.in;
}

TEST(Round2, KeepsTheSignOfAZeroResultAndPassesNonFiniteAndHugeValues) {
    // -0.001 rounds to zero but keeps its negative sign, which only signbit can see.
    EXPECT_TRUE(std::signbit(round2(-0.001)));
    EXPECT_EQ(round2(-0.001), 0.0);
    EXPECT_FALSE(std::signbit(round2(0.001)));
    EXPECT_TRUE(std::isnan(round2(std::nan(""))));
    EXPECT_EQ(round2(-std::numeric_limits<double>::infinity()),
              -std::numeric_limits<double>::infinity());
    // At 1e21 the doubles are far more than 0.5 apart, so the sum is already whole and passes
    // through unchanged.
    EXPECT_EQ(round2(1e21 + 0.5), 1e21 + 0.5);
    // .125 is exact at this magnitude, so it is a true half and goes up to .13.
    EXPECT_EQ(round2(123456789012.125), 123456789012.13);
}

TEST(Round2, DiffersFromNaiveFormulas) {
    // round(x*100)/100 gives 1.01 here; printf("%.2f") gives 0.12 for 0.125.
    EXPECT_EQ(fixed2(1.005), "1.00");
    EXPECT_EQ(fixed2(0.125), "0.13");
    // Rounding 0.999 carries into the whole part, giving 1.00.
    EXPECT_EQ(fixed2(0.999), "1.00");
    EXPECT_EQ(fixed2(9.995), "9.99");
}

TEST(Round2, HalvesGoAwayFromZeroAtEveryMagnitude) {
    // From 2^49 to 2^50 the doubles are eighths apart, so exact halves at the
    // third decimal still exist there; from 2^50 up there are none.
    const std::pair<double, const char*> cases[] = {
        {1000000000000000.125, "1000000000000000.13"},
        {-1000000000000000.625, "-1000000000000000.63"},
        {1125899906842623.875, "1125899906842623.88"},
        {562949953421312.125, "562949953421312.13"},
        {1125899906842624.0, "1125899906842624.00"},
        {1125899906842624.25, "1125899906842624.25"},
        {1e20, "100000000000000000000.00"},
    };
    // The expected text labels a failing case, since the printed double may not show every digit.
    for (auto [in, out] : cases) EXPECT_EQ(fixed2(in), out) << out;
}

TEST(CurrencyText, BrazilianFormWithNoBreakSpace) {
    const struct {
        double in;
        const char* out;
    } cases[] = {
        {1234.5, "R$\u00A01.234,50"},
        {-0.5, "-R$\u00A00,50"},
        {0.0, "R$\u00A00,00"},
        {1234567.891, "R$\u00A01.234.567,89"},
        {9.995, "R$\u00A09,99"},      // the double lies below the half
        {999.995, "R$\u00A01.000,00"},  // and this one above it
        {100, "R$\u00A0100,00"},
        {1000, "R$\u00A01.000,00"},
        {1000000000000000.125, "R$\u00A01.000.000.000.000.000,13"},
        // No amount at all rather than "inf,inf".
        {std::numeric_limits<double>::infinity(), ""},
        {-std::numeric_limits<double>::infinity(), ""},
        {std::nan(""), ""},
    };
    // Each amount uses a dot between thousands, a comma before the two decimals, a no-break space
    // after R$, and a minus placed before R$.
    for (const auto& c : cases) EXPECT_EQ(currencyPtBr(c.in), c.out) << c.in;
}
