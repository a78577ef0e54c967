/*
 * Checks the decoders that turn received text fields into the global match state: score and serve,
 * match status, foreign-player rules, other rules, video-challenge reasons and request times. Each
 * table row is one parameterised case named after its name field, and every case starts from a
 * reset state with a log of its own. Many rows fix how unreadable numbers, values beyond 32 bits
 * and empty fields are handled.
 */
#include "service/StateDecoders.h"

#include <gtest/gtest.h>

#include "model/HexText.h"
#include "model/MatchState.h"
#include "service/ServiceTestSupport.h"

namespace {

using StateDecoders = TMatchStateTest;

// --- Score ---------------------------------------------------------------------------------

struct TScoreCase {
  const char* name;
  const char* home;
  const char* guest;
  TMatchStatusType status;
  std::int32_t setsSX, setsDX;
  const char* scoreSX;
  const char* scoreDX;
  bool serveSX, serveDX;
  const char* setInCorso;
};

void PrintTo(const TScoreCase& c, std::ostream* out) { *out << c.name; }

// Each record reads as sets won;points;serving flag. The set in play is the sum of both sets won
// plus one, except at match end: HomeServes gives 2 + 1 + 1 = 4. A home record with one field or
// none resets both sides. An empty guest record leaves its points as empty text. The sum does not
// overflow: 2147483647 twice plus one gives 4294967295. A sets value of 2^40 reads as 0, so 0 + -3
// + 1 = -2.
const TScoreCase kScoreCases[] = {
    {"GuestServes", "0;0", "1;12;1", msSet, 0, 1, "0", "12", false, true, "2"},
    {"MatchEndedCountsNoNextSet", "0;0", "1;12;1", msMatchEnd, 0, 1, "0", "12", false, true, "1"},
    {"OneFieldResets", "5", "2;20;1", msSet, 0, 0, "0", "0", true, false, "1"},
    {"EmptyResets", "", "", msRally, 0, 0, "0", "0", true, false, "1"},
    {"HomeServes", "2;25;1", "1;20;0", msSet, 2, 1, "25", "20", true, false, "4"},
    {"GuestRecordMissing", "1;3;1", "", msSet, 1, 0, "3", "", true, false, "2"},
    {"NotNumbers", "x;7;yes", "1e3;8;1", msSet, 0, 0, "7", "8", false, true, "1"},
    {"NoOverflowNearTheLimit", "2147483647;1;1", "2147483647;0;0", msSet, 2147483647, 2147483647, "1", "0", true, false, "4294967295"},
    {"BeyondThirtyTwoBits", "1099511627776;1;1", "-3;0;0", msSet, 0, -3, "1", "0", true, false, "-2"},
};

class Score : public StateDecoders, public ::testing::WithParamInterface<TScoreCase> {};

TEST_P(Score, SetsWonPointsServeAndSetInPlay) {
  const TScoreCase& c = GetParam();
  MatchStatus = c.status;
  DecodeScore(c.home, c.guest);
  EXPECT_EQ(MatchTeamSX.SetVinti, c.setsSX);
  EXPECT_EQ(MatchTeamDX.SetVinti, c.setsDX);
  EXPECT_EQ(Settings.ScoreSX, c.scoreSX);
  EXPECT_EQ(Settings.ScoreDX, c.scoreDX);
  EXPECT_EQ(MatchTeamSX.inBattuta, c.serveSX);
  EXPECT_EQ(MatchTeamDX.inBattuta, c.serveDX);
  EXPECT_EQ(Settings.SetInCorso, c.setInCorso);
  // Every decode logs the two point texts it stored.
  EXPECT_TRUE(Log.Contains(std::string("SCORE: ") + c.scoreSX + " - " + c.scoreDX));
}

INSTANTIATE_TEST_SUITE_P(DecodeScore, Score, ::testing::ValuesIn(kScoreCases), TCaseName());

// --- Match status --------------------------------------------------------------------------

struct TStatusCase {
  const char* name;
  const char* code;
  const char* info;
  TMatchStatusType status;
  std::int32_t statusInfo;
};

void PrintTo(const TStatusCase& c, std::ostream* out) { *out << c.name; }

// Unknown, empty or zero-padded codes keep the seeded msGoldenSet. Only codes 2 and 5 take the
// info, where unreadable or out-of-range info becomes 0; every other code keeps the seeded 77.
const TStatusCase kStatusCases[] = {
    {"Undefined", "-1", "9", msUDefined, 77},      {"NotStarted", "0", "9", msNotStarted, 77},
    {"Interval", "1", "9", msInterval, 77},       {"IntervalPreMatch", "8", "9", msIntervalPreMatch, 77},
    {"SetTakesInfo", "2", "9", msSet, 9},             {"MatchEnd", "3", "9", msMatchEnd, 77},
    {"GoldenSet", "4", "9", msGoldenSet, 77},      {"RallyTakesInfo", "5", "3", msRally, 3},
    {"RallyUnreadableInfo", "5", "x", msRally, 0},           {"VideoChallenge", "7", "9", msVideoChallenge, 77},
    {"UnknownCode6", "6", "9", msGoldenSet, 77},      {"UnknownCode9", "9", "9", msGoldenSet, 77},
    {"EmptyCode", "", "9", msGoldenSet, 77},       {"LeadingZeroCode", "02", "9", msGoldenSet, 77},
    {"InfoOverflow", "2", "4294967296", msSet, 0},
};

class Status : public StateDecoders, public ::testing::WithParamInterface<TStatusCase> {};

TEST_P(Status, MapsTheCodeAndKeepsUnknownOnes) {
  MatchStatus = msGoldenSet;
  MatchStatusInfo = 77;
  DecodeMatchStatus(GetParam().code, GetParam().info);
  EXPECT_EQ(MatchStatus, GetParam().status);
  EXPECT_EQ(MatchStatusInfo, GetParam().statusInfo);
}

INSTANTIATE_TEST_SUITE_P(DecodeMatchStatus, Status, ::testing::ValuesIn(kStatusCases), TCaseName());

// --- Rules ---------------------------------------------------------------------------------

TEST_F(StateDecoders, ForeignRules) {
  // The first argument reads as two minimum counts and an apply flag; the second is the separation
  // flag, which here only "N" turns on. Counts that are not numbers or exceed 32 bits become 0.
  Settings.MinNationalWithoutLibero = 9;
  Settings.MinNationalWithLiberoNational = 9;
  DecodeForeignRules("3", "N");
  EXPECT_EQ(Settings.MinNationalWithoutLibero, 0);  // fewer than two fields: both 0
  EXPECT_EQ(Settings.MinNationalWithLiberoNational, 0);
  EXPECT_TRUE(Settings.SepareNationanlity_Liberi);
  EXPECT_FALSE(Settings.ApplyForeignRules);

  DecodeForeignRules("4;5;TRUE", "n");
  EXPECT_EQ(Settings.MinNationalWithoutLibero, 4);
  EXPECT_EQ(Settings.MinNationalWithLiberoNational, 5);
  EXPECT_TRUE(Settings.ApplyForeignRules);
  EXPECT_FALSE(Settings.SepareNationanlity_Liberi);

  DecodeForeignRules("x;99999999999;maybe", "");
  EXPECT_EQ(Settings.MinNationalWithoutLibero, 0);
  EXPECT_EQ(Settings.MinNationalWithLiberoNational, 0);
  EXPECT_FALSE(Settings.ApplyForeignRules);
}

TEST_F(StateDecoders, RulesKnowOnlyForeignOnlyOnCourt) {
  // Rules are separated by vertical tabs, and each is a name;value pair. The name matches only in
  // upper case, "0" switches the rule off, and "-1" or a non-number switches it on.
  DecodeRules("OTHER;0\vFOREIGN_ONLYONCOURT;-1;");
  EXPECT_TRUE(Settings.ForeignOnlyOnCourt);
  DecodeRules("FOREIGN_ONLYONCOURT;0");
  EXPECT_FALSE(Settings.ForeignOnlyOnCourt);
  DecodeRules("FOREIGN_ONLYONCOURT");  // one field: ignored
  EXPECT_FALSE(Settings.ForeignOnlyOnCourt);
  DecodeRules("foreign_onlyoncourt;1");
  EXPECT_FALSE(Settings.ForeignOnlyOnCourt);
  DecodeRules("FOREIGN_ONLYONCOURT;unclear");  // default true
  EXPECT_TRUE(Settings.ForeignOnlyOnCourt);
}

// --- Video-challenge reasons ---------------------------------------------------------------

TEST_F(StateDecoders, PlainAndHexCodedReasons) {
  // Plain reasons are split at ';', and the empty piece after the last one is dropped.
  DecodeVCReasons("1 Net touch;2 Ball in-out;", "", false);
  EXPECT_EQ(VCReasons, (std::vector<std::string>{"1 Net touch", "2 Ball in-out"}));
  EXPECT_EQ(ChallengeCaption, "CHALLENGE");

  // With the last argument true, both texts are decoded as hex-coded text before use.
  DecodeVCReasons("\x0f" "2" "3120412042", "\x0f" "2" "5643", true);
  EXPECT_EQ(VCReasons, (std::vector<std::string>{"1 A B"}));
  EXPECT_EQ(ChallengeCaption, "VC");

  // Empty reasons clear the list, while the caption keeps its last value.
  DecodeVCReasons("", "", false);
  EXPECT_TRUE(VCReasons.empty());
  EXPECT_EQ(ChallengeCaption, "VC");
}

TEST_F(StateDecoders, BadHexReasonsThrowAndChangeNothing) {
  VCReasons = {"1 Net"};
  // Decoding fails before the list is replaced, so the old reasons stay.
  EXPECT_THROW(DecodeVCReasons("\x0f" "0" "41", "", true), THexDecodeError);
  EXPECT_EQ(VCReasons, std::vector<std::string>{"1 Net"});
}

struct TReasonCase {
  const char* name;
  std::int32_t code;
  const char* text;
};

void PrintTo(const TReasonCase& c, std::ostream* out) { *out << c.name; }

const TReasonCase kReasonCases[] = {
    {"FirstOfTwo", 1, "Net touch"}, {"Trimmed", 2, "Ball in-out"}, {"NoMatchingCode", 7, "Other"}, {"UnreadableCodeIsZero", 0, "Antenna"}, {"CodeWithoutText", 3, "Other"},
};

class ReasonText : public StateDecoders, public ::testing::WithParamInterface<TReasonCase> {};

TEST_P(ReasonText, FirstMatchingCodeTrimmed) {
  // Each entry is a code, a space and a text. Entries without a space are skipped, "x" counts as
  // code 0, the first entry with the code wins and its text is trimmed. No match, or an entry with
  // no text such as "3", gives "Other".
  VCReasons = {"NoSpace", "1 Net touch", "2   Ball in-out  ", "x Antenna", "1 Second one", "3"};
  EXPECT_EQ(GetVCReasonText(GetParam().code), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(GetVCReasonText, ReasonText, ::testing::ValuesIn(kReasonCases), TCaseName());

TEST_F(StateDecoders, ChallengeTypeUpdateFollowsInversion) {
  // The first argument names the team and the second the reason code. Team "1" is the left bench
  // and "2" the right, and inverting the court swaps them; team "3" reaches neither bench.
  VCReasons = {"1 Net touch", "2 Ball in-out"};
  BenchRequestSX.vc_request = true;
  BenchRequestDX.vc_request = true;
  DecodeChallengeTypeUpdate("1", "2");
  EXPECT_EQ(BenchRequestSX.vc_request_text, "Ball in-out");
  DecodeChallengeTypeUpdate("2", "9");
  EXPECT_EQ(BenchRequestDX.vc_request_text, "Other");

  Settings.Campo_Invertito = true;
  DecodeChallengeTypeUpdate("1", "1");
  EXPECT_EQ(BenchRequestDX.vc_request_text, "Net touch");
  EXPECT_EQ(BenchRequestSX.vc_request_text, "Ball in-out");
  DecodeChallengeTypeUpdate("3", "1");
  EXPECT_EQ(BenchRequestSX.vc_request_text, "Ball in-out");
}

// --- Request time --------------------------------------------------------------------------

struct TTimeCase {
  const char* name;
  const char* text;
  double ms;
};

void PrintTo(const TTimeCase& c, std::ostream* out) { *out << c.name; }

// Day 0 in milliseconds since 1970: -25569 days × 86400000 ms.
constexpr double kDayZero = -2209161600000.0;

// Texts are day counts with fractions, converted as days × 86400000 + kDayZero, so "25569,5" gives
// half a day, 43200000 ms. A comma or a point may start the fraction. Unreadable, non-finite or
// out-of-range texts yield the day-0 value.
const TTimeCase kTimeCases[] = {
    {"Epoch", "25569", 0},
    {"DecimalComma", "25569,5", 43200000},
    {"DecimalPoint", "25569.5", 43200000},
    {"Later", "46000.25", 46000.25 * 86400000.0 - 2209161600000.0},
    {"Zero", "0", kDayZero},
    {"Empty", "", kDayZero},
    {"Letters", "abc", kDayZero},
    {"TwoCommas", "25569,5,1", kDayZero},
    {"Huge", "1e300", kDayZero},
    {"HugeNegative", "-1e300", kDayZero},
    {"BeyondLastDay", "2958466", kDayZero},
    {"NotANumber", "nan", kDayZero},
    {"Infinity", "inf", kDayZero},
};

class RequestTime : public StateDecoders, public ::testing::WithParamInterface<TTimeCase> {};

TEST_P(RequestTime, MillisecondsSince1970) {
  EXPECT_DOUBLE_EQ(ParseRequestTime(GetParam().text), GetParam().ms);
}

INSTANTIATE_TEST_SUITE_P(ParseRequestTime, RequestTime, ::testing::ValuesIn(kTimeCases), TCaseName());

}  // namespace
