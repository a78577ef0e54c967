/*
 * Tests the referee screen's helpers, all given their inputs as arguments. FormatSeconds gives the
 * clock text and SetToRoman the set numeral, while TeamColorToARGB converts server colours. Also
 * covered are IsLiberoCaptain, ChallengeOrder's place-and-gap text, NationalitiesList's per-row
 * codes and the bench functions. The bench functions return references to the global MatchTeamSX
 * or MatchTeamDX, so their checks compare addresses.
 */
#include "referee/RefereeRules.h"

#include <gtest/gtest.h>

#include "RefereeFixture.h"
#include "model/MatchState.h"

namespace referee_test {
namespace {

// Each test program registers the fixture's log environment once; the header only defines it.
[[maybe_unused]] testing::Environment* const kLogFolder =
    testing::AddGlobalTestEnvironment(new TLogFolder);

struct TSecondsCase {
  std::int64_t Seconds;
  const char* Text;
};

class FormatSecondsTest : public testing::TestWithParam<TSecondsCase> {};

TEST_P(FormatSecondsTest, GivesTheClockText) {
  EXPECT_EQ(FormatSeconds(GetParam().Seconds), GetParam().Text);
}

// Under a minute the text is the seconds followed by two apostrophes. From 60 on it is minutes, a
// space and two-digit seconds. Negative values stay in plain seconds. The largest int32 gives
// 35791394 minutes and 7 seconds, since 35791394 × 60 = 2147483640.
const TSecondsCase kSecondsCases[] = {
    {0, "0''"},         {45, "45''"},          {59, "59''"},
    {60, "1' 00''"},    {65, "1' 05''"},       {75, "1' 15''"},
    {610, "10' 10''"},  {-5, "-5''"},          {-600, "-600''"},
    {2147483647, "35791394' 07''"},
};
INSTANTIATE_TEST_SUITE_P(Edges, FormatSecondsTest, testing::ValuesIn(kSecondsCases));

// Sets 1 to 5 map to numerals, and an empty or non-numeric text gives I. Numbers outside 1 to 5,
// including one too large for 32 bits, give an empty string.
TEST(SetToRomanTest, GivesTheSetNumeral) {
  const std::pair<const char*, const char*> cases[] = {
      {"1", "I"}, {"2", "II"}, {"3", "III"}, {"4", "IV"}, {"5", "V"},
      {"", "I"},  {"abc", "I"}, {"6", ""},   {"0", ""},   {"-1", ""}, {"99999999999", ""},
  };
  for (const auto& [set, roman] : cases) EXPECT_EQ(SetToRoman(set), roman) << set;
}

// The lowest and third bytes swap and the top byte is forced to 0xFF, so 0x00123456 becomes
// 0xFF563412 and a top byte of 0x80 is replaced.
TEST(TeamColorToARGBTest, ExchangesRedAndBlueAndForcesOpacity) {
  const std::pair<std::uint32_t, std::uint32_t> cases[] = {
      {0x000000FFu, 0xFFFF0000u},
      {0x00123456u, 0xFF563412u},
      {0xFFFFFFFFu, 0xFFFFFFFFu},
      {0x80FF0000u, 0xFF0000FFu},
  };
  for (const auto& [server, argb] : cases) {
    EXPECT_EQ(TeamColorToARGB(static_cast<std::int32_t>(server)), argb) << std::hex << server;
  }
}

// When a number appears twice, the later entry's role decides, so adding a non-captain copy of 7
// turns the answer false.
TEST(IsLiberoCaptainTest, TheLastEntryWithTheNumberDecides) {
  TMatchTeam team = newMatchTeam();
  TMatchPlayer libero = newPlayer("7");
  libero.RoleType = rtLibero1Captain;
  team.addLibero(libero);
  EXPECT_TRUE(IsLiberoCaptain(team, "7"));
  EXPECT_FALSE(IsLiberoCaptain(team, "8"));
  libero.RoleType = rtLibero1;
  team.addLibero(libero);
  EXPECT_FALSE(IsLiberoCaptain(team, "7"));
}

struct TOrderCase {
  const char* Name;
  double Other;
  double Own;
  std::int32_t Order;
  const char* Text;
  int FontSize;
  bool First;
};

class ChallengeOrderTest : public testing::TestWithParam<TOrderCase> {};

TEST_P(ChallengeOrderTest, ShowsThePlaceAndTheGap) {
  const TOrderCase& c = GetParam();
  const TChallengeOrder order = ChallengeOrder(c.Other, c.Own, c.Order);
  EXPECT_EQ(order.Text, c.Text);
  EXPECT_EQ(order.FontSize, c.FontSize);
  EXPECT_EQ(order.First, c.First);
}

// Place 1 shows 1# at size 42. In second place, a gap under a second shows in msec at size 24, and
// a larger gap shows in whole seconds at size 32, so 3400 ms reads 3sec. A tie shows no gap at
// size 24. An unknown other time, a gap beyond a day or NaN shows no gap at size 32.
const TOrderCase kOrderCases[] = {
    {"FirstOfTwo", 1'700'000'000'350.0, 1'700'000'000'000.0, 1, "1#", 42, true},
    {"SecondBy350ms", 1'700'000'000'000.0, 1'700'000'000'350.0, 2, "2# (350msec)", 24, false},
    {"SecondBy3400ms", 1'700'000'000'000.0, 1'700'000'003'400.0, 2, "2# (3sec)", 32, false},
    {"SameMillisecond", 1'700'000'000'000.0, 1'700'000'000'000.0, 2, "2#", 24, false},
    {"OtherTimeUnknown", 0, 1'700'000'000'000.0, 2, "2#", 32, false},
    {"GapBeyondADay", 1e300, 1.0, 2, "2#", 32, false},
    {"NotANumber", std::numeric_limits<double>::quiet_NaN(), 1.0, 2, "2#", 32, false},
};
INSTANTIATE_TEST_SUITE_P(Cases, ChallengeOrderTest, testing::ValuesIn(kOrderCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// Rows are split on vertical tabs. Each row gives codes for its second and third numbers: F for a
// foreign player, U for a foreign player who is also under, and N for a plain, unknown or empty
// number. A short row leaves an empty entry, and a trailing vertical tab adds none.
TEST(NationalitiesListTest, OnePairOfCodesPerRequestRow) {
  std::vector<TMatchPlayer> players;
  TMatchPlayer foreign = newPlayer("12");
  foreign.foreign = true;
  TMatchPlayer under = newPlayer("3");
  under.foreign = true;
  under.under = true;
  players = {foreign, under, newPlayer("5")};
  const std::pair<std::string, std::string> cases[] = {
      {"S;12;5;", "F;N"},
      {"S;12;5;\vS;3;9;", "F;N\vU;N"},
      {"S;12;5;\v", "F;N"},
      // A short row keeps its place, so the next row's codes stay beside it.
      {"S;12\vS;5;3;", "\vN;U"},
      {"C;7;", "N;N"},
      {"", ""},
  };
  for (const auto& [list, codes] : cases) EXPECT_EQ(NationalitiesList(list, players), codes);
}

// Campo_Invertito swaps which global team each bench returns. Loc_Campo_Invertito leaves the
// benches unchanged, and with both flags set IsDisplayInverted is false.
TEST(BenchTeamTest, TheLeftBenchHasTeamTwoOnASwitchedCourt) {
  TSettings settings;
  EXPECT_EQ(&LeftBenchTeam(settings), &MatchTeamSX);
  EXPECT_EQ(&RightBenchTeam(settings), &MatchTeamDX);
  settings.Campo_Invertito = true;
  EXPECT_EQ(&LeftBenchTeam(settings), &MatchTeamDX);
  EXPECT_EQ(&RightBenchTeam(settings), &MatchTeamSX);
  // The local switch moves the drawing, not the benches.
  settings.Loc_Campo_Invertito = true;
  EXPECT_FALSE(IsDisplayInverted(settings));
  EXPECT_EQ(&LeftBenchTeam(settings), &MatchTeamDX);
}

}  // namespace
}  // namespace referee_test
