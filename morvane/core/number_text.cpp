#include "morvane/core/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace morvane {
namespace {

// Adds one unit in the last place of a decimal text of digits and one point.
void incrementLastDigit(std::string& s) {
    for (size_t i = s.size(); i-- > 0;) {
        if (s[i] == '.' || s[i] == '-') continue;
        if (s[i] != '9') {
            ++s[i];
            return;
        }
        s[i] = '0';
    }
    const size_t first = s[0] == '-' ? 1 : 0;
    s.insert(first, 1, '1');
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string fixed2(double x) {
    char buf[400];
    // An exact half at the third decimal happens only for odd multiples of
    // 1/8, whose three-decimal text is exact; every other value is rounded
    // correctly by to_chars itself (its halves-to-even never applies). From
    // 2^50 up no double is an odd multiple of 1/8, so no bound is needed.
    const double eighths = x * 8.0;
    if (std::isfinite(x) && eighths == std::trunc(eighths) &&
        std::fmod(std::fabs(eighths), 2.0) == 1.0) {
        auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 3);
        std::string s(buf, r.ptr);
        s.pop_back();  // the 5
        incrementLastDigit(s);
        return s;
    }
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
}

double round2(double x) {
    if (!std::isfinite(x) || std::fabs(x) >= 1e21) return x;
    const std::string s = fixed2(x);
    double out = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), out);
    if (out == 0.0 && std::signbit(x)) return -0.0;
    return out;
}

std::string groupedAmount(double x, char group, char point) {
    if (!std::isfinite(x)) return {};
    std::string s = fixed2(std::fabs(x));
    const size_t dot = s.find('.');
    std::string whole = s.substr(0, dot);
    std::string out;
    out.reserve(whole.size() + whole.size() / 3 + 3);
    const size_t lead = whole.size() % 3 == 0 ? 3 : whole.size() % 3;
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i != 0 && (i - lead) % 3 == 0 && i >= lead) out.push_back(group);
        out.push_back(whole[i]);
    }
    out.push_back(point);
    out.append(s, dot + 1, std::string::npos);
    return out;
}

std::string currencyPtBr(double x) {
    if (!std::isfinite(x)) return {};
    std::string out = x < 0 ? "-R$\u00A0" : "R$\u00A0";
    return out + groupedAmount(x, '.', ',');
}

std::optional<int64_t> parseWholeNumber(std::string_view text) {
    const char* first = text.data();
    const char* last = first + text.size();
    const char* digits = first != last && (*first == '+' || *first == '-') ? first + 1 : first;
    if (digits == last) return std::nullopt;
    for (const char* p = digits; p != last; ++p)
        if (!isDigit(*p)) return std::nullopt;
    // from_chars reads a "-" itself but no "+".
    int64_t out = 0;
    auto r = std::from_chars(*first == '+' ? first + 1 : first, last, out);
    if (r.ec != std::errc() || r.ptr != last) return std::nullopt;
    return out;
}

std::optional<double> parseDecimal(std::string_view text) {
    const char* first = text.data();
    const char* last = first + text.size();
    bool negative = false;
    if (first != last && (*first == '+' || *first == '-')) negative = *first++ == '-';
    // What follows the sign starts with a digit or the point: no second sign,
    // no "nan" or "inf".
    if (first == last || !(isDigit(*first) || *first == '.')) return std::nullopt;
    double out = 0;
    auto r = std::from_chars(first, last, out, std::chars_format::general);
    if (r.ec != std::errc() || r.ptr != last) return std::nullopt;
    return negative ? -out : out;
}

std::string positionalShortest(double x) {
    // The shortest round-trip digits come from the scientific form
    // d.ddde±x; the fixed form would print every digit of a large value's
    // exact binary expansion.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    const std::string_view sci(buf, static_cast<size_t>(r.ptr - buf));
    if (!std::isfinite(x)) return std::string(sci);
    const size_t e = sci.find('e');
    std::string digits;
    bool negative = false;
    for (char c : sci.substr(0, e)) {
        if (c == '-') negative = true;
        else if (isDigit(c)) digits.push_back(c);
    }
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
    // The point goes after digit number exponent + 1.
    const long point = long(exponent) + 1;
    std::string out = negative ? "-" : "";
    if (point <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-point), '0');
        out += digits;
    } else if (static_cast<size_t>(point) >= digits.size()) {
        out += digits;
        out.append(static_cast<size_t>(point) - digits.size(), '0');
        out += ".0";
    } else {
        out.append(digits, 0, static_cast<size_t>(point));
        out += '.';
        out.append(digits, static_cast<size_t>(point), std::string::npos);
    }
    return out;
}

}  // namespace morvane
