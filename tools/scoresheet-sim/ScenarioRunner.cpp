/*
 * Runs the steps one after another on the server's io context, with FIndex at the current step.
 * Send and wait steps use FTimer and move on in its handler. Expect, client and upload steps set
 * FWaiting and are checked again by CheckWaiting whenever OnMessage, OnClientsChanged or OnUpload
 * reports an event; FTimer then acts as their time-out, which stops the server. All other steps
 * act at once and post the next step. Messages and uploads that arrive before any step wants them
 * are kept, so a later step can still match them.
 */
#include "ScenarioRunner.h"

#include <algorithm>

#include "SimServer.h"

TScenarioRunner::TScenarioRunner(TSimServer& server, std::vector<TScenarioStep> steps,
                                 std::string what)
    : FServer(server), FSteps(std::move(steps)), FWhat(std::move(what)), FTimer(server.Io()) {}

void TScenarioRunner::Start() { RunStep(); }

// When the runner sits idle past the last step, the new step starts at once. Otherwise the runner
// reaches it in turn.
void TScenarioRunner::Append(TScenarioStep step) {
  FSteps.push_back(std::move(step));
  if (!FIdle) return;
  FIdle = false;
  RunStep();
}

void TScenarioRunner::NextStep() {
  ++FIndex;
  RunStep();
}

void TScenarioRunner::RunStep() {
  using TKind = TScenarioStep::TKind;
  // Cleared first, so that an event arriving during a non-waiting step cannot satisfy it.
  FWaiting = false;
  if (FIndex >= FSteps.size()) {
    FIdle = true;
    if (!FSteps.empty() && FWhat == "scenario line")
      FServer.Console().Note("scenario finished, still serving");
    return;
  }
  const TScenarioStep& step = FSteps[FIndex];
  FServer.Console().Note(FWhat + " " + std::to_string(step.LineNumber) + ": " + Describe(step));
  switch (step.Kind) {
    case TKind::Send:
    case TKind::Wait:
      FTimer.expires_after(std::chrono::milliseconds(step.Ms));
      // The handler looks up FSteps[FIndex] again instead of keeping step, because Append's
      // push_back may reallocate the vector.
      FTimer.async_wait([this](const asio::error_code& error) {
        if (error) return;
        const TScenarioStep& current = FSteps[FIndex];
        if (current.Kind == TScenarioStep::TKind::Send)
          FServer.SendVerbatimTo(current.To, current.Line + '\n');
        NextStep();
      });
      return;
    case TKind::Expect:
    case TKind::Client:
    case TKind::Upload:
      FWaiting = true;
      // Checking at once lets an event that is already stored satisfy the step without arming the
      // timer.
      if (CheckWaiting()) return;
      FTimer.expires_after(std::chrono::milliseconds(step.Ms));
      FTimer.async_wait([this](const asio::error_code& error) {
        // FWaiting guards against a timer that fired after CheckWaiting had already satisfied the
        // step.
        if (!error && FWaiting) TimedOut();
      });
      return;
    case TKind::Logs:
      FServer.RequestLogs(step.To);
      break;
    case TKind::State:
      FServer.SendState(step.To);
      break;
    case TKind::Close:
      FServer.CloseClients(step.To);
      break;
    case TKind::Auto: {
      TAutoAnswers& answers = FServer.Auto();
      const bool all = step.What == "all";
      if (all || step.What == "greet") answers.Greet = step.On;
      if (all || step.What == "state") answers.State = step.On;
      if (all || step.What == "pong") answers.Pong = step.On;
      if (all || step.What == "ack") answers.Ack = step.On;
      if (all || step.What == "forward") answers.Forward = step.On;
      if (all || step.What == "speedtest") answers.SpeedTest = step.On;
      break;
    }
    case TKind::Exit:
      FServer.Stop(step.ExitCode);
      return;
    case TKind::Command:
      RunServerCommand(FServer, step.Named);
      break;
  }
  // Steps without waiting go on after the handlers that are already queued.
  asio::post(FServer.Io(), [this] { NextStep(); });
}

// The first stored message with the same command, and the same contents where given, satisfies an
// expect. It is then removed, so each message satisfies at most one expect. The next step is
// posted, not called, so the caller finishes its work first.
bool TScenarioRunner::CheckWaiting() {
  if (!FWaiting) return false;
  const TScenarioStep& step = FSteps[FIndex];
  bool satisfied = false;
  if (step.Kind == TScenarioStep::TKind::Expect) {
    auto match = std::find_if(FUnmatched.begin(), FUnmatched.end(), [&](const TRVMessage& m) {
      return m.Command == step.Command && (!step.Content1 || m.Content1 == *step.Content1) &&
             (!step.Content2 || m.Content2 == *step.Content2);
    });
    if (match != FUnmatched.end()) {
      FUnmatched.erase(match);
      satisfied = true;
    }
  } else if (step.Kind == TScenarioStep::TKind::Client) {
    satisfied = FServer.ClientCount() >= step.Count;
  } else if (step.Kind == TScenarioStep::TKind::Upload) {
    auto match = std::find_if(FUploads.begin(), FUploads.end(), [&](const std::string& name) {
      return step.Name.empty() || name == step.Name;
    });
    if (match != FUploads.end()) {
      FUploads.erase(match);
      satisfied = true;
    }
  }
  if (!satisfied) return false;
  FWaiting = false;
  FTimer.cancel();
  FServer.Console().Note(FWhat + " " + std::to_string(step.LineNumber) + " satisfied");
  asio::post(FServer.Io(), [this] { NextStep(); });
  return true;
}

void TScenarioRunner::OnMessage(const TRVMessage& message) {
  FUnmatched.push_back(message);
  // Only the newest MaxBacklog messages are kept.
  if (FUnmatched.size() > MaxBacklog) FUnmatched.pop_front();
  CheckWaiting();
}

void TScenarioRunner::OnClientsChanged() { CheckWaiting(); }

void TScenarioRunner::OnUpload(const std::filesystem::path& stored) {
  // Upload steps compare against the stored name, which may have a suffix added: "log-1.txt" when
  // "log.txt" already existed.
  FUploads.push_back(stored.filename().string());
  CheckWaiting();
}

void TScenarioRunner::TimedOut() {
  const TScenarioStep& step = FSteps[FIndex];
  FWaiting = false;
  FServer.Console().Note(FWhat + " " + std::to_string(step.LineNumber) + " timed out: " +
                         Describe(step));
  FServer.Stop(TimeOutExitCode);
}

std::string TScenarioRunner::Describe(const TScenarioStep& step) const {
  using TKind = TScenarioStep::TKind;
  switch (step.Kind) {
    case TKind::Send:
      return "send after " + std::to_string(step.Ms) + " ms to " + step.To + ": " +
             VisibleText(step.Line);
    case TKind::Expect:
      // An expect with no first content is shown with "*".
      return "expect " + step.Command + (step.Content1 ? " " + VisibleText(*step.Content1) : " *") +
             (step.Content2 ? " " + VisibleText(*step.Content2) : "") + " within " +
             std::to_string(step.Ms) + " ms";
    case TKind::Client:
      return "wait up to " + std::to_string(step.Ms) + " ms for " + std::to_string(step.Count) +
             " client(s)";
    case TKind::Upload:
      return "wait up to " + std::to_string(step.Ms) + " ms for an upload" +
             (step.Name.empty() ? "" : " of " + step.Name);
    case TKind::Wait:
      return "wait " + std::to_string(step.Ms) + " ms";
    case TKind::Logs:
      return "request logs from " + step.To;
    case TKind::State:
      return "send the match state to " + step.To;
    case TKind::Close:
      return "close " + step.To;
    case TKind::Auto:
      return "automatic " + step.What + (step.On ? " on" : " off");
    case TKind::Exit:
      return "exit " + std::to_string(step.ExitCode);
    case TKind::Command:
      return step.Named.Text;
  }
  return {};
}
