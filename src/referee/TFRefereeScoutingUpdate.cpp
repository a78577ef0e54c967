// UpdateUI of the referee screen: everything redrawn from the shared match state.

#include <QLabel>

#include "base/Log.h"
#include "court/TCampo.h"
#include "court/TCampoPlayer.h"
#include "court/TDisplay.h"
#include "model/FieldText.h"
#include "model/ForeignRule.h"
#include "model/MatchState.h"
#include "referee/TFRefereeScouting.h"
#include "referee/TGlyph.h"
#include "shell/LabelStyle.h"
#include "shell/TFillRect.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
// Passed to TGlyph::SetImageIndex as an index outside any image list, so the glyph paints no
// picture.
constexpr int kNoImage = -1;

// Returns null for any status not listed, and LogMatchStatus then writes nothing.
const char* StatusLogText(TMatchStatusType status) {
  switch (status) {
    case msUDefined: return "MatchStatus UDefined";
    case msNotStarted: return "MatchStatus NotStarted";
    case msInterval: return "MatchStatus Interval";
    case msIntervalPreMatch: return "MatchStatus Interval Prematch";
    case msSet: return "MatchStatus Set";
    case msMatchEnd: return "MatchStatus End";
    case msGoldenSet: return "MatchStatus GoldenSet;";
    case msRally: return "MatchStatus Rally";
    default: return nullptr;
  }
}

// Most updates change little: a control is only told (and repainted) when its value changes.
template <typename TControl, typename TValue>
void SetIfChanged(TControl* control, TValue (TControl::*get)() const,
                  void (TControl::*set)(const TValue&), const TValue& value) {
  if ((control->*get)() != value) (control->*set)(value);
}

// True as soon as one comma-separated item is non-blank after trimming, e.g. ",,5,,," gives true,
// while ",,,," gives false.
bool HasPlayersOnCourt(const TMatchTeam& team) {
  for (const std::string& number : SplitKeepEmpty(team.SestettoInCampo, ','))
    if (!Trim(number).empty()) return true;
  return false;
}

// Counts the players whose SubsByLibero flag is set; UpdateForeignLimit adds this count only when
// foreign players are counted on court only.
int CountSubsByLibero(const TMatchTeam& team) {
  int count = 0;
  for (const TMatchPlayer& player : team.PlayerList) count += player.SubsByLibero ? 1 : 0;
  return count;
}

}  // namespace

// Redraws the screen from MatchStatus, Settings and both MatchTeam records. Court tokens are
// rebuilt only when the inputs from CourtInputs differ from the ones last drawn. Everything else
// is compared and, where it differs, set on every call.
void TFRefereeScouting::UpdateUI() {
  // 1-2
  LogMatchStatus();
  // At match end nothing below runs: the interval clock stops and the host starts its end-of-match
  // handling instead.
  if (MatchStatus == msMatchEnd) {
    StopIntervalClock();
    FHost.StartEndMatch();
    return;
  }
  // 3-4
  UpdateStartingSixes();
  LblChallenge->setText(Q(ChallengeCaption));
  // 5
  const TCourtInputs court = CourtInputs();
  // FDrawnCourt holds the inputs of the last court fill. Any change in them triggers a full
  // refill, e.g. a substitution that changes SestettoInCampo or a new court height.
  const bool fillCourt = FDrawnCourt != court;
  // Team types, the just-subbed and libero-in flags and both rotation halves are reset here,
  // before UpdateSides refills the halves.
  if (fillCourt) {
    // The court's setters re-place every token: skipped when the value is already there.
    if (Campo1->TeamTypeSX() != tsUndefined) Campo1->SetTeamTypeSX(tsUndefined);
    if (Campo1->TeamTypeDX() != tsUndefined) Campo1->SetTeamTypeDX(tsUndefined);
    Campo1->SetShowJustSubbed(true);
    Campo1->SetShowLiberoIn(true);
    Campo1->emptyRotazioniSX();
    Campo1->emptyRotazioniDX();
  }
  // 6
  SetIfChanged(Display2, &TDisplay::SetInCorso, &TDisplay::SetSetInCorso,
               Q(SetToRoman(Settings.SetInCorso)));
  // The challenge display is enabled when either team has a positive Challenge_max and disabled
  // only when both are 0 or less.
  const bool challenges = MatchTeamSX.Challenge_max > 0 || MatchTeamDX.Challenge_max > 0;
  if (Display2->ChallengeEnabled() != challenges) Display2->SetChallengeEnabled(challenges);
  // 7-8
  UpdateSides(fillCourt);
  // 9
  UpdateClocks();
  // 10
  if (fillCourt) {
    // Shape, referee style and diameter are applied after both halves are filled. The diameter is
    // 31% of the court rectangle's height, e.g. a 200-pixel court gives tokens of 62.
    if (Campo1->ShapePlayer_SX() != pfCircle) Campo1->SetShapePlayer_SX(pfCircle);
    if (Campo1->ShapePlayer_DX() != pfCircle) Campo1->SetShapePlayer_DX(pfCircle);
    Campo1->setFieldRefereeStyle();
    Campo1->SetDiametroPlayer(RectCampo->height() * 31.0 / 100.0);
    // Recorded only after the whole fill, so the next call with the same inputs skips both court
    // blocks.
    FDrawnCourt = court;
  }
  // 11-13
  UpdateForeignLimit();
  // Started only when not running: updates come faster than its interval.
  if (!TimerPosizionaPalloni.isActive()) TimerPosizionaPalloni.start();
  UpdateRequestPanel();
}

// Gathers every input the court tokens are drawn from. A value that changes the tokens but is left
// out here would not trigger a refill in UpdateUI.
TFRefereeScouting::TCourtInputs TFRefereeScouting::CourtInputs() const {
  return {IsDisplayInverted(Settings), Settings.SepareNationanlity_Liberi, RectCampo->height(),
          MatchTeamSX.SestettoInCampo, MatchTeamDX.SestettoInCampo, MatchTeamSX.PlayerList,
          MatchTeamDX.PlayerList, MatchTeamSX.LiberiList, MatchTeamDX.LiberiList};
}

void TFRefereeScouting::LogMatchStatus() const {
  if (const char* text = StatusLogText(MatchStatus)) WriteLog(text);
}

// Fills the starting-six panel for the drawn left and right sides. That panel replaces PanMain
// only in press mode, with the feature enabled, during an interval or pre-match interval, and
// while SetInCorso reads as at most 1, with 0 passed to ReadInteger as its default.
void TFRefereeScouting::UpdateStartingSixes() {
  const bool inverted = IsDisplayInverted(Settings);
  const TMatchTeam& left = inverted ? MatchTeamDX : MatchTeamSX;
  const TMatchTeam& right = inverted ? MatchTeamSX : MatchTeamDX;
  FillStartingSixColumn(QStringLiteral("SX"), left.StartingSix, left.LiberiList);
  FillStartingSixColumn(QStringLiteral("DX"), right.StartingSix, right.LiberiList);

  bool showSixes = ReadInteger(Settings.SetInCorso, 0) <= 1 && Settings.StartingSix_Enabled &&
                   (MatchStatus == msInterval || MatchStatus == msIntervalPreMatch) && PressMode;
  // Even then the panel stays hidden when neither team has a non-blank starting six.
  if (Trim(MatchTeamSX.StartingSix).empty() && Trim(MatchTeamDX.StartingSix).empty()) {
    showSixes = false;
  }
  // The two panels are exclusive: exactly one of them is visible after each call.
  PanStartingSix->setVisible(showSixes);
  PanMain->setVisible(!showSixes);
}

// Tokens Player1SS_<side> to Player6SS_<side> are found by object name, and a missing one is
// skipped. Item k of the list goes to token k, and a missing or blank item hides its token. For
// example, "4,,9" shows tokens 1 and 3 and hides tokens 2, 4, 5 and 6.
void TFRefereeScouting::FillStartingSixColumn(const QString& side, const std::string& six,
                                              const std::vector<TMatchPlayer>& liberi) {
  const std::vector<std::string> numbers = SplitKeepEmpty(six, ',');
  for (int k = 1; k <= 6; ++k) {
    auto* token = PanStartingSix->findChild<TCampoPlayer*>(QStringLiteral("Player%1SS_%2").arg(k).arg(side));
    if (!token) continue;
    token->hide();
    const std::string number = k <= int(numbers.size()) ? numbers[k - 1] : std::string();
    token->SetNumero(Q(number));
    token->setVisible(!Trim(number).empty());
  }
  // Items past the sixth are never drawn; their count is only logged.
  if (numbers.size() > 6) {
    WriteLog("Starting six with " + std::to_string(numbers.size()) + " numbers, first six shown");
  }
  // The libero caption and the libero tokens of a side appear only when that side has a non-blank
  // starting six.
  const bool anySix = !Trim(six).empty();
  if (QLabel* caption = PanStartingSix->findChild<QLabel*>(
          side == QLatin1String("SX") ? QStringLiteral("LblTextLiberoSS_Sx")
                                      : QStringLiteral("LblTextLiberoSS_Dx"))) {
    caption->setVisible(anySix && !liberi.empty());
  }
  for (int k = 1; k <= 2; ++k) {
    auto* token = PanStartingSix->findChild<TCampoPlayer*>(QStringLiteral("PlayerLibero%1SS_%2").arg(k).arg(side));
    if (!token) continue;
    token->hide();
    // A team with fewer than two liberi shows only those it has.
    if (anySix && k <= int(liberi.size())) {
      // Liberi are taken in LiberiList order, so a list of three shows only its first two entries.
      token->SetNumero(Q(liberi[k - 1].number));
      token->show();
    }
  }
}

// Draws one team into the left half (rightHalf false) or the right half of Campo1. The libero
// marks of both halves are set on every call, so filling both halves sets them twice with the same
// values.
void TFRefereeScouting::FillTeamOnCourt(const TMatchTeam& team, bool rightHalf) {
  // 1
  const std::vector<std::string> six = SplitKeepEmpty(team.SestettoInCampo, ',');
  // The half is emptied first, so positions left blank in the new six show no token from the
  // previous draw.
  rightHalf ? Campo1->emptyRotazioniDX() : Campo1->emptyRotazioniSX();
  // 2: the libero marks of both halves.
  const std::string l1 = LiberoOnCourtNumber(MatchTeamSX.PlayerList);
  const std::string l2 = LiberoOnCourtNumber(MatchTeamDX.PlayerList);
  const bool inverted = IsDisplayInverted(Settings);
  const bool foreign1 = TeamHasForeignLibero(1, l1);
  const bool foreign2 = TeamHasForeignLibero(2, l2);
  const bool captain1 = IsLiberoCaptain(MatchTeamSX, l1);
  const bool captain2 = IsLiberoCaptain(MatchTeamDX, l2);
  Campo1->SetLiberoStraniero_SX(inverted ? foreign2 : foreign1);
  Campo1->SetLiberoStraniero_DX(inverted ? foreign1 : foreign2);
  Campo1->SetLiberoCapitano_SX(inverted ? captain2 : captain1);
  Campo1->SetLiberoCapitano_DX(inverted ? captain1 : captain2);
  // 3: each number at its own position; an empty item leaves its position empty.
  if (int(six.size()) > TCampo::MaxSlots) {
    WriteLog("Six on court of " + team.teamName + " has more than six players: " +
             team.SestettoInCampo);
  }
  for (int k = 0; k < int(six.size()) && k < TCampo::MaxSlots; ++k) {
    if (Trim(six[k]).empty()) continue;
    rightHalf ? Campo1->AddPlayerInCampo_DX(newPlayer(six[k]), k)
              : Campo1->AddPlayerInCampo_SX(newPlayer(six[k]), k);
  }
  // 4
  for (const TMatchPlayer& player : team.PlayerList) {
    // A position_on_court of 0 or less means the player is not updated. Positions 1 to MaxSlots
    // update slot position minus 1, e.g. position 1 updates slot 0, and larger values are logged
    // and skipped.
    if (player.position_on_court <= 0) continue;
    if (player.position_on_court > TCampo::MaxSlots) {
      WriteLog("Player " + player.number + " at court position " +
               std::to_string(player.position_on_court) + " not shown");
      continue;
    }
    rightHalf ? Campo1->upDatePlayerDX(player.position_on_court - 1, player)
              : Campo1->upDatePlayerSX(player.position_on_court - 1, player);
  }
}

// Maps MatchTeamSX and MatchTeamDX onto the drawn left and right sides, swapped when the display
// is inverted. It then brings names, colours, scores, counters, serve side, bench glyphs and
// outlines in line with them.
void TFRefereeScouting::UpdateSides(bool fillCourt) {
  const bool inverted = IsDisplayInverted(Settings);
  const TMatchTeam& left = inverted ? MatchTeamDX : MatchTeamSX;
  const TMatchTeam& right = inverted ? MatchTeamSX : MatchTeamDX;
  if (fillCourt) {
    FillTeamOnCourt(left, false);
    FillTeamOnCourt(right, true);
  }

  LblSqSX->setText(Q(left.teamName));
  LblTeamA->setText(Q(left.teamName));
  LblSqDX->setText(Q(right.teamName));
  LblTeamB->setText(Q(right.teamName));
  if (RectSqSX->FillColor() != TeamColorToARGB(left.TeamBackgroundColor)) {
    RectSqSX->SetFillColor(TeamColorToARGB(left.TeamBackgroundColor));
  }
  if (RectSqDX->FillColor() != TeamColorToARGB(right.TeamBackgroundColor)) {
    RectSqDX->SetFillColor(TeamColorToARGB(right.TeamBackgroundColor));
  }
  if (TextColor(LblSqSX) != TeamColorToARGB(left.TeamForegroundColor)) {
    SetTextColor(LblSqSX, TeamColorToARGB(left.TeamForegroundColor));
  }
  if (TextColor(LblSqDX) != TeamColorToARGB(right.TeamForegroundColor)) {
    SetTextColor(LblSqDX, TeamColorToARGB(right.TeamForegroundColor));
  }

  // Scores are swapped the same way as the teams, so each score stays beside its team's name.
  const QString scoreLeft = Q(inverted ? Settings.ScoreDX : Settings.ScoreSX);
  const QString scoreRight = Q(inverted ? Settings.ScoreSX : Settings.ScoreDX);
  SetIfChanged(Display2, &TDisplay::ScoreSX, &TDisplay::SetScoreSX, scoreLeft);
  SetIfChanged(Display2, &TDisplay::ScoreDX, &TDisplay::SetScoreDX, scoreRight);
  SetIfChanged(plyScoreSX, &TCampoPlayer::Numero, &TCampoPlayer::SetNumero, scoreLeft);
  SetIfChanged(plyScoreDX, &TCampoPlayer::Numero, &TCampoPlayer::SetNumero, scoreRight);
  plyScoreSX->setAccessibleName(QStringLiteral("Score left ") + scoreLeft);
  plyScoreDX->setAccessibleName(QStringLiteral("Score right ") + scoreRight);
  // Writes one count as decimal text into a Display2 field, calling the setter only when the text
  // differs.
  const auto counter = [this](QString (TDisplay::*get)() const,
                              void (TDisplay::*set)(const QString&), std::int32_t value) {
    SetIfChanged(Display2, get, set, QString::number(value));
  };
  counter(&TDisplay::TimeOutSX, &TDisplay::SetTimeOutSX, left.TimeOut_used);
  counter(&TDisplay::TimeOutDX, &TDisplay::SetTimeOutDX, right.TimeOut_used);
  counter(&TDisplay::ChallengeSX, &TDisplay::SetChallengeSX, left.Challenge_used);
  counter(&TDisplay::ChallengeDX, &TDisplay::SetChallengeDX, right.Challenge_used);
  counter(&TDisplay::SubSX, &TDisplay::SetSubSX, left.Substitution_used);
  counter(&TDisplay::SubDX, &TDisplay::SetSubDX, right.Substitution_used);
  counter(&TDisplay::SubMaxSX, &TDisplay::SetSubMaxSX, left.Substitution_max);
  counter(&TDisplay::SubMaxDX, &TDisplay::SetSubMaxDX, right.Substitution_max);
  counter(&TDisplay::TimeOutMaxSX, &TDisplay::SetTimeOutMaxSX, left.TimeOut_max);
  counter(&TDisplay::TimeOutMaxDX, &TDisplay::SetTimeOutMaxDX, right.TimeOut_max);
  counter(&TDisplay::ChallengeMaxSX, &TDisplay::SetChallengeMaxSX, left.Challenge_max);
  counter(&TDisplay::ChallengeMaxDX, &TDisplay::SetChallengeMaxDX, right.Challenge_max);
  // When neither team serves, the last serving team keeps the ball, on its side now; when both
  // do, the right wins.
  const int leftTeam = &left == &MatchTeamSX ? 1 : 2;
  if (left.inBattuta) FServingTeam = leftTeam;
  if (right.inBattuta) FServingTeam = 3 - leftTeam;
  // While FServingTeam is 0 the display keeps whatever serve side it already shows.
  TTeamServing serving = Display2->TeamServing();
  if (FServingTeam != 0) serving = FServingTeam == leftTeam ? tsLeft : tsRight;
  if (Display2->TeamServing() != serving) Display2->SetTeamServing(serving);

  // Each glyph shows the bench tablet of the team drawn on its side, read from the bench sides
  // as the server sent them, so that the glyphs follow a change of ends.
  const bool leftAtLeftBench = &left == &LeftBenchTeam(Settings);
  const bool leftConnected = leftAtLeftBench ? LeftBenchConnected : RightBenchConnected;
  const bool rightConnected = leftAtLeftBench ? RightBenchConnected : LeftBenchConnected;
  // 8: a championship without bench tablets shows no connection state.
  const bool benchesAllowed = Settings.ActiveFunctionality.find("BENCH") != std::string::npos;
  // Index 1 means connected and 0 not connected; kNoImage makes the glyph paint nothing.
  ImgSXStatus->SetImageIndex(!benchesAllowed ? kNoImage : leftConnected ? 1 : 0);
  ImgDXStatus->SetImageIndex(!benchesAllowed ? kNoImage : rightConnected ? 1 : 0);
  ImgSXStatus->setAccessibleName(!benchesAllowed  ? QString()
                                 : leftConnected ? QStringLiteral("Left bench connected")
                                                 : QStringLiteral("Left bench not connected"));
  ImgDXStatus->setAccessibleName(!benchesAllowed   ? QString()
                                 : rightConnected ? QStringLiteral("Right bench connected")
                                                  : QStringLiteral("Right bench not connected"));
  for (TFillRect* box : {RectSqSX, RectSqDX}) {
    // A box filled exactly with kWhite gets stroke 0xFF000000. Any other fill gets 0, which is
    // fully transparent in QRgb.
    const QRgb outline = box->FillColor() == kWhite ? 0xFF000000 : 0;
    if (box->StrokeColor() != outline) box->SetStrokeColor(outline);
  }
}

// Counts each team's foreign players and checks them against the national-player minimum from
// Settings. It then shows the warning, the team labels and the per-side counters. Counts and flags
// are kept per team (i, e, g for team 1; j, f, h for team 2) and mapped to drawn sides only when
// shown.
void TFRefereeScouting::UpdateForeignLimit() {
  const bool inverted = IsDisplayInverted(Settings);
  const std::string l1 = LiberoOnCourtNumber(MatchTeamSX.PlayerList);
  const std::string l2 = LiberoOnCourtNumber(MatchTeamDX.PlayerList);
  const bool e = TeamHasForeignLibero(1, l1);
  const bool f = TeamHasForeignLibero(2, l2);
  // The minimum that applies depends on the team's libero flag: e or f true selects
  // MinNationalWithLiberoNational, false selects MinNationalWithoutLibero.
  const std::int32_t minimum1 =
      e ? Settings.MinNationalWithLiberoNational : Settings.MinNationalWithoutLibero;
  const std::int32_t minimum2 =
      f ? Settings.MinNationalWithLiberoNational : Settings.MinNationalWithoutLibero;
  // Each team is counted once it has players on court, a gap in its six or not.
  std::int32_t i = HasPlayersOnCourt(MatchTeamSX) ? ForeignOnCourtSX() : 0;
  std::int32_t j = HasPlayersOnCourt(MatchTeamDX) ? ForeignOnCourtDX() : 0;
  // With ForeignOnlyOnCourt, each player replaced by the libero adds one while a foreign libero
  // number is on court. Otherwise a team with a foreign libero adds exactly one. For example, 2
  // foreign on court, e true, l1 "7" and one SubsByLibero player give i = 3.
  if (Settings.ForeignOnlyOnCourt) {
    // The foreign libero counts while he is on court.
    if (e && !l1.empty()) i += CountSubsByLibero(MatchTeamSX);
    if (f && !l2.empty()) j += CountSubsByLibero(MatchTeamDX);
  } else {
    i += e ? 1 : 0;
    j += f ? 1 : 0;
  }
  // When either minimum is 0 or less, the rule is off: no warning is shown and all four counters
  // are hidden.
  const bool ruleActive =
      Settings.MinNationalWithoutLibero > 0 && Settings.MinNationalWithLiberoNational > 0;
  const bool g = ruleActive && NationalsBelowMinimum(i, minimum1, e);
  const bool h = ruleActive && NationalsBelowMinimum(j, minimum2, f);

  RectForeignWarning->setVisible(g || h);
  // raise() puts the warning above its sibling widgets so it is not covered by the court.
  if (RectForeignWarning->isVisible()) RectForeignWarning->raise();
  // LblTeamA carries the left side's name (set in UpdateSides), so it takes the flag of whichever
  // team is drawn on the left.
  LblTeamA->setVisible(inverted ? h : g);
  LblTeamB->setVisible(inverted ? g : h);

  if (!ruleActive) {
    for (QWidget* counter : std::initializer_list<QWidget*>{
             ImgCountForeignSX, LblCountForeignSX, ImgCountForeignDX, LblCOuntForeignDX}) {
      counter->hide();
    }
    return;
  }
  const std::int32_t leftCount = inverted ? j : i;
  const std::int32_t rightCount = inverted ? i : j;
  const bool leftExceeded = inverted ? h : g;
  const bool rightExceeded = inverted ? g : h;
  LblCountForeignSX->setText(QString::number(leftCount));
  LblCOuntForeignDX->setText(QString::number(rightCount));
  ImgCountForeignSX->SetImageIndex(leftExceeded ? 1 : 0);
  ImgCountForeignDX->SetImageIndex(rightExceeded ? 1 : 0);
  // A side with a count of 0 hides both its counter picture and its number.
  ImgCountForeignSX->setVisible(leftCount > 0);
  LblCountForeignSX->setVisible(leftCount > 0);
  ImgCountForeignDX->setVisible(rightCount > 0);
  LblCOuntForeignDX->setVisible(rightCount > 0);
  LblCountForeignSX->setAccessibleName(QStringLiteral("Foreign players left ") +
                                       LblCountForeignSX->text());
  LblCOuntForeignDX->setAccessibleName(QStringLiteral("Foreign players right ") +
                                       LblCOuntForeignDX->text());
}
