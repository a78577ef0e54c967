// The substitution entry at its real size (1080 x 1920) with a full match state: twelve
// players, two liberi, two substitutions done and two prepared. Initialize rebuilds the court,
// the roster and the prepared pairs (as after every SET_SUB_STATUS or rotation); UpdateUI is the
// refresh after every other received line; a pairing tap is a court player then a bench player
// chosen and the pair undone again, so that every iteration starts from the same state.
// Painting is excluded (the screen is not shown): the figures are the screen's own work and
// the posted events it causes.

#include <memory>
#include <string>

#include <QApplication>
#include <QMetaObject>

#include <benchmark/benchmark.h>

#include "bench/TFSubStitution.h"
#include "court/TCampo.h"
#include "court/TCampoPlayer.h"
#include "court/TRoster.h"
#include "model/MatchState.h"
#include "../IdleHosts.h"

namespace {

TMatchPlayer Player(const std::string& number, int position, bool foreign = false) {
  TMatchPlayer player = newPlayer(number);
  player.position_on_court = position;
  player.foreign = foreign;
  return player;
}

void FullMatchState() {
  ResetMatchState();
  Settings.Team_Position = 0;
  Settings.MinNationalWithoutLibero = 3;
  Settings.MinNationalWithLiberoNational = 4;
  MatchStatus = msSet;
  TMatchTeam& team = MatchTeamSX;
  team.teamName = "Ravelo Volley";
  const char* six[] = {"14", "4", "7", "9", "10", "12"};
  for (int position = 1; position <= 6; ++position) {
    team.PlayerList.push_back(Player(six[position - 1], position));
  }
  for (const char* number : {"1", "3", "5", "8", "11", "15"}) {
    team.PlayerList.push_back(Player(number, 0, number[0] != '1'));
  }
  team.PlayerList[2].SubsByLibero = true;
  team.PlayerList[2].SubsByLiberoNumber = "13";
  team.LiberiList = {newPlayer("13"), newPlayer("17")};
  team.Substitution_recap = "14-1;1-14";
  team.Substitution_used = 2;
  TSubstitution first = newSubstitution();
  first.num_in = "3";
  first.num_out = "9";
  first.ColorIndex = 0;
  TSubstitution second = newSubstitution();
  second.num_in = "5";
  second.num_out = "10";
  second.ColorIndex = 1;
  team.requestSubstitutionList = {first, second};
}

TCampoPlayer* Token(TFSubStitution& screen, bool court, const QString& number) {
  if (court) {
    for (int slot = 0; slot < screen.Sestetti->SlotCount_SX(); ++slot) {
      TCampoPlayer* token = screen.Sestetti->getPlayerSX(slot);
      if (token && token->Numero() == number) return token;
    }
    return nullptr;
  }
  for (int index = 0; index < screen.Roster->getListSize(); ++index) {
    TCampoPlayer* token = screen.Roster->getPlayer(index);
    if (token && token->Numero() == number) return token;
  }
  return nullptr;
}

struct TOpenScreen {
  TOpenScreen() {
    FullMatchState();
    Screen = std::make_unique<TFSubStitution>(Host);
    Screen->resize(1080, 1920);
    Screen->init();
    QMetaObject::invokeMethod(&Screen->TimerResize, "timeout");
  }
  TIdleScreenHost Host;
  std::unique_ptr<TFSubStitution> Screen;
};

void BM_Initialize(benchmark::State& state) {
  TOpenScreen open;
  for (auto _ : state) {
    open.Screen->Initialize();
    // What the event loop does next is part of the rebuild: the roster's old tokens go, the
    // posted events are delivered (the screen is not shown, so nothing is painted).
    QCoreApplication::sendPostedEvents();
  }
}
BENCHMARK(BM_Initialize)->Unit(benchmark::kMicrosecond);

void BM_UpdateUI(benchmark::State& state) {
  TOpenScreen open;
  for (auto _ : state) {
    open.Screen->UpdateUI();
    QCoreApplication::sendPostedEvents();
  }
}
BENCHMARK(BM_UpdateUI)->Unit(benchmark::kMicrosecond);

void BM_PairingTap(benchmark::State& state) {
  TOpenScreen open;
  TCampoPlayer* court = Token(*open.Screen, true, QStringLiteral("12"));
  TCampoPlayer* bench = Token(*open.Screen, false, QStringLiteral("8"));
  if (!court || !bench) {
    state.SkipWithError("players 12 and 8 not found");
    return;
  }
  for (auto _ : state) {
    court->Click();
    bench->Click();
    QCoreApplication::sendPostedEvents();
    state.PauseTiming();
    bench->Click();  // undone, for the next round
    QCoreApplication::sendPostedEvents();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PairingTap)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
