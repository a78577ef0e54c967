// The demo match, played at a fast pace, as a referee client sees it.
#include "DemoMatch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "SimServerRunner.h"
#include "SimTestClient.h"
#include "model/FieldText.h"

namespace {

using namespace std::chrono_literals;

// The demo match at 3 ms a step, not waiting for line-ups between sets.
TSimOptions FastDemo() {
  TSimOptions options = TSimServerRunner::Defaults();
  options.PaceMs = 3;
  options.LineUpWaitMs = 0;
  return options;
}

TEST(DemoMatch, PlaysEverySituationAndStartsOver) {
  TSimServerRunner server(FastDemo());
  TSimTestClient referee(server.Port());
  referee.Send("6", "SET_CLIENT_TYPE", "6", "1234");
  auto bench = ConnectIdentified(server.Port(), "7");

  std::set<std::string> statuses;
  std::set<std::string> commands;
  std::set<std::string> benchRequests;  // passed on to the referee, with their bench
  std::string requestLogsPort;
  std::vector<std::string> rotations;
  std::set<std::string> recordForms;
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
    if (message.Command.rfind("REQ_", 0) == 0) benchRequests.insert(message.Command + message.Source);
    if (message.Command == "REQUEST_LOGS") requestLogsPort = message.Content2;
    if (message.Command == "SET_CURRENT_ROTATIONS") rotations.push_back(message.Content1);
    if (message.Command == "SET_TEAM_LIST")
      for (const auto& record : SplitKeepEmpty(message.Content1, '\v')) {
        const auto fields = SplitKeepEmpty(record, ';');
        if (fields.size() < 14) continue;
        if (fields[2] == "-1") recordForms.insert("game captain");
        if (fields[1] == "-1" && fields[3] == "-1") recordForms.insert("libero captain");
        if (fields[7] == "-1") recordForms.insert("exceptional substitution");
        if (GeneralBoolean(fields[13], false)) recordForms.insert("under general");
      }
  }
  EXPECT_EQ(matchEnds, 1);
  EXPECT_EQ(preMatchAfterEnd, 1);
  EXPECT_EQ(statuses, (std::set<std::string>{"-1", "0", "1", "2", "3", "5", "7", "8"}));
  for (const char* command :
       {"SET_STORED_STARTINGSIX", "SET_CURRENT_SCORE", "SET_TO_STATUS", "SET_SUB_STATUS",
        "SET_VC_STATUS", "UPDATE_CHALLENGE_TYPE", "START_COUNTDOWN", "STOP_COUNTDOWN",
        "SET_HOMEORGUEST_TEAM", "SET_CURRENT_POSITION", "SET_TEAM_NAME", "HIDE_REQUEST_HOME",
        "HIDE_REQUEST_GUEST", "SET_VC_REASONS", "SET_VC_REASONS_UNICODE", "SET_FOREIGN_RULES",
        "SET_RULES", "SET_LIBERO_LIST", "SET_TO_CHALLENGE_ACTIVE"})
    EXPECT_TRUE(commands.count(command)) << command;
  // Only an option enables the starting six.
  EXPECT_FALSE(commands.count("ENABLE_STARTINGSIX"));
  EXPECT_EQ(benchRequests, (std::set<std::string>{"REQ_TO7", "REQ_TO8", "REQ_SUB7", "REQ_SUB8",
                                                  "REQ_VC7", "REQ_VC8"}));
  EXPECT_EQ(recordForms, (std::set<std::string>{"game captain", "libero captain",
                                                "exceptional substitution", "under general"}));
  EXPECT_EQ(requestLogsPort, std::to_string(server.LogPort()));
  bool liberoWithNumber = false;
  bool liberoWithout = false;
  for (const auto& rotation : rotations)
    for (const auto& item : SplitKeepEmpty(rotation, ';'))
      if (!item.empty() && item[0] == 'L')
        (item.find(':') == std::string::npos ? liberoWithout : liberoWithNumber) = true;
  EXPECT_TRUE(liberoWithNumber);
  EXPECT_TRUE(liberoWithout);
  EXPECT_GT(std::set<std::string>(rotations.begin(), rotations.end()).size(), 3u);
  // The bench was told to drop its prepared substitutions at every new set, and got the
  // buttons of its own team.
  ASSERT_TRUE(bench->Sync());
  EXPECT_GE(bench->SeenCommands("CLEAR_CACHE").size(), 2u);
  EXPECT_FALSE(bench->SeenCommands("SET_ACTIVE_BUTTONS").empty());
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

// Between sets: who is connected, how long the demo waits for line-ups, whether the bench
// sends its line-up.
struct TLineUpWaitCase {
  const char* Name;
  bool BenchConnected;
  int WaitMs;
  bool SendsLineUp;
};

void PrintTo(const TLineUpWaitCase& c, std::ostream* out) { *out << c.Name; }

class LineUpWaitTest : public testing::TestWithParam<TLineUpWaitCase> {};

TEST_P(LineUpWaitTest, NextSetStartsOnceTheBenchHasSentItsLineUpOrTheWaitIsOver) {
  const TLineUpWaitCase& c = GetParam();
  TSimOptions options = FastDemo();
  options.LineUpWaitMs = c.WaitMs;
  TSimServerRunner server(options);
  std::unique_ptr<TSimTestClient> bench;
  if (c.BenchConnected) bench = ConnectIdentified(server.Port(), "7");
  auto referee = ConnectIdentified(server.Port(), "6");

  ASSERT_TRUE(referee->WaitFor("SET_MATCHSTATUS", "1", 20s));
  const auto interval = std::chrono::steady_clock::now();
  if (c.SendsLineUp) {
    // A hundred steps and more: the set would have started long ago without the wait.
    EXPECT_FALSE(referee->WaitFor("SET_MATCHSTATUS", "2", 300ms));
    // One six of each team: the one of the bench's own team is stored.
    bench->Send("7", "SET_LUP_ROSTER", "4;7;9;10;12;1");
    bench->Send("7", "SET_LUP_ROSTER", "6;8;11;14;20;22");
  }
  ASSERT_TRUE(referee->WaitFor("SET_MATCHSTATUS", "2", 5s));
  const auto waited = std::chrono::steady_clock::now() - interval;
  // The interval began a moment before the referee read its status: a margin for that.
  if (c.BenchConnected && !c.SendsLineUp) {
    EXPECT_GE(waited, std::chrono::milliseconds(c.WaitMs) - 100ms);
  }
  if (c.SendsLineUp) {
    const std::string trace = server.StopAndTrace();
    EXPECT_NE(trace.find("stored for the next set"), std::string::npos) << trace;
  }
}

const TLineUpWaitCase kLineUpWaits[] = {
    {"BenchSendsItsLineUp", true, 600000, true},
    {"BenchSilentUntilTheWaitEnds", true, 400, false},
    {"NoBenchConnected", false, 600000, false},
};

INSTANTIATE_TEST_SUITE_P(DemoMatch, LineUpWaitTest, testing::ValuesIn(kLineUpWaits),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

}  // namespace
