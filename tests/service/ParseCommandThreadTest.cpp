/*
 * Tests the worker that queues received text lines, paces them and runs each one on the
 * user-interface thread through the service, which reports to a recording main window. Each test
 * builds a queued user-interface thread, a window, a service bound to both and a parser bound to
 * the same thread, with the global match state reset before and after. The tests cover order and
 * pacing, dropping lines when there is no service, going on after a decoding error, and stopping
 * or destroying the parser from the user-interface thread while the worker waits on it.
 */
#include "service/ParseCommandThread.h"

#include <gtest/gtest.h>

#include <future>

#include "base/QueueUiThread.h"
#include "model/MatchState.h"
#include "service/ServiceForm.h"
#include "service/ServiceTestSupport.h"
#include "WaitFor.h"

namespace {

using namespace std::chrono_literals;

class ParseCommandThread : public ::testing::Test {
protected:
  void SetUp() override { ResetMatchState(); }
  void TearDown() override {
    // The parser stops before the state is reset, so no worker line can write the match state
    // after the reset. Because it is declared last, the parser is also the first member destroyed.
    Parser.Stop();
    ResetMatchState();
  }

  int UpdateConfigCount() const {
    int n = 0;
    // A call counts when its recorded text starts with "UpdateConfig ", which is one per line the
    // service turned into a configuration update.
    for (const std::string& call : Window.Calls()) n += call.rfind("UpdateConfig ", 0) == 0;
    return n;
  }

  TTestLog Log;
  TQueueUiThread Ui;
  TRecordingMainWindow Window;
  TFServiceForm Service{Window, Ui};
  TParseCommandThread Parser{Ui};
};

TEST_F(ParseCommandThread, LinesOfABurstRunInOrderOnTheUiThreadAtThePace) {
  struct TRun {
    std::string command;
    bool onUiThread;
    std::chrono::steady_clock::time_point at;
  };
  std::vector<TRun> runs;  // written on the user-interface thread only
  Window.OnUpdateConfig = [&](const TRVMessage& mess) {
    runs.push_back({mess.Command, Ui.IsUiThread(), std::chrono::steady_clock::now()});
  };
  EXPECT_EQ(Parser.Pace(), 20ms);
  Parser.SetService(&Service);
  Parser.Start();
  Parser.ParseMessage(Line({"3", "1", "SET_TO_STATUS", "1", "3"}));
  Parser.ParseMessage(Line({"3", "1", "SET_VC_STATUS", "1", "2"}));
  Parser.ParseMessage("PONG");
  Parser.ParseMessage(Line({"3", "1", "SET_SUB_STATUS", "2;6"}));
  // The count is three because the PONG line produces no update.
  ASSERT_TRUE(WaitFor([&] { return UpdateConfigCount() == 3; }));

  std::vector<TRun> seen;
  // runs is also read on the user-interface thread, so the copy cannot race with the callback.
  ASSERT_TRUE(Ui.RunAndWait([&] { seen = runs; }));
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].command, "SET_TO_STATUS");
  EXPECT_EQ(seen[1].command, "SET_VC_STATUS");
  EXPECT_EQ(seen[2].command, "SET_SUB_STATUS");
  for (const TRun& run : seen) EXPECT_TRUE(run.onUiThread);
  // Each line waits one pace after the previous line's turn.
  EXPECT_GE(seen[1].at - seen[0].at, 20ms);
  // The dropped PONG line took its turn as well.
  EXPECT_GE(seen[2].at - seen[1].at, 40ms);
  ASSERT_TRUE(Ui.RunAndWait([] {
    // These values come from the last fields of the SET_TO_STATUS and SET_SUB_STATUS lines.
    EXPECT_EQ(MatchTeamSX.TimeOut_max, 3);
    EXPECT_EQ(MatchTeamSX.Substitution_used, 2);
  }));
}

TEST_F(ParseCommandThread, WithoutServiceLinesAreDroppedAndLogged) {
  Parser.SetPace(1ms);
  Parser.Start();
  Parser.ParseMessage(Line({"3", "1", "SET_TO_STATUS", "1", "3"}));
  // The critical-error entry appears once the line leaves the queue with no service to run it.
  ASSERT_TRUE(WaitFor([&] { return Log.Contains("SERVICE CRITICAL ERROR"); }));
  EXPECT_EQ(Parser.Pending(), 0u);
  EXPECT_EQ(UpdateConfigCount(), 0);
}

TEST_F(ParseCommandThread, AnErrorIsLoggedAndTheNextLineRuns) {
  Parser.SetPace(1ms);
  Parser.SetService(&Service);
  Parser.Start();
  // The colour field ends in a malformed hex-coded name, so decoding throws after the plain name
  // was stored.
  Parser.ParseMessage(Line({"3", "1", "SET_TEAM_NAME", "Plain", "1;2;\x0f" "2zz"}));
  Parser.ParseMessage(Line({"3", "1", "SET_TO_STATUS", "1", "3"}));
  ASSERT_TRUE(WaitFor([&] { return UpdateConfigCount() == 1; }));
  EXPECT_EQ(Window.Calls().back(), "UpdateConfig SET_TO_STATUS");
  bool errorLogged = false;
  // The worker logs the thrown error with an "Error " prefix and goes on to the next line.
  for (const std::string& line : Log.Lines()) errorLogged |= line.rfind("Error ", 0) == 0;
  EXPECT_TRUE(errorLogged);
  ASSERT_TRUE(Ui.RunAndWait([] { EXPECT_EQ(MatchTeamSX.teamName, "Plain"); }));
}

TEST_F(ParseCommandThread, StopOnTheUiThreadWhileTheWorkerWaitsThereReturnsAtOnce) {
  Parser.SetService(&Service);
  Parser.Start();
  std::promise<void> stopped;
  Ui.Post([&] {
    // This runs inside a posted task, so the user-interface thread stays busy and the worker's
    // request to run the line there cannot start before Stop returns.
    Parser.ParseMessage(Line({"3", "1", "SET_TO_STATUS", "1", "3"}));
    // Once the line has left the queue the worker is waiting for this very thread.
    ASSERT_TRUE(WaitFor([&] { return Parser.Pending() == 0; }));
    Parser.Stop();
    stopped.set_value();
  });
  ASSERT_EQ(stopped.get_future().wait_for(10s), std::future_status::ready);

  Parser.Stop();  // off the user-interface thread: waits for the worker
  EXPECT_EQ(UpdateConfigCount(), 0);  // the line met a stopped parser and was dropped
  // A parser that has been stopped does not start again.
  Parser.Start();
  EXPECT_FALSE(Parser.Started());
}

TEST_F(ParseCommandThread, StopOnTheUiThreadWithAnIdleWorkerJoinsIt) {
  Parser.Start();
  EXPECT_TRUE(Parser.Started());
  ASSERT_TRUE(Ui.RunAndWait([&] { Parser.Stop(); }));
  EXPECT_FALSE(Parser.Started());
  // With the worker gone, new lines stay in the queue.
  Parser.ParseMessage("3\t1\tSET_TO_STATUS\t1");  // queued, never run
  EXPECT_EQ(Parser.Pending(), 1u);
}

TEST_F(ParseCommandThread, DestroyedOnTheUiThreadWhileTheWorkerWaitsThere) {
  // The wrapper outlives the parser, so it can still count the abandoned worker's calls to the
  // user-interface thread.
  TCountingUiThread counting(Ui);
  auto parser = std::make_unique<TParseCommandThread>(counting);
  parser->SetService(&Service);
  parser->Start();
  std::promise<void> destroyed;
  Ui.Post([&] {
    parser->ParseMessage(Line({"3", "1", "SET_TO_STATUS", "1", "3"}));
    ASSERT_TRUE(WaitFor([&] { return parser->Pending() == 0; }));
    parser.reset();
    destroyed.set_value();
  });
  ASSERT_EQ(destroyed.get_future().wait_for(10s), std::future_status::ready);
  // The abandoned worker ends by itself once the user-interface thread reaches its line.
  ASSERT_TRUE(WaitFor([&] { return counting.Calls() == 1 && counting.InFlight() == 0; }));
  EXPECT_EQ(UpdateConfigCount(), 0);
}

}  // namespace
