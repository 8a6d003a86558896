#pragma once
#include <string>

namespace morvane {

// The decimal text of x with exactly two digits after the point: the exact
// binary value rounded, an exact half going away from zero. Not for values of
// magnitude 1e21 or more, infinities or NaN.
std::string fixed2(double x);

// fixed2 parsed back. Values of magnitude 1e21 or more, infinities and NaN come
// back unchanged; a negative value that rounds to zero gives -0.0.
double round2(double x);

// Whole part grouped in threes with `group`, then `point` and two decimals,
// of |x| rounded as fixed2 does.
std::string groupedAmount(double x, char group, char point);

// Brazilian currency form: "R$", a no-break space, 1.234,50; "-" before "R$"
// for a negative amount.
std::string currencyPtBr(double x);

}  // namespace morvane
