// UpdateConfig with the header refresh, as it runs after every received line on a connected
// bench tablet whose bench screen is open. The screen itself does nothing, so the figure is
// the main window's own share.

#include <filesystem>
#include <string>

#include <QApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "model/MatchState.h"
#include "model/RVMessage.h"
#include "shell/ScreenPort.h"
#include "shell/SettingsStore.h"
#include "shell/TFMain.h"
#include "shell/UpdateAppActivity.h"

namespace {

class TIdleScreen : public QWidget, public TScreen {
public:
  explicit TIdleScreen(QWidget* parent) : QWidget(parent) {}
  QWidget* Widget() override { return this; }
  void init() override {}
  void UpdateUI() override {}
};

TRVMessage Line(const std::string& text) {
  TRVMessage message;
  DecodeMessage(text, message);
  return message;
}

void BM_UpdateConfig(benchmark::State& state, const std::string& line) {
  const auto folder = std::filesystem::temp_directory_path() / "ravelo-bench-shell";
  std::filesystem::create_directories(folder);
  SetSettingsFolder(folder.string());
  SetActivityServiceUrl("http://127.0.0.1:9");
  ResetMatchState();

  TScreenRegistry screens;
  screens.Register(TScreenKind::BenchScouting,
                   [](TScreenHost&, QWidget* parent) { return new TIdleScreen(parent); });
  TFMain mainWindow(std::move(screens));
  mainWindow.resize(600, 1000);
  mainWindow.show();

  Settings.App_Active = 0;
  ConnectionState = 0;
  PasswordReceived = true;
  ConnectedTeamReceived = true;
  MatchStatus = msSet;
  const TRVMessage message = Line(line);
  mainWindow.UpdateConfig(message);  // opens the bench screen once

  for (auto _ : state) {
    mainWindow.UpdateConfig(message);
  }
  QApplication::processEvents();
}

}  // namespace

BENCHMARK_CAPTURE(BM_UpdateConfig, SetCurrentScore, std::string("3\t\tSET_CURRENT_SCORE\t1;14;1\t0;12;0\n"))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UpdateConfig, SetToStatus, std::string("3\t1\tSET_TO_STATUS\t1\t2\n"))
    ->Unit(benchmark::kMicrosecond);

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
