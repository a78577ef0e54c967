/*
 * Tests how the service form turns bench commands into wire frames and how it records bench
 * requests on the referee side, using the match-state fixture's globals and log. The bench tests
 * set globals, call SendBenchCommand and compare the lines sent with Wire frames. The
 * acknowledgement tests pair each request with HandleAck and RequestAcknowledged, and the
 * ask-again tests call RequestNotSent between two sends. RefereeRecords sets App_Active to 1,
 * feeds RegisterBenchRequest and checks the BenchRequestSX and BenchRequestDX records.
 * Table-driven cases run as value-parameterized suites.
 */
#include "service/ServiceForm.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/QueueUiThread.h"
#include "model/DayCount.h"
#include "model/MatchState.h"
#include "service/ServiceTestSupport.h"

namespace {

// Starts from newSubstitution, so every field the tests leave alone keeps its default. Exceptional
// pairs are expected on the wire with F in place of S.
TSubstitution S(const char* in, const char* out, bool exceptional = false) {
  TSubstitution sub = newSubstitution();
  sub.num_in = in;
  sub.num_out = out;
  sub.exceptional = exceptional;
  return sub;
}

class BenchRequests : public TMatchStateTest {
protected:
  // Client type 7 on the first bench connection becomes the source field of every expected frame,
  // sent to destination 3.
  void SetUp() override {
    TMatchStateTest::SetUp();
    Settings.App_Active = 0;
    Service.IdRVBenchConnection1->SetClientType("7");
  }

  std::vector<std::string> Sent() const { return Log.Sent(); }

  // Ui and Window are declared before Service because members are built in declaration order and
  // Service is given references to both.
  TQueueUiThread Ui;
  TRecordingMainWindow Window;
  TFServiceForm Service{Window, Ui};
};

// --- Requests of a bench -------------------------------------------------------------------

TEST_F(BenchRequests, TimeOut) {
  // With one time-out used the request carries 2, the used count plus one. Both acknowledgement
  // flags must be cleared for the new request.
  MatchTeamSX.TimeOut_used = 1;
  TOAcked = true;
  RequestAcked = true;
  Service.SendBenchCommand(bcTimeOut);
  EXPECT_EQ(Sent(), std::vector<std::string>{Wire({"7", "3", "REQ_TO", "2", ""})});
  EXPECT_EQ(MatchTeamSX.TimeOut_requested, 2);
  EXPECT_FALSE(TOAcked);
  EXPECT_FALSE(RequestAcked);
}

TEST_F(BenchRequests, TimeOutOfTheRightBenchAtTheLimit) {
  Service.IdRVBenchConnection1->SetClientType("8");
  Settings.Team_Position = 1;
  // At the int32 maximum the number stays 2147483647 instead of wrapping. The left team's counter
  // must stay untouched, since Team_Position 1 makes MatchTeamDX the own team.
  MatchTeamDX.TimeOut_used = std::numeric_limits<std::int32_t>::max();
  Service.SendBenchCommand(bcTimeOut);
  EXPECT_EQ(Sent(), std::vector<std::string>{Wire({"8", "3", "REQ_TO", "2147483647", ""})});
  EXPECT_EQ(MatchTeamSX.TimeOut_requested, 0);
}

// One substitution case: the pairs prepared, the used count, the expected total in C1 and the
// expected pair list in C2.
struct TSubCase {
  const char* name;
  std::vector<TSubstitution> prepared;
  std::int32_t used;
  const char* total;
  const char* list;
};

// Lets gtest print a case by its name in failure messages.
void PrintTo(const TSubCase& c, std::ostream* out) { *out << c.name; }

// Totals are the used count plus the number of prepared entries, repeats included, so
// RepeatedPairSentOnce expects 2 + 3 = 5 while listing 7-12 only once. A pair repeats only when
// both numbers match, so 7-5 after 7-12 and 3-5 is sent. Each pair is in;out; closed by a vertical
// tab, and at the int32 maximum the total stays there.
const TSubCase kSubCases[] = {
    {"RepeatedPairSentOnce", {S("7", "12"), S("7", "12"), S("3", "5")}, 2, "5", "S;7;12;\vS;3;5;\v"},
    {"Exceptional", {S("4", "9", true)}, 0, "1", "F;4;9;\v"},
    {"CrossedNumbersAreNoRepeat", {S("7", "12"), S("3", "5"), S("7", "5")}, 0, "3",
     "S;7;12;\vS;3;5;\vS;7;5;\v"},
    {"SameInOtherOut", {S("7", "12"), S("7", "13")}, 1, "3", "S;7;12;\vS;7;13;\v"},
    {"AtTheLimit", {S("1", "2")}, std::numeric_limits<std::int32_t>::max(), "2147483647", "S;1;2;\v"},
};

class Substitution : public BenchRequests, public ::testing::WithParamInterface<TSubCase> {};

TEST_P(Substitution, SendsEachPairOnceAndEmptiesTheList) {
  const TSubCase& c = GetParam();
  MatchTeamSX.Substitution_used = c.used;
  for (const TSubstitution& sub : c.prepared) MatchTeamSX.addrequestSubstitution(sub);
  SubAcked = true;
  Service.SendBenchCommand(bcSubstitution);
  EXPECT_EQ(Sent(), std::vector<std::string>{Wire({"7", "3", "REQ_SUB", c.total, c.list})});
  // After sending, the prepared list is emptied and its requested count is reset, while
  // PendingSubRequest holds the total just sent.
  EXPECT_TRUE(MatchTeamSX.requestSubstitutionList.empty());
  EXPECT_EQ(MatchTeamSX.Substitution_requested, 0);
  EXPECT_EQ(std::to_string(PendingSubRequest), c.total);
  EXPECT_FALSE(SubAcked);
  EXPECT_FALSE(RequestAcked);
}

INSTANTIATE_TEST_SUITE_P(Requests, Substitution, ::testing::ValuesIn(kSubCases), TCaseName());

// With nothing prepared no frame goes out, nothing is pending and the acknowledgement flag keeps
// its earlier true value.
TEST_F(BenchRequests, EmptySubstitutionListIsNeverSent) {
  MatchTeamSX.Substitution_used = 4;
  SubAcked = true;
  Service.SendBenchCommand(bcSubstitution);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(PendingSubRequest, 0);
  EXPECT_TRUE(SubAcked) << "no request, no acknowledgement awaited";
  EXPECT_TRUE(Log.Contains("Substitution request not sent: no substitution prepared"));
}

TEST_F(BenchRequests, SubstitutionLogLines) {
  // The set and score settings appear in the INVOKE log line, and each pair gets its own line with
  // its in and out numbers.
  Settings.SetInCorso = "2";
  Settings.ScoreSX = "10";
  Settings.ScoreDX = "8";
  MatchTeamSX.addrequestSubstitution(S("7", "12"));
  Service.SendBenchCommand(bcSubstitution);
  EXPECT_TRUE(Log.Contains("Set 2 Score 10 - 8 ***************** INVOKE SX SUB"));
  EXPECT_TRUE(Log.Contains("Substitution SX In: 7 out: 12"));

  // Team_Position 1 turns the same command to the right team's list and to the DX log lines.
  Settings.Team_Position = 1;
  MatchTeamDX.addrequestSubstitution(S("1", "2"));
  Service.SendBenchCommand(bcSubstitution);
  EXPECT_TRUE(Log.Contains("Set 2 Score 10 - 8 ***************** INVOKE DX SUB"));
  EXPECT_TRUE(Log.Contains("Substitution DX In: 1 out: 2"));
}

// The request time of a video challenge: milliseconds since 1899-12-30 00:00 local time.
std::int64_t TimeOf(const std::string& wire) {
  // 7 is the length of "REQ_VC\t", so start is C1's first character. The time runs up to the comma
  // before the request number.
  const std::size_t start = wire.find("REQ_VC\t") + 7;
  return std::stoll(wire.substr(start, wire.find(',', start) - start));
}

TEST_F(BenchRequests, VideoChallengeWithoutReasonsIsSentOnce) {
  MatchTeamSX.Challenge_used = 1;
  // DayCountNow counts days, so multiplying by 86,400,000 puts the bounds on the wire time's
  // millisecond scale. The one-millisecond margins cover the rounding of both bounds.
  const double before = DayCountNow() * 86400000.0;
  Service.SendBenchCommand(bcVideoChallenge);
  const double after = DayCountNow() * 86400000.0;

  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  const std::int64_t time = TimeOf(sent[0]);
  // Once its time is known the frame is checked whole: C1 is the time, a comma and request number
  // 2, and C2 is empty because no reasons are configured.
  EXPECT_EQ(sent[0], Wire({"7", "3", "REQ_VC", std::to_string(time) + ",2", ""}));
  EXPECT_GE(static_cast<double>(time), std::floor(before) - 1);
  EXPECT_LE(static_cast<double>(time), std::ceil(after) + 1);
  EXPECT_EQ(MatchTeamSX.Challenge_requested, 2);
  EXPECT_EQ(Service.LastRequestTimeVC_SX, time);
  // Without VCReasons no reason screen opens, and the single message completes the request.
  EXPECT_FALSE(Window.Called("StartChallengeType"));
}

TEST_F(BenchRequests, VideoChallengeWithReasonsIsSentTwiceWithTheFirstTime) {
  // With reasons configured, the first send opens the reason screen and goes out with number 1 and
  // no reason.
  VCReasons = {"1 Net touch", "2 Ball in-out"};
  Service.SendBenchCommand(bcVideoChallenge);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_TRUE(Window.Called("StartChallengeType"));
  const std::int64_t first = TimeOf(Sent()[0]);
  EXPECT_EQ(Sent()[0], Wire({"7", "3", "REQ_VC", std::to_string(first) + ",1", ""}));

  // The reason screen picks a reason and asks again, a minute later: the second message
  // carries the first one's time, not its own.
  const std::int64_t earlier = first - 60000;
  Service.LastRequestTimeVC_SX = earlier;
  SelectedVCReason = "2 Ball in-out";
  VCAcked = true;
  // The second send takes its time from LastRequestTimeVC_SX rather than the clock, so the value
  // set a minute back shows up on the wire. The chosen reason is consumed and the acknowledgement
  // flag cleared.
  Service.SendBenchCommand(bcVideoChallenge);
  ASSERT_EQ(Sent().size(), 2u);
  EXPECT_EQ(Sent()[1], Wire({"7", "3", "REQ_VC", std::to_string(earlier) + ",1", "2 Ball in-out"}));
  EXPECT_TRUE(SelectedVCReason.empty());
  EXPECT_FALSE(VCAcked);
  // After the second send the stored left time is at least the first one again, and the right
  // bench's time stays 0.
  EXPECT_GE(Service.LastRequestTimeVC_SX, first);
  EXPECT_EQ(Service.LastRequestTimeVC_DX, 0);
}

// --- Verdicts: each request's own acknowledgement; a request reported not sent --------------

struct TVerdictCase {
  const char* name;
  std::int32_t code;
  const char* request;
  const char* ack;
};

// Each bench command with the request it puts on the wire and the acknowledgement that answers
// only that request.
const TVerdictCase kVerdictCases[] = {
    {"TimeOut", bcTimeOut, "REQ_TO", "ACK_TO"},
    {"VideoChallenge", bcVideoChallenge, "REQ_VC", "ACK_VC"},
    {"Substitution", bcSubstitution, "REQ_SUB", "ACK_SUB"},
    {"LineUp", bcLineUp, "SET_LUP_ROSTER", "ACK_LU"},
    {"StartingSix", bcStartingSix, "SET_STARTINGSIX", "ACK_STARTINGSIX"},
};

class Verdict : public BenchRequests, public ::testing::WithParamInterface<TVerdictCase> {};

TEST_P(Verdict, ReadsOnlyTheRequestsOwnAcknowledgement) {
  const TVerdictCase& c = GetParam();
  // Acknowledging every kind first shows that a fresh request clears its own acknowledged state.
  // The prepared pair makes bcSubstitution actually send.
  for (const TVerdictCase& other : kVerdictCases) Service.HandleAck(other.ack);
  MatchTeamSX.requestSubstitutionList.push_back(S("7", "12"));
  Service.SendBenchCommand(c.code);
  EXPECT_FALSE(TFServiceForm::RequestAcknowledged(c.request));
  // A late acknowledgement of every other request.
  for (const TVerdictCase& other : kVerdictCases) {
    if (std::string(other.ack) != c.ack) Service.HandleAck(other.ack);
  }
  EXPECT_FALSE(TFServiceForm::RequestAcknowledged(c.request));
  Service.HandleAck(c.ack);
  EXPECT_TRUE(TFServiceForm::RequestAcknowledged(c.request));
  // Each of the five request commands also counts as a coach request.
  EXPECT_TRUE(TFServiceForm::IsCoachRequest(c.request));
}

INSTANTIATE_TEST_SUITE_P(Requests, Verdict, ::testing::ValuesIn(kVerdictCases), TCaseName());

TEST_F(BenchRequests, IdentificationAndKeepAliveAreNoRequests) {
  // Identification, keep-alive, speed test, expired challenge and the empty command must not count
  // as coach requests.
  for (const char* word : {"SET_CLIENT_TYPE", "SET_CLIENT_UNIQUE", "PING_TCP",
                           "SET_TESTSPEEDCONNECTION", "SET_CHALLENGE_EXPIRED", ""}) {
    EXPECT_FALSE(TFServiceForm::IsCoachRequest(word)) << word;
  }
}

// A lost request asked again: the same number as the lost one, for either bench.
struct TAskAgainCase {
  const char* name;
  std::int32_t teamPosition;
  bool inverted;
  std::int32_t code;
  const char* request;
};

// Right-bench cases use Team_Position 1. On a switched court the test still picks the own team
// through IsMyTeamSX.
const TAskAgainCase kAskAgainCases[] = {
    {"TimeOutLeft", 0, false, bcTimeOut, "REQ_TO"},
    {"TimeOutRight", 1, false, bcTimeOut, "REQ_TO"},
    {"TimeOutRightOnSwitchedCourt", 1, true, bcTimeOut, "REQ_TO"},
    {"ChallengeLeft", 0, false, bcVideoChallenge, "REQ_VC"},
    {"ChallengeRight", 1, false, bcVideoChallenge, "REQ_VC"},
};

class AskAgain : public BenchRequests, public ::testing::WithParamInterface<TAskAgainCase> {};

// The number a request carries: C1 of REQ_TO, the count after the time in C1 of REQ_VC.
std::string RequestNumber(const std::string& wire) {
  // Fields are cut at each tab. A frame ends with a tab, so C2 is kept too, and index 3 is C1,
  // after source, destination and command.
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = wire.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(wire.substr(start, tab - start));
  const std::string c1 = fields.size() > 3 ? fields[3] : "";
  // With no comma, find gives npos and npos + 1 wraps to 0, so REQ_TO's "2" comes back whole. A
  // challenge's "12345,2" gives "2".
  return c1.substr(c1.find(',') + 1);
}

TEST_P(AskAgain, NotSentClearsThePendingMarkAndTheNumberRepeats) {
  const TAskAgainCase& c = GetParam();
  Settings.Team_Position = c.teamPosition;
  Settings.Campo_Invertito = c.inverted;
  // The own and other teams follow IsMyTeamSX, so the same checks cover either side.
  TMatchTeam& own = IsMyTeamSX() ? MatchTeamSX : MatchTeamDX;
  TMatchTeam& other = IsMyTeamSX() ? MatchTeamDX : MatchTeamSX;
  own.TimeOut_used = 1;
  own.Challenge_used = 1;
  // Sevens on the other team's counters would show if RequestNotSent cleared the wrong team; their
  // sum must stay 14.
  other.TimeOut_requested = 7;
  other.Challenge_requested = 7;
  const bool timeOut = c.code == bcTimeOut;
  std::int32_t& pending = timeOut ? PendingTORequest : PendingVCRequest;
  std::int32_t& requested = timeOut ? own.TimeOut_requested : own.Challenge_requested;

  pending = 1;  // as the bench screen marks it before it sends
  Service.SendBenchCommand(c.code);
  EXPECT_EQ(requested, 2);
  // Reporting the request as not sent clears the pending mark and the requested number, so the
  // next send counts from the used count again and repeats 2.
  Service.RequestNotSent(c.request);
  EXPECT_EQ(pending, 0);
  EXPECT_EQ(requested, 0);
  EXPECT_EQ(other.TimeOut_requested + other.Challenge_requested, 14) << "the other team's";

  pending = 1;
  Service.SendBenchCommand(c.code);
  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(RequestNumber(sent[0]), "2");
  EXPECT_EQ(RequestNumber(sent[1]), "2");
}

INSTANTIATE_TEST_SUITE_P(Requests, AskAgain, ::testing::ValuesIn(kAskAgainCases), TCaseName());

TEST_F(BenchRequests, SubstitutionNotSentClearsItsPendingMarkOnly) {
  MatchTeamSX.requestSubstitutionList.push_back(S("7", "12"));
  Service.SendBenchCommand(bcSubstitution);
  // The time-out mark is set after the substitution send, so the check shows that
  // RequestNotSent("REQ_SUB") leaves other kinds' marks alone.
  PendingTORequest = 1;
  ASSERT_EQ(PendingSubRequest, 1);
  Service.RequestNotSent("REQ_SUB");
  EXPECT_EQ(PendingSubRequest, 0);
  EXPECT_EQ(PendingTORequest, 1);
}

TEST_F(BenchRequests, LineUpStartingSixAndClientIdentity) {
  Settings.Team_Position = 1;
  Settings.Campo_Invertito = true;  // right side on inverted teams: team "1"
  // The line-up comes from MatchTeamSX's players on court, the team the right bench holds on a
  // switched court. The starting six comes from Settings.
  MatchTeamSX.SestettoInCampo = "1;2;3;4;5;6";
  Settings.StartingSix = "6;5;4;3;2;1";
  Settings.DeviceID = "123456";
  Service.SendBenchCommand(bcLineUp);
  EXPECT_FALSE(RequestAcked);
  Service.SendBenchCommand(bcStartingSix);
  Service.SendBenchCommand(bcClientUnique);
  // Codes 8 and -1 put nothing on the wire; only the three frames below are expected.
  Service.SendBenchCommand(8);
  Service.SendBenchCommand(-1);
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        Wire({"7", "3", "SET_LUP_ROSTER", "1;2;3;4;5;6", ""}),
                        Wire({"7", "3", "SET_STARTINGSIX", "6;5;4;3;2;1", ""}),
                        Wire({"7", "3", "SET_CLIENT_UNIQUE", "123456", "reconnect"}),
                    }));
  EXPECT_TRUE(Log.Contains("Unique IDentifier = unspecified"));
}

TEST_F(BenchRequests, ClientTypeNeedsTheTeamPasswordOfTheActiveServer) {
  Settings.IPADDressServer1 = "10.0.0.1";
  Settings.PortServer1 = "50120";
  Settings.IPADDressServer2 = "10.0.0.2";
  Settings.PortServer2 = "50200";
  Settings.Team_Password = "1234";
  Settings.Password_Edited_Server1 = "1234";
  Settings.Password_Edited_Server2 = "9999";

  Service.SendBenchCommand(bcClientType);
  EXPECT_EQ(Sent(), std::vector<std::string>{Wire({"7", "3", "SET_CLIENT_TYPE", "7", "1234"})});
  EXPECT_TRUE(Log.Contains("Ask connection on Server 1 as 7"));
  EXPECT_EQ(Window.Calls(), std::vector<std::string>{"ShowWaitDialog Wait server reply...|10.0.0.1:50120"});

  Window.Clear();
  Settings.Active_Server = 1;
  // On server 2 the edited password 9999 differs from Team_Password, so the service asks for the
  // password and sends nothing.
  Service.SendBenchCommand(bcClientType);
  EXPECT_EQ(Window.Calls(), std::vector<std::string>{"AskTeamPassword"});
  EXPECT_EQ(Sent().size(), 1u);

  Window.Clear();
  Settings.Password_Edited_Server2 = "1234";
  // Once server 2's password matches, the request goes out and the wait dialog names server 2.
  Service.SendBenchCommand(bcClientType);
  EXPECT_TRUE(Log.Contains("Ask connection on Server 2 as 7"));
  EXPECT_TRUE(Window.Called("ShowWaitDialog Wait server reply...|10.0.0.2:50200"));
  EXPECT_EQ(Sent().size(), 2u);
}

// --- Bench requests seen by the referee ----------------------------------------------------

class RefereeRecords : public BenchRequests {
protected:
  void SetUp() override {
    BenchRequests::SetUp();
    // App_Active 1 selects the referee side, and the team names make the recorded texts checkable.
    Settings.App_Active = 1;
    MatchTeamSX.teamName = "Home";
    MatchTeamDX.teamName = "Guest";
  }
};

TEST_F(RefereeRecords, TimeOutsOfBothBenchesAreNumbered) {
  // A lone time-out shows just the team name. Once both benches ask, the older request gets #1 and
  // the newer one #2.
  Service.RegisterBenchRequest("REQ_TO", "7", "", "");
  EXPECT_EQ(BenchRequestSX.to_request_text, "Home");
  Service.RegisterBenchRequest("REQ_TO", "8", "", "");
  EXPECT_EQ(BenchRequestSX.to_request_text, "#1 Home");
  EXPECT_EQ(BenchRequestDX.to_request_text, "#2 Guest");
  // Repeated requests renumber from the names; the prefixes never stack.
  Service.RegisterBenchRequest("REQ_TO", "7", "", "");
  // Asking again from bench 7 makes the left request the newer one: #2 Home, #1 Guest.
  EXPECT_EQ(BenchRequestSX.to_request_text, "#2 Home");
  EXPECT_EQ(BenchRequestDX.to_request_text, "#1 Guest");
  Service.RegisterBenchRequest("REQ_TO", "8", "", "");
  EXPECT_EQ(BenchRequestSX.to_request_text, "#1 Home");
  EXPECT_EQ(BenchRequestDX.to_request_text, "#2 Guest");
  EXPECT_TRUE(BenchRequestSX.to_request);
  EXPECT_TRUE(BenchRequestDX.to_request);
}

TEST_F(RefereeRecords, TimeOutNamesTheTeamOnThatSide) {
  // On a switched court, bench 7's time-out names the right-hand team, Guest. Bench 8's
  // substitution lands on the DX record with its C1 text and no time-out beside it.
  Settings.Campo_Invertito = true;
  Service.RegisterBenchRequest("REQ_TO", "7", "", "");
  Service.RegisterBenchRequest("REQ_SUB", "8", "7-12", "");
  EXPECT_EQ(BenchRequestSX.to_request_text, "Guest");
  EXPECT_TRUE(BenchRequestDX.sub_request);
  EXPECT_EQ(BenchRequestDX.sub_request_text, "7-12");
  EXPECT_FALSE(BenchRequestDX.to_request);
}

TEST_F(RefereeRecords, ABenchsRequestsOfEachKindAreKeptTogetherWithTheirTeam) {
  Service.RegisterBenchRequest("REQ_TO", "8", "", "");
  Service.RegisterBenchRequest("REQ_SUB", "8", "S;7;12;\v", "");
  // While the court is not switched, bench 8's substitution and challenge are both recorded with
  // team 2.
  Service.RegisterBenchRequest("REQ_VC", "8", "", "25569");
  EXPECT_TRUE(BenchRequestDX.to_request);
  EXPECT_EQ(BenchRequestDX.to_request_text, "Guest");
  EXPECT_TRUE(BenchRequestDX.sub_request);
  EXPECT_EQ(BenchRequestDX.sub_request_text, "S;7;12;\v");
  EXPECT_TRUE(BenchRequestDX.vc_request);
  EXPECT_EQ(BenchRequestDX.vc_request_team, 2);
  EXPECT_EQ(BenchRequestDX.sub_request_team, 2);
  // After the change of ends the right bench has team 1; the recorded requests keep team 2.
  Settings.Campo_Invertito = true;
  // A new challenge on the switched court records team 1, while the earlier time-out keeps team 2.
  Service.RegisterBenchRequest("REQ_VC", "8", "Ball in-out", "");
  EXPECT_EQ(BenchRequestDX.vc_request_team, 1);
  EXPECT_EQ(BenchRequestDX.to_request_team, 2);
  BenchRequestDX.clearAllRequest();
  // clearAllRequest must reset every field except time_vc_request, so the expected value is a
  // fresh record with only that time copied.
  EXPECT_EQ(BenchRequestDX, [] {
    TRVBenchRequest cleared;
    cleared.time_vc_request = BenchRequestDX.time_vc_request;
    return cleared;
  }());
}

TEST_F(RefereeRecords, VideoChallengeOrderTimeAndReason) {
  // C2 "25569,5" is read with the comma as decimal separator, giving 25569.5 days. The recorded
  // 43,200,000 is the 0.5 day past day 25569 in milliseconds. With no reason the text reads
  // Unspecified, and the first challenge gets order 1.
  Service.RegisterBenchRequest("REQ_VC", "7", "", "25569,5");
  EXPECT_TRUE(BenchRequestSX.vc_request);
  EXPECT_EQ(BenchRequestSX.vc_request_text, "Unspecified");
  EXPECT_EQ(BenchRequestSX.prg_vc_request, 1);
  EXPECT_EQ(BenchRequestSX.time_vc_request, 43200000.0);
  EXPECT_TRUE(Log.Contains("Must get VC Time from [25569,5]"));
  EXPECT_TRUE(Log.Contains("#### RECORD LEFT VC_REQUEST TIME ####"));
  EXPECT_TRUE(Log.Contains("Left Request time 43200000"));
  EXPECT_TRUE(Log.Contains("######################"));

  // 25569.75 gives 0.75 × 86,400,000 = 64,800,000, and as the second challenge it gets order 2.
  Service.RegisterBenchRequest("REQ_VC", "8", "", "25569.75");
  EXPECT_EQ(BenchRequestDX.prg_vc_request, 2);
  EXPECT_EQ(BenchRequestDX.time_vc_request, 64800000.0);
  EXPECT_TRUE(Log.Contains("#### RECORD RIGHT VC_REQUEST TIME ####"));
  EXPECT_TRUE(Log.Contains("Right Request time 64800000"));

  // The second message of the left request carries its reason and keeps the first time.
  Service.RegisterBenchRequest("REQ_VC", "7", "Ball in-out", "25570");
  EXPECT_EQ(BenchRequestSX.vc_request_text, "Ball in-out");
  EXPECT_EQ(BenchRequestSX.time_vc_request, 43200000.0);
  EXPECT_EQ(BenchRequestSX.prg_vc_request, 1);  // the other holds order 2
}

TEST_F(RefereeRecords, OtherBenchCodesAndCommandsChangeNothing) {
  // Only benches 7 and 8 are recorded. Codes 6, 3, empty and 77 change nothing, nor does the
  // unknown REQ_XX, and the log names bench 77.
  for (const char* bench : {"6", "3", "", "77"}) {
    Service.RegisterBenchRequest("REQ_TO", bench, "", "");
    Service.RegisterBenchRequest("REQ_VC", bench, "", "25569");
  }
  Service.RegisterBenchRequest("REQ_XX", "7", "t", "");
  EXPECT_EQ(BenchRequestSX, NewRequest());
  EXPECT_EQ(BenchRequestDX, NewRequest());
  EXPECT_TRUE(Log.Contains("REQ_TO from unknown bench [77] ignored"));
}

TEST_F(RefereeRecords, HugeRequestTimeReadsAsDayZero) {
  // A time this large must read as day zero on the same scale: -25569 × 86,400,000 =
  // -2,209,161,600,000 ms.
  Service.RegisterBenchRequest("REQ_VC", "7", "", "1e300");
  EXPECT_EQ(BenchRequestSX.time_vc_request, -2209161600000.0);
}

// --- Texts of the connection -----------------------------------------------------------------

struct TDisconnectCase {
  const char* name;
  const char* cause;
  const char* text;
};

void PrintTo(const TDisconnectCase& c, std::ostream* out) { *out << c.name; }

// Read and connect time-outs, SERVER_LOG and socket errors all read as a failed connection. A
// graceful close is appended to "Disconnected.", and an empty cause gives "Disconnected." alone.
const TDisconnectCase kDisconnectCases[] = {
    {"ReadTimedOut", "Read timed out", "Unable to connect with the server."},
    {"ConnectTimedOut", "Connect TIMED OUT.", "Unable to connect with the server."},
    {"ServerLog", "SERVER_LOG", "Unable to connect with the server."},
    {"SocketError", "Socket Error # 10061", "Unable to connect with the server."},
    {"ClosedGracefully", "Connection Closed Gracefully.", "Disconnected.Connection Closed Gracefully."},
    {"NoCause", "", "Disconnected."},
};

class DisconnectText : public ::testing::TestWithParam<TDisconnectCase> {};

TEST_P(DisconnectText, NamesTheCause) {
  EXPECT_EQ(TFServiceForm::DisconnectMessage(GetParam().cause), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(DisconnectMessage, DisconnectText, ::testing::ValuesIn(kDisconnectCases), TCaseName());

}  // namespace
