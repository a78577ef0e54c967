/*
 * Tests the main panel of TFRefereeScouting: which team is drawn on which side under the two
 * switch flags, where players stand, and when the court tokens are rebuilt. Further tests cover
 * the serve marker, the set and challenge row of the scoreboard, the bench glyphs, the
 * foreign-player counters and warning, the starting-six panel, logging of malformed sixes and the
 * press label. Each test changes the fixture's match state and Settings, then calls
 * Screen->UpdateUI and reads the widgets; parametrised suites run one body over rows of inputs and
 * expected results.
 */
#include "referee/TFRefereeScouting.h"

#include <gtest/gtest.h>

#include <functional>

#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QPointer>

#include "RefereeFixture.h"
#include "base/Translate.h"
#include "court/TCampo.h"
#include "court/TCampoPlayer.h"
#include "court/TDisplay.h"
#include "referee/TGlyph.h"
#include "shell/LabelStyle.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFillRect.h"

namespace referee_test {
namespace {

// Team2OnLeft is the exclusive-or of the two flags, as the instantiation's four rows show.
struct TSidesCase {
  bool CampoInvertito;
  bool LocCampoInvertito;
  bool Team2OnLeft;
};

class RefereeSidesTest : public TRefereeScreenTest, public testing::WithParamInterface<TSidesCase> {};

TEST_P(RefereeSidesTest, EachTeamIsDrawnOnItsSide) {
  const TSidesCase& c = GetParam();
  Settings.Campo_Invertito = c.CampoInvertito;
  Settings.Loc_Campo_Invertito = c.LocCampoInvertito;
  // Only the left bench reports a tablet, so the glyph image shows which side is connected.
  LeftBenchConnected = true;  // the right bench has no tablet
  Settings.ActiveFunctionality = "BENCH;VC";
  // This byte order ends up as ARGB 0xFFFF0000 in the box fill: the value is converted and given
  // full alpha.
  MatchTeamSX.TeamBackgroundColor = 0x000000FF;  // red, as the server sends it
  MatchTeamSX.TimeOut_used = 1;
  MatchTeamDX.Substitution_used = 4;
  MatchTeamSX.inBattuta = true;
  Screen->UpdateUI();

  const std::string left = c.Team2OnLeft ? "GUEST" : "HOME";
  const std::string right = c.Team2OnLeft ? "HOME" : "GUEST";
  EXPECT_EQ(Screen->LblSqSX->text().toStdString(), left);
  EXPECT_EQ(Screen->LblSqDX->text().toStdString(), right);
  EXPECT_EQ(Screen->LblTeamA->text().toStdString(), left);
  EXPECT_EQ(Screen->RectSqSX->FillColor(), c.Team2OnLeft ? TeamColorToARGB(DefaultTeamBackgroundColor) : 0xFFFF0000u);
  EXPECT_EQ(Screen->RectSqDX->FillColor(), c.Team2OnLeft ? 0xFFFF0000u : TeamColorToARGB(DefaultTeamBackgroundColor));
  // The fixture's scores give 15 to team 1 and 12 to team 2, so every score and counter swaps
  // along with the team.
  EXPECT_EQ(Screen->Display2->ScoreSX(), c.Team2OnLeft ? "12" : "15");
  EXPECT_EQ(Screen->plyScoreDX->Numero(), c.Team2OnLeft ? "15" : "12");
  EXPECT_EQ(Screen->Display2->TimeOutSX(), c.Team2OnLeft ? "0" : "1");
  EXPECT_EQ(Screen->Display2->SubDX(), c.Team2OnLeft ? "0" : "4");
  // Team 1 is serving, so the serve marker is on whichever side team 1 is drawn.
  EXPECT_EQ(Screen->Display2->TeamServing(), c.Team2OnLeft ? tsRight : tsLeft);
  // The scoreboard's accessible text starts with the set in roman numerals, then the left and
  // right scores joined by an en dash, then the serving side.
  EXPECT_TRUE(Screen->Display2->AccessibleText().startsWith(
      c.Team2OnLeft ? QStringLiteral("SET II, 12 \u2013 15, serve right")
                    : QStringLiteral("SET II, 15 \u2013 12, serve left")))
      << Screen->Display2->AccessibleText().toStdString();
  // Team 1's players are numbered from 1 and team 2's from 11, so the first court token tells
  // which team is drawn there.
  EXPECT_EQ(Screen->Campo1->getPlayerSX(0)->Numero(), c.Team2OnLeft ? "11" : "1");
  EXPECT_EQ(Screen->Campo1->getPlayerDX(0)->Numero(), c.Team2OnLeft ? "1" : "11");
  // Each glyph shows the bench of the team drawn on its side: the left bench holds team 2 once
  // the teams have changed ends, so only the local switch takes its team to the right.
  EXPECT_EQ(Screen->ImgSXStatus->ImageIndex(), c.LocCampoInvertito ? 0 : 1);
  EXPECT_EQ(Screen->ImgDXStatus->ImageIndex(), c.LocCampoInvertito ? 1 : 0);
  Grab(QStringLiteral("sides-%1%2").arg(c.CampoInvertito).arg(c.LocCampoInvertito));
}

// All four combinations of the shared flag and the local flag.
INSTANTIATE_TEST_SUITE_P(InversionFlags, RefereeSidesTest,
                         testing::Values(TSidesCase{false, false, false}, TSidesCase{true, false, true},
                                         TSidesCase{false, true, true}, TSidesCase{true, true, false}));

// With Campo_Invertito set, each click of BtSwitch toggles Loc_Campo_Invertito and brings HOME to
// the left and then back again.
TEST_F(TRefereeScreenTest, TheLocalSwitchTurnsTheDrawingAndBackAgain) {
  Settings.Campo_Invertito = true;
  Screen->UpdateUI();
  EXPECT_EQ(Screen->LblSqSX->text(), "GUEST");
  Screen->BtSwitch->Click();
  EXPECT_TRUE(Settings.Loc_Campo_Invertito);
  EXPECT_EQ(Screen->LblSqSX->text(), "HOME");
  Screen->BtSwitch->Click();
  EXPECT_EQ(Screen->LblSqSX->text(), "GUEST");
}

// Position is (k + 1) % 6 + 1, so k = 0 gets position 2 and k = 5 gets position 1. Slot s, which
// is position s + 1, then shows the player listed at (s + 5) % 6: slot 0 shows number 6 for team 1
// and 16 for team 2. PlayerList[2] stands at position 4, slot 3, and carries the just-subbed mark
// there.
TEST_F(TRefereeScreenTest, PlayersStandWhereTheirCourtPositionPutsThem) {
  // After a rotation: the player listed k-th stands at position k + 1.
  for (TMatchTeam* team : {&MatchTeamSX, &MatchTeamDX}) {
    for (std::size_t k = 0; k < team->PlayerList.size(); ++k) {
      team->PlayerList[k].position_on_court = std::int32_t((k + 1) % 6 + 1);
    }
  }
  MatchTeamSX.PlayerList[2].justSubbed = true;
  Screen->UpdateUI();
  for (int slot = 0; slot < 6; ++slot) {
    const int listed = (slot + 5) % 6;  // the player whose position is slot + 1
    EXPECT_EQ(Screen->Campo1->getPlayerSX(slot)->Numero(), QString::number(1 + listed)) << slot;
    EXPECT_EQ(Screen->Campo1->getPlayerDX(slot)->Numero(), QString::number(11 + listed)) << slot;
  }
  EXPECT_TRUE(Screen->Campo1->getPlayerSX(3)->JustSubbed());
  EXPECT_TRUE(Screen->Campo1->CheckFilledSestetti_SX());
}

// A score or status change must only update the score token; the QPointer still holds the same
// court token afterwards.
TEST_F(TRefereeScreenTest, TheCourtIsFilledAgainOnlyWhenWhatItShowsChanged) {
  Screen->UpdateUI();
  const QPointer<TCampoPlayer> first = Screen->Campo1->getPlayerSX(0);
  Settings.ScoreSX = "16";
  MatchStatusInfo = 12;
  Screen->UpdateUI();
  EXPECT_EQ(Screen->Campo1->getPlayerSX(0), first.data());
  EXPECT_EQ(Screen->plyScoreSX->Numero(), "16");
  // Each of these changes what the court shows.
  const std::function<void()> changes[] = {
      [] { MatchTeamSX.PlayerList[0].justSubbed = true; },
      [] { MatchTeamDX.LiberiList[0].foreign = true; },
      [] { MatchTeamDX.SestettoInCampo = "11,12,13,14,15"; },
      [] { Settings.Loc_Campo_Invertito = true; },
  };
  // Each change must destroy the old tokens, which is seen as the QPointer going null. The last
  // change swaps the sides, so team 2's five-player six ends up on the left.
  for (const auto& change : changes) {
    const QPointer<TCampoPlayer> before = Screen->Campo1->getPlayerSX(0);
    change();
    Screen->UpdateUI();
    EXPECT_TRUE(before.isNull());
  }
  EXPECT_EQ(Screen->Campo1->getPlayerSX(0)->Numero(), "11");
  EXPECT_EQ(Screen->Campo1->getSize_SX(), 5);
}

// When neither team is marked as serving, the last serving side stays; when both are marked, the
// right side wins. The serve ball image appears only after TimerPosizionaPalloniTimer runs.
TEST_F(TRefereeScreenTest, ServingSideStaysWhenNeitherServesAndGoesRightWhenBothDo) {
  MatchTeamDX.inBattuta = true;
  Screen->UpdateUI();
  EXPECT_EQ(Screen->Display2->TeamServing(), tsRight);
  MatchTeamDX.inBattuta = false;
  Screen->UpdateUI();
  EXPECT_EQ(Screen->Display2->TeamServing(), tsRight);
  MatchTeamSX.inBattuta = true;
  MatchTeamDX.inBattuta = true;
  Screen->UpdateUI();
  EXPECT_EQ(Screen->Display2->TeamServing(), tsRight);
  MatchTeamDX.inBattuta = false;
  Screen->UpdateUI();
  Screen->TimerPosizionaPalloniTimer();
  EXPECT_EQ(Screen->Display2->TeamServing(), tsLeft);
  EXPECT_FALSE(Screen->ImgServeSX->isHidden());
  EXPECT_TRUE(Screen->ImgServeDX->isHidden());
}

// The remembered serve belongs to team 1, not to a side, so the local switch moves it to the
// right.
TEST_F(TRefereeScreenTest, TheServeFollowsTheTeamAcrossASwitchWhenNeitherIsMarked) {
  MatchTeamSX.inBattuta = true;
  Screen->UpdateUI();
  ASSERT_EQ(Screen->Display2->TeamServing(), tsLeft);
  MatchTeamSX.inBattuta = false;
  Screen->UpdateUI();
  QTest::mouseClick(Screen->BtSwitch, Qt::LeftButton, {}, Screen->BtSwitch->rect().center());
  ASSERT_TRUE(Settings.Loc_Campo_Invertito);
  EXPECT_EQ(Screen->Display2->TeamServing(), tsRight);
}

// Refreshes come every 15 ms while the ball's timer runs every 40 ms. The ball appears only if
// repeated refreshes do not keep putting it off; the loop gives up after 2 seconds.
TEST_F(TRefereeScreenTest, TheServeBallShowsWhileUpdatesKeepComing) {
  MatchTeamSX.inBattuta = true;
  Screen->TimerPosizionaPalloni.setInterval(40);
  QElapsedTimer deadline;
  deadline.start();
  // Lines arrive faster than the ball's timer runs.
  while (Screen->ImgServeSX->isHidden() && deadline.elapsed() < 2000) {
    Screen->UpdateUI();
    QTest::qWait(15);
  }
  EXPECT_FALSE(Screen->ImgServeSX->isHidden());
}

TEST_F(TRefereeScreenTest, ScoreboardSetAndChallengeRow) {
  // Set "2" shows "II", "6" shows nothing, and "" and "x" show "I". The challenge row is enabled
  // when either team's Challenge_max is non-zero.
  const std::tuple<const char*, int, int, const char*, bool> cases[] = {
      {"2", 0, 0, "II", false}, {"6", 2, 0, "", true}, {"", 0, 1, "I", true}, {"x", 2, 2, "I", true},
  };
  for (const auto& [set, max1, max2, roman, challenges] : cases) {
    Settings.SetInCorso = set;
    MatchTeamSX.Challenge_max = max1;
    MatchTeamDX.Challenge_max = max2;
    Screen->UpdateUI();
    EXPECT_EQ(Screen->Display2->SetInCorso(), roman) << set;
    EXPECT_EQ(Screen->Display2->ChallengeEnabled(), challenges) << set;
  }
}

TEST_F(TRefereeScreenTest, BenchGlyphsOnlyWhenTheChampionshipAllowsBenchTablets) {
  LeftBenchConnected = true;
  // "BENCH" must appear as its own upper-case item among the ";"-separated functions; index 1
  // marks the connected left bench, and -1 with an empty image name means no glyph at all.
  const std::pair<const char*, int> cases[] = {{"BENCH", 1}, {"", -1}, {"bench;VC", -1}, {"VC;BENCH", 1}};
  for (const auto& [functions, image] : cases) {
    Settings.ActiveFunctionality = functions;
    Screen->UpdateUI();
    EXPECT_EQ(Screen->ImgSXStatus->ImageIndex(), image) << functions;
    EXPECT_TRUE(Screen->ImgSXStatus->ImageName().isEmpty() == (image < 0)) << functions;
  }
}

// The server reports the bench sides before this screen opens and again only when a tablet comes
// or goes; the glyphs must follow the teams when they change ends in between.
TEST_F(TRefereeScreenTest, BenchGlyphsFollowTheTeamsWhenTheyChangeEnds) {
  // The left bench's tablet stays connected through the change of ends; only the team on that
  // bench changes.
  Settings.ActiveFunctionality = "BENCH";
  LeftBenchConnected = true;  // team 1's bench in the first set
  Screen->UpdateUI();
  EXPECT_EQ(Screen->LblSqSX->text(), "HOME");
  EXPECT_EQ(Screen->ImgSXStatus->ImageIndex(), 1);
  EXPECT_EQ(Screen->ImgDXStatus->ImageIndex(), 0);
  Settings.Campo_Invertito = true;  // next set: team 2 on the left bench, drawn on the left
  Screen->UpdateUI();
  EXPECT_EQ(Screen->LblSqSX->text(), "GUEST");
  EXPECT_EQ(Screen->ImgSXStatus->ImageIndex(), 1) << "the connected left bench is now team 2's";
  EXPECT_EQ(Screen->ImgDXStatus->ImageIndex(), 0);
  EXPECT_EQ(Screen->ImgSXStatus->accessibleName(), "Left bench connected");
}

// A white team colour gets a black outline so the box stays visible; team 2 keeps the default
// colour and no outline.
TEST_F(TRefereeScreenTest, AWhiteTeamBoxGetsABlackOutline) {
  MatchTeamSX.TeamBackgroundColor = static_cast<std::int32_t>(0x00FFFFFF);
  Screen->UpdateUI();
  EXPECT_EQ(Screen->RectSqSX->StrokeColor(), 0xFF000000u);
  EXPECT_EQ(Screen->RectSqDX->StrokeColor(), 0u);
}

// Reaching msMatchEnd asks the host once to open the end-of-match screen.
TEST_F(TRefereeScreenTest, MatchEndOpensTheEndOfMatchScreen) {
  MatchStatus = msMatchEnd;
  Screen->UpdateUI();
  EXPECT_EQ(Host.EndMatchAsked, 1);
}

// Defaults let rows leave out the right side and the libero fields. Team 2 always has its first
// player foreign, hence a right count of "1".
struct TForeignCase {
  const char* Name;
  // How many of team 1's first players are marked foreign.
  int ForeignTeam1;
  bool Inverted;
  bool Warning;
  bool TeamAShown;
  bool TeamBShown;
  const char* LeftCount;
  // Image index 1 goes with a side that breaks the limit; 0 means within it.
  int LeftImage;
  const char* RightCount = "1";
  int RightImage = 0;
  // The team (1 or 2) whose foreign libero is on court; 0 for none.
  int ForeignLiberoOnCourt = 0;
  bool OnlyOnCourt = false;
  bool LastForeignIsUnder = false;  // an under never counts as foreign
};

class RefereeForeignTest : public TRefereeScreenTest, public testing::WithParamInterface<TForeignCase> {};

TEST_P(RefereeForeignTest, CountersAndWarningFollowTheLimit) {
  const TForeignCase& c = GetParam();
  // The minimum of nationals is 3 without a foreign libero and 4 with one. Six players with three
  // foreign leave 3 nationals and hold; four foreign leave 2, below 3, and break.
  Settings.MinNationalWithoutLibero = 3;
  Settings.MinNationalWithLiberoNational = 4;
  Settings.Campo_Invertito = c.Inverted;
  Settings.ForeignOnlyOnCourt = c.OnlyOnCourt;
  Settings.SepareNationanlity_Liberi = true;
  for (int k = 0; k < c.ForeignTeam1; ++k) MatchTeamSX.PlayerList[k].foreign = true;
  // In the row that uses this flag, four players are marked and the last is an under, so the
  // counter reads 3 and the limit holds.
  if (c.LastForeignIsUnder) MatchTeamSX.PlayerList[c.ForeignTeam1 - 1].under = true;
  MatchTeamDX.PlayerList[0].foreign = true;
  // The team's first libero is foreign and replaces PlayerList[5], so it is on court.
  if (c.ForeignLiberoOnCourt != 0) {
    TMatchTeam& team = c.ForeignLiberoOnCourt == 1 ? MatchTeamSX : MatchTeamDX;
    team.LiberiList[0].foreign = true;
    team.PlayerList[5].SubsByLibero = true;
    team.PlayerList[5].SubsByLiberoNumber = team.LiberiList[0].number;
  }
  Screen->UpdateUI();
  EXPECT_EQ(!Screen->RectForeignWarning->isHidden(), c.Warning);
  // LblTeamA names a breaking left side and LblTeamB a breaking right side.
  EXPECT_EQ(!Screen->LblTeamA->isHidden(), c.TeamAShown);
  EXPECT_EQ(!Screen->LblTeamB->isHidden(), c.TeamBShown);
  EXPECT_EQ(Screen->LblCountForeignSX->text(), c.LeftCount);
  EXPECT_EQ(Screen->ImgCountForeignSX->ImageIndex(), c.LeftImage);
  EXPECT_EQ(Screen->LblCOuntForeignDX->text(), c.RightCount);
  EXPECT_EQ(Screen->ImgCountForeignDX->ImageIndex(), c.RightImage);
  EXPECT_FALSE(Screen->ImgCountForeignDX->isHidden());
  // The libero marks of the court go with their team's half.
  const bool leftTeamHasIt = c.ForeignLiberoOnCourt == (c.Inverted ? 2 : 1);
  const bool rightTeamHasIt = c.ForeignLiberoOnCourt == (c.Inverted ? 1 : 2);
  EXPECT_EQ(Screen->Campo1->LiberoStraniero_SX(), leftTeamHasIt);
  EXPECT_EQ(Screen->Campo1->LiberoStraniero_DX(), rightTeamHasIt);
}

INSTANTIATE_TEST_SUITE_P(
    Limits, RefereeForeignTest,
    testing::Values(
        TForeignCase{"ThreeForeignHold", 3, false, false, false, false, "3", 0},
        TForeignCase{"FourForeignBreak", 4, false, true, true, false, "4", 1},
        TForeignCase{"FourForeignBreakInverted", 4, true, true, false, true, "1", 0, "4", 1},
        // A foreign libero counts, and the minimum becomes 4: 7 - 3 is not below it.
        TForeignCase{"TwoForeignAndAForeignLiberoHold", 2, false, false, false, false, "3", 0, "1", 0, 1},
        TForeignCase{"ThreeForeignAndAForeignLiberoBreak", 3, false, true, true, false, "4", 1, "1", 0, 1},
        TForeignCase{"ForeignLiberoInverted", 3, true, true, false, true, "1", 0, "4", 1, 1},
        TForeignCase{"ForeignLiberoOfTeam2", 1, false, false, false, false, "1", 0, "2", 0, 2},
        // Counted only while on court, each team with its own libero.
        TForeignCase{"OnlyOnCourtLiberoOfTeam1", 2, false, false, false, false, "3", 0, "1", 0, 1, true},
        TForeignCase{"OnlyOnCourtLiberoOfTeam2", 2, false, false, false, false, "2", 0, "2", 0, 2, true},
        TForeignCase{"ThreeForeignAndAForeignUnderHold", 4, false, false, false, false, "3", 0,
                     "1", 0, 0, false, true}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST_F(TRefereeScreenTest, CountersAndWarningHiddenWhenTheRuleIsOff) {
  // One minimum of 0 turns the rule off, whatever the other.
  Settings.MinNationalWithoutLibero = 4;
  Settings.MinNationalWithLiberoNational = 0;
  // All of team 1 is foreign, yet nothing of the rule may show.
  for (TMatchPlayer& player : MatchTeamSX.PlayerList) player.foreign = true;
  Screen->UpdateUI();
  EXPECT_TRUE(Screen->LblCountForeignSX->isHidden());
  EXPECT_TRUE(Screen->ImgCountForeignSX->isHidden());
  EXPECT_TRUE(Screen->RectForeignWarning->isHidden());
}

// Position 0 and the empty entry in "7,,3,9,1,15" leave slot 1 empty. The other players stay in
// their slots, and five foreign players out of the listed six give a count of 5, which breaks the
// minimum of 3.
TEST_F(TRefereeScreenTest, AGapInASixIsAnEmptyPositionAndTheTeamIsStillChecked) {
  Settings.MinNationalWithoutLibero = 3;
  Settings.MinNationalWithLiberoNational = 3;
  const char* numbers[] = {"7", "12", "3", "9", "1", "15"};
  for (int k = 0; k < 6; ++k) {
    MatchTeamSX.PlayerList[k].number = numbers[k];
    MatchTeamSX.PlayerList[k].foreign = k != 1;
  }
  MatchTeamSX.PlayerList[1].position_on_court = 0;  // the gap
  MatchTeamSX.SestettoInCampo = "7,,3,9,1,15";
  Screen->UpdateUI();
  const auto shown = [this](int slot) {
    const TCampoPlayer* token = Screen->Campo1->getPlayerSX(slot);
    return token ? token->Numero().toStdString() : std::string("none");
  };
  EXPECT_EQ(shown(0), "7");
  EXPECT_EQ(shown(1), "none");
  for (int slot : {2, 3, 4, 5}) EXPECT_EQ(shown(slot), numbers[slot]) << slot;
  // Counting every token numbered 3 checks that the gap does not make a second token for a listed
  // player.
  int threes = 0;
  for (TCampoPlayer* token : Screen->Campo1->findChildren<TCampoPlayer*>()) {
    threes += token->Numero() == QLatin1String("3") ? 1 : 0;
  }
  EXPECT_EQ(threes, 1);
  EXPECT_EQ(Screen->LblCountForeignSX->text(), "5");
  EXPECT_FALSE(Screen->RectForeignWarning->isHidden());
}

TEST_F(TRefereeScreenTest, TheForeignInitialOnCourtFollowsALanguageChangeAtOnce) {
  MatchTeamSX.PlayerList[0].foreign = true;
  Screen->UpdateUI();
  ASSERT_EQ(Screen->Campo1->getPlayerSX(0)->ForeignInitial(), "F");
  // LoadStrings must refresh the initial on tokens already on court, without a new UpdateUI.
  ActivateLanguage(TLanguage::Italian);
  Screen->LoadStrings();
  const QString initial = Screen->Campo1->getPlayerSX(0)->ForeignInitial();
  // English is restored before the check, so a failing expectation does not leave Italian active
  // for later tests.
  ActivateLanguage(TLanguage::English);
  EXPECT_EQ(initial, "S");
}

struct TSixesCase {
  const char* Name;
  bool Press;
  TMatchStatusType Status;
  const char* Set;
  bool Enabled;
  const char* StoredSix;
  bool Shown;
};

class RefereeStartingSixTest : public TRefereeScreenTest,
                               public testing::WithParamInterface<TSixesCase> {};

// The panel needs press mode, msInterval or msIntervalPreMatch, set 0 or 1 (an empty set counts as
// 0), the feature enabled and a stored six that is not blank. PanMain is hidden exactly when the
// panel shows.
TEST_P(RefereeStartingSixTest, ThePanelReplacesTheMainPanelOnlyBeforeTheMatchInPressMode) {
  const TSixesCase& c = GetParam();
  PressMode = c.Press;
  MatchStatus = c.Status;
  Settings.SetInCorso = c.Set;
  Settings.StartingSix_Enabled = c.Enabled;
  MatchTeamDX.StartingSix = c.StoredSix;
  Screen->UpdateUI();
  EXPECT_EQ(!Screen->PanStartingSix->isHidden(), c.Shown);
  EXPECT_EQ(Screen->PanMain->isHidden(), c.Shown);
}

INSTANTIATE_TEST_SUITE_P(
    Conditions, RefereeStartingSixTest,
    testing::Values(TSixesCase{"Shown", true, msInterval, "1", true, "11,12,13,14,15,16", true},
                    TSixesCase{"NotANumberSetCountsAsZero", true, msInterval, "", true, "11", true},
                    TSixesCase{"PreMatchInterval", true, msIntervalPreMatch, "0", true, "11", true},
                    TSixesCase{"RefereeMode", false, msInterval, "1", true, "11", false},
                    TSixesCase{"SecondSet", true, msInterval, "2", true, "11", false},
                    TSixesCase{"InARally", true, msRally, "1", true, "11", false},
                    TSixesCase{"NotEnabled", true, msInterval, "1", false, "11", false},
                    TSixesCase{"NoStoredSix", true, msInterval, "1", true, "  ", false}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST_F(TRefereeScreenTest, StartingSixColumnsShowTheSixAndTheLiberiOfTheirSide) {
  PressMode = true;
  MatchStatus = msInterval;
  Settings.SetInCorso = "1";
  Settings.StartingSix_Enabled = true;
  Settings.Campo_Invertito = true;
  MatchTeamSX.StartingSix = "1,2,3,4,5,6";
  // Empty entries and a short list hide the missing slots: slot 3 is an empty entry and slots 5
  // and 6 are past the end.
  MatchTeamDX.StartingSix = "11,12,,14";
  Screen->UpdateUI();
  const auto token = [this](const QString& name) {
    return Screen->PanStartingSix->findChild<TCampoPlayer*>(name);
  };
  // Inverted: team 2 on the left column.
  EXPECT_EQ(token("Player1SS_SX")->Numero(), "11");
  EXPECT_TRUE(token("Player3SS_SX")->isHidden());
  EXPECT_TRUE(token("Player5SS_SX")->isHidden());
  EXPECT_FALSE(token("Player4SS_SX")->isHidden());
  // Team 2's first libero is 21 and team 1's is 11, so the libero tokens also tell which team sits
  // in each column.
  EXPECT_EQ(token("PlayerLibero1SS_SX")->Numero(), "21");
  EXPECT_FALSE(token("PlayerLibero1SS_SX")->isHidden());
  EXPECT_TRUE(token("PlayerLibero2SS_SX")->isHidden());  // a single libero
  EXPECT_EQ(token("Player6SS_DX")->Numero(), "6");
  EXPECT_EQ(token("PlayerLibero1SS_DX")->Numero(), "11");
  const auto caption = [this](const char* name) {
    return Screen->PanStartingSix->findChild<QLabel*>(QString::fromLatin1(name));
  };
  EXPECT_FALSE(caption("LblTextLiberoSS_Sx")->isHidden());
  // No libero, no caption.
  MatchTeamDX.clearLiberi();
  Screen->UpdateUI();
  EXPECT_TRUE(caption("LblTextLiberoSS_Sx")->isHidden());
  EXPECT_TRUE(token("PlayerLibero1SS_SX")->isHidden());
  EXPECT_FALSE(caption("LblTextLiberoSS_Dx")->isHidden());
}

// An eight-player six is drawn up to six and logged. A player at position 9 is logged as not
// shown. An empty six with no players leaves the right side empty.
TEST_F(TRefereeScreenTest, MalformedSixesAndPositionsAreLoggedAndDrawnAsFarAsTheyGo) {
  MatchTeamSX.SestettoInCampo = "1,2,3,4,5,6,7,8";
  MatchTeamSX.PlayerList[0].position_on_court = 9;
  MatchTeamSX.PlayerList[1].position_on_court = -1;
  MatchTeamDX.SestettoInCampo = "";
  MatchTeamDX.clearPlayers();
  Screen->UpdateUI();
  EXPECT_EQ(Screen->Campo1->getSize_SX(), 6);
  EXPECT_EQ(Screen->Campo1->getSize_DX(), 0);
  const std::string log = LogText();
  EXPECT_NE(log.find("has more than six players: 1,2,3,4,5,6,7,8"), std::string::npos);
  EXPECT_NE(log.find("Player 1 at court position 9 not shown"), std::string::npos);
}

TEST_F(TRefereeScreenTest, PressLabelOnlyInPressMode) {
  PressMode = true;
  // The press label is set when init runs, so each mode is checked after its own init.
  Screen->init();
  EXPECT_FALSE(Screen->LblPress->isHidden());
  PressMode = false;
  Screen->init();
  EXPECT_TRUE(Screen->LblPress->isHidden());
}

}  // namespace
}  // namespace referee_test
