#pragma once
// Runs the substitute server in-process on its own thread, on free ports.

#include <filesystem>
#include <future>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "SimServer.h"

class TSimServerRunner {
 public:
  // Free ports and a fresh upload folder are filled in; the server is started.
  explicit TSimServerRunner(TSimOptions options = Defaults());
  ~TSimServerRunner();

  static TSimOptions Defaults();
  // Defaults with time-outs and video checks of a few tens of milliseconds.
  static TSimOptions QuickFlows();

  std::uint16_t Port() const { return FServer->Port(); }
  // A scenario step or named command, as typed on the server's standard input.
  void Command(const std::string& line) { FServer->PostCommand(line); }
  std::uint16_t LogPort() const { return FServer->LogPort(); }
  const std::filesystem::path& UploadDir() const { return FUploadDir; }
  // Waits for the server to end by itself; empty optional at the deadline.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout);
  // Stops the server and returns its trace.
  std::string StopAndTrace();

 private:
  std::filesystem::path FUploadDir;
  std::filesystem::path FScenarioDir;  // removed with the server when WriteScenario made it
  std::ostringstream FTrace;
  std::unique_ptr<TSimServer> FServer;
  std::future<int> FExit;
};

// A scenario file in a fresh temporary folder.
std::filesystem::path WriteScenario(const std::string& text);
