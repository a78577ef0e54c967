// The demo match, played at a fast pace, as a referee client sees it.
#include "DemoMatch.h"

#include <gtest/gtest.h>

#include <set>

#include "SimServerRunner.h"
#include "SimTestClient.h"

namespace {

using namespace std::chrono_literals;

// The demo match at 3 ms a step.
TSimOptions FastDemo() {
  TSimOptions options = TSimServerRunner::Defaults();
  options.PaceMs = 3;
  return options;
}

TEST(DemoMatch, PlaysEverySituationAndStartsOver) {
  TSimServerRunner server(FastDemo());
  TSimTestClient referee(server.Port());
  referee.Send("6", "SET_CLIENT_TYPE", "6", "1234");

  std::set<std::string> statuses;
  std::set<std::string> commands;
  std::string requestLogsPort;
  std::vector<std::string> rotations;
  int matchEnds = 0;
  int preMatchAfterEnd = 0;
  const auto deadline = std::chrono::steady_clock::now() + 20s;
  while (preMatchAfterEnd == 0 && std::chrono::steady_clock::now() < deadline) {
    const auto line = referee.ReadLine(2000ms);
    ASSERT_TRUE(line);
    TRVMessage message;
    ASSERT_TRUE(DecodeMessage(*line, message)) << *line;
    commands.insert(message.Command);
    if (message.Command == "SET_MATCHSTATUS") {
      statuses.insert(message.Content1);
      if (message.Content1 == "3") ++matchEnds;
      if (message.Content1 == "8" && matchEnds > 0) ++preMatchAfterEnd;
    }
    if (message.Command == "REQUEST_LOGS") requestLogsPort = message.Content2;
    if (message.Command == "SET_CURRENT_ROTATIONS" && message.Destination == "1")
      rotations.push_back(message.Content1);
  }
  EXPECT_EQ(matchEnds, 1);
  EXPECT_EQ(preMatchAfterEnd, 1);
  EXPECT_EQ(statuses, (std::set<std::string>{"1", "2", "3", "5", "7", "8"}));
  for (const char* command :
       {"ENABLE_STARTINGSIX", "SET_STORED_STARTINGSIX", "SET_CURRENT_SCORE", "SET_TO_STATUS",
        "SET_SUB_STATUS", "SET_VC_STATUS", "UPDATE_CHALLENGE_TYPE", "START_COUNTDOWN",
        "STOP_COUNTDOWN", "SET_HOMEORGUEST_TEAM", "SET_CURRENT_POSITION", "SET_TEAM_NAME",
        "HIDE_REQUEST_HOME"})
    EXPECT_TRUE(commands.count(command)) << command;
  EXPECT_EQ(requestLogsPort, std::to_string(server.LogPort()));
  bool libero = false;
  for (const auto& rotation : rotations) libero = libero || rotation.find('L') != std::string::npos;
  EXPECT_TRUE(libero);
  EXPECT_GT(std::set<std::string>(rotations.begin(), rotations.end()).size(), 3u);
}

TEST(DemoMatch, UnidentifiedClientsGetNoMatchState) {
  TSimServerRunner server(FastDemo());
  TSimTestClient waiting(server.Port());
  TSimTestClient referee(server.Port());
  referee.Send("6", "SET_CLIENT_TYPE", "6", "1234");
  for (int status = 0; status < 10; ++status) ASSERT_TRUE(referee.WaitFor("SET_MATCHSTATUS"));
  while (waiting.ReadLine(50ms)) {
  }
  for (const auto& line : waiting.Seen) {
    TRVMessage message;
    ASSERT_TRUE(DecodeMessage(line, message));
    EXPECT_TRUE(message.Command == "SET_PASSWORD" || message.Command == "SET_CONNECTED_TEAM")
        << line;
  }
}

}  // namespace
