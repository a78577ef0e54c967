/*
 * Tests the line-up screen where a coach places six players into the six court zones. The LineUp
 * fixture loads the thirteen players from Team and opens TFLineUp. It reads the state three ways:
 * roster tokens, court tokens and Zones for what the court shows, and Entries for the screen's
 * GiocatoriInCampo list. Tests cover placing and removing players, rotation both ways, sending and
 * aborting, and rebuilds through Initialize after a reset or a team-list change. They also cover
 * sides switching, the libero tokens, the foreign-player limit and rejected shirt numbers.
 */
#include "bench/TFLineUp.h"

#include <gtest/gtest.h>

#include <set>

#include <QLabel>

#include "bench/LineUpFixture.h"
#include "court/TCampo.h"
#include "court/TCampoPlayer.h"
#include "court/TRoster.h"
#include "shell/LabelStyle.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFillRect.h"

namespace {

// Thirteen players; 3, 5, 8 and 11 are foreign, 2 a foreign under, 9 the captain; liberi 13
// and 17 with their roles, as the server lists them.
std::vector<TMatchPlayer> Team() {
  const std::set<std::string> foreign{"3", "5", "8", "11"};
  std::vector<TMatchPlayer> players;
  for (const char* number : {"1", "3", "4", "5", "7", "8", "9", "10", "11", "12", "13", "17"})
    players.push_back(P(number, foreign.count(number) != 0));
  // Indices follow the push order: 6 is 9, 10 is 13 and 11 is 17. Player 2 is pushed after these,
  // so they stay right.
  players[6].RoleType = rtCaptain;
  players[10].RoleType = rtLibero1;
  players[11].RoleType = rtLibero2;
  players.push_back(P("2", true, true));
  return players;
}

class LineUp : public TBenchScreenTest {
protected:
  void SetUp() override {
    TBenchScreenTest::SetUp();
    OwnPlayers(Team());
  }

  TFLineUp* Open() {
    Screen = Host<TFLineUp>();
    return Screen;
  }

  TCampoPlayer* RosterToken(const std::string& number) const {
    return TokenOf(*Screen->Roster, number);
  }
  TCampoPlayer* CourtToken(const std::string& number) const {
    return TokenOf(*Screen->Sestetti, number);
  }

  // Taps roster tokens in order, as the coach does.
  void TapRoster(const std::vector<std::string>& numbers) const {
    for (const std::string& number : numbers) {
      TCampoPlayer* token = RosterToken(number);
      ASSERT_NE(token, nullptr) << number;
      token->Click();
    }
  }

  // The six zones' numbers as the court shows them, "-" for an empty or placeholder zone.
  std::vector<std::string> Zones() const {
    std::vector<std::string> zones;
    for (int i = 0; i < 6; ++i) {
      // Zone i of the court; a null token and an empty number both show as "-".
      TCampoPlayer* token = Screen->Sestetti->getPlayerSX(i);
      zones.push_back(token == nullptr || token->Numero().isEmpty()
                          ? "-"
                          : token->Numero().toStdString());
    }
    return zones;
  }

  std::vector<std::string> Entries() const {
    std::vector<std::string> entries;
    for (const std::string& entry : Screen->GiocatoriInCampo)
      entries.push_back(entry.empty() ? "-" : entry);
    return entries;
  }

  TFLineUp* Screen = nullptr;
};

using Numbers = std::vector<std::string>;

TEST_F(LineUp, PlacesTappedPlayersInZoneOrderAndSendEnablesWithTheSixth) {
  Open();
  EXPECT_FALSE(Screen->BtnSend->isEnabled());
  // Each tap fills the first free zone, so 7, tapped second, goes to zone 2.
  TapRoster({"4", "7", "9", "10", "12"});
  EXPECT_EQ(Zones(), (Numbers{"4", "7", "9", "10", "12", "-"}));
  EXPECT_EQ(Entries(), (Numbers{"4", "7", "9", "10", "12", "-"}));
  EXPECT_FALSE(Screen->BtnSend->isEnabled());
  EXPECT_EQ(RosterToken("7")->PositionOnCourt(), 2);

  TapRoster({"1"});
  EXPECT_EQ(Zones(), (Numbers{"4", "7", "9", "10", "12", "1"}));
  EXPECT_TRUE(Screen->BtnSend->isEnabled());
  EXPECT_TRUE(Log.Contains("Player 1 selected for Lineup"));

  // A seventh player finds no free zone and changes nothing.
  TapRoster({"3"});
  EXPECT_EQ(Zones(), (Numbers{"4", "7", "9", "10", "12", "1"}));
  // A PositionOnCourt of 0 means the player is not on the court.
  EXPECT_EQ(RosterToken("3")->PositionOnCourt(), 0);
}

TEST_F(LineUp, TappingAPlacedPlayerOnEitherSideTakesHimOff) {
  Open();
  TapRoster({"4", "7", "9", "10", "12", "1"});

  TapRoster({"9"});  // on the roster
  EXPECT_EQ(CourtToken("9"), nullptr);
  EXPECT_EQ(RosterToken("9")->PositionOnCourt(), 0);
  // The entry is emptied in place, and the other zones keep their players.
  EXPECT_EQ(Entries(), (Numbers{"4", "7", "-", "10", "12", "1"}));
  EXPECT_FALSE(Screen->BtnSend->isEnabled());

  CourtToken("10")->Click();  // on the court
  EXPECT_EQ(CourtToken("10"), nullptr);
  EXPECT_TRUE(Log.Contains("Player 10 back to Bench"));
  EXPECT_EQ(RosterToken("10")->PositionOnCourt(), 0);
  EXPECT_EQ(Entries(), (Numbers{"4", "7", "-", "-", "12", "1"}));

  // The free zones are filled again from the first.
  TapRoster({"3", "5"});
  // 3 takes zone 3, left by 9, and 5 takes zone 4, left by 10.
  EXPECT_EQ(Zones(), (Numbers{"4", "7", "3", "5", "12", "1"}));
  EXPECT_TRUE(Screen->BtnSend->isEnabled());
}

TEST_F(LineUp, RotationsMoveCourtAndEntriesAlikeAndOppositeOnesRestore) {
  Open();
  TapRoster({"7", "12", "3", "9", "1", "5"});
  Screen->BtRotateAntiOrario->Click();  // position p to p + 1
  // Zone 6's 5 wraps to zone 1, and every other player moves up one zone.
  EXPECT_EQ(Zones(), (Numbers{"5", "7", "12", "3", "9", "1"}));
  EXPECT_EQ(Entries(), Zones());
  EXPECT_TRUE(Log.Contains("Rotate Team Orario"));
  EXPECT_TRUE(Log.Contains("Sestetti Before Rotation 7,12,3,9,1,5"));
  EXPECT_TRUE(Log.Contains("Sestetti After Rotation 5,7,12,3,9,1"));

  Screen->BtRotateOrario->Click();
  EXPECT_EQ(Zones(), (Numbers{"7", "12", "3", "9", "1", "5"}));
  Screen->BtRotateOrario->Click();  // position p to p - 1
  // From the starting order, zone 1's 7 wraps to zone 6.
  EXPECT_EQ(Zones(), (Numbers{"12", "3", "9", "1", "5", "7"}));
  EXPECT_EQ(Entries(), Zones());
  EXPECT_TRUE(Log.Contains("Rotate Team AntiOrario"));
  EXPECT_TRUE(Screen->BtnSend->isEnabled());
}

TEST_F(LineUp, SendWritesTheSixInZoneOrderAndGoesBackToTheBench) {
  Open();
  TapRoster({"7", "12", "3", "9", "1", "4"});
  Screen->BtRotateOrario->Click();
  Screen->BtnSend->Click();
  // After one Orario rotation the six reads 12;3;9;1;4;7, joined with semicolons in zone order. It
  // is both stored on the team and sent.
  EXPECT_EQ(MatchTeamSX.SestettoInCampo, "12;3;9;1;4;7");
  EXPECT_EQ(Sent(), Numbers{Wire({"7", "3", "SET_LUP_ROSTER", "12;3;9;1;4;7", ""})});
  EXPECT_EQ(Window.Calls,
            (Numbers{"ShowConfirmationFrame SET_LUP_ROSTER 4000", "StartScouting"}));
  EXPECT_TRUE(Log.Contains("Send LineUp"));
}

TEST_F(LineUp, SendWithAnIncompleteCourtAndAbortSendNothing) {
  Open();
  TapRoster({"7", "12", "3", "9", "1"});
  // Called directly, past the disabled button, the handler still sends nothing while only five are
  // placed.
  Screen->BtnSendClick();
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Window.Calls.empty());
  EXPECT_EQ(MatchTeamSX.SestettoInCampo, "");

  Screen->BtnAbort->Click();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Window.Calls, Numbers{"StartScouting"});
  EXPECT_TRUE(Log.Contains("Abort Set LineUp"));
}

TEST_F(LineUp, ResetEmptiesTheCourtAndARebuildBringsNobodyBack) {
  Open();
  TapRoster({"7", "12", "3", "9", "1", "4"});
  TapThroughWindow(Screen->BtReset);
  EXPECT_EQ(Zones(), (Numbers{"-", "-", "-", "-", "-", "-"}));
  EXPECT_EQ(Screen->Sestetti->getSize_SX(), 0);
  EXPECT_FALSE(Screen->BtnSend->isEnabled());
  EXPECT_EQ(RosterToken("7")->PositionOnCourt(), 0);
  EXPECT_EQ(Entries(), (Numbers{"-", "-", "-", "-", "-", "-"}));
  TapThroughWindow(RosterToken("12"));
  EXPECT_EQ(Entries(), (Numbers{"12", "-", "-", "-", "-", "-"}));
  Screen->Initialize();  // e.g. the sides-switched notice's OK
  // Only 12, tapped after the reset, comes back: the rebuild restores from the entries, which the
  // reset cleared.
  EXPECT_EQ(Zones(), (Numbers{"12", "-", "-", "-", "-", "-"}));
  EXPECT_FALSE(Screen->BtnSend->isEnabled());
}

// Zones 5 and 6 left empty: the rebuilt half still has six positions to rotate through.
TEST_F(LineUp, ARebuiltPartLineUpRotatesThroughSixZones) {
  Open();
  TapRoster({"7", "12", "3", "9", "1", "4"});
  TapThroughWindow(CourtToken("1"));
  TapThroughWindow(CourtToken("4"));
  // The rebuild keeps six slots even though only four players are placed.
  Screen->Initialize();
  EXPECT_EQ(Screen->Sestetti->SlotCount_SX(), 6);
  TapThroughWindow(Screen->BtRotateOrario);  // position p to p - 1
  // Zones 5 and 6 are empty. After p to p - 1 the gap sits at zones 4 and 5, and 7 wraps to zone
  // 6.
  EXPECT_EQ(Zones(), (Numbers{"12", "3", "9", "-", "-", "7"}));
  EXPECT_EQ(Entries(), Zones());
  TapThroughWindow(Screen->BtRotateAntiOrario);
  TapThroughWindow(Screen->BtRotateAntiOrario);  // position p to p + 1
  // The first p to p + 1 turn undoes the last one. The second puts 7 in zone 2, with gaps at zones
  // 1 and 6.
  EXPECT_EQ(Zones(), (Numbers{"-", "7", "12", "3", "9", "-"}));
  EXPECT_EQ(Entries(), Zones());

  // Five players are no line-up, whatever the slots hold.
  TapThroughWindow(RosterToken("1"));
  // 1 fills the first free zone, zone 1.
  EXPECT_EQ(Zones(), (Numbers{"1", "7", "12", "3", "9", "-"}));
  EXPECT_FALSE(Screen->BtnSend->isEnabled());
  // A rebuild does not make the five a sendable six.
  Screen->Initialize();
  EXPECT_FALSE(Screen->BtnSend->isEnabled());
  TapThroughWindow(Screen->BtnSend);
  EXPECT_TRUE(Sent().empty());
  // 4 fills zone 6 as the sixth player, and only then is the line-up sent.
  TapThroughWindow(RosterToken("4"));
  TapThroughWindow(Screen->BtnSend);
  EXPECT_EQ(Sent(), Numbers{Wire({"7", "3", "SET_LUP_ROSTER", "1;7;12;3;9;4", ""})});
}

TEST_F(LineUp, RebuildRestoresTheEnteredZonesAndSkipsPlayersNoLongerListed) {
  Open();
  TapRoster({"7", "12", "3", "9"});
  CourtToken("12")->Click();
  // The team list changes: 9 is gone.
  std::vector<TMatchPlayer> players = Team();
  // Index 6 of Team is 9.
  players.erase(players.begin() + 6);
  OwnPlayers(players);
  Screen->Initialize();
  // 7 and 3 keep their zones. 12 was taken off and 9 is no longer listed, so neither comes back.
  EXPECT_EQ(Zones()[0], "7");
  EXPECT_EQ(Zones()[2], "3");
  EXPECT_EQ(CourtToken("9"), nullptr);
  EXPECT_EQ(CourtToken("12"), nullptr);
  EXPECT_EQ(RosterToken("9"), nullptr);
  EXPECT_EQ(RosterToken("3")->PositionOnCourt(), 3);
}

TEST_F(LineUp, SidesSwitchedRebuildsForTheOwnTeamNowOnTheOtherSideWithNoZoneEntered) {
  MatchTeamDX.teamName = "GUESTS";
  // The other team also has a 7 and a 12.
  for (const char* number : {"7", "12", "21"}) MatchTeamDX.addPlayer(P(number));
  Open();
  TapRoster({"7", "12"});
  Settings.Campo_Invertito = true;  // the main window's notice, then OK
  Screen->Initialize();
  EXPECT_EQ(Screen->Roster->getListSize(), 3);
  EXPECT_NE(RosterToken("21"), nullptr);
  EXPECT_TRUE(Log.Contains("Load Information from Team DX GUESTS"));
  EXPECT_EQ(Zones(), (Numbers{"-", "-", "-", "-", "-", "-"})) << "the other team's 7 and 12";
  EXPECT_EQ(Entries(), Zones());
  TapRoster({"21"});
  Settings.Campo_Invertito = false;
  Screen->Initialize();
  // In neither direction does a rebuild after a switch restore zones entered on the other side: 21
  // is gone too.
  EXPECT_EQ(Zones(), (Numbers{"-", "-", "-", "-", "-", "-"}));
}

TEST_F(LineUp, StatusOutsideTheIntervalsClosesTheScreenWithoutSending) {
  Open();
  TapRoster({"7", "12", "3", "9", "1", "4"});
  // The pre-match interval keeps the screen open. A set closes it and returns to scouting, with
  // nothing sent.
  MatchStatus = msIntervalPreMatch;
  Screen->UpdateUI();
  EXPECT_TRUE(Window.Calls.empty());
  MatchStatus = msSet;
  Screen->UpdateUI();
  EXPECT_EQ(Window.Calls, Numbers{"StartScouting"});
  EXPECT_TRUE(Sent().empty());
}

// --- Liberi ---------------------------------------------------------------------------------

struct TLiberoCase {
  // Which side holds the own team, and the liberi added to it; 17 is added as foreign.
  const char* name;
  bool ownTeamSX;
  std::vector<const char*> liberi;
};

class LineUpLiberi : public LineUp, public ::testing::WithParamInterface<TLiberoCase> {};

TEST_P(LineUpLiberi, ShowsOneTokenPerLiberoAndTheBandWithAny) {
  const TLiberoCase& c = GetParam();
  Settings.Team_Position = c.ownTeamSX ? 0 : 1;
  TMatchTeam& own = c.ownTeamSX ? MatchTeamSX : MatchTeamDX;
  for (const char* number : c.liberi) own.addLibero(P(number, std::string(number) == "17"));
  Open();
  // At most two libero tokens show, so a third libero gets none. The warning band shows whenever
  // there is any libero.
  EXPECT_EQ(!Screen->cpLibero1->isHidden(), c.liberi.size() >= 1);
  EXPECT_EQ(!Screen->cpLibero2->isHidden(), c.liberi.size() >= 2);
  EXPECT_EQ(!Screen->RectForeignPlayersWarning->isHidden(), !c.liberi.empty());
  if (!c.liberi.empty()) {
    EXPECT_EQ(Screen->cpLibero1->Numero(), c.liberi[0]);
  }
  if (c.liberi.size() >= 2) {
    // 17 is the second libero and was added as foreign.
    EXPECT_TRUE(Screen->cpLibero2->IsForeign());
  }
}

const TLiberoCase kLiberoCases[] = {
    {"None", true, {}},
    {"OneOfTeamSX", true, {"13"}},
    {"OneOfTeamDX", false, {"13"}},
    {"TwoShownOfThree", true, {"13", "17", "18"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineUpLiberi, ::testing::ValuesIn(kLiberoCases), TCaseName());

// --- Foreign-player rule --------------------------------------------------------------------

struct TForeignCase {
  // The two minimums go to the national-player settings, and six is tapped in order. Text and
  // colours are checked only when description is not empty.
  const char* name;
  std::int32_t withoutLibero;
  std::int32_t withForeignLibero;
  bool foreignLiberoOnCourt;
  Numbers six;
  bool sendEnabled;
  const char* description;  // empty: hidden
  QRgb text;
  QRgb background;
};

class LineUpForeignRule : public LineUp, public ::testing::WithParamInterface<TForeignCase> {};

TEST_P(LineUpForeignRule, CountsTheForeignPlayersAndBlocksTheSendBelowTheMinimum) {
  const TForeignCase& c = GetParam();
  Settings.MinNationalWithoutLibero = c.withoutLibero;
  Settings.MinNationalWithLiberoNational = c.withForeignLibero;
  std::vector<TMatchPlayer> players = Team();
  if (c.foreignLiberoOnCourt) {
    // Player 1, at index 0, is marked as replaced by libero 17, who is foreign.
    players[0].SubsByLibero = true;
    players[0].SubsByLiberoNumber = "17";
  }
  OwnPlayers(players);
  MatchTeamSX.addLibero(P("13"));
  MatchTeamSX.addLibero(P("17", true));
  Open();
  TapRoster(c.six);
  Screen->UpdateUI();
  EXPECT_EQ(Screen->BtnSend->isEnabled(), c.sendEnabled);
  const bool shown = std::string(c.description).size() > 0;
  EXPECT_EQ(!Screen->lblForegnLimitDescription2->isHidden(), shown);
  EXPECT_EQ(!Screen->RectBackgroundStranieri->isHidden(), shown);
  EXPECT_EQ(!Screen->ImgForeignIcon->isHidden(), shown);
  if (shown) {
    EXPECT_EQ(Screen->lblForegnLimitDescription2->text().toStdString(), c.description);
    EXPECT_EQ(TextColor(Screen->lblForegnLimitDescription2), c.text);
    EXPECT_EQ(Screen->RectBackgroundStranieri->FillColor(), c.background);
    EXPECT_FALSE(Screen->ImgForeignIcon->pixmap().isNull());
    // The icon's accessible name follows the band: the red band means too few national players.
    EXPECT_EQ(Screen->ImgForeignIcon->accessibleName(),
              c.background == 0xFFFF0000 ? "Too few national players" : "Foreign players");
  }
  Screen->BtnSendClick();
  EXPECT_EQ(Sent().size(), c.sendEnabled ? 1u : 0u);
}

constexpr QRgb kPurpleText = 0xFF800080, kSmoke = 0xFFF5F5F5, kWhiteText = 0xFFFFFFFF,
               kRedBand = 0xFFFF0000;

// A minimum of zero or less turns the rule off. With minimum 4, two foreign among six keep send
// on, while four foreign turn it off and the band red. Five players are never sendable, but the
// band already counts them. Libero 17 standing in for player 1 adds one to the count. Foreign
// under 2 is not counted, so 3, 5, 8 and 2 show three. With a huge minimum even one foreign breaks
// the rule.
const TForeignCase kForeignCases[] = {
    {"RuleInactiveFourForeign", 0, 4, false, {"3", "5", "8", "11", "1", "4"}, true, "", 0, 0},
    {"NegativeMinimumIsInactive", -4, 4, false, {"3", "5", "8", "11", "1", "4"}, true, "", 0, 0},
    {"NoForeign", 4, 4, false, {"1", "4", "7", "9", "10", "12"}, true, "", 0, 0},
    {"TwoForeignKeepFourNationals", 4, 4, false, {"3", "5", "1", "4", "7", "9"}, true,
     "Foreign players: 2", kPurpleText, kSmoke},
    {"FourForeignAmongSix", 4, 4, false, {"3", "5", "8", "11", "1", "4"}, false,
     "Foreign players: 4", kWhiteText, kRedBand},
    {"FiveWithTwoForeignNotYetSendable", 4, 4, false, {"3", "5", "1", "4", "7"}, false,
     "Foreign players: 2", kPurpleText, kSmoke},
    {"ForeignLiberoCountsOnTopAndHolds", 3, 4, true, {"3", "5", "1", "4", "7", "9"}, true,
     "Foreign players: 3", kPurpleText, kSmoke},
    {"ForeignLiberoAndThreeForeignBreak", 3, 4, true, {"3", "5", "8", "1", "4", "7"}, false,
     "Foreign players: 4", kWhiteText, kRedBand},
    {"ForeignUnderIsNoForeign", 3, 4, false, {"3", "5", "8", "2", "1", "4"}, true,
     "Foreign players: 3", kPurpleText, kSmoke},
    {"HugeMinimumAlwaysBroken", 100000, 100000, false, {"1", "4", "7", "9", "10", "3"}, false,
     "Foreign players: 1", kWhiteText, kRedBand},
};

INSTANTIATE_TEST_SUITE_P(Cases, LineUpForeignRule, ::testing::ValuesIn(kForeignCases),
                         TCaseName());

// A team without liberi has no libero tokens: the band still shows when the limit disables SEND.
TEST_F(LineUp, WithoutLiberiTheBandSaysWhySendIsOff) {
  Settings.MinNationalWithoutLibero = 3;
  Settings.MinNationalWithLiberoNational = 4;
  Open();
  TapRoster({"3", "5", "8", "11", "1", "4"});
  EXPECT_FALSE(Screen->BtnSend->isEnabled());
  EXPECT_FALSE(Screen->RectForeignPlayersWarning->isHidden());
  EXPECT_FALSE(Screen->lblForegnLimitDescription2->isHidden());
  // Four foreign leave two nationals, below the minimum of three, so send is off.
  EXPECT_EQ(Screen->lblForegnLimitDescription2->text(), "Foreign players: 4");
  EXPECT_EQ(Screen->ImgForeignIcon->accessibleName(), "Too few national players");
}

// --- Bad team lists -------------------------------------------------------------------------

TEST_F(LineUp, UnusableShirtNumbersStayOffTheRosterWithALogLine) {
  // Only 7 and 12 stay. The second 7 is listed twice, and one player has no number. "1;2" and
  // "4,5" hold a separator; ";" is what joins the sent line-up.
  OwnPlayers({P("7"), P(""), P("7"), P("1;2"), P("4,5"), P("12")});
  Open();
  EXPECT_EQ(Screen->Roster->getListSize(), 2);
  EXPECT_TRUE(Log.Contains("Player [7] left out of the roster: listed twice"));
  EXPECT_TRUE(Log.Contains("Player [1;2] left out of the roster: invalid shirt number"));
  EXPECT_TRUE(Log.Contains("Player without shirt number left out of the roster"));
}

TEST_F(LineUp, EmptyTeamListGivesAnEmptyRosterAndNoSend) {
  OwnPlayers({});
  Open();
  EXPECT_EQ(Screen->Roster->getListSize(), 0);
  // With no players, the send handler sends nothing.
  Screen->BtnSendClick();
  EXPECT_TRUE(Sent().empty());
}

}  // namespace
