// The referee screen's UpdateUI after a rotation or a score line, as the main window runs it
// after every received command: alone (painting excluded), and as the whole window does it
// at 1080 x 1920 (UpdateConfig, then every pixel of the window painted).

#include <filesystem>
#include <string>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "model/MatchState.h"
#include "model/RVMessage.h"
#include "referee/RefereeScreens.h"
#include "referee/TFRefereeScouting.h"
#include "shell/ScreenPort.h"
#include "shell/SettingsStore.h"
#include "shell/TFMain.h"
#include "shell/UpdateAppActivity.h"
#include "../IdleHosts.h"

namespace {

void FillTeam(TMatchTeam& team, const std::string& name, int firstNumber) {
  team.teamName = name;
  team.clearPlayers();
  for (int k = 0; k < 12; ++k) {
    TMatchPlayer player = newPlayer(std::to_string(firstNumber + k));
    player.position_on_court = k < 6 ? k + 1 : 0;
    player.foreign = k % 4 == 0;
    team.addPlayer(player);
  }
  team.SestettoInCampo = "";
  for (int k = 0; k < 6; ++k) team.SestettoInCampo += (k ? "," : "") + std::to_string(firstNumber + k);
}

void SetUpMatch() {
  ResetMatchState();
  FillTeam(MatchTeamSX, "Ravelo Volley", 1);
  FillTeam(MatchTeamDX, "Zurich Lakers", 21);
  Settings.SetInCorso = "2";
  Settings.ScoreSX = "14";
  Settings.ScoreDX = "12";
  Settings.ActiveFunctionality = "BENCH REFEREE";
  Settings.MinNationalWithoutLibero = 3;
  Settings.MinNationalWithLiberoNational = 4;
  MatchStatus = msRally;
  MatchStatusInfo = 8;
}

// One game rotation of team 1: every player moves one position on.
void Rotate() {
  for (TMatchPlayer& player : MatchTeamSX.PlayerList) {
    if (player.position_on_court > 0) player.position_on_court = player.position_on_court % 6 + 1;
  }
  MatchTeamSX.inBattuta = !MatchTeamSX.inBattuta;
  MatchTeamDX.inBattuta = !MatchTeamSX.inBattuta;
}

void Score(int point) { Settings.ScoreSX = std::to_string(point % 25); }

void BM_UpdateUI(benchmark::State& state, bool rotation) {
  SetUpMatch();
  TIdleScreenHost host;
  TFRefereeScouting screen(host, nullptr);
  screen.resize(1080, 1920);
  screen.show();
  screen.UpdateUI();
  QApplication::processEvents();
  int step = 0;
  for (auto _ : state) {
    rotation ? Rotate() : Score(++step);
    screen.UpdateUI();
  }
  QApplication::processEvents();
}

void RunEventLoop(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

TRVMessage Line(const std::string& text) {
  TRVMessage message;
  DecodeMessage(text, message);
  return message;
}

void BM_WholeWindow(benchmark::State& state, bool rotation) {
  const auto folder = std::filesystem::temp_directory_path() / "ravelo-bench-referee";
  std::filesystem::create_directories(folder);
  SetSettingsFolder(folder.string());
  SetActivityServiceUrl("http://127.0.0.1:9");
  TScreenRegistry screens;
  RegisterRefereeScreens(screens);
  TFMain mainWindow(std::move(screens));
  mainWindow.resize(1080, 1920);
  mainWindow.show();
  // The window lays out its regions on its start timer; a server is known, so no settings
  // panel covers the screen.
  Settings.IPADDressServer1 = "127.0.0.1";
  Settings.PortServer1 = "50120";
  RunEventLoop(1500);
  // The start sizes the window to the screen: the tablet's size again, and the match.
  mainWindow.resize(1080, 1920);
  const TSettings server = Settings;
  SetUpMatch();
  Settings.IPADDressServer1 = server.IPADDressServer1;
  Settings.PortServer1 = server.PortServer1;
  Settings.App_Active = 1;
  ConnectionState = 0;
  PasswordReceived = true;
  ConnectedTeamReceived = true;
  const TRVMessage message =
      Line(rotation ? "3\t1\tSET_CURRENT_ROTATIONS\t1;2;3;4;5;6;\n"
                    : "3\t\tSET_CURRENT_SCORE\t1;14;1\t0;12;0\n");
  mainWindow.UpdateConfig(message);  // opens the referee screen
  RunEventLoop(700);                  // its first update, on its resize timer
  QImage pixels(mainWindow.size(), QImage::Format_ARGB32_Premultiplied);
  int step = 0;
  for (auto _ : state) {
    rotation ? Rotate() : Score(++step);
    mainWindow.UpdateConfig(message);
    QPainter painter(&pixels);
    mainWindow.render(&painter);
  }
  // RAVELO_BENCH_PICTURE=<file.png> keeps the last picture, to see what was painted.
  if (const QString picture = qEnvironmentVariable("RAVELO_BENCH_PICTURE"); !picture.isEmpty()) {
    pixels.save(picture);
  }
  QApplication::processEvents();
}

}  // namespace

BENCHMARK_CAPTURE(BM_UpdateUI, Rotation, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UpdateUI, Score, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_WholeWindow, Rotation, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_WholeWindow, Score, false)->Unit(benchmark::kMillisecond);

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
