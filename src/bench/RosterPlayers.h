#pragma once
// The team-list players that the line-up and starting-six screens put on their roster.

#include <string>
#include <vector>

#include "court/TCampoPlayer.h"

class TRoster;
#include "model/MatchModel.h"

// The players of a team list whose shirt numbers a request can carry, in list order: an empty
// number, a number holding a separator of the request texts ("," or ";"), a player with a
// libero role and a repeated number are left out, each with a log line. The server's list is
// not trusted to be clean, and a repeated number would let the coach choose one player twice.
std::vector<TMatchPlayer> UsablePlayers(const std::vector<TMatchPlayer>& playerList);

// The roster entry of a team-list player: number, captain marks, foreign, under.
TPlayerType RosterEntry(const TMatchPlayer& player);

// The scroll box of the roster fills its content with the default window colour (grey), up to
// the last row only; the screens show the roster on their own white background instead.
void ShowRosterOnScreenBackground(TRoster& roster);
