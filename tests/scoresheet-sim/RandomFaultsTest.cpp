// The faults the demo match draws with --faults: reproducible from the seed, each one a
// command the server accepts.
#include "RandomFaults.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <thread>

#include "Scenario.h"
#include "SimServerRunner.h"
#include "SimTestClient.h"

namespace {

using namespace std::chrono_literals;

std::vector<TDrawnFault> Draws(std::uint32_t seed, int count, int slotWithoutClients = -1) {
  TFaultDraw draw(seed, 100, 200);
  std::vector<TDrawnFault> faults;
  for (int i = 0; i < count; ++i) {
    draw.NextGapMs();
    faults.push_back(draw.Next(i == slotWithoutClients ? std::vector<std::string>{}
                                                       : std::vector<std::string>{"7", "6"}));
  }
  return faults;
}

std::string Words(const TDrawnFault& fault) {
  return fault.Command + " / " + std::to_string(fault.DurationMs) + " / " + fault.EndCommand;
}

TEST(FaultDraw, SameSeedSameFaultsAndASlotWithoutClientsLeavesTheOthers) {
  const auto first = Draws(21, 30);
  const auto again = Draws(21, 30);
  const auto skipping = Draws(21, 30, 3);
  const auto other = Draws(22, 30);
  bool otherDiffers = false;
  for (std::size_t i = 0; i < first.size(); ++i) {
    EXPECT_EQ(Words(first[i]), Words(again[i])) << i;
    if (i == 3) {
      EXPECT_TRUE(skipping[i].Command.empty());
    } else {
      EXPECT_EQ(Words(first[i]), Words(skipping[i])) << i;
    }
    otherDiffers = otherDiffers || Words(first[i]) != Words(other[i]);
  }
  EXPECT_TRUE(otherDiffers);
}

TEST(FaultDraw, EveryKindComesAndEveryCommandIsAccepted) {
  std::set<std::string> kinds;
  for (const auto& fault : Draws(5, 200)) {
    std::istringstream words(fault.Command);
    std::string keyword, mode, to;
    words >> keyword >> mode >> to;
    kinds.insert(keyword + " " + mode);
    if (keyword == "link") {
      EXPECT_TRUE(to == "7" || to == "6") << fault.Command;
    }
    for (const auto& command : {fault.Command, fault.EndCommand}) {
      if (command.empty()) continue;
      std::vector<TScenarioStep> steps;
      std::string error;
      EXPECT_TRUE(ParseScenarioLine(command, 1, steps, error)) << command << ": " << error;
    }
    // A drop is over at once; every other fault lasts, and only its own end is typed.
    EXPECT_EQ(fault.DurationMs > 0, mode != "drop") << fault.Command;
    EXPECT_EQ(fault.EndCommand.empty(), mode == "stall" || mode == "drop" || mode == "restart")
        << fault.Command;
  }
  EXPECT_EQ(kinds, (std::set<std::string>{"link stall", "link drop", "link latency",
                                          "link chop", "server restart"}));
}

// The "fault N: ..." lines of a demo that draws faults every 100 ms for a while, with one bench
// connected.
std::vector<std::string> TracedFaults(std::uint32_t seed) {
  TSimOptions options = TSimServerRunner::Defaults();
  options.FaultSeed = seed;
  options.FaultGapMinMs = 100;
  options.FaultGapMaxMs = 100;
  TSimServerRunner server(options);
  auto bench = ConnectIdentified(server.Port(), "7");
  std::this_thread::sleep_for(700ms);
  std::istringstream trace(server.StopAndTrace());
  std::vector<std::string> faults;
  for (std::string line; std::getline(trace, line);) {
    const auto at = line.find("-- fault ");
    if (at != std::string::npos && line.find(':', at) != std::string::npos)
      faults.push_back(line.substr(at + 3));
  }
  return faults;
}

TEST(RandomFaults, SameSeedDrawsTheSameFaultsInTheDemo) {
  // Seed 21 begins with faults that leave the bench connected (chop, stall, latency, chop), so
  // both runs draw at least those.
  const auto first = TracedFaults(21);
  const auto again = TracedFaults(21);
  ASSERT_GE(first.size(), 3u);
  ASSERT_GE(again.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(first[i], again[i]);
  EXPECT_EQ(first[0], "fault 1: link chop 7 on");
}

// "faults off" ends the drawing (the benchmark's quiet end), "faults on" takes it up again;
// without --faults the command does nothing and says so.
TEST(RandomFaults, DrawingStopsAndResumesOnCommand) {
  TSimOptions options = TSimServerRunner::Defaults();
  options.FaultSeed = 21;
  options.FaultGapMinMs = 100;
  options.FaultGapMaxMs = 100;
  TSimServerRunner server(options);
  auto bench = ConnectIdentified(server.Port(), "7");
  std::this_thread::sleep_for(350ms);
  server.Command("faults off");
  std::this_thread::sleep_for(500ms);
  server.Command("faults on");
  std::this_thread::sleep_for(350ms);
  const std::string trace = server.StopAndTrace();
  const auto off = trace.find("random faults off");
  const auto on = trace.find("random faults on");
  ASSERT_NE(off, std::string::npos) << trace;
  ASSERT_NE(on, std::string::npos) << trace;
  // A fault drawn is "fault N: ..."; one under way may still end ("fault N over").
  auto drawnAfter = [&](std::size_t from, std::size_t to) {
    for (auto at = trace.find("-- fault ", from); at < to; at = trace.find("-- fault ", at + 1))
      if (trace.find(':', at) < trace.find('\n', at)) return true;
    return false;
  };
  EXPECT_FALSE(drawnAfter(off, on)) << trace;
  EXPECT_TRUE(drawnAfter(on, std::string::npos)) << trace;

  TSimServerRunner plain(TSimServerRunner::Defaults());
  plain.Command("faults off");
  EXPECT_NE(plain.StopAndTrace().find("no faults are drawn at random"), std::string::npos);
}

}  // namespace
