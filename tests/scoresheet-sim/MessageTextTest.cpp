// Framing of client messages, scenario text, upload names and hex-coded text.
#include "MessageFramer.h"

#include <gtest/gtest.h>

#include "LogPortReceiver.h"
#include "Scenario.h"
#include "ServerLine.h"
#include "model/HexText.h"

namespace {

// Feeds the stream to a framer capped at 64 KiB in slices of chunk bytes, the last slice possibly
// shorter. After each slice it drains every complete message, so the result shows whether messages
// survive any split.
std::vector<std::string> FrameInChunks(const std::string& stream, std::size_t chunk) {
  TMessageFramer framer(64 * 1024);
  std::vector<std::string> messages;
  for (std::size_t i = 0; i < stream.size(); i += chunk) {
    EXPECT_TRUE(framer.Feed(std::string_view(stream).substr(i, chunk)));
    std::string message;
    while (framer.Next(message)) messages.push_back(message);
  }
  return messages;
}

class FramerChunkTest : public testing::TestWithParam<std::size_t> {};

// Each message here holds five tab-ended fields. Every one must come back whole, tabs included,
// wherever the chunk boundaries fall.
TEST_P(FramerChunkTest, SameMessagesWhateverTheSplit) {
  const std::string first = "7\t3\tREQ_TO\t1\t\t";
  const std::string second = "7\t3\tREQ_SUB\t2\tS;7;12;\v\t";
  const std::string third = "G\t4\tPING_TCP\tPING_REQUEST\t46000.25\t";
  const auto messages = FrameInChunks(first + second + third, GetParam());
  EXPECT_EQ(messages, (std::vector<std::string>{first, second, third}));
}

// From one byte, through sizes that cut inside fields, to 4096, which takes the whole stream at
// once.
INSTANTIATE_TEST_SUITE_P(Chunks, FramerChunkTest, testing::Values(1, 2, 7, 10, 4096),
                         [](const auto& caseInfo) { return "Bytes" + std::to_string(caseInfo.param); });

// With a cap of 16, the first feed completes a message, which does not count. The second leaves a
// 14-byte unfinished tail, within the cap. Eight more bytes make 22, over the cap, so Feed returns
// false, yet the earlier message still comes out of Next.
TEST(MessageFramer, UnfinishedTailBeyondTheCapIsRefused) {
  TMessageFramer framer(16);
  EXPECT_TRUE(framer.Feed("7\t3\tREQ_TO\t1\t\t"));  // complete messages do not count
  EXPECT_TRUE(framer.Feed("7\t3\t1234567890"));
  EXPECT_FALSE(framer.Feed("abcdefgh"));
  std::string message;
  EXPECT_TRUE(framer.Next(message));
  EXPECT_EQ(message, "7\t3\tREQ_TO\t1\t\t");
}

TEST(MessageFramer, LineFeedsAreNoSeparators) {
  // The line feed stays inside the field; only tabs end fields, so the whole string is one
  // message.
  const auto messages = FrameInChunks("a\nb\tc\td\te\tf\t", 3);
  EXPECT_EQ(messages, (std::vector<std::string>{"a\nb\tc\td\te\tf\t"}));
}

TEST(ScenarioText, EscapesBecomeTheirCharacters) {
  EXPECT_EQ(UnescapeScenarioText(R"(3\t1\tSET_TEAM_LIST\t1;-1\v2\x0F\\x)"),
            "3\t1\tSET_TEAM_LIST\t1;-1\v2\x0F\\x");
  EXPECT_EQ(UnescapeScenarioText(R"(end\x4)"), R"(end\x4)");
  EXPECT_EQ(UnescapeScenarioText(R"(\xZZ\q)"), R"(\xZZ\q)");
}

TEST(ScenarioText, ParsesEveryStep) {
  const std::string text =
      "# a comment\n"
      "\n"
      "client 5000 2\r\n"
      "send 100 7 3\\t7\\tSET_TO_STATUS\\t1\\t2 \n"
      "expect 2000 REQ_VC * 1\\x20Net\n"
      "upload 3000 Application.log\n"
      "wait 10\n"
      "logs last\n"
      "state all\n"
      "auto ack off\n"
      "close G\n"
      "exit 3\n"
      "status 5 17\n"
      "challenge expire 8\n"
      "countdown start\n";
  std::vector<TScenarioStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScenario(text, steps, error)) << error;
  ASSERT_EQ(steps.size(), 13u);
  using TKind = TScenarioStep::TKind;
  EXPECT_EQ(steps[0].Kind, TKind::Client);
  EXPECT_EQ(steps[0].Count, 2);
  EXPECT_EQ(steps[0].LineNumber, 3);
  EXPECT_EQ(steps[1].Kind, TKind::Send);
  EXPECT_EQ(steps[1].Ms, 100);
  EXPECT_EQ(steps[1].To, "7");
  // Escapes in a send line are unescaped, and its trailing space is kept.
  EXPECT_EQ(steps[1].Line, "3\t7\tSET_TO_STATUS\t1\t2 ");
  EXPECT_EQ(steps[2].Command, "REQ_VC");
  // "*" leaves Content1 unset, while "1\x20Net" unescapes to "1 Net".
  EXPECT_FALSE(steps[2].Content1.has_value());
  EXPECT_EQ(steps[2].Content2, "1 Net");
  EXPECT_EQ(steps[3].Name, "Application.log");
  EXPECT_EQ(steps[5].Kind, TKind::Logs);
  EXPECT_EQ(steps[7].What, "ack");
  EXPECT_FALSE(steps[7].On);
  EXPECT_EQ(steps[8].To, "G");
  EXPECT_EQ(steps[9].ExitCode, 3);
  EXPECT_EQ(steps[10].Kind, TKind::Command);
  EXPECT_EQ(steps[10].Named.Kind, TServerCommand::TKind::Status);
  EXPECT_EQ(steps[10].Named.Argument, "5");
  EXPECT_EQ(steps[10].Named.Value, "17");
  EXPECT_EQ(steps[11].Named.Kind, TServerCommand::TKind::ChallengeExpire);
  EXPECT_EQ(steps[11].Named.Argument, "8");
  EXPECT_EQ(steps[12].Named.Kind, TServerCommand::TKind::CountdownStart);
  // Without seconds, countdown start gets Argument "30", and Text keeps the words of the step.
  EXPECT_EQ(steps[12].Named.Argument, "30");
  EXPECT_EQ(steps[12].Named.Text, "countdown start");
}

// Link steps take the recipient first, then a time or a value. A stall of 0 ms and a latency of
// 600000 ms are accepted, and chop's "off" lands in Value.
TEST(ScenarioText, FaultCommandsCarryRecipientAndTime) {
  const std::string text =
      "link stall 7 0\n"
      "link latency all 600000\n"
      "link chop last off\n"
      "link drop G\n"
      "server restart 30000\n";
  std::vector<TScenarioStep> steps;
  std::string error;
  ASSERT_TRUE(ParseScenario(text, steps, error)) << error;
  ASSERT_EQ(steps.size(), 5u);
  using TKind = TServerCommand::TKind;
  EXPECT_EQ(steps[0].Named.Kind, TKind::LinkStall);
  EXPECT_EQ(steps[0].Named.Argument, "7");
  EXPECT_EQ(steps[0].Named.Ms, 0);
  EXPECT_EQ(steps[1].Named.Kind, TKind::LinkLatency);
  EXPECT_EQ(steps[1].Named.Argument, "all");
  EXPECT_EQ(steps[1].Named.Ms, 600000);
  EXPECT_EQ(steps[2].Named.Kind, TKind::LinkChop);
  EXPECT_EQ(steps[2].Named.Argument, "last");
  EXPECT_EQ(steps[2].Named.Value, "off");
  EXPECT_EQ(steps[3].Named.Kind, TKind::LinkDrop);
  EXPECT_EQ(steps[3].Named.Argument, "G");
  EXPECT_EQ(steps[4].Named.Kind, TKind::ServerRestart);
  EXPECT_EQ(steps[4].Named.Ms, 30000);
}

struct TBadScenario {
  const char* Name;
  const char* Text;
  const char* Says;
};

void PrintTo(const TBadScenario& c, std::ostream* out) { *out << c.Name; }

const TBadScenario kBadScenarios[] = {
    {"BadDelay", "send x all a\tb", "line 1"},
    {"UnknownRecipient", "send 10 everyone a", "recipient"},
    {"NothingToSend", "send 10 all", "line to send"},
    {"ExpectWithoutCommand", "expect 10", "command expected"},
    {"ExpectTooManyWords", "expect 10 A b c d", "at most two"},
    {"WaitWithoutTime", "wait\n", "milliseconds"},
    {"BadAutoOnLine2", "\nauto pong maybe", "line 2"},
    {"UnknownAuto", "auto sing on", "greet"},
    {"UnknownStep", "jump 10", "unknown step"},
    {"BadExitCode", "exit now", "exit code"},
    {"CloseWithExtraText", "close all now", "unexpected text"},
    {"BadClientCount", "client 10 0", "client count"},
    {"StatusOutsideTheTable", "status 6", "usage: status"},
    {"StatusInfoNoNumber", "status 5 soon", "usage: status"},
    {"ChallengeOfNoBench", "challenge expire 6", "usage: challenge"},
    {"ChallengeWithoutBench", "challenge cancel", "usage: challenge"},
    {"CountdownStopWithSeconds", "countdown stop 5", "usage: countdown"},
    {"PointOfNoTeam", "point 3", "usage: point"},
    {"TimeOutWithoutTeam", "timeout", "usage: timeout"},
    {"UnknownForm", "form colour on", "usage: form"},
    {"FormWithoutValue", "form msg", "usage: form"},
    {"MatchWithoutWhat", "match", "usage: match"},
    {"CommandWithExtraWord", "sides switch now", "usage: sides"},
    {"SubstitutionWithoutPlayers", "sub 1 3", "usage: sub"},
    {"SubstitutionOfAnotherKind", "sub 2 3 4 special", "usage: sub"},
    {"StallWithoutTimeOnLine3", "wait 0\n\nlink stall 7", "line 3: usage: link stall <to> <ms>"},
    {"LatencyOfNoRecipient", "link latency 5 100", "usage: link latency <to> <ms>"},
    {"RestartTooLong", "server restart 600001", "usage: server restart <ms>"},
};

class BadScenarioTest : public testing::TestWithParam<TBadScenario> {};

TEST_P(BadScenarioTest, IsRefusedWithItsLine) {
  std::vector<TScenarioStep> steps;
  std::string error;
  EXPECT_FALSE(ParseScenario(GetParam().Text, steps, error));
  EXPECT_NE(error.find(GetParam().Says), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Lines, BadScenarioTest, testing::ValuesIn(kBadScenarios),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// Raw is the name as uploaded; Stored is the name it must be saved under.
struct TNameCase {
  const char* Name;
  const char* Raw;
  const char* Stored;
};

void PrintTo(const TNameCase& c, std::ostream* out) { *out << c.Name; }

const TNameCase kNames[] = {
    {"TrailingBlanks", "Application.log          ", "Application.log"},
    {"UnixPathClimb", "../../etc/passwd", "passwd"},
    {"WindowsPathClimb", "..\\..\\Windows\\evil.dll", "evil.dll"},
    {"DotDot", "..", "upload.bin"},
    {"Empty", "", "upload.bin"},
    {"Hidden", ".hidden", "_hidden"},
    {"ForbiddenCharacters", "a b:c*?.log", "a_b_c__.log"},
    {"Slash", "/", "upload.bin"},
};

class UploadNameTest : public testing::TestWithParam<TNameCase> {};

// Keeps only the part after the last / or \, trims trailing blanks, and turns space, colon, * and
// ? into underscores. A leading dot also becomes an underscore. When nothing usable is left, as
// with "", ".." and "/", the result is "upload.bin".
TEST_P(UploadNameTest, StaysAPlainNameInsideTheFolder) {
  EXPECT_EQ(SafeUploadName(GetParam().Raw), GetParam().Stored);
}

INSTANTIATE_TEST_SUITE_P(Names, UploadNameTest, testing::ValuesIn(kNames),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Name); });

// Each text, including the empty one and multibyte UTF-8, must encode to only \x0F and uppercase
// hex digits and decode back unchanged.
TEST(HexCodedText, DecodesBackToTheSameText) {
  for (const std::string text : {"Z\xC3\xBCrich", "A", "1 Net touch;2 Ball", "\xF0\x9F\x8F\x90 ball",
                                 ""}) {
    const std::string coded = HexCodedText(text);
    // The literal is split in two because, written as one, the \x escape would swallow the hex
    // digits that follow it.
    EXPECT_EQ(coded.find_first_not_of("\x0F" "0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(DecodeHexUnicode(coded), text) << text;
  }
}

// Fields are joined with tabs and the line ends in a line feed. The sixth field appears only when
// it is passed, so the first line has four tabs and the second five.
TEST(ServerLine, EndsWithLineFeedAndCarriesC3OnlyWhenGiven) {
  EXPECT_EQ(ServerLine("3", "1", "SET_TO_STATUS", "1", "2"), "3\t1\tSET_TO_STATUS\t1\t2\n");
  EXPECT_EQ(ServerLine("7", "6", "REQ_VC", "", "", "46000.5"), "7\t6\tREQ_VC\t\t\t46000.5\n");
}

}  // namespace
