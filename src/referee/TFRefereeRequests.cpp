// The request panel of the referee screen: the benches' pending time-out, substitution and
// video-challenge requests over the screen until the referee taps them away.

#include <QLabel>

#include "base/Log.h"
#include "base/Translate.h"
#include "court/TSubstList.h"
#include "model/MatchState.h"
#include "referee/RefereeWidgets.h"
#include "referee/TFRefereeScouting.h"
#include "shell/LabelStyle.h"
#include "shell/TClickLabel.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFillRect.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kSubstBlue = 0xFF1D94CA;
constexpr QRgb kTimeOutGreen = 0xFF6AA84F;
constexpr QRgb kChallengePurple = 0xFFA64D79;
constexpr QRgb kTranslucentWhite = 0x90FFFFFF;
constexpr QRgb kLightGrey = 0xFFA0A0A0;

// Section heights, without and with a video challenge.
constexpr qreal kSubstHeight = 260;
// Both pairs add up to 480 (260 + 220 and 140 + 340), so the time-out and challenge sections
// together always end at the same height.
constexpr qreal kTimeOutHeight = 260;
constexpr qreal kChallengeHeight = 220;
constexpr qreal kLineHeight = 135;
constexpr qreal kTimeOutHeightVC = 140;
constexpr qreal kChallengeHeightVC = 340;
constexpr qreal kLineHeightVC = 255;

// The panel covers the whole screen and paints every pixel of it, so that the screen beneath
// is not repainted while the panel shows.
constexpr qreal kPanelMargin = 0;
// With no margin the panel is 600 wide, and kInnerWidth is 584.
constexpr qreal kPanelWidth = 600 - 2 * kPanelMargin;
constexpr qreal kSectionInset = 8;
constexpr qreal kInnerWidth = kPanelWidth - 2 * kSectionInset;
constexpr qreal kChallengeCaptionHeight = 60;
constexpr qreal kTimeOutCaptionHeight = 60;
// Wide enough for "2# (350msec)".
constexpr qreal kOrderBoxWidth = 190;
// Reasons longer than this many characters drop from 40 px to 36 px.
constexpr std::size_t kLongReason = 20;
constexpr qreal kTimeOutNamePixels = 40;

void SetLabelColour(QLabel* label, QRgb colour) { SetTextColor(label, colour); }

}  // namespace

// PanShadow, RectActionReceived and RectTap are all children of this. UpdateRequestPanel raises
// them in that order, so RectTap ends on top. The sections start at y 0, 260 and 480.
void TFRefereeScouting::BuildRequestPanel() {
  PanShadow = MakeRect(this, "PanShadow", {0, 0, 600, 1000}, 0xCC000000);
  RectActionReceived = MakeRect(this, "RectActionReceived",
                                {kPanelMargin, kPanelMargin, kPanelWidth, 1000 - 2 * kPanelMargin},
                                kWhite);
  RectActionReceived->setAttribute(Qt::WA_OpaquePaintEvent);

  RectMainSubst = new QWidget(RectActionReceived);
  Place(RectMainSubst, "RectMainSubst", {0, 0, kPanelWidth, kSubstHeight});
  RectSubst = MakeRect(RectMainSubst, "RectSubst",
                       {kSectionInset, kSectionInset, kInnerWidth, kSubstHeight - 2 * kSectionInset},
                       kSubstBlue, 10);
  LblSub = MakeLabel(RectSubst, "LblSub", {0, 0, kInnerWidth, 56}, 48, true, kWhite,
                     Qt::AlignCenter);
  LblSub->setText(QStringLiteral("SUBSTITUTION"));
  // (584 - 2) / 2 gives two 291 px lists with the 2 px separator between them.
  const qreal listWidth = (kInnerWidth - 2) / 2;
  SubstListSX = new TSubstList(RectSubst);
  Place(SubstListSX, "SubstListSX", {0, 56, listWidth, 188});
  MakeRect(RectSubst, "LineSepSubst", {listWidth, 60, 2, 180}, kWhite);
  SubstListDX = new TSubstList(RectSubst);
  Place(SubstListDX, "SubstListDX", {listWidth + 2, 56, listWidth, 188});

  RectMainTimeOut = new QWidget(RectActionReceived);
  Place(RectMainTimeOut, "RectMainTimeOut", {0, kSubstHeight, kPanelWidth, kTimeOutHeight});
  RectTimeOut = MakeRect(RectMainTimeOut, "RectTimeOut",
                         {kSectionInset, kSectionInset, kInnerWidth, kTimeOutHeight - 2 * kSectionInset},
                         kTimeOutGreen, 10);
  LblTimeOut = MakeLabel(RectTimeOut, "LblTimeOut", {0, 0, kInnerWidth, kTimeOutCaptionHeight},
                         48, true, kWhite, Qt::AlignCenter);
  LblTimeOut->setText(QStringLiteral("TIME OUT"));
  const qreal half = kInnerWidth / 2;
  // Each time-out name is inset 6 px from its half and is 12 px narrower than it: x 6, width 280.
  LblTimeOutSX = MakeLabel(RectTimeOut, "LblTimeOutSX", {6, kTimeOutCaptionHeight, half - 12, 170},
                           40, true, kWhite, Qt::AlignCenter);
  LblTimeOutSX->setWordWrap(true);
  LblTimeOutDX = MakeLabel(RectTimeOut, "LblTimeOutDX",
                           {half + 6, kTimeOutCaptionHeight, half - 12, 170}, 40, true, kWhite,
                           Qt::AlignCenter);
  LblTimeOutDX->setWordWrap(true);

  RectMainChallenge = new QWidget(RectActionReceived);
  Place(RectMainChallenge, "RectMainChallenge",
        {0, kSubstHeight + kTimeOutHeight, kPanelWidth, kChallengeHeight});
  RectChallenge = MakeRect(RectMainChallenge, "RectChallenge",
                           {kSectionInset, kSectionInset, kInnerWidth, kChallengeHeight - 2 * kSectionInset},
                           kChallengePurple, 10);
  LblChallenge = MakeLabel(RectChallenge, "LblChallenge", {0, 0, kInnerWidth, kChallengeCaptionHeight},
                           40, true, kWhite, Qt::AlignCenter);
  // Each bench's column: its order box, its team, its reason.
  const qreal boxX = (half - kOrderBoxWidth) / 2;
  const qreal boxY = kChallengeCaptionHeight + 4;
  RectPrgSX = MakeRect(RectChallenge, "RectPrgSX", {boxX, boxY, kOrderBoxWidth, 69}, kWhite, 10);
  LblPrgSX = MakeLabel(RectPrgSX, "LblPrgSX", {0, 0, kOrderBoxWidth, 69}, 35, false,
                       kChallengePurple, Qt::AlignCenter);
  RectPrgDX = MakeRect(RectChallenge, "RectPrgDX", {half + boxX, boxY, kOrderBoxWidth, 69}, kWhite, 10);
  LblPrgDX = MakeLabel(RectPrgDX, "LblPrgDX", {0, 0, kOrderBoxWidth, 69}, 35, false,
                       kChallengePurple, Qt::AlignCenter);
  // The team line starts at 64 + 69 + 6 = 139.
  const qreal teamY = boxY + 69 + 6;
  LblTeamVCSx = MakeLabel(RectChallenge, "LblTeamVCSx", {6, teamY, half - 12, 50}, 35, true, kWhite,
                          Qt::AlignCenter);
  LblTeamVCDx = MakeLabel(RectChallenge, "LblTeamVCDx", {half + 6, teamY, half - 12, 50}, 35, true,
                          kWhite, Qt::AlignCenter);
  LblMotiveVCSx = MakeLabel(RectChallenge, "LblMotiveVCSx", {6, teamY + 50, half - 12, 110}, 40,
                            false, kWhite, Qt::AlignHCenter | Qt::AlignTop);
  LblMotiveVCSx->setWordWrap(true);
  LblMotiveVCDx = MakeLabel(RectChallenge, "LblMotiveVCDx", {half + 6, teamY + 50, half - 12, 110},
                            40, false, kWhite, Qt::AlignHCenter | Qt::AlignTop);
  LblMotiveVCDx->setWordWrap(true);
  // This height only applies until PlaceRequestSections sets the separator again on each update.
  LineSepVC = MakeRect(RectChallenge, "LineSepVC", {half - 1, kChallengeCaptionHeight, 2, kLineHeight},
                       kWhite);

  RectClose = new QWidget(RectActionReceived);
  // The close strip takes the bottom 90 px of the 1000 px panel, starting at y 910.
  Place(RectClose, "RectClose", {0, 1000 - 2 * kPanelMargin - 90, kPanelWidth, 90});
  LabelClose = MakeLabel(RectClose, "LabelClose", {0, 0, kPanelWidth, 50}, 24, false, kLightGrey,
                         Qt::AlignCenter);
  BtClose = new TFMXXiButton(RectClose);
  Place(BtClose, "BtClose", {(kPanelWidth - 200) / 2, 48, 200, 40});
  SetDesignTextSize(BtClose, 22);
  BtClose->hide();
  connect(BtClose, &TFMXXiButton::clicked, this, &TFRefereeScouting::BtCloseClick);

  // Any tap on the panel closes it; a screen reader finds the same action by the close text.
  RectTap = new TClickLabel(this);
  // RectTap covers the whole screen above the panel, so it takes the taps that would reach
  // BtClose; both lead to BtCloseClick.
  Place(RectTap, "RectTap", {0, 0, 600, 1000});
  connect(RectTap, &TClickLabel::clicked, this, &TFRefereeScouting::BtCloseClick);
}

// Reads the panel's own hidden flag, set by UpdateRequestPanel and BtCloseClick, not whether the
// screen itself is on display.
bool TFRefereeScouting::RequestPanelShown() const { return !RectActionReceived->isHidden(); }

void TFRefereeScouting::PlaceRequestSections(qreal timeOutHeight, qreal challengeHeight,
                                             qreal lineHeight) {
  PlaceAt(RectMainTimeOut, {0, kSubstHeight, kPanelWidth, timeOutHeight});
  const qreal timeOutInner = timeOutHeight - 2 * kSectionInset;
  PlaceAt(RectTimeOut, {kSectionInset, kSectionInset, kInnerWidth, timeOutInner});
  const qreal half = kInnerWidth / 2;
  // With a 260 px section, the names get 244 - 60 - 8 = 176 px. With the 140 px section used
  // during a challenge, they get 56 px.
  const qreal namesHeight = timeOutInner - kTimeOutCaptionHeight - kSectionInset;
  PlaceAt(LblTimeOutSX, {6, kTimeOutCaptionHeight, half - 12, namesHeight});
  PlaceAt(LblTimeOutDX, {half + 6, kTimeOutCaptionHeight, half - 12, namesHeight});
  PlaceAt(RectMainChallenge, {0, kSubstHeight + timeOutHeight, kPanelWidth, challengeHeight});
  PlaceAt(RectChallenge,
          {kSectionInset, kSectionInset, kInnerWidth, challengeHeight - 2 * kSectionInset});
  // The cap leaves 264 px for the 340 section and 144 px for the 220 section. Both are above 255
  // and 135, so with these constants the line keeps its set height.
  PlaceAt(LineSepVC, {kInnerWidth / 2 - 1, kChallengeCaptionHeight, 2,
                      qMin(lineHeight, challengeHeight - 2 * kSectionInset - kChallengeCaptionHeight)});
}

// The fit starts again from maxPixels each time, so a shorter text grows back to the larger size.
// The font is set again only when the rounded size changes.
void TFRefereeScouting::FitLabelText(QLabel* label, qreal maxPixels) {
  const QFont font = DesignFont(label);
  const qreal size = FittingTextSize(label->text(), font, DesignGeometry(label).size(),
                                     label->wordWrap(), maxPixels);
  if (font.pixelSize() != qRound(size)) SetLabelFont(label, size, font.bold());
}

namespace {

// The team that made a request: the one recorded with it, else the team at its bench now.
const TMatchTeam& RequestTeam(std::int32_t recorded, const TMatchTeam& atBench) {
  // A recorded value other than 1 or 2, such as 0, falls back to the team now at the bench.
  if (recorded == 1) return MatchTeamSX;
  if (recorded == 2) return MatchTeamDX;
  return atBench;
}

bool ChallengePending(const TRVBenchRequest& request) {
  // The flag alone is not enough: a challenge with no reason text counts as not pending.
  return request.vc_request && !request.vc_request_text.empty();
}

}  // namespace

void TFRefereeScouting::UpdateRequestPanel() {
  // Requests are shown by the benches' physical sides, both exchanged by the local switch.
  const bool swapped = Settings.Loc_Campo_Invertito;
  const TRVBenchRequest& onLeft = swapped ? BenchRequestDX : BenchRequestSX;
  const TRVBenchRequest& onRight = swapped ? BenchRequestSX : BenchRequestDX;
  const TMatchTeam& leftBenchTeam = LeftBenchTeam(Settings);
  const TMatchTeam& rightBenchTeam = RightBenchTeam(Settings);
  const TMatchTeam& teamOnLeft = swapped ? rightBenchTeam : leftBenchTeam;
  const TMatchTeam& teamOnRight = swapped ? leftBenchTeam : rightBenchTeam;

  // 1
  const auto any = [](bool TRVBenchRequest::*flag) {
    // The member pointer lets one lambda test any of the three flags on both benches.
    return BenchRequestSX.*flag || BenchRequestDX.*flag;
  };
  const bool shown = any(&TRVBenchRequest::sub_request) || any(&TRVBenchRequest::to_request) ||
                     any(&TRVBenchRequest::vc_request);
  RectActionReceived->setVisible(shown);
  RectTap->setVisible(shown);
  PanShadow->setVisible(shown);
  if (shown) {
    // The shadow, then the panel, then the tap area: each raise puts that widget above the
    // previous one.
    PanShadow->raise();
    RectActionReceived->raise();
    RectTap->raise();
  } else {
    // The server withdrew the requests (HIDE_REQUEST_...): nothing is left to close later.
    TimerCountDownActionReceived.stop();
  }
  RectSubst->setVisible(any(&TRVBenchRequest::sub_request));
  RectTimeOut->setVisible(any(&TRVBenchRequest::to_request));
  RectChallenge->setVisible(any(&TRVBenchRequest::vc_request));
  const bool challenge = any(&TRVBenchRequest::vc_request);
  if (challenge) {
    PlaceRequestSections(kTimeOutHeightVC, kChallengeHeightVC, kLineHeightVC);
  } else {
    PlaceRequestSections(kTimeOutHeight, kChallengeHeight, kLineHeight);
  }

  // 2
  if (any(&TRVBenchRequest::to_request)) {
    // Both sides are cleared first, so a bench with no time-out shows nothing left from an earlier
    // request.
    LblTimeOutSX->clear();
    LblTimeOutDX->clear();
    if (onLeft.to_request) LblTimeOutSX->setText(Q(onLeft.to_request_text));
    if (onRight.to_request) LblTimeOutDX->setText(Q(onRight.to_request_text));
    // The names fit the space the other sections leave.
    FitLabelText(LblTimeOutSX, kTimeOutNamePixels);
    FitLabelText(LblTimeOutDX, kTimeOutNamePixels);
  }

  // 3
  if (any(&TRVBenchRequest::sub_request)) {
    // Both views are emptied first; a bench without a substitution then stays blank.
    for (TSubstList* view : {SubstListSX, SubstListDX}) {
      view->SetSubstitutionList(QString());
      view->SetNationalitiesList(QString());
      view->setAccessibleName(QString());
    }
    // These log the benches by their SX/DX request, not by the side they are drawn on.
    WriteLog("Left Request: " + BenchRequestSX.sub_request_text);
    WriteLog("Right Request: " + BenchRequestDX.sub_request_text);
    const auto fill = [](TSubstList* view, const TRVBenchRequest& request, const TMatchTeam& atBench,
                         const char* logName) {
      // A bench with its flag set but no rows stays blank.
      if (!request.sub_request || request.sub_request_text.empty()) return;
      const TMatchTeam& team = RequestTeam(request.sub_request_team, atBench);
      const std::string nationalities = NationalitiesList(request.sub_request_text, team.PlayerList);
      view->SetSubstitutionList(Q(request.sub_request_text));
      view->SetNationalitiesList(Q(nationalities));
      // A screen reader reads the rows as the list's items, under the team's name.
      view->setAccessibleName(Q(team.teamName));
      WriteLog(std::string(logName) + "Substitution List " + request.sub_request_text +
               " Player Types List " + nationalities);
    };
    fill(SubstListSX, onLeft, teamOnLeft, "Team SX ");
    fill(SubstListDX, onRight, teamOnRight, "Team DX ");
  }

  // 4
  if (challenge) {
    // ShowChallengeOrder may have left translucent colours from the last request, so every label
    // starts white again.
    for (QLabel* label : {LblTeamVCSx, LblTeamVCDx, LblMotiveVCSx, LblMotiveVCDx}) {
      label->clear();
      SetLabelColour(label, kWhite);
    }
    // The reason fonts go back to 40 px before the long-reason check below may shrink them.
    SetLabelFont(LblMotiveVCSx, 40, false);
    SetLabelFont(LblMotiveVCDx, 40, false);
    LblPrgSX->clear();
    LblPrgDX->clear();
    // Only a bench with a pending challenge is shown; a lone one is shown as the first.
    const bool both = ChallengePending(onLeft) && ChallengePending(onRight);
    const auto show = [this, both](const TRVBenchRequest& own, const TRVBenchRequest& other,
                                   const TMatchTeam& atBench, QLabel* order, QLabel* teamLabel,
                                   TFillRect* box, QLabel* reason) {
      if (!ChallengePending(own)) return;
      teamLabel->setText(Q(RequestTeam(own.vc_request_team, atBench).teamName));
      reason->setText(Q(own.vc_request_text));
      // A lone challenge passes order 1, so it shows as first, at 42 px and highlighted, and
      // without a time bracket.
      ShowChallengeOrder(order, teamLabel, other.time_vc_request, own.time_vc_request,
                         both ? own.prg_vc_request : 1, box, reason);
    };
    show(onLeft, onRight, teamOnLeft, LblPrgSX, LblTeamVCSx, RectPrgSX, LblMotiveVCSx);
    show(onRight, onLeft, teamOnRight, LblPrgDX, LblTeamVCDx, RectPrgDX, LblMotiveVCDx);
    // The order boxes appear only when both benches have a challenge to compare.
    RectPrgSX->setVisible(both);
    RectPrgDX->setVisible(both);
    for (QLabel* reason : {LblMotiveVCSx, LblMotiveVCDx}) {
      // The length is counted in QString units: a 21-unit reason drops to 36 px.
      if (static_cast<std::size_t>(reason->text().size()) > kLongReason) {
        SetLabelFont(reason, 36, false);
      }
    }
  }

  // 5
  if (NewRequestReceived) {
    FAutoCloseCounter = 0;
    // Stopping the timer here lets the check below restart it with the full count.
    if (PressMode && shown) {
      // A new request gives the panel its full ten seconds again.
      TimerCountDownActionReceived.stop();
    }
    if (!shown) {
      // A request that left no flag set (an unknown bench, say) must not leave an old
      // challenge order behind for the next one.
      for (TRVBenchRequest* request : {&BenchRequestSX, &BenchRequestDX}) {
        request->prg_vc_request = 0;
        request->time_vc_request = 0;
      }
    }
    // The flag is used up once per request, so later updates of the same request leave the counter
    // alone.
    NewRequestReceived = false;
  }
  // A press tablet is touched by nobody: whatever showed the panel (a request, an expired
  // challenge, a screen made while requests were recorded), it closes by itself.
  if (PressMode && shown && !TimerCountDownActionReceived.isActive()) {
    FAutoCloseCounter = 0;
    // The button text starts at the full count, and each timer tick lowers it by one.
    BtClose->SetText(Tr("Close") + QStringLiteral(" (%1)").arg(kAutoCloseTicks));
    TimerCountDownActionReceived.start();
  }
}

void TFRefereeScouting::ShowChallengeOrder(QLabel* order, QLabel* team, double otherTime,
                                           double ownTime, std::int32_t n, TFillRect* box,
                                           QLabel* reason) {
  const TChallengeOrder shown = ChallengeOrder(otherTime, ownTime, n);
  order->setText(Q(shown.Text));
  // A first order is always 42 px bold. Any other order takes ChallengeOrder's size (24 px for a
  // gap under one second, otherwise 32) and is not bold.
  SetLabelFont(order, shown.First ? 42 : shown.FontSize, shown.First);
  if (shown.First) {
    // This bench asked first: highlighted box, opaque texts.
    box->SetFillColor(kWhite);
    box->SetStrokeColor(kWhite);
    SetLabelColour(order, kChallengePurple);
    SetLabelColour(team, kWhite);
    SetLabelColour(reason, kWhite);
  } else {
    // A QRgb of 0 has alpha 0, so the box draws neither fill nor stroke.
    box->SetFillColor(0);
    box->SetStrokeColor(0);
    SetLabelColour(order, kTranslucentWhite);
    SetLabelColour(team, kTranslucentWhite);
    SetLabelColour(reason, kTranslucentWhite);
  }
}

void TFRefereeScouting::BtCloseClick() {
  // The timer stops first, so a pending tick cannot close the panel a second time.
  TimerCountDownActionReceived.stop();
  RectActionReceived->hide();
  RectTap->hide();
  PanShadow->hide();
  // The sections are not hidden one by one; the next UpdateRequestPanel sets their visibility and
  // layout again from the cleared flags.
  BenchRequestSX.clearAllRequest();
  BenchRequestDX.clearAllRequest();
  // The challenge order and time are reset explicitly, so a later lone challenge is not compared
  // against this one.
  for (TRVBenchRequest* request : {&BenchRequestSX, &BenchRequestDX}) {
    request->prg_vc_request = 0;
    request->time_vc_request = 0;
  }
  WriteLog("Request panel closed");
}

void TFRefereeScouting::TimerCountDownActionReceivedTimer() {
  // The count shown drops by one per tick, and on the tick where FAutoCloseCounter reaches
  // kAutoCloseTicks the panel closes as if tapped.
  ++FAutoCloseCounter;
  BtClose->SetText(Tr("Close") + QStringLiteral(" (%1)").arg(kAutoCloseTicks - FAutoCloseCounter));
  if (FAutoCloseCounter >= kAutoCloseTicks) {
    TimerCountDownActionReceived.stop();
    BtCloseClick();
  }
}
