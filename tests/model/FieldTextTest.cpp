#include "model/FieldText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct TSplitCase {
  std::string text;
  char separator;
  std::vector<std::string> pieces;
};

class SplitKeepEmptyTest : public testing::TestWithParam<TSplitCase> {};

TEST_P(SplitKeepEmptyTest, KeepsEmptyPieces) {
  EXPECT_EQ(SplitKeepEmpty(GetParam().text, GetParam().separator), GetParam().pieces);
}

const TSplitCase kSplitCases[] = {
    {"", ';', {}},
    {";", ';', {"", ""}},
    {"a;;b", ';', {"a", "", "b"}},
    {"a;", ';', {"a", ""}},
    {";a", ';', {"", "a"}},
    {"abc", ';', {"abc"}},
    {"1;2\v3;4\v", '\v', {"1;2", "3;4", ""}},
    {std::string("a\0b;c", 5), ';', {std::string("a\0b", 3), "c"}},
};
INSTANTIATE_TEST_SUITE_P(Texts, SplitKeepEmptyTest, testing::ValuesIn(kSplitCases));

struct TIntegerCase {
  std::string text;
  std::int32_t expected;
};

class ReadIntegerTest : public testing::TestWithParam<TIntegerCase> {};

TEST_P(ReadIntegerTest, TakesDecimalIntegersOnly) {
  EXPECT_EQ(ReadInteger(GetParam().text, -7), GetParam().expected);
}

const TIntegerCase kIntegerCases[] = {
    {"0", 0},
    {"42", 42},
    {"-1", -1},
    {"+5", 5},
    {"007", 7},
    {"2147483647", std::numeric_limits<std::int32_t>::max()},
    {"-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"2147483648", -7},
    {"-2147483649", -7},
    {"99999999999999999999999999999", -7},
    {"", -7},
    {"-", -7},
    {"+", -7},
    {"abc", -7},
    {"12a", -7},
    {" 12", -7},
    {"12 ", -7},
    {"1.5", -7},
    {"1e3", -7},
    {"$1F", -7},
    {"0x1F", -7},
    {"--1", -7},
    {std::string("1\0", 2), -7},
};
INSTANTIATE_TEST_SUITE_P(Texts, ReadIntegerTest, testing::ValuesIn(kIntegerCases));

struct TBooleanCase {
  std::string text;
  bool whenDefaultFalse;
  bool whenDefaultTrue;
};

class GeneralBooleanTest : public testing::TestWithParam<TBooleanCase> {};

TEST_P(GeneralBooleanTest, ReadsNumbersAndWords) {
  EXPECT_EQ(GeneralBoolean(GetParam().text, false), GetParam().whenDefaultFalse);
  EXPECT_EQ(GeneralBoolean(GetParam().text, true), GetParam().whenDefaultTrue);
}

const TBooleanCase kBooleanCases[] = {
    {"-1", true, true},
    {"1", true, true},
    {"42", true, true},
    {"99999999999999999999999", true, true},
    {"0", false, false},
    {"000", false, false},
    {"-0", false, false},
    {"true", true, true},
    {"TRUE", true, true},
    {"TrUe", true, true},
    {"false", false, false},
    {"FALSE", false, false},
    {"", false, true},
    {"yes", false, true},
    {"S", false, true},
    {" 1", false, true},
    {"truex", false, true},
    {"0.5", true, true},
    {".5", true, true},
    {"-2.5e3", true, true},
    {"0.0", false, false},
    {"1,5", false, true},
    {"1e999", false, true},
    {"inf", false, true},
    {"nan", false, true},
    {"+-1", false, true},
};
INSTANTIATE_TEST_SUITE_P(Texts, GeneralBooleanTest, testing::ValuesIn(kBooleanCases));

TEST(FieldText, FixedBooleanSpellings) {
  EXPECT_TRUE(IsTrueMinusOne("-1"));
  EXPECT_FALSE(IsTrueMinusOne("1"));
  EXPECT_FALSE(IsTrueMinusOne("-1 "));
  EXPECT_TRUE(IsTrueText("true"));
  EXPECT_FALSE(IsTrueText("True"));
  EXPECT_FALSE(IsTrueText("-1"));
  EXPECT_TRUE(IsTrueS("S"));
  EXPECT_TRUE(IsTrueS("s"));
  EXPECT_FALSE(IsTrueS("SI"));
  EXPECT_FALSE(IsTrueS(""));
}

TEST(FieldText, DropTrailingSemicolonRemovesOneOnly) {
  EXPECT_EQ(DropTrailingSemicolon(""), "");
  EXPECT_EQ(DropTrailingSemicolon(";"), "");
  EXPECT_EQ(DropTrailingSemicolon("a;b;"), "a;b");
  EXPECT_EQ(DropTrailingSemicolon("a;;"), "a;");
  EXPECT_EQ(DropTrailingSemicolon("a;b"), "a;b");
}

TEST(FieldText, TrimRemovesBlanksAndControlsAtBothEnds) {
  EXPECT_EQ(Trim(""), "");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(Trim("4-9, 3-5, "), "4-9, 3-5,");
  EXPECT_EQ(Trim(std::string("\0x\0", 3)), "x");
  EXPECT_EQ(Trim("\xC3\xA8"), "\xC3\xA8");  // bytes of UTF-8 text are kept
}

}  // namespace
