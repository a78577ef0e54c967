/*
 * Builds and drives the coach's bench screen. It has three request bands (substitution, time-out,
 * video challenge), each with a big button and a column of cells, plus a line-up and starting-six
 * area for between sets, and a confirmation panel and a foreign-rule refusal panel over a dimming
 * layer. The constructor builds every widget in design coordinates and hides them; init starts a
 * short timer whose tick runs the first UpdateUI. UpdateUI reads the global match state and
 * rebuilds visibility, counters, highlights and enabling. A request button sets StatusToConfirm
 * and opens the panel; Confirm sends through the host's service, then redraws at once.
 */
#include "bench/TFBenchScouting.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include <QLabel>

#include "base/Log.h"
#include "base/Translate.h"
#include "bench/SubstitutionRecap.h"
#include "bench/TFillEllipse.h"
#include "model/FieldText.h"
#include "model/ForeignRule.h"
#include "model/MatchState.h"
#include "service/ServiceForm.h"
#include "service/TeamAddress.h"
#include "shell/LabelStyle.h"
#include "shell/ShellIcons.h"
#include "shell/TActivityIndicator.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFillRect.h"
#include "shell/TOVGridRect.h"
#include "shell/TTapGuard.h"

namespace {

// The delay after init before the first UpdateUI runs and the layout appears.
constexpr int kResizeMs = 200;
// Passed to ShowConfirmationFrame for every request that is sent.
constexpr int kConfirmationFrameMs = 4000;

constexpr QRgb kSubstBlue = 0xFF1D94CA;
constexpr QRgb kTimeOutGreen = 0xFF6AA84F;
constexpr QRgb kChallengePurple = 0xFFA64D79;
constexpr QRgb kSubstPressed = 0xFF33B2EC;
constexpr QRgb kTimeOutPressed = 0xFFA9EB4C;
constexpr QRgb kChallengePressed = 0xFFD36C9F;
constexpr QRgb kStartingSixViolet = 0xFF8781BD;
constexpr QRgb kDisabledGrey = 0xFFD3D3D3;
constexpr QRgb kDisabledText = 0xFFF5F5F5;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kPurple = 0xFF800080;
constexpr QRgb kCellFill = 0xFFF54F25;
constexpr QRgb kUpgradeOrange = 0xFFF9967D;
constexpr QRgb kUpgradeSilver = 0xFFC0C0C0;
constexpr QRgb kPanelFill = 0xFFF7F5F5;
constexpr QRgb kDim = 0x70000000;
constexpr QRgb kConfirmGreen = 0xFF9ACD32;  // yellow-green
constexpr QRgb kConfirmGreenDown = 0xFFB5E655;
constexpr QRgb kAbortRed = 0xFFE53935;
constexpr QRgb kAbortRedDown = 0xFFFF6F60;
constexpr QRgb kLightGreyText = 0xFFE0E0E0;
constexpr QRgb kDarkText = 0xFF303030;
constexpr QRgb kSentGreen = 0xFF2E9E44;

// The most cells a column draws: more would be too small to read or tap-check.
constexpr std::int32_t kMaxCells = 12;

// Bands of RectMatchInCorso, each 300 high.
constexpr qreal kBandHeight = 300;
// The height of the confirmation panel; ShowRequestConfirmation places the panel from it. For a
// challenge the top is 2 × 300 − 430 = 170, so the panel spans 170 to 600 and ends where the
// challenge band begins.
constexpr qreal kServiceHeight = 430;

// Counters come from the server and may be anything: they are summed in 64 bits so that huge
// values cannot wrap round into small ones.
std::int64_t Sum(std::int32_t a, std::int32_t b) { return std::int64_t{a} + std::int64_t{b}; }

// The set in progress as a number: 0 when the text is not a number, the largest number when
// it has too many digits.
std::int64_t SetNumber(const std::string& text) {
  // Examples: "3" gives 3; "3a" stops before the end and gives 0; "" fails and gives 0. Twenty
  // nines overflow and give the int64 maximum, which keeps the starting-six button hidden, since
  // it shows only up to set 1.
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    return text.starts_with('-') ? std::numeric_limits<std::int64_t>::min()
                                 : std::numeric_limits<std::int64_t>::max();
  }
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// A grid cell count from a 64-bit value that the server may have made anything.
int CellCount(std::int64_t value) {
  // Turns a 64-bit sum into a progress count. A value above INT_MAX becomes INT_MAX rather than
  // wrapping into a small or negative number.
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max()));
}

// A set in play: the regular sets and the golden set.
bool InSet() { return MatchStatus == msSet || MatchStatus == msGoldenSet; }

// The cells of a column for the server's maximum: none for a negative one, at most kMaxCells.
int CellsFor(const char* what, std::int32_t max) {
  // This only logs; the clamp below still draws kMaxCells. Example: 15 logs a line and draws 12
  // cells, while −1 draws none and logs nothing.
  if (max > kMaxCells) {
    WriteLog(std::string("The ") + what + " maximum " + std::to_string(max) + " exceeds the " +
             std::to_string(kMaxCells) + " cells drawn");
  }
  return std::clamp<std::int32_t>(max, 0, kMaxCells);
}

// Logs a counter that cannot be right: negative, or more used than allowed.
void CheckCounters(const char* what, std::int32_t used, std::int32_t max, std::int32_t requested) {
  // Only a log line is written; the widgets are still drawn from the values as given.
  if (used < 0 || max < 0 || requested < 0 || used > max) {
    WriteLog(std::string("Inconsistent ") + what + " counters: used " + std::to_string(used) +
             ", max " + std::to_string(max) + ", requested " + std::to_string(requested));
  }
}

// The players of a prepared substitution that are no longer in the team's list.
void CheckPreparedSubstitutions(const TMatchTeam& own) {
  // A number counts as listed when it matches a player or a libero. The prepared list is never
  // changed here, only logged.
  auto listed = [&own](const std::string& number) {
    for (const TMatchPlayer& player : own.PlayerList) {
      if (player.number == number) {
        return true;
      }
    }
    for (const TMatchPlayer& libero : own.LiberiList) {
      if (libero.number == number) {
        return true;
      }
    }
    return false;
  };
  for (const TSubstitution& sub : own.requestSubstitutionList) {
    if (!listed(sub.num_in) || !listed(sub.num_out)) {
      WriteLog("Prepared substitution " + sub.num_in + "-" + sub.num_out +
               " names a player who is not in the team list");
    }
  }
}

// Geometry is given in design units; toAlignedRect takes the smallest whole-pixel rectangle that
// holds the design rectangle.
TFMXXiButton* MakeButton(QWidget* parent, const char* name, const QRectF& design) {
  auto* button = new TFMXXiButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(design.toAlignedRect());
  return button;
}

// A big request button: one colour, a lighter one while pressed, white bold caption.
void PaintRequestButton(TFMXXiButton* button, QRgb colour, QRgb pressed, qreal textSize) {
  // Dark and light are the same colour, so the button is flat. All disabled request buttons share
  // the grey and the pale text.
  button->SetColorDark(colour);
  button->SetColorLight(colour);
  button->SetColorBorder(colour);
  button->SetColorText(kWhite);
  button->SetDownColorDark(pressed);
  button->SetDownColorLight(pressed);
  button->SetDownColorBorder(pressed);
  button->SetDownColorText(kWhite);
  button->SetDisabledColorDark(kDisabledGrey);
  button->SetDisabledColorLight(kDisabledGrey);
  button->SetDisabledColorBorder(kDisabledGrey);
  button->SetDisabledColorText(kDisabledText);
  button->SetColorSelected(colour);
  button->SetRoundRect(true);
  button->SetTextStyle(fsBold);
  SetDesignTextSize(button, textSize);
}

// Word wrap is left to the caller, and the default alignment centres the text.
QLabel* MakeLabel(QWidget* parent, const char* name, const QRectF& design, qreal size,
                  bool bold, QRgb colour, Qt::Alignment alignment = Qt::AlignCenter) {
  auto* label = new QLabel(parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setGeometry(design.toAlignedRect());
  label->setAlignment(alignment);
  SetLabelFont(label, size, bold);
  SetTextColor(label, colour);
  // Labels lying on a button let its taps through.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

// Every column sits at the same place in its band, to the right of the request button (x 477 to
// 574, y 25 to 275). max is only the starting count; UpdateUI replaces it with CellsFor's value.
TOVGridRect* MakeCells(QWidget* parent, const char* name, int max, QRgb stroke) {
  auto* cells = new TOVGridRect(parent);
  cells->setObjectName(QString::fromLatin1(name));
  cells->setGeometry(477, 25, 97, 250);
  cells->SetMax(max);
  cells->SetFillColor(kCellFill);
  cells->SetStrokeColor(stroke);
  cells->SetColorUpgrade(kUpgradeOrange);
  return cells;
}

}  // namespace

// Every setGeometry below is in this design size.
TFBenchScouting::TFBenchScouting(TScreenHost& host, QWidget* parent)
    : TScaledLayout(parent, QSizeF(kDesignWidth, kDesignHeight)), FHost(host) {
  setObjectName(QStringLiteral("FBenchScouting"));
  SetBackgroundColor(this, 0xFFFFFFFF);

  TimerResize.setObjectName(QStringLiteral("TimerResize"));
  // Parented to the screen, so Qt deletes the timer with it.
  TimerResize.setParent(this);
  TimerResize.setInterval(kResizeMs);
  connect(&TimerResize, &QTimer::timeout, this, &TFBenchScouting::TimerResizeTimer);

  BgLayout = new QWidget(this);
  BgLayout->setObjectName(QStringLiteral("BgLayout"));
  BgLayout->setGeometry(0, 0, kDesignWidth, kDesignHeight);
  // Creation order sets the stacking, because later siblings draw above earlier ones. The activity
  // indicator lies over BgLayout, and CreatePanels, called last, puts the dimming layer and the
  // panels above everything. CreateForeignCounter needs the RectSubst that CreateRequestBands
  // makes.
  CreateRequestBands();
  CreateForeignCounter();
  CreateChallengeInProgress();
  CreateBetweenSets();
  AniIndicator1 = new TActivityIndicator(this);
  AniIndicator1->setObjectName(QStringLiteral("AniIndicator1"));
  AniIndicator1->setGeometry(250, 400, 100, 100);
  CreatePanels();

  // FormCreate
  BgLayout->hide();
  // Everything starts hidden. BgLayout, hidden just above, appears only after TimerResizeTimer has
  // run the first UpdateUI, so the screen never shows unset state.
  LblSubstDOne->hide();
  BtReset->hide();
  RectLineUp->hide();
  RectMatchInCorso->hide();
  RectService->hide();
  RectChallengeInProgress->hide();
  RectRule->hide();
  lblTextForeignCount->hide();
  RectSubNotAllowed->hide();
  SendingTimeOut = false;
  SendingChallenge = false;
  // Captions are set only after all the widgets exist.
  LoadStrings();
}

void TFBenchScouting::CreateRequestBands() {
  RectMatchInCorso = new QWidget(BgLayout);
  RectMatchInCorso->setObjectName(QStringLiteral("RectMatchInCorso"));
  RectMatchInCorso->setGeometry(0, 0, kDesignWidth, kDesignHeight);

  // Band i starts at y = i × 300: substitution at 0, time-out at 300, challenge at 600.
  auto band = [this](const char* name, int index) {
    auto* rect = new QWidget(RectMatchInCorso);
    rect->setObjectName(QString::fromLatin1(name));
    rect->setGeometry(0, index * kBandHeight, kDesignWidth, kBandHeight);
    return rect;
  };
  RectSubst = band("RectSubst", 0);
  RectTimeout = band("RectTimeout", 1);
  RectChallenge = band("RectChallenge", 2);

  const QRectF buttonPlace(27, 25, 450, 250);
  BtSubst = MakeButton(RectSubst, "BtSubst", buttonPlace);
  PaintRequestButton(BtSubst, kSubstBlue, kSubstPressed, 70);
  BtTimeOut = MakeButton(RectTimeout, "BtTimeOut", buttonPlace);
  PaintRequestButton(BtTimeOut, kTimeOutGreen, kTimeOutPressed, 70);
  BtChallenge = MakeButton(RectChallenge, "BtChallenge", buttonPlace);
  PaintRequestButton(BtChallenge, kChallengePurple, kChallengePressed, 70);

  CellsSubst = MakeCells(RectSubst, "CellsSubst", 6, kSubstPressed);
  CellTimeout = MakeCells(RectTimeout, "CellTimeout", 2, kTimeOutPressed);
  CellChallenge = MakeCells(RectChallenge, "CellChallenge", 2, kChallengePurple);

  // These labels lie over BtSubst. LblSubstDOne lists the prepared pairs at the top of the button,
  // and LblPrepare, lower down, says whether a tap prepares or sends.
  LblSubstDOne = MakeLabel(RectSubst, "LblSubstDOne", QRectF(40, 32, 425, 81), 36, true, kWhite);
  LblSubstDOne->setWordWrap(true);
  LblPrepare = MakeLabel(RectSubst, "LblPrepare", QRectF(40, 208, 425, 50), 36, true,
                         kLightGreyText);
  // Created after BtSubst and without the labels' mouse pass-through, so the bin over the button's
  // lower right corner takes its own taps.
  BtReset = MakeButton(RectSubst, "BtReset", QRectF(374, 240, 89, 57));
  BtReset->SetColorDark(kWhite);
  BtReset->SetColorLight(kWhite);
  BtReset->SetColorBorder(kSubstBlue);
  BtReset->SetDownColorDark(kSubstPressed);
  BtReset->SetDownColorLight(kSubstPressed);
  BtReset->SetDownColorBorder(kSubstBlue);
  BtReset->SetPictureHorizontalAlignment(phCenter);
  BtReset->SetPictureVerticalAlignment(paCenter);
  BtReset->SetPicture(ShellIcon(QStringLiteral("delete"), QSize(40, 40)));

  connect(BtSubst, &TFMXXiButton::clicked, this, &TFBenchScouting::BtSubstClick);
  connect(BtTimeOut, &TFMXXiButton::clicked, this, &TFBenchScouting::BtTimeOutClick);
  connect(BtChallenge, &TFMXXiButton::clicked, this, &TFBenchScouting::BtChallengeClick);
  connect(BtReset, &TFMXXiButton::clicked, this, &TFBenchScouting::BtResetClick);
}

void TFBenchScouting::CreateForeignCounter() {
  // A child of RectSubst made after BtSubst, so the disc draws over the button while taps pass
  // through to it.
  RectRule = new QWidget(RectSubst);
  RectRule->setObjectName(QStringLiteral("RectRule"));
  RectRule->setGeometry(385, 40, 69, 69);
  RectRule->setAttribute(Qt::WA_TransparentForMouseEvents);
  ShapeForeign = new TFillEllipse(RectRule, kPurple);
  ShapeForeign->setObjectName(QStringLiteral("ShapeForeign"));
  ShapeForeign->setGeometry(0, 0, 69, 69);
  LblCountForeign = MakeLabel(RectRule, "LblCountForeign", QRectF(0, 0, 69, 69), 48, true, kWhite);
  // Beside the disc rather than under it, where it would run into the button's caption.
  lblTextForeignCount = MakeLabel(RectSubst, "lblTextForeignCount", QRectF(170, 57, 205, 36),
                                  22, false, kWhite, Qt::AlignRight | Qt::AlignVCenter);
}

void TFBenchScouting::CreateChallengeInProgress() {
  // Covers the middle of the screen while a challenge runs; ShowChallengeInProgress also hides the
  // three bands beneath it.
  RectChallengeInProgress = new TFillRect(BgLayout, kChallengePurple, 20);
  RectChallengeInProgress->setObjectName(QStringLiteral("RectChallengeInProgress"));
  RectChallengeInProgress->setGeometry(36, 318, 528, 263);
  LblVC = MakeLabel(RectChallengeInProgress, "LblVC", QRectF(10, 10, 508, 243), 48, true, kWhite);
  LblVC->setWordWrap(true);
}

void TFBenchScouting::CreateBetweenSets() {
  RectLineUp = new QWidget(BgLayout);
  RectLineUp->setObjectName(QStringLiteral("RectLineUp"));
  RectLineUp->setGeometry(0, 0, 600, 600);

  BtLineup = MakeButton(RectLineUp, "BtLineup", QRectF(50, 340, 500, 233));
  PaintRequestButton(BtLineup, kSubstBlue, kSubstPressed, 70);
  BtStartingSix = MakeButton(RectLineUp, "BtStartingSix", QRectF(49, 33, 500, 250));
  PaintRequestButton(BtStartingSix, kStartingSixViolet, 0xFFA9A4DA, 60);
  // The caption sits in the upper part; the notes below it.
  BtStartingSix->SetTextVerticalAlignment(tvTop);
  // UpdateUI shows it only up to set 1, and only when starting six is enabled.
  BtStartingSix->hide();
  LblStartingsix = MakeLabel(BtStartingSix, "LblStartingsix", QRectF(20, 125, 460, 50), 30, false,
                             kWhite);
  // The already-sent mark sits inside the button and lets taps through; UpdateEnabling decides
  // whether it shows.
  RectStartingSIxAlreadySent = new QWidget(BtStartingSix);
  RectStartingSIxAlreadySent->setObjectName(QStringLiteral("RectStartingSIxAlreadySent"));
  RectStartingSIxAlreadySent->setGeometry(100, 185, 300, 50);
  RectStartingSIxAlreadySent->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* glyph = MakeLabel(RectStartingSIxAlreadySent, "ImgAlreadySent", QRectF(0, 0, 50, 50), 36,
                          true, kSentGreen);
  glyph->setText(QString(QChar(0x2714)));
  LblAlreadySent = MakeLabel(RectStartingSIxAlreadySent, "LblAlreadySent",
                             QRectF(50, 0, 250, 50), 30, true, kWhite,
                             Qt::AlignLeft | Qt::AlignVCenter);

  connect(BtLineup, &TFMXXiButton::clicked, this, &TFBenchScouting::BtLineupClick);
  connect(BtStartingSix, &TFMXXiButton::clicked, this, &TFBenchScouting::BtStartingSixClick);
}

void TFBenchScouting::CreatePanels() {
  // A dimming layer over the whole screen. It is raised together with each panel, and the panel is
  // raised after it, so the panel stays on top.
  RectSemiTrasp = new TFillRect(this, kDim);
  RectSemiTrasp->setObjectName(QStringLiteral("RectSemiTrasp"));
  RectSemiTrasp->setGeometry(0, 0, kDesignWidth, kDesignHeight);
  RectSemiTrasp->hide();

  RectService = new TFillRect(this, kPanelFill, 20);
  RectService->setObjectName(QStringLiteral("RectService"));
  RectService->setGeometry(63, 144, 489, kServiceHeight);
  LblInt = MakeLabel(RectService, "LblInt", QRectF(10, 15, 469, 150), 60, true, kDarkText);
  LblInt->setWordWrap(true);
  BtCOnfirm = MakeButton(RectService, "BtCOnfirm", QRectF(84, 175, 321, 145));
  PaintRequestButton(BtCOnfirm, kConfirmGreen, kConfirmGreenDown, 50);
  BtAbort = MakeButton(RectService, "BtAbort", QRectF(140, 344, 217, 65));
  PaintRequestButton(BtAbort, kAbortRed, kAbortRedDown, 30);

  // The foreign-rule refusal panel. CheckSubstForeignRule opens it, and HideRefusal closes it.
  RectSubNotAllowed = new TFillRect(this, kPanelFill, 20);
  RectSubNotAllowed->setObjectName(QStringLiteral("RectSubNotAllowed"));
  RectSubNotAllowed->setGeometry(71, 152, 489, 329);
  Label2 = MakeLabel(RectSubNotAllowed, "Label2", QRectF(20, 20, 449, 210), 30, false, kDarkText);
  Label2->setWordWrap(true);
  // Design texts, shown as they are in every language.
  Label2->setText(QString::fromUtf8(
      "La sostituzione viola la regola degli stranieri in campo. E' necessario modificare le "
      "sostituzioni."));
  BtOpensubs = MakeButton(RectSubNotAllowed, "BtOpensubs", QRectF(140, 248, 217, 65));
  PaintRequestButton(BtOpensubs, kAbortRed, kAbortRedDown, 26);
  BtOpensubs->SetText(QStringLiteral("Apri Sostituzioni"));

  connect(BtCOnfirm, &TFMXXiButton::clicked, this, &TFBenchScouting::BtCOnfirmClick);
  connect(BtAbort, &TFMXXiButton::clicked, this, &TFBenchScouting::BtAbortClick);
  connect(BtOpensubs, &TFMXXiButton::clicked, this, &TFBenchScouting::BtOpensubsClick);
}

void TFBenchScouting::LoadStrings() {
  BtSubst->SetText(Tr("SUBST"));
  BtTimeOut->SetText(Tr("TIME OUT"));
  BtCOnfirm->SetText(Tr("Confirm"));
  BtAbort->SetText(Tr("Cancel"));
  LblPrepare->setText(Tr("Prepare"));
  BtLineup->SetText(Tr("LINE UP"));
  BtStartingSix->SetText(Tr("STARTING SIX"));
  LblStartingsix->setText(Tr("For press operators"));
  LblAlreadySent->setText(Tr("Already sent"));
  lblTextForeignCount->setText(Tr("foreign players"));
  BtReset->setAccessibleName(Tr("Clear"));
  SetSpecialLangButtons(static_cast<QWidget*>(this));
}

// Each call starts the timer, and TimerResizeTimer stops it, so every init leads to one delayed
// UpdateUI.
void TFBenchScouting::init() { TimerResize.start(); }

void TFBenchScouting::TimerResizeTimer() {
  TimerResize.stop();
  UpdateUI();
  BgLayout->show();
}

void TFBenchScouting::resizeEvent(QResizeEvent* event) {
  TScaledLayout::resizeEvent(event);
  ApplyDesignTextSizes(this);
}

// --- UpdateUI

void TFBenchScouting::UpdateUI() {
  // 1
  WriteLog("Bench screen update, match status " + std::to_string(MatchStatus));
  // 2
  if (MatchStatus == msMatchEnd) {
    // The end of the match goes to the host at once, and none of the widgets below is updated.
    WriteLog("StartEnd Match....");
    FHost.StartEndMatch();
    return;
  }
  // 3
  if (MatchStatus == msVideoChallenge) {
    ShowChallengeInProgress();
  } else {
    HideChallengeInProgress();
  }
  // 4
  const bool lineUp = MatchStatus == msNotStarted || MatchStatus == msInterval ||
                      MatchStatus == msIntervalPreMatch;
  // Exactly one of the two areas is shown: the line-up area in the not-started and interval
  // statuses, the request bands otherwise.
  ShowRequestAreas(!lineUp, lineUp);
  // Example: SetInCorso "" or "1" gives at most 1 and shows the button if starting six is enabled;
  // "2" hides it.
  BtStartingSix->setVisible(SetNumber(Settings.SetInCorso) <= 1 && Settings.StartingSix_Enabled);
  // 5
  TMatchTeam& own = OwnTeam();
  WriteLog("Subs SX done: " + MatchTeamSX.Substitution_recap);
  WriteLog("Subs DX done: " + MatchTeamDX.Substitution_recap);
  WriteLog(IsMyTeamSX() ? "Update Team SX ...." : "Update Team DX ....");
  // These checks only log; the values are used as they are below.
  CheckCounters("time-out", own.TimeOut_used, own.TimeOut_max, own.TimeOut_requested);
  CheckCounters("video challenge", own.Challenge_used, own.Challenge_max, own.Challenge_requested);
  CheckCounters("substitution", own.Substitution_used, own.Substitution_max,
                own.Substitution_requested);
  CheckPreparedSubstitutions(own);
  // 6
  const bool prepared = !own.requestSubstitutionList.empty();
  // The reset button and the list of prepared pairs show only while substitutions are prepared.
  BtReset->setVisible(prepared);
  LblSubstDOne->setVisible(prepared);
  LblSubstDOne->setText(Q(own.getStringSubRequest()));
  const std::vector<TRecapItem> done = RecapItems(own.Substitution_recap);
  // The filled cells are the recap's items, and RecapCells gives the n-th text to the n-th filled
  // cell. Example: "12-7;3-5" fills two cells, with "12-7" and "3-5".
  CellsSubst->SetProgress(static_cast<int>(done.size()));
  CellsSubst->SetTestoCelle(Q(RecapCells(done)));
  // 7
  UpdateForeignCounter();
  // 8
  LblPrepare->setText(!LblSubstDOne->isHidden() ? Tr("SEND") : Tr("PREPARE"));
  // 9
  CellsSubst->SetMax(CellsFor("substitution", own.Substitution_max));
  // The number of cells drawn follows the server's maxima, up to kMaxCells; the progress counts
  // are only clamped to the int range.
  CellTimeout->SetMax(CellsFor("time-out", own.TimeOut_max));
  CellChallenge->SetMax(CellsFor("video challenge", own.Challenge_max));
  CellTimeout->SetProgress(CellCount(own.TimeOut_used));
  CellChallenge->SetProgress(CellCount(own.Challenge_used));
  // 10
  UpdateHighlights();
  // 11
  UpdateEnabling();
  // 12
  UpdatePending();
  // The order of the steps matters. Step 8 and the foreign counter read LblSubstDOne as step 6
  // left it; isHidden reflects that explicit setVisible even while BgLayout is still hidden.
  // UpdatePending further disables what UpdateEnabling enabled, and steps 13 and 14 read the
  // buttons' final enabled states.
  UpdateCellNames();
  // 13
  SendDeferredSubstitutions();
  // 14
  WithdrawConfirmations();
}

void TFBenchScouting::ShowRequestAreas(bool matchInCorso, bool lineUp) {
  RectLineUp->setVisible(lineUp);
  RectMatchInCorso->setVisible(matchInCorso);
  // Shown only when neither area is.
  AniIndicator1->setVisible(!lineUp && !matchInCorso);
}

void TFBenchScouting::ShowChallengeInProgress() {
  // Two lines: the challenge caption, then the translated "in progress".
  LblVC->setText(Q(ChallengeCaption) + QLatin1Char('\n') + Tr("in progress"));
  RectChallengeInProgress->show();
  RectChallengeInProgress->raise();
  // The bands are hidden, so no request can be made while the challenge runs.
  RectSubst->hide();
  RectTimeout->hide();
  RectChallenge->hide();
}

void TFBenchScouting::HideChallengeInProgress() {
  RectChallengeInProgress->hide();
  RectSubst->show();
  RectTimeout->show();
  RectChallenge->show();
}

void TFBenchScouting::UpdateHighlights() {
  const TMatchTeam& own = OwnTeam();
  // All selection marks and selected colours are reset first, so a mark from an earlier update
  // never lingers.
  BtSubst->SetSelected(false);
  BtTimeOut->SetSelected(false);
  BtChallenge->SetSelected(false);
  BtChallenge->SetText(Q(ChallengeCaption));
  BtSubst->SetColorSelected(kSubstBlue);
  BtChallenge->SetColorSelected(kChallengePurple);
  BtTimeOut->SetColorSelected(kTimeOutGreen);

  // The 64-bit sum is compared with the int32 maximum without any overflow.
  if (Sum(own.TimeOut_used, own.TimeOut_requested) >= own.TimeOut_max) {
    BtTimeOut->SetColorSelected(kRed);
    BtTimeOut->SetSelected(true);
  }
  const std::int64_t challenges = Sum(own.Challenge_used, own.Challenge_requested);
  // Above the maximum the button is selected in its own purple; it turns red only when the count
  // equals the maximum.
  if (challenges >= own.Challenge_max) {
    BtChallenge->SetSelected(true);
    if (challenges == own.Challenge_max) {
      BtChallenge->SetColorSelected(kRed);
    }
  }
  const std::int64_t done = Sum(own.Substitution_used, own.Substitution_requested);
  // Example: with max 6, used 4 and requested 1, the total is 5 = 6 − 1, so yellow, one
  // substitution left. With used 5 and requested 1 the total is 6, so red. A total above the
  // maximum marks neither.
  if (own.Substitution_max == done + 1) {
    BtSubst->SetColorSelected(kYellow);
    BtSubst->SetSelected(true);
  } else if (own.Substitution_max == done) {
    BtSubst->SetColorSelected(kRed);
    BtSubst->SetSelected(true);
  }
}

void TFBenchScouting::UpdateEnabling() {
  const TMatchTeam& own = OwnTeam();
  // A time-out needs one left, a set in play and the server's TO_Enabled.
  BtTimeOut->setEnabled(Sum(own.TimeOut_used, own.TimeOut_requested) < own.TimeOut_max &&
                        InSet() && own.TO_Enabled);

  // Unlike a time-out, a challenge does not need a set in play.
  BtChallenge->setEnabled(Sum(own.Challenge_used, own.Challenge_requested) < own.Challenge_max &&
                          own.VC_Enabled);
  // If the button has just been disabled while its challenge panel is open, the panel is closed,
  // so that request cannot be confirmed.
  if (!BtChallenge->isEnabled() && !RectService->isHidden() && StatusToConfirm == 1) {
    HideRequestConfirmation();
  }

  // With nothing prepared the button stays enabled outside a set, because a tap then only opens
  // the substitution screen.
  BtSubst->setEnabled(Sum(own.Substitution_used, own.Substitution_requested) <
                          own.Substitution_max &&
                      own.SUB_Enabled);
  // A prepared list can be sent only while the set is in play.
  if (BtSubst->isEnabled() && !own.requestSubstitutionList.empty() && !InSet()) {
    BtSubst->setEnabled(false);
  }

  // Before the match (msIntervalPreMatch) the line-up button is enabled whatever Lineup_Enabled
  // says; between sets, only when Lineup_Enabled is set.
  BtLineup->setEnabled((own.Lineup_Enabled && MatchStatus == msInterval) ||
                       MatchStatus == msIntervalPreMatch);
  BtStartingSix->setEnabled(own.Lineup_Enabled && !own.PlayerList.empty());
  // Shown once the starting six is acknowledged, or when the team already carries a non-blank one.
  RectStartingSIxAlreadySent->setVisible(StartingSixAcked || !Trim(own.StartingSix).empty());
}

void TFBenchScouting::UpdatePending() {
  const TMatchTeam& own = OwnTeam();
  // A column with a request still pending is disabled, and every update first clears the upgrade
  // marks of all three columns.
  CellsSubst->setEnabled(PendingSubRequest <= 0);
  CellTimeout->setEnabled(PendingTORequest <= 0);
  CellChallenge->setEnabled(PendingVCRequest <= 0);
  for (TOVGridRect* cells : {CellsSubst, CellTimeout, CellChallenge}) {
    cells->SetColorUpgrade(kUpgradeOrange);
    cells->SetProgressUpgrade(0);
  }
  // Pending counters override UpdateEnabling, which ran before this: each pending request disables
  // its button.
  if (PendingSubRequest > 0) {
    BtSubst->setEnabled(false);
    // The total of used and requested substitutions: the requested cells in the upgrade colour.
    CellsSubst->SetProgressUpgrade(PendingSubRequest);
  }
  if (PendingTORequest > 0) {
    BtTimeOut->setEnabled(false);
    // Counted from the used ones, so that the pending cell is drawn below them.
    CellTimeout->SetProgressUpgrade(CellCount(Sum(own.TimeOut_used, PendingTORequest)));
    // Example: with one time-out used and one pending, the upgrade count is 2, so the second cell
    // is drawn in silver.
    CellTimeout->SetColorUpgrade(kUpgradeSilver);
  }
  // A pending time-out also blocks the challenge button, though it leaves the challenge cells
  // alone.
  if (PendingVCRequest > 0 || PendingTORequest > 0) {
    BtChallenge->setEnabled(false);
    if (PendingVCRequest > 0) {
      CellChallenge->SetProgressUpgrade(CellCount(Sum(own.Challenge_used, PendingVCRequest)));
      CellChallenge->SetColorUpgrade(kUpgradeSilver);
    }
  }
}

// The cells name their counts themselves; the substitutions' pairs are read as well.
void TFBenchScouting::UpdateCellNames() {
  // Runs after step 6 has set the cells' texts.
  CellsSubst->setAccessibleDescription(CellsSubst->TestoCelle());
}

void TFBenchScouting::SendDeferredSubstitutions() {
  const TMatchTeam& own = OwnTeam();
  // While SUB_Enabled is false the flag is kept, so the waiting request is tried again at the next
  // UpdateUI.
  if (!own.SUB_Enabled || !SubRequestWaiting) {
    return;
  }
  // The flag is cleared before anything is sent, so a waiting request leaves at most once.
  SubRequestWaiting = false;
  // Nothing was left to send (the list was cleared meanwhile): an empty request would only
  // ask the scorer for nothing.
  if (own.requestSubstitutionList.empty()) {
    WriteLog("Waiting substitution request dropped: no substitution prepared");
    return;
  }
  SendBenchCommand(bcSubstitution);
  FHost.ShowConfirmationFrame("REQ_SUB", kConfirmationFrameMs);
}

void TFBenchScouting::WithdrawConfirmations() {
  // A flag left from a cancelled panel is cleared here too; the panel itself is withdrawn
  // only when it is open for that request, so that another request's panel stays.
  const bool panelOpen = !RectService->isHidden();
  // Once the button is disabled, the confirmation in progress is cancelled and its flag cleared,
  // even when no panel is open.
  if (!BtTimeOut->isEnabled() && SendingTimeOut) {
    WriteLog("The bench was sending a TimeOut Disable the Confirmation...");
    if (panelOpen && StatusToConfirm == 0) {
      HideRequestConfirmation();
    }
    SendingTimeOut = false;
  }
  if (!BtChallenge->isEnabled() && SendingChallenge) {
    WriteLog("The bench was sending a Challenge request Disable the Confirmation...");
    if (panelOpen && StatusToConfirm == 1) {
      HideRequestConfirmation();
    }
    SendingChallenge = false;
  }
  // Cleared meanwhile (the clear button, the server's CLEAR_CACHE): nothing is left to confirm.
  const bool nothingPrepared = OwnTeam().requestSubstitutionList.empty();
  if ((!BtSubst->isEnabled() || nothingPrepared) && panelOpen && StatusToConfirm == 2) {
    WriteLog("The bench was sending substitutions Disable the Confirmation...");
    HideRequestConfirmation();
  }
  // FRefusalStatus is the match status recorded when the refusal opened; any change of status
  // closes the refusal.
  if (!RectSubNotAllowed->isHidden() && MatchStatus != FRefusalStatus) {
    WriteLog("Match status changed: foreign-rule refusal withdrawn");
    HideRefusal();
  }
}

void TFBenchScouting::UpdateForeignCounter() {
  // The disc and its text stay hidden while the foreign rule is off.
  if (!ForeignRuleActive(Settings)) {
    RectRule->hide();
    lblTextForeignCount->hide();
    return;
  }
  const TMatchTeam& own = OwnTeam();
  // 1-4
  const bool liberoForeign = IsLiberoForeign(LiberoOnCourtNumber(own.PlayerList));
  // The count covers the own side's half of the court plus the libero on court; CountForeign also
  // says whether the rule is broken.
  const TForeignCount foreign =
      CountForeign(Settings, IsMyTeamSX() ? ForeignOnCourtSX() : ForeignOnCourtDX(), liberoForeign);
  // 5
  LblCountForeign->setText(QString::number(foreign.Count));
  // Hidden when no foreign player is on court, or while prepared pairs are listed, because
  // LblSubstDOne spans the top of the button and would run into the disc. The label's text is the
  // one step 6 set in this same update.
  const bool shown = foreign.Count > 0 && LblSubstDOne->text().trimmed().isEmpty();
  RectRule->setVisible(shown);
  lblTextForeignCount->setVisible(shown);
  // 6
  ShapeForeign->SetFillColor(foreign.Broken ? kRed : kPurple);
}

// --- requests

void TFBenchScouting::BtTimeOutClick() {
  // StatusToConfirm picks the panel's text and place and, on Confirm, the request: 0 time-out, 1
  // challenge, 2 substitutions.
  WriteLog("Time Out Pressed");
  StatusToConfirm = 0;
  ShowRequestConfirmation();
}

void TFBenchScouting::BtChallengeClick() {
  WriteLog("Challenge Pressed");
  StatusToConfirm = 1;
  ShowRequestConfirmation();
}

void TFBenchScouting::BtSubstClick() {
  // With nothing prepared, a tap opens the substitution screen. With pairs prepared, it asks for
  // confirmation, but only if the foreign rule allows the pairs.
  if (OwnTeam().requestSubstitutionList.empty()) {
    FHost.StartSubstitutions();
    return;
  }
  if (CheckSubstForeignRule()) {
    StatusToConfirm = 2;
    ShowRequestConfirmation();
  }
}

void TFBenchScouting::ShowRequestConfirmation() {
  // The time-out panel sits near the top. The substitution panel starts at 300 and spans 300 to
  // 730; the challenge top comes from kServiceHeight.
  qreal top = 10;
  switch (StatusToConfirm) {
    case 0:
      WriteLog("Confirm TimeOut");
      LblInt->setText(Tr("TIME OUT"));
      // Marks the request as being confirmed, so WithdrawConfirmations can cancel it if the button
      // becomes disabled. Substitutions have no such flag and are checked through the prepared
      // list instead.
      SendingTimeOut = true;
      break;
    case 1:
      WriteLog("Confirm Challenge");
      LblInt->setText(Q(ChallengeCaption));
      top = kBandHeight * 2 - kServiceHeight;
      SendingChallenge = true;
      break;
    default:
      WriteLog("Confirm Substitutions");
      LblInt->setText(Tr("SUBSTITUTION"));
      top = kBandHeight;
      break;
  }
  PlaceAt(RectService, QRectF(63, top, 489, kServiceHeight));
  RectSemiTrasp->show();
  // The dimming layer is raised first and the panel second, so the panel ends on top.
  RectSemiTrasp->raise();
  RectService->show();
  RectService->raise();
  TTapGuard::Instance().Changed(RectSemiTrasp);
}

void TFBenchScouting::HideRequestConfirmation() {
  // Returns early when the panel is already hidden, so callers may call it freely and TTapGuard
  // hears only of a real change.
  if (RectService->isHidden()) {
    return;
  }
  RectSemiTrasp->hide();
  RectService->hide();
  // What lay under the dimmed screen is tappable again.
  TTapGuard::Instance().Changed(RectSemiTrasp);
}

void TFBenchScouting::HideRefusal() {
  RectSubNotAllowed->hide();
  RectSemiTrasp->hide();
  TTapGuard::Instance().Changed(RectSemiTrasp);
}

void TFBenchScouting::BtAbortClick() {
  WriteLog("Abort Request");
  // Only hides the panel. SendingTimeOut or SendingChallenge stays set until a later confirm or
  // WithdrawConfirmations clears it.
  HideRequestConfirmation();
}

void TFBenchScouting::BtCOnfirmClick() { ConfirmRequest(); }

void TFBenchScouting::ConfirmRequest() {
  // The panel is hidden first, so it closes even when the request is not sent.
  HideRequestConfirmation();
  // The panel may have been opened before the last update disabled its button.
  TFMXXiButton* button = StatusToConfirm == 0   ? BtTimeOut
                         : StatusToConfirm == 1 ? BtChallenge
                                                : BtSubst;
  // Example: the challenge panel is open, a server update uses up the last challenge, then Confirm
  // is tapped; nothing is sent.
  if (!button->isEnabled()) {
    WriteLog("Request not sent: its button is disabled");
    return;
  }
  switch (StatusToConfirm) {
    case 0:
      // Pending before the request leaves: the answer that clears it may come at once.
      PendingTORequest = 1;
      SendingTimeOut = false;
      SendBenchCommand(bcTimeOut);
      FHost.ShowConfirmationFrame("REQ_TO", kConfirmationFrameMs);
      break;
    case 1: {
      // Without reasons to pick the request goes out alone, and this screen shows its frame.
      const bool reasonScreen = VCReasonsOffered() && SelectedVCReason.empty();
      // Pending is set before sending, as for the time-out. When reasons are offered and none is
      // picked, the reason screen takes over and no frame is shown from here.
      PendingVCRequest = 1;
      SendingChallenge = false;
      SendBenchCommand(bcVideoChallenge);
      if (!reasonScreen) {
        FHost.ShowConfirmationFrame("REQ_VC", kConfirmationFrameMs);
      }
      break;
    }
    default:
      if (OwnTeam().requestSubstitutionList.empty()) {
        WriteLog("Substitutions not confirmed: the prepared list is empty");
        break;
      }
      SendSubstitutions();
      break;
  }
  // Redrawn now, not at the next server command: until then a second tap could send the
  // request again (a lost request brings no command at all).
  UpdateUI();
}

void TFBenchScouting::SendSubstitutions() {
  SendBenchCommand(bcSubstitution);
  FHost.ShowConfirmationFrame("REQ_SUB", kConfirmationFrameMs);
}

bool TFBenchScouting::CheckSubstForeignRule() {
  const TMatchTeam& own = OwnTeam();
  // 1-3: the counter's count, with the prepared substitutions applied.
  const bool liberoForeign = IsLiberoForeign(LiberoOnCourtNumber(own.PlayerList));
  // The six on court are read from SestettoInCampo's comma list; the prepared substitutions are
  // then applied to their foreign count.
  const std::int32_t six = ForeignAmong(own.PlayerList, SplitKeepEmpty(own.SestettoInCampo, ','));
  const std::int32_t after = ForeignCountAfterSubs(own.PlayerList, own.requestSubstitutionList, six);
  // 4
  if (CountForeign(Settings, after, liberoForeign).Broken) {
    // The status is recorded so that WithdrawConfirmations closes the refusal once the match
    // status changes.
    WriteLog("Substitutions refused: too few national players on court");
    FRefusalStatus = MatchStatus;
    RectSemiTrasp->show();
    RectSemiTrasp->raise();
    RectSubNotAllowed->show();
    RectSubNotAllowed->raise();
    TTapGuard::Instance().Changed(RectSemiTrasp);
    return false;
  }
  // True lets the caller open the confirmation panel.
  return true;
}

void TFBenchScouting::BtOpensubsClick() {
  HideRefusal();
  FHost.StartSubstitutions();
}

void TFBenchScouting::BtResetClick() {
  WriteLog("Clear Substitutions");
  // UpdateUI follows so the reset button, the pairs label, the send caption and the foreign
  // counter all reflect the empty list.
  OwnTeam().clearrequestSubstitution();
  UpdateUI();
}

void TFBenchScouting::BtLineupClick() { FHost.StartLineUp(); }

void TFBenchScouting::BtStartingSixClick() { FHost.StartStartingSix(); }

void TFBenchScouting::SendBenchCommand(int code) {
  // Without a match service the request is only logged, and nothing is sent.
  if (TFServiceForm* service = FHost.Service()) {
    service->SendBenchCommand(code);
  } else {
    WriteLog("No match service: request " + std::to_string(code) + " not sent");
  }
}
