/*
 * Tests the match data records and the shared match state. It checks factory defaults of teams,
 * players, substitutions and bench requests, and how a team's player list fills the six court
 * slots. It also covers the texts built from substitution lists, the remove and clear operations,
 * IsMyTeamSX and ResetMatchState. A global environment points LogPath at a per-process temporary
 * folder before any test runs, so tests can read Application.log back through LogText. Tests that
 * write globals call ResetMatchState, in a TearDown or as their subject, so later tests start from
 * the defaults.
 */
#include "model/MatchModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "base/Log.h"
#include "model/MatchState.h"

namespace {

namespace fs = std::filesystem;

// The model logs through WriteLog: this program's log goes to a folder of its own.
class TLogFolder : public testing::Environment {
 public:
  // Runs once before the first test. The process id in the folder name keeps two test programs
  // running at the same time from sharing one log.
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("ravelo-model-test-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    LogPath = folder_.string();
  }
  // The error_code overload of remove_all reports failure instead of throwing, so a folder that is
  // already gone cannot fail the run after the tests have finished.
  void TearDown() override {
    std::error_code error;
    fs::remove_all(folder_, error);
  }

 private:
  fs::path folder_;
};

// Registering at namespace scope puts the environment in place before the tests run, and gtest
// owns the object from then on. The pointer is kept only so the call happens.
[[maybe_unused]] testing::Environment* const kLogFolder =
    testing::AddGlobalTestEnvironment(new TLogFolder);

// Reads the whole log as it stands at the moment of the call; if the file is missing, the result
// is an empty string.
std::string LogText() {
  std::ifstream file(fs::path(LogPath) / "Application.log");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// A player with newPlayer's defaults except for its court position.
TMatchPlayer PlayerAt(const std::string& number, std::int32_t position) {
  TMatchPlayer player = newPlayer(number);
  player.position_on_court = position;
  return player;
}

// Only the incoming and outgoing numbers differ from newSubstitution's defaults, which lets rows
// compare equal to records built the same way.
TSubstitution Sub(const std::string& in, const std::string& out) {
  TSubstitution sub = newSubstitution();
  sub.num_in = in;
  sub.num_out = out;
  return sub;
}

// Pins the factory values: limits of 6 substitutions, 2 time-outs and 2 challenges, the four
// switches, a foreground colour of -1, and empty lists. A new player differs from resetElement
// only in its number.
TEST(MatchModel, NewRecordsHoldTheirDefaults) {
  const TMatchTeam team = newMatchTeam();
  EXPECT_EQ(team.teamName, "TEAM");
  EXPECT_EQ(team.Substitution_max, 6);
  EXPECT_EQ(team.TimeOut_max, 2);
  EXPECT_EQ(team.Challenge_max, 2);
  EXPECT_TRUE(team.TO_Enabled);
  EXPECT_TRUE(team.SUB_Enabled);
  EXPECT_FALSE(team.VC_Enabled);
  EXPECT_TRUE(team.Lineup_Enabled);
  // The cast makes both sides unsigned, since the stored colour has its top bit set.
  EXPECT_EQ(static_cast<std::uint32_t>(team.TeamBackgroundColor), 0xFF1E90FFu);
  EXPECT_EQ(team.TeamForegroundColor, -1);
  EXPECT_TRUE(team.PlayerList.empty() && team.LiberiList.empty() &&
              team.SubstitutionList.empty() && team.requestSubstitutionList.empty());

  const TMatchPlayer player = newPlayer("12");
  EXPECT_EQ(player.number, "12");
  EXPECT_EQ(player.RoleType, rtNone);
  EXPECT_EQ(player.position_on_court, 0);
  TMatchPlayer expected = TMatchTeam::resetElement();
  expected.number = "12";
  EXPECT_EQ(player, expected);

  EXPECT_EQ(newSubstitution().ColorIndex, -1);
  // Pins the enum's size and one numeric value, so a reorder or a wider underlying type fails
  // here.
  EXPECT_EQ(sizeof(TMatchStatusType), 1u);
  EXPECT_EQ(msVideoChallenge, 9);
}

TEST(MatchModel, PlayersOnCourtOfTeamWithoutPlayersAreSixClearedPlayers) {
  const TArrSestetto six = newMatchTeam().getPlayersOnCourt();
  ASSERT_EQ(six.size(), 6u);
  for (const TMatchPlayer& player : six) EXPECT_EQ(player, TMatchTeam::resetElement());
}

// Positions 1 to 6 fill slots 0 to 5, and any other position leaves the player off the six. When
// two players claim one position, the later one in the list wins: 9 and then 11 both claim
// position 3, so slot 2 holds 11.
TEST(MatchModel, PlayersOnCourtFillSlotsByPositionAndLaterPlayerWins) {
  TMatchTeam team = newMatchTeam();
  team.addPlayer(PlayerAt("4", 1));
  team.addPlayer(PlayerAt("9", 3));
  team.addPlayer(PlayerAt("99", 7));   // not a court position
  team.addPlayer(PlayerAt("1", -1));  // off court
  team.addPlayer(PlayerAt("0", 0));
  team.addPlayer(PlayerAt("11", 3));  // same position: overwrites 9
  team.addPlayer(PlayerAt("6", 6));

  const TArrSestetto six = team.getPlayersOnCourt();
  ASSERT_EQ(six.size(), 6u);
  EXPECT_EQ(six[0].number, "4");
  EXPECT_EQ(six[1], TMatchTeam::resetElement());
  EXPECT_EQ(six[2].number, "11");
  EXPECT_EQ(six[3], TMatchTeam::resetElement());
  EXPECT_EQ(six[4], TMatchTeam::resetElement());
  EXPECT_EQ(six[5].number, "6");

  // Placements are logged with the player and the position. The trailing space keeps the search
  // for 99 from matching a longer number.
  const std::string log = LogText();
  EXPECT_NE(log.find("Set Player 4 in Position 1"), std::string::npos) << log;
  EXPECT_NE(log.find("Set Player 11 in Position 3"), std::string::npos);
  EXPECT_EQ(log.find("Set Player 99 "), std::string::npos);
}

// Both lists render as in-out pairs joined by a comma and a space, and as an empty string when
// they are empty. Requests and done substitutions are kept apart, so each text reads only its own
// list.
TEST(MatchModel, SubstitutionTexts) {
  TMatchTeam team = newMatchTeam();
  EXPECT_EQ(team.getStringSubRequest(), "");
  team.addrequestSubstitution(Sub("4", "9"));
  EXPECT_EQ(team.getStringSubRequest(), "4-9");
  team.addrequestSubstitution(Sub("3", "5"));
  EXPECT_EQ(team.getStringSubRequest(), "4-9, 3-5");
  EXPECT_EQ(team.getStringSubRecap(), "");
  team.addSubstitution(Sub("7", "12"));
  EXPECT_EQ(team.getStringSubRecap(), "7-12");
}

// Indexes past the end and negative indexes both leave the list as it was. The past-the-end case
// is logged with the list's name and size. Removing index 0 shifts the remaining entries down in
// order.
TEST(MatchModel, RemoveRequestedSubstitutionKeepsOrderAndIgnoresBadIndex) {
  TMatchTeam team = newMatchTeam();
  team.addrequestSubstitution(Sub("1", "2"));
  team.removeRequestedSubstitution(0);
  EXPECT_TRUE(team.requestSubstitutionList.empty());

  team.addrequestSubstitution(Sub("1", "2"));
  team.addrequestSubstitution(Sub("3", "4"));
  team.addrequestSubstitution(Sub("5", "6"));
  team.removeRequestedSubstitution(3);
  team.removeRequestedSubstitution(-1);
  ASSERT_EQ(team.requestSubstitutionList.size(), 3u);
  // Logged under the program's one category, like every other line.
  EXPECT_NE(LogText().find("RVTABLET     -  Remove from requestSubstitutionList: index 3 out of range (size 3)"),
            std::string::npos)
      << LogText();
  team.removeRequestedSubstitution(0);
  ASSERT_EQ(team.requestSubstitutionList.size(), 2u);
  EXPECT_EQ(team.requestSubstitutionList[0], Sub("3", "4"));
  EXPECT_EQ(team.requestSubstitutionList[1], Sub("5", "6"));

  // removeSubstitution behaves the same way on the list of done substitutions.
  team.addSubstitution(Sub("1", "2"));
  team.addSubstitution(Sub("3", "4"));
  team.removeSubstitution(1);
  ASSERT_EQ(team.SubstitutionList.size(), 1u);
  EXPECT_EQ(team.SubstitutionList[0], Sub("1", "2"));
}

// Each clear empties only its own list. After all four, the team equals a fresh one, which shows
// that none of them touches the name, limits, switches or colours.
TEST(MatchModel, ClearOperationsEmptyOnlyTheirList) {
  TMatchTeam team = newMatchTeam();
  team.addPlayer(newPlayer("1"));
  team.addLibero(newPlayer("2"));
  team.addSubstitution(Sub("3", "4"));
  team.addrequestSubstitution(Sub("5", "6"));
  team.clearPlayers();
  EXPECT_TRUE(team.PlayerList.empty());
  EXPECT_EQ(team.LiberiList.size(), 1u);
  team.clearLiberi();
  team.clearSubstitutions();
  EXPECT_EQ(team.requestSubstitutionList.size(), 1u);
  team.clearrequestSubstitution();
  EXPECT_EQ(team, newMatchTeam());
}

// clearAllRequest brings flags, texts and prg_vc_request back to NewRequest's values but leaves
// time_vc_request, so the result equals a new request except for that time.
TEST(MatchModel, ClearAllRequestKeepsTheVideoChallengeTime) {
  TRVBenchRequest request = NewRequest();
  request.sub_request = request.to_request = request.vc_request = true;
  request.to_request_text = "#1 HOME";
  request.vc_request_text = "Unspecified";
  request.sub_request_text = "4-9";
  request.prg_vc_request = 2;
  request.time_vc_request = 1234.5;
  request.clearAllRequest();
  TRVBenchRequest expected = NewRequest();
  expected.time_vc_request = 1234.5;
  EXPECT_EQ(request, expected);
}

// One row of the side table: the Team_Position and Campo_Invertito values to set, and the answer
// IsMyTeamSX must give.
struct TMyTeamCase {
  const char* name;
  std::int32_t teamPosition;
  bool inverted;
  bool expected;
};

// Makes gtest print the row's name instead of its raw bytes when a case fails.
void PrintTo(const TMyTeamCase& c, std::ostream* out) { *out << c.name; }

class IsMyTeamSXTest : public testing::TestWithParam<TMyTeamCase> {
 protected:
  // Each case writes the global Settings, so the defaults are restored for the tests that follow.
  void TearDown() override { ResetMatchState(); }
};

TEST_P(IsMyTeamSXTest, FollowsSideAndInversion) {
  Settings.Team_Position = GetParam().teamPosition;
  Settings.Campo_Invertito = GetParam().inverted;
  EXPECT_EQ(IsMyTeamSX(), GetParam().expected);
}

// For positions 0 and 1, inversion flips the answer; position 2 on a straight court gives false.
const TMyTeamCase kMyTeamCases[] = {
    {"Position0Straight", 0, false, true}, {"Position0Inverted", 0, true, false}, {"Position1Straight", 1, false, false}, {"Position1Inverted", 1, true, true}, {"Position2Straight", 2, false, false},
};
// Each row's name becomes the test name, so names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Sides, IsMyTeamSXTest, testing::ValuesIn(kMyTeamCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Gives every listed global a non-default value, then checks ResetMatchState brings each one back.
// Teams and requests return to their factory values and Settings to a default-built TSettings.
// Counters return to zero, windows and the connection state to -1, the flags to off, and the
// count-down length to 30 seconds.
TEST(MatchState, ResetPutsEveryGlobalBack) {
  MatchTeamSX.teamName = "HOME";
  MatchTeamDX.addPlayer(newPlayer("3"));
  BenchRequestSX.to_request = true;
  BenchRequestDX.time_vc_request = 5;
  Settings.App_Active = 1;
  MatchStatus = msRally;
  MatchStatusInfo = 4;
  ConnectionState = 0;
  CurrentWindow = RequestedWindow = 7;
  VCReasons = {"1 Net"};
  ChallengeCaption = "VC";
  SelectedVCReason = TestSpeedToken = "x";
  PendingSubRequest = PendingTORequest = PendingVCRequest = 1;
  PasswordReceived = ConnectedTeamReceived = RequestAcked = SubAcked = TOAcked = VCAcked = true;
  LeftBenchConnected = RightBenchConnected = true;
  StartingSixAcked = LineUpAcked = NewRequestReceived = PressMode = SubRequestWaiting = true;
  CountDownActive = CountDownRestart = true;
  ServerVersion = 60;
  CountDownSeconds = 10;
  LogTransferPort = 50121;

  ResetMatchState();

  EXPECT_EQ(MatchTeamSX, newMatchTeam());
  EXPECT_EQ(MatchTeamDX, newMatchTeam());
  EXPECT_EQ(BenchRequestSX, NewRequest());
  EXPECT_EQ(BenchRequestDX, NewRequest());
  EXPECT_EQ(Settings, TSettings{});
  EXPECT_EQ(Settings.App_Active, -1);
  EXPECT_TRUE(Settings.Show_SelAppType);
  EXPECT_EQ(MatchStatus, msUDefined);
  EXPECT_EQ(MatchStatusInfo, 0);
  EXPECT_EQ(ConnectionState, -1);
  EXPECT_EQ(CurrentWindow, -1);
  EXPECT_EQ(RequestedWindow, -1);
  EXPECT_TRUE(VCReasons.empty());
  EXPECT_EQ(ChallengeCaption, "CHALLENGE");
  EXPECT_EQ(SelectedVCReason, "");
  EXPECT_EQ(TestSpeedToken, "");
  EXPECT_EQ(PendingSubRequest + PendingTORequest + PendingVCRequest, 0);
  EXPECT_FALSE(PasswordReceived || ConnectedTeamReceived || LeftBenchConnected ||
               RightBenchConnected || RequestAcked || SubAcked ||
               TOAcked || VCAcked || StartingSixAcked || LineUpAcked || NewRequestReceived || PressMode ||
               SubRequestWaiting || CountDownActive || CountDownRestart);
  EXPECT_EQ(ServerVersion, 0);
  EXPECT_EQ(CountDownSeconds, 30);
  EXPECT_EQ(LogTransferPort, 0);
  // AppVersion is not written above; this check shows the reset leaves it untouched.
  EXPECT_STREQ(AppVersion, "1.2.13");
}

}  // namespace
