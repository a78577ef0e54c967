/*
 * Builds the referee scouting screen's widgets on a 600 by 1000 design canvas, then handles the
 * switch button, resizing and placement of the serve balls. The constructor wires five timers. It
 * builds the header, main panel, foreign warning, starting sixes and request panel in that order,
 * hides the transient widgets, clears both bench requests, loads the texts and shows the rally
 * info. init starts TimerResize, whose first tick calls UpdateUI, so the full redraw comes half a
 * second later. Switching sides flips a setting and redraws everything from the match state.
 */
#include "referee/TFRefereeScouting.h"

#include <QLabel>

#include "base/Log.h"
#include "base/Translate.h"
#include "court/TCampo.h"
#include "court/TCampoPlayer.h"
#include "court/TDisplay.h"
#include "model/MatchState.h"
#include "referee/RefereeWidgets.h"
#include "referee/TGlyph.h"
#include "shell/LabelStyle.h"
#include "shell/TClickLabel.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFillRect.h"

namespace {

// Delay between init and the first UpdateUI.
constexpr int kResizeMs = 500;
// Interval of the one-shot timer that moves the serve balls onto the court corners.
constexpr int kServeBallMs = 500;
// Colours are ARGB with full alpha.
constexpr QRgb kSwitchBlue = 0xFF4E60B1;
constexpr QRgb kScoreFill = 0xFFEEEEEE;
constexpr QRgb kCourtColour = 0xFFFE9B36;
constexpr QRgb kLiberoFill = 0xFFFBE78B;
constexpr QRgb kWarningRed = 0xFFD32F2F;
constexpr QRgb kGrey = 0xFF808080;

// Starting-six columns: eight tokens stacked, the "Libero" caption before the two liberi.
constexpr qreal kSixToken = 75;
// Vertical step between tokens in a starting-six column: 82 minus the 75-pixel token leaves a
// 7-pixel gap.
constexpr qreal kSixStep = 82;
constexpr qreal kSixTop = 90;
constexpr qreal kLiberoCaptionHeight = 40;

}  // namespace

TFRefereeScouting::TFRefereeScouting(TScreenHost& host, QWidget* parent)
    : TScaledLayout(parent, QSizeF(kDesignWidth, kDesignHeight)), FHost(host) {
  setObjectName(QStringLiteral("TFRefereeScouting"));
  SetBackgroundColor(this, 0xFFFFFFFF);

  // The timers are not single-shot, so TimerResizeTimer and TimerPosizionaPalloniTimer stop their
  // timers themselves to run once.
  const auto setUpTimer = [this](QTimer& timer, const char* name, int ms, auto handler) {
    timer.setObjectName(QString::fromLatin1(name));
    timer.setParent(this);
    timer.setInterval(ms);
    connect(&timer, &QTimer::timeout, this, handler);
  };
  setUpTimer(TimerResize, "TimerResize", kResizeMs, &TFRefereeScouting::TimerResizeTimer);
  setUpTimer(TimerPosizionaPalloni, "TimerPosizionaPalloni", kServeBallMs,
             &TFRefereeScouting::TimerPosizionaPalloniTimer);
  setUpTimer(TimerPausa, "TimerPausa", 1000, &TFRefereeScouting::TimerPausaTimer);
  setUpTimer(TimerCountDown, "TimerCountDown", kCountDownTickMs, &TFRefereeScouting::TimerCountDownTimer);
  setUpTimer(TimerCountDownActionReceived, "TimerCountDownActionReceived", 1000,
             &TFRefereeScouting::TimerCountDownActionReceivedTimer);

  // Siblings created later paint above earlier ones, so the foreign warning and the starting sixes
  // cover the main panel when shown.
  BuildHeader();
  BuildMainPanel();
  BuildForeignWarning();
  BuildStartingSix();
  BuildRequestPanel();

  // FormCreate.
  ImgServeSX->hide();
  ImgServeDX->hide();
  ImgCountForeignSX->hide();
  LblCountForeignSX->hide();
  ImgCountForeignDX->hide();
  LblCOuntForeignDX->hide();
  RectActionReceived->hide();
  RectTap->hide();
  PanShadow->hide();
  LblTimeScorr->setText(QStringLiteral("0sec"));
  for (TRVBenchRequest* request : {&BenchRequestSX, &BenchRequestDX}) {
    request->prg_vc_request = 0;
    request->time_vc_request = 0;
  }
  // LoadStrings reaches labels made by BuildClocks and BuildRequestPanel, so it must follow every
  // Build call.
  LoadStrings();
  ShowRallyInfo();
}

TFRefereeScouting::~TFRefereeScouting() { TimerPausa.stop(); }

void TFRefereeScouting::BuildHeader() {
  // The header is 74 high, and the main panel starts at y 74.
  RectTestata = MakeRect(this, "RectTestata", {0, 0, 600, 74}, 0xFFFFFFFF);
  ImgSXStatus = new TGlyph(RectTestata, {QStringLiteral("bench_off"), QStringLiteral("bench_on")});
  Place(ImgSXStatus, "ImgSXStatus", {2, 4, 65, 65});
  ImgDXStatus = new TGlyph(RectTestata, {QStringLiteral("bench_off"), QStringLiteral("bench_on")});
  Place(ImgDXStatus, "ImgDXStatus", {533, 4, 65, 65});
  // The two 210-wide team boxes flank the VS glyph: the left box spans 70 to 280, VS spans 284 to
  // 316, and the right box starts at 320.
  RectSqSX = MakeRect(RectTestata, "RectSqSX", {70, 4, 210, 65}, 0xFF1E90FF, 14);
  LblSqSX = MakeLabel(RectSqSX, "LblSqSX", {6, 0, 198, 65}, 24, true, 0xFFFFFFFF, Qt::AlignCenter);
  LblSqSX->setWordWrap(true);
  ImgVS = new TGlyph(RectTestata, {QStringLiteral("vs")});
  Place(ImgVS, "ImgVS", {284, 17, 32, 40});
  ImgVS->setAccessibleName(QStringLiteral("versus"));
  RectSqDX = MakeRect(RectTestata, "RectSqDX", {320, 4, 210, 65}, 0xFFFF1493, 14);
  LblSqDX = MakeLabel(RectSqDX, "LblSqDX", {6, 0, 198, 65}, 24, true, 0xFFFFFFFF, Qt::AlignCenter);
  LblSqDX->setWordWrap(true);
}

void TFRefereeScouting::BuildMainPanel() {
  PanMain = new QWidget(this);
  // 74 plus 926 reaches the full design height of 1000.
  Place(PanMain, "PanMain", {0, 74, 600, 926});

  RectScore = new QWidget(PanMain);
  Place(RectScore, "RectScore", {0, 0, 600, 130});
  // The fill and border share one light grey, so each score is a plain disc showing its number,
  // starting at "0".
  const auto makeScore = [this](const char* name, qreal x) {
    auto* token = new TCampoPlayer(RectScore);
    Place(token, name, {x, 0, 135, 130});
    token->SetColorScheme(csCustom);
    token->SetColorDark(kScoreFill);
    token->SetColorBorder(kScoreFill);
    token->SetColorText(0xFF000000);
    token->SetPlayerFigure(pfCircle);
    token->SetNumero(QStringLiteral("0"));
    return token;
  };
  // The scores span 150 to 285 and 315 to 450, which is symmetric about the centre line x 300.
  plyScoreSX = makeScore("plyScoreSX", 150);
  plyScoreDX = makeScore("plyScoreDX", 315);

  RectCampo = new QWidget(PanMain);
  Place(RectCampo, "RectCampo", {0, 134, 600, 288});
  Campo1 = new TCampo(RectCampo);
  Place(Campo1, "Campo1", {0, 0, 600, 288});
  Campo1->SetIsNineZone(false);
  Campo1->SetFieldType(ftWhole);
  Campo1->SetOrientation(oHorizontal);
  Campo1->SetCampoColor(kCourtColour);
  Campo1->SetFieldFigure(ffRoundRect);
  // These starting spots are the bottom-left and top-right corners of the court box (235 = 288 −
  // 53, 543 = 600 − 57). TimerPosizionaPalloniTimer later moves the balls onto the playing area.
  ImgServeSX = new TGlyph(RectCampo, {QStringLiteral("ball")});
  Place(ImgServeSX, "ImgServeSX", {0, 235, 57, 53});
  ImgServeSX->setAccessibleName(QStringLiteral("Serve left"));
  ImgServeDX = new TGlyph(RectCampo, {QStringLiteral("ball")});
  Place(ImgServeDX, "ImgServeDX", {543, 0, 57, 53});
  ImgServeDX->setAccessibleName(QStringLiteral("Serve right"));

  // The foreign counters sit on the two ends of the court.
  ImgCountForeignSX = new TGlyph(PanMain, {QStringLiteral("foreign"), QStringLiteral("foreign_exceeded")});
  // The counter glyph and its label share one rectangle. The label is created later, so the count
  // is drawn over the icon.
  Place(ImgCountForeignSX, "ImgCountForeignSX", {1, 144, 40, 60});
  LblCountForeignSX = MakeLabel(PanMain, "LblCountForeignSX", {1, 144, 40, 60}, 48, true,
                                0xFFFFFFFF, Qt::AlignCenter);
  ImgCountForeignDX = new TGlyph(PanMain, {QStringLiteral("foreign"), QStringLiteral("foreign_exceeded")});
  Place(ImgCountForeignDX, "ImgCountForeignDX", {559, 144, 40, 60});
  LblCOuntForeignDX = MakeLabel(PanMain, "LblCOuntForeignDX", {559, 144, 40, 60}, 48, true,
                                0xFFFFFFFF, Qt::AlignCenter);

  RectDisplay = new QWidget(PanMain);
  Place(RectDisplay, "RectDisplay", {0, 426, 600, 300});
  Display2 = new TDisplay(RectDisplay);
  Place(Display2, "Display2", {0, 0, 600, 300});
  Display2->SetTopCornerRadius(14);

  PanActionInterval = new QWidget(PanMain);
  Place(PanActionInterval, "PanActionInterval", {0, 730, 600, 100});
  BuildClocks(PanMain);

  PanBottom = new QWidget(PanMain);
  Place(PanBottom, "PanBottom", {0, 836, 600, 85});
  BtSwitch = new TFMXXiButton(PanBottom);
  Place(BtSwitch, "BtSwitch", {10, 6, 265, 73});
  // Only these colour slots are set to blue; the others keep the button's defaults.
  for (int index : {1, 2, 3, 5, 6, 7}) BtSwitch->SetColor(index, kSwitchBlue);
  BtSwitch->SetColorText(0xFFFFFFFF);
  BtSwitch->SetDownColorText(0xFFFFFFFF);
  BtSwitch->SetDownColorDark(0xFF6F7FC8);
  BtSwitch->SetDownColorLight(0xFF6F7FC8);
  // The design size is rescaled by ApplyDesignTextSizes on every resize.
  SetDesignTextSize(BtSwitch, 30);
  connect(BtSwitch, &TFMXXiButton::clicked, this, &TFRefereeScouting::BtSwitchClick);
  ImgLogo = new TGlyph(PanBottom, {QStringLiteral("logo")});
  Place(ImgLogo, "ImgLogo", {340, 6, 240, 73});
  ImgLogo->setAccessibleName(QStringLiteral("Ravelo"));
}

void TFRefereeScouting::BuildForeignWarning() {
  // The warning card covers y 380 to 995 above the main panel and stays hidden after construction.
  // Its title, limit and waiting texts are fixed here and are not reset by LoadStrings.
  RectForeignWarning = MakeRect(this, "RectForeignWarning", {10, 380, 580, 615}, kWarningRed, 16);
  auto* arrow = new TGlyph(RectForeignWarning, {QStringLiteral("arrow")});
  Place(arrow, "ImgArrow", {250, 16, 80, 80});
  MakeLabel(RectForeignWarning, "LblForeignTitle", {0, 104, 580, 60}, 40, true, 0xFFFFFFFF,
            Qt::AlignCenter)
      ->setText(QStringLiteral("Stranieri in campo"));
  LblTeamA = MakeLabel(RectForeignWarning, "LblTeamA", {10, 180, 275, 120}, 35, true, 0xFFFFFFFF,
                       Qt::AlignCenter);
  LblTeamA->setWordWrap(true);
  LblTeamB = MakeLabel(RectForeignWarning, "LblTeamB", {295, 180, 275, 120}, 35, true, 0xFFFFFFFF,
                       Qt::AlignCenter);
  LblTeamB->setWordWrap(true);
  MakeLabel(RectForeignWarning, "LblLimitExceeded", {0, 320, 580, 90}, 56, true, 0xFFFFFFFF,
            Qt::AlignCenter)
      ->setText(QStringLiteral("LIMITE SUPERATO"));
  QLabel* waiting = MakeLabel(RectForeignWarning, "LblWaitingScorer", {20, 430, 540, 120}, 32,
                              false, 0xFFFFFFFF, Qt::AlignCenter);
  waiting->setWordWrap(true);
  waiting->setText(QStringLiteral("In attesa di intervento referto"));
  RectForeignWarning->hide();
}

void TFRefereeScouting::BuildStartingSix() {
  // The panel has the same rectangle as PanMain, so when shown it hides the whole main panel.
  PanStartingSix = MakeRect(this, "PanStartingSix", {0, 74, 600, 926}, 0xFFFFFFFF);
  LblTitolo = MakeLabel(PanStartingSix, "LblTitolo", {0, 10, 600, 70}, 48, true, kSwitchBlue,
                        Qt::AlignCenter);
  const auto makeColumn = [this](const char* name, const QString& side, qreal x) {
    auto* column = new QWidget(PanStartingSix);
    // The column height is 6 × 82 + 40 + 2 × 82 = 696: six tokens, the caption, then two liberi.
    Place(column, name, {x, kSixTop, 160, 6 * kSixStep + kLiberoCaptionHeight + 2 * kSixStep});
    // (160 − 75) / 2 = 42.5 centres every token in its column.
    const qreal tokenX = (160 - kSixToken) / 2;
    for (int k = 1; k <= 6; ++k) {
      auto* token = new TCampoPlayer(column);
      // Names follow one pattern; k 3 on side SX gives "Player3SS_SX".
      Place(token, QStringLiteral("Player%1SS_%2").arg(k).arg(side),
            {tokenX, (k - 1) * kSixStep, kSixToken, kSixToken});
      token->hide();
    }
    // 492 + 40 = 532, so the liberi sit at y 532 and 614.
    const qreal liberoTop = 6 * kSixStep + kLiberoCaptionHeight;
    QLabel* caption = MakeLabel(column, side == QLatin1String("SX") ? "LblTextLiberoSS_Sx"
                                                                    : "LblTextLiberoSS_Dx",
                                {0, 6 * kSixStep, 160, kLiberoCaptionHeight}, 24, true, kGrey,
                                Qt::AlignCenter);
    // This dynamic property lets LoadStrings find the caption among the panel's labels and set the
    // translated "Libero".
    caption->setProperty("libero", true);
    for (int k = 1; k <= 2; ++k) {
      auto* token = new TCampoPlayer(column);
      Place(token, QStringLiteral("PlayerLibero%1SS_%2").arg(k).arg(side),
            {tokenX, liberoTop + (k - 1) * kSixStep, kSixToken, kSixToken});
      token->SetColorScheme(csCustom);
      token->SetColorDark(kLiberoFill);
      token->SetColorBorder(kLiberoFill);
      token->SetColorText(0xFF000000);
      token->hide();
    }
    return column;
  };
  // The columns span 100 to 260 and 340 to 500, which is symmetric about x 300.
  PanStartingFiveSX = makeColumn("PanStartingFiveSX", QStringLiteral("SX"), 100);
  PanStartingFiveDX = makeColumn("PanStartingFiveDX", QStringLiteral("DX"), 340);
  PanStartingSix->hide();
}

void TFRefereeScouting::init() {
  // The first UpdateUI runs only when TimerResize fires, kResizeMs after init.
  TimerResize.start();
  LblPress->setVisible(PressMode);
}

void TFRefereeScouting::LoadStrings() {
  BtSwitch->SetText(Tr("Switch teams"));
  Display2->SetDesServe(Tr("SERVE"));
  Display2->SetDesSet(Tr("SET"));
  Display2->SetDesSubst(Tr("SUB"));
  Display2->SetDesTO(Tr("T.O."));
  Display2->SetDesVC(Tr("V.C."));
  Campo1->SetForeignInitial(Tr("F"));
  LabelClose->setText(Tr("Touch the screen to close this window"));
  RectTap->setAccessibleName(LabelClose->text());
  LblTitolo->setText(Tr("STARTING SIX"));
  LblPress->setText(Tr("Press"));
  // findChildren searches recursively, so it reaches the captions inside both columns.
  for (QLabel* caption : PanStartingSix->findChildren<QLabel*>()) {
    if (caption->property("libero").toBool()) caption->setText(Tr("Libero"));
  }
  LblChallenge->setText(Q(ChallengeCaption));
  SetSpecialLangButtons(static_cast<QWidget*>(this));
}

void TFRefereeScouting::resizeEvent(QResizeEvent* event) {
  // The base class lays out first; the design text sizes are then reapplied for the new size.
  TScaledLayout::resizeEvent(event);
  ApplyDesignTextSizes(this);
}

void TFRefereeScouting::BtSwitchClick() {
  // The inversion is part of the court inputs, so the UpdateUI that follows refills the court for
  // the swapped sides.
  Settings.Loc_Campo_Invertito = !Settings.Loc_Campo_Invertito;
  UpdateUI();
}

void TFRefereeScouting::TimerResizeTimer() {
  // Stopping here makes this a single deferred redraw.
  TimerResize.stop();
  UpdateUI();
}

void TFRefereeScouting::TimerPosizionaPalloniTimer() {
  TimerPosizionaPalloni.stop();
  // Bottom-left and top-right corners of the court's playing area.
  const TCampoGeometry& court = Campo1->Geometry();
  const QRectF left = DesignGeometry(ImgServeSX);
  const QRectF right = DesignGeometry(ImgServeDX);
  // A scale of zero or less falls back to 1 so the divisions below never divide by zero.
  const qreal scaleX = ScaleX() > 0 ? ScaleX() : 1;
  const qreal scaleY = ScaleY() > 0 ? ScaleY() : 1;
  // The court geometry is in widget pixels; dividing by the scale gives design units for PlaceAt.
  // At scale 2, a left_campo of 40 becomes 20.
  const qreal courtLeft = court.left_campo / scaleX;
  const qreal courtTop = court.top_campo / scaleY;
  const qreal courtRight = (court.left_campo + court.campo_width) / scaleX;
  const qreal courtBottom = (court.top_campo + court.campo_height) / scaleY;
  // The left ball's bottom-left corner meets the court's bottom-left; the right ball's top-right
  // corner meets the court's top-right.
  PlaceAt(ImgServeSX, {courtLeft, courtBottom - left.height(), left.width(), left.height()});
  PlaceAt(ImgServeDX, {courtRight - right.width(), courtTop, right.width(), right.height()});
  // Both balls are hidden first, so at most one shows, and none shows when neither side is
  // serving.
  ImgServeSX->hide();
  ImgServeDX->hide();
  if (Display2->TeamServing() == tsLeft) {
    ImgServeSX->show();
    // Raising keeps the ball above the court drawn beneath it.
    ImgServeSX->raise();
  } else if (Display2->TeamServing() == tsRight) {
    ImgServeDX->show();
    ImgServeDX->raise();
  }
}
