/*
 * Tests DecodeHexUnicode, which turns marked text into UTF-8. A text starting with kMark and a
 * width character is read as hex code units of that width, and other text comes back unchanged.
 * The tables cover group widths, surrogate pairs, lone surrogates and leftover digits. They also
 * cover texts returned as they are because they lack the mark or have an odd length, and inputs
 * that must throw THexDecodeError. The last tests show that lengths are counted in characters, not
 * bytes.
 */
#include "model/HexText.h"

#include <gtest/gtest.h>

namespace {

// Marker that must be the first character for the text to be decoded.
const std::string kMark = "\x0F";

struct THexCase {
  const char* name;
  std::string text;
  std::string expected;
};

void PrintTo(const THexCase& c, std::ostream* out) { *out << c.name; }

class DecodeHexUnicodeTest : public testing::TestWithParam<THexCase> {};

// The result is compared byte for byte, so NUL units must survive as bytes.
TEST_P(DecodeHexUnicodeTest, Decodes) { EXPECT_EQ(DecodeHexUnicode(GetParam().text), GetParam().expected); }

// The character after the mark sets the group width, and a non-digit means 2. A surrogate pair
// joins into one character, an unpaired surrogate becomes the three-byte sequence shown, and
// width-1 groups give one byte each.
const THexCase kHexCases[] = {
    {"TwoDigitGroups", kMark + "24142", "AB"},
    {"FourDigitGroups", kMark + "400410" "0E8", "A\xC3\xA8"},
    {"LowerCaseDigits", kMark + "400e8", "\xC3\xA8"},
    {"OneDigitGroups", kMark + "14142", "\x04\x01\x04\x02"},
    {"NoDigitMeansWidthTwo", kMark + "x41", "A"},
    {"SurrogatePair", kMark + "4D83DDE00", "\xF0\x9F\x98\x80"},
    {"LoneHighSurrogate", kMark + "4D83D0041", "\xEF\xBF\xBD" "A"},
    {"LoneLowSurrogate", kMark + "4DE00", "\xEF\xBF\xBD"},
    {"ReversedPair", kMark + "4DE00D83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    {"CjkCharacter", kMark + "44E2D", "\xE4\xB8\xAD"},
    {"NulUnit", kMark + "2004100", std::string("\0A\0", 3)},
    {"LeftoverDigitsIgnored", kMark + "30414", "A"},  // (6-2) div 3 = 1 group
    {"EightDigitGroups", kMark + "80000FFFF", "\xEF\xBF\xBF"},
    {"MarkAndWidthOnly", kMark + "4", ""},
    {"Unmarked", "4142", "4142"},
    {"UnmarkedText", "Team A", "Team A"},
    {"OddLength", kMark + "2414", kMark + "2414"},
    {"WithoutMark", "241", "241"},
    {"Empty", "", ""},
    {"Blank", "    ", "    "},
    {"MarkAlone", kMark, kMark},
    {"MarkAndBlanks", kMark + " ", kMark + " "},
    {"MarkNotFirst", "A" + kMark + "241", "A" + kMark + "241"},
};
INSTANTIATE_TEST_SUITE_P(Texts, DecodeHexUnicodeTest, testing::ValuesIn(kHexCases),
                         [](const testing::TestParamInfo<THexCase>& caseInfo) { return caseInfo.param.name; });

struct THexErrorCase {
  const char* name;
  std::string text;
};

void PrintTo(const THexErrorCase& c, std::ostream* out) { *out << c.name; }

class DecodeHexUnicodeErrorTest : public testing::TestWithParam<THexErrorCase> {};

// Any THexDecodeError passes if it carries a message; other exceptions propagate and fail the
// test.
TEST_P(DecodeHexUnicodeErrorTest, Throws) {
  try {
    DecodeHexUnicode(GetParam().text);
    FAIL() << "no error";
  } catch (const THexDecodeError& error) {
    EXPECT_NE(std::string(error.what()), "");
  }
}

// Each of these throws instead of returning the text: a zero width, a non-hex character inside a
// group (sign, blank, NUL or non-ASCII), or a unit beyond the UTF-16 range.
const THexErrorCase kHexErrorCases[] = {
    {"WidthZero", kMark + "04142"},
    {"WidthZeroNoGroups", kMark + "0"},
    {"NotHex", kMark + "2zz"},
    {"SignInGroup", kMark + "4-041"},
    {"BlankInGroup", kMark + "4 041"},
    {"NulInGroup", kMark + std::string("24\0", 3)},
    {"NonAsciiInGroup", kMark + "24\xC3\xA8"},  // two bytes, one character: "?" is no digit
    {"BeyondUtf16", kMark + "5100000"},
    {"NinePlusDigits", kMark + "9FFFFFFFFF0"},
};
INSTANTIATE_TEST_SUITE_P(Texts, DecodeHexUnicodeErrorTest, testing::ValuesIn(kHexErrorCases),
                         [](const testing::TestParamInfo<THexErrorCase>& caseInfo) { return caseInfo.param.name; });

TEST(DecodeHexUnicode, NonAsciiCharactersCountAsOneForTheLength) {
  // Mark, width 3, "041", "è": six characters (seven bytes), so the one group decodes.
  EXPECT_EQ(DecodeHexUnicode(kMark + "3041\xC3\xA8"), "A");
  // Seven characters (eight bytes): odd, returned unchanged.
  EXPECT_EQ(DecodeHexUnicode(kMark + "30414\xC3\xA8"), kMark + "30414\xC3\xA8");
}

TEST(DecodeHexUnicode, LongText) {
  std::string coded = kMark + "4";
  std::string expected;
  // 4000 groups of width 4 make a 16002-character input, checking that a long text decodes fully.
  for (int i = 0; i < 4000; ++i) {
    coded += "00E8";
    expected += "\xC3\xA8";
  }
  EXPECT_EQ(DecodeHexUnicode(coded), expected);
}

}  // namespace
