#pragma once
// Counting of foreign players and the minimum of national players among the six on court.
// Stateless: every operation reads its arguments and the global match state only.

#include <cstdint>
#include <string>
#include <vector>

#include "model/MatchModel.h"

// The limits apply only when the server sent both minimums greater than 0.
bool ForeignRuleActive(const TSettings& settings);

// The SubsByLiberoNumber of the first player replaced by a libero: the libero now on court.
// Empty when no libero is on court.
std::string LiberoOnCourtNumber(const std::vector<TMatchPlayer>& playerList);

// Whether the libero with this number, in this tablet's own team, is foreign. An unknown or
// empty number counts as a national libero.
bool IsLiberoForeign(const std::string& liberoNumber);

// The same lookup in team 1 (MatchTeamSX) or team 2 (MatchTeamDX); the first match decides.
bool LiberoForeignByNumber(std::int32_t team, const std::string& number);

// With SepareNationanlity_Liberi each libero's own nationality decides; otherwise the team has
// a foreign libero as soon as any of its liberi is foreign. An empty number, or one that is
// none of the team's liberi, is a national libero either way.
bool TeamHasForeignLibero(std::int32_t team, const std::string& liberoNumber);

// The one rule every screen and check applies: a player counts as foreign when he is flagged
// foreign and is not an under.
bool CountsAsForeign(const TMatchPlayer& player);

// Whether a player with this role is a libero (libero 1 or 2, also as captain).
bool IsLiberoRole(TRoleType role);

// "N" national (also when the number is not in the list), "F" foreign, "U" under. An under
// player is "U" even when he is also foreign.
std::string NationalityCode(const std::vector<TMatchPlayer>& playerList, const std::string& number);

// How many of these shirt numbers are "F" in the list: the foreign count of a six.
std::int32_t ForeignAmong(const std::vector<TMatchPlayer>& playerList,
                          const std::vector<std::string>& numbers);

// startCount, +1 for each incoming "F" player, -1 for each outgoing "F" player.
std::int32_t ForeignCountAfterSubs(const std::vector<TMatchPlayer>& playerList,
                                   const std::vector<TSubstitution>& substitutions,
                                   std::int32_t startCount);

// With a foreign libero on court the count includes him, so the base is 7 instead of 6.
bool NationalsBelowMinimum(std::int32_t foreignCount, std::int32_t minimum, bool liberoForeign);

// The minimum that applies: MinNationalWithLiberoNational when the libero on court is foreign,
// MinNationalWithoutLibero otherwise.
std::int32_t EffectiveNationalMinimum(const TSettings& settings, bool liberoForeign);

// The foreign count that a screen shows and the test of the limit, for a six with this many
// foreign players and the libero on court foreign or not.
struct TForeignCount {
  std::int32_t Count = 0;    // foreign players among the six, plus 1 for a foreign libero
  std::int32_t Minimum = 0;  // EffectiveNationalMinimum
  bool Broken = false;       // NationalsBelowMinimum
};
TForeignCount CountForeign(const TSettings& settings, std::int32_t foreignAmongSix,
                           bool liberoForeign);

// Players on court (position_on_court > 0) who count as foreign.
std::int32_t ForeignOnCourtSX();
std::int32_t ForeignOnCourtDX();
