#pragma once
// What every fuzz target shares: a failed property stops the run the way a
// sanitizer report does, with the offending values on stderr.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace lumivo::fuzz {

[[noreturn]] inline void fail(const char* file, int line, const char* what,
                              const std::string& detail) {
    std::fprintf(stderr, "%s:%d: property failed: %s\n%s\n", file, line, what, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// The bytes as C-style escaped text, for reports.
inline std::string printable(std::string_view s) {
    std::string out;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out.push_back(char(c));
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace lumivo::fuzz

#define FUZZ_CHECK(cond, detail)                                                   \
    do {                                                                           \
        if (!(cond)) ::lumivo::fuzz::fail(__FILE__, __LINE__, #cond, (detail));   \
    } while (0)
