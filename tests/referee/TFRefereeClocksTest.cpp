/*
 * Drives the referee screen's three clocks through UpdateUI and the timer slots, with the
 * fixture's Now as the screen's monotonic time. The rally label shows the server's
 * MatchStatusInfo, and the interval clock counts from the update that first saw a stoppage. The
 * count-down bar runs from CountDownSeconds to zero. Timer slots are called directly after Now is
 * moved, so no test waits on a real timer.
 */
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QLabel>

#include "RefereeFixture.h"
#include "referee/TGlyph.h"
#include "shell/TFillRect.h"

namespace referee_test {
namespace {

// 99999 means no value and hides the label; any other value, zero and negatives included, is shown
// through FormatSeconds.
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

// A set status starts TimerPausa at 0'' and records TimeIni. Moving TimeIni back by 65400 ms and
// updating again must not reset it, so the next tick shows 65 s as 1' 05''. Going back to a rally
// stops the timer and hides the text.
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

// The interval clock needs a MatchStatusInfo other than 99999 and no count-down running.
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
  // Sets the count-down globals and lets UpdateUI pick them up; CountDownRestart marks the start
  // as new.
  void Start(std::int32_t seconds) {
    CountDownSeconds = seconds;
    CountDownActive = true;
    CountDownRestart = true;
    Screen->UpdateUI();
  }
  bool BarShown() const { return !Screen->RectCDTimeOut->isHidden(); }
  // One second of the clock, then the count-down's timer.
  void Tick(std::int64_t ms = 1000) {
    Now += ms;
    Screen->TimerCountDownTimer();
  }
};

// Starting consumes CountDownRestart, hides the bottom panel and shows the full time. After 30
// ticks the label reads 0'' with the bar at full width. Only the tick after that removes the bar,
// restores the panel and stops the timer.
TEST_F(CountDownTest, RunsFromTheFullTimeToZeroThenEnds) {
  Start(30);
  ASSERT_TRUE(BarShown());
  EXPECT_TRUE(Screen->PanBottom->isHidden());
  EXPECT_FALSE(CountDownRestart);
  EXPECT_EQ(Screen->LbCountDown->text(), "30''");
  Tick();
  EXPECT_EQ(Screen->LbCountDown->text(), "29''");
  for (int tick = 1; tick < 30; ++tick) Tick();
  EXPECT_EQ(Screen->LbCountDown->text(), "0''");
  EXPECT_TRUE(BarShown());
  EXPECT_EQ(Screen->RectProgressTimeOut->width(), Screen->RectProgressTimeOutBack->width());
  Tick();
  EXPECT_FALSE(BarShown());
  EXPECT_FALSE(Screen->PanBottom->isHidden());
  EXPECT_FALSE(Screen->TimerCountDown.isActive());
}

// The bar's width is the counted fraction of its background, so 1 of 4 seconds gives a quarter and
// 2 give a half, within 2 pixels for rounding.
TEST_F(CountDownTest, TheBarGrowsWithTheSecondsCounted) {
  Start(4);
  Tick();
  const int back = Screen->RectProgressTimeOutBack->width();
  EXPECT_NEAR(Screen->RectProgressTimeOut->width(), back / 4, 2);
  Tick();
  EXPECT_NEAR(Screen->RectProgressTimeOut->width(), back / 2, 2);
}

// A start while the bar runs is ignored: after 5 ticks the label stays at 25'' and ContDownValue
// at 5.
TEST_F(CountDownTest, ASecondStartWhileRunningChangesNothing) {
  Start(30);
  for (int tick = 0; tick < 5; ++tick) Tick();
  Start(30);
  EXPECT_EQ(Screen->LbCountDown->text(), "25''");
  EXPECT_EQ(Screen->ContDownValue, 5);
}

// Clearing CountDownActive removes the bar and stops the timer at the next UpdateUI; a new start
// then shows its own full time.
TEST_F(CountDownTest, StopRemovesTheBarAtTheNextUpdateAndANewStartBeginsAgain) {
  Start(30);
  Tick();
  CountDownActive = false;
  CountDownRestart = false;
  Screen->UpdateUI();
  EXPECT_FALSE(BarShown());
  EXPECT_FALSE(Screen->TimerCountDown.isActive());
  Start(20);
  EXPECT_TRUE(BarShown());
  EXPECT_EQ(Screen->LbCountDown->text(), "20''");
}

// Zero and negative lengths show their text and end at the first tick, while the largest int32 is
// still running after one tick. In every case the bar stays no wider than its background.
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
    Tick();
    EXPECT_EQ(BarShown(), ticks == 0) << seconds;
    EXPECT_LE(Screen->RectProgressTimeOut->width(), Screen->RectProgressTimeOutBack->width());
    CountDownActive = false;
    // Stopping before the next row makes that row's Start count as new instead of being dropped.
    Screen->UpdateUI();
  }
}

// The count-down hides the rally label, and the second Start is dropped. Four ticks end the
// 3-second run, the screen clears CountDownActive itself, and the rally label comes back with the
// next value. No bar appears for the dropped start, and the interval clock returns at the next set
// status.
TEST_F(CountDownTest, ACountDownThatCountedOutGivesTheClocksBack) {
  MatchStatus = msRally;
  MatchStatusInfo = 40;
  Start(3);
  ASSERT_TRUE(Screen->LabelSec->isHidden());
  // A start while the bar runs is dropped.
  Start(30);
  for (int tick = 0; tick < 4; ++tick) Tick();
  EXPECT_FALSE(BarShown());
  EXPECT_FALSE(CountDownActive);
  EXPECT_FALSE(Screen->LabelSec->isHidden());
  MatchStatusInfo = 41;
  Screen->UpdateUI();
  EXPECT_EQ(Screen->LabelSec->text(), "41''");
  EXPECT_FALSE(BarShown()) << "no bar for the dropped start";
  // The interval clock starts at the next stoppage.
  MatchStatus = msSet;
  Screen->UpdateUI();
  EXPECT_TRUE(Screen->TimerPausa.isActive());
  EXPECT_FALSE(Screen->LblTimeScorr->isHidden());
}

// How a count-down ends: by itself, or by the server's stop.
class IntervalClockAfterCountDownTest : public CountDownTest,
                                        public testing::WithParamInterface<bool> {};

// After a count-out or a stop, the next UpdateUI in a set shows the interval clock again. It is
// still measured from the first set update, so it reads 8'' after three ticks plus 5 s, or 5''
// after a stop.
TEST_P(IntervalClockAfterCountDownTest, TheNextUpdateInASetShowsTheIntervalClockAgain) {
  const bool countsOut = GetParam();
  MatchStatus = msSet;
  MatchStatusInfo = 12;
  Screen->UpdateUI();
  const std::int64_t rallyEnd = Now;
  ASSERT_FALSE(Screen->LblTimeScorr->isHidden());
  Start(2);
  EXPECT_TRUE(Screen->LblTimeScorr->isHidden());
  if (countsOut) {
    for (int tick = 0; tick < 3; ++tick) Tick();
  } else {
    CountDownActive = false;
  }
  Screen->UpdateUI();
  EXPECT_FALSE(Screen->LblTimeScorr->isHidden());
  EXPECT_FALSE(Screen->GlyphCrono->isHidden());
  Now += 5000;
  Screen->TimerPausaTimer();
  // The clock still counts from the end of the rally.
  EXPECT_EQ(Screen->LblTimeScorr->text().toStdString(), FormatSeconds((Now - rallyEnd) / 1000));
}

// Row names come from the parameter: CountedOut for true, Stopped for false.
INSTANTIATE_TEST_SUITE_P(Ends, IntervalClockAfterCountDownTest, testing::Values(true, false),
                         [](const auto& row) { return row.param ? "CountedOut" : "Stopped"; });

// Seconds come from time elapsed on the monotonic clock. One tick after a 3-second gap shows 7'',
// and a 7-second jump reaches 0''. The bar still goes only at the tick after zero.
TEST_F(CountDownTest, SecondsComeFromTheClockNotFromTheTicks) {
  Start(10);
  Tick(3000);  // the user-interface thread stalled
  EXPECT_EQ(Screen->LbCountDown->text(), "7''");
  Tick(7000);
  EXPECT_EQ(Screen->LbCountDown->text(), "0''");
  Tick(1000);
  EXPECT_FALSE(BarShown());
}

// Texts of ten minutes or more must fit within their labels' content width in the current font,
// while a short text brings LabelSec back to its design pixel size of 75.
TEST_F(TRefereeScreenTest, ClockTextsFromTenMinutesOnFitTheirLabels) {
  const auto fits = [](const QLabel* label) {
    const QFontMetricsF metrics(label->font());
    return metrics.horizontalAdvance(label->text()) <= label->contentsRect().width();
  };
  MatchStatus = msSet;
  MatchStatusInfo = 12;
  Screen->UpdateUI();
  Now += 615'000;
  Screen->TimerPausaTimer();
  EXPECT_EQ(Screen->LblTimeScorr->text(), "10' 15''");
  EXPECT_TRUE(fits(Screen->LblTimeScorr));
  MatchStatus = msRally;
  MatchStatusInfo = 615;
  Screen->UpdateUI();
  EXPECT_EQ(Screen->LabelSec->text(), "10' 15''");
  EXPECT_TRUE(fits(Screen->LabelSec));
  // A short text keeps the full size.
  MatchStatusInfo = 5;
  Screen->UpdateUI();
  EXPECT_EQ(Screen->DesignFont(Screen->LabelSec).pixelSize(), 75);
}

// Match end stops the interval timer, and a new match hides the clock until its first stoppage.
// That stoppage starts counting from zero, so 2 s later the clock reads 2''.
TEST_F(TRefereeScreenTest, TheIntervalClockStopsAtTheMatchEndAndStartsFromZeroInTheNextMatch) {
  MatchStatus = msSet;
  MatchStatusInfo = 12;
  Screen->UpdateUI();
  Now += 216'000;
  MatchStatus = msMatchEnd;
  Screen->UpdateUI();
  EXPECT_FALSE(Screen->TimerPausa.isActive());
  // A new match: nothing to count before its first stoppage.
  MatchStatus = msNotStarted;
  Screen->UpdateUI();
  EXPECT_TRUE(Screen->LblTimeScorr->isHidden());
  EXPECT_FALSE(Screen->TimerPausa.isActive());
  MatchStatus = msSet;
  Screen->UpdateUI();
  Now += 2000;
  Screen->TimerPausaTimer();
  EXPECT_EQ(Screen->LblTimeScorr->text(), "2''");
}

// A stop with no count-down running keeps the bar hidden and the bottom panel shown.
TEST_F(TRefereeScreenTest, AStopWithoutAStartLeavesTheScreenAsItWas) {
  CountDownActive = false;
  CountDownRestart = false;
  Screen->UpdateUI();
  EXPECT_TRUE(Screen->RectCDTimeOut->isHidden());
  EXPECT_FALSE(Screen->PanBottom->isHidden());
}

}  // namespace
}  // namespace referee_test
