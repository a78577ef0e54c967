// The clocks of the referee screen: the interval clock since the last rally, the value the
// server sends with the rally status, and the scorer's count-down.

#include <chrono>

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

}  // namespace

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
  RectProgressTimeOut = MakeRect(RectCDTimeOut, "RectProgressTimeOut", {0, 0, 0, kBarHeight},
                                 kBarBlue, 8);
  LbCountDown = MakeLabel(RectCDTimeOut, "LbCountDown", {0, 0, kBarWidth, kBarHeight}, 24, true,
                          0xFF000000, Qt::AlignCenter);
  RectCDTimeOut->hide();
}

std::int64_t TFRefereeScouting::TickCount() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void TFRefereeScouting::UpdateClocks() {
  // 1
  if (MatchStatus == msSet) {
    if (MatchStatusInfo != kNoStatusInfo && !CountDownActive) StartIntervalClock();
  } else if (MatchStatus == msRally) {
    ShowRallyInfo();
  }
  // 2
  if (CountDownActive) {
    StartCountDown();
  } else {
    StopCountDown();
  }
}

void TFRefereeScouting::StartIntervalClock() {
  if (TimerPausa.isActive()) return;
  TimeIni = TickCount();
  LblTimeScorr->setText(QStringLiteral("0''"));
  GlyphCrono->show();
  LblTimeScorr->show();
  TimerPausa.start();
}

void TFRefereeScouting::TimerPausaTimer() {
  const std::int64_t elapsed = (TickCount() - TimeIni) / 1000;
  LblTimeScorr->setText(Q(FormatSeconds(elapsed)));
  LblTimeScorr->setAccessibleName(QStringLiteral("Time since the rally ") + LblTimeScorr->text());
}

void TFRefereeScouting::ShowRallyInfo() {
  if (CountDownActive) return;
  const bool hasInfo = MatchStatusInfo != kNoStatusInfo;
  if (hasInfo) LabelSec->setText(Q(FormatSeconds(MatchStatusInfo)));
  const int size = qRound(DesignGeometry(LabelSec).height() * 0.75);
  if (DesignFont(LabelSec).pixelSize() != size) SetLabelFont(LabelSec, size, true);
  LabelSec->setVisible(hasInfo);
  TimerPausa.stop();
  GlyphCrono->hide();
  LblTimeScorr->hide();
}

void TFRefereeScouting::StartCountDown() {
  if (TimerCountDown.isActive() || !CountDownRestart) return;
  LabelSec->hide();
  GlyphCrono->hide();
  LblTimeScorr->hide();
  ContDownValue = 0;
  LbCountDown->setText(Q(FormatSeconds(CountDownSeconds)));
  LbCountDown->setAccessibleName(QStringLiteral("Count-down ") + LbCountDown->text());
  PlaceAt(RectProgressTimeOut, {0, 0, 0, kBarHeight});
  RectProgressTimeOut->hide();
  RectCDTimeOut->show();
  RectCDTimeOut->raise();
  PanBottom->hide();
  TimerCountDown.start();
  CountDownRestart = false;
  WriteLog("Count-down started: " + std::to_string(CountDownSeconds) + " s");
}

void TFRefereeScouting::TimerCountDownTimer() {
  ++ContDownValue;
  // A count-down of 0 or fewer seconds has nothing to count: its bar is full at once.
  const double share =
      CountDownSeconds > 0 ? qBound(0.0, double(ContDownValue) / CountDownSeconds, 1.0) : 1.0;
  PlaceAt(RectProgressTimeOut, {0, 0, kBarWidth * share, kBarHeight});
  RectProgressTimeOut->setVisible(share > 0);
  LbCountDown->setText(
      Q(FormatSeconds(std::int64_t(CountDownSeconds) - std::int64_t(ContDownValue))));
  LbCountDown->setAccessibleName(QStringLiteral("Count-down ") + LbCountDown->text());
  if (CountDownSeconds < 0 || ContDownValue > CountDownSeconds) {
    if (CountDownSeconds < 0) {
      WriteLog("Count-down of " + std::to_string(CountDownSeconds) + " s ended at once");
    }
    StopCountDown();
  }
}

void TFRefereeScouting::StopCountDown() {
  LabelSec->setVisible(MatchStatusInfo != kNoStatusInfo);
  TimerCountDown.stop();
  RectCDTimeOut->hide();
  PanBottom->show();
}
