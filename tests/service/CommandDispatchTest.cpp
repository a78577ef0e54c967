/*
 * Tests that feed single lines to the service's line dispatch and check what each line changes in
 * the shared match state and settings, what it logs and sends, and which calls it makes on a
 * recording main window. The fixture builds the service over a UI queue and that window, and Run
 * passes one line straight to elaboraComandoRV. Parameterized tables cover dropped lines, broken
 * lines that trigger a re-request, the effect of each command word, which pending request mark a
 * status line clears, and the log upload REQUEST_LOGS starts. A last test throws thousands of
 * random lines at the dispatch and checks that positions and times stay in range. The checks
 * assume each case starts from the state TMatchStateTest::SetUp leaves, such as teams equal to
 * newMatchTeam().
 */
#include "service/ServiceForm.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "base/Platform.h"
#include "base/QueueUiThread.h"
#include "connection/TestServer.h"
#include "model/HexText.h"
#include "model/MatchState.h"
#include "service/ServiceTestSupport.h"
#include "WaitFor.h"

namespace {

// Fixture that every suite below derives from, so each parameterized case gets its own service,
// window and UI queue.
class CommandDispatch : public TMatchStateTest {
protected:
  void SetUp() override {
    TMatchStateTest::SetUp();
    // Starts every case with App_Active 0, the value the cases named for the bench run under;
    // cases named for the referee set 1 in their before step.
    Settings.App_Active = 0;
  }

  // Runs one line as the parsing thread does: an error is the caller's to log.
  void Run(const std::string& line) { Service.elaboraComandoRV(line); }

  TQueueUiThread Ui;
  TRecordingMainWindow Window;
  // Declared after Ui and Window because members are built in declaration order and the service is
  // constructed from references to both.
  TFServiceForm Service{Window, Ui};
};

// --- Lines that are dropped, broken or unknown ---------------------------------------------

struct TPongCase {
  const char* name;
  const char* line;
};

// Gives gtest a short printable form of a case, so a failure names the case rather than dumping
// its fields.
void PrintTo(const TPongCase& c, std::ostream* out) { *out << c.name; }

// Each line contains PONG in some letter case, alone, as the command, inside a content, as a
// password or inside a word; all of them must be dropped whole.
const TPongCase kPongCases[] = {
    {"Alone", "PONG"},
    {"AsCommand", "3\t4\tPONG\t\t"},
    {"InContent", "3\t1\tSET_TO_STATUS\tpOnG\t5"},
    {"InPassword", "3\t\tSET_PASSWORD\tPong"},
    {"InsideAWord", "xxPoNGxx"},
};

class PongLine : public CommandDispatch, public ::testing::WithParamInterface<TPongCase> {};

TEST_P(PongLine, ChangesAndLogsNothing) {
  Run(GetParam().line);
  EXPECT_EQ(MatchTeamSX, newMatchTeam());
  EXPECT_EQ(Settings.Team_Password, "");
  // Not even the entry log line is written, so the drop happens before any logging or field
  // splitting.
  EXPECT_TRUE(Log.Lines().empty());
  EXPECT_TRUE(Window.Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Dispatch, PongLine, ::testing::ValuesIn(kPongCases), TCaseName());

TEST_F(CommandDispatch, UnknownCommandIsLoggedAndStillReachesUpdateConfig) {
  const std::string line = Line({"3", "", "SOMETHING_NEW", "x"});
  Run(line);
  // An unknown word still goes through the normal path: entry line, the processed message, then
  // the closing line, in this order.
  EXPECT_EQ(Log.Lines(), (std::vector<std::string>{"Enter elaboraComandoRV: " + line,
                                                   "Process message: " + line,
                                                   "Finalized elaboraComandoRV..."}));
  // UpdateConfig is told the command word even though no handler matched it.
  EXPECT_EQ(Window.Calls(), std::vector<std::string>{"UpdateConfig SOMETHING_NEW"});
}

TEST_F(CommandDispatch, CommandWordsAreCaseSensitive) {
  Run(Line({"3", "1", "set_to_status", "1", "5"}));
  // The lower-case word matched no handler, so TimeOut_max keeps its starting 2 instead of taking
  // the 5 sent.
  EXPECT_EQ(MatchTeamSX.TimeOut_max, 2);
  EXPECT_EQ(Window.Calls(), std::vector<std::string>{"UpdateConfig set_to_status"});
}

TEST_F(CommandDispatch, LineWithPingIsLoggedAsIs) {
  const std::string line = Line({"3", "4", "ping_check", ""});
  Run(line);
  // Unlike the unknown command above, whose second log line carries the "Process message: "
  // prefix, a line containing ping is logged bare.
  EXPECT_EQ(Log.Lines()[1], line);
}

TEST_F(CommandDispatch, MessagePrefixIsDropped) {
  // The <MSG> prefix is stripped before the fields are split; otherwise the first field would not
  // be 3 and team 1 would not get 1 used of 2.
  Run("<MSG>3\t1\tSET_TO_STATUS\t1\t2");
  EXPECT_EQ(MatchTeamSX.TimeOut_used, 1);
  EXPECT_EQ(MatchTeamSX.TimeOut_max, 2);
}

struct TBrokenCase {
  const char* name;
  const char* line;
  const char* request;  // "" when nothing is sent
};

void PrintTo(const TBrokenCase& c, std::ostream* out) { *out << c.name; }

// Each line lacks the fields its command needs. Most make the service ask again with the matching
// GET word, SET_ACTIVE_BUTTONS re-sends its own word, a team list line asks for the roster, while
// SET_LANGUAGE and the empty line send nothing.
const TBrokenCase kBrokenCases[] = {
    {"TimeOutStatus", "3\t1\tSET_TO_STATUS", "GET_TO_STATUS"},
    {"LanguageNotReRequested", "3\t1\tSET_LANGUAGE", ""},
    {"MatchStatusAlone", "SET_MATCHSTATUS", "GET_MATCHSTATUS"},
    {"TeamListWithMatchStatus", "3\tSET_TEAM_LIST SET_MATCHSTATUS", "GET_LUP_ROSTER"},
    {"TeamsNames", "3\t2\tSET_TEAMS_NAMES", "GET_TEAM_NAME"},
    {"ActiveButtons", "3\t\tSET_ACTIVE_BUTTONS", "SET_ACTIVE_BUTTONS"},
    {"Empty", "", ""},
};

class BrokenLine : public CommandDispatch, public ::testing::WithParamInterface<TBrokenCase> {};

TEST_P(BrokenLine, SendsTheReRequestAndLogsMessageError) {
  const TBrokenCase& c = GetParam();
  Run(c.line);
  const std::vector<std::string> lines = Log.Lines();
  // The assertion keeps lines.back() from being called on an empty vector.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Message Error");
  if (*c.request == '\0') {
    EXPECT_TRUE(Log.Sent().empty());
  } else {
    // The re-request goes out as exactly one line: 3, an empty field, the request word and two
    // empty contents.
    EXPECT_EQ(Log.Sent(), std::vector<std::string>{Wire({"3", "", c.request, "", ""})});
    EXPECT_TRUE(Log.Contains(std::string("RV Bench request: ") + c.request));
  }
  // No window call at all, so the error path also skips UpdateConfig.
  EXPECT_TRUE(Window.Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(Dispatch, BrokenLine, ::testing::ValuesIn(kBrokenCases), TCaseName());

TEST_F(CommandDispatch, ErrorInsideALineKeepsWhatWasChangedAndSkipsUpdateConfig) {
  // The second content holds a hex-coded piece that fails to decode; the exception leaves Run
  // uncaught.
  EXPECT_THROW(Run(Line({"3", "1", "SET_TEAM_NAME", "Plain", "1;2;\x0f" "2zz"})), THexDecodeError);
  // The name from the first content was already applied before the failure and is not rolled back.
  EXPECT_EQ(MatchTeamSX.teamName, "Plain");
  EXPECT_TRUE(Window.Calls().empty());
}

// --- What each command does ----------------------------------------------------------------

struct TEffectCase {
  const char* name;
  // Runs before the line, to set up state the command reads or clears.
  std::function<void()> before;
  std::vector<std::string> line;
  std::function<void()> check;
  // Compared exactly and in order against Window.Calls().
  std::vector<std::string> calls;  // main-window calls, UpdateConfig last
};

void PrintTo(const TEffectCase& c, std::ostream* out) { *out << c.name; }

const TEffectCase kEffectCases[] = {
    {"ConnectedTeam", [] {}, {"3", "", "SET_CONNECTED_TEAM", "-1", "0"},
     [] {
       // With contents -1 and 0 the left side ends connected and the right one not.
       EXPECT_TRUE(ConnectedTeamReceived);
       EXPECT_TRUE(Settings.Connected_SX);
       EXPECT_FALSE(Settings.Connected_DX);
     },
     {"UpdateConfig SET_CONNECTED_TEAM"}},
    {"ConnectedTeamSwappedOnInvertedRefereeScreen",
     [] { CurrentWindow = 7; Settings.Campo_Invertito = true; },
     {"3", "", "SET_CONNECTED_TEAM", "-1", "0"},
     [] {
       // On CurrentWindow 7 with Campo_Invertito the two Settings flags are swapped, while the
       // bench flags keep the order as sent.
       EXPECT_FALSE(Settings.Connected_SX);
       EXPECT_TRUE(Settings.Connected_DX);
       EXPECT_TRUE(LeftBenchConnected) << "kept as sent";
       EXPECT_FALSE(RightBenchConnected);
     },
     {"UpdateConfig SET_CONNECTED_TEAM"}},
    {"ConnectedTeamNotSwappedElsewhere",
     [] { CurrentWindow = 4; Settings.Campo_Invertito = true; },
     {"3", "", "SET_CONNECTED_TEAM", "1", "-1"},
     [] {
       // On window 4 no swap happens even with Campo_Invertito; content 1 reads false and -1 reads
       // true, so only the right side ends connected.
       EXPECT_FALSE(Settings.Connected_SX);
       EXPECT_TRUE(Settings.Connected_DX);
     },
     {"UpdateConfig SET_CONNECTED_TEAM"}},
    {"HomeOrGuestOnBench", [] {}, {"3", "", "SET_HOMEORGUEST_TEAM", "2"},
     [] { EXPECT_TRUE(Settings.Campo_Invertito); },
     {"SetUpdateMainInfo", "UpdateConfig SET_HOMEORGUEST_TEAM"}},
    {"HomeOrGuestOnRefereeChangesNothing", [] { Settings.App_Active = 1; },
     {"3", "", "SET_HOMEORGUEST_TEAM", "2"}, [] { EXPECT_FALSE(Settings.Campo_Invertito); },
     {"SetUpdateMainInfo", "UpdateConfig SET_HOMEORGUEST_TEAM"}},
    {"CurrentPositionOnReferee", [] { Settings.App_Active = 1; Settings.Campo_Invertito = true; },
     {"3", "", "SET_CURRENT_POSITION", "1"}, [] { EXPECT_FALSE(Settings.Campo_Invertito); },
     {"SetUpdateMainInfo", "UpdateConfig SET_CURRENT_POSITION"}},
    {"CurrentPositionOnBenchChangesNothing", [] {}, {"3", "", "SET_CURRENT_POSITION", "2"},
     [] { EXPECT_FALSE(Settings.Campo_Invertito); },
     {"SetUpdateMainInfo", "UpdateConfig SET_CURRENT_POSITION"}},
    {"CountDownDefault", [] {}, {"3", "", "START_COUNTDOWN", "abc"},
     [] {
       // abc is not a number, so the count-down falls back to 30 seconds and still starts.
       EXPECT_EQ(CountDownSeconds, 30);
       EXPECT_TRUE(CountDownActive);
       EXPECT_TRUE(CountDownRestart);
     },
     {"UpdateConfig START_COUNTDOWN"}},
    {"CountDownSeconds", [] {}, {"3", "", "START_COUNTDOWN", "45"},
     [] { EXPECT_EQ(CountDownSeconds, 45); }, {"UpdateConfig START_COUNTDOWN"}},
    {"StopCountDown", [] { CountDownActive = true; CountDownRestart = true; },
     {"3", "", "STOP_COUNTDOWN", ""},
     [] {
       // STOP_COUNTDOWN clears both the active and the restart flag.
       EXPECT_FALSE(CountDownActive);
       EXPECT_FALSE(CountDownRestart);
     },
     {"UpdateConfig STOP_COUNTDOWN"}},
    {"Password", [] {}, {"3", "", "SET_PASSWORD", "1234", "52"},
     [] {
       // C1 is the password and C2 the server version; the next case shows a missing C2 resets the
       // version to 0.
       EXPECT_EQ(Settings.Team_Password, "1234");
       EXPECT_TRUE(PasswordReceived);
       EXPECT_EQ(ServerVersion, 52);
     },
     {"UpdateConfig SET_PASSWORD"}},
    {"PasswordWithoutVersion", [] { ServerVersion = 9; }, {"3", "", "SET_PASSWORD", "pw"},
     [] { EXPECT_EQ(ServerVersion, 0); }, {"UpdateConfig SET_PASSWORD"}},
    {"Functionality", [] {}, {"3", "", "SET_FUNCTIONALITY", "BENCH"},
     [] { EXPECT_EQ(Settings.ActiveFunctionality, "BENCH"); }, {"UpdateConfig SET_FUNCTIONALITY"}},
    {"ToChallengeActive", [] {}, {"3", "2", "SET_TO_CHALLENGE_ACTIVE", "false", "true"},
     [] {
       // For team 2, C1 false goes to the right team's time-out and C2 true to its challenge; the
       // left team keeps its starting value.
       EXPECT_FALSE(MatchTeamDX.TO_Enabled);
       EXPECT_TRUE(MatchTeamDX.VC_Enabled);
       EXPECT_TRUE(MatchTeamSX.TO_Enabled);
     },
     {"UpdateConfig SET_TO_CHALLENGE_ACTIVE"}},
    {"ToStatus", [] { PendingTORequest = 1; MatchTeamDX.TimeOut_requested = 2; Settings.Team_Position = 1; },
     {"3", "2", "SET_TO_STATUS", "1", "3"},
     [] {
       // Team_Position 1 makes team 2 the own team, so its pending mark and requested count are
       // cleared along with the new counts.
       EXPECT_EQ(PendingTORequest, 0);
       EXPECT_EQ(MatchTeamDX.TimeOut_used, 1);
       EXPECT_EQ(MatchTeamDX.TimeOut_requested, 0);
       EXPECT_EQ(MatchTeamDX.TimeOut_max, 3);
     },
     {"UpdateConfig SET_TO_STATUS"}},
    {"ToStatusHugeNumbers", [] {}, {"3", "1", "SET_TO_STATUS", "1099511627776", "-1099511627776"},
     [] {
       // Contents too large for the fields leave both counts at 0.
       EXPECT_EQ(MatchTeamSX.TimeOut_used, 0);
       EXPECT_EQ(MatchTeamSX.TimeOut_max, 0);
     },
     {"UpdateConfig SET_TO_STATUS"}},
    {"ToStatusOfNoTeamChangesNothing", [] { PendingTORequest = 1; },
     {"3", "3", "SET_TO_STATUS", "1", "3"},
     [] {
       // Team 3 is neither side: the pending mark stays and both teams stay untouched.
       EXPECT_EQ(PendingTORequest, 1);
       EXPECT_EQ(MatchTeamSX, newMatchTeam());
       EXPECT_EQ(MatchTeamDX, newMatchTeam());
     },
     {"UpdateConfig SET_TO_STATUS"}},
    {"VcStatus", [] { PendingVCRequest = 1; MatchTeamSX.Challenge_requested = 1; },
     {"3", "1", "SET_VC_STATUS", "1", "2"},
     [] {
       // Team 1 is the own team here, so the pending mark and the requested count are cleared.
       EXPECT_EQ(PendingVCRequest, 0);
       EXPECT_EQ(MatchTeamSX.Challenge_used, 1);
       EXPECT_EQ(MatchTeamSX.Challenge_requested, 0);
       EXPECT_EQ(MatchTeamSX.Challenge_max, 2);
     },
     {"UpdateConfig SET_VC_STATUS"}},
    {"SubStatus", [] { PendingSubRequest = 3; }, {"3", "1", "SET_SUB_STATUS", "3;6", "7-12"},
     [] {
       // Only the first piece of C1, 3, becomes the used count; C2 is kept as the recap text.
       EXPECT_EQ(PendingSubRequest, 0);
       EXPECT_EQ(MatchTeamSX.Substitution_used, 3);
       EXPECT_EQ(MatchTeamSX.Substitution_recap, "7-12");
     },
     {"SetUpdateMainInfo", "UpdateConfig SET_SUB_STATUS"}},
    {"Rotations", [] { MatchTeamSX.addPlayer(newPlayer("4")); },
     {"3", "1", "SET_CURRENT_ROTATIONS", "9;4"},
     [] { EXPECT_EQ(MatchTeamSX.PlayerList[0].position_on_court, 2); },
     {"SetUpdateMainInfo", "UpdateConfig SET_CURRENT_ROTATIONS"}},
    {"HideRequestHome", [] { BenchRequestSX.to_request = true; BenchRequestDX.to_request = true; },
     {"3", "", "HIDE_REQUEST_HOME", ""},
     [] {
       // Only the home side's request is hidden; the guest's stays.
       EXPECT_FALSE(BenchRequestSX.to_request);
       EXPECT_TRUE(BenchRequestDX.to_request);
     },
     {"UpdateConfig HIDE_REQUEST_HOME"}},
    {"HideRequestGuestKeepsTheTime",
     [] { BenchRequestDX.vc_request = true; BenchRequestDX.time_vc_request = 5; },
     {"3", "", "HIDE_REQUEST_GUEST", ""},
     [] {
       // Hiding drops the challenge flag but keeps its time.
       EXPECT_FALSE(BenchRequestDX.vc_request);
       EXPECT_EQ(BenchRequestDX.time_vc_request, 5);
     },
     {"UpdateConfig HIDE_REQUEST_GUEST"}},
    {"HideRequestHomeIgnoresTheBenchSetting",
     [] {
       // App_Active 1 and Team_Position 1 do not change which side HIDE_REQUEST_HOME clears.
       Settings.App_Active = 1;
       Settings.Team_Position = 1;
       BenchRequestSX.to_request = true;
       BenchRequestDX.to_request = true;
     },
     {"3", "", "HIDE_REQUEST_HOME", ""},
     [] {
       EXPECT_FALSE(BenchRequestSX.to_request);
       EXPECT_TRUE(BenchRequestDX.to_request);
     },
     {"UpdateConfig HIDE_REQUEST_HOME"}},
    {"HideRequestHomeAfterTheChangeOfEnds",
     [] {
       // With App_Active 2 and Campo_Invertito the home request sits on the right side, so that
       // one is cleared instead.
       Settings.App_Active = 2;
       Settings.Campo_Invertito = true;
       BenchRequestSX.to_request = true;
       BenchRequestDX.to_request = true;
     },
     {"3", "", "HIDE_REQUEST_HOME", ""},
     [] {
       EXPECT_TRUE(BenchRequestSX.to_request);
       EXPECT_FALSE(BenchRequestDX.to_request);
     },
     {"UpdateConfig HIDE_REQUEST_HOME"}},
    {"ClearCacheOfTheOwnTeam",
     [] {
       // Team_Position 1 makes the right team the own team, and only its cached substitution
       // requests are dropped.
       Settings.Team_Position = 1;
       MatchTeamSX.addrequestSubstitution(newSubstitution());
       MatchTeamDX.addrequestSubstitution(newSubstitution());
     },
     {"3", "", "CLEAR_CACHE", ""},
     [] {
       EXPECT_EQ(MatchTeamSX.requestSubstitutionList.size(), 1u);
       EXPECT_TRUE(MatchTeamDX.requestSubstitutionList.empty());
     },
     {"UpdateConfig CLEAR_CACHE"}},
    {"Language", [] {}, {"3", "", "SET_LANGUAGE", "0"},
     [] { EXPECT_EQ(Settings.Language, "0"); }, {"UpdateLanguage", "UpdateConfig SET_LANGUAGE"}},
    {"AckLineUpOnBench", [] {}, {"3", "", "ACK_LU", ""}, [] { EXPECT_TRUE(RequestAcked); },
     {"StartScouting", "UpdateConfig ACK_LU"}},
    {"AckLineUpOnReferee", [] { Settings.App_Active = 1; }, {"3", "", "ACK_LU", ""},
     [] { EXPECT_TRUE(RequestAcked); }, {"StartReferee", "UpdateConfig ACK_LU"}},
    {"AckTimeOut", [] {}, {"3", "", "ACK_TO", ""},
     [] {
       // A time-out acknowledgement sets the general flag too but not the substitution one.
       EXPECT_TRUE(TOAcked);
       EXPECT_TRUE(RequestAcked);
       EXPECT_FALSE(SubAcked);
     },
     {"UpdateConfig ACK_TO"}},
    {"AckSub", [] {}, {"3", "", "ACK_SUB", ""},
     [] {
       EXPECT_TRUE(SubAcked);
       EXPECT_TRUE(RequestAcked);
     },
     {"UpdateConfig ACK_SUB"}},
    {"AckVc", [] {}, {"3", "", "ACK_VC", ""}, [] { EXPECT_TRUE(VCAcked); }, {"UpdateConfig ACK_VC"}},
    {"AckStartingSix", [] {}, {"3", "", "ACK_STARTINGSIX", ""},
     [] {
       EXPECT_TRUE(StartingSixAcked);
       EXPECT_TRUE(RequestAcked);
     },
     {"UpdateConfig ACK_STARTINGSIX"}},
    {"ChallengeExpired", [] { BenchRequestSX.prg_vc_request = 1; },
     {"3", "8", "SET_CHALLENGE_EXPIRED", ""},
     [] {
       // With the left side's prg_vc_request at 1, the expired challenge lands on the right side
       // with the not-completed text and a prg of 2, without raising NewRequestReceived.
       EXPECT_TRUE(BenchRequestDX.vc_request);
       EXPECT_EQ(BenchRequestDX.vc_request_text, "REQUEST NOT COMPLETED");
       EXPECT_EQ(BenchRequestDX.prg_vc_request, 2);
       EXPECT_FALSE(NewRequestReceived);
     },
     {"sendCommandToFragment SET_CHALLENGE_EXPIRED", "UpdateConfig SET_CHALLENGE_EXPIRED"}},
    {"VcCanceled", [] {}, {"3", "", "SET_VC_CANCELED", ""}, [] {},
     {"sendCommandToFragment SET_VC_CANCELED", "UpdateConfig SET_VC_CANCELED"}},
    {"BenchRequestOnReferee", [] { MatchTeamSX.teamName = "Home"; }, {"7", "3", "REQ_TO", "1", ""},
     [] {
       // A REQ_TO whose first field is 7 fills the left request, using the left team's name as its
       // text.
       EXPECT_TRUE(NewRequestReceived);
       EXPECT_TRUE(BenchRequestSX.to_request);
       EXPECT_EQ(BenchRequestSX.to_request_text, "Home");
     },
     {"UpdateConfig REQ_TO"}},
    {"StoredStartingSix", [] {}, {"3", "", "SET_STORED_STARTINGSIX", "1;2;3;4;5;6", "7;8;9;10;11;12"},
     [] {
       // C1 goes to the left team and C2 to the right one, as sent.
       EXPECT_EQ(MatchTeamSX.StartingSix, "1;2;3;4;5;6");
       EXPECT_EQ(MatchTeamDX.StartingSix, "7;8;9;10;11;12");
     },
     {"UpdateConfig SET_STORED_STARTINGSIX"}},
    {"EnableStartingSix", [] {}, {"3", "", "ENABLE_STARTINGSIX", ""},
     [] { EXPECT_TRUE(Settings.StartingSix_Enabled); }, {"UpdateConfig ENABLE_STARTINGSIX"}},
    {"RequestLogsWithoutPort", [] {}, {"3", "", "REQUEST_LOGS", "", "x"},
     [] { EXPECT_EQ(LogTransferPort, 0); }, {"UpdateConfig REQUEST_LOGS"}},
    // The starting six sent belongs to one match.
    {"MatchEndForgetsTheStartingSix", [] { StartingSixAcked = true; MatchStatus = msSet; },
     {"3", "", "SET_MATCHSTATUS", "3", ""}, [] { EXPECT_FALSE(StartingSixAcked); },
     {"UpdateConfig SET_MATCHSTATUS"}},
    {"NewMatchForgetsTheStartingSix", [] { StartingSixAcked = true; MatchStatus = msInterval; },
     {"3", "", "SET_MATCHSTATUS", "8", ""}, [] { EXPECT_FALSE(StartingSixAcked); },
     {"UpdateConfig SET_MATCHSTATUS"}},
    {"StartingSixKeptBeforeTheMatch",
     [] { StartingSixAcked = true; MatchStatus = msNotStarted; },
     {"3", "", "SET_MATCHSTATUS", "8", ""}, [] { EXPECT_TRUE(StartingSixAcked); },
     {"UpdateConfig SET_MATCHSTATUS"}},
    {"StartingSixKeptIntoTheFirstSet",
     [] { StartingSixAcked = true; MatchStatus = msIntervalPreMatch; },
     {"3", "", "SET_MATCHSTATUS", "2", "1"}, [] { EXPECT_TRUE(StartingSixAcked); },
     {"UpdateConfig SET_MATCHSTATUS"}},
    {"MatchStatus", [] {}, {"3", "", "SET_MATCHSTATUS", "5", "2"},
     [] {
       // Status 5 maps to msRally in this case, and C2 becomes MatchStatusInfo.
       EXPECT_EQ(MatchStatus, msRally);
       EXPECT_EQ(MatchStatusInfo, 2);
     },
     {"UpdateConfig SET_MATCHSTATUS"}},
    // Field routing: every field below carries a value that no other field could stand for,
    // so a command read from the wrong field (Destination for a content, C2 for C1, ...) fails.
    {"ForeignRules", [] {}, {"3", "1", "SET_FOREIGN_RULES", "2;3;-1", "N"},
     [] {
       // The pieces of C1 and the letter in C2 end in these four foreign-player settings.
       EXPECT_EQ(Settings.MinNationalWithoutLibero, 2);
       EXPECT_EQ(Settings.MinNationalWithLiberoNational, 3);
       EXPECT_TRUE(Settings.ApplyForeignRules);
       EXPECT_TRUE(Settings.SepareNationanlity_Liberi);
     },
     {"UpdateConfig SET_FOREIGN_RULES"}},
    {"TeamNameOfTheDestination", [] {}, {"3", "2", "SET_TEAM_NAME", "Guests", "255;65280"},
     [] {
       // Destination 2 picks the right team; C2 gives background then foreground colour.
       EXPECT_EQ(MatchTeamDX.teamName, "Guests");
       EXPECT_EQ(MatchTeamDX.TeamBackgroundColor, 255);
       EXPECT_EQ(MatchTeamDX.TeamForegroundColor, 65280);
       EXPECT_EQ(MatchTeamSX, newMatchTeam());
     },
     {"UpdateConfig SET_TEAM_NAME"}},
    {"TeamListOfTheDestination", [] {},
     {"3", "2", "SET_TEAM_LIST", "12;0;0;0;0;3;;0;0;;;\v7;-1;0;0;0;1;;0;0;;;\v", "1"},
     [] {
       // Records are split on \v and pieces on semicolons. The sixth piece places each player, so
       // 7 at 1 and 12 at 3 give 7,,12,,, and the second piece -1 marks the captain.
       ASSERT_EQ(MatchTeamDX.PlayerList.size(), 2u);
       EXPECT_EQ(MatchTeamDX.PlayerList[0].number, "12");
       EXPECT_EQ(MatchTeamDX.PlayerList[1].RoleType, rtCaptain);
       EXPECT_EQ(MatchTeamDX.SestettoInCampo, "7,,12,,,");
       EXPECT_TRUE(MatchTeamSX.PlayerList.empty());
     },
     {"UpdateConfig SET_TEAM_LIST"}},
    {"LiberoListOfTheDestination", [] {}, {"3", "1", "SET_LIBERO_LIST", "5;0;0;-1;0;-1;;0;0;;;", "2"},
     [] {
       // One libero record for destination 1 lands only in the left team's list.
       ASSERT_EQ(MatchTeamSX.LiberiList.size(), 1u);
       EXPECT_EQ(MatchTeamSX.LiberiList[0].number, "5");
       EXPECT_EQ(MatchTeamSX.LiberiList[0].RoleType, rtLibero1);
       EXPECT_TRUE(MatchTeamDX.LiberiList.empty());
     },
     {"UpdateConfig SET_LIBERO_LIST"}},
    {"ScoreOfBothTeams", [] {}, {"3", "2", "SET_CURRENT_SCORE", "1;12;0", "2;15;1"},
     [] {
       // Each content carries sets won, points and whether that team serves, for left and right in
       // turn.
       EXPECT_EQ(MatchTeamSX.SetVinti, 1);
       EXPECT_EQ(MatchTeamDX.SetVinti, 2);
       EXPECT_EQ(Settings.ScoreSX, "12");
       EXPECT_EQ(Settings.ScoreDX, "15");
       EXPECT_FALSE(MatchTeamSX.inBattuta);
       EXPECT_TRUE(MatchTeamDX.inBattuta);
       EXPECT_EQ(Settings.SetInCorso, "4");
     },
     {"UpdateConfig SET_CURRENT_SCORE"}},
    {"ActiveButtonsInTheirOrder", [] {}, {"3", "2", "SET_ACTIVE_BUTTONS", "false;true;true;false", ""},
     [] {
       // The four flags are read in the order SUB, TO, VC, line-up and land on the left team
       // although the second field is 2.
       EXPECT_FALSE(MatchTeamSX.SUB_Enabled);
       EXPECT_TRUE(MatchTeamSX.TO_Enabled);
       EXPECT_TRUE(MatchTeamSX.VC_Enabled);
       EXPECT_FALSE(MatchTeamSX.Lineup_Enabled);
       EXPECT_EQ(MatchTeamDX, newMatchTeam());
     },
     {"UpdateConfig SET_ACTIVE_BUTTONS"}},
    {"VcReasonsAndCaption", [] {}, {"3", "1", "SET_VC_REASONS", "1 Net;2 Out;", "VIDEO CHECK"},
     [] {
       // Reasons are split on semicolons with the trailing empty piece dropped; C2 becomes the
       // caption.
       EXPECT_EQ(VCReasons, (std::vector<std::string>{"1 Net", "2 Out"}));
       EXPECT_EQ(ChallengeCaption, "VIDEO CHECK");
     },
     {"UpdateConfig SET_VC_REASONS"}},
    {"Rules", [] {}, {"3", "1", "SET_RULES", "OTHER;0\vFOREIGN_ONLYONCOURT;-1;", "FOREIGN_ONLYONCOURT;0"},
     [] { EXPECT_TRUE(Settings.ForeignOnlyOnCourt); }, {"UpdateConfig SET_RULES"}},
    {"ChallengeTypeTeamInContent1",
     [] {
       // C1 names team 2 and C2 picks reason 1, whose leading number and space are stripped from
       // the stored text.
       VCReasons = {"1 Net touch", "2 Ball in-out"};
       BenchRequestDX.vc_request = true;
     },
     {"3", "1", "UPDATE_CHALLENGE_TYPE", "2", "1"},
     [] {
       EXPECT_EQ(BenchRequestDX.vc_request_text, "Net touch");
       EXPECT_EQ(BenchRequestSX, NewRequest());
     },
     {"UpdateConfig UPDATE_CHALLENGE_TYPE"}},
    {"ChallengeTypeFollowsTheTeamThatChallengedAcrossTheChangeOfEnds",
     [] {
       // With Campo_Invertito the request whose vc_request_team is 2 is updated, here the right
       // one, with reason 2.
       VCReasons = {"1 Net touch", "2 Ball in-out"};
       Settings.Campo_Invertito = true;
       BenchRequestDX.vc_request = true;
       BenchRequestDX.vc_request_team = 2;
     },
     {"3", "1", "UPDATE_CHALLENGE_TYPE", "2", "2"},
     [] {
       EXPECT_EQ(BenchRequestDX.vc_request_text, "Ball in-out");
       EXPECT_EQ(BenchRequestSX, NewRequest());
     },
     {"UpdateConfig UPDATE_CHALLENGE_TYPE"}},
    {"ChallengeTypeWithoutAPendingChallengeIsIgnored",
     [] { VCReasons = {"1 Net touch", "2 Ball in-out"}; },
     {"3", "1", "UPDATE_CHALLENGE_TYPE", "2", "1"},
     [] {
       // Without a pending challenge neither request changes.
       EXPECT_EQ(BenchRequestDX, NewRequest());
       EXPECT_EQ(BenchRequestSX, NewRequest());
     },
     {"UpdateConfig UPDATE_CHALLENGE_TYPE"}},
    {"SubRequestTextInContent2", [] {}, {"8", "3", "REQ_SUB", "2", "S;7;12;\v", "25569"},
     [] {
       // A first field of 8 targets the right request, and C2 is stored as the substitution text
       // unchanged.
       EXPECT_TRUE(NewRequestReceived);
       EXPECT_TRUE(BenchRequestDX.sub_request);
       EXPECT_EQ(BenchRequestDX.sub_request_text, "S;7;12;\v");
       EXPECT_EQ(BenchRequestSX, NewRequest());
     },
     {"UpdateConfig REQ_SUB"}},
    {"ChallengeRequestTimeInContent3", [] {}, {"7", "3", "REQ_VC", "45000,1", "", "25569,5"},
     [] {
       // An empty C2 gives the text Unspecified, and the time comes from C3.
       EXPECT_TRUE(BenchRequestSX.vc_request);
       EXPECT_EQ(BenchRequestSX.vc_request_text, "Unspecified");
       EXPECT_EQ(BenchRequestSX.time_vc_request, 43200000.0);
       EXPECT_EQ(BenchRequestDX, NewRequest());
     },
     {"UpdateConfig REQ_VC"}},
    {"ChallengeReasonInContent2KeepsTheTime", [] { BenchRequestDX.time_vc_request = 5; },
     {"8", "3", "REQ_VC", "45000,1", "Net touch", "25570"},
     [] {
       // A reason in C2 sets the text and leaves the earlier time of 5 as it was.
       EXPECT_EQ(BenchRequestDX.vc_request_text, "Net touch");
       EXPECT_EQ(BenchRequestDX.time_vc_request, 5.0);
       EXPECT_EQ(BenchRequestSX, NewRequest());
     },
     {"UpdateConfig REQ_VC"}},
};

class Effect : public CommandDispatch, public ::testing::WithParamInterface<TEffectCase> {};

// Every effect case must make exactly the listed window calls and finish on the normal closing log
// line.
TEST_P(Effect, AppliesTheCommand) {
  const TEffectCase& c = GetParam();
  c.before();
  Run(Line(c.line));
  c.check();
  EXPECT_EQ(Window.Calls(), c.calls);
  // The closing line proves the dispatch did not take the error path.
  EXPECT_EQ(Log.Lines().back(), "Finalized elaboraComandoRV...");
}

INSTANTIATE_TEST_SUITE_P(Dispatch, Effect, ::testing::ValuesIn(kEffectCases), TCaseName());

// A status line clears this bench's pending request only when it is for the own team.
struct TPendingCase {
  const char* name;
  std::int32_t teamPosition;
  bool inverted;
  const char* command;
  const char* team;
  bool cleared;
};

// Team_Position 0 makes team 1 the own team and 1 makes team 2 the own team; Campo_Invertito swaps
// this, so position 1 then owns team 1.
const TPendingCase kPendingCases[] = {
    {"TimeOutOwnLeft", 0, false, "SET_TO_STATUS", "1", true},
    {"TimeOutOtherLeft", 0, false, "SET_TO_STATUS", "2", false},
    {"TimeOutOwnRight", 1, false, "SET_TO_STATUS", "2", true},
    {"TimeOutOtherRight", 1, false, "SET_TO_STATUS", "1", false},
    {"TimeOutOwnRightSwitched", 1, true, "SET_TO_STATUS", "1", true},
    {"TimeOutOtherLeftSwitched", 0, true, "SET_TO_STATUS", "1", false},
    {"ChallengeOwnLeft", 0, false, "SET_VC_STATUS", "1", true},
    {"ChallengeOtherLeft", 0, false, "SET_VC_STATUS", "2", false},
    {"ChallengeOwnRight", 1, false, "SET_VC_STATUS", "2", true},
    {"ChallengeOtherRight", 1, false, "SET_VC_STATUS", "1", false},
    {"SubstitutionOwnRight", 1, false, "SET_SUB_STATUS", "2", true},
    {"SubstitutionOtherRight", 1, false, "SET_SUB_STATUS", "1", false},
};

class PendingMark : public CommandDispatch, public ::testing::WithParamInterface<TPendingCase> {};

TEST_P(PendingMark, ClearedByTheOwnTeamsStatusOnly) {
  const TPendingCase& c = GetParam();
  Settings.Team_Position = c.teamPosition;
  Settings.Campo_Invertito = c.inverted;
  // All three marks start at 1 so that their sum shows whether any mark other than the command's
  // own was touched.
  PendingTORequest = PendingVCRequest = PendingSubRequest = 1;
  Run(Line({"3", c.team, c.command, "1", "2"}));
  const std::string command = c.command;
  // Picks the mark belonging to the command under test.
  const std::int32_t pending = command == "SET_TO_STATUS"   ? PendingTORequest
                               : command == "SET_VC_STATUS" ? PendingVCRequest
                                                            : PendingSubRequest;
  EXPECT_EQ(pending, c.cleared ? 0 : 1);
  // A sum of 2 means exactly one mark was cleared, 3 that none was.
  EXPECT_EQ(PendingTORequest + PendingVCRequest + PendingSubRequest, c.cleared ? 2 : 3)
      << "the other requests' marks";
}

INSTANTIATE_TEST_SUITE_P(Dispatch, PendingMark, ::testing::ValuesIn(kPendingCases), TCaseName());

TEST_F(CommandDispatch, LoggedTexts) {
  Run(Line({"3", "", "SET_STORED_STARTINGSIX", "1;2", "3;4"}));
  EXPECT_TRUE(Log.Contains("Starting Six Received Home: [1;2] | Away: [3;4]"));
  Run(Line({"3", "", "SET_VC_REASONS", "1 Net;2 Out", "VIDEO"}));
  EXPECT_TRUE(Log.Contains("Recived VCText (Not Unicode): VIDEO"));
  // The unicode variant carries hex-coded contents; the expected caption and reasons are what they
  // decode to.
  Run(Line({"3", "", "SET_VC_REASONS_UNICODE", "\x0f" "2" "3120414243", "\x0f" "2" "5643"}));
  EXPECT_TRUE(Log.Contains("Recived VCText (Unicode): VC"));
  EXPECT_EQ(VCReasons, std::vector<std::string>{"1 ABC"});
}

TEST_F(CommandDispatch, OddCountDownsAreLogged) {
  Run(Line({"3", "", "STOP_COUNTDOWN", ""}));
  EXPECT_TRUE(Log.Contains("STOP_COUNTDOWN without a count-down under way"));
  // Both a word and a value too large for the field fall back to 30 s and are logged with the text
  // as sent.
  for (const char* bad : {"abc", "99999999999"}) {
    Run(Line({"3", "", "START_COUNTDOWN", bad}));
    EXPECT_TRUE(Log.Contains(std::string("START_COUNTDOWN with [") + bad +
                             "]: not a number of seconds, 30 s"));
  }
  // A negative count is kept as given, and the log notes that it ends at once.
  Run(Line({"3", "", "START_COUNTDOWN", "-5"}));
  EXPECT_TRUE(Log.Contains("START_COUNTDOWN with -5 s ends at once"));
  EXPECT_EQ(CountDownSeconds, -5);
}

TEST_F(CommandDispatch, SpeedTestIsAnswered) {
  // The client type set here comes back as the reply's first field.
  Service.IdRVBenchConnection1->SetClientType("6");
  Run(Line({"3", "", "GET_TESTSPEEDCONNECTION", "tok42"}));
  ASSERT_EQ(Log.Sent().size(), 1u);
  const std::string sent = Log.Sent()[0];
  const std::string head = Wire({"6", "3", "SET_TESTSPEEDCONNECTION", "tok42"});
  ASSERT_EQ(sent.substr(0, head.size()), head);
  // Takes what follows the echoed token, minus the final character; it must use no comma and parse
  // as a number.
  const std::string battery = sent.substr(head.size(), sent.size() - head.size() - 1);
  EXPECT_EQ(battery.find(','), std::string::npos);
  EXPECT_NO_THROW((void)std::stod(battery));
  EXPECT_EQ(TestSpeedToken, "tok42");
}

// --- The log upload that REQUEST_LOGS asks for ----------------------------------------------

struct TLogUploadCase {
  const char* name;
  std::int32_t appActive;
  bool pressMode;
  const char* description;  // followed by the volume serial of the log's folder
};

void PrintTo(const TLogUploadCase& c, std::ostream* out) { *out << c.name; }

const TLogUploadCase kLogUploadCases[] = {
    {"Bench", 0, false, "Bench Log by "},
    {"Referee", 1, false, "Referee Log by "},
    {"Press", 1, true, "Referee Log by "},
};

class LogUpload : public CommandDispatch, public ::testing::WithParamInterface<TLogUploadCase> {};

// The log goes to the port named in C2 of the request, described by the mode and the serial.
TEST_P(LogUpload, GoesToTheNamedPortWithTheModesDescription) {
  const TLogUploadCase& c = GetParam();
  Settings.App_Active = c.appActive;
  PressMode = c.pressMode;
  // Listens locally so the upload has a port to connect to.
  TTestServer logPort;
  // The upload connects to the address of this connection.
  Service.IdRVBenchConnection1->SetIPAddress("127.0.0.1");
  Run(Line({"3", "", "REQUEST_LOGS", "1", std::to_string(logPort.Port())}));
  EXPECT_EQ(LogTransferPort, logPort.Port());
  // The upload runs apart from the dispatch, so the test waits until the client closes its
  // connection.
  ASSERT_TRUE(WaitFor([&] { return logPort.ClosedByClient(0); }));

  const std::string received = logPort.Received(0);
  // 108 is 8 header bytes plus two 50-byte fields: the file name at 8 and the description at 58,
  // each padded with spaces.
  ASSERT_GE(received.size(), 108u);
  std::string name = "Application.log";
  name.resize(50, ' ');
  std::string description = c.description + VolumeSerialOf(LogPath);
  description.resize(50, ' ');
  EXPECT_EQ(received.substr(8, 50), name);
  EXPECT_EQ(received.substr(58, 50), description);
  // The body is the log itself, which already holds this line's entry.
  EXPECT_NE(received.find("Enter elaboraComandoRV: "), std::string::npos);
  // The toast is shown once the upload finishes, so it is waited for too.
  ASSERT_TRUE(WaitFor([&] { return Window.Called("DisplayToast Ok"); }));
}

INSTANTIATE_TEST_SUITE_P(Dispatch, LogUpload, ::testing::ValuesIn(kLogUploadCases), TCaseName());

// --- Bad input -----------------------------------------------------------------------------

// Lines built from the command words, odd field counts and hostile contents never crash the
// dispatch and never leave a court position outside the described ones.
TEST_F(CommandDispatch, HostileLinesLeaveADescribedState) {
  const std::vector<std::string> words = {
      "SET_TEAM_LIST", "SET_LIBERO_LIST", "SET_CURRENT_ROTATIONS", "SET_CURRENT_SCORE",
      "SET_TEAM_NAME", "SET_SUB_STATUS", "SET_TO_STATUS", "SET_VC_STATUS", "SET_MATCHSTATUS",
      "SET_ACTIVE_BUTTONS", "SET_VC_REASONS", "SET_VC_REASONS_UNICODE", "SET_RULES",
      "SET_FOREIGN_RULES", "UPDATE_CHALLENGE_TYPE", "REQ_SUB", "REQ_TO", "REQ_VC",
      "SET_CHALLENGE_EXPIRED", "START_COUNTDOWN", "SET_CONNECTED_TEAM", "HIDE_REQUEST_HOME",
      "CLEAR_CACHE", "SET_PASSWORD", "ACK_LU", "SET_STORED_STARTINGSIX", "NOPE"};
  // Pieces mix empty text, field numbers, integer and float edges, separators, hex-marker pieces
  // and a stray <MSG>.
  const std::vector<std::string> pieces = {
      "", "1", "2", "3", "7", "8", "-1", "99", "0", ";", ";;", "\v", "L", "S", "L:", ":",
      "2147483647", "-2147483648", "1099511627776", "1e300", "-1e300", "25569,5", "\x0f",
      "\x0f" "0", "\x0f" "4", "\x0f" "4D800", "\x0f" "2zz", "true", "S", "s", "\xff\xfe", "<MSG>"};
  // A fixed seed makes every run draw the same 3000 lines, so a failure can be replayed.
  std::mt19937 random(20240611);
  auto pick = [&](const std::vector<std::string>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  auto content = [&] {
    std::string text;
    const int parts = std::uniform_int_distribution<int>(0, 12)(random);
    // Each content joins zero to twelve pieces, each followed by a random separator or none.
    for (int i = 0; i < parts; ++i) text += pick(pieces) + pick({";", "\v", ":", ",", ""});
    return text;
  };
  for (int i = 0; i < 3000; ++i) {
    // Destination, team and command word come first, then zero to four contents.
    std::vector<std::string> fields = {pick(pieces), pick({"1", "2", "3", "7", "8", ""}), pick(words)};
    const int contents = std::uniform_int_distribution<int>(0, 4)(random);
    for (int k = 0; k < contents; ++k) fields.push_back(content());
    // Only a hex decode error may leave Run; any other exception fails the test.
    try {
      Run(Line(fields));
    } catch (const THexDecodeError&) {
      // a bad hex-coded text ends the line; the parsing thread logs it
    }
    for (const TMatchTeam* team : {&MatchTeamSX, &MatchTeamDX}) {
      for (const auto* list : {&team->PlayerList, &team->LiberiList})
        for (const TMatchPlayer& p : *list)
          ASSERT_TRUE(p.position_on_court >= -1 && p.position_on_court <= 6) << Line(fields);
    }
    // The request time must stay inside the range this test allows, whatever the line carried.
    ASSERT_TRUE(BenchRequestSX.time_vc_request >= -62135596800000.0 &&
                BenchRequestSX.time_vc_request < 253402300800000.0);
  }
}

}  // namespace
