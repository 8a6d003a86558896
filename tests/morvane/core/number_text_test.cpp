/*
 * Tests three text helpers for numbers. parseWholeNumber takes one optional sign and then digits
 * only, within int64. parseDecimal takes plain decimal text with an optional exponent and refuses
 * nan, infinity, hex, commas, spaces, doubled signs and values that would overflow.
 * positionalShortest writes a double with its shortest round-trip digits in full, never with an
 * exponent and always with a point. The last test reads that output back through parseDecimal at
 * the extremes of double.
 */
#include "morvane/core/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>

using morvane::parseDecimal;
using morvane::parseWholeNumber;
using morvane::positionalShortest;

TEST(ParseWholeNumber, TakesOneOptionalSignThenDigitsOnly) {
    // An empty optional means the text is refused; 9223372036854775808 is one past INT64_MAX and
    // must be refused rather than wrap.
    const std::pair<const char*, std::optional<int64_t>> cases[] = {
        {"0", 0},
        {"-7", -7},
        {"+3", 3},
        {"007", 7},
        {"9223372036854775807", INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-5", std::nullopt},
        {"-+5", std::nullopt},
        {"--5", std::nullopt},
        {"++5", std::nullopt},
        {"12a", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"1e3", std::nullopt},
        {"1.0", std::nullopt},
        {"9223372036854775808", std::nullopt},
        {"-9223372036854775809", std::nullopt},
    };
    // The text is quoted in the failure message so that leading or trailing spaces are visible.
    for (auto [text, value] : cases) EXPECT_EQ(parseWholeNumber(text), value) << '"' << text << '"';
}

TEST(ParseDecimal, TakesOnlyAPlainDecimalNumber) {
    // Overflowing input such as 1e400 is refused rather than turned into an infinity.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"3.5", 3.5},
        {"-1e2", -100.0},
        {"+2.5", 2.5},
        {".5", 0.5},
        {"-.12", -0.12},
        {"5.", 5.0},
        {"1E3", 1000.0},
        {"0.1", 0.1},
        {"20000000.0", 2e7},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"Infinity", std::nullopt},
        {"+-2.5", std::nullopt},
        {"-+2.5", std::nullopt},
        {"+-5", std::nullopt},
        {"--5", std::nullopt},
        {"3,5", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {".", std::nullopt},
        {"1e", std::nullopt},
        {"0x10", std::nullopt},
        {" 1", std::nullopt},
        {"1e400", std::nullopt},
        {"-1e400", std::nullopt},
    };
    for (auto [text, value] : cases) EXPECT_EQ(parseDecimal(text), value) << '"' << text << '"';
    // EXPECT_EQ cannot tell -0 from 0, so the sign of the parsed zero is checked on its own.
    EXPECT_TRUE(std::signbit(parseDecimal("-0").value()));
}

TEST(PositionalShortest, WritesTheShortestDigitsInFullWithAPoint) {
    // Whole values still get ".0", so the text always reads back as a decimal rather than a whole
    // number.
    const std::pair<double, const char*> cases[] = {
        {1000000.0, "1000000.0"},
        {0.0001, "0.0001"},
        {2e7, "20000000.0"},
        {12.5, "12.5"},
        {3.0, "3.0"},
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {-1.5e-7, "-0.00000015"},
        {123.456, "123.456"},
        {0.1 + 0.2, "0.30000000000000004"},
        // The shortest digits, not the binary value's exact expansion
        // (99999999999999991611392).
        {1e23, "100000000000000000000000.0"},
    };
    for (auto [value, text] : cases) EXPECT_EQ(positionalShortest(value), text) << value;
}

TEST(PositionalShortest, ReadsBackToTheSameValueAtTheExtremes) {
    // 9007199254740993.0 is not representable and becomes 2^53; the other values cover the
    // largest, smallest normal and smallest subnormal doubles.
    const double values[] = {DBL_MAX, -DBL_MAX, DBL_MIN, DBL_TRUE_MIN, 1.0 / 3.0, 9007199254740993.0,
                             123456789.125, 1e-7, 1e21, 1e300, -2.5e-300};
    for (double v : values) {
        const std::string text = positionalShortest(v);
        // No exponent, always a point, and an exact read-back form the whole contract checked
        // here.
        EXPECT_EQ(text.find_first_of("eE"), std::string::npos) << text;
        EXPECT_NE(text.find('.'), std::string::npos) << text;
        EXPECT_EQ(parseDecimal(text), v) << text;
    }
    // DBL_TRUE_MIN is about 4.94e-324, whose shortest digits are 5e-324, so the text is a point,
    // 323 zeros, then 5.
    EXPECT_EQ(positionalShortest(DBL_TRUE_MIN), "0." + std::string(323, '0') + "5");
}
