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

  std::uint16_t Port() const { return FServer->Port(); }
  std::uint16_t LogPort() const { return FServer->LogPort(); }
  const std::filesystem::path& UploadDir() const { return FUploadDir; }
  // Waits for the server to end by itself; empty optional at the deadline.
  std::optional<int> WaitExit(std::chrono::milliseconds timeout);
  // Stops the server and returns its trace.
  std::string StopAndTrace();

 private:
  std::filesystem::path FUploadDir;
  std::ostringstream FTrace;
  std::unique_ptr<TSimServer> FServer;
  std::future<int> FExit;
};

// A scenario file in a fresh temporary folder.
std::filesystem::path WriteScenario(const std::string& text);
