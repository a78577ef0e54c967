/*
 * Tests the rule limiting foreign players on court. It covers how a number maps to a nationality
 * code, how substitutions change the foreign count, and when the rule applies with which minimum
 * of nationals. It also covers how the libero on court is found and judged, and how CountForeign
 * combines these into a shown count and a broken flag. Several functions read the shared
 * MatchTeamSX, MatchTeamDX and Settings, so the ForeignRuleTest fixture resets them around each
 * test. Team 1 means MatchTeamSX and team 2 MatchTeamDX.
 */
#include "model/ForeignRule.h"

#include <gtest/gtest.h>

#include <limits>

#include "model/MatchState.h"

namespace {

// Builds a player with newPlayer and then sets the flags. The default position 0 is what the
// on-court test treats as the bench.
TMatchPlayer Player(const std::string& number, bool foreign, bool under = false,
                    std::int32_t position = 0) {
  TMatchPlayer player = newPlayer(number);
  player.foreign = foreign;
  player.under = under;
  player.position_on_court = position;
  return player;
}

// Substitution in which num_in enters and num_out leaves.
TSubstitution Sub(const std::string& in, const std::string& out) {
  TSubstitution sub = newSubstitution();
  sub.num_in = in;
  sub.num_out = out;
  return sub;
}

// 1 national, 2 foreign, 3 under, 4 under and foreign, "" a foreign player with an empty number.
const std::vector<TMatchPlayer> kList = {
    Player("1", false), Player("2", true), Player("3", false, true),
    Player("4", true, true), Player("", true),
};

class ForeignRuleTest : public testing::Test {
 protected:
  // Resetting on both sides matters because tests write to the global team lists and Settings,
  // which later tests would otherwise see.
  void SetUp() override { ResetMatchState(); }
  void TearDown() override { ResetMatchState(); }
};

struct TCodeCase {
  const char* name;
  std::vector<TMatchPlayer> list;
  std::string number;
  std::string code;
};
void PrintTo(const TCodeCase& c, std::ostream* out) { *out << c.name; }

class NationalityCodeTest : public testing::TestWithParam<TCodeCase> {};

TEST_P(NationalityCodeTest, Codes) {
  EXPECT_EQ(NationalityCode(GetParam().list, GetParam().number), GetParam().code);
}

// U takes precedence over F, numbers match only as identical strings, an unknown number is N, and
// with duplicate numbers the first entry decides.
const TCodeCase kCodeCases[] = {
    {"National", kList, "1", "N"},
    {"Foreign", kList, "2", "F"},
    {"Under", kList, "3", "U"},
    {"UnderWinsOverForeign", kList, "4", "U"},
    {"NotInList", kList, "99", "N"},
    {"EmptyListIsNational", {}, "2", "N"},
    {"NumbersCompareExactly", kList, "02", "N"},
    {"TrailingSpaceIsAnotherNumber", kList, "2 ", "N"},
    {"EmptyNumberIsLookedUpToo", kList, "", "F"},
    {"DuplicateNumberFirstDecides", {Player("7", true), Player("7", false)}, "7", "F"},
};
INSTANTIATE_TEST_SUITE_P(Players, NationalityCodeTest, testing::ValuesIn(kCodeCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct TCountCase {
  const char* name;
  std::vector<TSubstitution> subs;
  std::int32_t start;
  std::int32_t expected;
};
void PrintTo(const TCountCase& c, std::ostream* out) { *out << c.name; }

class ForeignCountAfterSubsTest : public testing::TestWithParam<TCountCase> {};

TEST_P(ForeignCountAfterSubsTest, Counts) {
  EXPECT_EQ(ForeignCountAfterSubs(kList, GetParam().subs, GetParam().start), GetParam().expected);
}

// Each case adds one per non-under foreign player coming in and subtracts one per non-under
// foreign player going out. For SeveralSubstitutions, 0 becomes 1 (2 in), then 2 (the empty,
// foreign number in, with under 3 out), then back to 1 (2 out). The result may go below zero.
const TCountCase kCountCases[] = {
    {"NoSubstitutions", {}, 2, 2},
    {"ForeignIn", {Sub("2", "1")}, 1, 2},
    {"ForeignOut", {Sub("1", "2")}, 1, 0},
    {"ForeignForForeign", {Sub("2", "2")}, 3, 3},
    {"UnderForeignInIsNotCounted", {Sub("4", "1")}, 1, 1},
    {"UnderForeignOutIsNotCounted", {Sub("1", "4")}, 1, 1},
    {"UnknownPlayersAreNational", {Sub("88", "99")}, 1, 1},
    {"SeveralSubstitutions", {Sub("2", "1"), Sub("", "3"), Sub("1", "2")}, 0, 1},
    {"BelowZeroIsKept", {Sub("1", "2"), Sub("3", "2")}, 0, -2},
};
INSTANTIATE_TEST_SUITE_P(Substitutions, ForeignCountAfterSubsTest, testing::ValuesIn(kCountCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct TMinimumCase {
  const char* name;
  std::int32_t foreignCount;
  std::int32_t minimum;
  bool liberoForeign;
  bool below;
};
void PrintTo(const TMinimumCase& c, std::ostream* out) { *out << c.name; }

class NationalsBelowMinimumTest : public testing::TestWithParam<TMinimumCase> {};

TEST_P(NationalsBelowMinimumTest, ComparesNationalsWithTheMinimum) {
  const TMinimumCase& c = GetParam();
  EXPECT_EQ(NationalsBelowMinimum(c.foreignCount, c.minimum, c.liberoForeign), c.below);
}

// These extremes check that the arithmetic wraps neither with kMax foreign players nor with kMin
// and the largest minimum.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// The rows fit nationals = 6, plus 1 when the libero is foreign, minus foreignCount, then compared
// with the minimum. For WorkedExampleHolds, 7 - 3 = 4 meets 4; for WorkedExampleBroken, 7 - 4 = 3
// falls below.
const TMinimumCase kMinimumCases[] = {
    {"MinimumZeroSixForeign", 6, 0, false, false},
    {"MinimumZeroSevenForeignWithLibero", 7, 0, true, false},
    {"MinimumZeroSevenForeignWithoutLibero", 7, 0, false, true},
    {"AtMinimum", 2, 4, false, false},
    {"OneBelowMinimum", 3, 4, false, true},
    // Minimums 3 and 4, foreign libero, 2 foreign in the six: the counter shows 3.
    {"WorkedExampleHolds", 3, 4, true, false},
    {"WorkedExampleBroken", 4, 4, true, true},
    {"NegativeCount", -5, 6, false, false},
    {"HugeCountDoesNotOverflow", kMax, 1, true, true},
    {"LowestCountDoesNotOverflow", kMin, kMax, false, false},
};
INSTANTIATE_TEST_SUITE_P(Limits, NationalsBelowMinimumTest, testing::ValuesIn(kMinimumCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(ForeignRuleTest, ActiveOnlyWithBothMinimumsAboveZero) {
  struct {
    std::int32_t without, withLibero;
    bool active;
  } const cases[] = {{0, 0, false}, {3, 0, false}, {0, 4, false}, {-1, 4, false}, {3, 4, true}};
  // The rule is active only when both minimums are above zero; a negative one counts as off.
  for (const auto& c : cases) {
    TSettings settings;
    settings.MinNationalWithoutLibero = c.without;
    settings.MinNationalWithLiberoNational = c.withLibero;
    EXPECT_EQ(ForeignRuleActive(settings), c.active) << c.without << "/" << c.withLibero;
  }
}

TEST_F(ForeignRuleTest, EffectiveMinimumFollowsTheLiberoOnCourt) {
  TSettings settings;
  settings.MinNationalWithoutLibero = 3;
  settings.MinNationalWithLiberoNational = 4;
  // false selects MinNationalWithoutLibero, and true selects MinNationalWithLiberoNational.
  EXPECT_EQ(EffectiveNationalMinimum(settings, false), 3);
  EXPECT_EQ(EffectiveNationalMinimum(settings, true), 4);
}

TEST_F(ForeignRuleTest, LiberoOnCourtIsTheFirstReplacedPlayersLibero) {
  std::vector<TMatchPlayer> list = {Player("1", false), Player("2", false), Player("3", false)};
  EXPECT_EQ(LiberoOnCourtNumber(list), "");
  EXPECT_EQ(LiberoOnCourtNumber({}), "");
  // The first player in list order flagged as replaced by a libero supplies the number, so 12 wins
  // over 13.
  list[1].SubsByLibero = true;
  list[1].SubsByLiberoNumber = "12";
  list[2].SubsByLibero = true;
  list[2].SubsByLiberoNumber = "13";
  EXPECT_EQ(LiberoOnCourtNumber(list), "12");
  // A stale libero number on a player no longer replaced does not count.
  list[1].SubsByLibero = false;
  EXPECT_EQ(LiberoOnCourtNumber(list), "13");
}

TEST_F(ForeignRuleTest, LiberoLookupsReadTheRightTeam) {
  MatchTeamSX.LiberiList = {Player("12", true), Player("13", false)};
  MatchTeamDX.LiberiList = {Player("12", false), Player("14", true), Player("14", false)};

  // Any other team number, or an empty or unknown player number, gives false. With the duplicate
  // 14, the first entry decides.
  EXPECT_TRUE(LiberoForeignByNumber(1, "12"));
  EXPECT_FALSE(LiberoForeignByNumber(2, "12"));
  EXPECT_TRUE(LiberoForeignByNumber(2, "14"));  // first match decides
  EXPECT_FALSE(LiberoForeignByNumber(1, ""));
  EXPECT_FALSE(LiberoForeignByNumber(1, "99"));
  EXPECT_FALSE(LiberoForeignByNumber(0, "12"));
  EXPECT_FALSE(LiberoForeignByNumber(3, "14"));

  // The own team: left bench on a straight court is team 1; switched, team 2.
  Settings.Team_Position = 0;
  Settings.Campo_Invertito = false;
  EXPECT_TRUE(IsLiberoForeign("12"));
  EXPECT_FALSE(IsLiberoForeign("14"));
  // Switching the court makes the own team MatchTeamDX, so the answers for 12 and 14 swap.
  Settings.Campo_Invertito = true;
  EXPECT_FALSE(IsLiberoForeign("12"));
  EXPECT_TRUE(IsLiberoForeign("14"));
  EXPECT_FALSE(IsLiberoForeign(""));
}

TEST_F(ForeignRuleTest, TeamHasForeignLiberoBySeparateOrSharedNationality) {
  MatchTeamSX.LiberiList = {Player("12", false), Player("13", true)};
  MatchTeamDX.LiberiList = {Player("12", false)};

  Settings.SepareNationanlity_Liberi = true;
  // With separate nationality, the libero's own flag decides.
  EXPECT_FALSE(TeamHasForeignLibero(1, "12"));
  EXPECT_TRUE(TeamHasForeignLibero(1, "13"));
  EXPECT_FALSE(TeamHasForeignLibero(1, ""));

  Settings.SepareNationanlity_Liberi = false;
  // With shared nationality, 12 counts as foreign although its own flag is national. The rows fit
  // a rule that any foreign libero in the team makes each of its liberi count, so team 2, with
  // none, gives false.
  EXPECT_TRUE(TeamHasForeignLibero(1, "12"));
  EXPECT_FALSE(TeamHasForeignLibero(1, "")) << "no libero on court is a national libero";
  EXPECT_FALSE(TeamHasForeignLibero(1, "99")) << "not one of the team's liberi";
  EXPECT_FALSE(TeamHasForeignLibero(2, "12"));
  EXPECT_FALSE(TeamHasForeignLibero(7, "13"));
}

TEST_F(ForeignRuleTest, ForeignOnCourtCountsPlacedForeignPlayersOfEachTeam) {
  MatchTeamSX.PlayerList = {
      Player("1", true, false, 1),  Player("2", true, true, 2),   // an under never counts
      Player("6", true, false, 4),
      Player("3", false, false, 3), Player("4", true, false, 0),  // on the bench
      Player("5", true, false, -1),                               // rotated off
  };
  MatchTeamDX.PlayerList = {Player("1", true, false, 6)};
  // Only players with a position above zero who are foreign and not under count, so the left team
  // counts 1 and 6.
  EXPECT_EQ(ForeignOnCourtSX(), 2);
  EXPECT_EQ(ForeignOnCourtDX(), 1);
  // Given numbers are looked up directly: 1 and 6 count, 2 is under, 3 is national and 99 is
  // absent.
  EXPECT_EQ(ForeignAmong(MatchTeamSX.PlayerList, {"1", "2", "3", "6", "99"}), 2);
  MatchTeamDX.PlayerList.clear();
  EXPECT_EQ(ForeignOnCourtDX(), 0);
}

// The count a screen shows and the test of the limit, worked through the foreign libero.
struct TShownCountCase {
  const char* Name;
  std::int32_t Six;
  bool LiberoForeign;
  std::int32_t Count;
  std::int32_t Minimum;
  bool Broken;
};

class CountForeignTest : public ::testing::TestWithParam<TShownCountCase> {};

TEST_P(CountForeignTest, CountMinimumAndLimit) {
  TSettings settings;
  settings.MinNationalWithoutLibero = 3;
  settings.MinNationalWithLiberoNational = 4;
  const TShownCountCase& c = GetParam();
  // Count is the six's foreign count plus one for a foreign libero. Minimum is 4 with a foreign
  // libero and 3 otherwise.
  const TForeignCount result = CountForeign(settings, c.Six, c.LiberoForeign);
  EXPECT_EQ(result.Count, c.Count);
  EXPECT_EQ(result.Minimum, c.Minimum);
  EXPECT_EQ(result.Broken, c.Broken);
}

// For TwoForeignForeignLibero, 2 + 1 = 3 is shown against minimum 4, and 7 - 3 = 4 nationals means
// not broken. One more foreign player leaves 3 nationals, below 4.
const TShownCountCase kShownCountCases[] = {
    {"ThreeForeignNationalLibero", 3, false, 3, 3, false},
    {"FourForeignNationalLibero", 4, false, 4, 3, true},
    {"TwoForeignForeignLibero", 2, true, 3, 4, false},
    {"ThreeForeignForeignLibero", 3, true, 4, 4, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, CountForeignTest, ::testing::ValuesIn(kShownCountCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

}  // namespace
