#pragma once
// Names the cases of a parameterised suite after their own description, so
// a run lists "Cases/MoneyMaskEdit.RemasksAndPlacesTheCursor/Then1" rather
// than the parameter's bytes. Test names admit only [A-Za-z0-9_]: each word
// starts upper case and everything else is dropped. Two cases that give the
// same name stop the binary when it lists its tests.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace lumivo::testing {

inline std::string caseName(std::string_view what) {
    std::string name;
    bool wordStart = true;
    for (char c : what) {
        const bool lower = c >= 'a' && c <= 'z';
        const bool upper = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        if (!lower && !upper && !digit) {
            wordStart = true;
            continue;
        }
        name += wordStart && lower ? static_cast<char>(c - 'a' + 'A') : c;
        wordStart = false;
    }
    return name.empty() ? "Unnamed" : name;
}

// The name generator of a suite whose parameter describes itself in `what`.
struct NamedByWhat {
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return caseName(info.param.what);
    }
};

}  // namespace lumivo::testing
