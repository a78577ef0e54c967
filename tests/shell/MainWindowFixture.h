#pragma once
// A main window for tests: settings in a temporary folder, the activity report pointed at a
// closed port, the match service's calls recorded instead of reaching a network, and every
// screen kind registered with a recording stand-in.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTest>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include "model/MatchState.h"
#include "shell/QtTestApp.h"
#include "shell/ScreenPort.h"
#include "shell/SettingsStore.h"
#include "shell/TFMain.h"
#include "shell/TTapGuard.h"
#include "shell/UpdateAppActivity.h"

// What the stand-in screens were asked, in order: "<kind>.<operation>".
inline std::vector<std::string>& ScreenCalls() {
  static std::vector<std::string> calls;
  return calls;
}

// Runs inside a stand-in screen's UpdateUI (a screen that asks for another screen).
inline std::function<void(TScreenKind)>& OnScreenUpdate() {
  static std::function<void(TScreenKind)> hook;
  return hook;
}

class TStandInScreen : public QWidget, public TScreen {
public:
  TStandInScreen(TScreenKind kind, QWidget* parent) : QWidget(parent), FKind(kind) {
    setObjectName(QString::fromLatin1(ScreenKindName(kind)));
  }
  QWidget* Widget() override { return this; }
  void init() override { Record("init"); }
  void UpdateUI() override {
    Record("UpdateUI");
    if (OnScreenUpdate()) {
      OnScreenUpdate()(FKind);
    }
  }
  void LoadStrings() override { Record("LoadStrings"); }
  void Initialize() override { Record("Initialize"); }
  void DisableTimers() override { Record("DisableTimers"); }

private:
  void Record(const char* operation) {
    ScreenCalls().push_back(std::string(ScreenKindName(FKind)) + "." + operation);
  }
  TScreenKind FKind;
};

inline TScreenRegistry StandInScreens() {
  TScreenRegistry screens;
  for (TScreenKind kind : {TScreenKind::BenchScouting, TScreenKind::LineUp,
                           TScreenKind::Substitutions, TScreenKind::RefereeScouting,
                           TScreenKind::EndMatch, TScreenKind::StartingSix,
                           TScreenKind::ChallengeType}) {
    screens.Register(kind, [kind](TScreenHost&, QWidget* parent) {
      return new TStandInScreen(kind, parent);
    });
  }
  return screens;
}

// The main window with the match service's network side recorded.
class TRecordingMain : public TFMain {
public:
  using TFMain::TFMain;

  std::string ClientType() const override { return FClientType; }
  void SetClientType(const std::string& value) override { FClientType = value; }
  void ConnectServer() override { ++Connects; }
  void RetryServerConnection() override { ++Retries; }
  void DisconnectServer() override {
    ++Disconnects;
    ConnectionState = -99;
  }
  void SendClientIdentification(bool withUnique) override {
    Identifications.push_back(withUnique);
  }

  int Connects = 0;
  int Retries = 0;
  int Disconnects = 0;
  std::vector<bool> Identifications;
  std::string FClientType = "G";
};

inline void FireTimer(QObject* owner, const char* name) {
  auto* timer = owner->findChild<QTimer*>(QString::fromLatin1(name));
  ASSERT_NE(timer, nullptr) << name;
  QMetaObject::invokeMethod(timer, "timeout");
}

// Shows every mode of the main window's message box in turn, with two servers configured, and
// runs check after each; the box is closed at the end.
inline void ShowEveryMessageBox(TFMain& main, const std::function<void(const char*)>& check) {
  Settings.IPADDressServer1 = "10.0.0.1";
  Settings.PortServer1 = "50120";
  Settings.IPADDressServer2 = "10.0.0.2";
  Settings.PortServer2 = "50120";
  main.ShowDeviceDisconnected();
  check("device disconnected");
  main.AskToExit();
  check("exit question");
  main.ShowAppTooOld();
  check("too old");
  main.ForceExitUnavailableFeature();
  check("unavailable feature");
  main.ShowWarningInSubstitutions();
  check("substitution warning");
  Settings.Campo_Invertito = true;
  main.ShowSidesSwitchedNotice();
  check("sides switched");
  Settings.Campo_Invertito = false;
  main.LbOkClick();
}

inline void FlushDeletes() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    TestApp();
    FFolder = std::filesystem::temp_directory_path() /
              ("ravelo-mainwin-" + std::to_string(::getpid()) + "-" + std::to_string(++FCounter));
    std::filesystem::create_directories(FFolder);
    SetSettingsFolder(FFolder.string());
    SetActivityServiceUrl("http://127.0.0.1:9");
    ResetMatchState();
    ClientIdentSent = false;
    InvertedAtLineUp = false;
    ScreenCalls().clear();
    OnScreenUpdate() = nullptr;
    // The screens a previous test hosted guard no tap of this one.
    TTapGuard::Instance().Reset();
    Main = std::make_unique<TRecordingMain>(StandInScreens());
  }

  void TearDown() override {
    Main.reset();
    FlushDeletes();
    OnScreenUpdate() = nullptr;
    SetSettingsFolder("");
    SetActivityServiceUrl("");
    std::error_code error;
    std::filesystem::remove_all(FFolder, error);
  }

  // A connected bench (or referee) tablet, as the server's first lines leave it.
  void Connected(int appActive) {
    Settings.App_Active = appActive;
    ConnectionState = 0;
  }

  // The bench screen asks for the end of the match from its own UpdateUI, as the real one does.
  void BenchScreenEndsTheMatch() {
    OnScreenUpdate() = [this](TScreenKind kind) {
      if (kind == TScreenKind::BenchScouting) {
        Main->StartEndMatch();
      }
    };
  }

  bool Called(const std::string& call) const {
    for (const std::string& c : ScreenCalls()) {
      if (c == call) {
        return true;
      }
    }
    return false;
  }

  std::unique_ptr<TRecordingMain> Main;
  std::filesystem::path FFolder;
  static inline int FCounter = 0;
};

// The main window shown at its design size, for taps and focus.
class ShownMainWindowTest : public MainWindowTest {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Main->resize(TFMain::kDesignWidth, TFMain::kDesignHeight);
    Main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Main.get()));
  }
};
