// Taps of a coach on the main window with the real bench screens: a tap meant for one screen
// never lands on the next.

#include <QTest>

#include "bench/BenchWindowFixture.h"
#include "bench/TFBenchScouting.h"
#include "service/ServiceTestSupport.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFillRect.h"
#include "shell/TTapGuard.h"

namespace {

class BenchWindowTaps : public BenchWindowTest {
protected:
  void SetUp() override {
    BenchWindowTest::SetUp();
    Log = std::make_unique<TTestLog>();  // after the window, which chooses its own log folder
    Main->resize(TFMain::kDesignWidth, TFMain::kDesignHeight);
    Main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Main.get()));
    // The client area, as the start-up timers leave it once the menu is gone.
    Main->findChild<QWidget*>(QStringLiteral("OutClient"))->show();
  }
  void TearDown() override {
    BenchWindowTest::TearDown();
    TTapGuard::Instance().Reset();
    Log.reset();
  }

  TFBenchScouting* Bench() const {
    return dynamic_cast<TFBenchScouting*>(Main->OpenScreen(TScreenKind::BenchScouting));
  }
  QPoint CentreOf(const QWidget* control) const {
    return control->mapTo(Main.get(), control->rect().center());
  }
  void Tap(const QWidget* control) {
    QTest::mouseClick(Main->windowHandle(), Qt::LeftButton, {}, CentreOf(control));
  }
  int ChallengesSent() const {
    int count = 0;
    for (const std::string& message : Log->Sent()) {
      if (message.find("\tREQ_VC\t") != std::string::npos) ++count;
    }
    return count;
  }

  std::unique_ptr<TTestLog> Log;
};

TEST_F(BenchWindowTaps, DoubleTapOnConfirmSendsOneChallengeAndKeepsTheReasons) {
  MatchStatus = msSet;
  MatchTeamSX.VC_Enabled = true;
  VCReasons = {"1 NET TOUCH", "2 BALL IN", "3 BALL OUT", "4 ANTENNA", "5 FOOT FAULT", "6 BLOCK"};
  Main->UpdateConfig(TRVMessage{});
  TFBenchScouting* bench = Bench();
  ASSERT_NE(bench, nullptr);
  bench->TimerResizeTimer();
  TTapGuard::Instance().Reset();  // the coach has looked at the screen for a while
  Tap(bench->BtChallenge);
  ASSERT_FALSE(bench->RectService->isHidden());
  TTapGuard::Instance().Reset();  // and at the panel

  QTest::mouseDClick(Main->windowHandle(), Qt::LeftButton, {}, CentreOf(bench->BtCOnfirm));
  FlushDeletes();
  EXPECT_EQ(ChallengesSent(), 1);
  EXPECT_NE(Main->OpenScreen(TScreenKind::ChallengeType), nullptr) << "the reasons wait";
  EXPECT_TRUE(Log->Contains("Tap ignored: the screen under it has just changed"));
}

}  // namespace
