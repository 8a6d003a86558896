// Date-time text from outside (record members, server replies): whatever the
// reader accepts writes back to a text that reads as the same value, and a
// zone offset it accepts is a real one. Every count of microseconds writes a
// text that reads back as itself.
#include <cstdint>
#include <climits>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_check.h"
#include "morvane/core/date_time.h"
#include "morvane/core/errors.h"

using lumivo::fuzz::printable;
using morvane::DateTime;

namespace {

std::string describe(const DateTime& d) {
    return std::to_string(d.micros()) + (d.isUtc() ? " utc" : " local");
}

void checkRoundTrip(const DateTime& d, std::string_view from) {
    const std::string written = d.toIso8601();
    const std::optional<DateTime> again = DateTime::tryParse(written);
    FUZZ_CHECK(again.has_value(), "written form does not read: " + written + " from " + printable(from));
    FUZZ_CHECK(*again == d, written + ": " + describe(*again) + " != " + describe(d) + " from " +
                                printable(from));
    FUZZ_CHECK(again->toIso8601() == written, written + " rewrites as " + again->toIso8601());
}

// The zone offset of an accepted text with a time, if it has one.
const std::regex& zonePattern() {
    static const std::regex re(
        R"(^[+-]?\d{4,6}-?\d{2}-?\d{2}[T ]\d{2}(:?\d{2}(:?\d{2}([.,]\d+)?)?)? ?[+-](\d{2}):?(\d{2})?$)");
    return re;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::optional<DateTime> read;
    try {
        read = DateTime::parse(text);
    } catch (const morvane::FormatException&) {
    }
    FUZZ_CHECK(read.has_value() == DateTime::tryParse(text).has_value(), printable(text));
    if (read) {
        checkRoundTrip(*read, text);
        // The year read is the year written, give or take the zone's shift
        // across a new year; the digits of the year are the first 4 to 6.
        static const std::regex year(R"(^([+-]?)(\d{4,6}))");
        std::cmatch y;
        FUZZ_CHECK(std::regex_search(text.data(), text.data() + text.size(), y, year), printable(text));
        const int64_t got = read->fields().year;
        bool near = false;
        for (std::ptrdiff_t digits = 4; digits <= y[2].length(); ++digits) {
            const int64_t written = std::stoll(y[2].str().substr(0, size_t(digits))) * (y[1] == "-" ? -1 : 1);
            near = near || (got >= written - 1 && got <= written + 1);
        }
        FUZZ_CHECK(near, printable(text) + " reads as year " + std::to_string(got));
        std::cmatch m;
        if (std::regex_match(text.data(), text.data() + text.size(), m, zonePattern())) {
            const int hours = std::stoi(m[4].str());
            const int minutes = m[5].matched ? std::stoi(m[5].str()) : 0;
            FUZZ_CHECK(hours <= 23 && minutes <= 59, "zone offset accepted: " + printable(text));
        }
    }

    // The same bytes as a count of microseconds on either clock.
    if (size >= 9) {
        int64_t micros = 0;
        std::memcpy(&micros, data, sizeof micros);
        checkRoundTrip(DateTime::fromMicros(micros, (data[8] & 1) != 0), text);
    }
    return 0;
}
