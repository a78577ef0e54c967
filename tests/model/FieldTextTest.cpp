/*
 * Tests the text helpers used to read fields. They cover splitting on a separator with empty
 * pieces kept, strict reading of 32-bit decimal integers with a fallback, and reading booleans
 * from numbers or words with a default. They also cover fixed spellings of true, dropping one
 * trailing semicolon, and trimming. Each parameterized table holds a label, an input and the
 * expected result. Only the label is printed and used as the test name, so inputs with NUL or
 * control bytes still give readable names.
 */
#include "model/FieldText.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct TSplitCase {
  const char* name;
  std::string text;
  char separator;
  std::vector<std::string> pieces;
};

void PrintTo(const TSplitCase& c, std::ostream* out) { *out << c.name; }

class SplitKeepEmptyTest : public testing::TestWithParam<TSplitCase> {};

TEST_P(SplitKeepEmptyTest, KeepsEmptyPieces) {
  EXPECT_EQ(SplitKeepEmpty(GetParam().text, GetParam().separator), GetParam().pieces);
}

// An empty text gives no pieces; otherwise n separators give n + 1 pieces, empty ones included.
// Other bytes, such as NUL, or ';' when it is not the separator, stay inside the pieces.
const TSplitCase kSplitCases[] = {
    {"Empty", "", ';', {}},
    {"SeparatorOnly", ";", ';', {"", ""}},
    {"EmptyMiddle", "a;;b", ';', {"a", "", "b"}},
    {"TrailingSeparator", "a;", ';', {"a", ""}},
    {"LeadingSeparator", ";a", ';', {"", "a"}},
    {"NoSeparator", "abc", ';', {"abc"}},
    {"VerticalTab", "1;2\v3;4\v", '\v', {"1;2", "3;4", ""}},
    {"NulByte", std::string("a\0b;c", 5), ';', {std::string("a\0b", 3), "c"}},
};
INSTANTIATE_TEST_SUITE_P(Texts, SplitKeepEmptyTest, testing::ValuesIn(kSplitCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct TIntegerCase {
  const char* name;
  std::string text;
  std::int32_t expected;
};

void PrintTo(const TIntegerCase& c, std::ostream* out) { *out << c.name; }

class ReadIntegerTest : public testing::TestWithParam<TIntegerCase> {};

TEST_P(ReadIntegerTest, TakesDecimalIntegersOnly) {
  // -7 is the fallback, and no valid case expects -7, so any rejection shows up as that value.
  EXPECT_EQ(ReadInteger(GetParam().text, -7), GetParam().expected);
}

// Only an optional sign followed by decimal digits within the int32 range is read. Blanks,
// decimals, exponents, both hex spellings, a double sign and even a trailing NUL fall back.
const TIntegerCase kIntegerCases[] = {
    {"Zero", "0", 0},
    {"Positive", "42", 42},
    {"Negative", "-1", -1},
    {"PlusSign", "+5", 5},
    {"LeadingZeros", "007", 7},
    {"Max", "2147483647", std::numeric_limits<std::int32_t>::max()},
    {"Min", "-2147483648", std::numeric_limits<std::int32_t>::min()},
    {"AboveMax", "2147483648", -7},
    {"BelowMin", "-2147483649", -7},
    {"FarTooLong", "99999999999999999999999999999", -7},
    {"Empty", "", -7},
    {"MinusOnly", "-", -7},
    {"PlusOnly", "+", -7},
    {"Letters", "abc", -7},
    {"TrailingLetter", "12a", -7},
    {"LeadingBlank", " 12", -7},
    {"TrailingBlank", "12 ", -7},
    {"Decimal", "1.5", -7},
    {"Exponent", "1e3", -7},
    {"PascalHex", "$1F", -7},
    {"CHex", "0x1F", -7},
    {"DoubleMinus", "--1", -7},
    {"TrailingNul", std::string("1\0", 2), -7},
};
INSTANTIATE_TEST_SUITE_P(Texts, ReadIntegerTest, testing::ValuesIn(kIntegerCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Each input is read with both defaults. A recognised value gives equal columns, while a fallback
// gives false then true.
struct TBooleanCase {
  const char* name;
  std::string text;
  bool whenDefaultFalse;
  bool whenDefaultTrue;
};

void PrintTo(const TBooleanCase& c, std::ostream* out) { *out << c.name; }

class GeneralBooleanTest : public testing::TestWithParam<TBooleanCase> {};

TEST_P(GeneralBooleanTest, ReadsNumbersAndWords) {
  EXPECT_EQ(GeneralBoolean(GetParam().text, false), GetParam().whenDefaultFalse);
  EXPECT_EQ(GeneralBoolean(GetParam().text, true), GetParam().whenDefaultTrue);
}

// A number with a point, sign or exponent counts as true unless it is zero, and true or false are
// read in any case. A comma decimal, overflow, inf, nan, a leading blank, two signs or a tail
// after the word give the default.
const TBooleanCase kBooleanCases[] = {
    {"MinusOne", "-1", true, true},
    {"One", "1", true, true},
    {"FortyTwo", "42", true, true},
    {"HugeNumber", "99999999999999999999999", true, true},
    {"Zero", "0", false, false},
    {"Zeros", "000", false, false},
    {"MinusZero", "-0", false, false},
    {"TrueLower", "true", true, true},
    {"TrueUpper", "TRUE", true, true},
    {"TrueMixed", "TrUe", true, true},
    {"FalseLower", "false", false, false},
    {"FalseUpper", "FALSE", false, false},
    {"Empty", "", false, true},
    {"Yes", "yes", false, true},
    {"LetterS", "S", false, true},
    {"LeadingBlank", " 1", false, true},
    {"TrueWithTail", "truex", false, true},
    {"Half", "0.5", true, true},
    {"HalfNoLeadingZero", ".5", true, true},
    {"NegativeWithExponent", "-2.5e3", true, true},
    {"ZeroDecimal", "0.0", false, false},
    {"DecimalComma", "1,5", false, true},
    {"OutOfRange", "1e999", false, true},
    {"Infinity", "inf", false, true},
    {"NotANumber", "nan", false, true},
    {"TwoSigns", "+-1", false, true},
};
INSTANTIATE_TEST_SUITE_P(Texts, GeneralBooleanTest, testing::ValuesIn(kBooleanCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(FieldText, FixedBooleanSpellings) {
  // Each function accepts one spelling exactly: -1 with no blanks, lower-case true, and S in
  // either case with nothing after it.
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
  // Only one semicolon goes, so a;; keeps one, and text without a trailing semicolon is unchanged.
  EXPECT_EQ(DropTrailingSemicolon(""), "");
  EXPECT_EQ(DropTrailingSemicolon(";"), "");
  EXPECT_EQ(DropTrailingSemicolon("a;b;"), "a;b");
  EXPECT_EQ(DropTrailingSemicolon("a;;"), "a;");
  EXPECT_EQ(DropTrailingSemicolon("a;b"), "a;b");
}

TEST(FieldText, TrimRemovesBlanksAndControlsAtBothEnds) {
  EXPECT_EQ(Trim(""), "");
  EXPECT_EQ(Trim("   "), "");
  // Only the two ends are trimmed: inner blanks stay, as does the comma before the final space in
  // the next case.
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(Trim("4-9, 3-5, "), "4-9, 3-5,");
  // NUL counts as a control and is trimmed, while bytes of 0x80 and above are not treated as
  // blanks.
  EXPECT_EQ(Trim(std::string("\0x\0", 3)), "x");
  EXPECT_EQ(Trim("\xC3\xA8"), "\xC3\xA8");  // bytes of UTF-8 text are kept
}

}  // namespace
