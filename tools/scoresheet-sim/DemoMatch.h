#pragma once
// The demo match: moves on by itself, one step every --pace-ms, through every situation a
// client shows, and starts over after the end of the match.

#include <asio.hpp>

#include <random>

class TSimServer;

class TDemoMatch {
 public:
  explicit TDemoMatch(TSimServer& server);
  void Start();

  enum class TPhase {
    PreMatch, StartSet, Serve, Rally, TimeOut, TimeOutEnd, Substitution, Challenge,
    ChallengeEnd, Interval, MatchEnd
  };
  TPhase Phase() const { return FPhase; }

 private:
  void Schedule();
  void Step();
  void SendStatus();
  void SendScoreAndRotations();

  TSimServer& FServer;
  asio::steady_timer FTimer;
  TPhase FPhase = TPhase::PreMatch;
  int FTicksInPhase = 0;
  int FRallySeconds = 0;
  bool FLogsRequested = false;
  std::minstd_rand FRandom{7};
};
