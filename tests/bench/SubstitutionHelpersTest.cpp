/*
 * Tests the helpers that give each prepared substitution pair a colour and that split a recap text
 * into its in and out numbers.
 */
#include "bench/PairColours.h"
#include "bench/SubstitutionRecap.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Builds substitutions that differ only in ColorIndex, so each case depends on that field alone.
std::vector<TSubstitution> WithColours(const std::vector<int>& indexes) {
  std::vector<TSubstitution> prepared;
  for (int index : indexes) {
    TSubstitution substitution = newSubstitution();
    substitution.ColorIndex = index;
    prepared.push_back(substitution);
  }
  return prepared;
}

struct TColourCase {
  const char* Name;
  std::vector<int> Used;
  int NextFree;
  int NextPair;
};

class PairColourIndexTest : public ::testing::TestWithParam<TColourCase> {};

TEST_P(PairColourIndexTest, LowestUnusedIndexThenPlaceInList) {
  const TColourCase& c = GetParam();
  EXPECT_EQ(NextFreeColorIndex(WithColours(c.Used)), c.NextFree);
  EXPECT_EQ(NextPairColourIndex(WithColours(c.Used)), c.NextPair);
}

// NextFreeColorIndex gives the lowest index from 0 to 5 not in use, ignoring out-of-range ones,
// and 0 when all six are taken. NextPairColourIndex agrees while one is free and otherwise gives
// the list size, 6 or 7 here.
const TColourCase kColourCases[] = {
    {"Empty", {}, 0, 0},
    {"FirstTwoUsed", {0, 1}, 2, 2},
    {"GapIsFilledFirst", {0, 2, 1, 4}, 3, 3},
    {"NegativeIgnored", {-1, 0}, 1, 1},
    {"BeyondPaletteIgnored", {7, 0}, 1, 1},
    {"AllSixUsed", {5, 4, 3, 2, 1, 0}, 0, 6},
    {"SevenPairs", {0, 1, 2, 3, 4, 5, 6}, 0, 7},
};

INSTANTIATE_TEST_SUITE_P(Cases, PairColourIndexTest, ::testing::ValuesIn(kColourCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

TEST(PairColourTest, PaletteInOrderRepeatedPastSix) {
  const QRgb palette[] = {0xFF1D94CA, 0xFFC888AA, 0xFF99CC00, 0xFF165614, 0xFF33CCCC, 0xFFFFAAAA};
  // Indexes wrap every six, so 6 gives the first colour; -1 also gives the first.
  for (int index = 0; index < 6; ++index) {
    EXPECT_EQ(PairColour(index), palette[index]) << index;
    EXPECT_EQ(PairColour(index + 6), palette[index]) << index + 6;
  }
  EXPECT_EQ(PairColour(-1), palette[0]);
}

struct TRecapCase {
  const char* Name;
  std::string Recap;
  std::vector<TRecapItem> Items;
};

class RecapItemsTest : public ::testing::TestWithParam<TRecapCase> {};

TEST_P(RecapItemsTest, ItemsSplitAndTrimmed) {
  const TRecapCase& c = GetParam();
  const std::vector<TRecapItem> items = RecapItems(c.Recap);
  ASSERT_EQ(items.size(), c.Items.size());
  EXPECT_EQ(RecapCount(c.Recap), static_cast<int>(c.Items.size()));
  for (std::size_t k = 0; k < items.size(); ++k) {
    EXPECT_EQ(items[k].In, c.Items[k].In) << k;
    EXPECT_EQ(items[k].Out, c.Items[k].Out) << k;
    EXPECT_EQ(items[k].HasDash, c.Items[k].HasDash) << k;
  }
}

// Items split on ';', with spaces trimmed and blank items dropped. In and Out split at the dash,
// and HasDash tells whether one was present, so "4-" has an empty Out yet HasDash true.
const TRecapCase kRecapCases[] = {
    {"Empty", "", {}},
    {"One", "12-7", {{"12", "7", true}}},
    {"TwoTrimmed", " 12 - 7 ; 3-5", {{"12", "7", true}, {"3", "5", true}}},
    {"BlankItemsAreNoItems", "12-7;;3-5;", {{"12", "7", true}, {"3", "5", true}}},
    {"WithoutDash", "abc;4-", {{"abc", "", false}, {"4", "", true}}},
    {"OnlySeparators", " ; ;", {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, RecapItemsTest, ::testing::ValuesIn(kRecapCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

}  // namespace
