#pragma once
// Shared set-up of the line-up and starting-six screen tests: a fresh match state with a log of
// its own, the bench tests' recording screen host, a real match service whose sent messages
// are read back from the log, and the screen hosted as the main window hosts it.

#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

#include "bench/BenchScreenFixture.h"
#include "court/TCampo.h"
#include "court/TCampoPlayer.h"
#include "court/TRoster.h"

// A player of a team list.
inline TMatchPlayer P(const std::string& number, bool foreign = false, bool under = false) {
  TMatchPlayer player = newPlayer(number);
  player.foreign = foreign;
  player.under = under;
  return player;
}

// The token with that shirt number on the roster, or on the left half of the court; none when
// there is none.
inline TCampoPlayer* TokenOf(const TRoster& roster, const std::string& number) {
  for (int i = 0; i < roster.getListSize(); ++i) {
    TCampoPlayer* token = roster.getPlayer(i);
    if (token != nullptr && token->Numero() == QString::fromStdString(number)) return token;
  }
  return nullptr;
}

inline TCampoPlayer* TokenOf(const TCampo& court, const std::string& number) {
  for (int i = 0; i < court.SlotCount_SX(); ++i) {
    TCampoPlayer* token = court.getPlayerSX(i);
    if (token != nullptr && token->Numero() == QString::fromStdString(number)) return token;
  }
  return nullptr;
}

// The match state of a bench tablet on the left side (team "1" is its own), between sets, and
// the screen under test hosted as the main window hosts it.
class TBenchScreenTest : public TWithQtApp, public TMatchStateTest {
protected:
  void SetUp() override {
    TMatchStateTest::SetUp();
    Settings.App_Active = 0;
    Settings.Team_Position = 0;
    MatchStatus = msInterval;
    Service.IdRVBenchConnection1->SetClientType("7");
    // Panels that a previous test opened or withdrew guard no tap of this one.
    TTapGuard::Instance().Reset();
    Parent.resize(600, 900);
    Parent.show();
  }
  void TearDown() override {
    // The screens free themselves on close, as in the main window.
    qDeleteAll(Parent.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
    QCoreApplication::processEvents();
    TMatchStateTest::TearDown();
  }

  // Own team "1" with these players.
  static void OwnPlayers(const std::vector<TMatchPlayer>& players) {
    MatchTeamSX.clearPlayers();
    for (const TMatchPlayer& player : players) MatchTeamSX.addPlayer(player);
  }

  // Hosts a screen the way the main window does: a child of the client area, sized to it,
  // shown, then initialised.
  template <class TScreenClass>
  TScreenClass* Host() {
    auto* screen = new TScreenClass(Window, &Parent);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->setGeometry(Parent.rect());
    screen->show();
    screen->init();
    return screen;
  }

  std::vector<std::string> Sent() const { return Log.Sent(); }

  // A finger on the control's centre, through the shown window: a hidden, covered or disabled
  // control takes no tap.
  void TapThroughWindow(QWidget* control) {
    ASSERT_NE(control, nullptr);
    QTest::mouseClick(Parent.windowHandle(), Qt::LeftButton, {},
                      control->mapTo(&Parent, control->rect().center()));
  }

  TQueueUiThread Ui;
  TRecordingMainWindow MainPort;
  TFServiceForm Service{MainPort, Ui};
  TRecordingHost Window{&Service};
  QWidget Parent;
};
