#include <gtest/gtest.h>

#include <QLabel>

#include "RefereeFixture.h"
#include "referee/TGlyph.h"
#include "shell/TFillRect.h"

namespace referee_test {
namespace {

TEST_F(TRefereeScreenTest, RallyInfoShowsTheServersValue) {
  const std::tuple<std::int32_t, bool, const char*> cases[] = {
      {99999, false, ""}, {75, true, "1' 15''"}, {0, true, "0''"}, {-3, true, "-3''"},
  };
  for (const auto& [info, shown, text] : cases) {
    MatchStatus = msRally;
    MatchStatusInfo = info;
    Screen->UpdateUI();
    EXPECT_EQ(!Screen->LabelSec->isHidden(), shown) << info;
    if (shown) {
      EXPECT_EQ(Screen->LabelSec->text(), text) << info;
    }
  }
}

TEST_F(TRefereeScreenTest, IntervalClockCountsFromTheEndOfTheRallyUntilTheNext) {
  MatchStatus = msSet;
  MatchStatusInfo = 12;
  Screen->UpdateUI();
  ASSERT_TRUE(Screen->TimerPausa.isActive());
  EXPECT_EQ(Screen->LblTimeScorr->text(), "0''");
  EXPECT_FALSE(Screen->GlyphCrono->isHidden());
  // Another update in the same interval keeps the clock's start.
  Screen->TimeIni -= 65'400;
  const std::int64_t start = Screen->TimeIni;
  Screen->UpdateUI();
  EXPECT_EQ(Screen->TimeIni, start);
  Screen->TimerPausaTimer();
  EXPECT_EQ(Screen->LblTimeScorr->text(), "1' 05''");
  MatchStatus = msRally;
  Screen->UpdateUI();
  EXPECT_FALSE(Screen->TimerPausa.isActive());
  EXPECT_TRUE(Screen->LblTimeScorr->isHidden());
}

TEST_F(TRefereeScreenTest, NoIntervalClockWithoutAValueOrDuringACountDown) {
  MatchStatus = msSet;
  MatchStatusInfo = 99999;
  Screen->UpdateUI();
  EXPECT_FALSE(Screen->TimerPausa.isActive());
  MatchStatusInfo = 5;
  CountDownActive = true;
  Screen->UpdateUI();
  EXPECT_FALSE(Screen->TimerPausa.isActive());
}

class CountDownTest : public TRefereeScreenTest {
protected:
  void Start(std::int32_t seconds) {
    CountDownSeconds = seconds;
    CountDownActive = true;
    CountDownRestart = true;
    Screen->UpdateUI();
  }
  bool BarShown() const { return !Screen->RectCDTimeOut->isHidden(); }
};

TEST_F(CountDownTest, RunsFromTheFullTimeToZeroThenEnds) {
  Start(30);
  ASSERT_TRUE(BarShown());
  EXPECT_TRUE(Screen->PanBottom->isHidden());
  EXPECT_FALSE(CountDownRestart);
  EXPECT_EQ(Screen->LbCountDown->text(), "30''");
  Screen->TimerCountDownTimer();
  EXPECT_EQ(Screen->LbCountDown->text(), "29''");
  for (int tick = 1; tick < 30; ++tick) Screen->TimerCountDownTimer();
  EXPECT_EQ(Screen->LbCountDown->text(), "0''");
  EXPECT_TRUE(BarShown());
  EXPECT_EQ(Screen->RectProgressTimeOut->width(), Screen->RectProgressTimeOutBack->width());
  Screen->TimerCountDownTimer();
  EXPECT_FALSE(BarShown());
  EXPECT_FALSE(Screen->PanBottom->isHidden());
  EXPECT_FALSE(Screen->TimerCountDown.isActive());
}

TEST_F(CountDownTest, TheBarGrowsWithTheSecondsCounted) {
  Start(4);
  Screen->TimerCountDownTimer();
  const int back = Screen->RectProgressTimeOutBack->width();
  EXPECT_NEAR(Screen->RectProgressTimeOut->width(), back / 4, 2);
  Screen->TimerCountDownTimer();
  EXPECT_NEAR(Screen->RectProgressTimeOut->width(), back / 2, 2);
}

TEST_F(CountDownTest, ASecondStartWhileRunningChangesNothing) {
  Start(30);
  for (int tick = 0; tick < 5; ++tick) Screen->TimerCountDownTimer();
  Start(30);
  EXPECT_EQ(Screen->LbCountDown->text(), "25''");
  EXPECT_EQ(Screen->ContDownValue, 5);
}

TEST_F(CountDownTest, StopRemovesTheBarAtTheNextUpdateAndANewStartBeginsAgain) {
  Start(30);
  Screen->TimerCountDownTimer();
  CountDownActive = false;
  CountDownRestart = false;
  Screen->UpdateUI();
  EXPECT_FALSE(BarShown());
  EXPECT_FALSE(Screen->TimerCountDown.isActive());
  Start(20);
  EXPECT_TRUE(BarShown());
  EXPECT_EQ(Screen->LbCountDown->text(), "20''");
}

TEST_F(CountDownTest, OddDurationsEndSafely) {
  const std::tuple<std::int32_t, int, const char*> cases[] = {
      // seconds, ticks until the bar goes, label at the start
      {0, 1, "0''"},
      {-10, 1, "-10''"},
      {2147483647, 0, "35791394' 07''"},
  };
  for (const auto& [seconds, ticks, text] : cases) {
    Start(seconds);
    EXPECT_EQ(Screen->LbCountDown->text(), text) << seconds;
    Screen->TimerCountDownTimer();
    EXPECT_EQ(BarShown(), ticks == 0) << seconds;
    EXPECT_LE(Screen->RectProgressTimeOut->width(), Screen->RectProgressTimeOutBack->width());
    CountDownActive = false;
    Screen->UpdateUI();
  }
}

TEST_F(TRefereeScreenTest, AStopWithoutAStartLeavesTheScreenAsItWas) {
  CountDownActive = false;
  CountDownRestart = false;
  Screen->UpdateUI();
  EXPECT_TRUE(Screen->RectCDTimeOut->isHidden());
  EXPECT_FALSE(Screen->PanBottom->isHidden());
}

}  // namespace
}  // namespace referee_test
