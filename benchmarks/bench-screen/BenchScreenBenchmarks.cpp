// The bench screen's costs on a connected bench tablet in a set:
//   - UpdateUI after a status line, painting excluded (the screen is redrawn after every
//     processed server line, with its log lines on disk);
//   - the main window's refresh after a status line with the whole window painted at
//     1080 x 1920;
//   - a tap on TIME OUT, then Confirm: the time until the request's bytes reach the server.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "base/Log.h"
#include "base/QueueUiThread.h"
#include "bench/BenchScreens.h"
#include "bench/TFBenchScouting.h"
#include "model/MatchState.h"
#include "model/RVMessage.h"
#include "service/ServiceForm.h"
#include "shell/SettingsStore.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFMain.h"
#include "shell/UpdateAppActivity.h"
#include "../IdleHosts.h"

namespace {

// Two status lines that change what the bench screen shows.
const std::string kStatusLines[] = {"3\t\tSET_MATCHSTATUS\t2\t0\n", "3\t\tSET_MATCHSTATUS\t5\t8\n"};
const std::string kStateLines[] = {
    "3\t1\tSET_TO_STATUS\t1\t2\n",
    "3\t1\tSET_VC_STATUS\t0\t2\n",
    "3\t1\tSET_SUB_STATUS\t2\t6\t7-3;8-4\n",
    "3\t\tSET_ACTIVE_BUTTONS\ttrue;true;true;true\t\n",
};

// A log folder of the run's own; the log is written as in the program.
struct TLogFolder {
  TLogFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ravelo-bench-screen-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) Folder = pattern;
    LogPath = Folder.string();
  }
  ~TLogFolder() {
    std::error_code error;
    std::filesystem::remove_all(Folder, error);
  }
  // Keeps the log small, outside the timing.
  void Trim() {
    std::error_code error;
    std::filesystem::remove(Folder / "Application.log", error);
  }
  std::filesystem::path Folder;
};

void BenchTeamState() {
  ResetMatchState();
  Settings.App_Active = 0;
  Settings.Team_Position = 0;
  Settings.MinNationalWithoutLibero = 3;
  Settings.MinNationalWithLiberoNational = 4;
  for (int i = 1; i <= 14; ++i) {
    TMatchPlayer player = newPlayer(std::to_string(i));
    player.position_on_court = i <= 6 ? i : 0;
    player.foreign = i % 4 == 0;
    MatchTeamSX.addPlayer(player);
  }
  MatchTeamSX.SestettoInCampo = "1,2,3,4,5,6";
}

void BM_BenchUpdateUI(benchmark::State& state) {
  TLogFolder log;
  BenchTeamState();
  TQueueUiThread ui;
  TIdleMainWindow window;
  TFServiceForm service(window, ui);
  for (const std::string& line : kStateLines) service.elaboraComandoRV(line);
  TIdleScreenHost host(&service);
  TFBenchScouting screen(host, nullptr);
  screen.resize(600, 900);

  std::size_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    service.elaboraComandoRV(kStatusLines[n++ % 2]);
    if ((n & 0xFF) == 0) log.Trim();
    state.ResumeTiming();
    screen.UpdateUI();
  }
}

// Counts the paint events of a widget: proof that the figure includes painting.
class TPaintCounter : public QObject {
public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return false;
  }
  std::int64_t Paints = 0;
};

void BM_MainWindowPainted(benchmark::State& state) {
  TLogFolder log;
  const auto settings = log.Folder / "settings";
  std::filesystem::create_directories(settings);
  SetSettingsFolder(settings.string());
  SetActivityServiceUrl("http://127.0.0.1:9");
  TScreenRegistry screens;
  RegisterBenchScreens(screens);
  TFMain mainWindow(std::move(screens));
  mainWindow.resize(1080, 1920);
  mainWindow.show();
  // The start timer's work: the regions laid out, the client area shown.
  Settings.IPADDressServer1 = "127.0.0.1";
  Settings.PortServer1 = "50120";
  mainWindow.TimerStartAppTimer();
  BenchTeamState();  // after the main window has read its settings
  ConnectionState = 0;
  PasswordReceived = true;
  ConnectedTeamReceived = true;
  MatchStatus = msSet;
  TRVMessage messages[2];
  DecodeMessage(kStatusLines[0], messages[0]);
  DecodeMessage(kStatusLines[1], messages[1]);
  mainWindow.UpdateConfig(messages[0]);  // opens the bench screen
  // The screen's first tick shows its content.
  const auto benchScreens = mainWindow.findChildren<TFBenchScouting*>();
  if (benchScreens.size() != 1) {
    state.SkipWithError("the bench screen did not open");
    return;
  }
  benchScreens.front()->TimerResizeTimer();
  if (!benchScreens.front()->BtTimeOut->isVisible()) {
    state.SkipWithError("the bench screen is not shown");
    return;
  }
  QApplication::processEvents();
  TPaintCounter counter;
  benchScreens.front()->BtTimeOut->installEventFilter(&counter);

  std::size_t n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    MatchStatus = n % 2 == 0 ? msSet : msRally;
    if ((++n & 0xFF) == 0) log.Trim();
    state.ResumeTiming();
    mainWindow.UpdateConfig(messages[n % 2]);
    mainWindow.repaint();
  }
  state.counters["button_paints_per_refresh"] =
      static_cast<double>(counter.Paints) / static_cast<double>(std::max<std::size_t>(n, 1));
  SetSettingsFolder("");
  SetActivityServiceUrl("");
}

// A listening socket on the loopback; the benchmark reads what the tablet writes.
class TWireListener {
public:
  TWireListener() {
    FListen = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(FListen, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(FListen, 1);
    socklen_t length = sizeof address;
    ::getsockname(FListen, reinterpret_cast<sockaddr*>(&address), &length);
    FPort = ntohs(address.sin_port);
  }
  ~TWireListener() {
    if (FClient >= 0) ::close(FClient);
    ::close(FListen);
  }
  int Port() const { return FPort; }
  void Accept() { FClient = ::accept(FListen, nullptr, nullptr); }
  // Reads until text has arrived (anything before it is dropped); false when the peer closed.
  bool WaitFor(const std::string& text) {
    char buffer[4096];
    while (FReceived.find(text) == std::string::npos) {
      const ssize_t n = ::recv(FClient, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      FReceived.append(buffer, static_cast<std::size_t>(n));
    }
    FReceived.clear();
    return true;
  }

private:
  int FListen = -1;
  int FClient = -1;
  int FPort = 0;
  std::string FReceived;
};

void BM_TimeOutToWire(benchmark::State& state) {
  TLogFolder log;
  BenchTeamState();
  TQueueUiThread ui;
  TIdleMainWindow window;
  TFServiceForm service(window, ui);
  service.IdRVBenchConnection1->SetClientType("7");
  TWireListener listener;
  service.IdRVBenchConnection1->SetIPAddress("127.0.0.1");
  service.IdRVBenchConnection1->SetPort(listener.Port());
  service.IdRVBenchConnection1->Connect();
  listener.Accept();
  while (service.IdRVBenchConnection1->ConnectionStatus() != csCONNECTED) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  MatchStatus = msSet;
  TIdleScreenHost host(&service);
  TFBenchScouting screen(host, nullptr);

  std::size_t n = 0;
  for (auto _ : state) {
    PendingTORequest = 0;
    MatchTeamSX.TimeOut_used = 0;
    MatchTeamSX.TimeOut_requested = 0;
    screen.UpdateUI();
    if ((++n & 0xFF) == 0) log.Trim();
    screen.BtTimeOut->Click();
    const auto tapped = std::chrono::steady_clock::now();
    screen.BtCOnfirm->Click();
    if (!listener.WaitFor("REQ_TO\t1\t")) {
      state.SkipWithError("the connection closed");
      break;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - tapped).count());
  }
  service.IdRVBenchConnection1->Disconnect();
}

}  // namespace

BENCHMARK(BM_BenchUpdateUI)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_MainWindowPainted)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TimeOutToWire)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
