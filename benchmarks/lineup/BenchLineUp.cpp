// The line-up screen's costs between sets on a bench tablet, at 1080 x 1920, with its log
// lines on disk and the foreign-player rule active:
//   - Initialize: roster, court and libero tokens rebuilt from a full match state (14 players,
//     two liberi, six players remembered in their zones);
//   - UpdateUI: the refresh after every processed server line (foreign-player warning);
//   - a tap on a roster player: placed in the free zone, and the next tap takes him off.
// Painting is left to the event loop and not measured.

#include <filesystem>
#include <set>
#include <string>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "base/Log.h"
#include "bench/TFLineUp.h"
#include "court/TCampoPlayer.h"
#include "court/TRoster.h"
#include "model/MatchState.h"
#include "../IdleHosts.h"

namespace {

void FullMatchState() {
  const auto folder = std::filesystem::temp_directory_path() / "ravelo-bench-lineup";
  std::filesystem::create_directories(folder);
  LogPath = folder.string();
  ResetMatchState();
  Settings.App_Active = 0;
  Settings.Team_Position = 0;
  Settings.MinNationalWithoutLibero = 3;
  Settings.MinNationalWithLiberoNational = 4;
  MatchStatus = msInterval;
  MatchTeamSX.teamName = "Ravelo Volley";
  const std::set<std::string> foreign{"3", "5", "8", "11"};
  for (const char* number : {"1", "3", "4", "5", "7", "8", "9", "10", "11", "12", "13", "14",
                             "15", "17"}) {
    TMatchPlayer player = newPlayer(number);
    player.foreign = foreign.count(number) != 0;
    MatchTeamSX.addPlayer(player);
  }
  MatchTeamSX.PlayerList[6].RoleType = rtCaptain;
  MatchTeamSX.addLibero(newPlayer("13"));
  MatchTeamSX.addLibero(newPlayer("17"));
}

// The screen as the main window hosts it, with six players entered.
struct TLineUpScreen {
  TLineUpScreen() {
    FullMatchState();
    window.resize(1080, 1920);
    window.show();
    screen = new TFLineUp(host, &window);
    screen->setGeometry(window.rect());
    screen->show();
    screen->GiocatoriInCampo = {"4", "3", "7", "5", "10", "12"};
    screen->init();
    QApplication::processEvents();
  }
  TCampoPlayer* RosterToken(const QString& number) const {
    for (int i = 0; i < screen->Roster->getListSize(); ++i)
      if (screen->Roster->getPlayer(i)->Numero() == number) return screen->Roster->getPlayer(i);
    return nullptr;
  }

  TIdleScreenHost host;
  QWidget window;
  TFLineUp* screen = nullptr;
};

void BM_Initialize(benchmark::State& state) {
  TLineUpScreen lineUp;
  for (auto _ : state) {
    lineUp.screen->Initialize();
  }
  QApplication::processEvents();
}

void BM_UpdateUI(benchmark::State& state) {
  TLineUpScreen lineUp;
  for (auto _ : state) {
    lineUp.screen->UpdateUI();
  }
  QApplication::processEvents();
}

void BM_RosterTap(benchmark::State& state) {
  TLineUpScreen lineUp;
  TCampoPlayer* token = lineUp.RosterToken(QStringLiteral("12"));
  token->Click();  // off the court: five players, one free zone
  for (auto _ : state) {
    token->Click();
  }
  QApplication::processEvents();
}

}  // namespace

BENCHMARK(BM_Initialize)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdateUI)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RosterTap)->Unit(benchmark::kMicrosecond);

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
