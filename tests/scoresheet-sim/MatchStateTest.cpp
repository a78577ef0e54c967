// The match the server keeps and the state messages it builds from it.
#include "StateBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "model/FieldText.h"
#include "model/HexText.h"
#include "model/RVMessage.h"

namespace {

// Decodes one server line for the tests. The line must end in a line feed, which is cut off before
// DecodeMessage. Failures are only recorded with EXPECT, so the caller still gets a message and
// the test goes on.
TRVMessage Decoded(const std::string& line) {
  EXPECT_FALSE(line.empty());
  EXPECT_EQ(line.back(), '\n');
  TRVMessage message;
  EXPECT_TRUE(DecodeMessage(line.substr(0, line.size() - 1), message)) << line;
  return message;
}

// Splits list content into records on vertical tabs and each record into fields on semicolons.
// Empty records, such as the one after a trailing \v, are dropped, while empty fields are kept so
// field indexes stay fixed. Example: "1;-1\v2;\v" gives {{"1","-1"},{"2",""}}.
std::vector<std::vector<std::string>> Records(const std::string& content) {
  std::vector<std::vector<std::string>> records;
  for (const auto& record : SplitKeepEmpty(content, '\v'))
    if (!record.empty()) records.push_back(SplitKeepEmpty(record, ';'));
  return records;
}

// Full state for recipient "7" with the starting six enabled and a language set. Every line must
// be ASCII without carriage returns. Per-team commands come twice, match-wide ones once, and the
// match status closes the list.
TEST(StateBuilder, FullStateDecodesAndEndsWithTheStatus) {
  TSimMatch match;
  match.StartingSixEnabled = true;
  TSimOptions options;
  options.Language = "0";
  const auto lines = StateBuilder::FullState(match, options, "7");
  std::map<std::string, int> count;
  for (const auto& line : lines) {
    EXPECT_EQ(line.find_first_of("\r"), std::string::npos);
    for (unsigned char c : line) EXPECT_LT(c, 0x80) << line;
    // Counting by command lets the checks below ignore the order of every line except the last.
    ++count[Decoded(line).Command];
  }
  // These are built once for each of the two teams.
  for (const char* command : {"SET_TEAM_LIST", "SET_LIBERO_LIST", "SET_CURRENT_ROTATIONS",
                              "SET_TEAM_NAME", "SET_SUB_STATUS", "SET_TO_STATUS", "SET_VC_STATUS",
                              "SET_TO_CHALLENGE_ACTIVE"})
    EXPECT_EQ(count[command], 2) << command;
  for (const char* command : {"SET_CURRENT_SCORE", "SET_FOREIGN_RULES", "SET_RULES",
                              "SET_VC_REASONS_UNICODE", "SET_FUNCTIONALITY", "SET_LANGUAGE",
                              "SET_ACTIVE_BUTTONS", "ENABLE_STARTINGSIX",
                              "SET_STORED_STARTINGSIX", "SET_HOMEORGUEST_TEAM"})
    EXPECT_EQ(count[command], 1) << command;
  // The status line is checked only as the last line. Its first content must be "8" for a default
  // match.
  EXPECT_EQ(Decoded(lines.back()).Command, "SET_MATCHSTATUS");
  EXPECT_EQ(Decoded(lines.back()).Content1, "8");
}

// Recipient "6" has no bench of its own (TeamOfBench gives -1 below). With default options and the
// starting six off, it gets none of these three commands.
TEST(StateBuilder, RefereeGetsNoButtonsOfAnOwnTeamNorLanguageNorStartingSixUnlessGiven) {
  TSimMatch match;
  // TSimOptions{} leaves Language unset, unlike the "0" in the test above.
  for (const auto& line : StateBuilder::FullState(match, TSimOptions{}, "6")) {
    EXPECT_NE(Decoded(line).Command, "SET_ACTIVE_BUTTONS");
    EXPECT_NE(Decoded(line).Command, "SET_LANGUAGE");
    // Once a client has seen it, nothing turns the starting six off again.
    EXPECT_NE(Decoded(line).Command, "ENABLE_STARTINGSIX");
  }
}

// Runs the team-list checks once for team 0 and once for team 1.
class TeamListTest : public testing::TestWithParam<int> {};

TEST_P(TeamListTest, HasCaptainTwoLiberiForeignAndUnderPlayers) {
  TSimMatch match;
  const int team = GetParam();
  // The list is addressed to the team's own code from TSimMatch::TeamCode.
  const TRVMessage list = Decoded(StateBuilder::TeamList(match, team));
  EXPECT_EQ(list.Destination, TSimMatch::TeamCode(team));
  const auto records = Records(list.Content1);
  // A default match has 12 to 14 player records per team.
  EXPECT_GE(records.size(), 12u);
  EXPECT_LE(records.size(), 14u);
  int captains = 0, first = 0, second = 0, foreign = 0, under = 0;
  for (const auto& fields : records) {
    // ASSERT stops this case before a short record could be indexed past its end.
    ASSERT_EQ(fields.size(), 14u);
    // Fields are 0-based here. Index 1 marks the captain and indexes 3 and 4 the first and second
    // libero, each with "-1". Index 11 holds "S" for a foreign player, and index 12 is read as a
    // boolean that falls back to false.
    captains += fields[1] == "-1";
    first += fields[3] == "-1";
    second += fields[4] == "-1";
    foreign += fields[11] == "S";
    under += GeneralBoolean(fields[12], false);
  }
  EXPECT_EQ(captains, 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_GE(foreign, 1);
  EXPECT_GE(under, 1);
  // The libero list is a separate message holding exactly two records.
  const auto liberi = Records(Decoded(StateBuilder::LiberoList(match, team)).Content1);
  EXPECT_EQ(liberi.size(), 2u);
}

// Names the instances Home and Guest instead of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Teams, TeamListTest, testing::Values(0, 1),
                         [](const auto& caseInfo) { return caseInfo.param == 0 ? "Home" : "Guest"; });

// Content2 holds background, foreground and the hex-coded name, separated by semicolons, and must
// decode to the team's exact Name. Content1 holds the ASCII form "Z?rich Lakers".
TEST(StateBuilder, GuestNameTravelsHexCodedWithItsColours) {
  TSimMatch match;
  const TRVMessage name = Decoded(StateBuilder::TeamName(match, 1));
  const auto fields = SplitKeepEmpty(name.Content2, ';');
  ASSERT_EQ(fields.size(), 3u);
  // The second argument of ReadInteger is its fallback when the field holds no number.
  EXPECT_EQ(ReadInteger(fields[0], -1), match.Teams[1].Background);
  EXPECT_EQ(ReadInteger(fields[1], -1), match.Teams[1].Foreground);
  EXPECT_EQ(DecodeHexUnicode(fields[2]), match.Teams[1].Name);
  EXPECT_EQ(name.Content1, "Z?rich Lakers");
}

// After hex-decoding and dropping a trailing semicolon, the reasons split into at least two items.
// Each item starts with a positive number before its first space, e.g. "1 Net touch" gives 1.
// Content2 decodes to the caption.
TEST(StateBuilder, ReasonsDecodeToCodeAndText) {
  const TRVMessage reasons = Decoded(StateBuilder::ChallengeReasons(TSimMatch{}));
  const auto items = SplitKeepEmpty(DropTrailingSemicolon(DecodeHexUnicode(reasons.Content1)), ';');
  ASSERT_GE(items.size(), 2u);
  // If there is no space, find returns npos and substr takes the whole item. A fallback of 0 then
  // fails the check.
  for (const auto& item : items) EXPECT_GT(ReadInteger(item.substr(0, item.find(' ')), 0), 0);
  EXPECT_EQ(DecodeHexUnicode(reasons.Content2), "Video challenge");
}

// Home serves first after StartSet. Point returns true only on a side-out. A point for the server
// leaves rotations alone. A point for the receiver hands over the serve and rotates the new
// server's six by one: index 1 moves to index 0, and index 0 moves to index 5.
TEST(SimMatch, SideOutRotatesTheNewServerClockwise) {
  TSimMatch match;
  match.Status = "2";
  match.StartSet();
  ASSERT_EQ(match.Serving, 0);
  const auto before = match.Teams[1].Rotation;
  EXPECT_FALSE(match.Point(0));
  EXPECT_EQ(match.Teams[1].Rotation, before);
  EXPECT_TRUE(match.Point(1));
  EXPECT_EQ(match.Serving, 1);
  EXPECT_EQ(match.Teams[1].Rotation[0], before[1]);
  EXPECT_EQ(match.Teams[1].Rotation[5], before[0]);
  EXPECT_EQ(Decoded(StateBuilder::Score(match)).Content2, "0;1;1");
}

// Twelve rallies with alternating winners. A side-out comes in every rally after the first, so
// home rotates on each later even rally. The libero must be in place exactly while the target
// stands at position 5 or 6, or at 1 while home is not serving.
TEST(SimMatch, LiberoReplacesTheMiddleBlockerOnlyInTheBackRow) {
  TSimMatch match;
  match.Status = "2";
  match.StartSet();
  TSimTeam& home = match.Teams[0];
  for (int rally = 0; rally < 12; ++rally) {
    // rally % 2 gives even rallies to home and odd ones to the guests.
    match.Point(rally % 2);
    const int position = home.PositionOf(home.LiberoTarget);
    const bool backRow = position == 5 || position == 6 || (position == 1 && match.Serving != 0);
    EXPECT_EQ(home.LiberoReplaces == home.LiberoTarget, backRow) << "rally " << rally;
    const std::string rotation = Decoded(StateBuilder::Rotations(match, 0)).Content1;
    // In this form the libero item carries the libero number 13 after a colon.
    EXPECT_EQ(rotation.find("L" + home.LiberoTarget + ":13;") != std::string::npos, backRow)
        << rotation;
  }
}

// The short forms of Substitute and SetLineUp report only success or refusal. After one
// substitution the status reads "1;6" with the pair "3-4;", and the entering player shows as "S3;"
// in the rotation.
TEST(SimMatch, SubstitutionsAndLineUpsAreChecked) {
  TSimMatch match;
  match.Status = "2";
  match.StartSet();
  EXPECT_FALSE(match.Substitute(0, "13", "4"));  // a libero
  EXPECT_FALSE(match.Substitute(0, "9", "4"));   // already on court
  EXPECT_FALSE(match.Substitute(0, "3", "5"));   // 5 is not on court
  EXPECT_FALSE(match.Substitute(0, "99", "4"));  // no such player
  ASSERT_TRUE(match.Substitute(0, "3", "4"));
  const TRVMessage status = Decoded(StateBuilder::SubStatus(match, 0));
  EXPECT_EQ(status.Content1, "1;6");
  EXPECT_EQ(status.Content2, "3-4;");
  EXPECT_NE(Decoded(StateBuilder::Rotations(match, 0)).Content1.find("S3;"), std::string::npos);

  // Refused: five players, a duplicate, or the libero 13. Six distinct non-libero players pass.
  EXPECT_FALSE(match.SetLineUp(0, {"1", "3", "4", "5", "7"}));
  EXPECT_FALSE(match.SetLineUp(0, {"1", "3", "4", "5", "7", "7"}));
  EXPECT_FALSE(match.SetLineUp(0, {"1", "3", "4", "5", "7", "13"}));
  EXPECT_TRUE(match.SetLineUp(0, {"1", "3", "4", "5", "7", "8"}));
}

// Bench "7" serves team 0 and "8" team 1; any other code gives -1. Inverted swaps the two, and the
// Sides message then carries "2".
TEST(SimMatch, BenchesServeTheTeamOnTheirSide) {
  TSimMatch match;
  EXPECT_EQ(match.TeamOfBench("7"), 0);
  EXPECT_EQ(match.TeamOfBench("8"), 1);
  EXPECT_EQ(match.TeamOfBench("6"), -1);
  match.Inverted = true;
  EXPECT_EQ(match.TeamOfBench("7"), 1);
  EXPECT_EQ(Decoded(StateBuilder::Sides(match)).Content1, "2");
}


// The fields of one player's record in the team list.
std::vector<std::string> PlayerFields(const TSimMatch& match, int team, const std::string& number) {
  // Looks for the record whose first field is the player number. If there is none, it records a
  // failure and returns 14 empty fields, so callers can still index any field without going out of
  // range.
  for (auto& fields : Records(Decoded(StateBuilder::TeamList(match, team)).Content1))
    if (fields[0] == number) return fields;
  ADD_FAILURE() << "no player " << number;
  return std::vector<std::string>(14);
}

// One expected field value in the team list of a default match. Field is 1-based, so the test
// subtracts one before indexing.
struct TRecordCase {
  const char* Name;
  int Team;
  const char* Number;
  int Field;  // 1-based, as the client counts them
  const char* Value;
};

// Lets gtest print the case by its Name in failure output.
void PrintTo(const TRecordCase& c, std::ostream* out) { *out << c.Name; }

// Every form of a team-list record that the client reads, in the lists of a new match.
const TRecordCase kRecords[] = {
    {"TeamCaptain", 0, "9", 2, "-1"},
    {"CaptainLeadsTheTeamHimself", 0, "10", 3, "0"},
    {"LiberoWhoIsTeamCaptain", 1, "2", 2, "-1"},
    {"LiberoCaptainIsFirstLibero", 1, "2", 4, "-1"},
    {"GameCaptainWhileTheCaptainIsALibero", 1, "8", 3, "-1"},
    {"SecondLibero", 1, "21", 5, "-1"},
    {"ForeignLibero", 1, "21", 12, "S"},
    {"Foreign", 0, "11", 12, "S"},
    {"Under", 0, "15", 13, "1"},
    {"ForeignUnder", 1, "20", 12, "S"},
    {"UnderGeneral", 0, "14", 14, "true"},
    {"UnderGeneralGuest", 1, "3", 14, "true"},
    {"NotOnCourtBeforeTheFirstSet", 0, "4", 6, "-1"},
};

class RecordTest : public testing::TestWithParam<TRecordCase> {};

TEST_P(RecordTest, CarriesItsForm) {
  const TRecordCase& c = GetParam();
  // at() turns a Field outside 1..14 into an exception instead of an out-of-range read.
  const auto fields = PlayerFields(TSimMatch{}, c.Team, c.Number);
  EXPECT_EQ(fields.at(c.Field - 1), c.Value);
}

// Each instance is named after its case.
INSTANTIATE_TEST_SUITE_P(Forms, RecordTest, testing::ValuesIn(kRecords),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// Indexes are 0-based here, unlike Field in kRecords. The flag passed to Substitute marks the
// substitution as exceptional.
TEST(StateBuilder, ExceptionalSubstitutionAndGameCaptainShowInTheList) {
  TSimMatch match;
  match.StartSet();
  std::string why;
  // The injured player leaves in an exceptional substitution: "ES" for the client.
  ASSERT_TRUE(match.Substitute(0, "3", "4", true, why)) << why;
  // The leaving player 4 gets "-1" at index 7. The entering player 3 names "4" at index 6 and
  // keeps "0" at index 7.
  EXPECT_EQ(PlayerFields(match, 0, "4")[7], "-1");
  EXPECT_EQ(PlayerFields(match, 0, "3")[6], "4");
  EXPECT_EQ(PlayerFields(match, 0, "3")[7], "0");
  // The team captain leaves: the game captain takes over on court.
  EXPECT_EQ(PlayerFields(match, 0, "10")[2], "0");
  ASSERT_TRUE(match.Substitute(0, "5", "9", false, why)) << why;
  EXPECT_EQ(PlayerFields(match, 0, "10")[2], "-1");
  EXPECT_EQ(PlayerFields(match, 0, "9")[1], "-1");
  // An exceptional substitution is for good.
  EXPECT_FALSE(match.Substitute(0, "4", "3", false, why));
}

TEST(StateBuilder, LiberoItemsWithAndWithoutTheLiberoNumber) {
  TSimMatch match;
  match.StartSet();
  while (match.Teams[0].LiberoReplaces.empty()) match.Point(1 - match.Serving);
  const std::string target = match.Teams[0].LiberoReplaces;
  EXPECT_NE(Decoded(StateBuilder::Rotations(match, 0)).Content1.find("L" + target + ":13;"),
            std::string::npos);
  // BareLiberoItems drops ":13", so the item ends at its semicolon and no colon appears anywhere
  // in the content.
  match.BareLiberoItems = true;
  const std::string bare = Decoded(StateBuilder::Rotations(match, 0)).Content1;
  EXPECT_NE(bare.find("L" + target + ";"), std::string::npos) << bare;
  EXPECT_EQ(bare.find(':'), std::string::npos) << bare;
}

// Form is stored in match.Reasons. Command and Reasons are the command and item count expected for
// it.
struct TReasonsCase {
  const char* Form;
  const char* Command;
  std::size_t Reasons;
};

void PrintTo(const TReasonsCase& c, std::ostream* out) { *out << c.Form; }

// "unicode" gives the hex-coded command with six items, "plain" the plain command with five, and
// "none" the plain command with no items.
const TReasonsCase kReasonForms[] = {
    {"unicode", "SET_VC_REASONS_UNICODE", 6},
    {"plain", "SET_VC_REASONS", 5},
    {"none", "SET_VC_REASONS", 0},
};

class ReasonFormTest : public testing::TestWithParam<TReasonsCase> {};

TEST_P(ReasonFormTest, SendsTheListInItsForm) {
  TSimMatch match;
  match.Reasons = GetParam().Form;
  const TRVMessage reasons = Decoded(StateBuilder::ChallengeReasons(match));
  EXPECT_EQ(reasons.Command, GetParam().Command);
  // Only the unicode command is hex-decoded before splitting; the plain list is split as sent.
  const std::string list = reasons.Command == "SET_VC_REASONS_UNICODE"
                               ? DecodeHexUnicode(reasons.Content1)
                               : reasons.Content1;
  EXPECT_EQ(SplitKeepEmpty(DropTrailingSemicolon(list), ';').size(), GetParam().Reasons) << list;
  // Both forms must go out as ASCII bytes.
  for (unsigned char c : reasons.Content1) EXPECT_LT(c, 0x80);
}

INSTANTIATE_TEST_SUITE_P(Forms, ReasonFormTest, testing::ValuesIn(kReasonForms),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Form); });

struct TSubstitutionCase {
  const char* Name;
  bool SetStarted;
  std::vector<std::pair<std::string, std::string>> Before;  // done first
  // Passed alike to every Before substitution.
  bool BeforeExceptional;
  const char* In;
  const char* Out;
  const char* Refusal;  // part of why; empty: allowed
};

void PrintTo(const TSubstitutionCase& c, std::ostream* out) { *out << c.Name; }

// Home team: line-up 4 7 9 10 12 1, libero 13; foreign players 3 5 8 11 on the bench; at least
// three nationals among the six.
const TSubstitutionCase kSubstitutions[] = {
    {"EmptyLeavingNumberBeforeTheFirstSet", false, {}, false, "5", "", "unknown"},
    {"EmptyEnteringNumberBeforeTheFirstSet", false, {}, false, "", "4", "unknown"},
    {"NobodyOnCourtBeforeTheFirstSet", false, {}, false, "3", "4", "not on court"},
    {"Regular", true, {}, false, "3", "4", ""},
    {"EmptyLeavingNumber", true, {}, false, "5", "", "unknown"},
    {"SamePlayer", true, {}, false, "4", "4", "unknown"},
    {"UnknownPlayer", true, {}, false, "99", "4", "unknown"},
    {"Libero", true, {}, false, "13", "4", "liberi"},
    {"EnteringPlayerOnCourt", true, {}, false, "9", "4", "on court already"},
    {"LeavingPlayerOnTheBench", true, {}, false, "3", "5", "not on court"},
    {"FourthForeignPlayer", true, {{"3", "4"}, {"5", "9"}, {"8", "10"}}, false, "11", "12", "national"},
    {"ThirdForeignPlayer", true, {{"3", "4"}, {"5", "9"}}, false, "8", "10", ""},
    {"BackForThePartner", true, {{"3", "4"}}, false, "4", "3", ""},
    {"BackForAnotherPlayer", true, {{"3", "4"}}, false, "4", "9", "only come back for 3"},
    {"SubstituteLeavesForAnotherPlayer", true, {{"3", "4"}}, false, "5", "3", "only leave for 4"},
    {"PairUsedTwice", true, {{"3", "4"}, {"4", "3"}}, false, "3", "4", "twice"},
    {"AfterAnExceptionalSubstitution", true, {{"3", "4"}}, true, "4", "3", "exceptional"},
};

class SubstitutionRuleTest : public testing::TestWithParam<TSubstitutionCase> {};

// The rotation and substitution count are saved before the tested call. On success, the entering
// player takes the leaving player's position and the count rises by one. On refusal, why names the
// cause and both stay unchanged.
TEST_P(SubstitutionRuleTest, IsAppliedOrRefusedWithItsReason) {
  const TSubstitutionCase& c = GetParam();
  TSimMatch match;
  if (c.SetStarted) match.StartSet();
  std::string why;
  // A failing preparatory substitution stops the case, since the tested call would then start from
  // another state.
  for (const auto& [in, out] : c.Before)
    ASSERT_TRUE(match.Substitute(0, in, out, c.BeforeExceptional, why)) << why;
  const auto rotation = match.Teams[0].Rotation;
  const int used = match.Teams[0].SubsUsed;
  // Cleared so the reason checked below comes only from the tested call.
  why.clear();
  const bool done = match.Substitute(0, c.In, c.Out, false, why);
  // The call must succeed exactly when Refusal is empty, checked through its first character.
  EXPECT_EQ(done, *c.Refusal == '\0') << why;
  if (done) {
    // Positions are 1-based: Out at index 2 of the old rotation means In must now stand at
    // position 3.
    EXPECT_EQ(match.Teams[0].PositionOf(c.In), std::find(rotation.begin(), rotation.end(), c.Out) -
                                                   rotation.begin() + 1);
    EXPECT_EQ(match.Teams[0].SubsUsed, used + 1);
  } else {
    EXPECT_NE(why.find(c.Refusal), std::string::npos) << why;
    EXPECT_EQ(match.Teams[0].Rotation, rotation);
    EXPECT_EQ(match.Teams[0].SubsUsed, used);
  }
}

INSTANTIATE_TEST_SUITE_P(Rules, SubstitutionRuleTest, testing::ValuesIn(kSubstitutions),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// Four foreign players in a line-up are refused with "national" in the reason, and three pass.
// SetStartingSix needs six known, distinct numbers separated by commas. It refuses an empty text,
// five numbers, 99, a repeat, a trailing comma and semicolons. StoredSix keeps "1,4,7,9,10,12"
// through these refusals, and a valid six replaces it.
TEST(SimMatch, LineUpsAndStartingSixesAreChecked) {
  TSimMatch match;
  std::string why;
  EXPECT_FALSE(match.SetLineUp(0, {"3", "5", "8", "11", "1", "4"}, why));  // four foreign
  EXPECT_NE(why.find("national"), std::string::npos) << why;
  EXPECT_TRUE(match.SetLineUp(0, {"3", "5", "8", "1", "4", "7"}, why)) << why;
  EXPECT_TRUE(match.SetLineUp(1, {"20", "16", "18", "19", "3", "5"}, why)) << why;  // 20 is under
  for (const char* bad : {"", "1,4,7,9,10", "1,4,7,9,10,99", "1,1,4,7,9,10", "1,4,7,9,10,12,",
                          "1;4;7;9;10;12"})
    EXPECT_FALSE(match.SetStartingSix(0, bad, why)) << bad;
  EXPECT_EQ(match.Teams[0].StoredSix, "1,4,7,9,10,12");
  EXPECT_TRUE(match.SetStartingSix(0, "3,4,7,9,10,12", why)) << why;
  EXPECT_EQ(match.Teams[0].StoredSix, "3,4,7,9,10,12");
}

}  // namespace
