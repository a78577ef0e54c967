/*
 * Operations of the match records: list edits of TMatchTeam, the six on court, the text form of
 * substitution lists and fresh default records. Removal by index goes through RemoveAt, and both
 * substitution texts through SubstitutionText.
 */
#include "model/MatchModel.h"

#include <cstddef>

#include "base/Log.h"
#include "model/FieldText.h"

namespace {

template <typename T>
void RemoveAt(std::vector<T>& list, std::int32_t idx, const char* listName) {
  // The bounds test comes before erase, which must not see a position outside the list.
  if (idx < 0 || static_cast<std::size_t>(idx) >= list.size()) {
    WriteLog(std::string("Remove from ") + listName + ": index " + std::to_string(idx) +
                 " out of range (size " + std::to_string(list.size()) + ")");
    return;
  }
  list.erase(list.begin() + idx);
}

std::string SubstitutionText(const std::vector<TSubstitution>& list) {
  std::string text;
  for (const TSubstitution& sub : list) {
    text += sub.num_in;
    text += '-';
    text += sub.num_out;
    text += ", ";
  }
  // Trim removes the final space so the last comma can be dropped: "7-12, 3-5, " becomes "7-12,
  // 3-5"; an empty list gives "".
  text = Trim(text);
  if (!text.empty() && text.back() == ',') text.pop_back();
  return text;
}

}  // namespace

void TMatchTeam::addPlayer(const TMatchPlayer& player) { PlayerList.push_back(player); }

void TMatchTeam::addLibero(const TMatchPlayer& player) { LiberiList.push_back(player); }

void TMatchTeam::addSubstitution(const TSubstitution& substitution) {
  SubstitutionList.push_back(substitution);
}

void TMatchTeam::addrequestSubstitution(const TSubstitution& substitution) {
  requestSubstitutionList.push_back(substitution);
}

void TMatchTeam::clearPlayers() { PlayerList.clear(); }

void TMatchTeam::clearLiberi() { LiberiList.clear(); }

void TMatchTeam::clearSubstitutions() { SubstitutionList.clear(); }

void TMatchTeam::clearrequestSubstitution() { requestSubstitutionList.clear(); }

void TMatchTeam::removeSubstitution(std::int32_t idx) {
  RemoveAt(SubstitutionList, idx, "SubstitutionList");
}

void TMatchTeam::removeRequestedSubstitution(std::int32_t idx) {
  RemoveAt(requestSubstitutionList, idx, "requestSubstitutionList");
}

TMatchPlayer TMatchTeam::resetElement() { return TMatchPlayer{}; }

TArrSestetto TMatchTeam::getPlayersOnCourt() const {
  // Slots start as default players, so a position nobody holds still returns a record; players at
  // 0, -1 or beyond 6 are skipped.
  TArrSestetto six(6, resetElement());
  for (const TMatchPlayer& player : PlayerList) {
    if (player.position_on_court >= 1 && player.position_on_court <= 6) {
      six[static_cast<std::size_t>(player.position_on_court - 1)] = player;
      // Each placement is logged every time the six is read.
      WriteLog("Set Player " + player.number + " in Position " +
               std::to_string(player.position_on_court));
    }
  }
  return six;
}

std::string TMatchTeam::getStringSubRequest() const {
  return SubstitutionText(requestSubstitutionList);
}

std::string TMatchTeam::getStringSubRecap() const { return SubstitutionText(SubstitutionList); }

void TRVBenchRequest::clearAllRequest() {
  sub_request = false;
  to_request = false;
  vc_request = false;
  to_request_text.clear();
  vc_request_text.clear();
  sub_request_text.clear();
  to_request_team = 0;
  sub_request_team = 0;
  vc_request_team = 0;
  prg_vc_request = 0;
}

TMatchTeam newMatchTeam() { return TMatchTeam{}; }

// Only the number is set; every other field keeps its default.
TMatchPlayer newPlayer(const std::string& number) {
  TMatchPlayer player;
  player.number = number;
  return player;
}

TSubstitution newSubstitution() { return TSubstitution{}; }

TRVBenchRequest NewRequest() { return TRVBenchRequest{}; }
