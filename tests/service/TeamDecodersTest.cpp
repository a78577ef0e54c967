/*
 * Checks the decoders that fill the two teams of the global match state from received fields:
 * player records, team and libero lists, rotations, names and colours, substitution counts and
 * enabled buttons. Team code "1" addresses the left team and "2" the right one, and any other code
 * changes nothing. Records are ';'-separated fields and lists separate records with vertical tabs,
 * so the table rows fix how each field is read, its default and which role overrides which.
 */
#include "service/TeamDecoders.h"

#include <gtest/gtest.h>

#include "model/HexText.h"
#include "model/MatchState.h"
#include "service/ServiceTestSupport.h"

namespace {

using TeamDecoders = TMatchStateTest;

// --- One player record ---------------------------------------------------------------------

struct TPlayerCase {
  const char* name;
  const char* record;
  TRoleType role;
  std::int32_t position;
  const char* substitute;
  bool subsByLibero;
  const char* liberoNumber;
  bool justSubbed;
  bool foreign;
  bool under;
  bool underGeneral;
};

void PrintTo(const TPlayerCase& c, std::ostream* out) { *out << c.name; }

// Fields in order: number, team captain, captain on court, first libero, second libero, position,
// substitute, exceptional flag, played-by-libero flag, libero number, just subbed, foreign, under,
// under general. Only "-1" sets a role flag, and a libero flag beats captain on court, which beats
// team captain. Under accepts "1" or "-1", and under general accepts "TRUE" but not "False". A
// position that is negative, too large or unreadable becomes -1, while 0 is kept.
const TPlayerCase kPlayerCases[] = {
    {"FirstLiberoJustSubbedForeign", "12;0;0;-1;0;3;;0;0;;S;s", rtLibero1, 3, "", false, "", true, true, false, false},
    {"FirstLiberoCaptain", "12;-1;0;-1;0;1;;0;0;;;", rtLibero1Captain, 1, "", false, "", false, false, false, false},
    {"SecondLiberoCaptain", "12;-1;0;0;-1;1", rtLibero2Captain, 1, "", false, "", false, false, false, false},
    {"SecondLiberoOverridesCaptainOnCourt", "12;0;-1;0;-1;1", rtLibero2, 1, "", false, "", false, false, false, false},
    {"TeamCaptain", "5;-1;0;0;0;2", rtCaptain, 2, "", false, "", false, false, false, false},
    {"CaptainOnCourtOverridesTeamCaptain", "5;-1;-1;0;0;2", rtCaptainOnCourt, 2, "", false, "", false, false, false, false},
    {"OnlyMinusOneIsTrue", "5;1;true;S;yes;2", rtNone, 2, "", false, "", false, false, false, false},
    {"Substitute", "7;0;0;0;0;4;9;0", rtNone, 4, "9", false, "", false, false, false, false},
    {"ExceptionalReplacesSubstitute", "7;0;0;0;0;4;9;-1", rtNone, 4, "ES", false, "", false, false, false, false},
    {"LiberoPlaysInstead", "7;0;0;0;0;1;;0;-1;15", rtNone, 1, "", true, "15", false, false, false, false},
    {"UnderFieldsGeneralBoolean", "7;0;0;0;0;1;;0;0;;N;N;1;TRUE", rtNone, 1, "", false, "", false, false, true, true},
    {"UnderFieldsDefaultFalse", "7;0;0;0;0;1;;0;0;;N;N;xyz;", rtNone, 1, "", false, "", false, false, false, false},
    {"UnderMinusOneAndFalse", "7;0;0;0;0;1;;0;0;;N;N;-1;False", rtNone, 1, "", false, "", false, false, true, false},
    {"ShortRecordDefaults", "7", rtNone, -1, "", false, "", false, false, false, false},
    {"PositionNotANumber", "7;0;0;0;0;x", rtNone, -1, "", false, "", false, false, false, false},
    {"PositionNotPlaced", "7;0;0;0;0;0", rtNone, 0, "", false, "", false, false, false, false},
    {"PositionOutOfCourt", "7;0;0;0;0;99", rtNone, -1, "", false, "", false, false, false, false},
    {"PositionBeyond32Bits", "7;0;0;0;0;1099511627776", rtNone, -1, "", false, "", false, false, false, false},
    {"PositionNegative", "7;0;0;0;0;-7", rtNone, -1, "", false, "", false, false, false, false},
};

class PlayerRecord : public TeamDecoders, public ::testing::WithParamInterface<TPlayerCase> {};

TEST_P(PlayerRecord, ReadsEveryField) {
  const TPlayerCase& c = GetParam();
  DecodeTeamList("1", c.record);
  ASSERT_EQ(MatchTeamSX.PlayerList.size(), 1u);
  const TMatchPlayer& p = MatchTeamSX.PlayerList[0];
  // The number is the text before the first ';', or the whole record if it has none.
  EXPECT_EQ(p.number, std::string(c.record).substr(0, std::string(c.record).find(';')));
  EXPECT_EQ(p.RoleType, c.role);
  EXPECT_EQ(p.RoleEff, rteNone);
  EXPECT_EQ(p.position_on_court, c.position);
  EXPECT_EQ(p.substitute, c.substitute);
  EXPECT_EQ(p.SubsByLibero, c.subsByLibero);
  EXPECT_EQ(p.SubsByLiberoNumber, c.liberoNumber);
  EXPECT_EQ(p.justSubbed, c.justSubbed);
  EXPECT_EQ(p.foreign, c.foreign);
  EXPECT_EQ(p.under, c.under);
  EXPECT_EQ(p.under_general, c.underGeneral);
}

INSTANTIATE_TEST_SUITE_P(TeamList, PlayerRecord, ::testing::ValuesIn(kPlayerCases), TCaseName());

// --- Team and libero lists -----------------------------------------------------------------

TEST_F(TeamDecoders, TeamListReplacesThePlayersOfTheAddressedTeam) {
  MatchTeamSX.addPlayer(newPlayer("99"));
  // The list replaces the earlier players, and empty pieces are skipped. Code "1" also marks the
  // own team as home, and the six on court is rebuilt from positions, here 4 at 1 and 7 at 2.
  DecodeTeamList("1", "4;0;0;0;0;1\v7;0;0;0;0;2\v");
  ASSERT_EQ(MatchTeamSX.PlayerList.size(), 2u);  // the empty piece after the last U+000B is skipped
  EXPECT_EQ(MatchTeamSX.PlayerList[0].number, "4");
  EXPECT_EQ(MatchTeamSX.PlayerList[1].number, "7");
  EXPECT_TRUE(Settings.Is_HomeTeam);
  EXPECT_EQ(MatchTeamSX.SestettoInCampo, "4,7,,,,");
  EXPECT_TRUE(MatchTeamDX.PlayerList.empty());

  // Leading empty pieces are skipped as well. Code "2" clears the home flag and leaves the left
  // team alone.
  DecodeTeamList("2", "\v\v3;0;0;0;0;6");
  EXPECT_FALSE(Settings.Is_HomeTeam);
  ASSERT_EQ(MatchTeamDX.PlayerList.size(), 1u);
  EXPECT_EQ(MatchTeamDX.SestettoInCampo, ",,,,,3");
  EXPECT_EQ(MatchTeamSX.PlayerList.size(), 2u);
}

TEST_F(TeamDecoders, ListsForAnotherTeamCodeChangeNothing) {
  MatchTeamSX.addPlayer(newPlayer("1"));
  MatchTeamDX.addLibero(newPlayer("2"));
  Settings.Is_HomeTeam = true;
  const TMatchTeam sx = MatchTeamSX;
  const TMatchTeam dx = MatchTeamDX;
  // Codes are compared as exact text, so "01" is not "1".
  for (const char* code : {"3", "", "01", "7"}) {
    DecodeTeamList(code, "4;0;0;0;0;1");
    DecodeLiberoList(code, "5;0;0;-1;0;0");
    DecodeRotations(code, "4;5");
    DecodeTeamName(code, "X", "1;2");
    DecodeSubStatus(code, "3;6", "r");
  }
  EXPECT_EQ(MatchTeamSX, sx);
  EXPECT_EQ(MatchTeamDX, dx);
  EXPECT_TRUE(Settings.Is_HomeTeam);
}

TEST_F(TeamDecoders, LiberoListReadsTwelveFieldsAndLeavesTheRestAlone) {
  Settings.Is_HomeTeam = true;
  MatchTeamDX.SestettoInCampo = "keep";
  MatchTeamDX.addLibero(newPlayer("old"));
  // Only twelve fields are read, so the trailing under fields "1;1" are ignored. The old liberos
  // are replaced, while players, the home flag and the six-on-court text stay.
  DecodeLiberoList("2", "10;0;0;-1;0;0;;0;0;;S;S;1;1\v11;-1;0;0;-1;0");
  ASSERT_EQ(MatchTeamDX.LiberiList.size(), 2u);
  EXPECT_EQ(MatchTeamDX.LiberiList[0].RoleType, rtLibero1);
  EXPECT_TRUE(MatchTeamDX.LiberiList[0].justSubbed);
  EXPECT_TRUE(MatchTeamDX.LiberiList[0].foreign);
  EXPECT_FALSE(MatchTeamDX.LiberiList[0].under);
  EXPECT_FALSE(MatchTeamDX.LiberiList[0].under_general);
  EXPECT_EQ(MatchTeamDX.LiberiList[1].RoleType, rtLibero2Captain);
  EXPECT_TRUE(MatchTeamDX.PlayerList.empty());
  EXPECT_TRUE(Settings.Is_HomeTeam);
  EXPECT_EQ(MatchTeamDX.SestettoInCampo, "keep");
}

// --- Six on court as text ------------------------------------------------------------------

struct TSixCase {
  const char* name;
  std::vector<std::pair<const char*, std::int32_t>> players;  // number, position
  const char* text;
};

void PrintTo(const TSixCase& c, std::ostream* out) { *out << c.name; }

// Numbers are joined in position order 1 to 6 with commas, left empty where no one stands. When
// two players share a position the later one wins, and positions outside 1..6 are skipped.
const TSixCase kSixCases[] = {
    {"FullSix", {{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}, {"5", 5}, {"6", 6}}, "1,2,3,4,5,6"},
    {"OrderComesFromPositions", {{"6", 6}, {"5", 5}, {"4", 4}, {"3", 3}, {"2", 2}, {"1", 1}}, "1,2,3,4,5,6"},
    {"FiveAndSixEmpty", {{"1", 1}, {"2", 2}, {"3", 3}, {"4", 4}}, "1,2,3,4,,"},
    {"Nobody", {}, ",,,,,"},
    {"LaterPlayerWins", {{"8", 2}, {"9", 2}}, ",9,,,,"},
    {"OtherPositionsIgnored", {{"8", 0}, {"9", -1}, {"10", 7}, {"11", 99}}, ",,,,,"},
};

class SixOnCourt : public TeamDecoders, public ::testing::WithParamInterface<TSixCase> {};

TEST_P(SixOnCourt, JoinsPositionsOneToSix) {
  std::vector<TMatchPlayer> players;
  for (const auto& [number, position] : GetParam().players) {
    TMatchPlayer p = newPlayer(number);
    p.position_on_court = position;
    players.push_back(p);
  }
  EXPECT_EQ(PlayersOnCourtToString(players), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(PlayersOnCourtToString, SixOnCourt, ::testing::ValuesIn(kSixCases), TCaseName());

// --- Rotations -----------------------------------------------------------------------------

class Rotations : public TeamDecoders {
protected:
  void SetUp() override {
    TeamDecoders::SetUp();
    // Each record holds only a number, so every player starts at position -1. The flags are then
    // raised so the tests can see which ones rotations clear.
    DecodeTeamList("1", "4\v7\v9\v1\v5\v6\v10");
    for (TMatchPlayer& p : MatchTeamSX.PlayerList) {
      p.justSubbed = true;
      p.SubsByLibero = true;
    }
  }
  const TMatchPlayer& Player(const std::string& number) {
    // Throws when no player has the number, which fails the test.
    for (const TMatchPlayer& p : MatchTeamSX.PlayerList)
      if (p.number == number) return p;
    throw std::runtime_error("no player " + number);
  }
};

TEST_F(Rotations, PlacesLiberoReplacementsAndJustSubbedPlayers) {
  MatchTeamSX.addLibero(newPlayer("12"));
  const auto liberi = MatchTeamSX.LiberiList;
  // The n-th item places its player at position n. A plain item clears both flags, "L7:12" marks 7
  // as replaced by libero 12 and "S9" marks 9 as just subbed. An unnamed player loses its libero
  // flag, and the trailing empty item places nobody.
  DecodeRotations("1", "4;L7:12;S9;1;5;6;");

  EXPECT_EQ(Player("4").position_on_court, 1);
  EXPECT_FALSE(Player("4").justSubbed);
  EXPECT_FALSE(Player("4").SubsByLibero);
  EXPECT_EQ(Player("7").position_on_court, 2);
  EXPECT_TRUE(Player("7").SubsByLibero);
  EXPECT_EQ(Player("7").SubsByLiberoNumber, "12");
  EXPECT_EQ(Player("9").position_on_court, 3);
  EXPECT_TRUE(Player("9").justSubbed);
  EXPECT_EQ(Player("6").position_on_court, 6);
  EXPECT_EQ(Player("10").position_on_court, -1);
  EXPECT_FALSE(Player("10").SubsByLibero);
  EXPECT_EQ(MatchTeamSX.LiberiList, liberi);
  EXPECT_TRUE(Log.Contains("Set rotations for HOME Team: size 7"));
  EXPECT_TRUE(Log.Contains("END Set rotations"));
}

TEST_F(Rotations, LiberoItemWithoutColonIsLoggedAndStillPlaced) {
  // Without a colon the libero number stays empty and a warning naming the team is logged, yet the
  // player is still placed.
  DecodeRotations("1", "L7;4");
  EXPECT_EQ(Player("7").position_on_court, 1);
  EXPECT_TRUE(Player("7").SubsByLibero);
  EXPECT_EQ(Player("7").SubsByLiberoNumber, "");
  EXPECT_TRUE(Log.Contains("Wrong HOME currentrot..."));

  DecodeTeamList("2", "3");
  DecodeRotations("2", "L3");
  EXPECT_EQ(MatchTeamDX.PlayerList[0].position_on_court, 1);
  EXPECT_TRUE(Log.Contains("Wrong GUEST currentrot..."));
  EXPECT_TRUE(Log.Contains("Set rotations for GUEST Team: Array size 1"));
}

TEST_F(Rotations, LaterItemWinsAndOnlySixPositionsExist) {
  // Player 4 is named by items one and three and ends at 3, while items after the sixth place
  // nobody.
  DecodeRotations("1", "4;1;4;5;6;9;7;10");
  EXPECT_EQ(Player("4").position_on_court, 3);
  EXPECT_EQ(Player("9").position_on_court, 6);
  EXPECT_EQ(Player("7").position_on_court, -1);   // a seventh item names no position
  EXPECT_EQ(Player("10").position_on_court, -1);
}

TEST_F(Rotations, EmptyOrUnknownItemsPlaceNobody) {
  MatchTeamSX.PlayerList.push_back(newPlayer(""));
  // None of these items matches a player, not even the player with an empty number.
  DecodeRotations("1", ";;99;L:;S;x");
  for (const TMatchPlayer& p : MatchTeamSX.PlayerList) EXPECT_EQ(p.position_on_court, -1) << p.number;
}

// --- Name, substitution status, buttons ----------------------------------------------------

TEST_F(TeamDecoders, TeamNameAndColours) {
  // The colour field reads as background;foreground;name. With no colour field the background
  // defaults to 0xFF1E90FF and the foreground to -1. A third field replaces the name even when
  // empty, an empty background gets the same default, and a hex-coded name is decoded.
  DecodeTeamName("1", "Lions", "");
  EXPECT_EQ(MatchTeamSX.teamName, "Lions");
  EXPECT_EQ(MatchTeamSX.TeamBackgroundColor, static_cast<std::int32_t>(0xFF1E90FF));
  EXPECT_EQ(MatchTeamSX.TeamForegroundColor, -1);

  DecodeTeamName("1", "Lions", "255;0;");
  EXPECT_EQ(MatchTeamSX.TeamBackgroundColor, 255);
  EXPECT_EQ(MatchTeamSX.TeamForegroundColor, 0);
  EXPECT_EQ(MatchTeamSX.teamName, "");

  DecodeTeamName("2", "ignored", ";-16777216;\x0f" "4004100E8");
  EXPECT_EQ(MatchTeamDX.TeamBackgroundColor, static_cast<std::int32_t>(0xFF1E90FF));
  EXPECT_EQ(MatchTeamDX.TeamForegroundColor, -16777216);
  EXPECT_EQ(MatchTeamDX.teamName, "A\xC3\xA8");

  DecodeTeamName("2", "Tigers", "red;4294967295");  // no 32-bit integers: 0
  EXPECT_EQ(MatchTeamDX.TeamBackgroundColor, 0);
  EXPECT_EQ(MatchTeamDX.TeamForegroundColor, 0);
  EXPECT_EQ(MatchTeamDX.teamName, "Tigers");
}

TEST_F(TeamDecoders, BadHexNameThrowsAfterNameAndColoursWereSet) {
  MatchTeamSX.teamName = "old";
  // Name and colours are stored before decoding the third field fails, so the exception leaves
  // them changed.
  EXPECT_THROW(DecodeTeamName("1", "plain", "1;2;\x0f" "2zz"), THexDecodeError);
  EXPECT_EQ(MatchTeamSX.teamName, "plain");
  EXPECT_EQ(MatchTeamSX.TeamBackgroundColor, 1);
}

TEST_F(TeamDecoders, SubStatusReadsWhatIsPresent) {
  // Counts read as used;max, and the recap loses its trailing ';'. One count updates only the used
  // value and an empty field changes nothing. Unreadable or 2^40 counts become 0, and negative
  // counts are kept.
  DecodeSubStatus("1", "3;6;", "7-12, 3-5;");
  EXPECT_EQ(MatchTeamSX.Substitution_used, 3);
  EXPECT_EQ(MatchTeamSX.Substitution_max, 6);
  EXPECT_EQ(MatchTeamSX.Substitution_recap, "7-12, 3-5");

  DecodeSubStatus("1", "4", "");
  EXPECT_EQ(MatchTeamSX.Substitution_used, 4);
  EXPECT_EQ(MatchTeamSX.Substitution_max, 6);

  DecodeSubStatus("1", "", "");
  EXPECT_EQ(MatchTeamSX.Substitution_used, 4);

  DecodeSubStatus("1", "x;1099511627776", "");
  EXPECT_EQ(MatchTeamSX.Substitution_used, 0);
  EXPECT_EQ(MatchTeamSX.Substitution_max, 0);

  DecodeSubStatus("1", "-2;-6", "");
  EXPECT_EQ(MatchTeamSX.Substitution_used, -2);
  EXPECT_EQ(MatchTeamSX.Substitution_max, -6);
}

TEST_F(TeamDecoders, ActiveButtonsGoToTheOwnTeam) {
  // Flags read as substitution;time-out;video challenge;lineup for the own team, which is the left
  // one by default. The other team stays as newly made.
  DecodeActiveButtons("false;false;true;false;");
  EXPECT_FALSE(MatchTeamSX.SUB_Enabled);
  EXPECT_FALSE(MatchTeamSX.TO_Enabled);
  EXPECT_TRUE(MatchTeamSX.VC_Enabled);
  EXPECT_FALSE(MatchTeamSX.Lineup_Enabled);
  EXPECT_EQ(MatchTeamDX, newMatchTeam());

  DecodeActiveButtons("true;TRUE");  // only "true" is true; absent flags stay
  EXPECT_TRUE(MatchTeamSX.SUB_Enabled);
  EXPECT_FALSE(MatchTeamSX.TO_Enabled);
  EXPECT_TRUE(MatchTeamSX.VC_Enabled);
  EXPECT_FALSE(MatchTeamSX.Lineup_Enabled);

  Settings.Team_Position = 1;  // right side, teams not inverted: own team is team "2"
  DecodeActiveButtons("false");
  EXPECT_FALSE(MatchTeamDX.SUB_Enabled);
  EXPECT_TRUE(MatchTeamSX.SUB_Enabled);
}

}  // namespace
