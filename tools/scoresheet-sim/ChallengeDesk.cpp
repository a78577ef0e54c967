/*
 * Runs the simulator's video challenges, with one slot and one timer per team, so both teams can
 * have a challenge open at once. OnRequest checks a bench's request and then opens a slot, starts
 * the review when the reason comes later, or ignores the request. End, Expire and Cancel close a
 * slot from outside, and the timers close one by themselves. While any slot is open the match
 * status is "7". The status before the first slot opened is saved and restored when the last one
 * closes.
 */
#include "ChallengeDesk.h"

#include <algorithm>
#include <cmath>

#include "Scorer.h"
#include "ServerLine.h"
#include "SimServer.h"
#include "StateBuilder.h"
#include "model/FieldText.h"

TChallengeDesk::TChallengeDesk(TSimServer& server, TScorer& scorer)
    : FServer(server), FScorer(scorer), FTimers{asio::steady_timer(server.Io()),
                                                asio::steady_timer(server.Io())} {}

void TChallengeDesk::OnRequest(TClientSession& session, const TRVMessage& message, int team,
                               const std::string& bench) {
  const std::string who = "REQ_VC of bench " + bench;
  // Content1 is "<request time in ms since 1899-12-30>,<challenge number>".
  const auto parts = SplitKeepEmpty(message.Content1, ',');
  // The time field alone identifies a challenge: a second request with the same time is the same
  // challenge, and one with another time is a new one.
  const std::string timeKey = parts.empty() ? "" : parts[0];
  double ms = 0;
  // The !(ms > 0) form also rejects NaN, which would pass a plain ms <= 0 test.
  if (!TryReadNumber(timeKey, ms) || !(ms > 0) || !std::isfinite(ms)) {
    FServer.Console().Note(who + " without a request time (\"" + VisibleText(message.Content1) +
                           "\"): ignored");
    return;
  }
  const std::string reason = message.Content2;
  TChallenge& open = FOpen[team];
  if (open.Active && open.TimeKey != timeKey) {
    FServer.Console().Note(who + ": team " + TSimMatch::TeamCode(team) +
                           " has a challenge under way, new request ignored");
    return;
  }
  // Acknowledging and forwarding come before the count of challenges left is checked, so a request
  // with none left is still forwarded. The time is sent as days: 86400000 ms becomes 1.0.
  FScorer.Acknowledge(session, message);
  FScorer.Forward(bench, message, DayCountText(ms / 86400000.0, FServer.Wire().CommaDayCount));
  if (!open.Active) {
    const TSimTeam& side = FServer.Match().Teams[team];
    if (side.ChallengesUsed >= side.ChallengesMax) {
      FServer.Console().Note(who + ": no challenge left");
      FScorer.SendChallengeStatus(team);
      return;
    }
    Open(team, bench, timeKey, reason, FServer.Options().ChallengeReviewMs);
  } else if (!open.Reviewing && !reason.empty()) {
    BeginReview(team, reason);
  } else {
    FServer.Console().Note(who + ": the same challenge again, counted once");
  }
}

void TChallengeDesk::Open(int team, const std::string& bench, const std::string& timeKey,
                          const std::string& reason, int reviewMs) {
  TSimMatch& match = FServer.Match();
  // Saved only for the first open slot and never while the status is already "7", so a second
  // team's challenge does not overwrite the saved status with "7".
  if (!AnyOpen() && match.Status != "7") {
    FStatusBefore = match.Status;
    FStatusInfoBefore = match.StatusInfo;
  }
  FOpen[team] = {true, bench, timeKey, false, reviewMs};
  FServer.Console().Note("video check asked by bench " + bench + " for team " +
                         TSimMatch::TeamCode(team));
  if (match.Status != "7") FScorer.SetStatus("7");
  // With no reason yet, the slot waits for one, with an expiry timer only if ChallengeExpiryMs is
  // positive. When the match's Reasons is "none", the review starts at once, with or without a
  // reason.
  if (reason.empty() && match.Reasons != "none") {
    const int expiry = FServer.Options().ChallengeExpiryMs;
    if (expiry > 0) Schedule(team, expiry, &TChallengeDesk::ExpireTeam);
    return;
  }
  BeginReview(team, reason);
}

void TChallengeDesk::BeginReview(int team, const std::string& reason) {
  TChallenge& open = FOpen[team];
  open.Reviewing = true;
  FTimers[team].cancel();
  if (!reason.empty()) {
    // The referees learn the reason by its code, the text before the first blank.
    const std::string code = reason.substr(0, reason.find(' '));
    FServer.SendTo("6", ServerLine("3", "", "UPDATE_CHALLENGE_TYPE", TSimMatch::TeamCode(team),
                                   code));
  }
  TSimTeam& side = FServer.Match().Teams[team];
  side.ChallengesUsed = std::min(side.ChallengesUsed + 1, side.ChallengesMax);
  FServer.Console().Note("video check of team " + TSimMatch::TeamCode(team) + ", reason \"" +
                         VisibleText(reason) + "\"");
  if (open.ReviewMs > 0) Schedule(team, open.ReviewMs, &TChallengeDesk::EndTeam);
}

void TChallengeDesk::Schedule(int team, int ms, void (TChallengeDesk::*action)(int)) {
  // Setting a new expiry cancels any pending wait. The cancelled handler gets an error and does
  // nothing, so only the latest action per team runs.
  FTimers[team].expires_after(std::chrono::milliseconds(ms));
  FTimers[team].async_wait([this, team, action](const asio::error_code& error) {
    if (!error) (this->*action)(team);
  });
}

int TChallengeDesk::TeamOfOpenBench(const std::string& bench) const {
  // An empty bench matches any open slot, team 0 first. Returns -1 when none matches.
  for (int team = 0; team < 2; ++team)
    if (FOpen[team].Active && (bench.empty() || FOpen[team].Bench == bench)) return team;
  return -1;
}

bool TChallengeDesk::End(const std::string& bench) {
  bool any = false;
  // With an empty bench this loops until no slot is open, since EndTeam closes each slot it ends.
  // A named bench ends only its own slot.
  for (int team = TeamOfOpenBench(bench); team >= 0; team = TeamOfOpenBench(bench)) {
    EndTeam(team);
    any = true;
    if (!bench.empty()) break;
  }
  return any;
}

void TChallengeDesk::EndTeam(int team) {
  if (!FOpen[team].Active) return;
  if (!FOpen[team].Reviewing) {
    // Ended before its reason came: it still counts as a challenge.
    TSimTeam& side = FServer.Match().Teams[team];
    side.ChallengesUsed = std::min(side.ChallengesUsed + 1, side.ChallengesMax);
  }
  FServer.Console().Note("video check of team " + TSimMatch::TeamCode(team) + " over");
  Close(team);
}

bool TChallengeDesk::Expire(const std::string& bench) {
  const int team = TeamOfOpenBench(bench);
  if (team < 0 || FOpen[team].Reviewing) return false;
  ExpireTeam(team);
  return true;
}

void TChallengeDesk::ExpireTeam(int team) {
  if (!FOpen[team].Active || FOpen[team].Reviewing) return;
  const std::string bench = FOpen[team].Bench;
  FServer.Console().Note("challenge of bench " + bench + " expired: no reason in time");
  const std::string line = ServerLine("3", bench, "SET_CHALLENGE_EXPIRED", "", "");
  FServer.SendTo(bench, line);
  FServer.SendTo("6", line);
  Close(team);
}

bool TChallengeDesk::Cancel(const std::string& bench) {
  const int team = TeamOfOpenBench(bench);
  if (team < 0) return false;
  TSimTeam& side = FServer.Match().Teams[team];
  // Only a reviewing challenge has been counted, by BeginReview, so only that one is given back,
  // never below 0.
  if (FOpen[team].Reviewing) side.ChallengesUsed = std::max(side.ChallengesUsed - 1, 0);
  FServer.Console().Note("challenge of bench " + FOpen[team].Bench + " cancelled");
  FServer.SendTo(FOpen[team].Bench, ServerLine("3", FOpen[team].Bench, "SET_VC_CANCELED", "", ""));
  Close(team);
  return true;
}

void TChallengeDesk::Close(int team) {
  // When no status was saved, "2" is restored in its place.
  FOpen[team] = {};
  FTimers[team].cancel();
  // The bench's pending challenge ends with its status, whatever became of it.
  FScorer.SendChallengeStatus(team);
  if (!AnyOpen() && FServer.Match().Status == "7")
    FScorer.SetStatus(FStatusBefore.empty() ? "2" : FStatusBefore, FStatusInfoBefore);
}

void TChallengeDesk::Clear() {
  for (int team = 0; team < 2; ++team) {
    // Only the slots and timers are reset; the match status and the challenge counts stay as they
    // are.
    FOpen[team] = {};
    FTimers[team].cancel();
  }
}

void TChallengeDesk::Forget() {
  if (!AnyOpen()) return;
  FServer.Console().Note("server restart: the open video checks are forgotten");
  Clear();
  TSimMatch& match = FServer.Match();
  // Restores the saved status by writing the match fields directly rather than through SetStatus
  // as Close does.
  if (match.Status == "7") {
    match.Status = FStatusBefore.empty() ? "2" : FStatusBefore;
    match.StatusInfo = FStatusInfoBefore;
  }
}
