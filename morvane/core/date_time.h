#pragma once
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// A point in time to the microsecond, either UTC or local. A local value is
// kept as its wall-clock reading rather than as an instant, so local text
// reads and writes back unchanged whatever the machine's zone rules say
// (a reading that falls in a DST gap or overlap is not shifted).
class DateTime {
public:
    struct Fields {
        int64_t year = 1970;
        int month = 1, day = 1, hour = 0, minute = 0, second = 0;
        int millisecond = 0, microsecond = 0;
    };

    DateTime() = default;
    // ArgumentError when the fields lie outside the 64-bit microsecond range.
    static DateTime utc(const Fields& f);
    static DateTime local(const Fields& f);
    // Microseconds since 1970-01-01T00:00 on the value's own clock.
    static DateTime fromMicros(int64_t micros, bool isUtc) { return DateTime(micros, isUtc); }

    // The current local wall-clock time, to the microsecond.
    static DateTime now();

    // ISO-8601 reader: a date, optionally "T" or a blank and a time with an
    // optional fraction and zone. A zone gives UTC shifted by its offset; no
    // zone gives local. Throws FormatException, also for a text outside the
    // range of fromMicros.
    static DateTime parse(std::string_view text);
    static std::optional<DateTime> tryParse(std::string_view text);

    // 2025-05-26T14:03:09.120, microseconds only when not zero, "Z" for UTC.
    std::string toIso8601() const;

    bool isUtc() const { return utc_; }
    int64_t micros() const { return micros_; }
    Fields fields() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;

private:
    DateTime(int64_t micros, bool isUtc) : micros_(micros), utc_(isUtc) {}
    static std::optional<DateTime> parseWithYearDigits(std::string_view text, int yearDigits);
    int64_t micros_ = 0;
    bool utc_ = false;
};

}  // namespace morvane
