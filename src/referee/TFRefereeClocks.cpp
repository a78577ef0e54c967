// The clocks of the referee screen: the interval clock since the last rally, the value the
// server sends with the rally status, and the scorer's count-down.

#include <algorithm>
#include <chrono>
#include <cstdint>

#include <QLabel>

#include "base/Log.h"
#include "model/MatchState.h"
#include "referee/RefereeWidgets.h"
#include "referee/TFRefereeScouting.h"
#include "referee/TGlyph.h"
#include "shell/LabelStyle.h"
#include "shell/TFillRect.h"

namespace {

constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kRed = 0xFFE00000;
constexpr QRgb kBarBlue = 0xFF8299D4;
constexpr qreal kBarWidth = 580;
constexpr qreal kBarHeight = 56;
constexpr qreal kIntervalClockPixels = 60;

}  // namespace

// The interval-clock labels are children of PanActionInterval. The count-down bar gets its own
// container under parent, which stays hidden until StartCountDown shows it.
void TFRefereeScouting::BuildClocks(QWidget* parent) {
  LabelSec = MakeLabel(PanActionInterval, "LabelSec", {10, 0, 250, 100}, 48, true, kGrey,
                       Qt::AlignVCenter | Qt::AlignLeft);
  GlyphCrono = new TGlyph(PanActionInterval, {QStringLiteral("timer")});
  Place(GlyphCrono, "GlyphCrono", {270, 20, 60, 60});
  GlyphCrono->setAccessibleName(QStringLiteral("Time since the rally"));
  LblTimeScorr = MakeLabel(PanActionInterval, "LblTimeScorr", {335, 0, 200, 100}, 60, true, kRed,
                           Qt::AlignVCenter | Qt::AlignLeft);
  LblPress = MakeLabel(PanActionInterval, "LblPress", {480, 66, 110, 34}, 24, false, kGrey,
                       Qt::AlignRight | Qt::AlignVCenter);
  LblPress->hide();

  RectCDTimeOut = new QWidget(parent);
  Place(RectCDTimeOut, "RectCDTimeOut", {10, 850, kBarWidth, kBarHeight});
  RectProgressTimeOutBack = MakeRect(RectCDTimeOut, "RectProgressTimeOutBack",
                                     {0, 0, kBarWidth, kBarHeight}, 0xFFFFFFFF, 8);
  RectProgressTimeOutBack->SetStrokeColor(kBarBlue);
  // The progress fill starts zero wide; TimerCountDownTimer widens it on each tick.
  RectProgressTimeOut = MakeRect(RectCDTimeOut, "RectProgressTimeOut", {0, 0, 0, kBarHeight},
                                 kBarBlue, 8);
  LbCountDown = MakeLabel(RectCDTimeOut, "LbCountDown", {0, 0, kBarWidth, kBarHeight}, 24, true,
                          0xFF000000, Qt::AlignCenter);
  RectCDTimeOut->hide();
}

// The steady clock does not jump when the wall clock is set.
std::int64_t TFRefereeScouting::SteadyClockMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Runs after status changes, and again from TimerCountDownTimer when a count-down ends. Step 1
// picks what the interval clock does from MatchStatus; step 2 makes the count-down bar follow
// CountDownActive.
void TFRefereeScouting::UpdateClocks() {
  // 1
  if (MatchStatus == msSet) {
    // In the set state the interval clock starts only when the server sent a value and no
    // count-down covers the clocks.
    if (MatchStatusInfo != kNoStatusInfo && !CountDownActive) StartIntervalClock();
  } else if (MatchStatus == msRally) {
    ShowRallyInfo();
  } else if (MatchStatus == msNotStarted || MatchStatus == msIntervalPreMatch ||
             MatchStatus == msUDefined || MatchStatus == msMatchEnd) {
    // No rally to count from: the next stoppage starts the clock from zero.
    StopIntervalClock();
  }
  // 2
  if (CountDownActive) {
    // This runs on every update while the flag is on, but StartCountDown begins a new bar only
    // when CountDownRestart is also set.
    StartCountDown();
  } else {
    StopCountDown();
  }
}

void TFRefereeScouting::StartIntervalClock() {
  if (TimerPausa.isActive()) {
    // It ran on, hidden, under a count-down.
    GlyphCrono->show();
    LblTimeScorr->show();
    return;
  }
  // The elapsed time is counted from TimeIni, not from the timer's ticks.
  TimeIni = TickCount();
  LblTimeScorr->setText(QStringLiteral("0''"));
  FitLabelText(LblTimeScorr, kIntervalClockPixels);
  GlyphCrono->show();
  LblTimeScorr->show();
  TimerPausa.start();
}

void TFRefereeScouting::StopIntervalClock() {
  TimerPausa.stop();
  GlyphCrono->hide();
  LblTimeScorr->hide();
}

void TFRefereeScouting::TimerPausaTimer() {
  // For example, 65400 ms gives 65 s, which shows as "1' 05''".
  const std::int64_t elapsed = (TickCount() - TimeIni) / 1000;
  LblTimeScorr->setText(Q(FormatSeconds(elapsed)));
  FitLabelText(LblTimeScorr, kIntervalClockPixels);
  LblTimeScorr->setAccessibleName(QStringLiteral("Time since the rally ") + LblTimeScorr->text());
}

void TFRefereeScouting::ShowRallyInfo() {
  // During a count-down the rally value is left as it was.
  if (CountDownActive) return;
  const bool hasInfo = MatchStatusInfo != kNoStatusInfo;
  // Without a value the old text stays but is hidden below. The fit limit is 75% of the label's
  // design height, so 100 gives 75.
  if (hasInfo) LabelSec->setText(Q(FormatSeconds(MatchStatusInfo)));
  FitLabelText(LabelSec, qRound(DesignGeometry(LabelSec).height() * 0.75));
  LabelSec->setVisible(hasInfo);
  StopIntervalClock();
}

void TFRefereeScouting::StartCountDown() {
  if (TimerCountDown.isActive()) {
    // A start while the bar runs is dropped, not kept for after it.
    if (CountDownRestart) WriteLog("Count-down start ignored: a count-down is under way");
    CountDownRestart = false;
    return;
  }
  // CountDownActive alone does not start a bar; a start also needs CountDownRestart.
  if (!CountDownRestart) return;
  LabelSec->hide();
  GlyphCrono->hide();
  LblTimeScorr->hide();
  ContDownValue = 0;
  CountDownStart = TickCount();
  // The length is copied here, so a later change to CountDownSeconds does not alter the bar that
  // is running.
  CountDownLength = CountDownSeconds;
  LbCountDown->setText(Q(FormatSeconds(CountDownSeconds)));
  LbCountDown->setAccessibleName(QStringLiteral("Count-down ") + LbCountDown->text());
  PlaceAt(RectProgressTimeOut, {0, 0, 0, kBarHeight});
  RectProgressTimeOut->hide();
  RectCDTimeOut->show();
  RectCDTimeOut->raise();
  // PanBottom stays hidden while the bar shows; StopCountDown shows it again.
  PanBottom->hide();
  TimerCountDown.start();
  // Clearing the request means the next UpdateClocks, which calls this again while CountDownActive
  // holds, does not restart the bar.
  CountDownRestart = false;
  WriteLog("Count-down started: " + std::to_string(CountDownSeconds) + " s");
}

void TFRefereeScouting::TimerCountDownTimer() {
  // The seconds come from the clock, not from the ticks: a stalled tick loses no time.
  const std::int64_t elapsed = std::max<std::int64_t>(0, (TickCount() - CountDownStart) / 1000);
  // Elapsed is clamped to 0 and above and to the int32 range before it is stored.
  ContDownValue = static_cast<std::int32_t>(std::min<std::int64_t>(elapsed, INT32_MAX));
  // A count-down of 0 or fewer seconds has nothing to count: its bar is full at once.
  const double share =
      CountDownLength > 0 ? qBound(0.0, double(ContDownValue) / CountDownLength, 1.0) : 1.0;
  // With a 30 s length and 15 s elapsed, share is 0.5 and the fill is 290 px wide.
  PlaceAt(RectProgressTimeOut, {0, 0, kBarWidth * share, kBarHeight});
  RectProgressTimeOut->setVisible(share > 0);
  const std::int64_t left = std::int64_t(CountDownLength) - ContDownValue;
  LbCountDown->setText(
      Q(FormatSeconds(CountDownLength >= 0 ? std::max<std::int64_t>(left, 0) : left)));
  LbCountDown->setAccessibleName(QStringLiteral("Count-down ") + LbCountDown->text());
  // The strict > means a 30 s count-down ends when elapsed reaches 31, so "0''" shows for a full
  // second first.
  if (CountDownLength < 0 || ContDownValue > CountDownLength) {
    if (CountDownLength < 0) {
      WriteLog("Count-down of " + std::to_string(CountDownLength) + " s ended at once");
    }
    // Counted out: the count-down is over and the other clocks take over again.
    CountDownActive = false;
    CountDownRestart = false;
    StopCountDown();
    // With both flags cleared, UpdateClocks hides the bar again and, in the set state, brings back
    // the interval clock.
    UpdateClocks();
  }
}

void TFRefereeScouting::StopCountDown() {
  // LabelSec comes back only when the server sent a rally value.
  LabelSec->setVisible(MatchStatusInfo != kNoStatusInfo);
  TimerCountDown.stop();
  RectCDTimeOut->hide();
  PanBottom->show();
}
