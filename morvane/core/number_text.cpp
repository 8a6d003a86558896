#include "morvane/core/number_text.h"

#include <charconv>
#include <cmath>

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

}  // namespace

std::string fixed2(double x) {
    char buf[400];
    // An exact half at the third decimal happens only for odd multiples of
    // 1/8, whose three-decimal text is exact; every other value is rounded
    // correctly by to_chars itself (its halves-to-even never applies).
    const double eighths = x * 8.0;
    if (std::fabs(x) < 1e15 && eighths == std::trunc(eighths) &&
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
    std::string out = x < 0 ? "-R$\u00A0" : "R$\u00A0";
    return out + groupedAmount(x, '.', ',');
}

}  // namespace morvane
