/*
 * Converts between clock times and day counts in local time, between day counts and Unix
 * milliseconds with no time zone, and between day counts and text. DaysFromCivil and CivilFromDays
 * turn a proleptic Gregorian date into days since 1970-01-01 and back. DayCountFromTime and
 * TimeFromDayCount exchange local date fields with the C library around them, and each falls back
 * to UTC arithmetic when the C library cannot convert.
 */
#include "model/DayCount.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <ctime>

#include "model/FieldText.h"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr std::int64_t kMsPerDay = 86400000;
constexpr std::int64_t kDayCountOfUnixEpoch = 25569;  // 1970-01-01
// The day counts that system_clock can hold (about 1678 to 2261), a day short at both ends so
// that no time zone offset leads outside.
constexpr std::int64_t kClockDays =
    std::chrono::duration_cast<seconds>(std::chrono::system_clock::duration::max()).count() /
        86400 - 1;
constexpr double kFirstDay = static_cast<double>(kDayCountOfUnixEpoch - kClockDays);
constexpr double kLastDay = static_cast<double>(kDayCountOfUnixEpoch + kClockDays);

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Years are counted from March so the leap day ends a year; an era is 400 years of 146097 days,
  // and 719468 is 1970-01-01 counted from 0000-03-01. Trace for 1970-01-01: y 1969, era 4, yoe
  // 369, doy 306, doe 135080, and 4*146097 + 135080 - 719468 = 0.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const auto yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct TCivilDate {
  std::int64_t year;
  unsigned month;
  unsigned day;
};

TCivilDate CivilFromDays(std::int64_t z) {
  // The same March-based arithmetic run backwards. Trace for 0: doe 135080, yoe 369, doy 306, mp
  // 10, day 1, month 1, year 369 + 1600 + 1 = 1970.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

}  // namespace

double DayCountFromTime(std::chrono::system_clock::time_point time) {
  const auto sinceEpoch = std::chrono::floor<milliseconds>(time.time_since_epoch());
  const auto wholeSeconds = std::chrono::floor<seconds>(sinceEpoch);
  const std::int64_t msInSecond = (sinceEpoch - wholeSeconds).count();
  const auto t = static_cast<std::time_t>(wholeSeconds.count());

  std::tm local{};
  std::int64_t days = 0;
  std::int64_t msOfDay = 0;
  if (localtime_r(&t, &local) != nullptr) {
    days = DaysFromCivil(static_cast<std::int64_t>(local.tm_year) + 1900,
                         static_cast<unsigned>(local.tm_mon + 1),
                         static_cast<unsigned>(local.tm_mday));
    // A leap second (tm_sec 60) is folded into 59 so msOfDay stays below a whole day. Example:
    // local 1970-01-02 06:00:00 gives day count 25570.25.
    msOfDay = (static_cast<std::int64_t>(local.tm_hour) * 3600 + local.tm_min * 60 +
               std::min(local.tm_sec, 59)) * 1000 + msInSecond;
  } else {
    // Outside what the C library can convert: count in UTC.
    const std::int64_t ms = sinceEpoch.count();
    // Floor division keeps msOfDay non-negative before 1970: ms -1 gives days -1 and msOfDay
    // 86399999.
    days = ms >= 0 ? ms / kMsPerDay : -((-ms + kMsPerDay - 1) / kMsPerDay);
    msOfDay = ms - days * kMsPerDay;
  }
  return static_cast<double>(days + kDayCountOfUnixEpoch) +
         static_cast<double>(msOfDay) / static_cast<double>(kMsPerDay);
}

double DayCountNow() { return DayCountFromTime(std::chrono::system_clock::now()); }

std::chrono::system_clock::time_point TimeFromDayCount(double dayCount) {
  if (!std::isfinite(dayCount)) dayCount = 0;
  dayCount = std::clamp(dayCount, kFirstDay, kLastDay);

  // Floor, not truncation, keeps the fraction in 0..1 for negative counts: -0.25 is day -1 at
  // 18:00.
  auto days = static_cast<std::int64_t>(std::floor(dayCount));
  auto msOfDay = static_cast<std::int64_t>(
      std::llround((dayCount - static_cast<double>(days)) * static_cast<double>(kMsPerDay)));
  // Rounding can reach a whole day: 0.9999999999 rounds to 86400000 ms, which is carried to 00:00
  // of the next day.
  if (msOfDay >= kMsPerDay) {
    ++days;
    msOfDay -= kMsPerDay;
  }
  const std::int64_t unixDays = days - kDayCountOfUnixEpoch;
  const TCivilDate date = CivilFromDays(unixDays);

  std::tm local{};
  local.tm_year = static_cast<int>(date.year - 1900);
  local.tm_mon = static_cast<int>(date.month) - 1;
  local.tm_mday = static_cast<int>(date.day);
  local.tm_hour = static_cast<int>(msOfDay / 3600000);
  local.tm_min = static_cast<int>(msOfDay / 60000 % 60);
  local.tm_sec = static_cast<int>(msOfDay / 1000 % 60);
  local.tm_isdst = -1;  // let the C library decide whether daylight saving applies

  std::int64_t wholeSeconds = 0;
  // mktime reads the fields as local time; a result of -1 is taken as failure and the fields are
  // counted as UTC instead.
  const std::time_t t = std::mktime(&local);
  if (t != static_cast<std::time_t>(-1)) {
    wholeSeconds = static_cast<std::int64_t>(t);
  } else {
    wholeSeconds = unixDays * 86400 + msOfDay / 1000;
  }
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          seconds(wholeSeconds) + milliseconds(msOfDay % 1000)));
}

std::string FormatDayCount(double dayCount) {
  char buffer[64];
  // Fifteen significant digits leave about ten decimals for a five-digit day count, finer than one
  // millisecond (about 1.2e-8 day).
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, dayCount, std::chars_format::general, 15);
  return std::string(buffer, result.ptr);
}

double ParseDayCountText(const std::string& text) {
  std::string number = Trim(text);
  // "45000,5" reads as 45000.5; "1,000.5" becomes "1.000.5", which is no number and gives 0.
  for (char& c : number) {
    if (c == ',') c = '.';
  }
  double value = 0;
  return TryReadNumber(number, value) ? value : 0;
}

double DayCountToUnixMs(double dayCount) {
  // 25569 days of 86400000 ms equal DayCountEpochOffsetMs, so 25569.5 gives 43200000.
  const double ms = dayCount * static_cast<double>(kMsPerDay) - DayCountEpochOffsetMs;
  return std::isfinite(ms) ? ms : 0;
}

double UnixMsToDayCount(double unixMs) {
  const double dayCount = (unixMs + DayCountEpochOffsetMs) / static_cast<double>(kMsPerDay);
  return std::isfinite(dayCount) ? dayCount : 0;
}
