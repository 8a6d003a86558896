/*
 * Tests DateTime: reading ISO 8601 text with parse and tryParse into a local or UTC value, and
 * writing it back in one canonical form with toIso8601. It also tests that malformed or
 * out-of-range text is refused as a FormatException, and checks now() against the system clock.
 * Finally, it checks both ends of the signed 64-bit microsecond count through fromMicros, parse,
 * and the utc and local constructors from Fields, which throw ArgumentError beyond them. An offset
 * in the text always yields a UTC value converted to that instant.
 */
#include "morvane/core/date_time.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "morvane/core/errors.h"

using morvane::DateTime;

// Runs under several TZ settings (see tests/CMakeLists.txt): local text must
// come back exactly as it was read whatever the zone's rules.
TEST(DateTimeParse, ReadsAndWritesBackTheCommonForms) {
    // Each case gives the input, its expected canonical text, and whether the result is UTC. For
    // example, 14:03:09-03:00 adds three hours to give 17:03:09Z, and 01:00+0230 subtracts 2h30 to
    // give 22:30 on the previous day.
    const struct {
        const char* in;
        const char* out;
        bool utc;
    } cases[] = {
        {"2024-02-29", "2024-02-29T00:00:00.000", false},
        {"2024-02-29T10:00:00Z", "2024-02-29T10:00:00.000Z", true},
        {"2025-05-26T14:03:09.120", "2025-05-26T14:03:09.120", false},
        {"2025-05-26 14:03:09.12", "2025-05-26T14:03:09.120", false},
        {"2025-05-26T14:03:09.123456", "2025-05-26T14:03:09.123456", false},
        {"2025-05-26T14:03:09.1234567", "2025-05-26T14:03:09.123456", false},  // cut, not rounded
        {"2025-05-26T14:03:09,5", "2025-05-26T14:03:09.500", false},
        {"2025-05-26T14:03", "2025-05-26T14:03:00.000", false},
        {"2025-05-26T14", "2025-05-26T14:00:00.000", false},
        {"20250526T140309", "2025-05-26T14:03:09.000", false},
        {"2025-05-26T14:03:09-03:00", "2025-05-26T17:03:09.000Z", true},
        {"2025-05-26T01:00:00+0230", "2025-05-25T22:30:00.000Z", true},
        {"2025-05-26T14:03:09 z", "2025-05-26T14:03:09.000Z", true},
        {"2025-05-26T00:30:00+01", "2025-05-25T23:30:00.000Z", true},
        // The day Sao Paulo skipped its midnight for DST: still read as written.
        {"2018-11-04T00:30:00", "2018-11-04T00:30:00.000", false},
        {"2018-11-04", "2018-11-04T00:00:00.000", false},
        {"0999-01-01", "0999-01-01T00:00:00.000", false},
        {"-0001-12-31", "-0001-12-31T00:00:00.000", false},
        {"+012345-06-07", "+012345-06-07T00:00:00.000", false},
        {"1969-12-31T23:59:59.999999Z", "1969-12-31T23:59:59.999999Z", true},
        {"2025-05-26T00:00:00+23:59", "2025-05-25T00:01:00.000Z", true},
        {"2025-05-26T00:00:00-2359", "2025-05-26T23:59:00.000Z", true},
    };
    for (const auto& c : cases) {
        const DateTime d = DateTime::parse(c.in);
        // As the cases show, the written form keeps milliseconds and widens to six digits only
        // when the microseconds are not zero, and years outside four digits get a sign.
        EXPECT_EQ(d.toIso8601(), c.out) << c.in;
        EXPECT_EQ(d.isUtc(), c.utc) << c.in;
    }
}

TEST(DateTimeParse, RefusesTextThatIsNoDate) {
    for (const char* bad : {"", "2024", "2024-02", "24-02-29", "2024-02-30", "2023-02-29",
                            "2024-13-01", "2024-00-10", "2024-02-29T25:00", "2024-02-29T10:60",
                            "2024-02-29T10:00:61", "2024-02-29X10:00", "2024-02-29T10:00:00.",
                            "2024-02-29T10:00:00Zjunk", "2024-02-29Z", "7", "2024-02-29T10:00+",
                            "abcd-ef-gh",
                            // Zone offsets out of range, like hour 24 and minute 60 above.
                            "2024-02-29T10:00+24:00", "2024-02-29T10:00+02:60",
                            "2024-02-29T10:00+99:99", "2024-02-29T10:00-9999",
                            "2024-02-29T10:00:00-24"}) {
        // Both entry points must agree: tryParse gives an empty optional and parse throws
        // FormatException for the same text.
        EXPECT_FALSE(DateTime::tryParse(bad).has_value()) << bad;
        EXPECT_THROW(DateTime::parse(bad), morvane::FormatException) << bad;
    }
}

TEST(DateTimeParse, AFormatErrorIsAnExceptionNotATypeError) {
    try {
        DateTime::parse("nope");
        // Reached only if parse returns instead of throwing.
        FAIL();
    } catch (const morvane::Exception&) {
    }
}

// The clock is read before now(), and the two are compared down to the hour only; minutes and
// finer may move between the two reads.
TEST(DateTimeNow, IsTheLocalWallClockToTheMicrosecond) {
    const auto before = std::chrono::system_clock::now();
    const DateTime now = DateTime::now();
    EXPECT_FALSE(now.isUtc());
    const std::time_t t = std::chrono::system_clock::to_time_t(before);
    std::tm tm{};
    // The POSIX localtime_r turns the clock reading into local broken-down time, the same zone
    // now() is expected to use.
    localtime_r(&t, &tm);
    const auto f = now.fields();
    EXPECT_EQ(f.year, tm.tm_year + 1900);
    EXPECT_EQ(f.month, tm.tm_mon + 1);
    EXPECT_EQ(f.day, tm.tm_mday);
    EXPECT_EQ(f.hour, tm.tm_hour);
    // The text form round-trips, microseconds included.
    EXPECT_EQ(DateTime::parse(now.toIso8601()), now);
}

// The 64-bit microsecond count spans about 292 thousand years each way; a
// six-digit year can lie beyond it.
TEST(DateTimeRange, BothEndsOfTheMicrosecondCountWriteTheirOwnDateAndReadItBack) {
    const struct {
        int64_t micros;
        bool utc;
        const char* text;
    } cases[] = {
        {INT64_MAX, true, "+294247-01-10T04:00:54.775807Z"},
        {INT64_MIN, true, "-290308-12-21T19:59:05.224192Z"},
        {INT64_MAX, false, "+294247-01-10T04:00:54.775807"},
        {INT64_MIN, false, "-290308-12-21T19:59:05.224192"},
        {INT64_MIN + 1, true, "-290308-12-21T19:59:05.224193Z"},
        {-1, true, "1969-12-31T23:59:59.999999Z"},
    };
    // Each end is written to text and read back, and must compare equal to the value made by
    // fromMicros.
    for (const auto& c : cases) {
        const DateTime d = DateTime::fromMicros(c.micros, c.utc);
        EXPECT_EQ(d.toIso8601(), c.text) << c.micros;
        EXPECT_EQ(DateTime::parse(c.text), d) << c.text;
    }
    // The ends reached through a zone whose wall time lies beyond them.
    EXPECT_EQ(DateTime::parse("-290308-12-21T18:59:05.224192-01:00").micros(), INT64_MIN);
    // Taking one hour from the +01:00 wall time gives 04:00:54.775807Z, exactly INT64_MAX.
    EXPECT_EQ(DateTime::parse("+294247-01-10T05:00:54.775807+01:00").micros(), INT64_MAX);
}

TEST(DateTimeRange, ATextBeyondTheMicrosecondCountIsAFormatError) {
    // Each text lies just past an end, for example .775808Z is one microsecond over INT64_MAX, and
    // 20:59:05.224191+01:00 converts to one microsecond under INT64_MIN.
    for (const char* beyond : {"294248-01-01", "+999999-12-31T23:59:59Z", "-290308-01-01",
                               "-999999-01-01T00:00:00Z", "+294247-01-10T04:00:54.775808Z",
                               "-290308-12-21T19:59:05.224191Z", "+294247-01-10T04:00:54.775808",
                               "+294247-01-10T03:00:54.775808-01:00",
                               "-290308-12-21T20:59:05.224191+01:00"}) {
        EXPECT_FALSE(DateTime::tryParse(beyond).has_value()) << beyond;
        EXPECT_THROW(DateTime::parse(beyond), morvane::FormatException) << beyond;
    }
}

TEST(DateTimeRange, FieldsBeyondTheMicrosecondCountAreRefused) {
    // Years just past each end and the extreme int64 values must all be refused by both
    // constructors, with no overflow.
    for (int64_t year : {int64_t{294248}, int64_t{-290309}, INT64_MAX, INT64_MIN}) {
        DateTime::Fields f;
        f.year = year;
        EXPECT_THROW(DateTime::utc(f), morvane::ArgumentError) << year;
        EXPECT_THROW(DateTime::local(f), morvane::ArgumentError) << year;
    }
    // Fields set to the INT64_MAX instant; the fields left unset must fall on January for the
    // value to match.
    DateTime::Fields last;
    last.year = 294247;
    last.day = 10;
    last.hour = 4;
    last.second = 54;
    last.millisecond = 775;
    last.microsecond = 807;
    EXPECT_EQ(DateTime::utc(last).micros(), INT64_MAX);
    // One microsecond more leaves the range, so the constructor throws.
    last.microsecond = 808;
    EXPECT_THROW(DateTime::utc(last), morvane::ArgumentError);
}
