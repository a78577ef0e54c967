/*
 * Builds the coach's substitution screen at a 600 by 900 design size, wires the court, bench and
 * button taps to their handlers, and keeps the whole layout hidden until the resize timer fires
 * after init. Each firing shows the layout and runs Initialize, which rebuilds bench and court
 * from the own team's state, restores the prepared pairs and applies the rules, then UpdateUI.
 * SEND, PREPARE and ABORT all set FClosing and ask the host to start scouting. Only SEND sets
 * SubRequestWaiting, and only ABORT clears the prepared list. UpdateUI closes the screen the same
 * way once the match status leaves the set and rally states.
 */
#include "bench/TFSubStitution.h"

#include <set>

#include <QLabel>
#include <QStringList>
#include <QResizeEvent>

#include "base/Log.h"
#include "base/Translate.h"
#include "bench/ForeignInfoIcon.h"
#include "bench/SubstitutionRecap.h"
#include "court/TCampo.h"
#include "court/TCampoPlayer.h"
#include "court/TRoster.h"
#include "model/ForeignRule.h"
#include "model/MatchState.h"
#include "shell/LabelStyle.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFillRect.h"
#include "shell/TOVGridRect.h"

namespace {

// Delay between init and the first rebuild; TimerResizeTimer stops the timer, so each init
// triggers exactly one rebuild.
constexpr int kResizeMs = 500;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kTitle = 0xFF0095CC;
constexpr QRgb kCourt = 0xFFFF9900;
constexpr QRgb kLiberoFill = 0xFFFFFACD;
constexpr QRgb kForeignText = 0xFF800080;
constexpr QRgb kForeignBack = 0xFFF5F5F5;
// Court token diameter in design units; BenchPlayerSize converts the court's scaled diameter back
// to design units for the roster, so both sides show tokens of one size.
constexpr double kDesignPlayerDiameter = 79.1035;

// Flat button: one colour for the dark, light and border parts, one pressed colour for all three,
// and white text in both states; toAlignedRect rounds the design rectangle outward to whole
// pixels.
TFMXXiButton* MakeButton(QWidget* parent, const char* name, const QRectF& design, QRgb colour,
                         QRgb pressed, qreal textSize) {
  auto* button = new TFMXXiButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(design.toAlignedRect());
  button->SetColorDark(colour);
  button->SetColorLight(colour);
  button->SetColorBorder(colour);
  button->SetColorText(kWhite);
  button->SetDownColorDark(pressed);
  button->SetDownColorLight(pressed);
  button->SetDownColorBorder(pressed);
  button->SetDownColorText(kWhite);
  SetDesignTextSize(button, textSize);
  return button;
}

// Libero tokens start with only a name and geometry; Initialize styles them and shows only those
// the team has.
TCampoPlayer* MakeLiberoToken(QWidget* parent, const char* name, const QRect& design) {
  auto* token = new TCampoPlayer(parent);
  token->setObjectName(QString::fromLatin1(name));
  token->setGeometry(design);
  return token;
}

}  // namespace

// FormCreate runs last because its LoadStrings sets texts on Label1, the buttons and the token
// components built above.
TFSubStitution::TFSubStitution(TScreenHost& host, QWidget* parent)
    : TScaledLayout(parent, QSizeF(kDesignWidth, kDesignHeight)), FHost(host) {
  setObjectName(QStringLiteral("FSubStitution"));
  SetBackgroundColor(this, 0xFFFFFFFF);

  TimerResize.setObjectName(QStringLiteral("TimerResize"));
  TimerResize.setParent(this);
  TimerResize.setInterval(kResizeMs);
  connect(&TimerResize, &QTimer::timeout, this, &TFSubStitution::TimerResizeTimer);

  // Every visible part hangs from BgLayout, so hiding it in FormCreate keeps the screen blank
  // until TimerResizeTimer has rebuilt it.
  BgLayout = new QWidget(this);
  BgLayout->setObjectName(QStringLiteral("BgLayout"));
  BgLayout->setGeometry(0, 0, kDesignWidth, kDesignHeight);

  Label1 = new QLabel(BgLayout);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(0, 0, kDesignWidth, 77);
  Label1->setAlignment(Qt::AlignCenter);
  SetLabelFont(Label1, 36, true);
  SetTextColor(Label1, kTitle);

  Sestetti = new TCampo(BgLayout);
  Sestetti->setObjectName(QStringLiteral("Sestetti"));
  Sestetti->setGeometry(8, 85, 449, 233);
  Sestetti->SetIsNineZone(false);
  Sestetti->SetFieldType(ftHalf);
  Sestetti->SetOrientation(oVertical);
  Sestetti->SetIsCampoDX(false);
  Sestetti->SetFieldFigure(ffRoundRect);
  Sestetti->SetCampoColor(kCourt);
  Sestetti->SetShowLiberoInSubsSX(true);
  Sestetti->SetDiametroPlayer(kDesignPlayerDiameter);
  Sestetti->setAccessibleName(QStringLiteral("Court"));

  SostituzioniFatte = new TOVGridRect(BgLayout);
  SostituzioniFatte->setObjectName(QStringLiteral("SostituzioniFatte"));
  SostituzioniFatte->setGeometry(470, 90, 105, 223);
  SostituzioniFatte->SetMax(6);
  SostituzioniFatte->SetFillColor(0xFFF54F25);
  SostituzioniFatte->SetStrokeColor(0xFF33B2EC);
  SostituzioniFatte->SetColorUpgrade(0xFFF9967D);

  Roster = new TRoster(BgLayout);
  Roster->setObjectName(QStringLiteral("Roster"));
  Roster->setGeometry(0, 328, kDesignWidth, 297);
  Roster->setAccessibleName(QStringLiteral("Bench"));

  RectForeignPlayersWarning = new QWidget(BgLayout);
  RectForeignPlayersWarning->setObjectName(QStringLiteral("RectForeignPlayersWarning"));
  RectForeignPlayersWarning->setGeometry(0, 628, kDesignWidth, 67);
  // Both libero tokens are children of the warning strip, so hiding RectForeignPlayersWarning
  // hides them too.
  cpLibero1 = MakeLiberoToken(RectForeignPlayersWarning, "cpLibero1", QRect(12, 4, 59, 59));
  cpLibero2 = MakeLiberoToken(RectForeignPlayersWarning, "cpLibero2", QRect(79, 4, 59, 59));
  RectBackgroundStranieri = new TFillRect(RectForeignPlayersWarning, kForeignBack, 10);
  RectBackgroundStranieri->setObjectName(QStringLiteral("RectBackgroundStranieri"));
  RectBackgroundStranieri->setGeometry(150, 5, 438, 57);
  ImgForeignIcon = new QLabel(RectBackgroundStranieri);
  ImgForeignIcon->setObjectName(QStringLiteral("ImgForeignIcon"));
  ImgForeignIcon->setGeometry(10, 6, 45, 45);
  ImgForeignIcon->setScaledContents(true);
  lblForeignDescription = new QLabel(RectBackgroundStranieri);
  lblForeignDescription->setObjectName(QStringLiteral("lblForeignDescription"));
  lblForeignDescription->setGeometry(65, 0, 365, 57);
  lblForeignDescription->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
  SetLabelFont(lblForeignDescription, 30, true);
  SetTextColor(lblForeignDescription, kForeignText);

  BtSend = MakeButton(BgLayout, "BtSend", QRectF(16, 720, 329, 98), 0xFF0095CC, 0xFF3EBCEA, 48);
  BtPrepare =
      MakeButton(BgLayout, "BtPrepare", QRectF(368, 734, 209, 67), 0xFF7FBA00, 0xFFA5DA3A, 34);
  BtAbort = MakeButton(BgLayout, "BtAbort", QRectF(207, 836, 185, 55), 0xFFFF4646, 0xFFFF8080, 30);
  // SEND and PREPARE stay disabled until UpdateSendButtons, called from Initialize and after every
  // pair change, allows them.
  BtSend->setEnabled(false);
  BtPrepare->setEnabled(false);

  connect(Sestetti, &TCampo::clicked, this, &TFSubStitution::SestettiClick);
  connect(Roster, &TRoster::clicked, this, &TFSubStitution::RosterClick);
  connect(BtSend, &TFMXXiButton::clicked, this, &TFSubStitution::BtSendClick);
  connect(BtPrepare, &TFMXXiButton::clicked, this, &TFSubStitution::BtPrepareClick);
  connect(BtAbort, &TFMXXiButton::clicked, this, &TFSubStitution::BtAbortClick);

  FormCreate();
}

// Clears newCaptain on whichever team OwnTeam picks at this moment; Initialize clears it again on
// each rebuild.
void TFSubStitution::FormCreate() {
  LoadStrings();
  SubRequestWaiting = false;
  OwnTeam().newCaptain.clear();
  BgLayout->hide();
  RectForeignPlayersWarning->hide();
}

// Evaluated on every call, so each handler acts on the team that IsMyTeamSX names at the time of
// the tap, not at construction.
TMatchTeam& TFSubStitution::OwnTeam() const { return IsMyTeamSX() ? MatchTeamSX : MatchTeamDX; }

std::string TFSubStitution::Side() const { return IsMyTeamSX() ? "SX" : "DX"; }

void TFSubStitution::init() { TimerResize.start(); }

void TFSubStitution::LoadStrings() {
  Label1->setText(Tr("SUBSTITUTION"));
  BtSend->SetText(Tr("SEND"));
  BtPrepare->SetText(Tr("PREPARE"));
  BtAbort->SetText(Tr("ABORT"));
  // One translated initial goes to the court, the bench, both libero tokens and both icons, so the
  // foreign mark reads the same everywhere.
  const QString initial = Tr("F");
  Sestetti->SetForeignInitial(initial);
  Roster->SetForeignInitial(initial);
  cpLibero1->SetForeignInitial(initial);
  cpLibero2->SetForeignInitial(initial);
  FForeignIcons[0] = ForeignInfoIcon(0, initial);
  FForeignIcons[1] = ForeignInfoIcon(1, initial);
  // The icons are rebuilt in the new language, so a language change also replaces the picture
  // already on screen; -1 means none is shown and nothing is set.
  if (FForeignIconShown >= 0) {
    ImgForeignIcon->setPixmap(FForeignIcons[FForeignIconShown]);
  }
  SetSpecialLangButtons(static_cast<QWidget*>(this));
}

// The timer is stopped first so the rebuild runs once; the warning's inner parts are hidden here
// and UpdateForeignWarning, reached through Initialize, decides what to show again.
void TFSubStitution::TimerResizeTimer() {
  TimerResize.stop();
  BgLayout->show();
  RectBackgroundStranieri->hide();
  ImgForeignIcon->hide();
  lblForeignDescription->hide();
  Initialize();
  UpdateUI();
}

void TFSubStitution::UpdateUI() {
  // After closing was asked for, status updates are ignored, so this method calls StartScouting at
  // most once.
  if (FClosing) {
    return;
  }
  switch (MatchStatus) {
    case msSet:
    case msGoldenSet:
      BtSend->show();
      break;
    case msRally:
    case msVideoChallenge:
      // Substitutions can only be prepared while the ball is in play or a video check runs.
      BtSend->hide();
      break;
    // Any other status ends the screen; the timer is stopped so a pending rebuild cannot run after
    // the host has switched away.
    default:
      WriteLog("Substitutions closed: match status " + std::to_string(MatchStatus));
      FClosing = true;
      TimerResize.stop();
      FHost.StartScouting();
      break;
  }
}

// Full rebuild, safe to repeat: the tokens are destroyed and recreated from the own team, then
// prepared pairs, selections and locks are reapplied in the numbered order.
void TFSubStitution::Initialize() {
  TMatchTeam& own = OwnTeam();
  // 1: a token chosen and not yet paired survives the rebuild, found by its state.
  if (TCampoPlayer* chosen = Roster->getPlayerWithIncompleteSub()) {
    oPlayerSelectedRoster = chosen->Numero();
  }
  if (TCampoPlayer* chosen = Sestetti->getPlayerSXWithIncompleteSub()) {
    oPlayerSelectedSestetto = chosen->Numero();
  }
  // 2
  Roster->SetFillColor(TRoster::White);  // home colours: free tokens white, numbers blue
  // The size is set before the tokens are added, so the new tokens take the current scale.
  Roster->SetDimensionePlayer(BenchPlayerSize());
  Roster->DeleteAllPlayers();
  Sestetti->SetTeamTypeSX(tsUndefined);
  Sestetti->SetShowJustSubbed(false);
  Sestetti->SetShowSimboloCapitano(true);
  Sestetti->emptyRotazioniSX();
  Roster->SetPlayerSelected(nullptr);
  Sestetti->SetPlayerSelected(nullptr);
  // 3
  for (TCampoPlayer* libero : {cpLibero1, cpLibero2}) {
    libero->SetPlayerFigure(pfRoundRect);
    libero->SetColorScheme(csCustom);
    libero->SetColorDark(kLiberoFill);
    libero->SetColorBorder(kBlack);
    libero->SetColorText(kBlack);
    libero->hide();
  }
  // 4
  WriteLog("Current Team Position " + std::to_string(Settings.Team_Position));
  if (Settings.Campo_Invertito) {
    WriteLog("Court Inverted");
  }
  // 5
  TCampoPlayer* liberoTokens[] = {cpLibero1, cpLibero2};
  // At most two liberos get tokens; with one or none in LiberiList, the remaining tokens stay
  // hidden from step 3.
  for (std::size_t k = 0; k < 2 && k < own.LiberiList.size(); ++k) {
    liberoTokens[k]->SetNumero(QString::fromStdString(own.LiberiList[k].number));
    liberoTokens[k]->SetIsForeign(own.LiberiList[k].foreign);
    liberoTokens[k]->show();
  }
  WriteLog("load Sestetti and roster for team " + Side() + " " + own.teamName);
  // The six is copied before clearSubstitutions, so the court is built from the positions the team
  // held when the rebuild began.
  const TArrSestetto six = own.getPlayersOnCourt();
  own.clearSubstitutions();
  own.newCaptain.clear();
  // 6
  std::set<std::string> listed;
  for (const TMatchPlayer& player : own.PlayerList) {
    // A number is listed once on the bench: empty numbers and repeats are skipped, and liberos are
    // skipped because they have their own tokens.
    if (player.number.empty() || !listed.insert(player.number).second) {
      WriteLog("Player list entry skipped (" +
               (player.number.empty() ? std::string("no number") : "twice: " + player.number) +
               ")");
      continue;
    }
    if (IsLiberoRole(player.RoleType)) {
      WriteLog("Player list entry skipped (a libero: " + player.number + ")");
      continue;
    }
    TPlayerType entry;
    entry.Number = QString::fromStdString(player.number);
    entry.isTeamCaptain = player.RoleType == rtCaptain;
    entry.isCaptainOnCourt = false;
    entry.isForeign = player.foreign;
    entry.isUnder = player.under;
    entry.SubsByLibero = player.SubsByLibero;
    bool onCourt = false;
    for (const TMatchPlayer& slot : six) {
      // An under replaced by the libero belongs to the bench list as well.
      if (slot.number == player.number && !(slot.under && slot.SubsByLibero)) {
        onCourt = true;
      }
    }
    if (onCourt) {
      WriteLog("Player " + Side() + " " + player.number + " is on court");
    } else {
      WriteLog("Add Player " + Side() + " In Roster " + player.number);
      Roster->AddPlayer(entry);
    }
  }
  Roster->Refresh();
  // 7
  const std::string libero = LiberoOnCourtNumber(own.PlayerList);
  Sestetti->SetLiberoSXIsForeign(IsLiberoForeign(libero));
  Sestetti->SetLiberoSXShirtNumberOnPitch(QString::fromStdString(libero));
  // 8: each player at his own position; a position the server left empty stays empty.
  for (std::size_t slot = 0; slot < six.size(); ++slot) {
    if (six[slot].number.empty()) {
      WriteLog("Court position " + std::to_string(slot + 1) + " has no player");
      continue;
    }
    Sestetti->AddPlayerInCampo_SX(six[slot], static_cast<int>(slot));
  }
  Sestetti->setFieldBenchStyle();
  // 9
  const std::vector<TRecapItem> done = RecapItems(own.Substitution_recap);
  SostituzioniFatte->SetTestoCelle(QString::fromStdString(RecapCells(done)));
  SostituzioniFatte->SetProgress(static_cast<int>(done.size()));
  // Example: max 6, used 4 and seven recap items is logged here; the rebuild still completes.
  if (own.Substitution_max < 0 || own.Substitution_used > own.Substitution_max ||
      static_cast<int>(done.size()) > own.Substitution_max) {
    // No pair can be started then (UpdateSendButtons); the server's next status mends it.
    WriteLog("Substitution counters do not agree: used " + std::to_string(own.Substitution_used) +
             ", max " + std::to_string(own.Substitution_max) + ", done " +
             std::to_string(done.size()));
  }
  // 10
  RestorePrepared();
  // 11
  CheckEntratiUsciti();
  CheckUnderUnAssignedOnCourt();
  CheckUnderUnAssignedOnBench();
  UpdateUnderState();
  UpdateSendButtons();
  UpdateForeignWarning(own.requestSubstitutionList);
  // 12
  if (Sestetti->UnderSelectedPending_SX()) {
    Roster->DisableUnders();
  }
  if (Roster->UnderSelectedPending()) {
    Sestetti->DisableUndersSX();
  }
  UpdateGridDescription();
}

// The button's state is checked again, because a click may arrive after the button was hidden or
// disabled; a fault found at tap time refreshes the buttons instead of closing.
void TFSubStitution::BtSendClick() {
  if (!BtSend->isEnabled() || BtSend->isHidden()) {
    WriteLog("SEND ignored: the button is not available");
    return;
  }
  if (const std::string fault = PreparedListFault(); !fault.empty()) {
    WriteLog("SEND refused: " + fault);
    UpdateSendButtons();
    return;
  }
  WriteLog("##################### Send Subtitutions ##########################");
  // The prepared pairs stay in requestSubstitutionList; this flag and the host's switch are all
  // this screen does to send them.
  SubRequestWaiting = true;
  FClosing = true;
  FHost.StartScouting();
}

// Same checks as SEND, but SubRequestWaiting stays false, so the pairs remain only prepared.
void TFSubStitution::BtPrepareClick() {
  if (!BtPrepare->isEnabled()) {
    WriteLog("PREPARE ignored: the button is not available");
    return;
  }
  if (const std::string fault = PreparedListFault(); !fault.empty()) {
    WriteLog("PREPARE refused: " + fault);
    UpdateSendButtons();
    return;
  }
  WriteLog("############## PostPone Subtitutions ######################");
  FClosing = true;
  FHost.StartScouting();
}

// ABORT has no checks: it clears the prepared list and closes in every status.
void TFSubStitution::BtAbortClick() {
  WriteLog("################ Abort Subtitutions ######################");
  OwnTeam().clearrequestSubstitution();
  FClosing = true;
  FHost.StartScouting();
}

void TFSubStitution::resizeEvent(QResizeEvent* event) {
  TScaledLayout::resizeEvent(event);
  ApplyDesignTextSizes(this);
  // Recomputed after the base class rescales, because BenchPlayerSize reads the new ScaleX.
  Roster->SetDimensionePlayer(BenchPlayerSize());
}

// Example: a court diameter of 118.65 pixels at scale 1.5 gives 79.1 design units; a scale of zero
// or less returns the raw diameter and avoids dividing by it.
qreal TFSubStitution::BenchPlayerSize() const {
  // The court sizes its tokens from its real size; the roster takes a size in design units.
  const qreal scale = ScaleX();
  return scale > 0 ? Sestetti->DiametroPlayer() / scale : Sestetti->DiametroPlayer();
}
