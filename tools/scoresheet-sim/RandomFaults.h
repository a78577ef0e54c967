#pragma once
// Faults drawn at random while the demo match plays (--faults SEED), as a sports hall's Wi-Fi
// deals them out: after each gap one stall, drop, latency or chop of a connected client's link,
// or a restart of the server. The same seed with the same clients connected draws the same
// faults. Each runs as the typed command would and is traced as "fault N: <command>", a timed
// one also as "fault N over" when it ends.

#include <asio.hpp>

#include <cstdint>
#include <list>
#include <random>
#include <string>
#include <vector>

class TSimServer;

struct TDrawnFault {
  std::string Command;     // as typed: "link stall 7 14000"
  int DurationMs = 0;      // how long it lasts; 0: over at once (a drop)
  std::string EndCommand;  // typed when it is over ("link latency 7 0"), or empty
};

// The drawing alone, one engine output per number drawn.
class TFaultDraw {
 public:
  TFaultDraw(std::uint32_t seed, int gapMinMs, int gapMaxMs);

  // The wait before the next fault.
  int NextGapMs();
  // The next fault for one of targets (client types, "7", "8", "6"; not empty).
  TDrawnFault Next(const std::vector<std::string>& targets);

 private:
  int Between(int low, int high);

  std::mt19937 FRandom;
  int FGapMinMs;
  int FGapMaxMs;
};

class TRandomFaults {
 public:
  TRandomFaults(TSimServer& server, std::uint32_t seed, int gapMinMs, int gapMaxMs);
  void Start();
  void Stop();
  // Stops or resumes drawing new faults; those under way still end as drawn.
  void SetDrawing(bool on);

 private:
  void Schedule();
  void Draw();
  // The identified client types connected, benches first.
  std::vector<std::string> Targets() const;
  void Run(const std::string& command);

  TSimServer& FServer;
  TFaultDraw FDraw;
  asio::steady_timer FTimer;
  std::list<asio::steady_timer> FEnds;  // one for each timed fault under way
  std::string FDescription;
  int FCount = 0;
  bool FStopped = false;
  bool FDrawing = true;
};
