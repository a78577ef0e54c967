/*
 * Lets the bench enter a line-up on a half court. A roster tap puts a player in a zone or takes
 * them off, a court tap sends a player back, and two buttons rotate the six. GiocatoriInCampo
 * mirrors the court zone by zone by shirt number, so Initialize can rebuild the court after
 * refilling the roster; every add, removal, reset and rotation updates it together with the court.
 * SEND needs a full court and, when the foreign rule is active, a rule that holds. It stores the
 * line-up in the own team and issues the bench command.
 */
#include "bench/TFLineUp.h"

#include <algorithm>
#include <utility>

#include <QLabel>
#include <QPixmap>

#include "base/Log.h"
#include "base/Translate.h"
#include "bench/CourtForeign.h"
#include "bench/ForeignInfoIcon.h"
#include "bench/LineUpIcons.h"
#include "bench/RosterPlayers.h"
#include "court/TCampo.h"
#include "court/TCampoPlayer.h"
#include "court/TRoster.h"
#include "model/ForeignRule.h"
#include "model/MatchState.h"
#include "service/ServiceForm.h"
#include "service/TeamAddress.h"
#include "shell/LabelStyle.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFillRect.h"

namespace {

constexpr QRgb kTitleColor = 0xFF1D94CA;
constexpr QRgb kRotateColor = 0xFF1D94CA;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kYellowGreen = 0xFF9ACD32;
constexpr QRgb kCourtColor = 0xFFFF9900;
constexpr QRgb kLiberoFill = 0xFFFFFACD;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kPurple = 0xFF800080;
constexpr QRgb kWhiteSmoke = 0xFFF5F5F5;
constexpr int kConfirmationMs = 4000;
// The foreign-information icons.
constexpr int kIconRegular = 0;
constexpr int kIconLimitExceeded = 1;

// A court of this height has tokens of the designed diameter, 94.72.
const QRectF kCourtPlace(95, 78, 410, 301);
const QRectF kRosterPlace(0, 384, 600, 317);

TFMXXiButton* MakeButton(QWidget* parent, const char* name, const QRectF& design,
                         QRgb colour) {
  auto* button = new TFMXXiButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(design.toAlignedRect());
  button->SetColorDark(colour);
  button->SetColorLight(colour);
  button->SetColorBorder(colour);
  button->SetColorText(kWhite);
  return button;
}

// A button with a picture only, named for a screen reader.
void ShowPicture(TFMXXiButton* button, const QImage& picture) {
  button->SetPicture(picture);
  button->SetPictureHorizontalAlignment(phCenter);
  button->SetPictureVerticalAlignment(paCenter);
}

TCampoPlayer* MakeLiberoToken(QWidget* parent, const char* name, const QRectF& design) {
  auto* token = new TCampoPlayer(parent);
  token->setObjectName(QString::fromLatin1(name));
  token->setGeometry(design.toAlignedRect());
  return token;
}

}  // namespace

TFLineUp::TFLineUp(TScreenHost& host, QWidget* parent)
    : TScaledLayout(parent, QSizeF(kDesignWidth, kDesignHeight)), FHost(host) {
  setObjectName(QStringLiteral("FLineUp"));
  SetBackgroundColor(this, 0xFFFFFFFF);

  LblTitolo = new QLabel(this);
  LblTitolo->setObjectName(QStringLiteral("LblTitolo"));
  LblTitolo->setGeometry(0, 0, kDesignWidth, 69);
  LblTitolo->setAlignment(Qt::AlignCenter);
  SetLabelFont(LblTitolo, 48, true);
  SetTextColor(LblTitolo, kTitleColor);

  BtReset = MakeButton(this, "BtReset", QRectF(8, 132, 81, 193), kRed);
  BtRotateAntiOrario = MakeButton(this, "BtRotateAntiOrario", QRectF(512, 122, 80, 80),
                                  kRotateColor);
  BtRotateOrario = MakeButton(this, "BtRotateOrario", QRectF(512, 252, 80, 80), kRotateColor);

  Sestetti = new TCampo(this);
  Sestetti->setObjectName(QStringLiteral("Sestetti"));
  Sestetti->SetOrientation(oVertical);
  Sestetti->SetFieldType(ftHalf);
  Sestetti->SetFieldFigure(ffRoundRect);
  Sestetti->SetIsNineZone(false);
  Sestetti->SetKeepAspectRatio(false);
  Sestetti->SetCampoColor(kCourtColor);
  Sestetti->setGeometry(kCourtPlace.toAlignedRect());

  Roster = new TRoster(this);
  Roster->setObjectName(QStringLiteral("Roster"));
  Roster->setGeometry(kRosterPlace.toAlignedRect());

  RectForeignPlayersWarning = new QWidget(this);
  RectForeignPlayersWarning->setObjectName(QStringLiteral("RectForeignPlayersWarning"));
  RectForeignPlayersWarning->setGeometry(0, 703, kDesignWidth, 67);
  RectBackgroundStranieri = new TFillRect(RectForeignPlayersWarning, kWhiteSmoke, 10);
  RectBackgroundStranieri->setObjectName(QStringLiteral("RectBackgroundStranieri"));
  RectBackgroundStranieri->setGeometry(0, 6, 440, 55);
  ImgForeignIcon = new QLabel(RectBackgroundStranieri);
  ImgForeignIcon->setObjectName(QStringLiteral("ImgForeignIcon"));
  ImgForeignIcon->setGeometry(12, 6, 50, 43);
  ImgForeignIcon->setScaledContents(true);
  lblForegnLimitDescription2 = new QLabel(RectBackgroundStranieri);
  lblForegnLimitDescription2->setObjectName(QStringLiteral("lblForegnLimitDescription2"));
  lblForegnLimitDescription2->setGeometry(74, 0, 360, 55);
  lblForegnLimitDescription2->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
  SetLabelFont(lblForegnLimitDescription2, 30, false);
  SetTextColor(lblForegnLimitDescription2, kPurple);
  RectRule2 = new QWidget(RectForeignPlayersWarning);
  RectRule2->setObjectName(QStringLiteral("RectRule2"));
  RectRule2->setGeometry(448, 2, 63, 63);
  // A radius of half the 63-unit side turns the rectangle into a circle behind the count.
  Ellipse1 = new TFillRect(RectRule2, kPurple, 31.5);
  Ellipse1->setObjectName(QStringLiteral("Ellipse1"));
  Ellipse1->setGeometry(0, 0, 63, 63);
  LblCountForeign2 = new QLabel(RectRule2);
  LblCountForeign2->setObjectName(QStringLiteral("LblCountForeign2"));
  LblCountForeign2->setGeometry(0, 0, 63, 63);
  LblCountForeign2->setAlignment(Qt::AlignCenter);
  SetTextColor(LblCountForeign2, kWhite);
  RectRule2->hide();
  // The two libero tokens sit in the warning band and stay hidden until Initialize gives them
  // numbers.
  cpLibero1 = MakeLiberoToken(RectForeignPlayersWarning, "cpLibero1", QRectF(462, 2, 63, 63));
  cpLibero2 = MakeLiberoToken(RectForeignPlayersWarning, "cpLibero2", QRectF(533, 2, 63, 63));

  QWidget* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("RectBottom"));
  bottom->setGeometry(0, 770, kDesignWidth, 130);
  BtnAbort = MakeButton(bottom, "BtnAbort", QRectF(11, 48, 190, 52), kRed);
  SetDesignTextSize(BtnAbort, 26);
  BtnSend = MakeButton(bottom, "BtnSend", QRectF(218, 32, 372, 84), kYellowGreen);
  SetDesignTextSize(BtnSend, 40);

  connect(Roster, &TRoster::clicked, this, &TFLineUp::RosterClick);
  connect(Sestetti, &TCampo::clicked, this, &TFLineUp::SestettiClick);
  connect(BtReset, &TFMXXiButton::clicked, this, &TFLineUp::BtResetClick);
  connect(BtRotateAntiOrario, &TFMXXiButton::clicked, this, &TFLineUp::BtRotateAntiOrarioClick);
  connect(BtRotateOrario, &TFMXXiButton::clicked, this, &TFLineUp::BtRotateOrarioClick);
  connect(BtnSend, &TFMXXiButton::clicked, this, &TFLineUp::BtnSendClick);
  connect(BtnAbort, &TFMXXiButton::clicked, this, &TFLineUp::BtnAbortClick);

  // FormCreate: the court is empty, so SEND starts disabled.
  BtnSend->setEnabled(Sestetti->CheckFilledSestetti_SX());
  // The band shows only after Initialize finds a libero or UpdateForeignWarning counts a foreign
  // player.
  RectForeignPlayersWarning->hide();
}

void TFLineUp::init() {
  LoadStrings();
  // The foreign details are hidden on each init, so they return only if UpdateForeignWarning
  // counts a foreign player.
  RectBackgroundStranieri->hide();
  ImgForeignIcon->hide();
  lblForegnLimitDescription2->hide();
  Initialize();
}

void TFLineUp::LoadStrings() {
  LblTitolo->setText(Tr("LINE UP"));
  BtnAbort->SetText(Tr("ABORT"));
  BtnSend->SetText(Tr("SEND"));
  Sestetti->setAccessibleName(Tr("Court"));
  BtReset->setAccessibleName(Tr("Reset"));
  BtRotateAntiOrario->setAccessibleName(Tr("Rotate anticlockwise"));
  BtRotateOrario->setAccessibleName(Tr("Rotate clockwise"));
  const QString foreignInitial = Tr("F");
  Sestetti->SetForeignInitial(foreignInitial);
  Roster->SetForeignInitial(foreignInitial);
  cpLibero1->SetForeignInitial(foreignInitial);
  cpLibero2->SetForeignInitial(foreignInitial);
  // The regular icon shows the initial too.
  if (const int icon = std::exchange(FForeignIcon, -1); icon >= 0) {
    SetForeignIcon(icon);
  }
  SetSpecialLangButtons(static_cast<QWidget*>(this));
}

void TFLineUp::Initialize() {
  const TMatchTeam& own = OwnTeam();
  // Zones entered for the other team would put this team's players with the same numbers on
  // the court.
  if (IsMyTeamSX() != FZonesTeamSX) {
    WriteLog("Own team changed: the entered zones are forgotten");
    GiocatoriInCampo.fill(std::string());
    FZonesTeamSX = IsMyTeamSX();
  }
  // 1
  Roster->SetIsHome(true);
  // The token sizes follow the court's diameter before the roster is refilled.
  SizeRosterTokens();
  Roster->SetPlayerSelected(nullptr);
  Roster->DeleteAllPlayers();
  Sestetti->SetPlayerSelected(nullptr);
  // The court is emptied on every build, and step 4 puts the remembered players back.
  Sestetti->emptyRotazioniSX();
  Sestetti->SetShowSimboloCapitano(true);
  Sestetti->setFieldBenchStyle();
  Roster->SetShowSimboloCapitano(true);
  // 2
  for (TCampoPlayer* libero : {cpLibero1, cpLibero2}) {
    libero->SetPlayerFigure(pfRoundRect);
    libero->SetColorScheme(csCustom);
    libero->SetColorDark(kLiberoFill);
    libero->SetColorBorder(kBlack);
    libero->SetColorText(kBlack);
    libero->hide();
  }
  // 3
  WriteLog(std::string(IsMyTeamSX() ? "Load Information from Team SX "
                                    : "Load Information from Team DX ") +
           own.teamName);
  const std::vector<TMatchPlayer> players = UsablePlayers(own.PlayerList);
  for (const TMatchPlayer& player : players) {
    Roster->AddPlayer(RosterEntry(player));
  }
  // 4
  for (int i = 0; i < int(GiocatoriInCampo.size()); ++i) {
    const std::string& number = GiocatoriInCampo[i];
    // Only numbers still among the usable players return to the court. An entry for a player no
    // longer listed stays in GiocatoriInCampo but is not placed.
    const bool listed = std::any_of(players.begin(), players.end(),
                                    [&](const TMatchPlayer& p) { return p.number == number; });
    if (number.empty() || !listed) {
      continue;
    }
    // AddSelectedToCourt places whatever token the roster now reports as selected, in zone index i
    // rather than a zone the court picks.
    Roster->setPlayerByNumber(QString::fromStdString(number), 0);
    AddSelectedToCourt(i);
  }
  // 5
  TCampoPlayer* liberoTokens[] = {cpLibero1, cpLibero2};
  // At most two liberi are shown; further entries of LiberiList are ignored, and with none both
  // tokens stay hidden.
  for (std::size_t i = 0; i < 2 && i < own.LiberiList.size(); ++i) {
    liberoTokens[i]->SetNumero(QString::fromStdString(own.LiberiList[i].number));
    liberoTokens[i]->SetIsForeign(own.LiberiList[i].foreign);
    liberoTokens[i]->show();
  }
  // 6
  RectForeignPlayersWarning->setVisible(!cpLibero1->isHidden() || !cpLibero2->isHidden());
  Roster->Refresh();
  ShowRosterOnScreenBackground(*Roster);
  // Initialize ends in UpdateUI, so a build outside the interval statuses hands over to scouting
  // at once.
  UpdateUI();
}

void TFLineUp::UpdateUI() {
  // Only the two interval statuses keep this screen; in them an update refreshes the foreign
  // warning.
  if (MatchStatus == msInterval || MatchStatus == msIntervalPreMatch) {
    UpdateForeignWarning();
  } else {
    FHost.StartScouting();
  }
}

void TFLineUp::RosterClick() {
  TCampoPlayer* selected = Roster->PlayerSelected();
  if (selected == nullptr) {
    return;
  }
  const QString number = selected->Numero();
  // A tap on a token already on the court takes it off; any other tap places it in a zone the
  // court picks.
  if (Sestetti->CheckInCampoSX(number)) {
    Sestetti->DeletePlayerSX(number);
    Roster->AzzeraPositionOnCourt();
    // Also forgotten here, or a rebuild of the court would bring the player back.
    for (std::string& entry : GiocatoriInCampo) {
      if (entry == number.toStdString()) {
        entry.clear();
      }
    }
    UpdateSendButton();
    UpdateForeignWarning();
  } else {
    AddSelectedToCourt(-1);
  }
}

void TFLineUp::AddSelectedToCourt(int position) {
  TCampoPlayer* selected = Roster->PlayerSelected();
  if (selected == nullptr) {
    return;
  }
  // 1
  TMatchPlayer player = newPlayer(selected->Numero().toStdString());
  if (selected->IsCapitano()) {
    player.RoleType = rtCaptain;
  }
  if (selected->IsPalleggiatore()) {
    player.RoleEff = rteSetter;
  }
  player.foreign = selected->IsForeign();
  player.under = selected->IsUnder();
  WriteLog("Player " + player.number + " selected for Lineup");
  // 2
  if (position < 0) {
    // The court returns a zone counted from 1: zone 3 becomes index 2. A returned zone below 1
    // gives a negative index, which is handled below as a full court.
    const int zone = Sestetti->AddPlayerInCampo_SX(player, -1);
    position = zone - 1;
  } else {
    Sestetti->AddPlayerInCampo_SX(player, position);
  }
  // 3
  if (position >= 0) {
    Roster->AssignPositionOnCourt(position);
    // A player stands in one zone only.
    std::replace(GiocatoriInCampo.begin(), GiocatoriInCampo.end(), player.number, std::string());
    // Example: placing 7 at index 2 after 7 stood at index 4 clears index 4 first, so the number
    // stays in one entry only.
    GiocatoriInCampo[position] = player.number;
  } else {
    WriteLog("Player " + player.number + " not placed: the court is full");
  }
  // 4
  Roster->SetPlayerSelected(nullptr);
  Sestetti->SetIsCampoDX(false);
  Sestetti->createDummyPlayer();
  UpdateSendButton();
  UpdateForeignWarning();
}

void TFLineUp::SestettiClick() {
  Sestetti->SetisPlayerSelected(false);
  TCampoPlayer* selected = Sestetti->PlayerSelected();
  // A tap that selects no token, or a token without a number, does nothing.
  if (selected == nullptr || selected->Numero().isEmpty()) {
    return;
  }
  const QString number = selected->Numero();
  Sestetti->DeletePlayerSX(number);
  WriteLog("Player " + number.toStdString() + " back to Bench");
  // The roster token becomes selectable again, and its zone entry is cleared as in RosterClick.
  Roster->EnableSinglePlayer(number);
  for (std::string& entry : GiocatoriInCampo) {
    if (entry == number.toStdString()) {
      entry.clear();
    }
  }
  UpdateSendButton();
  UpdateForeignWarning();
}

void TFLineUp::BtResetClick() {
  WriteLog("Reset LineUp");
  Sestetti->SetPlayerSelected(nullptr);
  Sestetti->emptyRotazioniSX();
  Roster->EnableAllPlayers();
  // Forgotten too, or the next rebuild would bring the players back.
  GiocatoriInCampo.fill(std::string());
  Sestetti->createDummyPlayer();
  // The court is empty after a reset, so SEND is disabled without asking the court.
  BtnSend->setEnabled(false);
  UpdateForeignWarning();
}

void TFLineUp::BtRotateAntiOrarioClick() {
  WriteLog("Sestetti Before Rotation " + Sestetti->getNewSestetti_SX().toStdString());
  WriteLog("Rotate Team Orario");
  Sestetti->RotateSXTeamOrario();
  // The zone entries shift in the same direction as the court, so a later rebuild puts each player
  // back in the rotated zone.
  ShiftEnteredPlayers(TRotation::Orario);
  WriteLog("Sestetti After Rotation " + Sestetti->getNewSestetti_SX().toStdString());
}

void TFLineUp::BtRotateOrarioClick() {
  WriteLog("Sestetti Before Rotation " + Sestetti->getNewSestetti_SX().toStdString());
  WriteLog("Rotate Team AntiOrario");
  Sestetti->RotateSXTeamAntiOrario();
  // Same as the other rotate button with the opposite direction, for both the court and the
  // entries.
  ShiftEnteredPlayers(TRotation::AntiOrario);
  WriteLog("Sestetti After Rotation " + Sestetti->getNewSestetti_SX().toStdString());
}

void TFLineUp::ShiftEnteredPlayers(TRotation direction) {
  // Example with entries a,b,c,d,e,f: Orario gives f,a,b,c,d,e, and AntiOrario gives b,c,d,e,f,a.
  if (direction == TRotation::Orario) {
    // Towards higher index: entry 5 moves to 0.
    std::rotate(GiocatoriInCampo.rbegin(), GiocatoriInCampo.rbegin() + 1, GiocatoriInCampo.rend());
  } else {
    // Towards lower index: entry 0 moves to 5.
    std::rotate(GiocatoriInCampo.begin(), GiocatoriInCampo.begin() + 1, GiocatoriInCampo.end());
  }
}

TForeignCount TFLineUp::ForeignOnCourt() const {
  const TMatchTeam& own = OwnTeam();
  // The libero on court is found from the own team's player list. CountForeign then takes the
  // settings, the foreign court tokens and whether that libero is foreign, and decides Count and
  // Broken.
  const bool liberoForeign = IsLiberoForeign(LiberoOnCourtNumber(own.PlayerList));
  return CountForeign(Settings, ForeignOnCourtTokensSX(*Sestetti, own.PlayerList), liberoForeign);
}

bool TFLineUp::ForeignRuleBroken() const {
  // False whenever the rule is inactive, whatever the count.
  return ForeignRuleActive(Settings) && ForeignOnCourt().Broken;
}

void TFLineUp::UpdateSendButton() { BtnSend->setEnabled(Sestetti->CheckFilledSestetti_SX()); }

void TFLineUp::UpdateForeignWarning() {
  // With the rule inactive, SEND keeps the state UpdateSendButton gave it and the band is left as
  // it is.
  if (!ForeignRuleActive(Settings)) {
    return;
  }
  // 1
  BtnSend->setEnabled(Sestetti->getSize_SX() == 6);
  // 2, 3, 5
  const TForeignCount foreign = ForeignOnCourt();
  const int count = foreign.Count;
  const bool broken = foreign.Broken;
  // 4
  LblCountForeign2->setText(QString::number(count));
  lblForegnLimitDescription2->setText(Tr("Foreign players") + QStringLiteral(": ") +
                                      QString::number(count));
  // 6: a team without liberi sees the band too once a foreign player counts, so a SEND that
  // the rule disables always has its reason on screen.
  RectForeignPlayersWarning->setVisible(!cpLibero1->isHidden() || !cpLibero2->isHidden() ||
                                        count > 0);
  // The background, the icon and the text show only when at least one foreign player counts.
  RectBackgroundStranieri->setVisible(count > 0);
  ImgForeignIcon->setVisible(count > 0);
  lblForegnLimitDescription2->setVisible(count > 0);
  // 7
  if (broken) {
    // A broken rule turns the text white on red and shows the limit icon; otherwise the text is
    // purple on white smoke with the regular icon.
    BtnSend->setEnabled(false);
    SetTextColor(lblForegnLimitDescription2, kWhite);
    RectBackgroundStranieri->SetFillColor(kRed);
    SetForeignIcon(kIconLimitExceeded);
    ImgForeignIcon->setAccessibleName(Tr("Too few national players"));
  } else {
    SetTextColor(lblForegnLimitDescription2, kPurple);
    RectBackgroundStranieri->SetFillColor(kWhiteSmoke);
    SetForeignIcon(kIconRegular);
    ImgForeignIcon->setAccessibleName(Tr("Foreign players"));
  }
}

void TFLineUp::SetForeignIcon(int index) {
  // Drawn again only when it changes: the warning is refreshed after every server line. The
  // label scales the picture to its own size.
  if (index == FForeignIcon) {
    return;
  }
  FForeignIcon = index;
  // The picture is built with the translated initial, which is why LoadStrings forces a redraw.
  ImgForeignIcon->setPixmap(ForeignInfoIcon(index, Tr("F")));
}

void TFLineUp::BtnSendClick() {
  // SEND is disabled in both cases; a tap that still arrives sends nothing.
  if (!Sestetti->CheckFilledSestetti_SX()) {
    WriteLog("LineUp not sent: the court is not full");
    return;
  }
  if (ForeignRuleBroken()) {
    WriteLog("LineUp not sent: too few national players");
    return;
  }
  TFServiceForm* service = FHost.Service();
  if (service == nullptr) {
    WriteLog("LineUp not sent: no match service");
    return;
  }
  // The court's line-up is written into the own team before the bench command is issued.
  OwnTeam().SestettoInCampo = Sestetti->getLineUp_SX().toStdString();
  WriteLog("Send LineUp");
  service->SendBenchCommand(bcLineUp);
  FHost.ShowConfirmationFrame("SET_LUP_ROSTER", kConfirmationMs);
  FHost.StartScouting();
}

void TFLineUp::BtnAbortClick() {
  // ABORT sends nothing; the zone entries stay in GiocatoriInCampo for the next opening.
  WriteLog("Abort Set LineUp");
  FHost.StartScouting();
}

void TFLineUp::SizeRosterTokens() {
  // The roster takes sizes in design units, the court gives its diameter in pixels.
  Sestetti->refresh();
  Roster->SetDimensionePlayer(Sestetti->DiametroPlayer() / ScaleX());
}

void TFLineUp::resizeEvent(QResizeEvent* event) {
  TScaledLayout::resizeEvent(event);
  ApplyDesignTextSizes(this);
  // The tokens are resized only after the base layout has rescaled the court.
  SizeRosterTokens();
  // Icons are drawn for the buttons' current pixel size. At scale 1 the reset icon is 0.6 ×
  // 81×193, about 49×116, and each rotate icon is 56×56.
  ShowPicture(BtReset, ResetIcon(BtReset->size() * 0.6));
  ShowPicture(BtRotateAntiOrario, RotateIcon(false, BtRotateAntiOrario->size() * 0.7));
  ShowPicture(BtRotateOrario, RotateIcon(true, BtRotateOrario->size() * 0.7));
}
