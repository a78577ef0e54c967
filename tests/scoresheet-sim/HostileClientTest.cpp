// Clients that send what no tablet sends, or read nothing: the server answers or ignores,
// notes it, keeps its match whole and goes on serving the others.
#include "ClientSession.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "SimServerRunner.h"
#include "SimTestClient.h"
#include "model/FieldText.h"

namespace {

using namespace std::chrono_literals;

using TContents = std::pair<std::string, std::string>;  // Content1, Content2

struct THostileCase {
  const char* Command;
  std::vector<TContents> Extra;  // besides the contents every command gets
};

void PrintTo(const THostileCase& c, std::ostream* out) { *out << c.Command; }

// Empty, too short, too long, not numbers, unknown shirt numbers, separators only.
const std::vector<TContents> kEveryCommand = {
    {"", ""},
    {"1", ""},
    {std::string(30000, '9'), std::string(30000, 'x')},
    {"abc", "def"},
    {"-1", "-99999999999999999999"},
    {"\v;;,\v", ";;;\v"},
    {"99;98", "S;99;98;\v"},
};

// Every command the server accepts from a client.
const THostileCase kHostile[] = {
    {"PING_TCP", {}},
    {"SET_CLIENT_TYPE", {{"9", "1234"}, {"7", ""}, {"8", "wrong"}}},
    {"SET_CLIENT_UNIQUE", {{"device-8", "reconnect"}}},
    {"REQ_TO", {{"99", ""}}},
    {"REQ_VC",
     {{",1", ""}, {"abc,1", "1 Net touch"}, {"-5,1", ""}, {"1e400,1", ""}, {"0,1", ""},
      {"3974400000000", "9 No such reason"}, {"3974400000000,1,2,3", "2 Ball in/out"}}},
    {"REQ_SUB",
     {{"1", "S;5;;\v"}, {"1", "S;;4;\v"}, {"1", "S;99;98;\v"}, {"1", "X;3;4;\v"}, {"1", "S;3\v"},
      {"1", "F;;;\v"}, {"1", "S;13;4;\vS;4;4;\vS;3;4;\vS;5;4;\vS;4;3;\v"}}},
    {"SET_LUP_ROSTER",
     {{"1;2;3", ""}, {"99;98;97;96;95;94", ""}, {"1;1;1;1;1;1", ""}, {"13;1;4;7;9;10", ""},
      {"3;5;8;11;1;4", ""}, {";;;;;", ""}, {"1;3;4;5;7;8;9", ""}}},
    {"SET_STARTINGSIX", {{"1,2", ""}, {"99,98,97,96,95,94", ""}, {",,,,,", ""}}},
    {"SET_TESTSPEEDCONNECTION", {}},
    {"GET_MATCHSTATUS", {}},
    {"GET_SUB_STATUS", {}},
    {"GET_TO_STATUS", {}},
    {"GET_VC_STATUS", {}},
    {"GET_LUP_ROSTER", {}},
    {"GET_TEAM_NAME", {}},
    {"SET_ACTIVE_BUTTONS", {}},
};

// The shirt numbers of a rotation, without the libero and substitution marks.
std::vector<std::string> RotationNumbers(const std::string& items) {
  std::vector<std::string> numbers;
  for (std::string item : SplitKeepEmpty(DropTrailingSemicolon(items), ';')) {
    if (!item.empty() && (item[0] == 'L' || item[0] == 'S')) item.erase(0, 1);
    numbers.push_back(item.substr(0, item.find(':')));
  }
  return numbers;
}

// The match as the left bench reads it again: counters within their maxima and, in a set, six
// different players on court for each team.
void ExpectMatchWhole(TSimTestClient& bench, bool inSet) {
  bench.Seen.clear();
  for (const char* word : {"GET_SUB_STATUS", "GET_TO_STATUS", "GET_VC_STATUS", "GET_LUP_ROSTER"})
    bench.Send("3", word, "", "", "");
  ASSERT_TRUE(bench.Sync());
  for (const char* word : {"SET_TO_STATUS", "SET_VC_STATUS", "SET_SUB_STATUS"}) {
    const auto status = bench.SeenCommands(word);
    ASSERT_GE(status.size(), 2u) << word;
    for (const auto& message : status) {
      const auto fields = SplitKeepEmpty(message.Content1 + ';' + message.Content2, ';');
      const int used = ReadInteger(fields[0], -1);
      const int max = ReadInteger(fields[1], -1);
      EXPECT_GE(used, 0) << word;
      EXPECT_LE(used, max) << word;
    }
  }
  const auto rotations = bench.SeenCommands("SET_CURRENT_ROTATIONS");
  ASSERT_EQ(rotations.size(), 2u);
  for (const auto& message : rotations) {
    const auto numbers = RotationNumbers(message.Content1);
    if (!inSet) {
      EXPECT_EQ(message.Content1, "");
      continue;
    }
    ASSERT_EQ(numbers.size(), 6u) << message.Content1;
    EXPECT_EQ(std::set<std::string>(numbers.begin(), numbers.end()).size(), 6u)
        << message.Content1;
    for (const auto& number : numbers) EXPECT_FALSE(number.empty()) << message.Content1;
  }
}

class HostileContentsTest : public testing::TestWithParam<THostileCase> {};

TEST_P(HostileContentsTest, AreAnsweredOrIgnoredAndTheOthersAreStillServed) {
  const THostileCase& c = GetParam();
  TSimOptions options = TSimServerRunner::QuickFlows();
  options.ScenarioFile = WriteScenario("# no demo: the match stays where the test puts it\n").string();
  TSimServerRunner server(options);
  auto referee = ConnectIdentified(server.Port(), "6");
  auto left = ConnectIdentified(server.Port(), "7", "device-7");
  auto right = ConnectIdentified(server.Port(), "8", "device-8");
  std::vector<TContents> contents = kEveryCommand;
  contents.insert(contents.end(), c.Extra.begin(), c.Extra.end());

  std::size_t sent = 0;
  // Before the first set nobody is on court; then again in a set.
  for (const bool inSet : {false, true}) {
    SCOPED_TRACE(inSet ? "in a set" : "before the first set");
    if (inSet) server.Command("set start");
    for (const auto& [content1, content2] : contents) {
      left->Send("7", c.Command, content1, content2);
      ++sent;
    }
    ASSERT_TRUE(left->Sync()) << "the client itself is no longer served";
    EXPECT_TRUE(referee->Sync());
    EXPECT_TRUE(right->Sync());
    ExpectMatchWhole(*left, inSet);
  }
  // Every message is in the trace (the identification of the client too).
  if (std::string(c.Command) == "SET_CLIENT_TYPE" || std::string(c.Command) == "SET_CLIENT_UNIQUE")
    ++sent;
  const std::string trace = server.StopAndTrace();
  std::size_t traced = 0;
  const std::string received = "<< 7\\t3\\t" + std::string(c.Command) + "\\t";
  for (auto at = trace.find(received); at != std::string::npos; at = trace.find(received, at + 1))
    ++traced;
  EXPECT_EQ(traced, sent);
}

INSTANTIATE_TEST_SUITE_P(Commands, HostileContentsTest, testing::ValuesIn(kHostile),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Command); });

TEST(ClientSession, DroppedClientIsReportedAfterTheSendThatDroppedIt) {
  asio::io_context io;
  asio::ip::tcp::acceptor acceptor(io, {asio::ip::make_address("127.0.0.1"), 0});
  asio::ip::tcp::socket peer(io);
  peer.connect(acceptor.local_endpoint());
  std::ostringstream trace;
  TSimConsole console(trace);
  const TWireForm form;
  auto session = std::make_shared<TClientSession>(acceptor.accept(), 1, 1024, 100, console, form);
  int closed = 0;
  std::string reason;
  session->Start([](TClientSession&, const std::string&) {},
                 [&](TClientSession&, const std::string& why) {
                   ++closed;
                   reason = why;
                 });
  // The server walks its client list while it sends; the client must not leave the list
  // under its feet.
  session->Send(std::string(40, 'a') + '\n');
  session->Send(std::string(80, 'b') + '\n');
  EXPECT_FALSE(session->IsOpen());
  EXPECT_EQ(closed, 0);
  io.run_for(2s);
  EXPECT_EQ(closed, 1);
  EXPECT_NE(reason.find("reads nothing"), std::string::npos) << reason;
}

TEST(SlowClient, IsDroppedWhileTheOthersAreServed) {
  TSimOptions options = TSimServerRunner::QuickFlows();
  options.MaxQueuedBytes = 32 * 1024;
  TSimServerRunner server(options);
  auto referee = ConnectIdentified(server.Port(), "6");
  auto left = ConnectIdentified(server.Port(), "7");

  // A right bench that identifies and then reads nothing, with a small receive window.
  asio::io_context io;
  asio::ip::tcp::socket slow(io);
  slow.open(asio::ip::tcp::v4());
  slow.set_option(asio::socket_base::receive_buffer_size(4096));
  slow.connect({asio::ip::make_address("127.0.0.1"), server.Port()});
  asio::write(slow, asio::buffer(std::string("8\t3\tSET_CLIENT_TYPE\t8\t1234\t")));
  ASSERT_TRUE(referee->WaitFor("SET_CONNECTED_TEAM"));

  // The state to the slow bench, again and again, and changes of sides for everybody, whose
  // buttons go to each bench, until the server gives up on it.
  bool dropped = false;
  for (int batch = 0; batch < 400 && !dropped; ++batch) {
    for (int i = 0; i < 20; ++i) server.Command("state 8");
    server.Command("sides switch");
    ASSERT_TRUE(left->Sync());
    ASSERT_TRUE(referee->Sync());
    for (const auto& message : referee->SeenCommands("SET_CONNECTED_TEAM"))
      dropped = dropped || message.Content2 == "0";
    referee->Seen.clear();
    left->Seen.clear();
  }
  EXPECT_TRUE(dropped);
  left->Send("7", "REQ_TO", "1");
  EXPECT_TRUE(left->WaitFor("ACK_TO"));
  EXPECT_TRUE(referee->WaitFor("REQ_TO"));
  EXPECT_NE(server.StopAndTrace().find("reads nothing"), std::string::npos);
}

}  // namespace
