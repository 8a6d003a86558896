#pragma once
#include <string>
#include <string_view>

namespace morvane {

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool isValidUtf8(std::string_view text);

// `text` with each ill-formed part replaced by U+FFFD: one replacement per
// maximal ill-formed subpart, as the Unicode standard recommends, so a cut
// sequence costs one character and the text after it is kept.
std::string toValidUtf8(std::string_view text);

}  // namespace morvane
