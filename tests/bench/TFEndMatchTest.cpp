/*
 * Tests how the main window swaps between the bench scouting screen and the end-of-match screen as
 * match statuses arrive, and checks the end screen's text in Chinese. Receive sets the status,
 * passes an empty message to Main through UpdateConfig and flushes pending deletes. A replaced
 * screen is then gone before Bench or EndMatch asks Main which screen is open.
 */
#include "bench/TFEndMatch.h"

#include <QLabel>

#include "base/Translate.h"
#include "bench/BenchWindowFixture.h"
#include "bench/TFBenchScouting.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFillRect.h"

namespace {

// The main window with the real bench screens: how a bench tablet goes from the bench screen
// to the end of the match and back.
class BenchNavigation : public BenchWindowTest {
protected:
  void Receive(TMatchStatusType status) {
    MatchStatus = status;
    Main->UpdateConfig(TRVMessage{});
    // Without the flush, a screen that was already replaced could still be found.
    FlushDeletes();
  }

  TFBenchScouting* Bench() const {
    // dynamic_cast gives null when the screen returned is of another kind or is null.
    return dynamic_cast<TFBenchScouting*>(Main->OpenScreen(TScreenKind::BenchScouting));
  }
  TFEndMatch* EndMatch() const {
    return dynamic_cast<TFEndMatch*>(Main->OpenScreen(TScreenKind::EndMatch));
  }
};

TEST_F(BenchNavigation, MatchEndReplacesTheBenchScreenUntilANewMatch) {
  Receive(msSet);
  TFBenchScouting* bench = Bench();
  ASSERT_NE(bench, nullptr);
  bench->BtTimeOut->Click();  // a confirmation panel left open
  ASSERT_FALSE(bench->RectService->isHidden());

  Receive(msMatchEnd);
  EXPECT_EQ(Bench(), nullptr);
  ASSERT_NE(EndMatch(), nullptr);
  EXPECT_EQ(EndMatch()->Label1->text(), "THE MATCH IS OVER");
  EXPECT_EQ(CurrentWindow, 8);

  TFEndMatch* end = EndMatch();
  Receive(msMatchEnd);
  EXPECT_EQ(EndMatch(), end) << "further commands leave it in place";

  Receive(msNotStarted);
  EXPECT_EQ(EndMatch(), nullptr);
  ASSERT_NE(Bench(), nullptr);
  EXPECT_EQ(CurrentWindow, 4);
  EXPECT_TRUE(Bench()->RectService->isHidden()) << "a fresh bench screen, no leftover panel";
  EXPECT_TRUE(Bench()->RectSemiTrasp->isHidden());
}

TEST_F(BenchNavigation, EndOfMatchInChinese) {
  // The language is switched back right after init, so the label keeps the text it got at init.
  ActivateLanguage(TLanguage::Chinese);
  TFEndMatch screen(nullptr);
  screen.init();
  ActivateLanguage(TLanguage::English);
  EXPECT_EQ(screen.Label1->text(), QString::fromUtf8("比赛结束"));
  EXPECT_TRUE(screen.TimerResize.isActive());
  // Firing TimerResize once stops it.
  FireTimer(&screen, "TimerResize");
  EXPECT_FALSE(screen.TimerResize.isActive());
}

}  // namespace
