#pragma once
// Which team record a message or a request concerns.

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
