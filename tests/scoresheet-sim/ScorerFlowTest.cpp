// The flows a score sheet plays with the tablets: time-outs with their count-down, video
// challenges from request to check, requests that are not acknowledged, the named commands and
// the forms of the lines.
#include "Scorer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "SimServerRunner.h"
#include "SimTestClient.h"
#include "model/DayCount.h"

namespace {

using namespace std::chrono_literals;

// No demo match, and flows that end on a command only unless a case sets a length.
TSimOptions ByCommand() {
  // A scenario file holding only a comment keeps the demo match from starting. A case that needs a
  // timer sets its field after this call, as with TimeOutMs = 40 for a time-out that ends by
  // itself.
  TSimOptions options = TSimServerRunner::Defaults();
  options.ScenarioFile = WriteScenario("# the test gives the commands\n").string();
  options.TimeOutMs = 0;
  options.ChallengeExpiryMs = 0;
  options.ChallengeReviewMs = 0;
  return options;
}

// A referee and the two benches, identified, in a set that is under way; what they have read
// so far is forgotten.
class Courtside {
 public:
  // The referee (type 6), left bench (type 7) and right bench (type 8) connect in that order. When
  // startSet is false the match stays before its first set; CommandTest uses this so each case can
  // give "set start" itself. Synced runs before Seen is cleared, so nothing the connections or the
  // set start caused arrives later and gets mixed into a test's checks.
  explicit Courtside(const TSimOptions& options, bool startSet = true) : Server(options) {
    Referee = ConnectIdentified(Server.Port(), "6");
    Left = ConnectIdentified(Server.Port(), "7");
    Right = ConnectIdentified(Server.Port(), "8");
    if (startSet) Command("set start");
    Synced();
    for (auto* client : {Referee.get(), Left.get(), Right.get()}) client->Seen.clear();
  }

  // A command, then every client has read what it caused.
  void Command(const std::string& line) {
    // The sync after the command means that assertions which follow can inspect Seen directly,
    // without waiting.
    Server.Command(line);
    Synced();
  }

  void Synced() {
    // EXPECT rather than ASSERT keeps a failed sync on one client from skipping the sync of the
    // others.
    for (auto* client : {Referee.get(), Left.get(), Right.get()}) EXPECT_TRUE(client->Sync());
  }

  // The Content1 of the last message with this command that the client has read.
  static std::string Last(const TSimTestClient& client, const std::string& command) {
    const auto seen = client.SeenCommands(command);
    // When nothing was read, "(none)" is returned. A comparison with an expected value then fails
    // with a readable message instead of touching an empty vector.
    return seen.empty() ? "(none)" : seen.back().Content1;
  }

  TSimServerRunner Server;
  std::unique_ptr<TSimTestClient> Referee, Left, Right;
};

// ---- time-outs

struct TTimeOutCase {
  // Each row names the bench that asks and the team number SET_TO_STATUS is sent to. It also names
  // the panel command the referee receives when the time-out ends. After a side switch, bench 7
  // speaks for team 2, so its panel is the guest one.
  const char* Name;
  bool SidesSwitched;
  const char* Bench;
  const char* Team;
  const char* Hide;
};

// This gives gtest the case name to print in place of the raw bytes of the struct.
void PrintTo(const TTimeOutCase& c, std::ostream* out) { *out << c.Name; }

const TTimeOutCase kTimeOuts[] = {
    {"LeftBench", false, "7", "1", "HIDE_REQUEST_HOME"},
    {"RightBench", false, "8", "2", "HIDE_REQUEST_GUEST"},
    {"LeftBenchAfterTheSidesChanged", true, "7", "2", "HIDE_REQUEST_GUEST"},
};

class TimeOutTest : public testing::TestWithParam<TTimeOutCase> {};

TEST_P(TimeOutTest, IsAcknowledgedCountedAndCountedDown) {
  const TTimeOutCase& c = GetParam();
  Courtside court(ByCommand());
  if (c.SidesSwitched) court.Command("sides switch");
  TSimTestClient& bench = std::string(c.Bench) == "7" ? *court.Left : *court.Right;

  bench.Send(c.Bench, "REQ_TO", "1");
  ASSERT_TRUE(bench.WaitFor("ACK_TO"));
  const auto status = bench.WaitFor("SET_TO_STATUS");
  ASSERT_TRUE(status);
  EXPECT_EQ(status->Destination, c.Team);
  EXPECT_EQ(status->Content1, "1");
  const auto request = court.Referee->WaitFor("REQ_TO");
  ASSERT_TRUE(request);
  EXPECT_EQ(request->Source, c.Bench);
  // With TimeOutMs 0, the referee's count-down starts at 30 and nothing stops it. That is why no
  // STOP_COUNTDOWN has arrived by the sync.
  EXPECT_TRUE(court.Referee->WaitFor("START_COUNTDOWN", "30"));
  court.Synced();
  EXPECT_TRUE(court.Referee->SeenCommands("STOP_COUNTDOWN").empty());

  // Ending the time-out by command sends exactly one stop and one hide, and only to the referee.
  court.Command("timeout end");
  EXPECT_EQ(court.Referee->SeenCommands("STOP_COUNTDOWN").size(), 1u);
  EXPECT_EQ(court.Referee->SeenCommands(c.Hide).size(), 1u);
  // The benches have no request panel to clear.
  EXPECT_TRUE(bench.SeenCommands(c.Hide).empty());
}

INSTANTIATE_TEST_SUITE_P(Benches, TimeOutTest, testing::ValuesIn(kTimeOuts),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST(ScorerTimeOut, EndsByItselfAfterItsLengthAndAThirdIsRefused) {
  TSimOptions options = ByCommand();
  // With a 40 ms length the count-down sent is "1" instead of "30". The stop then follows without
  // any command, which is what each loop iteration waits for.
  options.TimeOutMs = 40;
  Courtside court(options);
  for (const char* number : {"1", "2"}) {
    court.Left->Send("7", "REQ_TO", number);
    ASSERT_TRUE(court.Left->WaitFor("SET_TO_STATUS", number));
    EXPECT_TRUE(court.Referee->WaitFor("START_COUNTDOWN", "1"));
    EXPECT_TRUE(court.Referee->WaitFor("STOP_COUNTDOWN"));
  }
  court.Synced();
  // Clearing the referee's lines here limits the START_COUNTDOWN count below to the third request.
  court.Referee->Seen.clear();
  // Team 1 has used two time-outs, so a third one is acknowledged, but no count-down starts.
  court.Left->Send("7", "REQ_TO", "3");
  ASSERT_TRUE(court.Left->WaitFor("ACK_TO"));
  // The status comes back unchanged, so that the bench's request is no longer pending.
  EXPECT_TRUE(court.Left->WaitFor("SET_TO_STATUS", "2"));
  court.Synced();
  EXPECT_EQ(court.Referee->SeenCommands("START_COUNTDOWN").size(), 0u);
}

// ---- requests that are not acknowledged

struct TLostCase {
  const char* Name;
  // When this is true, the server starts with Acknowledge false. When it is false, the server
  // starts with acknowledgements on and the test switches them off by command.
  bool Option;          // --no-ack; otherwise the command "ack off"
};

void PrintTo(const TLostCase& c, std::ostream* out) { *out << c.Name; }

class LostRequestTest : public testing::TestWithParam<TLostCase> {};

TEST_P(LostRequestTest, GetsNoAcknowledgementNorEffectUntilAcknowledgementsAreOn) {
  TSimOptions options = ByCommand();
  options.Acknowledge = !GetParam().Option;
  Courtside court(options);
  if (!GetParam().Option) court.Command("ack off");
  // Lines caused by "ack off" are discarded, so only the answers to the two requests are examined.
  court.Left->Seen.clear();
  court.Left->Send("7", "REQ_TO", "1");
  court.Left->Send("7", "REQ_SUB", "1", "S;3;4;\v");
  court.Synced();
  // Neither the acknowledgements nor the statuses came, so the requests had no effect on the
  // match.
  for (const char* word : {"ACK_TO", "ACK_SUB", "SET_TO_STATUS", "SET_SUB_STATUS"})
    EXPECT_TRUE(court.Left->SeenCommands(word).empty()) << word;

  court.Command("ack on");
  // Time-out number 1 is now accepted and shown as 1, which means the lost request left no count
  // behind.
  court.Left->Send("7", "REQ_TO", "1");
  EXPECT_TRUE(court.Left->WaitFor("ACK_TO"));
  EXPECT_TRUE(court.Left->WaitFor("SET_TO_STATUS", "1"));
}

INSTANTIATE_TEST_SUITE_P(Switches, LostRequestTest,
                         testing::Values(TLostCase{"Option", true}, TLostCase{"Command", false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// ---- video challenges

const std::string kRequestMs = "3974400000000";  // milliseconds since 1899-12-30

TEST(ScorerChallenge, TwoLinesOneChallengeCheckedWhileTheMatchWaits) {
  Courtside court(ByCommand());
  // This puts the match in rally status 5 with 12 seconds, the values the match must return to
  // once the check is over.
  court.Command("status 5 12");

  // The first line of a challenge carries no reason. It is acknowledged, the match goes to status
  // 7, and the referee gets the request with an empty reason.
  court.Left->Send("7", "REQ_VC", kRequestMs + ",1", "");
  ASSERT_TRUE(court.Left->WaitFor("ACK_VC"));
  EXPECT_TRUE(court.Left->WaitFor("SET_MATCHSTATUS", "7"));
  const auto first = court.Referee->WaitFor("REQ_VC");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Source, "7");
  EXPECT_EQ(first->Content2, "");
  EXPECT_DOUBLE_EQ(ParseDayCountText(first->Content3), 46000.0);
  court.Synced();
  // No reason yet: nothing counted.
  EXPECT_TRUE(court.Left->SeenCommands("SET_VC_STATUS").empty());

  // The second line carries the reason "2 Ball in/out". The referee gets it, and then
  // UPDATE_CHALLENGE_TYPE with the team and the reason's code.
  court.Left->Send("7", "REQ_VC", kRequestMs + ",1", "2 Ball in/out");
  ASSERT_TRUE(court.Left->WaitFor("ACK_VC"));
  const auto reason = court.Referee->WaitFor("REQ_VC");
  ASSERT_TRUE(reason);
  EXPECT_EQ(reason->Content2, "2 Ball in/out");
  const auto type = court.Referee->WaitFor("UPDATE_CHALLENGE_TYPE");
  ASSERT_TRUE(type);
  EXPECT_EQ(type->Content1, "1");  // the team
  EXPECT_EQ(type->Content2, "2");  // the reason's code
  // However often the request comes, it is one challenge.
  court.Left->Send("7", "REQ_VC", kRequestMs + ",1", "2 Ball in/out");
  ASSERT_TRUE(court.Left->WaitFor("ACK_VC"));
  court.Synced();
  EXPECT_TRUE(court.Left->SeenCommands("SET_VC_STATUS").empty());
  EXPECT_EQ(Courtside::Last(*court.Left, "SET_MATCHSTATUS"), "7");

  // "challenge end" without a bench number ends the one challenge under way. It counts one
  // challenge for team 1 and restores status 5 with its 12 seconds.
  court.Command("challenge end");
  const auto status = court.Left->SeenCommands("SET_VC_STATUS");
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].Destination, "1");
  EXPECT_EQ(status[0].Content1, "1");
  // Back to the rally, with its seconds.
  const auto back = court.Left->SeenCommands("SET_MATCHSTATUS");
  EXPECT_EQ(back.back().Content1, "5");
  EXPECT_EQ(back.back().Content2, "12");
}

// Each row either gives a command or leaves the end to a timer. It also states what the left
// bench, the right bench and the referee must have seen afterwards.
struct TChallengeEndCase {
  const char* Name;
  int ExpiryMs;          // 0: only a command ends the wait for the reason
  int ReviewMs;          // 0: only a command ends the check
  bool SendReason;
  const char* Command;   // empty: the server's own timer ends it
  const char* BenchWord;  // what the bench receives about it, or empty
  bool RefereeExpired;   // the referees learn of the expiry
  const char* Counted;   // challenges used afterwards
};

void PrintTo(const TChallengeEndCase& c, std::ostream* out) { *out << c.Name; }

// In ReasonNeverComes, 30 ms pass without a reason, so the challenge expires: both the bench and
// the referee learn of it, and no challenge is counted. A cancel counts nothing in either phase,
// while a check that ends, by timer or by command, counts 1.
const TChallengeEndCase kChallengeEnds[] = {
    {"ReasonNeverComes", 30, 0, false, "", "SET_CHALLENGE_EXPIRED", true, "0"},
    {"ExpiredByTheScorer", 0, 0, false, "challenge expire 7", "SET_CHALLENGE_EXPIRED", true, "0"},
    {"CancelledBeforeItsReason", 0, 0, false, "challenge cancel 7", "SET_VC_CANCELED", false, "0"},
    {"CancelledDuringTheCheck", 0, 0, true, "challenge cancel 7", "SET_VC_CANCELED", false, "0"},
    {"CheckEndsByItself", 0, 30, true, "", "", false, "1"},
    {"CheckEndedByTheScorer", 0, 0, true, "challenge end 7", "", false, "1"},
};

class ChallengeEndTest : public testing::TestWithParam<TChallengeEndCase> {};

TEST_P(ChallengeEndTest, GivesTheBenchItsStatusAndTheMatchItsStatusBack) {
  const TChallengeEndCase& c = GetParam();
  TSimOptions options = ByCommand();
  options.ChallengeExpiryMs = c.ExpiryMs;
  options.ChallengeReviewMs = c.ReviewMs;
  Courtside court(options);
  court.Left->Send("7", "REQ_VC", kRequestMs + ",1", "");
  ASSERT_TRUE(court.Left->WaitFor("ACK_VC"));
  if (c.SendReason) {
    court.Left->Send("7", "REQ_VC", kRequestMs + ",1", "3 Antenna");
    ASSERT_TRUE(court.Left->WaitFor("ACK_VC"));
  }
  // When the row names no command, the status that the server's own timer sends is waited for
  // instead.
  if (*c.Command != '\0')
    court.Command(c.Command);
  else
    ASSERT_TRUE(court.Left->WaitFor("SET_VC_STATUS"));
  court.Synced();
  const auto status = court.Left->SeenCommands("SET_VC_STATUS");
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].Destination, "1");
  EXPECT_EQ(status[0].Content1, c.Counted);
  std::vector<std::string> statuses;
  for (const auto& message : court.Left->SeenCommands("SET_MATCHSTATUS"))
    statuses.push_back(message.Content1);
  // The match must go exactly 7 then 2, back to the set under way, whichever way the challenge
  // ended.
  EXPECT_EQ(statuses, (std::vector<std::string>{"7", "2"}));
  for (const char* word : {"SET_CHALLENGE_EXPIRED", "SET_VC_CANCELED"}) {
    const auto got = court.Left->SeenCommands(word);
    // Only the word the row names reaches the left bench, once and addressed to 7. The right bench
    // receives neither word in any case.
    EXPECT_EQ(got.size(), std::string(word) == c.BenchWord ? 1u : 0u) << word;
    if (!got.empty()) EXPECT_EQ(got[0].Destination, "7");
    EXPECT_TRUE(court.Right->SeenCommands(word).empty()) << word;
  }
  EXPECT_EQ(court.Referee->SeenCommands("SET_CHALLENGE_EXPIRED").size(), c.RefereeExpired ? 1u : 0u);
  // Once ended, the same request time is a new challenge of the bench.
  court.Left->Send("7", "REQ_VC", kRequestMs + ",2", "");
  EXPECT_TRUE(court.Left->WaitFor("SET_MATCHSTATUS", "7"));
}

INSTANTIATE_TEST_SUITE_P(Ends, ChallengeEndTest, testing::ValuesIn(kChallengeEnds),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST(ScorerChallenge, WithoutReasonsOneLineIsTheWholeRequest) {
  TSimOptions options = ByCommand();
  // With Reasons "none", one line with an empty reason is the whole request. Ending it counts 1
  // for team 2, and no challenge type is sent to the referee.
  options.Reasons = "none";
  Courtside court(options);
  court.Right->Send("8", "REQ_VC", kRequestMs + ",1", "");
  ASSERT_TRUE(court.Right->WaitFor("SET_MATCHSTATUS", "7"));
  court.Command("challenge end 8");
  const auto status = court.Right->SeenCommands("SET_VC_STATUS");
  ASSERT_EQ(status.size(), 1u);
  EXPECT_EQ(status[0].Destination, "2");
  EXPECT_EQ(status[0].Content1, "1");
  EXPECT_TRUE(court.Referee->SeenCommands("UPDATE_CHALLENGE_TYPE").empty());
}

TEST(ScorerChallenge, BothBenchesTheCheckLastsUntilTheSecondEnds) {
  Courtside court(ByCommand());
  // This time is 350 ms after kRequestMs, and the gap should show up in the day counts that the
  // referee receives.
  const std::string later = "3974400000350";
  court.Left->Send("7", "REQ_VC", kRequestMs + ",1", "");
  court.Left->Send("7", "REQ_VC", kRequestMs + ",1", "1 Net touch");
  ASSERT_TRUE(court.Left->WaitFor("ACK_VC"));
  ASSERT_TRUE(court.Left->WaitFor("ACK_VC"));
  // The right bench sends only after both of the left bench's acknowledgements, so requests 0 and
  // 2 below are the first line from each bench.
  court.Right->Send("8", "REQ_VC", later + ",1", "");
  court.Right->Send("8", "REQ_VC", later + ",1", "3 Antenna");
  ASSERT_TRUE(court.Right->WaitFor("ACK_VC"));
  ASSERT_TRUE(court.Right->WaitFor("ACK_VC"));
  court.Synced();
  const auto requests = court.Referee->SeenCommands("REQ_VC");
  ASSERT_EQ(requests.size(), 4u);
  const double gapMs = (ParseDayCountText(requests[2].Content3) -
                        ParseDayCountText(requests[0].Content3)) * 86400000.0;
  EXPECT_NEAR(gapMs, 350.0, 1.0);
  const auto types = court.Referee->SeenCommands("UPDATE_CHALLENGE_TYPE");
  ASSERT_EQ(types.size(), 2u);
  EXPECT_EQ(types[1].Content1, "2");
  EXPECT_EQ(types[1].Content2, "3");
  EXPECT_EQ(court.Referee->SeenCommands("SET_MATCHSTATUS").size(), 1u);  // 7, once

  // While bench 8's check is still open, the match stays at 7. Only the second end brings it back
  // to 2, and each bench is counted one challenge.
  court.Command("challenge end 7");
  EXPECT_EQ(Courtside::Last(*court.Referee, "SET_MATCHSTATUS"), "7");
  court.Command("challenge end 8");
  EXPECT_EQ(Courtside::Last(*court.Referee, "SET_MATCHSTATUS"), "2");
  EXPECT_EQ(Courtside::Last(*court.Left, "SET_VC_STATUS"), "1");
  EXPECT_EQ(Courtside::Last(*court.Right, "SET_VC_STATUS"), "1");
}

// ---- named commands

struct TCommandCase {
  const char* Name;
  // Content2 set to nullptr skips that check, while "" requires an empty field.
  std::vector<std::string> Lines;
  char To;              // 'R' referee, 'L' left bench
  const char* Command;  // what that client receives
  const char* Content1;
  const char* Content2;  // nullptr: any
};


void PrintTo(const TCommandCase& c, std::ostream* out) { *out << c.Name; }

// The commands in a row are given in order. For example, "set start", "point 2" and "set end" must
// leave the referee's last SET_CURRENT_SCORE with Content1 "0;0;0" and Content2 "1;1;1".
// Count-downs pass any text through unchanged and default to 30.
const TCommandCase kCommands[] = {
    {"Status", {"status 7"}, 'L', "SET_MATCHSTATUS", "7", ""},
    {"StatusWithInfo", {"status 5 42"}, 'R', "SET_MATCHSTATUS", "5", "42"},
    {"StatusUndefined", {"status -1"}, 'L', "SET_MATCHSTATUS", "-1", ""},
    {"StatusNotStarted", {"status 0"}, 'R', "SET_MATCHSTATUS", "0", ""},
    {"SetStart", {"set start"}, 'L', "SET_MATCHSTATUS", "2", "0"},
    {"SetStartClearsPreparedSubstitutions", {"set start"}, 'L', "CLEAR_CACHE", "", nullptr},
    {"SetEnd", {"set start", "point 2", "set end"}, 'R', "SET_CURRENT_SCORE", "0;0;0", "1;1;1"},
    {"Point", {"set start", "point 2"}, 'R', "SET_CURRENT_SCORE", "0;0;0", "0;1;1"},
    {"SidesSwitch", {"sides switch"}, 'L', "SET_HOMEORGUEST_TEAM", "2", nullptr},
    {"SidesSwitchForReferees", {"sides switch"}, 'R', "SET_CURRENT_POSITION", "2", nullptr},
    {"CountdownStart", {"countdown start 45"}, 'R', "START_COUNTDOWN", "45", nullptr},
    {"CountdownStartDefault", {"countdown start"}, 'R', "START_COUNTDOWN", "30", nullptr},
    {"CountdownStartAnyText", {"countdown start abc"}, 'R', "START_COUNTDOWN", "abc", nullptr},
    {"CountdownStop", {"countdown stop"}, 'R', "STOP_COUNTDOWN", "", nullptr},
    {"TimeOutOfTeam2", {"timeout 2"}, 'L', "SET_TO_STATUS", "1", "2"},
    {"Substitution", {"set start", "sub 2 16 14"}, 'R', "SET_SUB_STATUS", "1;6", "16-14;"},
    {"MatchEnd", {"match end"}, 'L', "SET_MATCHSTATUS", "3", ""},
    {"MatchNew", {"status 2", "match new"}, 'L', "SET_MATCHSTATUS", "8", ""},
    {"StartingSix", {"startingsix enable"}, 'L', "ENABLE_STARTINGSIX", "", nullptr},
    {"ClearCache", {"clearcache 7"}, 'L', "CLEAR_CACHE", "", nullptr},
    {"HideHome", {"hide home"}, 'R', "HIDE_REQUEST_HOME", "", nullptr},
    {"HideGuest", {"hide guest"}, 'R', "HIDE_REQUEST_GUEST", "", nullptr},
    {"PlainReasons", {"reasons plain"}, 'L', "SET_VC_REASONS", "1 Net touch;2 Ball in/out;3 Antenna;4 Block touch;5 Foot fault;", nullptr},
    {"NoReasons", {"reasons none"}, 'L', "SET_VC_REASONS", "", nullptr},
};

class CommandTest : public testing::TestWithParam<TCommandCase> {};

TEST_P(CommandTest, SendsWhatAScoreSheetSends) {
  const TCommandCase& c = GetParam();
  // The set is not started, so rows that need a set under way list "set start" themselves. The
  // last matching message is checked because a greeting may already have sent the same command.
  Courtside court(ByCommand(), false);
  for (const auto& line : c.Lines) court.Command(line);
  TSimTestClient& client = c.To == 'R' ? *court.Referee : *court.Left;
  const auto received = client.SeenCommands(c.Command);
  ASSERT_FALSE(received.empty()) << c.Command;
  EXPECT_EQ(received.back().Content1, c.Content1);
  if (c.Content2 != nullptr) EXPECT_EQ(received.back().Content2, c.Content2);
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandTest, testing::ValuesIn(kCommands),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST(ScorerCommands, LiberoItemsLoseTheLiberoNumberOnDemand) {
  Courtside court(ByCommand());
  // Side-outs until both liberi have been on court in each form.
  auto rotations = [&](bool bare) {
    court.Referee->Seen.clear();
    court.Command(bare ? "form libero bare" : "form libero colon");
    for (int rally = 0; rally < 6; ++rally) court.Command(rally % 2 ? "point 1" : "point 2");
    int withLibero = 0;
    for (const auto& message : court.Referee->SeenCommands("SET_CURRENT_ROTATIONS")) {
      const std::string& items = message.Content1;
      if (items.find('L') == std::string::npos) continue;
      ++withLibero;
      EXPECT_EQ(items.find(':') == std::string::npos, bare) << items;
    }
    EXPECT_GT(withLibero, 0);
  };
  rotations(false);
  rotations(true);
}

TEST(ScorerCommands, WithNothingToActOnChangeNothing) {
  // With no set started and no challenge, time-out or demo under way, each command finds nothing
  // to act on. The trace says why.
  Courtside court(ByCommand(), false);
  for (const char* line : {"timeout end", "challenge expire 7", "challenge cancel 8",
                           "challenge end", "point 1", "demo step", "sub 1 3 4"})
    court.Command(line);
  // Only the answers to the keep-alives.
  for (const auto& line : court.Left->Seen) EXPECT_NE(line.find("PONG"), std::string::npos) << line;
  const std::string trace = court.Server.StopAndTrace();
  EXPECT_NE(trace.find("\"challenge expire 7\": no challenge of this bench"), std::string::npos);
  EXPECT_NE(trace.find("\"demo step\": no demo match is played"), std::string::npos);
  EXPECT_NE(trace.find("\"sub 1 3 4\": 4 is not on court"), std::string::npos);
}

// A refused request is not acknowledged, changes nothing, and the console says why; the
// tablet then shows "MESSAGE NOT SENT".
TEST(ScorerRequests, OnlyWhatIsAcceptedIsAcknowledged) {
  Courtside court(ByCommand());
  // The second pair names 4, who has left in the first: the request is taken whole or not at all.
  court.Left->Send("7", "REQ_SUB", "2", "S;3;4;\vS;5;4;\v");
  // A line-up that includes the libero 13 is refused, and so is the starting six below for the
  // same reason.
  court.Left->Send("7", "SET_LUP_ROSTER", "1;3;4;5;7;13");   // 13 is a libero
  court.Left->Send("7", "SET_STARTINGSIX", "1,3,4,5,7,13");
  court.Synced();
  for (const char* ack : {"ACK_SUB", "ACK_LU", "ACK_STARTINGSIX"})
    EXPECT_TRUE(court.Left->SeenCommands(ack).empty()) << ack;
  // Nothing of the refused list was applied: 3 for 4 is still possible, and acknowledged.
  court.Left->Send("7", "REQ_SUB", "1", "S;3;4;\v");
  EXPECT_TRUE(court.Left->WaitFor("ACK_SUB"));
  // After this substitution, the status is "1;6".
  EXPECT_TRUE(court.Left->WaitFor("SET_SUB_STATUS", "1;6"));
  const std::string trace = court.Server.StopAndTrace();
  EXPECT_NE(trace.find("refused, not acknowledged: S;5;4;: 4 is not on court"), std::string::npos)
      << trace;
  EXPECT_NE(trace.find("line-up of team 1 refused, not acknowledged: six different players who "
                       "are no liberi needed"),
            std::string::npos);
  EXPECT_NE(trace.find("starting six of team 1 refused, not acknowledged: six different players "
                       "of the team who are no liberi needed"),
            std::string::npos);
}

// ---- forms of the lines

struct TFormCase {
  const char* Name;
  // Set applies the form as an option before the server starts. Command switches on the same form
  // while it runs.
  void (*Set)(TSimOptions&);
  const char* Command;  // the same form switched on by a command
};

void PrintTo(const TFormCase& c, std::ostream* out) { *out << c.Name; }

const TFormCase kForms[] = {
    {"MsgPrefix", [](TSimOptions& o) { o.MsgPrefix = true; }, "form msg on"},
    {"CrLf", [](TSimOptions& o) { o.CrLf = true; }, "form crlf on"},
    {"CommaDayCount", [](TSimOptions& o) { o.CommaDayCount = true; }, "form daycount comma"},
};

// Combine pairs each of the three forms with both ways of setting it, for six cases in all.
class LineFormTest : public testing::TestWithParam<std::tuple<TFormCase, bool>> {};

TEST_P(LineFormTest, LinesTakeTheFormAsked) {
  const auto& [form, byCommand] = GetParam();
  TSimOptions options = ByCommand();
  if (!byCommand) form.Set(options);
  Courtside court(options);
  if (byCommand) court.Command(form.Command);
  court.Referee->Seen.clear();
  // 3974443200000 is 3974400000000 plus 43200000 (12 hours). That gives day count 46000.5, or
  // "46000,5" in the comma form.
  court.Left->Send("7", "REQ_VC", "3974443200000,1", "");  // day 46000 at noon
  const auto request = court.Referee->WaitFor("REQ_VC");
  ASSERT_TRUE(request);
  const std::string& line = court.Referee->Seen.back();
  const std::string name = form.Name;
  // rfind with position 0 tests for a prefix. Only the MsgPrefix form starts the line with <MSG>.
  EXPECT_EQ(line.rfind("<MSG>7\t6\tREQ_VC\t", 0) == 0, name == "MsgPrefix") << line;
  EXPECT_EQ(!line.empty() && line.back() == '\r', name == "CrLf") << line;
  std::string dayCount = request->Content3;
  // In the CrLf form the '\r' can stay on the last field. It is removed so that the day count
  // compares alike in every form.
  if (!dayCount.empty() && dayCount.back() == '\r') dayCount.pop_back();
  EXPECT_EQ(dayCount, name == "CommaDayCount" ? "46000,5" : "46000.5");
}

INSTANTIATE_TEST_SUITE_P(
    Forms, LineFormTest, testing::Combine(testing::ValuesIn(kForms), testing::Bool()),
    [](const auto& caseInfo) {
      // Case names join the form and how it was set, for example "CrLfByCommand".
      return std::string(std::get<0>(caseInfo.param).Name) +
             (std::get<1>(caseInfo.param) ? "ByCommand" : "ByOption");
    });

}  // namespace
