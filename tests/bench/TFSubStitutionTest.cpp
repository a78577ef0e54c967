/*
 * Drives the own team's substitution screen through taps on its court and roster tokens and checks
 * what it leaves in the shared match state. SetUp calls ResetMatchState and then fills
 * MatchTeamSX, Settings and MatchStatus. Open builds a fresh TFSubStitution against a recording
 * host, sizes it, runs init and fires its resize timer, after which Court and Bench find tokens by
 * number and Tap clicks them. Each test then reads requestSubstitutionList, token colours and
 * labels, button states, the host's counters and, where counters are checked, the log file.
 * Parameterised suites cover done-substitution partners, match statuses, unders, inconsistent
 * counters and the foreign-player rule.
 */
#include "bench/TFSubStitution.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QLabel>
#include <QMetaObject>

#include <unistd.h>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "bench/PairColours.h"
#include "court/TCampo.h"
#include "court/TCampoPlayer.h"
#include "court/TRoster.h"
#include "model/MatchState.h"
#include "shell/QtTestApp.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFillRect.h"
#include "shell/TOVGridRect.h"

namespace {

// Host the screen is built with: it counts calls to StartScouting and ShowWarningInSubstitutions,
// ignores every other request, reports false from CloseCurrentWindow and gives no service form.
class TRecordingHost : public TScreenHost {
public:
  // Each call is the screen handing control back; ButtonsLeaveForTheBenchScreen expects 1, 2 and 3
  // after PREPARE, SEND and ABORT in turn.
  void StartScouting() override { ++Scouting; }
  void StartReferee() override {}
  void StartEndMatch() override {}
  void StartLineUp() override {}
  void StartStartingSix() override {}
  void StartSubstitutions() override {}
  void StartChallengeType() override {}
  bool CloseCurrentWindow() override { return false; }
  void setTitolo() override {}
  void ShowConfirmationFrame(const std::string&, int) override {}
  // Counted so rebuild tests can tell whether the screen warned that the six on court changed.
  void ShowWarningInSubstitutions() override { ++Warnings; }
  void DisplayToast(const std::string&) override {}
  TFServiceForm* Service() override { return nullptr; }

  int Scouting = 0;
  int Warnings = 0;
};

// Position 0 keeps the player on the bench; 1 to 6 put him on court, and SetUp gives each on-court
// player his index plus one.
TMatchPlayer Player(const std::string& number, int position, bool foreign = false,
                    bool under = false) {
  TMatchPlayer player = newPlayer(number);
  player.position_on_court = position;
  player.foreign = foreign;
  player.under = under;
  return player;
}

// A pair as it sits in requestSubstitutionList; rebuild tests seed the list with these before Open
// to see which ones survive.
TSubstitution Prepared(const std::string& in, const std::string& out, int colour) {
  TSubstitution substitution = newSubstitution();
  substitution.num_in = in;
  substitution.num_out = out;
  substitution.ColorIndex = colour;
  return substitution;
}

// The own team on the left bench: 1 4 7 9 10 12 on court (4 an under), on the bench the
// foreign players 3 5 8 11, the under 15 and the nationals 14 and 16; liberi 13 and 17.
class SubstitutionScreenTest : public TWithQtApp, public ::testing::Test {
protected:
  void SetUp() override {
    ResetMatchState();
    // With Team_Position 0 the own team is read through the SX slots and MatchTeamSX, as every
    // lookup below assumes.
    Settings.Team_Position = 0;
    MatchStatus = msSet;
    TMatchTeam& team = MatchTeamSX;
    team.teamName = "Ravelo Volley";
    const char* six[] = {"1", "4", "7", "9", "10", "12"};
    for (int position = 1; position <= 6; ++position) {
      // position == 2 makes 4 the only under on court; 15 is the only under on the bench.
      team.PlayerList.push_back(Player(six[position - 1], position, false, position == 2));
    }
    // The four foreign players wait on the bench, so the foreign count on court starts at zero.
    for (const char* number : {"3", "5", "8", "11"}) {
      team.PlayerList.push_back(Player(number, 0, true));
    }
    team.PlayerList.push_back(Player("15", 0, false, true));
    team.PlayerList.push_back(Player("14", 0));
    team.PlayerList.push_back(Player("16", 0));
    // The server lists the liberi in the team list too, with their roles.
    TMatchPlayer libero1 = Player("13", 0);
    // The liberi appear both in PlayerList with a libero role and in LiberiList;
    // ForeignLiberoOnCourt marks only the LiberiList entry as foreign.
    libero1.RoleType = rtLibero1;
    TMatchPlayer libero2 = Player("17", 0);
    libero2.RoleType = rtLibero2;
    team.PlayerList.push_back(libero1);
    team.PlayerList.push_back(libero2);
    team.LiberiList = {newPlayer("13"), newPlayer("17")};
    // With none used, six pairs may be prepared; LastAllowedPairs reaches the six with four done
    // and two prepared.
    team.Substitution_max = 6;
  }

  void TearDown() override {
    // The screen goes first, before the log folder it may have written to is removed.
    Screen.reset();
    LogPath.clear();
    std::filesystem::remove_all(FLogFolder);
  }

  // Starts the program's log in a folder of the test's own.
  void KeepLog() {
    // The process id keeps two test processes running side by side from sharing one log folder.
    FLogFolder = std::filesystem::temp_directory_path() /
                 ("ravelo-subst-log-" + std::to_string(::getpid()));
    // Leftovers from an earlier run with the same id are cleared so LogText reads only this test's
    // lines.
    std::filesystem::remove_all(FLogFolder);
    std::filesystem::create_directories(FLogFolder);
    LogPath = FLogFolder.string();
  }

  std::string LogText() const {
    // If no log file was written the text comes back empty and no expected line is found.
    std::ifstream file(FLogFolder / "Application.log");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }

  TFSubStitution& Open() {
    // make_unique drops any screen opened before, so one test may open the screen several times
    // and each opening starts from the current match state.
    Screen = std::make_unique<TFSubStitution>(Host);
    Screen->resize(TFSubStitution::kDesignWidth, TFSubStitution::kDesignHeight);
    Screen->init();
    // Firing the timeout slot by hand runs the resize work at once, so the test need not wait for
    // the timer.
    QMetaObject::invokeMethod(&Screen->TimerResize, "timeout");
    return *Screen;
  }

  TCampoPlayer* Court(const std::string& number) const {
    // Scans every SX slot and returns the first token with that number; a slot with no token is
    // skipped and no match gives null.
    for (int slot = 0; slot < Screen->Sestetti->SlotCount_SX(); ++slot) {
      TCampoPlayer* token = Screen->Sestetti->getPlayerSX(slot);
      if (token && token->Numero() == QString::fromStdString(number)) return token;
    }
    return nullptr;
  }

  // Every court token of that number (a number the server listed twice shows twice).
  std::vector<TCampoPlayer*> CourtAll(const std::string& number) const {
    std::vector<TCampoPlayer*> tokens;
    for (int slot = 0; slot < Screen->Sestetti->SlotCount_SX(); ++slot) {
      TCampoPlayer* token = Screen->Sestetti->getPlayerSX(slot);
      if (token && token->Numero() == QString::fromStdString(number)) tokens.push_back(token);
    }
    return tokens;
  }

  // Gives a writable reference into PlayerList so a test can change a player after SetUp; an
  // unknown number throws, failing the test at once.
  static TMatchPlayer& Listed(const std::string& number) {
    for (TMatchPlayer& player : MatchTeamSX.PlayerList)
      if (player.number == number) return player;
    throw std::runtime_error("no player " + number);
  }

  TCampoPlayer* Bench(const std::string& number) const {
    // Same scan as Court, over the roster's list.
    for (int index = 0; index < Screen->Roster->getListSize(); ++index) {
      TCampoPlayer* token = Screen->Roster->getPlayer(index);
      if (token && token->Numero() == QString::fromStdString(number)) return token;
    }
    return nullptr;
  }

  // A finger on the token: the court and the roster ignore disabled tokens.
  void Tap(TCampoPlayer* token) {
    // ASSERT_NE leaves only this helper, so the calling test goes on after a missing token, with
    // the failure recorded.
    ASSERT_NE(token, nullptr);
    token->Click();
  }
  void TapCourt(const std::string& number) { Tap(Court(number)); }
  void TapBench(const std::string& number) { Tap(Bench(number)); }

  // Minimum of three nationals, and three foreign bench players paired in for 1, 7 and 9:
  // the rule holds, just.
  void OpenWithThreeForeignPlayersPaired() {
    Settings.MinNationalWithoutLibero = 3;
    Settings.MinNationalWithLiberoNational = 4;
    Open();
    TapCourt("1");
    TapBench("3");
    TapCourt("7");
    TapBench("5");
    TapCourt("9");
    TapBench("8");
  }

  static std::vector<std::pair<std::string, std::string>> PreparedPairs() {
    // The pairs as (in, out), in list order, which is also the order of their colour indexes.
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const TSubstitution& s : MatchTeamSX.requestSubstitutionList) {
      pairs.emplace_back(s.num_in, s.num_out);
    }
    return pairs;
  }

  using Pairs = std::vector<std::pair<std::string, std::string>>;

  TRecordingHost Host;
  std::unique_ptr<TFSubStitution> Screen;
  std::filesystem::path FLogFolder;
};

// A court tap alone leaves SEND off; the bench tap completes pair 0, and tapping either member
// again removes it.
TEST_F(SubstitutionScreenTest, CourtThenBenchMakesOnePairAndTappingAgainUndoesIt) {
  Open();
  TapCourt("7");
  EXPECT_FALSE(Screen->BtSend->isEnabled()) << "half a pair";
  TapBench("14");
  EXPECT_EQ(PreparedPairs(), (Pairs{{"14", "7"}}));
  EXPECT_EQ(MatchTeamSX.requestSubstitutionList[0].ColorIndex, 0);
  EXPECT_EQ(Court("7")->ColorDark(), PairColour(0));
  EXPECT_EQ(Bench("14")->ColorDark(), PairColour(0));
  EXPECT_EQ(Court("7")->SubstOut(), QStringLiteral("14"));
  EXPECT_EQ(Bench("14")->SubstOut(), QStringLiteral("7"));
  EXPECT_TRUE(Screen->BtSend->isEnabled());
  EXPECT_TRUE(Screen->BtPrepare->isEnabled());
  // ProgressUpgrade counts done plus prepared substitutions: none done and one prepared gives 1.
  EXPECT_EQ(Screen->SostituzioniFatte->ProgressUpgrade(), 1);

  TapBench("14");
  EXPECT_TRUE(PreparedPairs().empty());
  EXPECT_FALSE(Court("7")->Selected());
  EXPECT_FALSE(Bench("14")->Selected());
  EXPECT_TRUE(Court("7")->SubstOut().isEmpty());
  EXPECT_FALSE(Screen->BtSend->isEnabled());
  EXPECT_FALSE(Screen->BtPrepare->isEnabled());
  EXPECT_EQ(Screen->SostituzioniFatte->ProgressUpgrade(), 0);
}

// The order of taps does not matter: bench then court gives the same (in, out) pair as court then
// bench.
TEST_F(SubstitutionScreenTest, BenchThenCourtAndAPairedPlayerTakesNoOtherPair) {
  Open();
  TapBench("14");
  TapCourt("9");
  EXPECT_EQ(PreparedPairs(), (Pairs{{"14", "9"}}));
  // A second pair gets the next colour; the paired players stay out of it.
  TapCourt("10");
  TapBench("16");
  EXPECT_EQ(PreparedPairs(), (Pairs{{"14", "9"}, {"16", "10"}}));
  EXPECT_EQ(Court("10")->ColorDark(), PairColour(1));
  EXPECT_EQ(Bench("16")->ColorDark(), PairColour(1));
  EXPECT_EQ(Court("9")->SubstOut(), QStringLiteral("14"));
}

// Removing pair 1 of 0, 1 and 2 moves the third pair down to index 1 and repaints its tokens with
// colour 1.
TEST_F(SubstitutionScreenTest, UndoingTheMiddleOfThreePairsRecoloursTheRest) {
  Open();
  TapCourt("7");
  TapBench("14");
  TapCourt("9");
  TapBench("16");
  TapCourt("10");
  TapBench("5");
  ASSERT_EQ(PreparedPairs().size(), 3u);
  TapCourt("9");  // the second pair
  EXPECT_EQ(PreparedPairs(), (Pairs{{"14", "7"}, {"5", "10"}}));
  EXPECT_EQ(MatchTeamSX.requestSubstitutionList[0].ColorIndex, 0);
  EXPECT_EQ(MatchTeamSX.requestSubstitutionList[1].ColorIndex, 1);
  EXPECT_EQ(Court("10")->ColorDark(), PairColour(1));
  EXPECT_EQ(Bench("5")->ColorDark(), PairColour(1));
  EXPECT_FALSE(Bench("16")->Selected());
  EXPECT_FALSE(Court("9")->Selected());
}

// A player who came on in a done substitution may only leave for the player he replaced, and
// the other way round; two players exchanged and exchanged back take no further part.
struct TAutomaticCase {
  // Name of the generated test.
  const char* Name;
  // Done substitutions as "in-out" entries separated by ';'; "12-14" means 12 came on for 14.
  std::string Recap;
  // Whether Tapped is looked up on court or on the bench.
  bool TapOnCourt;
  std::string Tapped;
  // The (in, out) pairs expected right after the single tap.
  std::vector<std::pair<std::string, std::string>> Expected;
};

class AutomaticPartnerTest : public SubstitutionScreenTest,
                             public ::testing::WithParamInterface<TAutomaticCase> {};

// One tap alone: when the tapped player has a partner from the recap, the whole pair appears
// without a second tap.
TEST_P(AutomaticPartnerTest, PartnerChosenOrNothing) {
  const TAutomaticCase& c = GetParam();
  // 12 entered for 14 in a done substitution: 12 on court, 14 on the bench.
  MatchTeamSX.Substitution_recap = c.Recap;
  // One done substitution, matching the single recap entry.
  MatchTeamSX.Substitution_used = 1;
  Open();
  if (c.TapOnCourt) {
    TapCourt(c.Tapped);
  } else {
    TapBench(c.Tapped);
  }
  EXPECT_EQ(PreparedPairs(), c.Expected);
}

// Tapping 12 on court or 14 on the bench yields 14 for 12; 9 only gets chosen; a recap entry
// without a dash gives 12 no partner.
const TAutomaticCase kAutomaticCases[] = {
    {"EnteredPlayerLeavesOnlyForHisPartner", "12-14", true, "12", {{"14", "12"}}},
    {"ReplacedPlayerComesBackOnlyForHisPartner", "12-14", false, "14", {{"14", "12"}}},
    {"OtherPlayersAreFree", "12-14", true, "9", {}},
    {"RecapWithoutDashNamesNoPartner", "12", true, "12", {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, AutomaticPartnerTest, ::testing::ValuesIn(kAutomaticCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// After 12-14 and 14-12 both players are locked: their tokens are disabled and taps on them choose
// nothing.
TEST_F(SubstitutionScreenTest, ExchangedBackPlayersCannotBeChosen) {
  // 12 came on for 14, then 14 came back for 12: 14 on court, 12 on the bench.
  MatchTeamSX.Substitution_recap = "12-14;14-12";
  MatchTeamSX.Substitution_used = 2;
  for (TMatchPlayer& player : MatchTeamSX.PlayerList) {
    if (player.number == "12") player.position_on_court = 0;
    if (player.number == "14") player.position_on_court = 6;
  }
  // SetUp put 12 on court and 14 on the bench; the loop above swapped them to match the recap.
  Open();
  EXPECT_FALSE(Court("14")->isEnabled());
  EXPECT_FALSE(Bench("12")->isEnabled());
  TapCourt("14");
  TapBench("12");
  EXPECT_FALSE(Court("14")->Selected());
  EXPECT_FALSE(Bench("12")->Selected());
  // Another pair still re-locks them.
  TapCourt("9");
  TapBench("16");
  // Building an unrelated pair re-applies the locks instead of freeing the two players.
  EXPECT_EQ(PreparedPairs(), (Pairs{{"16", "9"}}));
  EXPECT_FALSE(Court("14")->isEnabled());
  EXPECT_FALSE(Bench("12")->isEnabled());
}

// Four done plus the two pairs prepared here reach the maximum of six, so every player not in a
// prepared pair is disabled.
TEST_F(SubstitutionScreenTest, LastAllowedPairsDisableEveryOtherPlayer) {
  MatchTeamSX.Substitution_recap = "14-1;16-4;5-9;8-10";
  MatchTeamSX.Substitution_used = 4;
  // After those four the six is 14 16 7 5 8 12; the bench holds 1 4 9 10 3 11 15.
  for (TMatchPlayer& player : MatchTeamSX.PlayerList) {
    const std::string n = player.number;
    // The four players who went off return to position 0; 14, 16, 5 and 8 take positions 1, 2, 4
    // and 5.
    if (n == "1" || n == "4" || n == "9" || n == "10") player.position_on_court = 0;
    if (n == "14") player.position_on_court = 1;
    if (n == "16") player.position_on_court = 2;
    if (n == "5") player.position_on_court = 4;
    if (n == "8") player.position_on_court = 5;
  }
  Open();
  TapCourt("7");
  TapBench("3");
  TapCourt("12");
  TapBench("11");
  ASSERT_EQ(PreparedPairs(), (Pairs{{"3", "7"}, {"11", "12"}}));
  EXPECT_EQ(Screen->SostituzioniFatte->ProgressUpgrade(), 6);
  for (const char* number : {"14", "16", "5", "8"}) {
    EXPECT_FALSE(Court(number)->isEnabled()) << number;
  }
  // The bench under 15 is disabled here too, though he is in no recap entry.
  for (const char* number : {"1", "4", "9", "10", "15"}) {
    EXPECT_FALSE(Bench(number)->isEnabled()) << number;
  }
}

struct TStatusCase {
  // Name of the generated test.
  const char* Name;
  TMatchStatusType Status;
  // Whether SEND is shown while the screen stays open.
  bool SendVisible;
  // Whether the status makes the screen hand control back through StartScouting.
  bool Closes;
};

class StatusTest : public SubstitutionScreenTest,
                   public ::testing::WithParamInterface<TStatusCase> {};

// A pair is prepared first; the status then changes and UpdateUI alone decides whether the screen
// stays or leaves.
TEST_P(StatusTest, SendOnlyInASetScreenOnlyWhilePlaying) {
  const TStatusCase& c = GetParam();
  Open();
  TapCourt("7");
  TapBench("14");
  MatchStatus = c.Status;
  Screen->UpdateUI();
  EXPECT_EQ(Host.Scouting, c.Closes ? 1 : 0);
  if (!c.Closes) {
    // isVisibleTo checks visibility relative to the screen, so the result does not depend on
    // whether the screen itself is shown.
    EXPECT_EQ(Screen->BtSend->isVisibleTo(Screen.get()), c.SendVisible);
    EXPECT_TRUE(Screen->BtPrepare->isEnabled());
    // Asked once: a later update does not ask again.
  } else {
    // A second update after leaving must not call StartScouting again.
    Screen->UpdateUI();
    EXPECT_EQ(Host.Scouting, 1);
  }
}

// Set and GoldenSet show SEND; Rally and VideoChallenge keep the screen with SEND hidden;
// Interval, MatchEnd and an undefined status leave it.
const TStatusCase kStatusCases[] = {
    {"Set", msSet, true, false},
    {"GoldenSet", msGoldenSet, true, false},
    {"Rally", msRally, false, false},
    {"VideoChallenge", msVideoChallenge, false, false},
    {"Interval", msInterval, false, true},
    {"MatchEnd", msMatchEnd, false, true},
    {"Undefined", msUDefined, false, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, StatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// Four prepared pairs go in; the one bringing on 99, a number in no list, is dropped when the
// screen opens, leaving three.
TEST_F(SubstitutionScreenTest, RebuildKeepsPreparedPairsDropsDoneAndMissingOnes) {
  MatchTeamSX.requestSubstitutionList = {Prepared("14", "7", 0), Prepared("16", "9", 1),
                                         Prepared("99", "10", 2), Prepared("5", "12", 3)};
  Open();
  // 99 is in no list: dropped.
  EXPECT_EQ(PreparedPairs(), (Pairs{{"14", "7"}, {"16", "9"}, {"5", "12"}}));
  EXPECT_EQ(Court("9")->ColorDark(), PairColour(1));
  EXPECT_EQ(Bench("16")->SubstOut(), QStringLiteral("9"));
  EXPECT_EQ(Screen->SostituzioniFatte->ProgressUpgrade(), 3);

  // The scorer enters 16 for 9: the pair is done, the others stay prepared.
  MatchTeamSX.Substitution_recap = "16-9";
  MatchTeamSX.Substitution_used = 1;
  for (TMatchPlayer& player : MatchTeamSX.PlayerList) {
    if (player.number == "9") player.position_on_court = 0;
    if (player.number == "16") player.position_on_court = 4;
  }
  Screen->Initialize();
  EXPECT_EQ(PreparedPairs(), (Pairs{{"14", "7"}, {"5", "12"}}));
  EXPECT_EQ(Screen->SostituzioniFatte->Progress(), 1);
  EXPECT_EQ(Screen->SostituzioniFatte->ProgressUpgrade(), 3);
  // 16 taking 9's position changes the six, which is what makes the screen warn once.
  EXPECT_EQ(Host.Warnings, 1) << "the six changed";
  EXPECT_TRUE(Screen->BtSend->isEnabled());
}

// With both bench players gone from the team list, no prepared pair survives, and ProgressUpgrade
// falls from 2 to 0.
TEST_F(SubstitutionScreenTest, RebuildWithEveryPairGoneLeavesNoStaleCount) {
  MatchTeamSX.requestSubstitutionList = {Prepared("14", "7", 0), Prepared("16", "9", 1)};
  Open();
  ASSERT_EQ(Screen->SostituzioniFatte->ProgressUpgrade(), 2);
  // Both bench players leave the team list.
  std::erase_if(MatchTeamSX.PlayerList,
                [](const TMatchPlayer& p) { return p.number == "14" || p.number == "16"; });
  Screen->Initialize();
  EXPECT_TRUE(PreparedPairs().empty());
  EXPECT_EQ(Screen->SostituzioniFatte->ProgressUpgrade(), 0);
  EXPECT_FALSE(Screen->BtSend->isEnabled());
  EXPECT_EQ(Host.Warnings, 0) << "the six did not change";
}

// Initialize rebuilds the tokens, yet a player chosen before it stays chosen and can still
// complete a pair.
TEST_F(SubstitutionScreenTest, ChosenPlayerSurvivesARebuild) {
  Open();
  TapCourt("7");
  Screen->Initialize();
  ASSERT_TRUE(Court("7")->Selected());
  TapBench("14");
  EXPECT_EQ(PreparedPairs(), (Pairs{{"14", "7"}}));
}

struct TUnderCase {
  const char* Name;
  bool FirstOnCourt;
  std::string First;
  bool OtherOnCourt;
  std::string Other;
};

class UnderTest : public SubstitutionScreenTest,
                  public ::testing::WithParamInterface<TUnderCase> {};

// Choosing an under disables the under on the other side, so no under-for-under pair can be made.
TEST_P(UnderTest, AnUnderIsNeverExchangedForAnUnder) {
  const TUnderCase& c = GetParam();
  Open();
  if (c.FirstOnCourt) {
    TapCourt(c.First);
  } else {
    TapBench(c.First);
  }
  TCampoPlayer* other = c.OtherOnCourt ? Court(c.Other) : Bench(c.Other);
  EXPECT_FALSE(other->isEnabled());
}

// 4 is the under on court and 15 the under on the bench, so each case checks the other's token.
const TUnderCase kUnderCases[] = {
    {"UnderOnCourtLocksBenchUnders", true, "4", false, "15"},
    {"UnderOnBenchLocksCourtUnders", false, "15", true, "4"},
};

INSTANTIATE_TEST_SUITE_P(Cases, UnderTest, ::testing::ValuesIn(kUnderCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// The fourth foreign pair, 11 for 10, leaves only 4 and 12 as nationals, one below the minimum of
// three.
TEST_F(SubstitutionScreenTest, ForeignRuleBrokenDisablesSendAndTurnsTheWarningRed) {
  OpenWithThreeForeignPlayersPaired();
  EXPECT_TRUE(Screen->BtSend->isEnabled()) << "three nationals left";
  EXPECT_EQ(Screen->lblForeignDescription->text(), QStringLiteral("Foreign players: 3"));
  // The band fills light grey while the rule holds and red once it breaks.
  EXPECT_EQ(Screen->RectBackgroundStranieri->FillColor(), 0xFFF5F5F5u);
  TapCourt("10");
  TapBench("11");
  EXPECT_EQ(PreparedPairs().size(), 4u);
  EXPECT_FALSE(Screen->BtSend->isEnabled());
  EXPECT_FALSE(Screen->BtPrepare->isEnabled());
  // ABORT stays on while the list breaks the rule, so the coach can still leave.
  EXPECT_TRUE(Screen->BtAbort->isEnabled());
  EXPECT_EQ(Screen->lblForeignDescription->text(), QStringLiteral("Foreign players: 4"));
  EXPECT_EQ(Screen->RectBackgroundStranieri->FillColor(), 0xFFFF0000u);
  // Undoing the last pair mends it.
  TapBench("11");
  EXPECT_TRUE(Screen->BtSend->isEnabled());
}

TEST_F(SubstitutionScreenTest, ForeignLiberoOnCourtRaisesTheMinimumAndTheCount) {
  Settings.MinNationalWithoutLibero = 3;
  Settings.MinNationalWithLiberoNational = 4;
  // Only the LiberiList entry is marked foreign; 12 is marked as replaced by 13, which puts that
  // libero on court.
  MatchTeamSX.LiberiList[0].foreign = true;
  for (TMatchPlayer& player : MatchTeamSX.PlayerList) {
    if (player.number == "12") {
      player.SubsByLibero = true;
      player.SubsByLiberoNumber = "13";
    }
  }
  Open();
  TapCourt("1");
  TapBench("3");
  TapCourt("7");
  TapBench("5");
  EXPECT_TRUE(Screen->BtSend->isEnabled()) << "four nationals";
  // The label reads 3 with only two foreign players paired in, so the foreign libero on court is
  // counted too.
  EXPECT_EQ(Screen->lblForeignDescription->text(), QStringLiteral("Foreign players: 3"));
  TapCourt("9");
  TapBench("8");
  // A third foreign pair turns SEND off here, though without a foreign libero three foreign pairs
  // still kept it on.
  EXPECT_FALSE(Screen->BtSend->isEnabled()) << "three nationals with a foreign libero";
}

// PREPARE leaves with the pair kept and no request waiting; SEND leaves with the pair kept and
// SubRequestWaiting set; ABORT leaves with the list emptied.
TEST_F(SubstitutionScreenTest, ButtonsLeaveForTheBenchScreen) {
  Open();
  TapCourt("7");
  TapBench("14");
  Screen->BtPrepare->Click();
  EXPECT_EQ(Host.Scouting, 1);
  EXPECT_FALSE(SubRequestWaiting);
  EXPECT_EQ(PreparedPairs().size(), 1u);

  Open();
  ASSERT_EQ(PreparedPairs().size(), 1u) << "restored";
  Screen->BtSend->Click();
  EXPECT_EQ(Host.Scouting, 2);
  EXPECT_TRUE(SubRequestWaiting);
  EXPECT_EQ(PreparedPairs().size(), 1u);

  Open();
  // Opening the screen again resets the waiting flag that SEND set.
  EXPECT_FALSE(SubRequestWaiting) << "cleared when the screen opens";
  Screen->BtAbort->Click();
  EXPECT_EQ(Host.Scouting, 3);
  EXPECT_TRUE(PreparedPairs().empty());
}

// With no pair both buttons are disabled, and clicking them neither leaves the screen nor marks a
// request as waiting.
TEST_F(SubstitutionScreenTest, DisabledSendDoesNothing) {
  Open();
  Screen->BtSend->Click();
  Screen->BtPrepare->Click();
  EXPECT_EQ(Host.Scouting, 0);
  EXPECT_FALSE(SubRequestWaiting);
}

// Counters and lists from the server that do not agree: nothing that cannot be sent is
// offered for sending, and the screen stays usable.
struct TBadCounterCase {
  // Name of the generated test.
  const char* Name;
  // Substitution_used as the server gives it.
  int Used;
  // Substitution_max as the server gives it.
  int Max;
  // Substitution_recap as the server gives it.
  std::string Recap;
  // Whether 14 for 7 may still be prepared.
  bool PairPossible;
  // Whether the screen logs that the counters do not agree.
  bool Logged;
};

class BadCountersTest : public SubstitutionScreenTest,
                        public ::testing::WithParamInterface<TBadCounterCase> {};

TEST_P(BadCountersTest, NoPairBeyondTheMaximum) {
  const TBadCounterCase& c = GetParam();
  MatchTeamSX.Substitution_used = c.Used;
  MatchTeamSX.Substitution_max = c.Max;
  MatchTeamSX.Substitution_recap = c.Recap;
  // The log goes to the test's own folder so LogText can search it afterwards.
  KeepLog();
  Open();
  TapCourt("7");
  TapBench("14");
  EXPECT_EQ(PreparedPairs().size(), c.PairPossible ? 1u : 0u);
  EXPECT_EQ(Screen->BtSend->isEnabled(), c.PairPossible);
  EXPECT_EQ(LogText().find("Substitution counters do not agree") != std::string::npos, c.Logged);
}

// A zero maximum forbids a pair without a log line; a negative maximum, used above the maximum, or
// a recap longer than the maximum forbid it and log; a huge maximum, a negative used count and a
// recap with no usable entry still allow it.
const TBadCounterCase kBadCounterCases[] = {
    {"NegativeMaximum", 0, -3, "", false, true},
    {"ZeroMaximum", 0, 0, "", false, false},
    {"UsedAboveMaximum", 9, 6, "", false, true},
    {"RecapLongerThanMaximum", 0, 2, "3-1;5-4;8-9", false, true},
    {"HugeMaximum", 0, 2147483647, "", true, false},
    {"NegativeUsed", -5, 6, "", true, false},
    {"JunkRecap", 0, 6, ";;-;abc;--;", true, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadCountersTest, ::testing::ValuesIn(kBadCounterCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// A second 14 and an empty number are added, 10 is removed so position 5 is empty, and the second
// prepared pair names 14 again.
TEST_F(SubstitutionScreenTest, InconsistentTeamListBuildsAUsableScreen) {
  // A number twice, an empty number, an empty position, a prepared pair naming one player twice.
  MatchTeamSX.PlayerList.push_back(Player("14", 0));
  MatchTeamSX.PlayerList.push_back(Player("", 0));
  std::erase_if(MatchTeamSX.PlayerList, [](const TMatchPlayer& p) { return p.number == "10"; });
  MatchTeamSX.requestSubstitutionList = {Prepared("14", "7", 0), Prepared("14", "9", 1)};
  Open();
  // Seven roster tokens and five court tokens come out of this list.
  EXPECT_EQ(Screen->Roster->getListSize(), 7);
  EXPECT_EQ(Screen->Sestetti->getSize_SX(), 5);
  // 12 keeps slot 5, its position 6 minus one, so the empty position 5 is not closed up.
  EXPECT_EQ(Court("12"), Screen->Sestetti->getPlayerSX(5)) << "players keep their positions";
  // The second pair naming 14 is dropped, so 14 comes on only once.
  EXPECT_EQ(PreparedPairs(), (Pairs{{"14", "7"}}));
  EXPECT_FALSE(Screen->BtSend->isEnabled()) << "a six with a hole is not sent";
}

// The foreign rule has the last word after every change: whatever the taps, a list that breaks
// it keeps SEND and PREPARE off, and a tap on SEND that still arrives sends nothing.
struct TLastWordCase {
  // Name of the generated test.
  const char* Name;
  // Makes 1 foreign before opening, so sending him off frees one foreign place.
  bool OneForeignOnCourt;  // court player 1 is foreign
  // Taps in order; each entry starts with c for a court token or b for a bench token, followed by
  // the player's number.
  std::vector<std::string> Taps;  // "c7" court player 7, "b3" bench player 3
};

class ForeignLastWordTest : public SubstitutionScreenTest,
                            public ::testing::WithParamInterface<TLastWordCase> {};

TEST_P(ForeignLastWordTest, ABrokenListNeverLeaves) {
  const TLastWordCase& c = GetParam();
  Settings.MinNationalWithoutLibero = 3;
  Settings.MinNationalWithLiberoNational = 4;
  if (c.OneForeignOnCourt) Listed("1").foreign = true;
  Open();
  for (const std::string& tap : c.Taps) {
    // Both branches return void, so the conditional just picks which tap to make.
    tap[0] == 'c' ? TapCourt(tap.substr(1)) : TapBench(tap.substr(1));
  }
  EXPECT_EQ(Screen->RectBackgroundStranieri->FillColor(), 0xFFFF0000u) << "the band reads red";
  EXPECT_FALSE(Screen->BtSend->isEnabled());
  EXPECT_FALSE(Screen->BtPrepare->isEnabled());
  // Clicks on the disabled buttons must neither leave the screen nor mark a request as waiting.
  Screen->BtSend->Click();
  Screen->BtPrepare->Click();
  EXPECT_EQ(Host.Scouting, 0);
  EXPECT_FALSE(SubRequestWaiting);
}

// After four foreign pairs the rule is broken, and choosing and letting go of one more player must
// not turn the buttons back on.
const TLastWordCase kLastWordCases[] = {
    // Four foreign players come on; then a court player is chosen and let go again.
    {"ChosenAndLetGo", false, {"c1", "b3", "c7", "b5", "c9", "b8", "c10", "b11", "c12", "c12"}},
    {"BenchChosenAndLetGo", false,
     {"c1", "b3", "c7", "b5", "c9", "b8", "c10", "b11", "b14", "b14"}},
    // The foreign 1 leaves for the national 14; undoing that pair breaks the limit.
    {"UndoingAPairBreaksIt", true, {"c7", "b3", "c9", "b5", "c1", "b14", "c10", "b8", "b14"}},
    {"UndoingItFromTheCourtBreaksIt", true,
     {"c7", "b3", "c9", "b5", "c1", "b14", "c10", "b8", "c1"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ForeignLastWordTest, ::testing::ValuesIn(kLastWordCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// SEND and PREPARE check the list once more: a team list that changed under the screen (here
// 10 is now foreign, a fourth foreign player) stops the list even with the buttons still on.
TEST_F(SubstitutionScreenTest, TheListIsCheckedOnceMoreWhenItIsSent) {
  // Three foreign pairs hold the rule, so SEND is on before the team list changes.
  OpenWithThreeForeignPlayersPaired();
  ASSERT_TRUE(Screen->BtSend->isEnabled());
  // Making 10 foreign after the pairs were made gives four foreign players on court without any
  // tap.
  Listed("10").foreign = true;
  // Both clicks reach the screen with the buttons still on; neither leaves nor marks a request as
  // waiting, and SEND is off afterwards.
  Screen->BtPrepare->Click();
  Screen->BtSend->Click();
  EXPECT_EQ(Host.Scouting, 0);
  EXPECT_FALSE(SubRequestWaiting);
  EXPECT_FALSE(Screen->BtSend->isEnabled());
  EXPECT_EQ(Screen->lblForeignDescription->text(), QStringLiteral("Foreign players: 4"));
}

// Players who may not come on or go off in a pair: the tap makes no pair, nothing is sent
// with them, and REQ_SUB never names a player twice.
TEST_F(SubstitutionScreenTest, AnUnderReplacedByTheLiberoNeverComesOn) {
  // 4, the court's under, is marked as replaced by libero 13, which puts his token on the bench.
  Listed("4").SubsByLibero = true;
  Listed("4").SubsByLiberoNumber = "13";
  Open();
  ASSERT_NE(Bench("4"), nullptr) << "listed on the bench for the under rule";
  // Tapping 4 on the bench and then 7 makes no pair; 7 stays free to pair with 14 next.
  TapBench("4");
  TapCourt("7");
  EXPECT_TRUE(PreparedPairs().empty());
  TapBench("14");
  EXPECT_EQ(PreparedPairs(), (Pairs{{"14", "7"}}));
}

// 14 marked "ES" may not come back, so neither a tap nor a prepared pair can bring him on for 12.
TEST_F(SubstitutionScreenTest, APlayerWhoLeftExceptionallyDoesNotComeBack) {
  // 12 came on for 14 in an exceptional substitution.
  MatchTeamSX.Substitution_recap = "12-14";
  Listed("14").substitute = "ES";
  Open();
  TapCourt("12");
  TapBench("14");
  EXPECT_TRUE(PreparedPairs().empty());
  // A prepared pair bringing 14 on for 7 is seeded and then removed by the rebuild.
  MatchTeamSX.requestSubstitutionList = {Prepared("14", "7", 0)};
  Screen->Initialize();
  EXPECT_TRUE(PreparedPairs().empty()) << "a prepared pair bringing him back is dropped";
}

TEST_F(SubstitutionScreenTest, ANumberListedTwiceOnCourtLeavesInOnePairOnly) {
  // Renaming 9 to 7 gives two court tokens numbered 7.
  Listed("9").number = "7";
  Open();
  const std::vector<TCampoPlayer*> sevens = CourtAll("7");
  ASSERT_EQ(sevens.size(), 2u);
  Tap(sevens[0]);
  TapBench("14");
  // The second 7 cannot leave for 16 once a 7 is already paired, so only 14 for 7 is prepared.
  Tap(sevens[1]);
  TapBench("16");
  EXPECT_EQ(PreparedPairs(), (Pairs{{"14", "7"}}));
  // Tapping 16 again lets him go, and the single 14-for-7 pair keeps SEND on.
  TapBench("16");  // let go again
  EXPECT_TRUE(Screen->BtSend->isEnabled());
}

}  // namespace
