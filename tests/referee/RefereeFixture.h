#pragma once
// The referee screen's tests: a log folder of their own, the one QApplication, a main window
// that only counts what the screen asks of it, and a shown screen at its design size.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <QApplication>
#include <QImage>

#include <unistd.h>

#include "base/Log.h"
#include "model/MatchState.h"
#include "referee/TFRefereeScouting.h"

namespace referee_test {

namespace fs = std::filesystem;

inline QApplication& TestApp() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
  static int argc = 1;
  static char name[] = "test_referee";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

inline std::string LogText() {
  std::ifstream file(fs::path(LogPath) / "Application.log");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class TLogFolder : public testing::Environment {
public:
  void SetUp() override {
    FFolder = fs::temp_directory_path() / ("ravelo-referee-test-" + std::to_string(getpid()));
    fs::create_directories(FFolder);
    LogPath = FFolder.string();
  }
  void TearDown() override {
    std::error_code error;
    fs::remove_all(FFolder, error);
  }

private:
  fs::path FFolder;
};

class TFakeHost : public TScreenHost {
public:
  void StartScouting() override {}
  void StartReferee() override {}
  void StartEndMatch() override { ++EndMatchAsked; }
  void StartLineUp() override {}
  void StartStartingSix() override {}
  void StartSubstitutions() override {}
  void StartChallengeType() override {}
  bool CloseCurrentWindow() override { return true; }
  void setTitolo() override {}
  void ShowConfirmationFrame(const std::string&, int) override {}
  void ShowWarningInSubstitutions() override {}
  void DisplayToast(const std::string&) override {}
  TFServiceForm* Service() override { return nullptr; }

  int EndMatchAsked = 0;
};

// A demo-like match: both teams with six players on court and a libero each.
inline void FillTeam(TMatchTeam& team, const std::string& name, int firstNumber) {
  team.teamName = name;
  team.clearPlayers();
  team.clearLiberi();
  std::string six;
  for (int k = 0; k < 6; ++k) {
    TMatchPlayer player = newPlayer(std::to_string(firstNumber + k));
    player.position_on_court = k + 1;
    team.addPlayer(player);
    six += (k ? "," : "") + player.number;
  }
  team.SestettoInCampo = six;
  TMatchPlayer libero = newPlayer(std::to_string(firstNumber + 10));
  libero.RoleType = rtLibero1;
  team.addLibero(libero);
}

class TRefereeScreenTest : public testing::Test {
protected:
  TRefereeScreenTest() {
    TestApp();
    ResetMatchState();
    FillTeam(MatchTeamSX, "HOME", 1);
    FillTeam(MatchTeamDX, "GUEST", 11);
    MatchStatus = msRally;
    MatchStatusInfo = 99999;
    Settings.SetInCorso = "2";
    Settings.ScoreSX = "15";
    Settings.ScoreDX = "12";
    Screen = std::make_unique<TFRefereeScouting>(Host, nullptr);
    Screen->MonotonicMs = [this] { return Now; };
    Screen->resize(600, 1000);
    Screen->show();
  }
  ~TRefereeScreenTest() override {
    Screen.reset();
    ResetMatchState();
  }

  // The screen's pixels; with RAVELO_SAVE_GRABS set to a folder, saved there for a look.
  QImage Grab(const QString& name) {
    const QImage image = Screen->grab().toImage();
    const QString folder = qEnvironmentVariable("RAVELO_SAVE_GRABS");
    if (!folder.isEmpty()) image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    return image;
  }

  TFakeHost Host;
  // The screen's monotonic clock, in milliseconds: tests move it on.
  std::int64_t Now = 5'000'000;
  std::unique_ptr<TFRefereeScouting> Screen;
};

}  // namespace referee_test
