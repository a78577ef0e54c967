/*
 * Pure helpers the referee screen uses to turn settings, team data and server values into what it
 * draws. The side helpers read the two court switches in TSettings. The text helpers format set
 * numbers, times and the order of two video challenges. NationalitiesList maps each row of a
 * substitution request to codes through NationalityCode. LeftBenchTeam and RightBenchTeam return
 * references to the global MatchTeamSX and MatchTeamDX, and ChallengeOrder also writes to the log.
 */
#include "referee/RefereeRules.h"

#include <cmath>

#include "base/Log.h"
#include "model/FieldText.h"
#include "model/ForeignRule.h"
#include "model/MatchState.h"

namespace {

constexpr char kRowSeparator = '\v';

}  // namespace

bool IsDisplayInverted(const TSettings& settings) {
  // Using != on two bools is an exclusive or: when both switches are set they cancel out and
  // nothing is inverted.
  return settings.Campo_Invertito != settings.Loc_Campo_Invertito;
}

std::string SetToRoman(const std::string& set) {
  static const char* const kRoman[] = {"I", "II", "III", "IV", "V"};
  double value = 0;
  // Once the text reads as a number, its integer value picks the numeral, so "0" or "6" gives the
  // empty text.
  if (!TryReadNumber(set, value)) return kRoman[0];  // empty or not a number: set 1
  const std::int32_t number = ReadInteger(set, 0);
  return number >= 1 && number <= 5 ? kRoman[number - 1] : "";
}

std::uint32_t TeamColorToARGB(std::int32_t colour) {
  const auto c = static_cast<std::uint32_t>(colour);
  // Worked example: 0x00112233 gives 0x33 moved to bits 16–23, 0x2200 kept, and 0x11 moved down,
  // which is 0xFF332211. The top byte of the input is always dropped.
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu) | 0xFF000000u;
}

bool IsLiberoCaptain(const TMatchTeam& team, const std::string& number) {
  // The loop does not stop at a match, and a number that is not in LiberiList gives false.
  bool captain = false;
  for (const TMatchPlayer& libero : team.LiberiList) {
    if (libero.number == number) {
      captain = libero.RoleType == rtCaptain || libero.RoleType == rtLibero1Captain ||
                libero.RoleType == rtLibero2Captain;
    }
  }
  return captain;
}

std::string FormatSeconds(std::int64_t seconds) {
  if (seconds < 60) return std::to_string(seconds) + "''";
  const std::int64_t m = seconds / 60;
  // For example, 125 gives m = 2 and s = 5, so the text is "2' 05''".
  const std::int64_t s = seconds - 60 * m;
  return std::to_string(m) + "' " + (s < 10 ? "0" : "") + std::to_string(s) + "''";
}

const TMatchTeam& LeftBenchTeam(const TSettings& settings) {
  // These return references to globals, so they stay valid after the call.
  return settings.Campo_Invertito ? MatchTeamDX : MatchTeamSX;
}

const TMatchTeam& RightBenchTeam(const TSettings& settings) {
  return settings.Campo_Invertito ? MatchTeamSX : MatchTeamDX;
}

TChallengeOrder ChallengeOrder(double otherTime, double ownTime, std::int32_t order) {
  TChallengeOrder result;
  // When either time is 0 or negative, Elapsed stays 0 and Unit stays "sec", so no bracket is
  // added.
  if (otherTime > 0 && ownTime > 0) {
    // The gap is rounded to whole milliseconds. A NaN or infinite time makes the gap non-finite,
    // and the check below catches it.
    const double gap = std::round(std::fabs(otherTime - ownTime));
    // Times come from the network: a gap beyond a day is no real pair of challenges.
    constexpr double kLongestGapMs = 86'400'000.0;
    if (!std::isfinite(gap) || gap > kLongestGapMs) {
      WriteLog("Time Elapsed Between VC_TIME out of range, not shown");
    } else {
      result.Elapsed = static_cast<std::int64_t>(gap);
      // Under one second the gap is kept in milliseconds: 350 gives "350msec" at 24 px. At one
      // second or more, integer division drops the remainder: 2400 gives 2 sec.
      if (result.Elapsed < 1000) {
        result.Unit = "msec";
        result.FontSize = 24;
      } else {
        result.Elapsed /= 1000;
      }
      WriteLog("Time Elapsed Between VC_TIME : " + std::to_string(result.Elapsed) + result.Unit);
    }
  }
  result.Text = std::to_string(order) + "#";
  // A gap that rounds to 0 ms adds no bracket either.
  if (order > 1 && result.Elapsed != 0) {
    result.Text += " (" + std::to_string(result.Elapsed) + result.Unit + ")";
  }
  // An order of 0 or below also counts as first, and its 42 px replaces the 24 px set above.
  if (order <= 1) {
    result.First = true;
    result.FontSize = 42;
  }
  return result;
}

std::string NationalitiesList(const std::string& substitutionList,
                              const std::vector<TMatchPlayer>& players) {
  // SplitKeepEmpty keeps empty rows, so the output has one entry for each input row.
  const std::vector<std::string> rows = SplitKeepEmpty(substitutionList, kRowSeparator);
  std::string result;
  bool first = true;
  for (const std::string& row : rows) {
    const std::vector<std::string> fields = SplitKeepEmpty(row, ';');
    // A short row keeps an empty entry, so that the codes of the rows after it stay beside
    // their own row in the list view.
    std::string codes;
    if (fields.size() > 2) {
      codes = NationalityCode(players, fields[1]) + ";" + NationalityCode(players, fields[2]);
    }
    if (!first) result += kRowSeparator;
    result += codes;
    first = false;
  }
  while (!result.empty() && result.back() == kRowSeparator) result.pop_back();
  return result;
}
