#pragma once
// Money texts worked out apart from the code under test: Qt writes the exact
// binary value with an exact half rounded away from zero, which is the rule
// the kiosk's texts follow.

#include <QString>
#include <cmath>

namespace lumivo::fuzz {

// Below this every amount writes as plain digits in both.
inline constexpr double kPlainDigitsLimit = 1e21;

// "1234.50" of |amount|.
inline QString referenceFixed2(double amount) { return QString::number(std::fabs(amount), 'f', 2); }

// "1.234,50" of |amount|.
inline QString referenceGrouped(double amount) {
    const QString fixed = referenceFixed2(amount);
    const qsizetype dot = fixed.indexOf(u'.');
    const QString whole = fixed.left(dot);
    QString out;
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) out += u'.';
        out += whole[i];
    }
    return out + u',' + fixed.mid(dot + 1);
}

inline bool roundsToZero(double amount) {
    const QString fixed = referenceFixed2(amount);
    for (QChar c : fixed)
        if (c != u'0' && c != u'.') return false;
    return true;
}

}  // namespace lumivo::fuzz
