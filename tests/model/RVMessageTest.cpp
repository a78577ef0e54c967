/*
 * Tests the tab-separated wire format of TRVMessage. DecodeMessage splits a line into Source,
 * Destination, Command and up to three contents, and EncodeMessage writes the first five fields
 * back, each ended by a tab. Round trips check that the two agree. When decoding, every byte with
 * the high bit set becomes a question mark. When encoding, each well-formed UTF-8 code point
 * becomes one question mark, and each byte of a malformed sequence becomes one. Further tests
 * cover ReRequestWord, which maps a SET_ command in a line to the command that asks for it again,
 * and the re-request and keep-alive messages.
 */
#include "model/RVMessage.h"

#include <gtest/gtest.h>

#include "model/DayCount.h"

namespace {

// Contents default to empty so rows name only what they use; members other than the six text
// fields keep their default-constructed values.
TRVMessage Message(std::string source, std::string destination, std::string command,
                   std::string content1 = "", std::string content2 = "",
                   std::string content3 = "") {
  TRVMessage message;
  message.Source = std::move(source);
  message.Destination = std::move(destination);
  message.Command = std::move(command);
  message.Content1 = std::move(content1);
  message.Content2 = std::move(content2);
  message.Content3 = std::move(content3);
  return message;
}

// Compares field by field, so a failure names the field. It also requires Correct to be false and
// OriginalSource to be empty after every decode these tests run.
void ExpectFields(const TRVMessage& actual, const TRVMessage& expected) {
  EXPECT_EQ(actual.Source, expected.Source);
  EXPECT_EQ(actual.Destination, expected.Destination);
  EXPECT_EQ(actual.Command, expected.Command);
  EXPECT_EQ(actual.Content1, expected.Content1);
  EXPECT_EQ(actual.Content2, expected.Content2);
  EXPECT_EQ(actual.Content3, expected.Content3);
  EXPECT_FALSE(actual.Correct);
  EXPECT_EQ(actual.OriginalSource, "");
}

// One decode row: the raw line, whether DecodeMessage must report it valid, and the fields it must
// leave in the record.
struct TDecodeCase {
  const char* name;
  std::string line;
  bool valid;
  TRVMessage expected;  // decoded into a record that held "old" in every field
};

void PrintTo(const TDecodeCase& c, std::ostream* out) { *out << c.name; }

class DecodeMessageTest : public testing::TestWithParam<TDecodeCase> {};

// Starting from "old" in every field shows what a decode writes. Command and the contents are
// always replaced, and cleared when the line lacks them, while Source and Destination change only
// when the line has those fields. An empty line therefore keeps both old values, and a lone <MSG>
// keeps the old Destination.
TEST_P(DecodeMessageTest, Decodes) {
  TRVMessage message = Message("old", "old", "old", "old", "old", "old");
  EXPECT_EQ(DecodeMessage(GetParam().line, message), GetParam().valid);
  ExpectFields(message, GetParam().expected);
}

// A line is valid only with at least four tab-separated fields, even when the fourth is empty.
// Only a leading <MSG> is stripped, and fields past the sixth are dropped. The tab is the only
// separator, so NUL, vertical tab and carriage return stay inside contents. The NUL row passes its
// length, 13, because a plain literal would end at the first NUL.
const TDecodeCase kDecodeCases[] = {
    {"Prefixed", "<MSG>3\t1\tSET_TO_STATUS\t1\t2", true,
     Message("3", "1", "SET_TO_STATUS", "1", "2")},
    {"ThreeFieldsIsBroken", "3\t1\tSET_LANGUAGE", false, Message("3", "1", "SET_LANGUAGE")},
    {"FourthFieldEmpty", "3\t1\tSET_LANGUAGE\t", true, Message("3", "1", "SET_LANGUAGE")},
    {"ContentThree", "3\t\tREQ_VC\t\tNet touch\t46003,5", true,
     Message("3", "", "REQ_VC", "", "Net touch", "46003,5")},
    {"ExtraFieldsIgnored", "3\t1\tCMD\ta\tb\tc\td\te", true, Message("3", "1", "CMD", "a", "b", "c")},
    {"OnlyTabs", "\t\t\t\t\t\t\t", true, Message("", "", "")},
    {"EmptyLineHasNoField", "", false, Message("old", "old", "")},
    {"OneField", "PONG", false, Message("PONG", "old", "")},
    {"TwoFields", "3\t1", false, Message("3", "1", "")},
    {"PrefixOnly", "<MSG>", false, Message("", "old", "")},
    {"PrefixNotInOtherFields", "3\t<MSG>1\tCMD\tx", true, Message("3", "<MSG>1", "CMD", "x")},
    {"NulBytesKept", std::string("3\t1\tCMD\ta\0b\t\0", 13), true,
     Message("3", "1", "CMD", std::string("a\0b", 3), std::string("\0", 1))},
    {"NonAsciiBytesReadAsQuestionMarks", "3\t1\tSET_TEAM_NAME\tCitt\xC3\xA0\t\xFF", true,
     Message("3", "1", "SET_TEAM_NAME", "Citt??", "?")},
    {"VerticalTabsStayInContent", "3\t1\tSET_TEAM_LIST\t1;-1\v2;0\v", true,
     Message("3", "1", "SET_TEAM_LIST", "1;-1\v2;0\v")},
    {"CarriageReturnIsContent", "3\t1\tACK_TO\t\r", true, Message("3", "1", "ACK_TO", "\r")},
};
INSTANTIATE_TEST_SUITE_P(Lines, DecodeMessageTest, testing::ValuesIn(kDecodeCases),
                         [](const testing::TestParamInfo<TDecodeCase>& caseInfo) { return caseInfo.param.name; });

// 16384-byte fields pass through whole. A content made only of tabs splits into empty fields, so
// Content1 and Content3 come out empty.
TEST(DecodeMessage, LongLinesKeepEveryByte) {
  const std::string content1(16384, 'x');
  const std::string content2(16384, '\t');
  TRVMessage message;
  EXPECT_TRUE(DecodeMessage("3\t1\tSET_TEAM_LIST\t" + content1, message));
  EXPECT_EQ(message.Content1, content1);

  // Reusing the record also shows that the long Content1 from the first decode is replaced.
  EXPECT_TRUE(DecodeMessage("3\t1\tCMD\t" + content2, message));
  EXPECT_EQ(message.Content1, "");
  EXPECT_EQ(message.Content3, "");
}

// The second line has an empty Content1 and no second or third content, yet the 1, 2 and 3 from
// the first decode must not survive.
TEST(DecodeMessage, ReusedRecordDropsPreviousContents) {
  TRVMessage message;
  ASSERT_TRUE(DecodeMessage("3\t1\tSET_TO_STATUS\t1\t2\t3", message));
  ASSERT_TRUE(DecodeMessage("3\t2\tACK_TO\t", message));
  ExpectFields(message, Message("3", "2", "ACK_TO"));
}

struct TEncodeCase {
  const char* name;
  TRVMessage message;
  std::string text;
};

void PrintTo(const TEncodeCase& c, std::ostream* out) { *out << c.name; }

class EncodeMessageTest : public testing::TestWithParam<TEncodeCase> {};

TEST_P(EncodeMessageTest, Encodes) { EXPECT_EQ(EncodeMessage(GetParam().message), GetParam().text); }

// Encoding always writes exactly five tab-ended fields and never Content3. Tab, newline and
// carriage return inside a field each become a space, so they cannot split the line, while
// vertical tab and NUL pass through unchanged. The literal is split after \x80 so that the b is
// not read as part of the hex escape.
const TEncodeCase kEncodeCases[] = {
    {"TimeOutRequest", Message("7", "3", "REQ_TO", "1", ""), "7\t3\tREQ_TO\t1\t\t"},
    {"ContentThreeNeverSent", Message("7", "3", "REQ_TO", "1", "", "extra"), "7\t3\tREQ_TO\t1\t\t"},
    {"AllEmpty", Message("", "", ""), "\t\t\t\t\t"},
    {"TwoByteCharacter", Message("7", "3", "REQ_VC", "1,2", "Fallo \xC3\xA8"),
     "7\t3\tREQ_VC\t1,2\tFallo ?\t"},
    {"ThreeAndFourByteCharacters", Message("6", "3", "X", "\xE4\xB8\xAD\xF0\x9F\x98\x80", ""),
     "6\t3\tX\t??\t\t"},
    {"StrayContinuationByte", Message("6", "3", "X", "a\x80" "b", ""), "6\t3\tX\ta?b\t\t"},
    {"TruncatedSequence", Message("6", "3", "X", "a\xE4\xB8", ""), "6\t3\tX\ta??\t\t"},
    {"OverlongSequence", Message("6", "3", "X", "\xC0\x80", ""), "6\t3\tX\t??\t\t"},
    {"SeparatorsInsideFields", Message("7", "3", "SET_LUP_ROSTER", "1\t2\n3\r4", "a\tb"),
     "7\t3\tSET_LUP_ROSTER\t1 2 3 4\ta b\t"},
    {"InnerSeparatorsKept", Message("7", "3", "REQ_SUB", "2", "4;9\v5;6\v"),
     "7\t3\tREQ_SUB\t2\t4;9\v5;6\v\t"},
    {"NulKept", Message("7", "3", "X", std::string("\0", 1), ""), std::string("7\t3\tX\t\0\t\t", 9)},
};
INSTANTIATE_TEST_SUITE_P(Messages, EncodeMessageTest, testing::ValuesIn(kEncodeCases),
                         [](const testing::TestParamInfo<TEncodeCase>& caseInfo) { return caseInfo.param.name; });

struct TRoundTripCase {
  const char* name;
  TRVMessage message;
};

void PrintTo(const TRoundTripCase& c, std::ostream* out) { *out << c.name; }

class RoundTripTest : public testing::TestWithParam<TRoundTripCase> {};

// Encoding and then decoding gives back every field except Content3, which encoding never writes.
// Re-encoding the decoded record must yield the same line, and the line with a <MSG> prefix must
// decode to the same fields.
TEST_P(RoundTripTest, EncodedLineDecodesToTheSameFields) {
  const std::string line = EncodeMessage(GetParam().message);
  TRVMessage decoded;
  ASSERT_TRUE(DecodeMessage(line, decoded));
  TRVMessage expected = GetParam().message;
  expected.Content3.clear();
  ExpectFields(decoded, expected);
  EXPECT_EQ(EncodeMessage(decoded), line);
  ASSERT_TRUE(DecodeMessage("<MSG>" + line, decoded));
  ExpectFields(decoded, expected);
}

// Every row sticks to ASCII and separators that encoding keeps, so the trip can be exact. The \x0F
// literal is closed before the digits so that they stay ordinary characters.
const TRoundTripCase kRoundTrips[] = {
    {"TimeOutRequest", Message("7", "3", "REQ_TO", "1", "")},
    {"ClientType", Message("G", "3", "SET_CLIENT_TYPE", "7", "secret")},
    {"NoDestination", Message("3", "", "GET_MATCHSTATUS")},
    {"VideoCheckRequest", Message("8", "3", "REQ_VC", "3974400123,1", "2 Ball in-out")},
    {"SubstitutionRequest", Message("7", "3", "REQ_SUB", "3", "4;9\v11;2\v")},
    {"Ping", Message("6", "4", "PING_TCP", "PING_REQUEST", "46003.7241512731")},
    {"AllEmpty", Message("", "", "", "", "")},
    {"HexCodedTeamName", Message("3", "1", "SET_TEAM_NAME", "\x0F" "40041", "-14774017;-1;\x0F" "40041")},
};
INSTANTIATE_TEST_SUITE_P(Messages, RoundTripTest, testing::ValuesIn(kRoundTrips),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

struct TReRequestCase {
  const char* name;
  std::string line;
  std::string word;
};

void PrintTo(const TReRequestCase& c, std::ostream* out) { *out << c.name; }

class ReRequestTest : public testing::TestWithParam<TReRequestCase> {};

TEST_P(ReRequestTest, FindsTheLastListedWord) {
  EXPECT_EQ(ReRequestWord(GetParam().line), GetParam().word);
}

// Matching is case-sensitive and finds the command without tabs or after a NUL byte; that row
// passes its length, 14, for the same reason as the NUL rows above. SET_TEAM_LIST asks for the
// roster, both team-name commands ask for GET_TEAM_NAME, and SET_ACTIVE_BUTTONS is answered with
// itself. In the two-command rows, SET_ACTIVE_BUTTONS is chosen over SET_MATCHSTATUS and
// SET_TEAM_NAME over SET_TO_STATUS.
const TReRequestCase kReRequestCases[] = {
    {"NotReRequested", "3\t1\tSET_LANGUAGE", ""},
    {"Empty", "", ""},
    {"LowerCase", "3\t1\tset_to_status", ""},
    {"MatchStatus", "3\t1\tSET_MATCHSTATUS", "GET_MATCHSTATUS"},
    {"SubStatus", "3\t1\tSET_SUB_STATUS", "GET_SUB_STATUS"},
    {"TimeOutStatus", "3\t1\tSET_TO_STATUS", "GET_TO_STATUS"},
    {"VideoCheckStatus", "3\tSET_VC_STATUS", "GET_VC_STATUS"},
    {"LineUpRoster", "SET_LUP_ROSTER", "GET_LUP_ROSTER"},
    {"TeamListAsksForRoster", "3\t1\tSET_TEAM_LIST", "GET_LUP_ROSTER"},
    {"TeamsNames", "SET_TEAMS_NAMES", "GET_TEAM_NAME"},
    {"TeamName", "3\t2\tSET_TEAM_NAME", "GET_TEAM_NAME"},
    {"ActiveButtons", "SET_ACTIVE_BUTTONS", "SET_ACTIVE_BUTTONS"},
    {"ActiveButtonsBeforeMatchStatus", "SET_ACTIVE_BUTTONS SET_MATCHSTATUS", "SET_ACTIVE_BUTTONS"},
    {"TeamNameBeforeTimeOutStatus", "SET_TEAM_NAME SET_TO_STATUS", "GET_TEAM_NAME"},
    {"AfterNulByte", std::string("\0SET_TO_STATUS", 14), "GET_TO_STATUS"},
};
INSTANTIATE_TEST_SUITE_P(Lines, ReRequestTest, testing::ValuesIn(kReRequestCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A re-request has source 3, no destination and empty contents, and is still written as five
// tab-ended fields.
TEST(ReRequestMessage, AddressesTheServerWithEmptyDestination) {
  EXPECT_EQ(EncodeMessage(ReRequestMessage("GET_TO_STATUS")), "3\t\tGET_TO_STATUS\t\t\t");
}

// The stamp is the current day count, so the call is bracketed by two readings, with one
// millisecond of slack (1/86400000 of a day) on each side for rounding in the written text. The
// stamp must use a point, not a comma, as its decimal separator.
TEST(KeepAliveMessage, CarriesClientTypeAndCurrentDayCount) {
  const double before = DayCountNow();
  const std::string text = KeepAliveMessage("7");
  const double after = DayCountNow();

  const std::string head = "7\t4\tPING_TCP\tPING_REQUEST\t";
  ASSERT_EQ(text.compare(0, head.size(), head), 0) << text;
  ASSERT_EQ(text.back(), '\t');
  // Drops the fixed head and the single trailing tab, leaving only the number.
  const std::string stamp = text.substr(head.size(), text.size() - head.size() - 1);
  EXPECT_EQ(stamp.find(','), std::string::npos);
  const double dayCount = ParseDayCountText(stamp);
  const double oneMs = 1.0 / 86400000;
  EXPECT_GE(dayCount, before - oneMs);
  EXPECT_LE(dayCount, after + oneMs);
}

// ASCII bytes, tab and 0x7F included, stay as they are. A 2-, 3- or 4-byte code point becomes one
// mark. Sequences that are not valid UTF-8, such as an encoded surrogate or a value above
// U+10FFFF, give one mark per byte.
TEST(WireText, ReplacesEachCodePointOnce) {
  EXPECT_EQ(WireText(""), "");
  EXPECT_EQ(WireText("plain\tASCII\x7F"), "plain\tASCII\x7F");
  EXPECT_EQ(WireText("\xC3\xA8\xE4\xB8\xAD\xF0\x9F\x98\x80!"), "\?\?\?!");
  EXPECT_EQ(WireText("\xED\xA0\x80"), "\?\?\?");  // encoded surrogate: not valid UTF-8
  EXPECT_EQ(WireText("\xF4\x90\x80\x80"), "????");  // beyond U+10FFFF
}

}  // namespace
