#pragma once
// The demo match: moves on by itself, one step every --pace-ms, through every situation a
// client shows, and starts over after the end of the match. While a time-out or a video check
// is under way (its own or a bench's) no rally is played. Between sets the next set waits for a
// line-up from every bench connected, at most --lineup-wait-ms from the start of the interval.

#include <asio.hpp>

#include <chrono>
#include <random>
#include <string>

class TSimServer;

class TDemoMatch {
 public:
  explicit TDemoMatch(TSimServer& server);
  void Start();
  // Stops and resumes the steps; StepNow plays the next one at once (also while paused).
  void Pause();
  void Resume();
  void StepNow();
  bool Paused() const { return FPaused; }

  enum class TPhase {
    NewMatch, PreMatch, StartSet, Serve, Rally, TimeOut, Substitution, ExceptionalSubstitution,
    Challenge, DoubleChallenge, Interval, MatchEnd
  };
  TPhase Phase() const { return FPhase; }

 private:
  void Schedule();
  void Schedule(std::chrono::milliseconds delay);
  // In an interval: a bench connected has not sent its line-up yet and the wait is not over.
  bool WaitingForLineUps();
  void Step();
  void SendScoreAndRotations();
  // What a bench would have sent, passed on to the referees as the scorer does.
  void BenchRequest(int team, const std::string& command, const std::string& content1,
                    const std::string& content2, const std::string& content3 = {});
  void Challenge(int team, const std::string& reason, double delayMs);
  // The event of the set played now after this many points, or Serve.
  TPhase EventAfter(int points) const;

  TSimServer& FServer;
  asio::steady_timer FTimer;
  TPhase FPhase = TPhase::NewMatch;
  int FTicksInPhase = 0;
  int FRallySeconds = 0;
  int FSetIndex = 0;  // sets started in this match
  std::chrono::steady_clock::time_point FIntervalStart;
  int FLineUpsBeforeInterval = 0;
  bool FLineUpWaitNoted = false;
  bool FFirstMatch = true;
  bool FLogsRequested = false;
  bool FPaused = false;
  std::minstd_rand FRandom{7};
};
