/*
 * Converts between calendar fields, a signed 64-bit count of microseconds from 1970-01-01, and
 * ISO-8601 text. Civil dates go to and from day counts by era arithmetic, and toMicros widens to
 * 128 bits so the range test can follow all sums. Parsing walks a Cursor over the text, trying
 * six-, five- and then four-digit years, validates the fields, folds any zone offset into the
 * count and marks the value UTC. Formatting goes back through fields(). Local values keep their
 * wall-clock reading, so now() stores local fields rather than the system instant.
 */
#include "morvane/core/date_time.h"

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <ctime>

#include "morvane/core/errors.h"

namespace morvane {
namespace {

constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
constexpr int64_t daysFromCivil(int64_t y, int64_t m, int64_t d) {
    // Counting years from March puts the leap day last. For example, 2000-03-01 gives era 5,
    // year-of-era 0 and day-of-year 0, so 5 × 146097 − 719468 = 11017.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

constexpr void civilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    // This is the inverse of daysFromCivil: day 0 gives 1970-01-01, and the last step moves
    // January and February back into their calendar year.
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

constexpr bool isLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr int daysInMonth(int64_t y, int m) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Rounds toward negative infinity: floorDiv(-1, 1000000) is -1, where plain division gives 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// Wide enough for any sum of fields below, so the range test comes last and
// nothing overflows on the way (the wall time of the earliest instant, read
// with a negative offset, lies outside 64 bits itself).
__extension__ typedef __int128 Wide;

// Years beyond this hold no 64-bit microsecond count; the bound keeps the
// day arithmetic itself small.
constexpr int64_t kYearBound = 300'000;

// Microseconds of the fields, less `offsetMinutes`; nothing outside the
// 64-bit range.
std::optional<int64_t> toMicros(const DateTime::Fields& f, int offsetMinutes = 0) {
    if (f.year < -kYearBound || f.year > kYearBound) return std::nullopt;
    const Wide days = daysFromCivil(f.year, f.month, f.day);
    // The offset is subtracted, so 14:00 read with +02:00 counts as 12:00 UTC.
    const Wide secs = Wide{f.hour} * 3600 + Wide{f.minute} * 60 + f.second -
                      Wide{offsetMinutes} * 60;
    const Wide us = days * kMicrosPerDay + secs * kMicrosPerSecond + Wide{f.millisecond} * 1000 +
                    f.microsecond;
    if (us < INT64_MIN || us > INT64_MAX) return std::nullopt;
    return static_cast<int64_t>(us);
}

// Only the 64-bit range is checked here; the month, day and time fields are taken as given.
int64_t checkedMicros(const DateTime::Fields& f) {
    if (auto us = toMicros(f)) return *us;
    throw ArgumentError("date-time outside the 64-bit microsecond range");
}

// Cursor over the text being parsed; every helper fails softly so the caller
// can report one error for the whole text.
struct Cursor {
    std::string_view s;
    size_t i = 0;
    bool done() const { return i == s.size(); }
    bool peek(char c) const { return i < s.size() && s[i] == c; }
    bool take(char c) {
        if (!peek(c)) return false;
        ++i;
        return true;
    }
    bool digit() const { return i < s.size() && s[i] >= '0' && s[i] <= '9'; }
    // Exactly n digits.
    bool digits(int n, int& out) {
        int v = 0;
        for (int k = 0; k < n; ++k) {
            if (!digit()) return false;
            v = v * 10 + (s[i++] - '0');
        }
        out = v;
        return true;
    }
};

}  // namespace

DateTime DateTime::utc(const Fields& f) { return DateTime(checkedMicros(f), true); }
DateTime DateTime::local(const Fields& f) { return DateTime(checkedMicros(f), false); }

DateTime DateTime::now() {
    using namespace std::chrono;
    const int64_t us =
        duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    // Floor division keeps frac between 0 and 999,999 even before 1970, where truncation would
    // make it negative.
    const std::time_t secs = static_cast<std::time_t>(floorDiv(us, kMicrosPerSecond));
    std::tm tm{};
    localtime_r(&secs, &tm);
    const int64_t frac = us - int64_t{secs} * kMicrosPerSecond;
    Fields f;
    f.year = tm.tm_year + 1900;
    f.month = tm.tm_mon + 1;
    f.day = tm.tm_mday;
    f.hour = tm.tm_hour;
    f.minute = tm.tm_min;
    f.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // leap second
    f.millisecond = static_cast<int>(frac / 1000);
    f.microsecond = static_cast<int>(frac % 1000);
    // The local wall-clock fields, not the system instant, become the count, which matches how
    // local values are kept.
    return local(f);
}

DateTime::Fields DateTime::fields() const {
    Fields f;
    // For micros_ of -1 this gives day -1 and rest 86,399,999,999, which is 1969-12-31
    // 23:59:59.999999.
    const int64_t days = floorDiv(micros_, kMicrosPerDay);
    // Not micros_ - days * kMicrosPerDay: that product leaves the range at
    // the earliest instants.
    int64_t rest = micros_ % kMicrosPerDay;
    if (rest < 0) rest += kMicrosPerDay;
    civilFromDays(days, f.year, f.month, f.day);
    f.hour = static_cast<int>(rest / (3600 * kMicrosPerSecond));
    rest %= 3600 * kMicrosPerSecond;
    f.minute = static_cast<int>(rest / (60 * kMicrosPerSecond));
    rest %= 60 * kMicrosPerSecond;
    f.second = static_cast<int>(rest / kMicrosPerSecond);
    rest %= kMicrosPerSecond;
    f.millisecond = static_cast<int>(rest / 1000);
    f.microsecond = static_cast<int>(rest % 1000);
    return f;
}

// For "20250526", six digits leave "26" as the month and no day, and five leave "52" and a
// one-digit day, so only four succeed.
std::optional<DateTime> DateTime::tryParse(std::string_view text) {
    // The separators are optional, so "20250526" can only be split by trying
    // the longest year first.
    for (int yearDigits = 6; yearDigits >= 4; --yearDigits)
        if (auto d = parseWithYearDigits(text, yearDigits)) return d;
    return std::nullopt;
}

std::optional<DateTime> DateTime::parseWithYearDigits(std::string_view text, int yearDigits) {
    Cursor c{text};
    Fields f;
    bool negative = false;
    if (c.take('-')) negative = true;
    else c.take('+');
    int64_t year = 0;
    for (int k = 0; k < yearDigits; ++k) {
        if (!c.digit()) return std::nullopt;
        year = year * 10 + (c.s[c.i++] - '0');
    }
    f.year = negative ? -year : year;
    // Each date separator is optional, so "2025-0526" reads too.
    c.take('-');
    if (!c.digits(2, f.month)) return std::nullopt;
    c.take('-');
    if (!c.digits(2, f.day)) return std::nullopt;

    bool isUtc = false;
    int offsetMinutes = 0;
    if (!c.done()) {
        if (!c.take('T') && !c.take(' ')) return std::nullopt;
        if (!c.digits(2, f.hour)) return std::nullopt;
        // When no digit follows, the position goes back before any colon. A trailing "14:" then
        // fails the final end test instead of being swallowed.
        const size_t beforeMinute = c.i;
        c.take(':');
        if (c.digit()) {
            if (!c.digits(2, f.minute)) return std::nullopt;
            const size_t beforeSecond = c.i;
            c.take(':');
            if (c.digit()) {
                if (!c.digits(2, f.second)) return std::nullopt;
                if (c.take('.') || c.take(',')) {
                    if (!c.digit()) return std::nullopt;
                    // A comma also starts the fraction. Digits beyond six are dropped and fewer
                    // are padded, so ".5" becomes 500000, that is 500 ms and 0 µs.
                    int frac = 0, n = 0;
                    while (c.digit()) {
                        if (n < 6) frac = frac * 10 + (c.s[c.i] - '0');
                        ++n;
                        ++c.i;
                    }
                    for (; n < 6; ++n) frac *= 10;
                    f.millisecond = frac / 1000;
                    f.microsecond = frac % 1000;
                }
            } else {
                c.i = beforeSecond;
            }
        } else {
            c.i = beforeMinute;
        }
        // Zone.
        const size_t beforeZone = c.i;
        // One blank may stand before the zone. If no zone follows, the blank is given back and the
        // end test rejects it.
        c.take(' ');
        if (c.take('Z') || c.take('z')) {
            isUtc = true;
        } else if (c.peek('+') || c.peek('-')) {
            const int sign = c.s[c.i++] == '-' ? -1 : 1;
            int hh = 0, mm = 0;
            if (!c.digits(2, hh)) return std::nullopt;
            c.take(':');
            // Zone minutes are optional, so "+05" is an offset of 300 minutes.
            if (c.digit() && !c.digits(2, mm)) return std::nullopt;
            if (hh > 23 || mm > 59) return std::nullopt;
            isUtc = true;
            offsetMinutes = sign * (hh * 60 + mm);
        } else {
            c.i = beforeZone;
        }
        // Leftover text fails only this year-width attempt, and tryParse then tries a shorter
        // year.
        if (!c.done()) return std::nullopt;
    }
    // The month is tested before daysInMonth, so its table is only indexed with 1 to 12;
    // 2024-02-29 passes and 2023-02-29 does not.
    if (f.month < 1 || f.month > 12 || f.day < 1 || f.day > daysInMonth(f.year, f.month) ||
        f.hour > 23 || f.minute > 59 || f.second > 59)
        return std::nullopt;
    const auto us = toMicros(f, offsetMinutes);
    // Fields that pass the tests above still fail here when the year exceeds the bound or the
    // microseconds leave 64 bits.
    if (!us) return std::nullopt;
    return DateTime(*us, isUtc);
}

DateTime DateTime::parse(std::string_view text) {
    if (auto d = tryParse(text)) return *d;
    throw FormatException("Invalid date format");
}

std::string DateTime::toIso8601() const {
    const Fields f = fields();
    char year[24];
    const int64_t y = f.year;
    const uint64_t ay = y < 0 ? uint64_t(-y) : uint64_t(y);
    // Years beyond four digits get six digits and a sign: 10000 writes "+010000" and -1 writes
    // "-0001".
    if (y >= -9999 && y <= 9999)
        std::snprintf(year, sizeof year, "%s%04llu", y < 0 ? "-" : "", (unsigned long long)ay);
    else
        std::snprintf(year, sizeof year, "%s%06llu", y < 0 ? "-" : "+", (unsigned long long)ay);
    char buf[64];
    int n = std::snprintf(buf, sizeof buf, "%s-%02d-%02dT%02d:%02d:%02d.%03d", year, f.month,
                          f.day, f.hour, f.minute, f.second, f.millisecond);
    // 120 ms and 5 µs write ".120005"; with 0 µs only ".120" is written.
    if (f.microsecond != 0) n += std::snprintf(buf + n, sizeof buf - n, "%03d", f.microsecond);
    // No offset is written, so a value parsed with "+02:00" comes back as its UTC reading with
    // "Z".
    if (utc_) buf[n++] = 'Z';
    return std::string(buf, static_cast<size_t>(n));
}

}  // namespace morvane
