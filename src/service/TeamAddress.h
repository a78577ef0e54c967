#pragma once
// Which team record a message or a request concerns.

#include <cstdint>
#include <string>

#include "model/MatchState.h"

// Team "1" is MatchTeamSX, team "2" MatchTeamDX; any other code addresses no team.
inline TMatchTeam* AddressedTeam(const std::string& code) {
  if (code == "1") return &MatchTeamSX;
  if (code == "2") return &MatchTeamDX;
  return nullptr;
}

// The team this bench tablet serves.
inline TMatchTeam& OwnTeam() { return IsMyTeamSX() ? MatchTeamSX : MatchTeamDX; }

// The request record of the bench where team 1 or 2 sits now: team 1 at the left bench
// unless the teams changed ends. The tablet's own bench setting plays no part.
inline TRVBenchRequest& BenchRequestOfTeam(std::int32_t team) {
  const bool leftBench = (team == 1) != Settings.Campo_Invertito;
  return leftBench ? BenchRequestSX : BenchRequestDX;
}

// The team (1 or 2) whose tablet sits at the left bench ("7") or the right one ("8").
inline std::int32_t TeamAtBench(bool leftBench) {
  return leftBench != Settings.Campo_Invertito ? 1 : 2;
}

inline TMatchTeam& TeamByNumber(std::int32_t team) { return team == 2 ? MatchTeamDX : MatchTeamSX; }
