// The server over real sockets: greeting, identification, keep-alive, requests, forwarding,
// log port, and clients that misbehave.
#include "SimServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "SimServerRunner.h"
#include "SimTestClient.h"
#include "model/DayCount.h"

namespace {

using namespace std::chrono_literals;

std::string ReadAll(const std::filesystem::path& path) {
  // The file is read in binary mode, so the uploaded bytes, including '\r' and every value from 0
  // to 255, compare unchanged.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

class SimServerTest : public testing::Test {
 protected:
  // A client identified as type, its greeting and state read up to the match status.
  std::unique_ptr<TSimTestClient> Identified(const std::string& type) {
    // The client identifies with type, password 1234 and the device "device-" plus the type. It
    // waits for SET_MATCHSTATUS, the last of the state sent after identification.
    auto client = std::make_unique<TSimTestClient>(FServer.Port());
    client->Send(type, "SET_CLIENT_TYPE", type, "1234");
    client->Send(type, "SET_CLIENT_UNIQUE", "device-" + type, "reconnect");
    EXPECT_TRUE(client->WaitFor("SET_MATCHSTATUS"));
    return client;
  }

  // Each test gets its own server built from the QuickFlows options, started when the fixture is
  // created.
  TSimServerRunner FServer{TSimServerRunner::QuickFlows()};
};

TEST_F(SimServerTest, GreetsWithPasswordThenConnectedTeam) {
  TSimTestClient client(FServer.Port());
  const auto password = client.WaitFor("SET_PASSWORD");
  ASSERT_TRUE(password);
  EXPECT_EQ(password->Content1, "1234");
  // The greeting is exactly two lines: the password with "50", then SET_CONNECTED_TEAM "0" "0".
  EXPECT_EQ(password->Content2, "50");
  const auto connected = client.WaitFor("SET_CONNECTED_TEAM");
  ASSERT_TRUE(connected);
  EXPECT_EQ(connected->Content1, "0");
  EXPECT_EQ(connected->Content2, "0");
  EXPECT_EQ(client.Seen.size(), 2u);
  // Nothing more before the client identifies itself.
  EXPECT_FALSE(client.ReadLine(150ms));
}

TEST_F(SimServerTest, AnswersKeepAliveWithPong) {
  TSimTestClient client(FServer.Port());
  // The keep-alive carries the current day count, and the server answers with PONG.
  client.Send("G", "PING_TCP", "PING_REQUEST", FormatDayCount(DayCountNow()), "4");
  EXPECT_TRUE(client.WaitFor("PONG", 2000ms));
}

TEST_F(SimServerTest, BenchWithWrongPasswordIsAskedAgainAndGetsNoState) {
  TSimTestClient bench(FServer.Port());
  ASSERT_TRUE(bench.WaitFor("SET_CONNECTED_TEAM"));
  // With a wrong password, the server only asks for the password again. None of the state that
  // follows an identification is sent.
  bench.Send("7", "SET_CLIENT_TYPE", "7", "wrong");
  const auto again = bench.WaitFor("SET_PASSWORD");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Content1, "1234");
  EXPECT_FALSE(bench.ReadLine(150ms));

  bench.Send("7", "SET_CLIENT_TYPE", "7", "1234");
  const auto connected = bench.WaitFor("SET_CONNECTED_TEAM");
  ASSERT_TRUE(connected);
  // Once the password is right, the bench's own side shows as "-1" (taken), followed by the team
  // list, the buttons and the match status.
  EXPECT_EQ(connected->Content1, "-1");
  EXPECT_TRUE(bench.WaitFor("SET_TEAM_LIST"));
  EXPECT_TRUE(bench.WaitFor("SET_ACTIVE_BUTTONS"));
  EXPECT_TRUE(bench.WaitFor("SET_MATCHSTATUS"));
}

TEST_F(SimServerTest, BenchSidesAreAnnouncedToEveryoneAndCannotBeTakenTwice) {
  auto referee = Identified("6");
  auto left = Identified("7");
  auto connected = referee->WaitFor("SET_CONNECTED_TEAM");
  ASSERT_TRUE(connected);
  // The referee sees Content1 "-1" once bench 7 is connected, while Content2, the other side,
  // stays "0".
  EXPECT_EQ(connected->Content1, "-1");
  EXPECT_EQ(connected->Content2, "0");

  TSimTestClient second(FServer.Port());
  ASSERT_TRUE(second.WaitFor("SET_CONNECTED_TEAM"));
  second.Send("7", "SET_CLIENT_TYPE", "7", "1234");
  const auto refused = second.WaitFor("SET_CONNECTED_TEAM");
  ASSERT_TRUE(refused);
  // A second bench 7 is answered with the side shown as taken and gets nothing more.
  EXPECT_EQ(refused->Content1, "-1");
  EXPECT_FALSE(second.ReadLine(150ms));

  // When the left bench leaves, the referee sees that side free again as "0".
  left->Close();
  connected = referee->WaitFor("SET_CONNECTED_TEAM");
  ASSERT_TRUE(connected);
  EXPECT_EQ(connected->Content1, "0");
}

struct TRequestCase {
  const char* Name;
  const char* Command;
  const char* Content1;
  const char* Content2;
  // Ack and Status are empty strings, not null pointers, when they do not apply, because the test
  // tests their first character.
  const char* Ack;           // empty: refused, so not acknowledged
  const char* Status;        // new status that follows, or empty
  const char* StatusContent;  // its Content1
};

void PrintTo(const TRequestCase& c, std::ostream* out) { *out << c.Name; }

// For rows that are refused, Status still lists what the bench receives. A refused substitution
// leaves "0;6", and a refused starting six leaves the six stored before.
const TRequestCase kRequests[] = {
    {"TimeOut", "REQ_TO", "1", "", "ACK_TO", "SET_TO_STATUS", "1"},
    // Its reason in the first line: the challenge counts at once, its status follows the check.
    {"Challenge", "REQ_VC", "3974400000000,1", "2 Ball in/out", "ACK_VC", "SET_VC_STATUS", "1"},
    {"SubstitutionRefused", "REQ_SUB", "1", "S;3;4;\v", "", "SET_SUB_STATUS",
     "0;6"},  // 4 is not on court
    {"LineUp", "SET_LUP_ROSTER", "1;3;4;5;7;8", "", "ACK_LU", "", ""},
    {"LineUpWithALiberoRefused", "SET_LUP_ROSTER", "1;3;4;5;7;13", "", "", "", ""},
    {"StartingSix", "SET_STARTINGSIX", "1,3,4,5,7,8", "", "ACK_STARTINGSIX",
     "SET_STORED_STARTINGSIX", "1,3,4,5,7,8"},
    {"StartingSixWithALiberoRefused", "SET_STARTINGSIX", "1,3,4,5,7,13", "", "",
     "SET_STORED_STARTINGSIX", "1,4,7,9,10,12"},  // the six stored before stays
};

class RequestTest : public SimServerTest, public testing::WithParamInterface<TRequestCase> {};

TEST_P(RequestTest, IsAcknowledgedOnlyWhenAcceptedThenTheNewStatusFollows) {
  const TRequestCase& request = GetParam();
  auto bench = Identified("7");
  bench->Seen.clear();
  bench->Send("7", request.Command, request.Content1, request.Content2);
  // When no acknowledgement is expected, Sync reads everything first, so the absence of the three
  // acknowledgement words is checked on complete input.
  if (*request.Ack != '\0') {
    ASSERT_TRUE(bench->WaitFor(request.Ack, 2000ms));
  } else {
    ASSERT_TRUE(bench->Sync());
    for (const char* ack : {"ACK_SUB", "ACK_LU", "ACK_STARTINGSIX"})
      EXPECT_TRUE(bench->SeenCommands(ack).empty()) << ack;
  }
  if (*request.Status != '\0') {
    // A refused request was followed by a keep-alive: its status may have been read already.
    const auto seen = bench->SeenCommands(request.Status);
    const auto status = seen.empty() ? bench->WaitFor(request.Status, 2000ms)
                                     : std::optional<TRVMessage>(seen.back());
    ASSERT_TRUE(status);
    EXPECT_EQ(status->Content1, request.StatusContent);
    // The stored starting six is the one status whose destination is not checked.
    if (std::string(request.Status) != "SET_STORED_STARTINGSIX") {
      EXPECT_EQ(status->Destination, "1");
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Requests, RequestTest, testing::ValuesIn(kRequests),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(SimServerTest, BenchRequestsReachEveryRefereeWithTheirBench) {
  auto firstReferee = Identified("6");
  auto secondReferee = Identified("6");
  auto right = Identified("8");

  right->Send("8", "REQ_TO", "1", "");
  right->Send("8", "REQ_SUB", "2", "S;16;14;\vS;19;11;\v");
  // 1 January 2009 12:00 as milliseconds since 30 December 1899.
  const std::string requestMs = "3439972800000";
  right->Send("8", "REQ_VC", requestMs + ",1", "");
  right->Send("8", "REQ_VC", requestMs + ",1", "2 Ball in/out");
  // Both referees receive every one of the four requests, each tagged with Source 8.
  for (auto* referee : {firstReferee.get(), secondReferee.get()}) {
    const auto timeOut = referee->WaitFor("REQ_TO");
    ASSERT_TRUE(timeOut);
    EXPECT_EQ(timeOut->Source, "8");
    const auto subs = referee->WaitFor("REQ_SUB");
    ASSERT_TRUE(subs);
    EXPECT_EQ(subs->Source, "8");
    EXPECT_EQ(subs->Content2, "S;16;14;\vS;19;11;\v");
    const auto challenge = referee->WaitFor("REQ_VC");
    ASSERT_TRUE(challenge);
    EXPECT_EQ(challenge->Source, "8");
    EXPECT_EQ(challenge->Content2, "");
    EXPECT_DOUBLE_EQ(ParseDayCountText(challenge->Content3), 39814.5);
    const auto reason = referee->WaitFor("REQ_VC");
    ASSERT_TRUE(reason);
    EXPECT_EQ(reason->Content2, "2 Ball in/out");
  }
  // The substitution reached the match; the challenge sent twice counts once.
  const auto subStatus = right->WaitFor("SET_SUB_STATUS");
  ASSERT_TRUE(subStatus);
  EXPECT_EQ(subStatus->Destination, "2");
  EXPECT_EQ(subStatus->Content1, "0;6");  // line-ups are not on court before the first set
  std::optional<TRVMessage> vcStatus;
  while (auto next = right->WaitFor("SET_VC_STATUS", 300ms)) vcStatus = next;
  ASSERT_TRUE(vcStatus);
  EXPECT_EQ(vcStatus->Content1, "1");
  // The bench itself gets no copy of its own request.
  for (const auto& line : right->Seen) EXPECT_EQ(line.rfind("8\t6\tREQ_", 0), std::string::npos);
}

TEST_F(SimServerTest, UploadsAreStoredByteForByteUnderPlainNames) {
  std::string content;
  // i * 7 % 256 runs through every byte value, so NUL, '\r' and bytes over 127 all go through the
  // upload.
  for (int i = 0; i < 70000; ++i) content += static_cast<char>(i * 7 % 256);
  content += "\nlast line\r\n";
  SendBytesTo(FServer.LogPort(), UploadBlock("Application.log", "Bench Log by 1234", content) +
                                     UploadBlock("../../escape.log", "second", "xyz"));
  EXPECT_EQ(ReadAll(FServer.UploadDir() / "Application.log"), content);
  // "../../escape.log" is kept only by its last part, inside the upload directory.
  EXPECT_EQ(ReadAll(FServer.UploadDir() / "escape.log"), "xyz");

  // A second upload of the same name is kept beside the first.
  SendBytesTo(FServer.LogPort(), UploadBlock("Application.log", "again", "second copy"));
  EXPECT_EQ(ReadAll(FServer.UploadDir() / "Application-1.log"), "second copy");
  EXPECT_EQ(ReadAll(FServer.UploadDir() / "Application.log"), content);
}

TEST_F(SimServerTest, IncompleteOrOversizedUploadsLeaveNoFile) {
  // The block loses its last 10 bytes, so the content is shorter than the length it announces.
  std::string cut = UploadBlock("cut.log", "", std::string(1000, 'a'));
  cut.resize(cut.size() - 10);
  SendBytesTo(FServer.LogPort(), cut);
  std::string huge = UploadBlock("huge.log", "", "");
  huge[0] = '\0';
  huge[1] = '\x7F';  // about 2^54 bytes announced
  SendBytesTo(FServer.LogPort(), huge);
  // Eight zero bytes announce length 0, which is below the header size.
  SendBytesTo(FServer.LogPort(), std::string(8, '\0'));  // length below the header size
  // None of the three uploads leaves a file behind, and the trace notes both the incomplete one
  // and the out-of-range one.
  EXPECT_TRUE(std::filesystem::is_empty(FServer.UploadDir()));
  const std::string trace = FServer.StopAndTrace();
  EXPECT_NE(trace.find("incomplete"), std::string::npos);
  EXPECT_NE(trace.find("out of range"), std::string::npos);
}

TEST_F(SimServerTest, MessageLineOnTheLogPortGetsServerLog) {
  TSimTestClient wrong(FServer.LogPort());
  wrong.Send("G", "PING_TCP", "PING_REQUEST", "46000.5", "4");
  // A message line on the log port is answered with SERVER_LOG, and then the connection is closed.
  EXPECT_EQ(wrong.ReadLine(2000ms), "SERVER_LOG");
  EXPECT_TRUE(wrong.WaitClosed(2000ms));
}

TEST_F(SimServerTest, SilentClientOnTheLogPortGetsServerLog) {
  // A tablet that took the log port for the message port waits for the server to speak first.
  TSimTestClient wrong(FServer.LogPort());
  EXPECT_EQ(wrong.ReadLine(5000ms), "SERVER_LOG");
  EXPECT_TRUE(wrong.WaitClosed(2000ms));
}

struct TReconnectionCase {
  const char* Name;
  const char* OldDevice;
  bool NewNamesDevice;  // the new connection sends SET_CLIENT_UNIQUE
  const char* NewDevice;
  bool TakesOver;
};

void PrintTo(const TReconnectionCase& c, std::ostream* out) { *out << c.Name; }

// An empty device name never matches, even against another empty one, so only a non-empty name
// that matches takes the side over.
const TReconnectionCase kReconnections[] = {
    {"SameDeviceTakesItsSideOver", "tablet-1", true, "tablet-1", true},
    {"OtherDeviceIsRefused", "tablet-1", true, "tablet-2", false},
    {"NoDeviceIsRefused", "tablet-1", false, "", false},
    {"EmptyDevicesAreNoMatch", "", true, "", false},
};

class ReconnectionTest : public SimServerTest,
                         public testing::WithParamInterface<TReconnectionCase> {};

TEST_P(ReconnectionTest, BenchSideGoesToTheSameDeviceOnly) {
  const TReconnectionCase& c = GetParam();
  auto referee = Identified("6");
  // The stale connection identifies as bench 7 with the row's old device. The referee's "-1"
  // confirms the side is taken before the new connection comes.
  auto stale = std::make_unique<TSimTestClient>(FServer.Port());
  stale->Send("7", "SET_CLIENT_TYPE", "7", "1234");
  stale->Send("7", "SET_CLIENT_UNIQUE", c.OldDevice, "reconnect");
  ASSERT_TRUE(stale->WaitFor("SET_MATCHSTATUS"));
  ASSERT_TRUE(referee->WaitFor("SET_CONNECTED_TEAM", "-1"));

  // The tablet comes back from a network drop before the server noticed the old connection
  // died: it identifies at once, type first, then device, as after its connected event.
  TSimTestClient back(FServer.Port());
  back.Send("7", "SET_CLIENT_TYPE", "7", "1234");
  if (c.NewNamesDevice) back.Send("7", "SET_CLIENT_UNIQUE", c.NewDevice, "reconnect");
  if (c.TakesOver) {
    // On a takeover, the old connection is closed and the new one receives the full state.
    EXPECT_TRUE(stale->WaitClosed(2000ms));
    ASSERT_TRUE(back.WaitFor("SET_MATCHSTATUS"));
    // The side stays taken, now by the new connection.
    ASSERT_TRUE(back.Sync());
    const auto connected = back.SeenCommands("SET_CONNECTED_TEAM");
    ASSERT_FALSE(connected.empty());
    EXPECT_EQ(connected.back().Content1, "-1");
    // The state of its own bench, buttons included, as on a first identification.
    EXPECT_FALSE(back.SeenCommands("SET_ACTIVE_BUTTONS").empty());
    back.Send("7", "REQ_TO", "1");
    EXPECT_TRUE(back.WaitFor("ACK_TO"));
    const auto forwarded = referee->WaitFor("REQ_TO");
    ASSERT_TRUE(forwarded);
    EXPECT_EQ(forwarded->Source, "7");
  } else {
    // When the takeover is refused, the new connection gets no match status. The old one still
    // answers a sync.
    ASSERT_TRUE(back.Sync());
    EXPECT_TRUE(back.SeenCommands("SET_MATCHSTATUS").empty());
    EXPECT_TRUE(stale->Sync());  // still connected and served
  }
}

INSTANTIATE_TEST_SUITE_P(Devices, ReconnectionTest, testing::ValuesIn(kReconnections),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST_F(SimServerTest, ReRequestsResendTheState) {
  auto bench = Identified("7");
  // Each re-request comes from source "3" with three empty fields and is answered with the current
  // state of that kind.
  bench->Send("3", "GET_TO_STATUS", "", "", "");
  EXPECT_TRUE(bench->WaitFor("SET_TO_STATUS", 2000ms));
  bench->Send("3", "GET_MATCHSTATUS", "", "", "");
  EXPECT_TRUE(bench->WaitFor("SET_MATCHSTATUS", 2000ms));
  bench->Send("3", "SET_ACTIVE_BUTTONS", "", "", "");
  EXPECT_TRUE(bench->WaitFor("SET_ACTIVE_BUTTONS", 2000ms));
}

// Byte streams that must not disturb the other clients.
struct TBadClientCase {
  const char* Name;
  std::string Bytes;
  bool Dropped;  // the server closes this client
};

void PrintTo(const TBadClientCase& c, std::ostream* out) { *out << c.Name; }

// The 14 in Garbage keeps the embedded NUL bytes in the string. Only the two oversized streams,
// 200000 bytes with no tab and 70000 line feeds, lead the server to close the client.
const TBadClientCase kBadClients[] = {
    {"Garbage", std::string("\x00\xFF\xFE garbage \x01\x02", 14) + "\t\t\t\t\t\t\t\t\t\t", false},
    {"ShortMessage", "a\tb\tc\td\te\t", false},
    {"Huge", std::string(200000, 'x'), true},
    {"HugeWithLineFeeds", std::string(70000, '\n'), true},
    {"HalfMessage", "7\t3\tREQ_", false},
};

class BadClientTest : public SimServerTest, public testing::WithParamInterface<TBadClientCase> {};

TEST_P(BadClientTest, OtherClientsAreStillServed) {
  auto referee = Identified("6");
  {
    TSimTestClient bad(FServer.Port());
    try {
      bad.SendRaw(GetParam().Bytes);
    } catch (const asio::system_error&) {
      // The server may close the connection while the bytes are still being written.
    }
    // For clients that are kept, 100 ms must pass without the connection closing, so WaitClosed
    // returns false.
    EXPECT_EQ(bad.WaitClosed(GetParam().Dropped ? 2000ms : 100ms), GetParam().Dropped);
    // Leaving abruptly is part of the case.
  }
  // A fresh client and the referee both get PONG after the bad client left, so the server kept
  // serving.
  TSimTestClient other(FServer.Port());
  other.Send("G", "PING_TCP", "PING_REQUEST", "46000.5", "4");
  EXPECT_TRUE(other.WaitFor("PONG", 2000ms));
  referee->Send("6", "PING_TCP", "PING_REQUEST", "46000.5", "4");
  EXPECT_TRUE(referee->WaitFor("PONG", 2000ms));
}

INSTANTIATE_TEST_SUITE_P(Clients, BadClientTest, testing::ValuesIn(kBadClients),
                         [](const auto& testInfo) { return std::string(testInfo.param.Name); });

TEST_F(SimServerTest, MessagesSplitAcrossWritesAreFramed) {
  TSimTestClient client(FServer.Port());
  // The string holds two complete messages of five fields each. Sending them one byte per write
  // checks that framing follows the tab-separated fields, not the writes.
  const std::string two = "6\t3\tSET_CLIENT_TYPE\t6\t1234\tG\t4\tPING_TCP\tPING_REQUEST\t1\t";
  for (char c : two) client.SendRaw(std::string(1, c));
  EXPECT_TRUE(client.WaitFor("SET_MATCHSTATUS"));
  EXPECT_TRUE(client.WaitFor("PONG"));
}

}  // namespace
