#pragma once
// Runs the steps of a scenario on the server's thread: timed sends, waits for messages,
// clients and uploads. A wait that times out stops the server with exit code 2.

#include <asio.hpp>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "Scenario.h"
#include "model/RVMessage.h"

class TSimServer;

class TScenarioRunner {
 public:
  static constexpr int TimeOutExitCode = 2;

  // what names a step in the trace: "scenario line" (a file) or "command" (standard input).
  TScenarioRunner(TSimServer& server, std::vector<TScenarioStep> steps,
                  std::string what = "scenario line");

  void Start();
  // Adds a step after the others; it runs at once when the steps before it are done.
  void Append(TScenarioStep step);
  void OnMessage(const TRVMessage& message);
  void OnClientsChanged();
  void OnUpload(const std::filesystem::path& stored);

 private:
  void RunStep();
  void NextStep();
  // Checks the step being waited for; true when it is satisfied and the next step began.
  bool CheckWaiting();
  void TimedOut();
  std::string Describe(const TScenarioStep& step) const;

  TSimServer& FServer;
  std::vector<TScenarioStep> FSteps;
  std::string FWhat;
  std::size_t FIndex = 0;
  bool FIdle = false;             // every step so far has run
  bool FWaiting = false;          // an expect, client or upload step is pending
  asio::steady_timer FTimer;
  std::deque<TRVMessage> FUnmatched;           // received, not yet used by an expect
  std::deque<std::string> FUploads;            // stored names, not yet used by an upload step
  static constexpr std::size_t MaxBacklog = 10000;
};
