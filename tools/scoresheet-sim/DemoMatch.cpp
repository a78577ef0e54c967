#include "DemoMatch.h"

#include <algorithm>
#include <cmath>

#include "ServerLine.h"
#include "SimServer.h"
#include "StateBuilder.h"
#include "model/DayCount.h"

namespace {

const char* PhaseName(TDemoMatch::TPhase phase) {
  using TPhase = TDemoMatch::TPhase;
  switch (phase) {
    case TPhase::NewMatch: return "a new match";
    case TPhase::PreMatch: return "before the match";
    case TPhase::StartSet: return "set starts";
    case TPhase::Serve: return "serve";
    case TPhase::Rally: return "rally";
    case TPhase::TimeOut: return "time-out";
    case TPhase::Substitution: return "substitution";
    case TPhase::ExceptionalSubstitution: return "exceptional substitution";
    case TPhase::Challenge: return "video challenge";
    case TPhase::DoubleChallenge: return "video challenges of both teams";
    case TPhase::Interval: return "interval";
    case TPhase::MatchEnd: return "end of the match";
  }
  return "";
}

constexpr int PreMatchSteps = 6;   // time for the benches to send line-ups and starting sixes
constexpr int IntervalSteps = 4;
constexpr int MatchEndSteps = 6;
constexpr std::chrono::milliseconds LineUpPoll{500};

}  // namespace

TDemoMatch::TDemoMatch(TSimServer& server) : FServer(server), FTimer(server.Io()) {}

void TDemoMatch::Start() { Step(); }

void TDemoMatch::Pause() {
  FPaused = true;
  FTimer.cancel();
  FServer.Console().Note("demo: paused");
}

void TDemoMatch::Resume() {
  if (!FPaused) return;
  FPaused = false;
  FServer.Console().Note("demo: resumed");
  Schedule();
}

void TDemoMatch::StepNow() {
  FTimer.cancel();
  Step();
}

void TDemoMatch::Schedule() { Schedule(std::chrono::milliseconds(FServer.Options().PaceMs)); }

void TDemoMatch::Schedule(std::chrono::milliseconds delay) {
  if (FPaused) return;
  FTimer.expires_after(delay);
  FTimer.async_wait([this](const asio::error_code& error) {
    if (!error) Step();
  });
}

void TDemoMatch::SendScoreAndRotations() {
  TSimMatch& match = FServer.Match();
  FServer.SendTo("identified", StateBuilder::Score(match));
  for (int team = 0; team < 2; ++team) FServer.SendToIdentified(StateBuilder::TeamState(match, team));
}

void TDemoMatch::BenchRequest(int team, const std::string& command, const std::string& content1,
                              const std::string& content2, const std::string& content3) {
  TRVMessage request;
  request.Command = command;
  request.Content1 = content1;
  request.Content2 = content2;
  FServer.Scorer().Forward(FServer.Match().BenchOfTeam(team), request, content3);
}

// A challenge as a bench sends it: first without, then with its reason, both with the time of
// the request; then the video check, which lasts two steps.
void TDemoMatch::Challenge(int team, const std::string& reason, double delayMs) {
  TSimMatch& match = FServer.Match();
  const double ms = std::floor(DayCountNow() * 86400000.0) + delayMs;
  const std::string time = std::to_string(static_cast<long long>(ms));
  const std::string number = std::to_string(match.Teams[team].ChallengesUsed + 1);
  const std::string dayCount = DayCountText(ms / 86400000.0, FServer.Wire().CommaDayCount);
  BenchRequest(team, "REQ_VC", time + ',' + number, "", dayCount);
  BenchRequest(team, "REQ_VC", time + ',' + number, reason, dayCount);
  FServer.Scorer().Challenges().Open(team, match.BenchOfTeam(team), time, reason,
                                     2 * FServer.Options().PaceMs);
}

bool TDemoMatch::WaitingForLineUps() {
  const int benches = FServer.BenchCount();
  if (FServer.Scorer().LineUpsStored() - FLineUpsBeforeInterval >= benches) return false;
  const auto wait = std::chrono::milliseconds(FServer.Options().LineUpWaitMs);
  if (std::chrono::steady_clock::now() - FIntervalStart >= wait) {
    FServer.Console().Note("demo: no line-up from every bench in time, the next set starts");
    return false;
  }
  if (!FLineUpWaitNoted) {
    FLineUpWaitNoted = true;
    FServer.Console().Note("demo: waiting for the line-up of every bench (at most " +
                           std::to_string(wait.count()) + " ms from the interval's start)");
  }
  return true;
}

TDemoMatch::TPhase TDemoMatch::EventAfter(int points) const {
  if (FSetIndex == 1 && points == 2) return TPhase::TimeOut;
  if (FSetIndex == 1 && points == 3) return TPhase::Substitution;
  if (FSetIndex == 1 && points == 4) return TPhase::Challenge;
  if (FSetIndex == 1 && points == 5) return TPhase::TimeOut;
  if (FSetIndex == 2 && points == 2) return TPhase::ExceptionalSubstitution;
  if (FSetIndex == 2 && points == 4) return TPhase::DoubleChallenge;
  return TPhase::Serve;
}

void TDemoMatch::Step() {
  TScorer& scorer = FServer.Scorer();
  TSimMatch& match = FServer.Match();
  if (scorer.Busy()) {
    // A time-out or a video check is under way: play goes on when it is over.
    Schedule();
    return;
  }
  const TPhase phase = FPhase;
  ++FTicksInPhase;
  auto moveTo = [&](TPhase next) {
    FPhase = next;
    FTicksInPhase = 0;
    if (next != TPhase::Serve && next != TPhase::Rally)
      FServer.Console().Note(std::string("demo: ") + PhaseName(next));
  };

  switch (phase) {
    case TPhase::NewMatch:
      // After a match the scorer closes it (status -1) before the next one is loaded.
      scorer.NewMatch("0", !FFirstMatch);
      FFirstMatch = false;
      FSetIndex = 0;
      FLogsRequested = false;
      moveTo(TPhase::PreMatch);
      break;

    case TPhase::PreMatch:
      if (FTicksInPhase == 1) scorer.SetStatus("8");
      if (FTicksInPhase >= PreMatchSteps) moveTo(TPhase::StartSet);
      break;

    case TPhase::StartSet:
      ++FSetIndex;
      // The second set sends libero replacements without the libero's number.
      match.BareLiberoItems = FSetIndex == 2;
      FRallySeconds = 0;
      scorer.StartSet();
      moveTo(TPhase::Serve);
      break;

    case TPhase::Serve:
      scorer.SetStatus("5", FRallySeconds);
      moveTo(TPhase::Rally);
      break;

    case TPhase::Rally: {
      FRallySeconds += FServer.Options().PaceMs * 2 / 1000;
      // The serving team wins a bit less than half of the rallies, so side-outs are common.
      const int winner = (FRandom() % 100) < 45 ? match.Serving : 1 - match.Serving;
      match.Point(winner);
      SendScoreAndRotations();
      scorer.SetStatus("2");
      if (match.SetWon(winner)) {
        ++match.Teams[winner].SetsWon;
        moveTo(match.Teams[winner].SetsWon >= match.SetsToWin ? TPhase::MatchEnd
                                                               : TPhase::Interval);
      } else {
        moveTo(EventAfter(match.Teams[0].Points + match.Teams[1].Points));
      }
      break;
    }

    case TPhase::TimeOut: {
      // The home bench asks for a time-out, later the guest bench; each lasts two steps.
      const int team = match.Teams[0].Points + match.Teams[1].Points == 2 ? 0 : 1;
      BenchRequest(team, "REQ_TO", std::to_string(match.Teams[team].TimeOutsUsed + 1), "");
      scorer.StartTimeOut(team, 2 * FServer.Options().PaceMs);
      moveTo(TPhase::Serve);
      break;
    }

    case TPhase::Substitution:
    case TPhase::ExceptionalSubstitution: {
      // Team "2" replaces its player in position 4 by a bench player; in the second set its
      // player in position 3 is injured and leaves in an exceptional substitution.
      const bool exceptional = phase == TPhase::ExceptionalSubstitution;
      const int team = 1;
      TSimTeam& side = match.Teams[team];
      const std::string out = side.Rotation[exceptional ? 2 : 3];
      for (const auto& player : side.Players) {
        const std::string in = player.Number;
        std::string why;
        if (player.Libero != 0 || side.PositionOf(in) != 0 || !player.Substitute.empty() ||
            !match.Substitute(team, in, out, exceptional, why))
          continue;
        BenchRequest(team, "REQ_SUB", std::to_string(side.SubsUsed),
                     std::string(exceptional ? "F;" : "S;") + in + ';' + out + ";\v");
        break;
      }
      FServer.SendToIdentified(StateBuilder::TeamState(match, team));
      FServer.SendActiveButtons();
      moveTo(TPhase::Serve);
      break;
    }

    case TPhase::Challenge:
    case TPhase::DoubleChallenge: {
      // The team that lost the last rally asks for a video check; in the second set the other
      // team follows 350 ms later.
      const int team = 1 - match.Serving;
      if (match.Teams[team].ChallengesUsed < match.Teams[team].ChallengesMax)
        Challenge(team, "2 Ball in/out", 0);
      if (phase == TPhase::DoubleChallenge &&
          match.Teams[1 - team].ChallengesUsed < match.Teams[1 - team].ChallengesMax)
        Challenge(1 - team, "3 Antenna", 350);
      moveTo(TPhase::Serve);
      break;
    }

    case TPhase::Interval:
      if (FTicksInPhase == 1) {
        FIntervalStart = std::chrono::steady_clock::now();
        FLineUpsBeforeInterval = scorer.LineUpsStored();
        FLineUpWaitNoted = false;
        scorer.SetStatus("1");
        FServer.SendTo("identified", StateBuilder::Score(match));
        if (!FLogsRequested) {
          FLogsRequested = true;
          FServer.RequestLogs("identified");
        }
      } else if (FTicksInPhase == 2) {
        // Change of sides between sets.
        scorer.SwitchSides();
        // The scorer sends the reasons again, in the other form.
        if (FSetIndex == 1 && match.Reasons != "none") {
          match.Reasons = match.Reasons == "unicode" ? "plain" : "unicode";
          scorer.SendReasons();
        }
      }
      if (FTicksInPhase >= IntervalSteps) {
        if (WaitingForLineUps()) {
          // Looked at again soon, so that the set starts shortly after the last line-up.
          const auto pace = std::chrono::milliseconds(FServer.Options().PaceMs);
          Schedule(std::min(pace, LineUpPoll));
          return;
        }
        moveTo(TPhase::StartSet);
      }
      break;

    case TPhase::MatchEnd:
      if (FTicksInPhase == 1) scorer.EndMatch();
      if (FTicksInPhase >= MatchEndSteps) moveTo(TPhase::NewMatch);
      break;
  }
  Schedule();
}
