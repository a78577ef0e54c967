/*
 * Answers the benches' requests and carries out the events of the match by changing the server's
 * match record and sending the resulting lines through the server. OnRequest drops everything
 * while acknowledgements are off, finds the bench from the client's type or the message's Source,
 * maps it to a team, then hands the request to one handler; video challenges go to the challenge
 * desk, which calls back into Acknowledge, Forward and the status senders. The only time-out state
 * is FTimeOutTeam (-1 when none) and its timer, so one time-out at a time is possible across both
 * teams. Event methods change the match first and then send lines that StateBuilder derives from
 * it.
 */
#include "Scorer.h"

#include <algorithm>

#include "ServerLine.h"
#include "SimServer.h"
#include "StateBuilder.h"
#include "model/FieldText.h"

namespace {

// Only the two bench client types count; any other value, including an empty one, gives false.
bool IsBench(const std::string& type) { return type == "7" || type == "8"; }

// Any command other than the four named, which from OnRequest means SET_STARTINGSIX or a request
// from a non-bench client, is answered with ACK_STARTINGSIX.
std::string AckFor(const std::string& command) {
  return command == "REQ_TO"           ? "ACK_TO"
         : command == "REQ_VC"         ? "ACK_VC"
         : command == "REQ_SUB"        ? "ACK_SUB"
         : command == "SET_LUP_ROSTER" ? "ACK_LU"
                                       : "ACK_STARTINGSIX";
}

}  // namespace

TScorer::TScorer(TSimServer& server)
    : FServer(server), FChallenges(server, *this), FTimeOutTimer(server.Io()) {}

void TScorer::Note(const std::string& text) { FServer.Console().Note(text); }

void TScorer::OnRequest(TClientSession& session, const TRVMessage& message) {
  const std::string& command = message.Command;
  const std::string who = "client #" + std::to_string(session.Id());
  // With acknowledgements off, the request has no effect at all: no ACK, no forwarding, no change
  // and no state sent back.
  if (!FServer.Auto().Ack) {
    Note(who + ": " + command + " lost (acknowledgements are off): not acknowledged, not applied");
    return;
  }
  // A client that has not chosen its side yet is taken at its word (Source).
  const std::string bench = IsBench(session.ClientType) ? session.ClientType
                            : IsBench(message.Source)   ? message.Source
                                                        : "";
  // A negative team means the resolved bench maps to no team; the client still gets its ACK so it
  // does not wait.
  const int team = FServer.Match().TeamOfBench(bench);
  if (team < 0) {
    Note(who + " sent " + command + " but is no bench: acknowledged, match unchanged");
    Acknowledge(session, message);
    return;
  }
  // Anything that is not one of the four named commands falls to the starting-six handler.
  if (command == "REQ_TO")
    OnTimeOut(session, message, team, bench);
  else if (command == "REQ_VC")
    FChallenges.OnRequest(session, message, team, bench);
  else if (command == "REQ_SUB")
    OnSubstitution(session, message, team, bench);
  else if (command == "SET_LUP_ROSTER")
    OnLineUp(session, message, team);
  else
    OnStartingSix(session, message, team);
}

void TScorer::Acknowledge(TClientSession& session, const TRVMessage& message) {
  session.Send(ServerLine("3", message.Source, AckFor(message.Command), "", ""));
}

void TScorer::Forward(const std::string& bench, const TRVMessage& message,
                      const std::string& content3) {
  // With forwarding off, the referees ("6") never see the request; the bench value goes out as the
  // first field in place of the server's "3".
  if (!FServer.Auto().Forward) return;
  FServer.SendTo("6", ServerLine(bench, "6", message.Command, message.Content1, message.Content2,
                                 content3));
}

void TScorer::SendTimeOutStatus(int team) {
  // Both lines go out as one group to the identified clients, followed by the active buttons.
  FServer.SendToIdentified({StateBuilder::TimeOutStatus(FServer.Match(), team),
                            StateBuilder::TeamButtons(FServer.Match(), team)});
  FServer.SendActiveButtons();
}

void TScorer::SendChallengeStatus(int team) {
  FServer.SendToIdentified({StateBuilder::ChallengeStatus(FServer.Match(), team),
                            StateBuilder::TeamButtons(FServer.Match(), team)});
  FServer.SendActiveButtons();
}

// ---- requests

void TScorer::OnTimeOut(TClientSession& session, const TRVMessage& message, int team,
                        const std::string& bench) {
  // The ACK and the forward come before the grant check, so a refused time-out is still
  // acknowledged; a refusal only resends the unchanged status.
  Acknowledge(session, message);
  Forward(bench, message, "");
  const TSimTeam& side = FServer.Match().Teams[team];
  // A time-out of either team blocks a second one, because FTimeOutTeam holds a single team.
  if (FTimeOutTeam >= 0) {
    Note("time-out of team " + TSimMatch::TeamCode(team) + " not granted: one is under way");
    SendTimeOutStatus(team);
  } else if (side.TimeOutsUsed >= side.TimeOutsMax) {
    Note("time-out of team " + TSimMatch::TeamCode(team) + " not granted: none left");
    SendTimeOutStatus(team);
  } else {
    StartTimeOut(team, FServer.Options().TimeOutMs);
  }
}

void TScorer::OnSubstitution(TClientSession& session, const TRVMessage& message, int team,
                             const std::string& bench) {
  // The request is forwarded whatever the outcome, but acknowledged only when every record is
  // applied.
  Forward(bench, message, "");
  TSimMatch& match = FServer.Match();
  // Records "S;in;out;" (or "F" for an exceptional substitution) separated by U+000B. They are
  // tried one after the other on a copy: the request is taken whole or not at all.
  TSimMatch trial = match;
  std::string why;
  std::string refusedRecord;
  int records = 0;
  // Example: Content2 "S;12;4;\vS;9;7;" gives "S;12;4;", "S;9;7;" and a trailing empty piece,
  // which is skipped, so records ends at 2; "S;12;4;" splits into four fields, the last one empty.
  for (const auto& record : SplitKeepEmpty(message.Content2, '\v')) {
    if (record.empty()) continue;
    ++records;
    const auto fields = SplitKeepEmpty(record, ';');
    if (fields.size() < 3 || (fields[0] != "S" && fields[0] != "F"))
      why = "no substitution record";
    else
      trial.Substitute(team, fields[1], fields[2], fields[0] == "F", why);
    // The first refused record stops the loop; records after it are not tried.
    if (!why.empty()) {
      refusedRecord = record;
      break;
    }
  }
  // Empty Content2, or one made only of separators, counts as a refusal.
  if (records == 0) why = "no substitution record";
  if (why.empty()) {
    Acknowledge(session, message);
    // The copy replaces the match only on success, so a refusal in a later record leaves the
    // earlier ones unapplied.
    match = trial;
    Note("substitutions " + VisibleText(message.Content2) + " of team " +
         TSimMatch::TeamCode(team) + " done");
  } else {
    Note("substitutions " + VisibleText(message.Content2) + " of team " +
         TSimMatch::TeamCode(team) + " refused, not acknowledged: " +
         (refusedRecord.empty() ? why : VisibleText(refusedRecord) + ": " + why));
  }
  // The team's state is sent in both cases, so a bench that showed the change locally is brought
  // back to the stored match.
  FServer.SendToIdentified(StateBuilder::TeamState(match, team));
  FServer.SendActiveButtons();
}

void TScorer::OnLineUp(TClientSession& session, const TRVMessage& message, int team) {
  std::string text = message.Content1;
  // Commas become semicolons, so "1,2,3" and "1;2;3" are split alike.
  std::replace(text.begin(), text.end(), ',', ';');
  std::string why;
  const bool stored =
      FServer.Match().SetLineUp(team, SplitKeepEmpty(DropTrailingSemicolon(text), ';'), why);
  if (stored) {
    // Counted only when stored; a refused line-up sends nothing back but the absence of an ACK.
    ++FLineUpsStored;
    Acknowledge(session, message);
  }
  Note("line-up of team " + TSimMatch::TeamCode(team) +
       (stored ? " stored for the next set" : " refused, not acknowledged: " + why));
}

void TScorer::OnStartingSix(TClientSession& session, const TRVMessage& message, int team) {
  std::string why;
  const bool stored = FServer.Match().SetStartingSix(team, message.Content1, why);
  if (stored) Acknowledge(session, message);
  Note("starting six of team " + TSimMatch::TeamCode(team) +
       (stored ? " stored" : " refused, not acknowledged: " + why));
  // The stored starting six goes to every identified client even after a refusal, so the sender
  // sees what the match holds.
  FServer.SendToIdentified({StateBuilder::StoredStartingSix(FServer.Match())});
}

// ---- events of the match

void TScorer::SetStatus(const std::string& code, int info) {
  TSimMatch& match = FServer.Match();
  match.Status = code;
  match.StatusInfo = info;
  FServer.SendTo("identified", StateBuilder::MatchStatus(match));
}

void TScorer::StartSet() {
  TSimMatch& match = FServer.Match();
  // The match is changed first; then score, both teams' state and counters, buttons and
  // CLEAR_CACHE go out, and the status "2" line comes last.
  match.StartSet();
  FServer.SendTo("identified", StateBuilder::Score(match));
  for (int team = 0; team < 2; ++team) {
    FServer.SendToIdentified(StateBuilder::TeamState(match, team));
    FServer.SendToIdentified({StateBuilder::TimeOutStatus(match, team),
                              StateBuilder::ChallengeStatus(match, team),
                              StateBuilder::TeamButtons(match, team)});
  }
  FServer.SendActiveButtons();
  // Substitutions prepared on a bench do not carry over into a new set.
  ClearCache("all");
  SetStatus("2");
}

void TScorer::EndSet() {
  TSimMatch& match = FServer.Match();
  // The strict comparison gives the set to index 0 on a level score; for example, 23–25 gives it
  // to index 1.
  const int winner = match.Teams[1].Points > match.Teams[0].Points ? 1 : 0;
  ++match.Teams[winner].SetsWon;
  // Reaching SetsToWin goes straight to EndMatch, which sends status 3 and the score instead of
  // the interval status 1.
  if (match.Teams[winner].SetsWon >= match.SetsToWin) {
    EndMatch();
    return;
  }
  SetStatus("1");
  FServer.SendTo("identified", StateBuilder::Score(match));
}

void TScorer::Point(int team) {
  TSimMatch& match = FServer.Match();
  match.Point(team);
  FServer.SendTo("identified", StateBuilder::Score(match));
  // Both teams' state is resent because a rally can change either side's lineup on court.
  for (int side = 0; side < 2; ++side) FServer.SendToIdentified(StateBuilder::TeamState(match, side));
}

void TScorer::SwitchSides() {
  TSimMatch& match = FServer.Match();
  // A toggle: two calls bring the sides back to where they were.
  match.Inverted = !match.Inverted;
  FServer.SendToIdentified({StateBuilder::Sides(match), StateBuilder::Position(match)});
  FServer.SendActiveButtons();
}

void TScorer::StartCountdown(const std::string& seconds) {
  FServer.SendTo("identified", ServerLine("3", "", "START_COUNTDOWN", seconds, ""));
}

void TScorer::StopCountdown() {
  FServer.SendTo("identified", ServerLine("3", "", "STOP_COUNTDOWN", "", ""));
}

void TScorer::StartTimeOut(int team, int durationMs) {
  TSimTeam& side = FServer.Match().Teams[team];
  // The counter is capped because the "timeout" command starts a time-out without checking the
  // ones left.
  side.TimeOutsUsed = std::min(side.TimeOutsUsed + 1, side.TimeOutsMax);
  FTimeOutTeam = team;
  Note("time-out of team " + TSimMatch::TeamCode(team) +
       (durationMs > 0 ? " for " + std::to_string(durationMs) + " ms" : " until \"timeout end\""));
  SendTimeOutStatus(team);
  // Seconds are rounded up: 1500 ms gives 2; a duration of 0 or less shows 30 while waiting for
  // "timeout end".
  StartCountdown(std::to_string(durationMs > 0 ? (durationMs + 999) / 1000 : 30));
  // A wait armed earlier is cancelled before rearming; its handler then gets an error and does not
  // end the new time-out.
  FTimeOutTimer.cancel();
  if (durationMs <= 0) return;
  FTimeOutTimer.expires_after(std::chrono::milliseconds(durationMs));
  FTimeOutTimer.async_wait([this](const asio::error_code& error) {
    // Only expiry ends the time-out; a cancel by EndTimeOut, Restart or a rearm leaves it alone.
    if (!error) EndTimeOut();
  });
}

bool TScorer::EndTimeOut() {
  // False tells the caller that no time-out was under way, and nothing is sent.
  if (FTimeOutTeam < 0) return false;
  const int team = FTimeOutTeam;
  // Cleared before the timer is cancelled, so the pending handler is not the one ending this
  // time-out.
  FTimeOutTeam = -1;
  FTimeOutTimer.cancel();
  Note("time-out of team " + TSimMatch::TeamCode(team) + " over");
  StopCountdown();
  // The request the bench made is dealt with: the referees drop it.
  HideRequest(team);
  return true;
}

void TScorer::HideRequest(int team) {
  // Index 0 gives HOME, any other index GUEST.
  FServer.SendTo("6", ServerLine("3", "", team == 0 ? "HIDE_REQUEST_HOME" : "HIDE_REQUEST_GUEST",
                                 "", ""));
}

void TScorer::ClearCache(const std::string& to) {
  // Only "all", "7" or "8" sends anything; any other value sends nothing.
  for (const char* bench : {"7", "8"})
    if (to == "all" || to == bench) FServer.SendTo(bench, ServerLine("3", "", "CLEAR_CACHE", "", ""));
}

void TScorer::EnableStartingSix() {
  FServer.Match().StartingSixEnabled = true;
  FServer.SendTo("identified", StateBuilder::EnableStartingSix());
}

void TScorer::SendReasons() {
  FServer.SendTo("identified", StateBuilder::ChallengeReasons(FServer.Match()));
}

void TScorer::EndMatch() {
  TSimMatch& match = FServer.Match();
  // A time-out under way is closed with its STOP_COUNTDOWN and hide line before the final status.
  if (FTimeOutTeam >= 0) EndTimeOut();
  FChallenges.Clear();
  // A match ended by command before anyone reached SetsToWin is given to the leader in sets, index
  // 0 when level; for example, with SetsToWin 3 and sets 1–2, index 1 is raised to 3, giving a
  // final 1–3.
  if (match.Teams[0].SetsWon < match.SetsToWin && match.Teams[1].SetsWon < match.SetsToWin) {
    const int winner = match.Teams[1].SetsWon > match.Teams[0].SetsWon ? 1 : 0;
    match.Teams[winner].SetsWon = match.SetsToWin;
  }
  // Status first: the client counts the set in play from the score unless the match has ended.
  SetStatus("3");
  FServer.SendTo("identified", StateBuilder::Score(match));
}

void TScorer::NewMatch(const std::string& status, bool closeFirst) {
  TSimMatch& match = FServer.Match();
  if (FTimeOutTeam >= 0) EndTimeOut();
  FChallenges.Clear();
  // The "-1" status goes out against the old match, before Reset clears it.
  if (closeFirst) SetStatus("-1");
  match.Reset();
  match.Reasons = FServer.Options().Reasons;
  match.BareLiberoItems = false;
  // The status is written directly, not through SetStatus, so it reaches clients only as part of
  // the full state SendState sends.
  match.Status = status;
  FServer.SendState("identified");
}

void TScorer::Restart() {
  // Unlike EndTimeOut, nothing is sent here: no STOP_COUNTDOWN and no hide line.
  if (FTimeOutTeam >= 0) {
    Note("server restart: the time-out of team " + TSimMatch::TeamCode(FTimeOutTeam) +
         " under way is forgotten");
    FTimeOutTeam = -1;
    FTimeOutTimer.cancel();
  }
  FChallenges.Forget();
}
