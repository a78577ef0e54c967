/*
 * Lets the bench mark exactly six starters among the own team's usable players and send them. Each
 * build refills the roster from UsablePlayers and marks tokens by shirt number, taken from the
 * team's stored six or from the operator's current marks. FSeed remembers which team and which
 * stored six the marks were last seeded from, so a rebuild keeps the operator's changes. A roster
 * tap toggles a token and re-evaluates SEND, which is enabled only at six marks. SEND writes the
 * numbers to Settings.StartingSix and issues the bench command. SEND, ABORT and any update outside
 * pre-match and the intervals all end in the host's StartScouting.
 */
#include "bench/TFBenchStartingSix.h"

#include <QLabel>

#include "base/Log.h"
#include "base/Translate.h"
#include "bench/RosterPlayers.h"
#include "court/TCampoPlayer.h"
#include "court/TRoster.h"
#include "model/MatchState.h"
#include "service/ServiceForm.h"
#include "service/TeamAddress.h"
#include "shell/LabelStyle.h"
#include "shell/TFMXXiButton.h"

namespace {

constexpr QRgb kTitleColor = 0xFF1D94CA;
constexpr QRgb kSelected = 0xFF1E90FF;  // dodger blue
constexpr int kSixPlayers = 6;
constexpr int kConfirmationMs = 4000;
const QRectF kRosterPlace(0, 80, 600, 630);

TFMXXiButton* MakeButton(QWidget* parent, const char* name, const QRectF& design,
                         QRgb colour) {
  auto* button = new TFMXXiButton(parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(design.toAlignedRect());
  button->SetColorDark(colour);
  button->SetColorLight(colour);
  button->SetColorBorder(colour);
  button->SetColorText(0xFFFFFFFF);
  return button;
}

}  // namespace

// Walks the list one item at a time with find. Each item runs from start to the next comma or to
// the end, and compare also needs equal length, so "1" does not match "12". For "1,12,7" and "12",
// the first item "1" fails; start then moves past the comma to 2, and the item "12" matches.
bool CommaListContains(const std::string& list, const std::string& number) {
  if (list.empty()) {
    return false;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = list.find(',', start);
    const std::size_t end = comma == std::string::npos ? list.size() : comma;
    if (list.compare(start, end - start, number) == 0) {
      return true;
    }
    if (comma == std::string::npos) {
      return false;
    }
    start = comma + 1;
  }
}

TFBenchStartingSix::TFBenchStartingSix(TScreenHost& host, QWidget* parent)
    : TScaledLayout(parent, QSizeF(kDesignWidth, kDesignHeight)), FHost(host) {
  setObjectName(QStringLiteral("FBenchStartingSix"));
  SetBackgroundColor(this, 0xFFFFFFFF);

  LblTitolo = new QLabel(this);
  LblTitolo->setObjectName(QStringLiteral("LblTitolo"));
  LblTitolo->setGeometry(0, 0, kDesignWidth, 69);
  LblTitolo->setAlignment(Qt::AlignCenter);
  SetLabelFont(LblTitolo, 48, true);
  SetTextColor(LblTitolo, kTitleColor);

  Roster = new TRoster(this);
  Roster->setObjectName(QStringLiteral("Roster"));
  Roster->setGeometry(kRosterPlace.toAlignedRect());

  QWidget* bottom = new QWidget(this);
  bottom->setObjectName(QStringLiteral("RectBottom"));
  bottom->setGeometry(0, 720, kDesignWidth, 180);
  BtnSend = MakeButton(bottom, "BtnSend", QRectF(114, 24, 372, 84), 0xFF9ACD32);
  SetDesignTextSize(BtnSend, 40);
  BtnAbort = MakeButton(bottom, "BtnAbort", QRectF(205, 120, 190, 52), 0xFFFF0000);
  SetDesignTextSize(BtnAbort, 26);

  connect(Roster, &TRoster::clicked, this, &TFBenchStartingSix::RosterClick);
  connect(BtnSend, &TFMXXiButton::clicked, this, &TFBenchStartingSix::BtnSendClick);
  connect(BtnAbort, &TFMXXiButton::clicked, this, &TFBenchStartingSix::BtnAbortClick);

  WriteLog("Check Starting SIX Already sent");
  // SEND starts disabled; UpdateSendButton enables it once six tokens are marked.
  BtnSend->setEnabled(false);
}

void TFBenchStartingSix::init() {
  LoadStrings();
  BuildStartingSixRoster();
}

void TFBenchStartingSix::LoadStrings() {
  LblTitolo->setText(Tr("STARTING SIX"));
  BtnAbort->SetText(Tr("ABORT"));
  BtnSend->SetText(Tr("SEND"));
  Roster->SetForeignInitial(Tr("F"));
  SetSpecialLangButtons(static_cast<QWidget*>(this));
}

std::string TFBenchStartingSix::SelectedNumbers() const {
  std::string numbers;
  for (int i = 0; i < Roster->getListSize(); ++i) {
    const TCampoPlayer* token = Roster->getPlayer(i);
    if (token == nullptr || !token->Selected()) {
      continue;
    }
    if (!numbers.empty()) {
      numbers += ",";
    }
    numbers += token->Numero().toStdString();
  }
  return numbers;
}

int TFBenchStartingSix::SelectedCount() const {
  int count = 0;
  for (int i = 0; i < Roster->getListSize(); ++i) {
    const TCampoPlayer* token = Roster->getPlayer(i);
    if (token != nullptr && token->Selected()) {
      ++count;
    }
  }
  return count;
}

// With the 600-wide roster place, the tokens get 600 × 15 / 100 = 90 design units.
void TFBenchStartingSix::SizeRosterTokens() {
  // In design units, which the roster scales with the screen.
  Roster->SetDimensionePlayer(kRosterPlace.width() * 15.0 / 100.0);
}

void TFBenchStartingSix::BuildStartingSixRoster() {
  const TMatchTeam& own = OwnTeam();
  // 1
  Roster->SetIsHome(true);
  // 2: the stored six seeds the choice when the screen opens and when a different one
  // arrives; otherwise the operator's choice stands, a stored player taken out included. A
  // choice made for the other team is no choice for this one.
  std::string current = SelectedNumbers();
  // Example: on the first open FSeed is empty, so seeding is true and the stored six are marked. A
  // later rebuild for the same team with the same stored six seeds nothing, and only the numbers
  // in current are marked again. If the stored six change, both the stored numbers and current are
  // marked.
  const TSeed seed{IsMyTeamSX(), own.StartingSix};
  const bool otherTeam = FSeed && FSeed->TeamSX != seed.TeamSX;
  const bool seeding = !FSeed || otherTeam || FSeed->Six != seed.Six;
  if (otherTeam) {
    WriteLog("Own team changed: the chosen players are forgotten");
    current.clear();
  }
  // Recorded before the tokens are rebuilt, so the next build compares against this seed.
  FSeed = seed;
  // 3
  Roster->SetPlayerSelected(nullptr);
  Roster->DeleteAllPlayers();
  Roster->SetShowSimboloCapitano(true);
  SizeRosterTokens();
  // 4
  WriteLog(std::string(IsMyTeamSX() ? "Load Information from Team SX "
                                    : "Load Information from Team DX ") +
           own.teamName);
  // 5
  for (const TMatchPlayer& player : UsablePlayers(own.PlayerList)) {
    Roster->AddPlayer(RosterEntry(player));
    // A number found in either list is marked with kSelected. Only players returned by
    // UsablePlayers are visited, so a stored number of any other player marks nothing.
    if ((seeding && CommaListContains(own.StartingSix, player.number)) ||
        CommaListContains(current, player.number)) {
      Roster->setPlayerByNumber(QString::fromStdString(player.number), kSelected);
    }
  }
  // 6
  Roster->Refresh();
  ShowRosterOnScreenBackground(*Roster);
  UpdateSendButton();
}

// Exactly six, not at least six: seven marks disable SEND as well.
void TFBenchStartingSix::UpdateSendButton() { BtnSend->setEnabled(SelectedCount() == kSixPlayers); }

void TFBenchStartingSix::RosterClick() {
  if (Roster->PlayerSelected() == nullptr) {
    return;
  }
  // A token is toggled only when the tap left one selected; SEND is then re-evaluated from the new
  // count.
  Roster->toggleStartingSix();
  UpdateSendButton();
}

void TFBenchStartingSix::UpdateUI() {
  // Before the match and in the intervals, an update rebuilds the roster under the seeding rules
  // above; in any other status the screen gives way to the host's scouting.
  if (MatchStatus == msNotStarted || MatchStatus == msInterval ||
      MatchStatus == msIntervalPreMatch) {
    BuildStartingSixRoster();
  } else {
    FHost.StartScouting();
  }
}

void TFBenchStartingSix::BtnSendClick() {
  // The button is disabled unless exactly six are chosen; a tap that still arrives sends nothing.
  if (SelectedCount() != kSixPlayers) {
    WriteLog("Starting Six not sent: " + std::to_string(SelectedCount()) + " players chosen");
    return;
  }
  TFServiceForm* service = FHost.Service();
  if (service == nullptr) {
    WriteLog("Starting Six not sent: no match service");
    return;
  }
  // The numbers are stored in Settings.StartingSix before the bench command is issued; the
  // confirmation frame and the switch to scouting follow only a command that was sent.
  Settings.StartingSix = SelectedNumbers();
  WriteLog("Send LineUp");
  service->SendBenchCommand(bcStartingSix);
  FHost.ShowConfirmationFrame("SET_STARTINGSIX", kConfirmationMs);
  FHost.StartScouting();
}

void TFBenchStartingSix::BtnAbortClick() {
  WriteLog("Abort Starting Six Selection");
  FHost.StartScouting();
}

void TFBenchStartingSix::resizeEvent(QResizeEvent* event) {
  // The base layout rescales the children first, and then the design text sizes are applied at the
  // new scale.
  TScaledLayout::resizeEvent(event);
  ApplyDesignTextSizes(this);
}
