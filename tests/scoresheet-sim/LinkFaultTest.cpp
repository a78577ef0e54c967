// Faults of the link and of the server, over real sockets: stalls, resets, latency, chopped
// writes, a restart, and fault commands that are wrong.
#include <gtest/gtest.h>

#include <thread>

#include "SimServerRunner.h"
#include "SimTestClient.h"

namespace {

using namespace std::chrono_literals;
using TClock = std::chrono::steady_clock;

std::chrono::milliseconds Since(TClock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(TClock::now() - start);
}

std::size_t IndexOf(const std::vector<std::string>& lines, const std::string& part) {
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i].find(part) != std::string::npos) return i;
  return lines.size();
}

// A command posted to the server while no other command is under way runs before the server
// reads what a client writes afterwards, so a client may write "during" a fault right after
// the command. A command posted behind another runs a moment later.
class LinkFaultTest : public testing::Test {
 protected:
  TSimServerRunner FServer{TSimServerRunner::QuickFlows()};
};

TEST_F(LinkFaultTest, StallHoldsLinesBothWaysThenDeliversThemInOrder) {
  auto referee = ConnectIdentified(FServer.Port(), "6");
  auto bench = ConnectIdentified(FServer.Port(), "7");
  ASSERT_TRUE(bench->Sync());
  const auto start = TClock::now();
  FServer.Command("link stall 7 400");
  // Written during the stall: it arrives late, and so does its answer.
  bench->Send("7", "PING_TCP", "PING_REQUEST", "46000.5", "4");
  FServer.Command("countdown start 12");
  // The other client is served meanwhile; the stalled one receives nothing.
  EXPECT_TRUE(referee->WaitFor("START_COUNTDOWN", "12", 2000ms));
  EXPECT_FALSE(bench->ReadLine(100ms));

  const auto pong = bench->WaitFor("PONG", 3000ms);
  ASSERT_TRUE(pong);
  EXPECT_GE(Since(start), 400ms);
  // The line held during the stall goes out first, then the answer to the late request.
  EXPECT_LT(IndexOf(bench->Seen, "START_COUNTDOWN"), IndexOf(bench->Seen, "3\t7\tPONG"));
  ASSERT_TRUE(bench->Sync());

  const std::string trace = FServer.StopAndTrace();
  const auto stalled = trace.find("client #2: link stalled for 400 ms");
  const auto back = trace.find("client #2: link back after the stall");
  const auto received = trace.find("[#2] << 7\\t3\\tPING_TCP");
  ASSERT_NE(stalled, std::string::npos) << trace;
  ASSERT_NE(back, std::string::npos) << trace;
  EXPECT_LT(back, received) << trace;
}

TEST_F(LinkFaultTest, SecondStallExtendsTheFirst) {
  auto bench = ConnectIdentified(FServer.Port(), "7");
  const auto start = TClock::now();
  FServer.Command("link stall 7 100");
  FServer.Command("link stall last 500");
  FServer.Command("link stall 7 50");  // ends before: changes nothing
  bench->Send("7", "PING_TCP", "PING_REQUEST", "46000.5", "4");
  ASSERT_TRUE(bench->WaitFor("PONG", 3000ms));
  EXPECT_GE(Since(start), 500ms);
  EXPECT_NE(FServer.StopAndTrace().find("client #1: link stalled already"), std::string::npos);
}

TEST_F(LinkFaultTest, ClientResetDuringStallLosesWhatItWrote) {
  auto referee = ConnectIdentified(FServer.Port(), "6");
  auto bench = ConnectIdentified(FServer.Port(), "7");
  ASSERT_TRUE(referee->WaitFor("SET_CONNECTED_TEAM"));
  ASSERT_TRUE(referee->Sync());
  FServer.Command("link stall 7 300");
  bench->Send("7", "REQ_TO", "1");
  bench->Reset();
  // The bench side comes free once the stall is over and the session closed.
  ASSERT_TRUE(referee->WaitFor("SET_CONNECTED_TEAM", 3000ms));
  ASSERT_TRUE(referee->Sync());
  EXPECT_TRUE(referee->SeenCommands("REQ_TO").empty());

  const std::string trace = FServer.StopAndTrace();
  EXPECT_NE(trace.find("client #2: reset during the stall; what it wrote meanwhile is lost"),
            std::string::npos)
      << trace;
  EXPECT_NE(trace.find("client #2 disconnected: connection reset during the stall"),
            std::string::npos)
      << trace;
  EXPECT_EQ(trace.find("REQ_TO"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("ACK_TO"), std::string::npos) << trace;
}

TEST_F(LinkFaultTest, ClientThatClosesDuringStallIsReadThenClosed) {
  auto referee = ConnectIdentified(FServer.Port(), "6");
  auto bench = ConnectIdentified(FServer.Port(), "7");
  ASSERT_TRUE(referee->WaitFor("SET_CONNECTED_TEAM"));
  FServer.Command("link stall 7 200");
  bench->Send("7", "REQ_TO", "1");
  bench->Close();
  // An orderly end is no reset: the request written before it is handled after the stall.
  EXPECT_TRUE(referee->WaitFor("REQ_TO", 3000ms));
  const std::string trace = FServer.StopAndTrace();
  EXPECT_NE(trace.find("client #2 disconnected: closed by the client"), std::string::npos)
      << trace;
}

TEST_F(LinkFaultTest, DropResetsTheConnection) {
  auto referee = ConnectIdentified(FServer.Port(), "6");
  auto bench = ConnectIdentified(FServer.Port(), "7");
  FServer.Command("link drop 7");
  EXPECT_TRUE(bench->WaitClosed(3000ms));
  EXPECT_EQ(bench->EndError(), asio::error::connection_reset) << bench->EndError().message();
  // The other client stays.
  EXPECT_TRUE(referee->Sync());
  const std::string trace = FServer.StopAndTrace();
  EXPECT_NE(trace.find("client #2: link dropped"), std::string::npos) << trace;
}

TEST_F(LinkFaultTest, LatencyHoldsEachWayAndKeepsTheOrder) {
  auto referee = ConnectIdentified(FServer.Port(), "6");
  const auto start = TClock::now();
  FServer.Command("link latency 6 250");
  for (const char* source : {"a", "b", "c"})
    referee->Send(source, "PING_TCP", "PING_REQUEST", "46000.5", "4");
  std::vector<std::string> answered;
  for (int i = 0; i < 3; ++i) {
    const auto pong = referee->WaitFor("PONG", 3000ms);
    ASSERT_TRUE(pong);
    answered.push_back(pong->Destination);
  }
  // 250 ms before the request is handled, 250 ms before its answer is written.
  EXPECT_GE(Since(start), 500ms);
  EXPECT_EQ(answered, (std::vector<std::string>{"a", "b", "c"}));

  FServer.Command("link latency 6 0");
  EXPECT_TRUE(referee->Sync());
  const std::string trace = FServer.StopAndTrace();
  EXPECT_NE(trace.find("client #1: latency 250 ms each way"), std::string::npos) << trace;
  EXPECT_NE(trace.find("client #1: latency off"), std::string::npos) << trace;
}

TEST_F(LinkFaultTest, ChoppedWritesCarryTheSameBytes) {
  auto referee = ConnectIdentified(FServer.Port(), "6");
  // The commands run in order: the state goes out after the chop command before it.
  auto stateLines = [&] {
    const std::size_t before = referee->Seen.size();
    FServer.Command("state 6");
    EXPECT_TRUE(referee->WaitFor("SET_MATCHSTATUS"));
    return std::vector<std::string>(referee->Seen.begin() + static_cast<long>(before),
                                    referee->Seen.end());
  };
  const auto whole = stateLines();
  ASSERT_GT(whole.size(), 10u);
  FServer.Command("link chop 6 on");
  EXPECT_EQ(stateLines(), whole);
  FServer.Command("link chop 6 off");
  EXPECT_EQ(stateLines(), whole);
  const std::string trace = FServer.StopAndTrace();
  EXPECT_NE(trace.find("client #1: writes chopped, one byte per write"), std::string::npos);
  EXPECT_NE(trace.find("client #1: whole writes again"), std::string::npos);
}

// The state a fresh referee receives, without the bench sides taken.
std::vector<std::string> FreshState(std::uint16_t port) {
  auto client = ConnectIdentified(port, "6");
  std::vector<std::string> lines;
  for (const auto& line : client->Seen)
    if (line.find("SET_CONNECTED_TEAM") == std::string::npos) lines.push_back(line);
  return lines;
}

// True once a connection to port is accepted, within a few seconds.
bool WaitListening(std::uint16_t port) {
  const auto start = TClock::now();
  while (Since(start) < 5s) {
    try {
      TSimTestClient probe(port);
      return true;
    } catch (const asio::system_error&) {
      std::this_thread::sleep_for(20ms);
    }
  }
  return false;
}

TEST_F(LinkFaultTest, RestartRefusesConnectionsThenServesTheSameMatch) {
  auto bench = ConnectIdentified(FServer.Port(), "7", "tablet-a");
  for (const char* command : {"set start", "point 1", "point 2", "point 2", "timeout 1"})
    FServer.Command(command);
  ASSERT_TRUE(bench->WaitFor("STOP_COUNTDOWN"));
  const auto before = FreshState(FServer.Port());

  const auto start = TClock::now();
  FServer.Command("server restart 800");
  EXPECT_TRUE(bench->WaitClosed(3000ms));
  // The listening socket closes before the clients do.
  EXPECT_THROW(TSimTestClient{FServer.Port()}, asio::system_error);
  ASSERT_TRUE(WaitListening(FServer.Port()));
  EXPECT_GE(Since(start), 800ms);
  EXPECT_EQ(FreshState(FServer.Port()), before);
  // The old connection's bench side is gone with it: another tablet takes it.
  auto other = ConnectIdentified(FServer.Port(), "7", "tablet-b");
  EXPECT_TRUE(other->Sync());

  const std::string trace = FServer.StopAndTrace();
  EXPECT_NE(trace.find("server restart: not listening for 800 ms"), std::string::npos) << trace;
  EXPECT_NE(trace.find("server listening again on port " + std::to_string(FServer.Port())),
            std::string::npos)
      << trace;
  EXPECT_EQ(trace.find("refused as bench 7"), std::string::npos) << trace;
}

TEST_F(LinkFaultTest, RestartForgetsTheVideoCheckUnderWay) {
  auto bench = ConnectIdentified(FServer.Port(), "7");
  FServer.Command("set start");
  ASSERT_TRUE(bench->WaitFor("SET_MATCHSTATUS", "2"));
  // A challenge waiting for its reason stops play.
  bench->Send("7", "REQ_VC", "3974400000000,1", "");
  ASSERT_TRUE(bench->WaitFor("SET_MATCHSTATUS", "7"));
  FServer.Command("server restart 0");
  EXPECT_TRUE(bench->WaitClosed(3000ms));
  ASSERT_TRUE(WaitListening(FServer.Port()));
  const auto state = FreshState(FServer.Port());
  ASSERT_FALSE(state.empty());
  EXPECT_NE(state.back().find("SET_MATCHSTATUS\t2"), std::string::npos) << state.back();
  const std::string trace = FServer.StopAndTrace();
  EXPECT_NE(trace.find("server restart: the open video checks are forgotten"), std::string::npos)
      << trace;
}

struct TBadFault {
  const char* Line;
  const char* Usage;
};

const TBadFault kBadFaults[] = {
    {"link stall 7", "link stall <to> <ms>"},
    {"link stall 7 -5", "link stall <to> <ms>"},
    {"link stall 7 600001", "link stall <to> <ms>"},
    {"link stall 7 1e3", "link stall <to> <ms>"},
    {"link stall 9 100", "link stall <to> <ms>"},
    {"link stall 7 100 more", "link stall <to> <ms>"},
    {"link latency everyone 100", "link latency <to> <ms>"},
    {"link latency 6", "link latency <to> <ms>"},
    {"link drop", "link drop <to>"},
    {"link drop 7 now", "link drop <to>"},
    {"link chop 6 maybe", "link chop <to> on|off"},
    {"link chop 6", "link chop <to> on|off"},
    {"link wobble 7 100", "link stall <to> <ms> | link drop <to>"},
    {"link", "link stall <to> <ms> | link drop <to>"},
    {"server restart", "server restart <ms>"},
    {"server restart -1", "server restart <ms>"},
    {"server restart 700000", "server restart <ms>"},
    {"server reboot 100", "server restart <ms>"},
    {"server restart 100 now", "server restart <ms>"},
};

TEST_F(LinkFaultTest, BadFaultCommandsAreRefusedAndTheServerGoesOn) {
  auto referee = ConnectIdentified(FServer.Port(), "6");
  for (const auto& bad : kBadFaults) {
    FServer.Command(bad.Line);
    ASSERT_TRUE(referee->Sync()) << bad.Line;
  }
  // Nobody to fault is no mistake.
  FServer.Command("link stall 8 100");
  ASSERT_TRUE(referee->Sync());
  const std::string trace = FServer.StopAndTrace();
  int number = 0;
  for (const auto& bad : kBadFaults) {
    const std::string refusal =
        "command " + std::to_string(++number) + " refused: usage: " + bad.Usage;
    EXPECT_NE(trace.find(refusal), std::string::npos) << bad.Line << "\n" << trace;
  }
  EXPECT_NE(trace.find("no client 8 to fault"), std::string::npos) << trace;
}

}  // namespace
