// The service against the substitute score-sheet server over 127.0.0.1.
#include "service/ServiceForm.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <sstream>
#include <thread>

#include "SimServer.h"
#include "base/QueueUiThread.h"
#include "model/MatchState.h"
#include "service/ParseCommandThread.h"
#include "service/ServiceTestSupport.h"
#include "WaitFor.h"

namespace {

using namespace std::chrono_literals;

// One tablet: main window, parsing thread and service, as the shell wires them.
struct TTablet {
  TTablet(TUiThread& ui, const std::string& clientType) : Parser(ui), Service(Window, ui) {
    Window.OnParseMessage = [this](const std::string& line) { Parser.ParseMessage(line); };
    Parser.SetPace(1ms);
    Parser.SetService(&Service);
    Parser.Start();
    Service.IdRVBenchConnection1->SetClientType(clientType);
  }
  // The parser stops first, so that no line runs while the service goes; the service goes
  // next, so that its connection no longer hands lines to the parser.
  ~TTablet() { Parser.Stop(); }

  TRecordingMainWindow Window;
  TParseCommandThread Parser;
  TFServiceForm Service;
};

class Loopback : public ::testing::Test {
protected:
  void SetUp() override {
    std::signal(SIGPIPE, SIG_IGN);
    ResetMatchState();
    std::filesystem::create_directory(Uploads);
  }

  // Starts the server with a scenario; the default one leaves the tests to drive it. prepare
  // sets up the server's match before it serves.
  void StartServer(const std::string& scenario = "# the tests drive the server themselves\n",
                   const std::function<void(TSimServer&)>& prepare = nullptr,
                   std::uint16_t port = 0) {
    WriteFileText(Log.Folder() / "test.scenario", scenario);
    TSimOptions options;
    options.Port = port;
    options.LogPort = 0;
    options.UploadDir = Uploads.string();
    options.SpeedTestEveryMs = 0;
    options.ScenarioFile = (Log.Folder() / "test.scenario").string();
    Server = std::make_unique<TSimServer>(options, ServerOutput);
    std::string error;
    ASSERT_TRUE(Server->Open(error)) << error;
    if (prepare) prepare(*Server);
    ServerThread = std::thread([this] { Server->Run(); });

    ASSERT_TRUE(Ui.RunAndWait([this] {
      Settings.IPADDressServer1 = "127.0.0.1";
      Settings.PortServer1 = std::to_string(Server->Port());
      Settings.Password_Edited_Server1 = "1234";
    }));
  }

  void TearDown() override {
    Tablets.clear();
    if (Server) Server->Stop();
    if (ServerThread.joinable()) ServerThread.join();
    ResetMatchState();
  }

  static void WriteFileText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }

  TTablet& Connect(const std::string& clientType) {
    Tablets.push_back(std::make_unique<TTablet>(Ui, clientType));
    TTablet& tablet = *Tablets.back();
    EXPECT_TRUE(Ui.RunAndWait([&] { tablet.Service.Connetti_Server(); }));
    EXPECT_TRUE(WaitFor([&] { return tablet.Window.Called("UpdateConfig SET_PASSWORD"); }))
        << "server:\n" << ServerOutput.str() << "log:\n" << LogText();
    return tablet;
  }

  std::string LogText() const {
    std::string text;
    for (const std::string& line : Log.Lines()) text += line + "\n";
    return text;
  }

  // The server's teams switched, so that the right bench holds team "1"; the tablets in the
  // mode given, on the right side.
  void StartSwitchedServer(std::int32_t appActive) {
    StartServer("# the tests drive the server themselves\n",
                [](TSimServer& server) { server.Match().Inverted = true; });
    ASSERT_TRUE(Ui.RunAndWait([appActive] {
      Settings.App_Active = appActive;
      Settings.Team_Position = 1;
    }));
  }

  // Identifies the tablet and waits for the match state, whose status comes last.
  void IdentifyAndWaitForTheState(TTablet& tablet) {
    Identify(tablet);
    ASSERT_TRUE(WaitFor([&] { return tablet.Window.Called("UpdateConfig SET_MATCHSTATUS"); }));
  }

  // As the side choice or the password prompt does once the password is known.
  void Identify(TTablet& tablet) {
    EXPECT_TRUE(Ui.RunAndWait([&] {
      tablet.Service.SendBenchCommand(bcClientType);
      tablet.Service.SendBenchCommand(bcClientUnique);
    }));
  }

  // Something read on the user-interface thread, where the match state lives.
  template <class T>
  T OnUi(const std::function<T()>& read) {
    T value{};
    EXPECT_TRUE(Ui.RunAndWait([&] { value = read(); }));
    return value;
  }

  TTestLog Log;
  std::filesystem::path Uploads = Log.Folder() / "uploads";
  std::ostringstream ServerOutput;
  std::unique_ptr<TSimServer> Server;
  std::thread ServerThread;
  TQueueUiThread Ui;
  std::vector<std::unique_ptr<TTablet>> Tablets;
};

TEST_F(Loopback, RefereeIdentifiesWithTheTeamPasswordAndReceivesTheMatch) {
  StartServer();
  TTablet& referee = Connect("6");
  EXPECT_TRUE(referee.Window.Called("ShowWaitDialog Connecting to|127.0.0.1:" +
                                    std::to_string(Server->Port())));
  ASSERT_TRUE(WaitFor([&] { return referee.Window.Called("DisplayToast Connected."); }));
  EXPECT_EQ(OnUi<std::string>([] { return Settings.Team_Password; }), "1234");
  EXPECT_TRUE(OnUi<bool>([] { return PasswordReceived; }));
  EXPECT_EQ(OnUi<std::int32_t>([] { return ConnectionState; }), 0);

  Identify(referee);
  ASSERT_TRUE(WaitFor([&] { return referee.Window.Called("UpdateConfig SET_TEAM_LIST"); }));
  EXPECT_FALSE(OnUi<bool>([] { return MatchTeamSX.PlayerList.empty(); }));
  const std::vector<std::string> sent = Log.Sent();
  EXPECT_NE(std::find(sent.begin(), sent.end(), Wire({"6", "3", "SET_CLIENT_TYPE", "6", "1234"})),
            sent.end());
}

TEST_F(Loopback, BenchWithAWrongPasswordIsAskedForIt) {
  StartServer();
  ASSERT_TRUE(Ui.RunAndWait([] { Settings.Password_Edited_Server1 = "0000"; }));
  TTablet& bench = Connect("7");
  Identify(bench);
  EXPECT_TRUE(bench.Window.Called("AskTeamPassword"));
  for (const std::string& sent : Log.Sent()) EXPECT_EQ(sent.find("SET_CLIENT_TYPE"), std::string::npos);

  // The user types the right password.
  ASSERT_TRUE(Ui.RunAndWait([&] {
    Settings.Password_Edited_Server1 = "1234";
    bench.Service.SendBenchCommand(bcClientType);
  }));
  ASSERT_TRUE(WaitFor([&] { return bench.Window.Called("UpdateConfig SET_TEAM_LIST"); }));
}

// The tablets of one test share the process's match state, so what a bench does with its lines
// is checked with the bench as the only identified client: no referee can have done it.
TEST_F(Loopback, BenchAloneTakesItsSideAndCountsItsTimeOut) {
  StartSwitchedServer(0);
  TTablet& bench = Connect("8");
  IdentifyAndWaitForTheState(bench);
  EXPECT_TRUE(bench.Window.Called("UpdateConfig SET_HOMEORGUEST_TEAM"));
  EXPECT_TRUE(OnUi<bool>([] { return Settings.Campo_Invertito && IsMyTeamSX(); }));
  EXPECT_TRUE(OnUi<bool>([] { return Settings.Connected_DX && !Settings.Connected_SX; }));
  const std::int32_t used = OnUi<std::int32_t>([] { return MatchTeamSX.TimeOut_used; });
  const std::int32_t otherUsed = OnUi<std::int32_t>([] { return MatchTeamDX.TimeOut_used; });

  bench.Window.Clear();
  ASSERT_TRUE(Ui.RunAndWait([&] { bench.Service.SendBenchCommand(bcTimeOut); }));
  ASSERT_TRUE(WaitFor([&] { return bench.Window.Called("UpdateConfig ACK_TO"); }));
  EXPECT_TRUE(OnUi<bool>([] { return TOAcked && RequestAcked; }));
  // The new status follows the acknowledgement, for this bench's team only.
  ASSERT_TRUE(WaitFor([&] { return OnUi<bool>([&] { return MatchTeamSX.TimeOut_used == used + 1; }); }));
  EXPECT_EQ(OnUi<std::int32_t>([] { return MatchTeamSX.TimeOut_requested; }), 0);
  EXPECT_EQ(OnUi<std::int32_t>([] { return MatchTeamDX.TimeOut_used; }), otherUsed);
  EXPECT_FALSE(bench.Window.Called("UpdateConfig REQ_TO"));
}

// A bench's request reaches the referee, and only the referee; the referee takes its court
// side from the server's position command.
TEST_F(Loopback, BenchRequestReachesTheRefereeOnly) {
  StartSwitchedServer(1);
  TTablet& referee = Connect("6");
  IdentifyAndWaitForTheState(referee);
  EXPECT_TRUE(referee.Window.Called("UpdateConfig SET_CURRENT_POSITION"));
  EXPECT_TRUE(OnUi<bool>([] { return Settings.Campo_Invertito; }));
  const std::string homeName = OnUi<std::string>([] { return MatchTeamSX.teamName; });

  TTablet& bench = Connect("8");
  IdentifyAndWaitForTheState(bench);
  ASSERT_TRUE(Ui.RunAndWait([&] { bench.Service.SendBenchCommand(bcTimeOut); }));
  ASSERT_TRUE(WaitFor([&] { return referee.Window.Called("UpdateConfig REQ_TO"); }));
  ASSERT_TRUE(WaitFor([&] { return bench.Window.Called("UpdateConfig ACK_TO"); }));
  EXPECT_FALSE(bench.Window.Called("UpdateConfig REQ_TO"));
  EXPECT_FALSE(referee.Window.Called("UpdateConfig ACK_TO"));
  // The right bench holds team "1" on a switched court.
  EXPECT_TRUE(OnUi<bool>([] { return BenchRequestDX.to_request && NewRequestReceived; }));
  EXPECT_EQ(OnUi<std::string>([] { return BenchRequestDX.to_request_text; }), homeName);
  EXPECT_FALSE(OnUi<bool>([] { return BenchRequestSX.to_request; }));
}

// The scorer's PC goes away and comes back: a request the coach was told was not sent never
// reaches it, while the tablet identifies again; asked again, the request arrives once.
TEST_F(Loopback, RequestReportedNotSentIsNeverWrittenAfterTheServerIsBack) {
  StartServer();
  const std::uint16_t port = Server->Port();
  TTablet& bench = Connect("7");
  IdentifyAndWaitForTheState(bench);
  ASSERT_TRUE(Ui.RunAndWait([] { CurrentWindow = 4; }));

  Server->Stop();
  ServerThread.join();
  Server.reset();
  ASSERT_TRUE(WaitFor([&] { return bench.Window.Called("ShowDeviceDisconnected"); }, 10s))
      << LogText();

  std::string lost;
  ASSERT_TRUE(Ui.RunAndWait([&] {
    PendingTORequest = 1;
    bench.Service.SendBenchCommand(bcTimeOut);
    lost = Log.Sent().back();
    bench.Service.RequestNotSent("REQ_TO");  // the confirmation frame's "MESSAGE NOT SENT"
  }));
  EXPECT_NE(lost.find("\tREQ_TO\t"), std::string::npos) << lost;
  EXPECT_TRUE(Log.Contains("Request dropped, not written before its verdict: " + lost));

  ServerOutput.str("");
  StartServer("# the tests drive the server themselves\n", nullptr, port);
  bench.Window.Clear();
  ASSERT_TRUE(Ui.RunAndWait([&] { bench.Service.Connetti_Server(); }));
  ASSERT_TRUE(WaitFor([&] { return bench.Window.Called("UpdateConfig SET_MATCHSTATUS"); }))
      << LogText();
  ASSERT_TRUE(Ui.RunAndWait([&] {
    PendingTORequest = 1;
    bench.Service.SendBenchCommand(bcTimeOut);
  }));
  ASSERT_TRUE(WaitFor([&] { return bench.Window.Called("UpdateConfig ACK_TO"); }));
  Server->Stop();
  ServerThread.join();

  std::istringstream output(ServerOutput.str());
  int requests = 0;
  int identifications = 0;
  for (std::string line; std::getline(output, line);) {
    if (line.find("] << ") == std::string::npos) continue;
    if (line.find("REQ_TO") != std::string::npos) ++requests;
    if (line.find("SET_CLIENT_TYPE") != std::string::npos) ++identifications;
  }
  EXPECT_EQ(requests, 1) << ServerOutput.str();
  EXPECT_GE(identifications, 1) << ServerOutput.str();
}

TEST_F(Loopback, LogIsUploadedOnRequest) {
  StartServer("expect 10000 SET_CLIENT_TYPE 6\nlogs 6\n");
  TTablet& referee = Connect("6");
  Identify(referee);
  ASSERT_TRUE(WaitFor([&] { return referee.Window.Called("DisplayToast Ok"); }));
  EXPECT_TRUE(Log.Contains("Connection FileSendResult: Ok"));

  const std::filesystem::path uploaded = Uploads / "Application.log";
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(uploaded); }, 5s)) << ServerOutput.str();
  std::ifstream in(uploaded, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  EXPECT_NE(text.find("Enter elaboraComandoRV: "), std::string::npos);
  EXPECT_NE(text.find("REQUEST_LOGS"), std::string::npos);
}

}  // namespace
