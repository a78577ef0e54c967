/*
 * Runs the substitute server inside the test process. The constructor gives it a fresh upload
 * folder, adopts a scenario folder that WriteScenario made, opens the server and runs its Run loop
 * on an async thread, whose exit code the future FExit holds. Stop has to come before any wait on
 * that future. The destructor and StopAndTrace both stop and wait before the trace is read or the
 * folders are removed.
 */
#include "SimServerRunner.h"

#include <atomic>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace {

std::filesystem::path FreshFolder(const std::string& what) {
  // The process id keeps parallel test processes apart and the counter keeps one process's folders
  // apart, e.g. ravelo-sim-uploads-4242-0 then -1. A leftover folder of the same name is emptied
  // first.
  static std::atomic<int> counter{0};
  const auto folder = std::filesystem::temp_directory_path() /
                      ("ravelo-sim-" + what + "-" + std::to_string(::getpid()) + "-" +
                       std::to_string(counter++));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace

TSimOptions TSimServerRunner::Defaults() {
  TSimOptions options;
  options.Port = 0;
  options.LogPort = 0;
  options.PaceMs = 3600000;  // the demo stays in its first step unless a test speeds it up
  options.SpeedTestEveryMs = 0;
  return options;
}

TSimOptions TSimServerRunner::QuickFlows() {
  TSimOptions options = Defaults();
  options.TimeOutMs = 40;
  options.ChallengeReviewMs = 40;
  return options;
}

TSimServerRunner::TSimServerRunner(TSimOptions options) : FUploadDir(FreshFolder("uploads")) {
  options.UploadDir = FUploadDir.string();
  // A scenario written by WriteScenario goes with the server.
  const auto scenarioFolder = std::filesystem::path(options.ScenarioFile).parent_path();
  // rfind from position 0 is a starts-with test. A folder is adopted only when it sits directly in
  // the temporary directory with WriteScenario's prefix, so a scenario file the caller keeps
  // elsewhere is not removed.
  if (scenarioFolder.parent_path() == std::filesystem::temp_directory_path() &&
      scenarioFolder.filename().string().rfind("ravelo-sim-scenario-", 0) == 0)
    FScenarioDir = scenarioFolder;
  FServer = std::make_unique<TSimServer>(options, FTrace);
  std::string error;
  // A constructor that throws gets no destructor call, so the folders are removed here before the
  // error goes out as runtime_error.
  if (!FServer->Open(error)) {
    std::error_code ignored;
    std::filesystem::remove_all(FUploadDir, ignored);
    if (!FScenarioDir.empty()) std::filesystem::remove_all(FScenarioDir, ignored);
    throw std::runtime_error(error);
  }
  // The lambda captures this. The destructor stops the server and waits on this future before any
  // member is destroyed.
  FExit = std::async(std::launch::async, [this] { return FServer->Run(); });
}

TSimServerRunner::~TSimServerRunner() {
  FServer->Stop();
  if (FExit.valid()) FExit.wait();
  std::error_code ignored;
  std::filesystem::remove_all(FUploadDir, ignored);
  if (!FScenarioDir.empty()) std::filesystem::remove_all(FScenarioDir, ignored);
}

std::optional<int> TSimServerRunner::WaitExit(std::chrono::milliseconds timeout) {
  if (FExit.wait_for(timeout) != std::future_status::ready) return std::nullopt;
  // get consumes the future, which is why the Stop paths check valid() before waiting.
  return FExit.get();
}

std::string TSimServerRunner::StopAndTrace() {
  FServer->Stop();
  if (FExit.valid()) FExit.wait();
  return FTrace.str();
}

std::filesystem::path WriteScenario(const std::string& text) {
  const auto path = FreshFolder("scenario") / "scenario.txt";
  // Binary mode writes the text byte for byte, with no line-end translation.
  std::ofstream(path, std::ios::binary) << text;
  return path;
}
