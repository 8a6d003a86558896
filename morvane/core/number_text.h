#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// The decimal text of x with exactly two digits after the point: the exact
// binary value rounded, an exact half going away from zero. Only for finite
// values.
std::string fixed2(double x);

// fixed2 parsed back. Values of magnitude 1e21 or more, infinities and NaN come
// back unchanged; a negative value that rounds to zero gives -0.0.
double round2(double x);

// Whole part grouped in threes with `group`, then `point` and two decimals,
// of |x| rounded as fixed2 does; the empty text for a value that is not
// finite.
std::string groupedAmount(double x, char group, char point);

// Brazilian currency form: "R$", a no-break space, 1.234,50; "-" before "R$"
// for a negative amount; the empty text for a value that is not finite.
std::string currencyPtBr(double x);

// A whole number in decimal: an optional sign, then digits and nothing
// else. Nothing for any other text or a number outside 64 bits.
std::optional<int64_t> parseWholeNumber(std::string_view text);

// A plain decimal number with "." as point: an optional sign, digits with an
// optional point and fraction, an optional exponent. Nothing for any other
// text ("nan", "inf", "+-2.5", "3,5") or a number outside the double range.
std::optional<double> parseDecimal(std::string_view text);

// The shortest digits that read back to x, written out in full with a point
// and at least one decimal: 1000000.0, 0.0001, 20000000.0. Only for finite
// values.
std::string positionalShortest(double x);

}  // namespace morvane
