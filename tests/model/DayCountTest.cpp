/*
 * Checks conversions between clock times, fractional day counts and their text form, where Unix
 * time 0 is day 25569, day 0 lies 2209161600000 ms earlier, and one day is 86400000 ms. The
 * fixture TimeZoneTest sets TZ for each test and restores it in TearDown, so local-time cases do
 * not leak their zone into later tests. DayCountFromTime and TimeFromDayCount follow the local
 * zone, while UnixMsToDayCount and DayCountToUnixMs work on plain milliseconds. Under UTC the
 * tests tie the two pairs together, then check round trips, clamping of extreme values, parsing
 * with either decimal mark, and formatting.
 */
#include "model/DayCount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>

namespace {

using std::chrono::milliseconds;
using std::chrono::system_clock;

// One millisecond as a fraction of a day. A day has 86400000 ms, so 250 ms adds about 2.9e-6 of a
// day.
constexpr double kOneMsInDays = 1.0 / 86400000;

// Builds a clock time from milliseconds since 1970 by converting them to the clock's own tick.
system_clock::time_point FromUnixMs(std::int64_t ms) {
  return system_clock::time_point(std::chrono::duration_cast<system_clock::duration>(milliseconds(ms)));
}

// floor rounds toward negative infinity, so a time half a millisecond before 1970 gives -1, not 0.
std::int64_t ToUnixMs(system_clock::time_point time) {
  return std::chrono::floor<milliseconds>(time.time_since_epoch()).count();
}

// Runs a test in a given time zone and puts the previous one back.
class TimeZoneTest : public testing::Test {
 protected:
  void UseZone(const char* zone) {
    // Only the first call saves TZ. A test that switches zones several times therefore still
    // restores the zone it started with.
    if (!saved_) {
      const char* current = std::getenv("TZ");
      // Whether TZ existed is kept apart from its text, so TearDown can unset it again rather than
      // set it to an empty string.
      saved_ = current ? std::optional<std::string>(current) : std::optional<std::string>("");
      hadTz_ = current != nullptr;
    }
    setenv("TZ", zone, 1);
    // tzset makes the C library reread TZ. Without it, later local-time conversions could still
    // use the previous zone.
    tzset();
  }
  void TearDown() override {
    // Nothing is restored when UseZone was never called.
    if (saved_) {
      if (hadTz_) {
        setenv("TZ", saved_->c_str(), 1);
      } else {
        unsetenv("TZ");
      }
      tzset();
    }
  }

 private:
  std::optional<std::string> saved_;
  bool hadTz_ = false;
};

TEST_F(TimeZoneTest, DayCountOfUtcTimes) {
  UseZone("UTC");
  EXPECT_DOUBLE_EQ(DayCountFromTime(FromUnixMs(0)), 25569.0);
  // 43200250 ms is half a day (43200000 ms) plus 250 ms, so the day count is 25569.5 plus 250 ms
  // in days.
  EXPECT_NEAR(DayCountFromTime(FromUnixMs(43200250)), 25569.5 + 250 * kOneMsInDays, 1e-10);
  // -2209161600000 is -25569 * 86400000, the start of day 0.
  EXPECT_DOUBLE_EQ(DayCountFromTime(FromUnixMs(-2209161600000)), 0.0);
  // One millisecond before 1970 lands just below 25569, so negative times are not mirrored around
  // the epoch.
  EXPECT_NEAR(DayCountFromTime(FromUnixMs(-1)), 25569.0 - kOneMsInDays, 1e-10);
  // Under UTC, the local-time conversion must agree with the plain millisecond one, including a
  // time half a day before day 0.
  for (std::int64_t ms : {0LL, 1LL, 999LL, 86399999LL, 1781234567891LL, -2209161600000LL - 43200000}) {
    EXPECT_NEAR(DayCountFromTime(FromUnixMs(ms)), UnixMsToDayCount(static_cast<double>(ms)), 1e-9)
        << ms;
  }
}

TEST_F(TimeZoneTest, DayCountFollowsLocalTimeAndDaylightSaving) {
  UseZone("Europe/Rome");
  const std::int64_t winter = 1767225600000;  // 2026-01-01 00:00 UTC, 01:00 in Rome
  const std::int64_t summer = 1782864000000;  // 2026-07-01 00:00 UTC, 02:00 in Rome
  // Rome is one hour ahead of UTC in winter and two in summer, so the day count grows by 1/24 and
  // 2/24 of a day.
  EXPECT_NEAR(DayCountFromTime(FromUnixMs(winter)),
              UnixMsToDayCount(static_cast<double>(winter)) + 1.0 / 24, 1e-9);
  EXPECT_NEAR(DayCountFromTime(FromUnixMs(summer)),
              UnixMsToDayCount(static_cast<double>(summer)) + 2.0 / 24, 1e-9);
}

TEST_F(TimeZoneTest, LocalTimeRoundTripsAcrossDaylightSavingChanges) {
  for (const char* zone : {"UTC", "Europe/Rome", "America/New_York"}) {
    UseZone(zone);
    // Around the spring change of 2026-03-29 in Europe, hour by hour, with milliseconds.
    for (std::int64_t ms = 1774740000123; ms < 1774800000000; ms += 3600000) {
      // The start ends in 123 ms and each step is 3600000 ms. The 17 samples check that
      // milliseconds survive and that hours next to the skipped local hour map back to the same
      // instant.
      const auto time = FromUnixMs(ms);
      EXPECT_EQ(ToUnixMs(TimeFromDayCount(DayCountFromTime(time))), ms) << zone << " " << ms;
    }
  }
}

TEST_F(TimeZoneTest, NonexistentLocalTimeStillGivesATime) {
  UseZone("Europe/Rome");
  // 2026-03-29 02:30 local does not exist: the clock jumps from 02:00 to 03:00.
  const double skipped = 46110 + 2.5 / 24;
  // Only bounds are checked: the result must lie within an hour of 1774746000000 ms, whichever
  // side of the gap the local time is resolved to.
  const std::int64_t ms = ToUnixMs(TimeFromDayCount(skipped));
  EXPECT_GE(ms, 1774746000000 - 3600000);  // 01:00 UTC, the change, within an hour
  EXPECT_LE(ms, 1774746000000 + 3600000);
}

TEST(DayCount, HugeOrInvalidDayCountsAreClampedToTheClockRange) {
  // NaN is read as day count 0.
  EXPECT_EQ(ToUnixMs(TimeFromDayCount(std::numeric_limits<double>::quiet_NaN())),
            ToUnixMs(TimeFromDayCount(0)));
  const double limits[] = {1e300, -1e300, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), 2958465.99999999, -693593.5};
  // Each extreme must come back as a finite day count inside the bounds. For finite input it must
  // also stay on the same side of 25569 (Unix time 0), so clamping goes to the end of its own sign
  // and never wraps.
  for (double dayCount : limits) {
    const double back = DayCountFromTime(TimeFromDayCount(dayCount));
    EXPECT_GE(back, -81200) << dayCount;  // 1677
    EXPECT_LE(back, 132400) << dayCount;  // 2262
    if (std::isfinite(dayCount)) {
      EXPECT_EQ(back > 25569, dayCount > 25569) << dayCount;
    }
  }
  // The clock's own extremes must also give finite day counts.
  EXPECT_TRUE(std::isfinite(DayCountFromTime(system_clock::time_point::max())));
  EXPECT_TRUE(std::isfinite(DayCountFromTime(system_clock::time_point::min())));
}

struct TParseCase {
  const char* name;
  std::string text;
  double expected;
};

// Prints only the label, so failure output shows a readable name instead of raw bytes such as the
// NUL cases.
void PrintTo(const TParseCase& c, std::ostream* out) { *out << c.name; }

class ParseDayCountTextTest : public testing::TestWithParam<TParseCase> {};

TEST_P(ParseDayCountTextTest, Reads) {
  // EXPECT_EQ compares doubles exactly, so each expected value is the exact result of parsing its
  // text.
  EXPECT_EQ(ParseDayCountText(GetParam().text), GetParam().expected) << GetParam().text;
}

// Comma and point both work as decimal marks. Anything that is not wholly a finite decimal number
// gives 0, including overflow, inf, nan, hex and an inner NUL. A NUL at the end is trimmed first.
const TParseCase kParseCases[] = {
    {"Whole", "25569", 25569},
    {"DecimalComma", "25569,5", 25569.5},
    {"DecimalPoint", "25569.5", 25569.5},
    {"Blanks", " 46003.25 ", 46003.25},
    {"PlusSign", "+2", 2},
    {"Negative", "-1.5", -1.5},
    {"LargeExponent", "1e300", 1e300},
    {"UpperCaseExponent", "2.5E1", 25},
    {"Empty", "", 0},
    {"Letters", "abc", 0},
    {"TrailingLetters", "12abc", 0},
    {"TwoCommas", "1,2,3", 0},
    {"CommaOnly", ",", 0},
    {"PlusOnly", "+", 0},
    {"Overflow", "1e999", 0},
    {"NegativeOverflow", "-1e999", 0},
    {"Infinity", "inf", 0},
    {"NotANumber", "nan", 0},
    {"HexNumber", "0x10", 0},
    {"InnerNul", std::string("1\0" "2", 3), 0},
    {"TrailingNul", std::string("1\0", 2), 1},  // control characters at the ends are trimmed
};
INSTANTIATE_TEST_SUITE_P(Texts, ParseDayCountTextTest, testing::ValuesIn(kParseCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(DayCount, RequestTimeIsMillisecondsSince1970) {
  // The results match d * 86400000 - 2209161600000: 25569 gives 0, and 25569.5 gives 43200000.
  EXPECT_EQ(DayCountToUnixMs(ParseDayCountText("25569")), 0);
  EXPECT_EQ(DayCountToUnixMs(ParseDayCountText("25569,5")), 43200000);
  EXPECT_EQ(DayCountToUnixMs(0), -2209161600000.0);
  EXPECT_EQ(DayCountToUnixMs(1e300), 1e300 * 86400000 - 2209161600000.0);
  // 1e306 * 86400000 exceeds the largest double, and the overflow yields 0 rather than infinity.
  EXPECT_EQ(DayCountToUnixMs(1e306), 0);  // beyond double range
  EXPECT_EQ(UnixMsToDayCount(0), 25569);
  EXPECT_EQ(UnixMsToDayCount(43200000), 25569.5);
  // An infinite millisecond count likewise gives 0.
  EXPECT_EQ(UnixMsToDayCount(std::numeric_limits<double>::infinity()), 0);
}

TEST(DayCount, FormatUsesPointAndKeepsMilliseconds) {
  EXPECT_EQ(FormatDayCount(25569), "25569");
  EXPECT_EQ(FormatDayCount(25569.5), "25569.5");
  EXPECT_EQ(FormatDayCount(-0.25), "-0.25");
  // Values ending in 891, 001 and 999 ms check that the text keeps a point and enough digits to
  // round back, through llround, to the same millisecond.
  for (std::int64_t ms : {1781234567891LL, 1781234567001LL, 1781234567999LL}) {
    const double dayCount = UnixMsToDayCount(static_cast<double>(ms));
    const std::string text = FormatDayCount(dayCount);
    EXPECT_EQ(text.find(','), std::string::npos) << text;
    EXPECT_EQ(std::llround(DayCountToUnixMs(ParseDayCountText(text))), ms) << text;
  }
}

}  // namespace
