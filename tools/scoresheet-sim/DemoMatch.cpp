#include "DemoMatch.h"

#include "ServerLine.h"
#include "SimServer.h"
#include "StateBuilder.h"

namespace {

const char* PhaseName(TDemoMatch::TPhase phase) {
  using TPhase = TDemoMatch::TPhase;
  switch (phase) {
    case TPhase::PreMatch: return "before the match";
    case TPhase::StartSet: return "set starts";
    case TPhase::Serve: return "serve";
    case TPhase::Rally: return "rally";
    case TPhase::TimeOut: return "time-out";
    case TPhase::TimeOutEnd: return "time-out ends";
    case TPhase::Substitution: return "substitution";
    case TPhase::Challenge: return "video challenge";
    case TPhase::ChallengeEnd: return "video challenge ends";
    case TPhase::Interval: return "interval";
    case TPhase::MatchEnd: return "end of the match";
  }
  return "";
}

constexpr int PreMatchSteps = 6;   // time for the benches to send line-ups and starting sixes
constexpr int IntervalSteps = 4;
constexpr int MatchEndSteps = 6;

}  // namespace

TDemoMatch::TDemoMatch(TSimServer& server) : FServer(server), FTimer(server.Io()) {}

void TDemoMatch::Start() { Step(); }

void TDemoMatch::Schedule() {
  FTimer.expires_after(std::chrono::milliseconds(FServer.Options().PaceMs));
  FTimer.async_wait([this](const asio::error_code& error) {
    if (!error) Step();
  });
}

void TDemoMatch::SendStatus() { FServer.SendTo("identified", StateBuilder::MatchStatus(FServer.Match())); }

void TDemoMatch::SendScoreAndRotations() {
  TSimMatch& match = FServer.Match();
  FServer.SendTo("identified", StateBuilder::Score(match));
  for (int team = 0; team < 2; ++team)
    for (const auto& line : StateBuilder::TeamState(match, team)) FServer.SendTo("identified", line);
}

void TDemoMatch::Step() {
  TSimMatch& match = FServer.Match();
  const int setPoints = match.Teams[0].Points + match.Teams[1].Points;
  const bool firstSet = match.Teams[0].SetsWon + match.Teams[1].SetsWon == 0;
  const TPhase phase = FPhase;
  ++FTicksInPhase;
  auto moveTo = [&](TPhase next) {
    FPhase = next;
    FTicksInPhase = 0;
    if (next != TPhase::Serve && next != TPhase::Rally)
      FServer.Console().Note(std::string("demo: ") + PhaseName(next));
  };

  switch (phase) {
    case TPhase::PreMatch:
      if (FTicksInPhase == 1) {
        match.Reset();
        FLogsRequested = false;
        FServer.SendState("identified");
      }
      if (FTicksInPhase >= PreMatchSteps) moveTo(TPhase::StartSet);
      break;

    case TPhase::StartSet:
      match.StartSet();
      match.Status = "2";
      match.StatusInfo = 0;
      FRallySeconds = 0;
      SendScoreAndRotations();
      for (int team = 0; team < 2; ++team) {
        FServer.SendTo("identified", StateBuilder::TimeOutStatus(match, team));
        FServer.SendTo("identified", StateBuilder::ChallengeStatus(match, team));
        FServer.SendTo("identified", StateBuilder::TeamButtons(match, team));
      }
      FServer.SendActiveButtons();
      // Substitutions prepared on a bench do not carry over into a new set.
      FServer.SendTo("7", ServerLine("3", "", "CLEAR_CACHE", "", ""));
      FServer.SendTo("8", ServerLine("3", "", "CLEAR_CACHE", "", ""));
      SendStatus();
      moveTo(TPhase::Serve);
      break;

    case TPhase::Serve:
      match.Status = "5";
      match.StatusInfo = FRallySeconds;
      SendStatus();
      moveTo(TPhase::Rally);
      break;

    case TPhase::Rally: {
      FRallySeconds += FServer.Options().PaceMs * 2 / 1000;
      // The serving team wins a bit less than half of the rallies, so side-outs are common.
      const int winner = (FRandom() % 100) < 45 ? match.Serving : 1 - match.Serving;
      match.Point(winner);
      match.Status = "2";
      match.StatusInfo = 0;
      SendScoreAndRotations();
      SendStatus();
      const int points = setPoints + 1;
      if (match.SetWon(winner)) {
        ++match.Teams[winner].SetsWon;
        moveTo(match.Teams[winner].SetsWon >= match.SetsToWin ? TPhase::MatchEnd
                                                               : TPhase::Interval);
      } else if (firstSet && points == 3) {
        moveTo(TPhase::TimeOut);
      } else if (firstSet && points == 5) {
        moveTo(TPhase::Substitution);
      } else if (firstSet && points == 7) {
        moveTo(TPhase::Challenge);
      } else {
        moveTo(TPhase::Serve);
      }
      break;
    }

    case TPhase::TimeOut: {
      // The scorer enters a time-out for the team that is not serving.
      const int team = 1 - match.Serving;
      TSimTeam& side = match.Teams[team];
      if (side.TimeOutsUsed < side.TimeOutsMax) ++side.TimeOutsUsed;
      FServer.SendTo("identified", StateBuilder::TimeOutStatus(match, team));
      FServer.SendTo("identified", StateBuilder::TeamButtons(match, team));
      FServer.SendActiveButtons();
      FServer.SendTo("identified", ServerLine("3", "", "START_COUNTDOWN", "30", ""));
      moveTo(TPhase::TimeOutEnd);
      break;
    }

    case TPhase::TimeOutEnd:
      FServer.SendTo("identified", ServerLine("3", "", "STOP_COUNTDOWN", "", ""));
      // The scorer dismisses whatever the benches asked for meanwhile.
      FServer.SendTo("6", ServerLine("3", "", "HIDE_REQUEST_HOME", "", ""));
      FServer.SendTo("6", ServerLine("3", "", "HIDE_REQUEST_GUEST", "", ""));
      moveTo(TPhase::Serve);
      break;

    case TPhase::Substitution: {
      // The scorer enters a substitution for team "2": a bench player for the player in
      // position 4.
      TSimTeam& side = match.Teams[1];
      const std::string out = side.Rotation[3];
      for (const auto& player : side.Players) {
        if (player.Libero != 0 || side.PositionOf(player.Number) != 0 ||
            !player.Substitute.empty())
          continue;
        if (match.Substitute(1, player.Number, out)) break;
      }
      for (const auto& line : StateBuilder::TeamState(match, 1)) FServer.SendTo("identified", line);
      FServer.SendActiveButtons();
      moveTo(TPhase::Serve);
      break;
    }

    case TPhase::Challenge: {
      // The team that lost the last rally asks for a video check.
      const int team = 1 - match.Serving;
      TSimTeam& side = match.Teams[team];
      if (side.ChallengesUsed < side.ChallengesMax) ++side.ChallengesUsed;
      match.Status = "7";
      SendStatus();
      FServer.SendTo("identified", StateBuilder::ChallengeStatus(match, team));
      FServer.SendTo("identified", StateBuilder::TeamButtons(match, team));
      FServer.SendTo("identified", ServerLine("3", "", "UPDATE_CHALLENGE_TYPE",
                                       TSimMatch::TeamCode(team), "2"));
      FServer.SendActiveButtons();
      FServer.SendTo("identified", ServerLine("3", "", "START_COUNTDOWN", "20", ""));
      moveTo(TPhase::ChallengeEnd);
      break;
    }

    case TPhase::ChallengeEnd:
      FServer.SendTo("identified", ServerLine("3", "", "STOP_COUNTDOWN", "", ""));
      match.Status = "2";
      match.StatusInfo = 0;
      SendStatus();
      moveTo(TPhase::Serve);
      break;

    case TPhase::Interval:
      if (FTicksInPhase == 1) {
        match.Status = "1";
        SendStatus();
        FServer.SendTo("identified", StateBuilder::Score(match));
        if (!FLogsRequested) {
          FLogsRequested = true;
          FServer.RequestLogs("identified");
        }
      } else if (FTicksInPhase == 2) {
        // Change of sides between sets.
        match.Inverted = !match.Inverted;
        FServer.SendTo("identified", StateBuilder::Sides(match));
        FServer.SendTo("identified", StateBuilder::Position(match));
        FServer.SendActiveButtons();
      }
      if (FTicksInPhase >= IntervalSteps) moveTo(TPhase::StartSet);
      break;

    case TPhase::MatchEnd:
      if (FTicksInPhase == 1) {
        // Status first: the client counts the set in play from the score unless the match
        // has ended.
        match.Status = "3";
        SendStatus();
        FServer.SendTo("identified", StateBuilder::Score(match));
      }
      if (FTicksInPhase >= MatchEndSteps) moveTo(TPhase::PreMatch);
      break;
  }
  Schedule();
}
