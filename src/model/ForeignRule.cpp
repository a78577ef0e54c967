/*
 * Applies the foreign-player rule to the global match state, MatchTeamSX as team 1 and MatchTeamDX
 * as team 2. A player's nationality goes through CountsAsForeign and NationalityCode, and sixes
 * and substitution lists are counted with them. CountForeign then combines a count, the libero's
 * nationality and the settings into the figure a screen shows and the verdict of
 * NationalsBelowMinimum.
 */
#include "model/ForeignRule.h"

#include <algorithm>

#include "base/Log.h"
#include "model/MatchState.h"

namespace {

const TMatchTeam* TeamByNumber(std::int32_t team) {
  if (team == 1) return &MatchTeamSX;
  if (team == 2) return &MatchTeamDX;
  // Callers here turn the null into "no foreign libero".
  WriteLog("Foreign rule: unknown team " + std::to_string(team));
  return nullptr;
}

bool LiberoForeignIn(const TMatchTeam& team, const std::string& number) {
  for (const TMatchPlayer& libero : team.LiberiList) {
    if (libero.number == number) return libero.foreign;
  }
  return false;
}

std::int32_t ForeignOnCourt(const TMatchTeam& team) {
  return static_cast<std::int32_t>(
      std::count_if(team.PlayerList.begin(), team.PlayerList.end(), [](const TMatchPlayer& p) {
        // position_on_court > 0 leaves out both unplaced players (0) and players taken off by a
        // rotation message (-1).
        return p.position_on_court > 0 && CountsAsForeign(p);
      }));
}

}  // namespace

bool ForeignRuleActive(const TSettings& settings) {
  return settings.MinNationalWithoutLibero > 0 && settings.MinNationalWithLiberoNational > 0;
}

std::string LiberoOnCourtNumber(const std::vector<TMatchPlayer>& playerList) {
  for (const TMatchPlayer& player : playerList) {
    if (player.SubsByLibero) return player.SubsByLiberoNumber;
  }
  return {};
}

bool IsLiberoForeign(const std::string& liberoNumber) {
  // Only the tablet's own team, chosen by IsMyTeamSX, is searched.
  return LiberoForeignIn(IsMyTeamSX() ? MatchTeamSX : MatchTeamDX, liberoNumber);
}

bool LiberoForeignByNumber(std::int32_t team, const std::string& number) {
  const TMatchTeam* matchTeam = TeamByNumber(team);
  return matchTeam != nullptr && LiberoForeignIn(*matchTeam, number);
}

bool TeamHasForeignLibero(std::int32_t team, const std::string& liberoNumber) {
  if (Settings.SepareNationanlity_Liberi) return LiberoForeignByNumber(team, liberoNumber);
  const TMatchTeam* matchTeam = TeamByNumber(team);
  if (matchTeam == nullptr || liberoNumber.empty()) return false;
  // Without separate nationalities the number need only belong to a libero of the team; any
  // foreign libero then decides. Example: liberi 1 national and 2 foreign, number "1" gives true.
  const bool known = std::any_of(
      matchTeam->LiberiList.begin(), matchTeam->LiberiList.end(),
      [&](const TMatchPlayer& libero) { return libero.number == liberoNumber; });
  return known && std::any_of(matchTeam->LiberiList.begin(), matchTeam->LiberiList.end(),
                     [](const TMatchPlayer& libero) { return libero.foreign; });
}

bool CountsAsForeign(const TMatchPlayer& player) { return player.foreign && !player.under; }

bool IsLiberoRole(TRoleType role) {
  return role == rtLibero1 || role == rtLibero2 || role == rtLibero1Captain ||
         role == rtLibero2Captain;
}

std::string NationalityCode(const std::vector<TMatchPlayer>& playerList,
                            const std::string& number) {
  for (const TMatchPlayer& player : playerList) {
    if (player.number != number) continue;
    // The under test comes first, so a foreign under is "U" and is not counted by ForeignAmong or
    // ForeignCountAfterSubs.
    if (player.under) return "U";
    return CountsAsForeign(player) ? "F" : "N";
  }
  return "N";
}

std::int32_t ForeignAmong(const std::vector<TMatchPlayer>& playerList,
                          const std::vector<std::string>& numbers) {
  return static_cast<std::int32_t>(
      std::count_if(numbers.begin(), numbers.end(), [&](const std::string& number) {
        return NationalityCode(playerList, number) == "F";
      }));
}

std::int32_t ForeignCountAfterSubs(const std::vector<TMatchPlayer>& playerList,
                                   const std::vector<TSubstitution>& substitutions,
                                   std::int32_t startCount) {
  std::int32_t count = startCount;
  for (const TSubstitution& sub : substitutions) {
    // A substitution swapping two foreign players leaves the count unchanged.
    if (NationalityCode(playerList, sub.num_in) == "F") ++count;
    if (NationalityCode(playerList, sub.num_out) == "F") --count;
  }
  return count;
}

bool NationalsBelowMinimum(std::int32_t foreignCount, std::int32_t minimum, bool liberoForeign) {
  // 64-bit so that a counter of any size from the server cannot overflow the difference.
  const std::int64_t base = liberoForeign ? 7 : 6;
  // Example: 3 foreign among six with a national libero give 6 - 3 = 3, below a minimum of 4; with
  // a foreign libero the count is 4 and 7 - 4 = 3 as well.
  return base - std::int64_t{foreignCount} < std::int64_t{minimum};
}

std::int32_t EffectiveNationalMinimum(const TSettings& settings, bool liberoForeign) {
  return liberoForeign ? settings.MinNationalWithLiberoNational
                       : settings.MinNationalWithoutLibero;
}

TForeignCount CountForeign(const TSettings& settings, std::int32_t foreignAmongSix,
                           bool liberoForeign) {
  TForeignCount result;
  // foreignAmongSix counts only the six; the libero is added here.
  result.Count = foreignAmongSix + (liberoForeign ? 1 : 0);
  result.Minimum = EffectiveNationalMinimum(settings, liberoForeign);
  result.Broken = NationalsBelowMinimum(result.Count, result.Minimum, liberoForeign);
  return result;
}

std::int32_t ForeignOnCourtSX() { return ForeignOnCourt(MatchTeamSX); }

std::int32_t ForeignOnCourtDX() { return ForeignOnCourt(MatchTeamDX); }
