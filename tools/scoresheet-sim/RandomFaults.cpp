/*
 * Draws faults from a seeded mt19937 and runs each one through the scenario parser as a typed
 * server command. One timer waits a drawn gap, draws a fault, and then waits again. A timed fault
 * gets its own timer in FEnds, which notes "over" and runs the end command. Stop cancels every
 * timer. SetDrawing(false) cancels only the gap timer, so faults under way still end.
 */
#include "RandomFaults.h"

#include <algorithm>

#include "Scenario.h"
#include "SimServer.h"

// A maximum below the minimum is raised to it, so Between never gets an empty range.
TFaultDraw::TFaultDraw(std::uint32_t seed, int gapMinMs, int gapMaxMs)
    : FRandom(seed), FGapMinMs(gapMinMs), FGapMaxMs(std::max(gapMinMs, gapMaxMs)) {}

// For example, Between(0, 4) with an engine output of 12 gives 2.
int TFaultDraw::Between(int low, int high) {
  // The engine's own output, so that a seed draws the same numbers with any standard library.
  return low + static_cast<int>(FRandom() % static_cast<std::uint32_t>(high - low + 1));
}

int TFaultDraw::NextGapMs() { return Between(FGapMinMs, FGapMaxMs); }

TDrawnFault TFaultDraw::Next(const std::vector<std::string>& targets) {
  // Four numbers for every fault, whatever its kind: a slot draws the same kind whichever
  // clients are connected, and one with nobody to fault leaves the next ones as they were.
  const int kind = Between(0, 4);
  const int pick = Between(0, 999);
  const int first = Between(0, 999999);
  const int second = Between(0, 999999);
  if (targets.empty()) return {};
  // For example, with targets {"7", "6"} and pick 3, the target is "6".
  const std::string to = targets[static_cast<std::size_t>(pick) % targets.size()];
  // For example, a stall with first = 12345 lasts 3000 + 12345 % 22001 = 15345 ms.
  auto within = [](int number, int low, int high) { return low + number % (high - low + 1); };
  TDrawnFault fault;
  switch (kind) {
    case 0:
      fault.DurationMs = within(first, 3000, 25000);
      fault.Command = "link stall " + to + " " + std::to_string(fault.DurationMs);
      break;
    case 1:
      fault.Command = "link drop " + to;
      break;
    case 2:
      // Latency takes its duration from second and its amount from first, so the two vary
      // independently.
      fault.DurationMs = within(second, 10000, 40000);
      fault.Command = "link latency " + to + " " + std::to_string(within(first, 100, 800));
      fault.EndCommand = "link latency " + to + " 0";
      break;
    case 3:
      fault.DurationMs = within(first, 10000, 40000);
      fault.Command = "link chop " + to + " on";
      fault.EndCommand = "link chop " + to + " off";
      break;
    default:
      fault.DurationMs = within(first, 5000, 35000);
      fault.Command = "server restart " + std::to_string(fault.DurationMs);
      break;
  }
  return fault;
}

TRandomFaults::TRandomFaults(TSimServer& server, std::uint32_t seed, int gapMinMs, int gapMaxMs)
    : FServer(server),
      FDraw(seed, gapMinMs, gapMaxMs),
      FTimer(server.Io()),
      FDescription("random faults from seed " + std::to_string(seed) + ", one every " +
                   std::to_string(gapMinMs) + " to " + std::to_string(gapMaxMs) + " ms") {}

void TRandomFaults::Start() {
  FServer.Console().Note(FDescription);
  Schedule();
}

void TRandomFaults::Stop() {
  FStopped = true;
  FTimer.cancel();
  for (auto& end : FEnds) end.cancel();
}

void TRandomFaults::SetDrawing(bool on) {
  if (FStopped || on == FDrawing) return;
  FDrawing = on;
  FServer.Console().Note(on ? "random faults on" : "random faults off, those under way still end");
  if (on)
    Schedule();
  else
    FTimer.cancel();
}

void TRandomFaults::Schedule() {
  FTimer.expires_after(std::chrono::milliseconds(FDraw.NextGapMs()));
  FTimer.async_wait([this](const asio::error_code& error) {
    if (error || FStopped || !FDrawing) return;
    Draw();
    Schedule();
  });
}

// The order is 7, 8, then 6. A type counts only when at least one of its clients is open, so which
// target a pick selects depends on who is connected.
std::vector<std::string> TRandomFaults::Targets() const {
  std::vector<std::string> targets;
  for (const char* type : {"7", "8", "6"}) {
    const auto clients = FServer.Targets(type);
    if (std::any_of(clients.begin(), clients.end(),
                    [](const auto& client) { return client->IsOpen(); }))
      targets.emplace_back(type);
  }
  return targets;
}

void TRandomFaults::Draw() {
  const TDrawnFault fault = FDraw.Next(Targets());
  // With no target nothing runs, and FCount does not advance.
  if (fault.Command.empty()) return;
  const int number = ++FCount;
  FServer.Console().Note("fault " + std::to_string(number) + ": " + fault.Command);
  Run(fault.Command);
  if (fault.DurationMs <= 0) return;
  // std::list iterators stay valid while other elements are erased, so each handler erases its own
  // timer. A cancelled handler returns and leaves its timer in the list.
  auto end = FEnds.emplace(FEnds.end(), FServer.Io());
  end->expires_after(std::chrono::milliseconds(fault.DurationMs));
  end->async_wait([this, end, number, fault](const asio::error_code& error) {
    if (error || FStopped) return;
    FServer.Console().Note("fault " + std::to_string(number) + " over");
    if (!fault.EndCommand.empty()) Run(fault.EndCommand);
    FEnds.erase(end);
  });
}

void TRandomFaults::Run(const std::string& command) {
  std::vector<TScenarioStep> steps;
  std::string error;
  // Exactly one step is expected. Line number 0 marks the step as not coming from a file.
  if (!ParseScenarioLine(command, 0, steps, error) || steps.size() != 1) {
    FServer.Console().Note("fault \"" + command + "\" not run: " + error);
    return;
  }
  RunServerCommand(FServer, steps.front().Named);
}
