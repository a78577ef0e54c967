#pragma once
// Day counts: days since 1899-12-30 00:00 local time, the fraction giving the time of day.

#include <chrono>
#include <string>

// Milliseconds from day count 0 to 1970-01-01.
inline constexpr double DayCountEpochOffsetMs = 2209161600000.0;

double DayCountFromTime(std::chrono::system_clock::time_point time);
double DayCountNow();
// The local time that a day count names (the reverse of DayCountFromTime). A day count that is
// not finite reads as 0; one beyond what the clock holds (about 1678 to 2261) is clamped.
std::chrono::system_clock::time_point TimeFromDayCount(double dayCount);

// The program's number format: "." as decimal separator, enough digits to keep milliseconds.
std::string FormatDayCount(double dayCount);

// Reads a decimal number written with "." or ","; 0 when the text is no finite number.
double ParseDayCountText(const std::string& text);

// Milliseconds between day count 0 and dayCount, minus DayCountEpochOffsetMs: milliseconds
// since 1970-01-01 for later times. Pure arithmetic, no time zone involved; a result that is
// not finite reads as 0.
double DayCountToUnixMs(double dayCount);
double UnixMsToDayCount(double unixMs);
