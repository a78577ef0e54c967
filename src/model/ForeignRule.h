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
// a foreign libero as soon as any of its liberi is foreign.
bool TeamHasForeignLibero(std::int32_t team, const std::string& liberoNumber);

// "N" national (also when the number is not in the list), "F" foreign, "U" under. An under
// player is "U" even when he is also foreign.
std::string NationalityCode(const std::vector<TMatchPlayer>& playerList, const std::string& number);

// startCount, +1 for each incoming "F" player, -1 for each outgoing "F" player.
std::int32_t ForeignCountAfterSubs(const std::vector<TMatchPlayer>& playerList,
                                   const std::vector<TSubstitution>& substitutions,
                                   std::int32_t startCount);

// With a foreign libero on court the count includes him, so the base is 7 instead of 6.
bool NationalsBelowMinimum(std::int32_t foreignCount, std::int32_t minimum, bool liberoForeign);

// The minimum that applies: MinNationalWithLiberoNational when the libero on court is foreign,
// MinNationalWithoutLibero otherwise.
std::int32_t EffectiveNationalMinimum(const TSettings& settings, bool liberoForeign);

// Players on court (position_on_court > 0) flagged foreign; an under foreign player counts.
std::int32_t ForeignOnCourtSX();
std::int32_t ForeignOnCourtDX();
