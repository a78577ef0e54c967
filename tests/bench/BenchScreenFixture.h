#pragma once
// What the bench screens' tests share: a screen host that records what it is asked, a real
// match service whose sent messages are read back from the log, and a fresh match state of a
// tablet on the left bench.

#include <string>
#include <vector>

#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include "base/QueueUiThread.h"
#include "model/MatchState.h"
#include "service/ServiceForm.h"
#include "service/ServiceTestSupport.h"
#include "shell/QtTestApp.h"
#include "shell/ScreenPort.h"
#include "shell/TTapGuard.h"

// Records every call as one text ("StartEndMatch", "ShowConfirmationFrame REQ_TO 4000").
class TRecordingHost : public TScreenHost {
public:
  explicit TRecordingHost(TFServiceForm* service) : FService(service) {}

  void StartScouting() override { Calls.push_back("StartScouting"); }
  void StartReferee() override { Calls.push_back("StartReferee"); }
  void StartEndMatch() override { Calls.push_back("StartEndMatch"); }
  void StartLineUp() override { Calls.push_back("StartLineUp"); }
  void StartStartingSix() override { Calls.push_back("StartStartingSix"); }
  void StartSubstitutions() override { Calls.push_back("StartSubstitutions"); }
  void StartChallengeType() override { Calls.push_back("StartChallengeType"); }
  bool CloseCurrentWindow() override {
    Calls.push_back("CloseCurrentWindow");
    return false;
  }
  void setTitolo() override {}
  void ShowConfirmationFrame(const std::string& request, int Timepermanenza) override {
    Calls.push_back("ShowConfirmationFrame " + request + " " + std::to_string(Timepermanenza));
  }
  void ShowWarningInSubstitutions() override { Calls.push_back("ShowWarningInSubstitutions"); }
  void DisplayToast(const std::string& infoMessage) override {
    Calls.push_back("DisplayToast " + infoMessage);
  }
  TFServiceForm* Service() override { return FService; }

  std::vector<std::string> Calls;

private:
  TFServiceForm* FService;
};

// A left-bench tablet (client "7", own team MatchTeamSX) with a match service that sends into
// the log.
class BenchScreenTest : public TMatchStateTest {
protected:
  void SetUp() override {
    TMatchStateTest::SetUp();
    TestApp();
    Settings.App_Active = 0;
    Settings.Team_Position = 0;
    Service.IdRVBenchConnection1->SetClientType("7");
    // Panels that a previous test opened or withdrew guard no tap of this one.
    TTapGuard::Instance().Reset();
  }

  // The messages the service sent, as they went on the wire.
  std::vector<std::string> Sent() const { return Log.Sent(); }

  static void Fire(QTimer& timer) { QMetaObject::invokeMethod(&timer, "timeout"); }

  TQueueUiThread Ui;
  TRecordingMainWindow Window;
  TFServiceForm Service{Window, Ui};
  TRecordingHost Host{&Service};
};

inline TMatchPlayer Player(const char* number, int position, bool foreign = false) {
  TMatchPlayer player = newPlayer(number);
  player.position_on_court = position;
  player.foreign = foreign;
  return player;
}

inline TSubstitution Sub(const char* in, const char* out) {
  TSubstitution sub = newSubstitution();
  sub.num_in = in;
  sub.num_out = out;
  return sub;
}
