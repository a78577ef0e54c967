/*
 * Tests the bench screen where a coach picks a starting six, and the CommaListContains helper it
 * uses. A parameterised suite checks that helper against whole-item matching. The StartingSix
 * fixture gives the own team eight players plus a libero. Each test opens the screen with Host,
 * taps roster tokens, then checks SelectedNumbers, the send button, sent messages and window
 * calls. Calls to UpdateUI replay a server update, which shows how stored sixes, removed players,
 * side switches and match status merge with the coach's taps.
 */
#include "bench/TFBenchStartingSix.h"

#include <gtest/gtest.h>

#include "bench/LineUpFixture.h"
#include "court/TCampoPlayer.h"
#include "court/TRoster.h"
#include "shell/TFMXXiButton.h"

namespace {

using Numbers = std::vector<std::string>;

// One row of the whole-item table: the list and number passed to CommaListContains, and the answer
// expected. The name labels the case.
struct TContainsCase {
  const char* name;
  const char* list;
  const char* number;
  bool contains;
};

class CommaList : public ::testing::TestWithParam<TContainsCase> {};

TEST_P(CommaList, MatchesWholeItemsExactly) {
  EXPECT_EQ(CommaListContains(GetParam().list, GetParam().number), GetParam().contains);
}

// Worked rows: "4,17,9" has no item "7", since 17 is a whole item. "4, 7,9" fails because that
// item is " 7", blank included. An empty list has no items, not even for an empty number, while
// "4,,9" has an empty middle item, which matches.
const TContainsCase kContainsCases[] = {
    {"First", "4,7,9", "4", true},
    {"Last", "4,7,9", "9", true},
    {"PartOfAnItem", "4,17,9", "7", false},
    {"NoTrimming", "4, 7,9", "7", false},
    {"EmptyList", "", "", false},
    {"EmptyItem", "4,,9", "", true},
    {"CaseMatters", "a1,b2", "A1", false},
};

INSTANTIATE_TEST_SUITE_P(Cases, CommaList, ::testing::ValuesIn(kContainsCases), TCaseName());

class StartingSix : public TBenchScreenTest {
protected:
  void SetUp() override {
    TBenchScreenTest::SetUp();
    // Set before Open, so the screen is built in a status where it stays open, as the status table
    // below shows.
    MatchStatus = msIntervalPreMatch;
    std::vector<TMatchPlayer> players;
    for (const char* number : {"1", "4", "7", "9", "10", "12", "15", "17"})
      players.push_back(P(number));
    // The libero, with his role in the team list, is no player of a six.
    players.push_back(P("13"));
    players.back().RoleType = rtLibero1;
    OwnPlayers(players);
  }

  TFBenchStartingSix* Open() {
    Screen = Host<TFBenchStartingSix>();
    return Screen;
  }

  // Null when the roster shows no token for the number; Tap asserts against that.
  TCampoPlayer* Token(const std::string& number) const { return TokenOf(*Screen->Roster, number); }

  void Tap(const Numbers& numbers) const {
    for (const std::string& number : numbers) {
      TCampoPlayer* token = Token(number);
      // An ASSERT inside a void helper only returns from the helper, and the test goes on. The
      // streamed number names the missing token.
      ASSERT_NE(token, nullptr) << number;
      token->Click();
    }
  }

  TFBenchStartingSix* Screen = nullptr;
};

TEST_F(StartingSix, NothingStoredNothingChosenSendDisabled) {
  Open();
  // Eight, not nine: the libero is left off the roster.
  EXPECT_EQ(Screen->Roster->getListSize(), 8);
  EXPECT_EQ(Screen->SelectedNumbers(), "");
  EXPECT_FALSE(Screen->BtnSend->isEnabled());
  EXPECT_TRUE(Log.Contains("Check Starting SIX Already sent"));
  EXPECT_TRUE(Log.Contains("Load Information from Team SX TEAM"));
}

TEST_F(StartingSix, StoredSixStartsChosenAndSendable) {
  MatchTeamSX.StartingSix = "4,7,9,10,12,15";
  Open();
  EXPECT_EQ(Screen->SelectedNumbers(), "4,7,9,10,12,15");
  EXPECT_TRUE(Token("4")->Selected());
  EXPECT_EQ(Token("4")->ColorDark(), 0xFF1E90FFu);
  EXPECT_FALSE(Token("1")->Selected());
  EXPECT_TRUE(Screen->BtnSend->isEnabled());
}

TEST_F(StartingSix, ASeventhChoiceDisablesSendUntilOneIsRemoved) {
  Open();
  // Six taps make a full six. The seventh, 1, pushes the count past six and send goes off, and
  // calling BtnSendClick directly still sends nothing. Tapping 9 again unselects it, back to six,
  // and the numbers come out in roster order with 1 first.
  Tap({"4", "7", "9", "10", "12", "15"});
  EXPECT_TRUE(Screen->BtnSend->isEnabled());
  Tap({"1"});
  EXPECT_FALSE(Screen->BtnSend->isEnabled());
  Screen->BtnSendClick();
  EXPECT_TRUE(Sent().empty());
  Tap({"9"});
  EXPECT_TRUE(Screen->BtnSend->isEnabled());
  EXPECT_EQ(Screen->SelectedNumbers(), "1,4,7,10,12,15");
}

TEST_F(StartingSix, ARebuildKeepsTheCoachsChoiceAndAddsANewlyStoredSix) {
  Open();
  Tap({"1", "17"});
  MatchTeamSX.StartingSix = "4,7";  // SET_STORED_STARTINGSIX
  Screen->UpdateUI();
  // The rebuild merges: the coach's 1 and 17 stay, the stored 4 and 7 are added, and all are
  // listed in roster order.
  EXPECT_EQ(Screen->SelectedNumbers(), "1,4,7,17");
  // The rebuild may also drop a player from the team list.
  OwnPlayers({P("4"), P("7"), P("17")});
  Screen->UpdateUI();
  // 1 is dropped because the team list no longer holds him.
  EXPECT_EQ(Screen->SelectedNumbers(), "4,7,17");
}

TEST_F(StartingSix, AStoredPlayerTakenOutStaysOutUntilADifferentSixIsStored) {
  MatchTeamSX.StartingSix = "4,7,9,10,12,15";
  Open();
  TapThroughWindow(Token("9"));
  TapThroughWindow(Token("1"));
  EXPECT_EQ(Screen->SelectedNumbers(), "1,4,7,10,12,15");
  Screen->UpdateUI();  // the next server line, the same stored six
  // The same stored six does not bring 9 back: the removal is kept while the stored value is
  // unchanged.
  EXPECT_EQ(Screen->SelectedNumbers(), "1,4,7,10,12,15");
  EXPECT_TRUE(Screen->BtnSend->isEnabled());
  TapThroughWindow(Screen->BtnSend);
  // Sending writes the coach's choice to Settings.StartingSix.
  EXPECT_EQ(Settings.StartingSix, "1,4,7,10,12,15");

  MatchTeamSX.StartingSix = "4,7,9,10,12,17";  // SET_STORED_STARTINGSIX
  Screen->UpdateUI();
  // A different stored six adds its 9 and 17 to the coach's six, giving eight chosen.
  EXPECT_EQ(Screen->SelectedNumbers(), "1,4,7,9,10,12,15,17");
  TapThroughWindow(Token("17"));
  Screen->UpdateUI();
  // 17 taken out again stays out on the next update with the same stored six.
  EXPECT_EQ(Screen->SelectedNumbers(), "1,4,7,9,10,12,15");
}

TEST_F(StartingSix, AChoiceForTheOtherTeamIsForgottenWhenTheSidesSwitch) {
  MatchTeamDX.teamName = "GUESTS";
  for (const char* number : {"1", "4", "21", "22"}) MatchTeamDX.addPlayer(P(number));
  MatchTeamDX.StartingSix = "21";
  Open();
  Tap({"1", "4"});
  // After the switch the screen reads the other side's team. The coach's 1 and 4 belonged to the
  // old side and are not carried over, so only DX's stored 21 is chosen.
  Settings.Campo_Invertito = true;
  Screen->UpdateUI();
  EXPECT_EQ(Screen->SelectedNumbers(), "21") << "the other team's 1 and 4";
}

TEST_F(StartingSix, SendWritesRosterOrderWhateverTheTapOrder) {
  Open();
  Tap({"15", "4", "12", "9", "7", "10"});
  Screen->BtnSend->Click();
  EXPECT_EQ(Settings.StartingSix, "4,7,9,10,12,15");
  // The sent line carries the command and the six in roster order. The window is asked for a
  // confirmation, then returns to scouting.
  EXPECT_EQ(Sent(), Numbers{Wire({"7", "3", "SET_STARTINGSIX", "4,7,9,10,12,15", ""})});
  EXPECT_EQ(Window.Calls,
            (Numbers{"ShowConfirmationFrame SET_STARTINGSIX 4000", "StartScouting"}));
}

TEST_F(StartingSix, AbortSendsNothing) {
  Open();
  Tap({"4", "7", "9", "10", "12", "15"});
  Screen->BtnAbort->Click();
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Settings.StartingSix, "");
  EXPECT_EQ(Window.Calls, Numbers{"StartScouting"});
  EXPECT_TRUE(Log.Contains("Abort Starting Six Selection"));
}

// stays is true when the status leaves the screen open, seen as no window call.
struct TStatusCase {
  const char* name;
  TMatchStatusType status;
  bool stays;
};

class StartingSixStatus : public StartingSix, public ::testing::WithParamInterface<TStatusCase> {};

TEST_P(StartingSixStatus, StaysOnlyBeforeTheMatchAndBetweenSets) {
  Open();
  Tap({"4", "7", "9", "10", "12", "15"});
  MatchStatus = GetParam().status;
  Screen->UpdateUI();
  // An empty Window.Calls means the screen stayed; a status that closes it makes a call. In no
  // case is the chosen six sent.
  EXPECT_EQ(Window.Calls.empty(), GetParam().stays);
  EXPECT_TRUE(Sent().empty());
}

const TStatusCase kStatusCases[] = {
    {"NotStarted", msNotStarted, true},   {"Interval", msInterval, true},
    {"PreMatch", msIntervalPreMatch, true}, {"Set", msSet, false},
    {"Rally", msRally, false},            {"MatchEnd", msMatchEnd, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, StartingSixStatus, ::testing::ValuesIn(kStatusCases),
                         TCaseName());

TEST_F(StartingSix, OwnTeamOnTheRightAndARepeatedNumberChosenOnce) {
  // Team_Position 1 puts the own team on the DX side. The repeated 3 gets one token, so seven
  // listed players make six on the roster.
  Settings.Team_Position = 1;
  MatchTeamDX.teamName = "GUESTS";
  for (const char* number : {"2", "3", "5", "6", "8", "11", "3"})
    MatchTeamDX.addPlayer(P(number));
  MatchTeamDX.StartingSix = "2,3,5,6,8,11";
  Open();
  EXPECT_EQ(Screen->Roster->getListSize(), 6);
  EXPECT_EQ(Screen->SelectedNumbers(), "2,3,5,6,8,11");
  EXPECT_TRUE(Log.Contains("Load Information from Team DX GUESTS"));
}

}  // namespace
