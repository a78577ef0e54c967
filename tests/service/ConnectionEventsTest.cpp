/*
 * Checks that the service's connection events, raised on a thread of their own, are passed to the
 * user-interface thread rather than run on the raising thread, and what the main window and the
 * log then show. The fixture builds a recording main window, a queued user-interface thread and a
 * service over them. TUiBlocker keeps that thread busy, so a test can show that a handler returned
 * before any window call ran. RaiseOnConnectionThread runs one event on a new thread and reports
 * whether it returned within ten seconds. The tests cover connect, disconnect, refused and retried
 * connections, destruction with events still queued, and the order of events over many real
 * reconnections.
 */
#include "service/ServiceForm.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <thread>

#include "base/QueueUiThread.h"
#include "connection/TestServer.h"
#include "model/MatchState.h"
#include "service/ParseCommandThread.h"
#include "service/ServiceTestSupport.h"
#include "WaitFor.h"

namespace {

using namespace std::chrono_literals;

// Holds the user-interface thread busy until Release.
class TUiBlocker {
public:
  // Posts a task that marks the thread busy and then waits for Release; the constructor returns
  // only once that task has started, so anything posted afterwards queues behind it. atRelease
  // runs on the user-interface thread once released.
  explicit TUiBlocker(TUiThread& ui, std::function<void()> atRelease = nullptr) {
    ui.Post([this, atRelease = std::move(atRelease)] {
      std::unique_lock lock(FLock);
      FBusy = true;
      FWake.notify_all();
      FWake.wait(lock, [this] { return FReleased; });
      // The lock is dropped before atRelease, so the callback runs without holding FLock.
      lock.unlock();
      if (atRelease) atRelease();
    });
    std::unique_lock lock(FLock);
    FWake.wait(lock, [this] { return FBusy; });
  }
  void Release() {
    const std::lock_guard lock(FLock);
    FReleased = true;
    FWake.notify_all();
  }

private:
  std::mutex FLock;
  std::condition_variable FWake;
  bool FBusy = false;
  bool FReleased = false;
};

// Raises an event on a thread of its own, as the connection does; true when the handler
// returned while the user-interface thread was still busy.
bool RaiseOnConnectionThread(const std::function<void()>& event) {
  std::promise<void> returned;
  std::thread connection([&] {
    event();
    returned.set_value();
  });
  // Only the wait is bounded; the join still waits for the thread, which must finish before the
  // lambda's captured promise and event go out of scope.
  const bool prompt = returned.get_future().wait_for(10s) == std::future_status::ready;
  connection.join();
  return prompt;
}

class ConnectionEvents : public ::testing::Test {
protected:
  void SetUp() override { ResetMatchState(); }
  // The service goes before the match state is reset, so none of its work runs on cleared state.
  void TearDown() override {
    Service.reset();
    ResetMatchState();
  }

  TTestLog Log;
  TQueueUiThread Ui;
  TRecordingMainWindow Window;
  // Declared after Window and Ui, so it is built after them and destroyed before them.
  std::unique_ptr<TFServiceForm> Service = std::make_unique<TFServiceForm>(Window, Ui);
};

TEST_F(ConnectionEvents, ConnectedIsHandedToTheUiThreadWithoutWaitingForIt) {
  TUiBlocker blocker(Ui);
  // With the user-interface thread still held, the handler returns and no window call has happened
  // yet, so the work was queued, not done inline.
  EXPECT_TRUE(RaiseOnConnectionThread([&] { Service->IdRVBenchConnection1Connect(0, ""); }));
  EXPECT_TRUE(Window.Calls().empty());
  blocker.Release();
  ASSERT_TRUE(WaitFor([&] { return Window.Called("DisplayToast Connected."); }));
  ASSERT_TRUE(Ui.RunAndWait([] { EXPECT_EQ(ConnectionState, 0); }));
  EXPECT_TRUE(Log.Contains("Server Connected :50120"));
  EXPECT_TRUE(Log.Sent().empty());  // client type "G": no identification
}

TEST_F(ConnectionEvents, ReconnectedClientIdentifiesAgain) {
  Service->IdRVBenchConnection1->SetClientType("6");
  PasswordReceived = true;
  Settings.Team_Password = "pw";
  Settings.Password_Edited_Server1 = "pw";
  Settings.DeviceID = "D1";
  // Client type "6" with the password already received sends both identification frames, the
  // unique one tagged "reconnect".
  EXPECT_TRUE(RaiseOnConnectionThread([&] { Service->IdRVBenchConnection1Connect(5, ""); }));
  ASSERT_TRUE(WaitFor([&] { return Log.Sent().size() == 2; }));
  EXPECT_TRUE(Log.Contains("Send Set Client after connectionEvent..."));
  EXPECT_EQ(Log.Sent(), (std::vector<std::string>{Wire({"6", "3", "SET_CLIENT_TYPE", "6", "pw"}),
                                                  Wire({"6", "3", "SET_CLIENT_UNIQUE", "D1", "reconnect"})}));
}

struct TDisconnectCase {
  const char* name;
  bool tryingToReconnect;
  std::int32_t currentWindow;
  const char* cause;
  std::vector<std::string> calls;
};

// Lets gtest print a case by its name.
void PrintTo(const TDisconnectCase& c, std::ostream* out) { *out << c.name; }

// The toast is "Disconnected." plus the cause, except while reconnecting, where it is the
// unable-to-connect text. ShowDeviceDisconnected is added only when not reconnecting and
// CurrentWindow is 4; -1 (the menu) leaves it out.
const TDisconnectCase kDisconnectCases[] = {
    {"LostOnAScreen", false, 4, "Connection Closed Gracefully.",
     {"SetSignalImage -1", "SetAddressLabelColor FF808080",
      "DisplayToast Disconnected.Connection Closed Gracefully.", "ShowDeviceDisconnected"}},
    {"Reconnecting", true, 4, "Read timed out",
     {"SetSignalImage -1", "SetAddressLabelColor FF808080",
      "DisplayToast Unable to connect with the server."}},
    {"OnTheMenu", false, -1, "x",
     {"SetSignalImage -1", "SetAddressLabelColor FF808080", "DisplayToast Disconnected.x"}},
};

class Disconnected : public ConnectionEvents,
                     public ::testing::WithParamInterface<TDisconnectCase> {};

TEST_P(Disconnected, ReportsTheLoss) {
  const TDisconnectCase& c = GetParam();
  CurrentWindow = c.currentWindow;
  EXPECT_TRUE(RaiseOnConnectionThread(
      [&] { Service->IdRVBenchConnection1Disconnect(3, c.cause, c.tryingToReconnect); }));
  // Waits until at least as many calls have arrived as expected; the exact comparison below then
  // fails on any extra or different call.
  ASSERT_TRUE(WaitFor([&] { return Window.Calls().size() >= c.calls.size(); }));
  // ConnectionState is read on the user-interface thread, where the handler sets it.
  ASSERT_TRUE(Ui.RunAndWait([] { EXPECT_EQ(ConnectionState, -99); }));
  EXPECT_EQ(Window.Calls(), c.calls);
  EXPECT_TRUE(Log.Contains(std::string("Disconnect Event Verified") + c.cause));
}

INSTANTIATE_TEST_SUITE_P(ConnectionEvents, Disconnected, ::testing::ValuesIn(kDisconnectCases), TCaseName());

TEST_F(ConnectionEvents, CommunicationErrorAndFileResult) {
  EXPECT_TRUE(RaiseOnConnectionThread([&] { Service->IdRVBenchConnection1CommunicationErrorEvent("boom"); }));
  ASSERT_TRUE(WaitFor([&] { return Window.Called("DisplayToast Communication error."); }));
  EXPECT_TRUE(Log.Contains("CommunicationError boom"));

  EXPECT_TRUE(RaiseOnConnectionThread(
      [&] { Service->IdRVBenchConnection1FileSendResult(true, "Application.log", "Ok"); }));
  ASSERT_TRUE(WaitFor([&] { return Window.Called("DisplayToast Ok"); }));
  EXPECT_TRUE(Log.Contains("Connection FileSendResult: Ok"));

  Service->IdRVBenchConnection1LogRequest(1, "ignored");
  // Raised on the user-interface thread itself, the toast is already the last call when the
  // handler returns.
  ASSERT_TRUE(Ui.RunAndWait([&] {
    Service->IdRVBenchConnection1FileSendResult(false, "FILESOCKET_ERR", "Cannot connect to Socket");
    EXPECT_EQ(Window.Calls().back(), "DisplayToast Cannot connect to Socket");
  }));
}

TEST_F(ConnectionEvents, ReceivedLinesGoToTheMainWindow) {
  // Checked with no wait: the line reaches ParseMessage before the handler returns.
  RaiseOnConnectionThread([&] { Service->IdRVBenchConnection1CommandReceived("a\tb\tc\td"); });
  EXPECT_EQ(Window.Calls(), std::vector<std::string>{"ParseMessage a\tb\tc\td"});
}

// What the user reads when nothing listens on the server's port: the socket's own failure
// text, as a real refused connection gives it.
TEST_F(ConnectionEvents, RefusedConnectionIsUnableToConnect) {
  ASSERT_TRUE(Ui.RunAndWait([] {
    Settings.IPADDressServer1 = "127.0.0.1";
    Settings.PortServer1 = std::to_string(UnusedPort());
  }));
  ASSERT_TRUE(Ui.RunAndWait([&] { Service->Connetti_Server(); }));
  // rfind with position 0 tests for a prefix; the wait ends at the first toast.
  ASSERT_TRUE(WaitFor([&] { return Window.Calls().back().rfind("DisplayToast ", 0) == 0; }));
  EXPECT_EQ(Window.Calls().back(), "DisplayToast Unable to connect with the server.");
  EXPECT_FALSE(Window.Called("ShowDeviceDisconnected"));  // still on the menu
}

// The attempts a tablet makes by itself while it shows that it is disconnected: a failure
// changes nothing but the box (no wait panel, no toast); a success identifies the client
// again and tells the main window that the connection is back.
TEST_F(ConnectionEvents, QuietRetryShowsNothingUntilItSucceeds) {
  ASSERT_TRUE(Ui.RunAndWait([&] {
    Settings.IPADDressServer1 = "127.0.0.1";
    Settings.PortServer1 = std::to_string(UnusedPort());
    Settings.Team_Password = "pw";
    Settings.Password_Edited_Server1 = "pw";
    Settings.DeviceID = "D1";
    PasswordReceived = true;
    CurrentWindow = 4;
    Service->IdRVBenchConnection1->SetClientType("7");
    // The first retry targets a port with no listener, so it must fail quietly.
    Service->RetryConnection();
  }));
  ASSERT_TRUE(WaitFor([&] { return Window.Called("ShowDeviceDisconnected"); }));
  EXPECT_EQ(Window.Calls(), (std::vector<std::string>{"SetSignalImage -1", "SetAddressLabelColor FF808080",
                                                      "ShowDeviceDisconnected"}));
  EXPECT_TRUE(Log.Contains("Trying again to connect to 127.0.0.1:" + Settings.PortServer1));
  EXPECT_TRUE(Log.Contains("Still no server: Unable to connect with the server."));

  TTestServer server;
  ASSERT_TRUE(Ui.RunAndWait([&] {
    Settings.PortServer1 = std::to_string(server.Port());
    // The second retry targets a live test server.
    Service->RetryConnection();
  }));
  ASSERT_TRUE(WaitFor([&] { return Window.Called("ConnectionRestored"); }));
  ASSERT_TRUE(server.WaitForBytes(0, 1, 5s));
  ASSERT_TRUE(WaitFor([&] { return server.Received(0).find("SET_CLIENT_UNIQUE") != std::string::npos; }));
  // Identification must be the first thing written on the new connection, with the client type
  // then the password.
  EXPECT_EQ(server.Received(0).rfind(Wire({"7", "3", "SET_CLIENT_TYPE", "7", "pw"}), 0), 0u) << server.Received(0);
  ASSERT_TRUE(Ui.RunAndWait([] { EXPECT_EQ(ConnectionState, 0); }));
}

TEST_F(ConnectionEvents, DisconnectByUser) {
  PasswordReceived = true;
  ConnectedTeamReceived = true;
  // Called on the test thread and checked at once, so the disconnect and the flag resets complete
  // inside the call.
  Service->DisConnetti_Server();
  EXPECT_EQ(ConnectionState, -99);
  EXPECT_FALSE(PasswordReceived);
  EXPECT_FALSE(ConnectedTeamReceived);
  EXPECT_EQ(Window.Calls(), (std::vector<std::string>{"SetSignalImage -1", "SetAddressLabelColor FF808080"}));
  EXPECT_TRUE(Log.Contains("Disconnect Request From User"));
  EXPECT_TRUE(Log.Contains("Connection closed!"));
}

TEST_F(ConnectionEvents, ServiceDestroyedOnTheUiThreadDropsPendingEvents) {
  auto service = std::make_unique<TFServiceForm>(Window, Ui);
  // The blocker destroys this service on the user-interface thread when released, before the two
  // queued events get to run.
  TUiBlocker blocker(Ui, [&] { service.reset(); });
  EXPECT_TRUE(RaiseOnConnectionThread([&] { service->IdRVBenchConnection1Connect(0, ""); }));
  EXPECT_TRUE(RaiseOnConnectionThread([&] { service->IdRVBenchConnection1Disconnect(3, "x", false); }));
  // Both handlers returned and queued their work behind the blocker's task.
  EXPECT_EQ(Ui.QueuedCount(), 2u);
  blocker.Release();
  ASSERT_TRUE(Ui.RunAndWait([] {}));  // everything queued before has run
  // The queued events ran after the service was gone and touched no window.
  EXPECT_TRUE(Window.Calls().empty());
}

// --- Order on the user-interface thread ----------------------------------------------------

// Connection after connection, lost by the server and reconnected by the component, the
// user-interface thread sees each connected event, then that connection's lines, then its
// disconnected event, as a tablet wired like the program's main window does.
TEST(ConnectionEventOrder, EventsAndLinesReachTheUiThreadInTheOrderTheyHappened) {
  ResetMatchState();
  TTestLog log;
  TTestServer server;
  TQueueUiThread ui;
  TRecordingMainWindow window;
  TParseCommandThread parser(ui);
  auto service = std::make_unique<TFServiceForm>(window, ui);
  // Lines the main window receives go to the parsing thread, which then works with the service.
  window.OnParseMessage = [&](const std::string& line) { parser.ParseMessage(line); };
  parser.SetService(service.get());
  parser.Start();
  service->IdRVBenchConnection1->SetWaitingBeforeReconnection(1);
  ASSERT_TRUE(ui.RunAndWait([&] {
    Settings.IPADDressServer1 = "127.0.0.1";
    Settings.PortServer1 = std::to_string(server.Port());
    service->Connetti_Server();
  }));

  constexpr int kConnections = 12;
  constexpr int kLines = 4;
  std::vector<std::string> expected;
  std::string lastCommand;
  for (int connection = 0; connection < kConnections; ++connection) {
    // Accepts are counted over the whole test, so this waits for the component's next connection
    // after the last drop.
    ASSERT_TRUE(server.WaitForAccepted(connection + 1, 10s)) << connection;
    expected.push_back("DisplayToast Connected.");
    for (int k = 0; k < kLines; ++k) {
      lastCommand = "LINE_" + std::to_string(connection) + "_" + std::to_string(k);
      // Each line should reach the window as UpdateConfig with its command.
      server.SendLine(Line({"3", "", lastCommand, ""}));
      expected.push_back("UpdateConfig " + lastCommand);
    }
    // The server drops every connection but the last.
    if (connection + 1 < kConnections) {
      server.DropClients();
      expected.push_back("DisplayToast Disconnected.");
    }
  }
  // The last connection is ended by the user once its lines are in.
  ASSERT_TRUE(WaitFor([&] { return window.Called("UpdateConfig " + lastCommand); }));
  ASSERT_TRUE(ui.RunAndWait([&] { service->DisConnetti_Server(); }));
  expected.push_back("DisplayToast Disconnected.");

  // Only toasts and configuration updates are compared; signal image and label colour calls are
  // left out.
  auto seen = [&] {
    std::vector<std::string> calls;
    for (const std::string& call : window.Calls())
      if (call.rfind("DisplayToast ", 0) == 0 || call.rfind("UpdateConfig ", 0) == 0) calls.push_back(call);
    return calls;
  };
  EXPECT_TRUE(WaitFor([&] { return seen().size() >= expected.size(); }));
  EXPECT_EQ(seen(), expected);

  // The parser is stopped and unlinked before the service it points to is destroyed.
  parser.Stop();
  parser.SetService(nullptr);
  service.reset();
  ResetMatchState();
}

}  // namespace
