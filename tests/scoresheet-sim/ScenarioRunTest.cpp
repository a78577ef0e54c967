// Scenarios run by the server: sends, expectations, uploads and the exit code.
#include "ScenarioRunner.h"

#include <gtest/gtest.h>

#include "SimServerRunner.h"
#include "SimTestClient.h"

namespace {

using namespace std::chrono_literals;

// The scenario text is written to a file by WriteScenario, and the server is given that file's
// path. Each test therefore starts a server that plays its own script from the start, while every
// other option keeps its default.
TSimOptions WithScenario(const std::string& text) {
  TSimOptions options = TSimServerRunner::Defaults();
  options.ScenarioFile = WriteScenario(text).string();
  return options;
}

TEST(ScenarioRun, SendsWaitsForMessagesAndExits) {
  // The lines play in order. In the send lines, the escapes \t and \x3B become a tab and ';', as
  // the check on Content1 "1 Net;2 Out" bears out. The last expectation ends in *, and the client
  // answers that field with 0.5.
  TSimServerRunner server(WithScenario(
      "client 5000\n"
      "send 0 all 3\\t1\\tSET_TO_STATUS\\t1\\t2\n"
      "expect 5000 REQ_TO 2\n"
      "send 10 last <MSG>3\\t\\tSET_VC_REASONS\\t1 Net\\x3B2 Out\\t\n"
      "expect 5000 SET_TESTSPEEDCONNECTION T1 *\n"
      "exit 0\n"));
  TSimTestClient client(server.Port());
  const auto status = client.WaitFor("SET_TO_STATUS");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->Destination, "1");
  EXPECT_EQ(status->Content2, "2");
  // The greeting came first: scenarios keep the automatic answers unless told otherwise.
  EXPECT_EQ(client.Seen.front().find("SET_PASSWORD"), 3u);
  // "REQ_TO 1" does not meet the expectation "REQ_TO 2", so the scenario keeps waiting and the
  // next send is held back. Only the following REQ_TO 2 lets the script go on.
  client.Send("7", "REQ_TO", "1");  // no match for "REQ_TO 2": waits on
  client.Send("7", "REQ_TO", "2");
  const auto reasons = client.WaitFor("SET_VC_REASONS");
  ASSERT_TRUE(reasons);
  EXPECT_EQ(reasons->Content1, "1 Net;2 Out");
  // The send line carried its own <MSG> prefix, and the line arrives starting with it.
  EXPECT_EQ(client.Seen.back().rfind("<MSG>3\t", 0), 0u);
  client.Send("7", "SET_TESTSPEEDCONNECTION", "T1", "0.5");
  EXPECT_EQ(server.WaitExit(5000ms), 0);
}

TEST(ScenarioRun, ExpectationMetBeforeItsStepStillCounts) {
  TSimServerRunner server(WithScenario(
      "client 5000\n"
      "wait 200\n"
      "expect 100 REQ_SUB\n"
      "exit 4\n"));
  TSimTestClient client(server.Port());
  // The request arrives during "wait 200", before the 100 ms expectation is even reached. The
  // expectation still passes, so a message received before its step counts, and "exit 4" then
  // gives exit code 4.
  client.Send("8", "REQ_SUB", "1", "S;1;2;\v");
  EXPECT_EQ(server.WaitExit(5000ms), 4);
}

TEST(ScenarioRun, TimedOutExpectationExitsWithTwo) {
  TSimServerRunner server(WithScenario("expect 50 REQ_TO\nexit 0\n"));
  EXPECT_EQ(server.WaitExit(5000ms), TScenarioRunner::TimeOutExitCode);
  EXPECT_NE(server.StopAndTrace().find("scenario line 1 timed out"), std::string::npos);
}

TEST(ScenarioRun, AutomaticAnswersCanBeSwitchedOff) {
  TSimServerRunner server(WithScenario(
      "auto all off\n"
      "client 5000\n"
      "expect 5000 REQ_TO\n"
      "send 0 all 3\\t7\\tDONE\\t\\t\n"));
  TSimTestClient client(server.Port());
  // With automatic answers on, this ping would get a PONG and the REQ_TO would get ACK_TO. Here
  // neither is sent.
  client.Send("7", "PING_TCP", "PING_REQUEST", "1", "4");
  client.Send("7", "REQ_TO", "1");
  const auto done = client.WaitFor("DONE");
  ASSERT_TRUE(done);
  EXPECT_EQ(client.Seen.size(), 1u) << client.Seen.front();  // no greeting, PONG or ACK_TO
}

TEST(ScenarioRun, RequestsLogsAndWaitsForTheUpload) {
  TSimServerRunner server(WithScenario(
      "client 5000\n"
      "logs last\n"
      "upload 5000 Application.log\n"
      "close all\n"
      "exit 0\n"));
  TSimTestClient client(server.Port());
  // "logs last" asks the last client for its logs, and Content2 carries the port to upload to.
  // "upload" then waits for Application.log on that port before "close all" and the exit.
  const auto request = client.WaitFor("REQUEST_LOGS");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->Content2, std::to_string(server.LogPort()));
  SendBytesTo(server.LogPort(), UploadBlock("Application.log", "Referee Log by 1", "log text"));
  EXPECT_TRUE(client.WaitClosed(5000ms));
  EXPECT_EQ(server.WaitExit(5000ms), 0);
}

TEST(ScenarioRun, NamedCommandsPlayTheirFlow) {
  TSimServerRunner server(WithScenario(
      "client 5000\n"
      "expect 5000 SET_CLIENT_TYPE 7\n"
      "set start\n"
      "expect 5000 REQ_VC\n"
      "challenge expire 7\n"
      "countdown start 45\n"
      "match end\n"
      "exit 0\n"));
  // Each named command sends a fixed set of messages to the bench. "set start" gives match status
  // 2, and the REQ_VC makes it 7. "challenge expire 7" expires that challenge and returns status
  // 2. "match end" gives status 3.
  auto bench = ConnectIdentified(server.Port(), "7");
  ASSERT_TRUE(bench->WaitFor("SET_MATCHSTATUS", "2"));
  bench->Send("7", "REQ_VC", "3974400000000,1", "");
  EXPECT_TRUE(bench->WaitFor("SET_MATCHSTATUS", "7"));
  const auto expired = bench->WaitFor("SET_CHALLENGE_EXPIRED");
  ASSERT_TRUE(expired);
  EXPECT_EQ(expired->Destination, "7");
  EXPECT_TRUE(bench->WaitFor("SET_MATCHSTATUS", "2"));
  EXPECT_TRUE(bench->WaitFor("START_COUNTDOWN", "45"));
  EXPECT_TRUE(bench->WaitFor("SET_MATCHSTATUS", "3"));
  EXPECT_EQ(server.WaitExit(5000ms), 0);
}

TEST(ScenarioRun, BadScenarioFileIsRefusedAtOpen) {
  // A send line whose delay is not a number and a scenario file that does not exist both make the
  // runner's constructor throw. The fault shows before any client is served.
  EXPECT_THROW(TSimServerRunner(WithScenario("send soon all x\n")), std::runtime_error);
  TSimOptions missing = TSimServerRunner::Defaults();
  missing.ScenarioFile = "/nonexistent/scenario.txt";
  EXPECT_THROW(TSimServerRunner{missing}, std::runtime_error);
}

}  // namespace
