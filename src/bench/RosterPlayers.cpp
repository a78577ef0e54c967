/*
 * Filters a team list down to the players a roster may show and turns each one into a roster
 * entry. It also lets the roster's scroll content show the screen's own background.
 */
#include "bench/RosterPlayers.h"

#include <set>

#include <QScrollArea>

#include "base/Log.h"
#include "court/TRoster.h"
#include "model/ForeignRule.h"

std::vector<TMatchPlayer> UsablePlayers(const std::vector<TMatchPlayer>& playerList) {
  std::vector<TMatchPlayer> usable;
  std::set<std::string> seen;
  for (const TMatchPlayer& player : playerList) {
    // The checks run in this order, and each dropped player is logged for the first reason only.
    if (player.number.empty()) {
      WriteLog("Player without shirt number left out of the roster");
    } else if (player.number.find_first_of(",;") != std::string::npos) {
      WriteLog("Player [" + player.number + "] left out of the roster: invalid shirt number");
    } else if (IsLiberoRole(player.RoleType)) {
      // A libero enters the court only by a libero replacement, never as one of the six.
      WriteLog("Player [" + player.number + "] left out of the roster: a libero");
    } else if (!seen.insert(player.number).second) {
      // Only numbers that passed the earlier checks enter seen. The first player with a number is
      // kept and later ones are dropped. A libero's number never enters seen, so it does not block
      // a player with the same number.
      WriteLog("Player [" + player.number + "] left out of the roster: listed twice");
    } else {
      usable.push_back(player);
    }
  }
  return usable;
}

TPlayerType RosterEntry(const TMatchPlayer& player) {
  TPlayerType entry;
  entry.Number = QString::fromStdString(player.number);
  entry.isTeamCaptain = player.RoleType == rtCaptain;
  entry.isCaptainOnCourt = player.RoleType == rtCaptainOnCourt;
  entry.isForeign = player.foreign;
  // Either under flag marks the entry as under.
  entry.isUnder = player.under || player.under_general;
  return entry;
}

void ShowRosterOnScreenBackground(TRoster& roster) {
  if (roster.Scroll() != nullptr && roster.Scroll()->widget() != nullptr) {
    // With autofill off, the content widget paints no background, so the screen's white shows
    // under and below the rows.
    roster.Scroll()->widget()->setAutoFillBackground(false);
  }
}
