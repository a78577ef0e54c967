/*
 * Checks the shared log writer through the global LogPath and WriteLog: file layout, line
 * prefixes, CR LF stripping, rotation on the start marker, thread safety and silent failure. Each
 * test points LogPath at its own temporary folder and reads Application.log back as one string.
 * Lines look like "[hh:mm:ss:mmm]   -   " followed by a category prefix, the message and CR LF.
 * Writing "-999" marks a start, which adds the separator and banner, and may rotate the file into
 * Application.bak.
 */
#include "base/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
// GCC 12 reports a false "may be used uninitialized" inside std::regex at -O1.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "base/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Written before every banner that is appended to a log, including the first one in a new file; a
// log that was just rotated starts with the banner alone.
const std::string kSeparator = "\r\r\n\r\r\n\r\r\n\r\n\r\n";
// STARTLOG line (date and time in the C locale's short date and long time), asterisks, title.
const std::string kBannerPattern =
    R"(STARTLOG: \d\d/\d\d/\d\d \d\d:\d\d:\d\d\r\n\*{71}\r\n\[\d\d:\d\d:\d\d:\d\d\d\]   -   RVTABLET     -  Ravelo Tablet\r\n)";

class LogTest : public ::testing::Test {
protected:
  void SetUp() override {
    // LogPath is global state read by WriteLog, so every test sets it here, and TearDown clears it
    // so no later code writes into a folder that has been removed.
    ASSERT_FALSE(Folder.Path().empty());
    LogPath = Folder.Path().string();
  }
  void TearDown() override { LogPath.clear(); }

  fs::path LogFile() const { return Folder.Path() / "Application.log"; }
  fs::path BackupFile() const { return Folder.Path() / "Application.bak"; }
  std::string LogText() const { return ReadFileText(LogFile()); }

  TTempFolder Folder;
};

// Milliseconds since local midnight.
long long LocalMsOfDay() {
  // Example: 13:05:07.250 gives ((13*60+5)*60+7)*1000+250 = 47107250, the same scale as the time
  // parsed from a log line.
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return ((tm.tm_hour * 60LL + tm.tm_min) * 60 + tm.tm_sec) * 1000 + ms;
}

TEST_F(LogTest, FirstStartWritesSeparatorBannerAndTitle) {
  // "-999" is the start marker: it writes the separator, the banner and its title line instead of
  // a line holding "-999".
  WriteLog("-999");

  EXPECT_TRUE(std::regex_match(LogText(), std::regex(kSeparator + kBannerPattern))) << LogText();
  EXPECT_FALSE(fs::exists(BackupFile()));
}

TEST_F(LogTest, LineCarriesLocalTimeWithMillisecondsAfterAColon) {
  const long long before = LocalMsOfDay();
  WriteLog("Start Bench Module");
  const long long after = LocalMsOfDay();

  std::smatch m;
  const std::string text = LogText();
  ASSERT_TRUE(std::regex_match(
      text, m, std::regex(R"(\[(\d\d):(\d\d):(\d\d):(\d\d\d)\]   -   RVTABLET     -  Start Bench Module\r\n)")))
      << text;
  const long long written =
      ((std::stoll(m[1]) * 60 + std::stoll(m[2])) * 60 + std::stoll(m[3])) * 1000 + std::stoll(m[4]);
  // If midnight passes between the two readings, before is greater than after and the range check
  // is skipped.
  if (before <= after) {  // not across midnight
    EXPECT_LE(before, written);
    EXPECT_LE(written, after);
  }
}

struct TCategoryCase {
  const char* Title;
  int Category;
  const char* Prefix;
};

void PrintTo(const TCategoryCase& c, std::ostream* out) { *out << c.Title; }

// Unknown category numbers, such as 7 and 200, get an empty prefix, so the text follows the
// separator directly.
const TCategoryCase kCategoryCases[] = {
    {"Tablet", lcTablet, "RVTABLET     -  "}, {"Error", lcError, "ERROR        -  "},    {"Connection", lcConnection, "CONNECTION   -  "},
    {"Match", lcMatch, "MATCH        -  "},  {"Received", lcReceived, "RECEIVED     -  "}, {"Sent", lcSent, "SENT         -  "},
    {"User", lcUser, "USER         -  "},   {"Unknown7", 7, ""},                          {"Unknown200", 200, ""},
};

class LogCategoryTest : public LogTest, public ::testing::WithParamInterface<TCategoryCase> {};

TEST_P(LogCategoryTest, PrefixFollowsTheSeparator) {
  WriteLog("text", static_cast<TLogCategory>(GetParam().Category));
  const std::string text = LogText();
  // substr(13) starts at the closing bracket, because "[hh:mm:ss:mmm" is 13 characters long.
  ASSERT_GE(text.size(), 14u);
  EXPECT_EQ(text.substr(13), std::string("]   -   ") + GetParam().Prefix + "text\r\n");
}

INSTANTIATE_TEST_SUITE_P(Categories, LogCategoryTest, ::testing::ValuesIn(kCategoryCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Title); });

struct TCrLfCase {
  const char* Title;
  const char* Message;
  const char* Written;
};

void PrintTo(const TCrLfCase& c, std::ostream* out) { *out << c.Title; }

// Only complete CR LF pairs are removed; a lone CR or LF stays. "a\r\r\nb" loses its pair and
// keeps the first CR, giving "a\rb".
const TCrLfCase kCrLfCases[] = {
    {"CrLfPair", "first\r\nsecond", "firstsecond"}, {"LoneCr", "a\rb", "a\rb"},   {"LoneLf", "a\nb", "a\nb"},  {"CrBeforeCrLf", "a\r\r\nb", "a\rb"},
    {"LfBeforeCrLf", "a\n\r\nb", "a\nb"},               {"OnlyCrLfs", "\r\n\r\n", ""},   {"TrailingCr", "end\r", "end\r"}, {"LeadingCrLf", "\r\n-999", "-999"},
};

class LogCrLfTest : public LogTest, public ::testing::WithParamInterface<TCrLfCase> {};

TEST_P(LogCrLfTest, EveryCrLfPairIsRemoved) {
  WriteLog(GetParam().Message);
  const std::string text = LogText();
  // 37 is the length of "[hh:mm:ss:mmm]" (14), "   -   " (7) and the tablet prefix (16), so the
  // message starts at index 37.
  ASSERT_GE(text.size(), 37u);
  EXPECT_EQ(text.substr(37), std::string(GetParam().Written) + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Messages, LogCrLfTest, ::testing::ValuesIn(kCrLfCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Title); });

struct TRotationCase {
  const char* Title;
  std::uintmax_t Size;
  bool Rotates;
};

void PrintTo(const TRotationCase& c, std::ostream* out) { *out << c.Title; }

class LogRotationTest : public LogTest, public ::testing::WithParamInterface<TRotationCase> {};

// The limit is 921600 bytes (900 * 1024). A larger log replaces the older backup, and the new log
// starts with the banner and no separator; at or below the limit the separator and banner are
// appended and the backup is left alone.
TEST_P(LogRotationTest, StartMarkerMovesOnlyALogAbove900KiBAside) {
  const std::string previous(GetParam().Size, 'x');
  WriteFileText(LogFile(), previous);
  WriteFileText(BackupFile(), "older backup");

  WriteLog("-999");

  if (GetParam().Rotates) {
    EXPECT_EQ(ReadFileText(BackupFile()), previous);
    EXPECT_TRUE(std::regex_match(LogText(), std::regex(kBannerPattern))) << LogText().substr(0, 200);
  } else {
    EXPECT_EQ(ReadFileText(BackupFile()), "older backup");
    const std::string text = LogText();
    ASSERT_GT(text.size(), previous.size());
    EXPECT_EQ(text.compare(0, previous.size(), previous), 0);
    EXPECT_TRUE(std::regex_match(text.substr(previous.size()), std::regex(kSeparator + kBannerPattern)));
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, LogRotationTest,
                         ::testing::Values(TRotationCase{"AtLimit", 921600, false}, TRotationCase{"AboveLimit", 921601, true},
                                           TRotationCase{"Empty", 0, false}),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Title); });

TEST_F(LogTest, OrdinaryLinesNeverRotate) {
  WriteFileText(LogFile(), std::string(921601, 'x'));
  WriteLog("line");
  EXPECT_FALSE(fs::exists(BackupFile()));
  // 37 prefix characters plus "line" plus CR LF add 43 bytes. Rotation happens only on the start
  // marker, so the oversized file only grows.
  EXPECT_EQ(fs::file_size(LogFile()), 921601u + 37u + 6u);
}

TEST_F(LogTest, LogThatCannotBeMovedAsideIsAppendedToAfterASeparator) {
  const std::string previous(921601, 'x');
  WriteFileText(LogFile(), previous);
  // A backup that is a folder with content can be neither deleted nor replaced by a file.
  fs::create_directories(BackupFile() / "inside");

  // Rotation fails because the backup cannot be replaced, so the start marker falls back to
  // appending, as a small log would.
  WriteLog("-999");

  const std::string text = LogText();
  ASSERT_GT(text.size(), previous.size());
  EXPECT_EQ(text.compare(0, previous.size(), previous), 0);
  EXPECT_TRUE(std::regex_match(text.substr(previous.size()), std::regex(kSeparator + kBannerPattern)));
}

TEST_F(LogTest, StartMarkerLaterInARunWritesTheBannerAgain) {
  // Each start marker repeats the separator and banner, even in the same process.
  WriteLog("-999");
  WriteLog("working");
  WriteLog("-999");

  const std::string line = R"(\[\d\d:\d\d:\d\d:\d\d\d\]   -   RVTABLET     -  working\r\n)";
  EXPECT_TRUE(std::regex_match(LogText(), std::regex(kSeparator + kBannerPattern + line + kSeparator + kBannerPattern)))
      << LogText();
}

// Each line is 200 copies of one letter plus a number. If writes from the two threads interleaved
// inside a line, it would mix letters or break the prefix and fail the regex.
TEST_F(LogTest, TwoThreadsWriteCompleteLines) {
  constexpr int kLines = 500;
  auto writer = [](char tag) {
    for (int i = 0; i < kLines; ++i) WriteLog(std::string(200, tag) + std::to_string(i));
  };
  std::thread first(writer, 'a');
  std::thread second(writer, 'b');
  first.join();
  second.join();

  std::istringstream in(LogText());
  // getline splits at LF and leaves the CR at the end of each line, so the pattern ends in \r.
  const std::regex line(R"(\[\d\d:\d\d:\d\d:\d\d\d\]   -   RVTABLET     -  (a{200}|b{200})\d+\r)");
  std::string text;
  int lines = 0;
  while (std::getline(in, text)) {
    ++lines;
    EXPECT_TRUE(std::regex_match(text, line)) << text;
  }
  EXPECT_EQ(lines, 2 * kLines);
}

TEST_F(LogTest, UnwritableFolderLosesLinesSilently) {
  WriteFileText(Folder.Path() / "file", "not a folder");
  // No folder can be created under a regular file, so every write fails, and the test checks that
  // this throws nothing.
  LogPath = (Folder.Path() / "file" / "Log").string();

  EXPECT_NO_THROW(WriteLog("-999"));
  EXPECT_NO_THROW(WriteLog("lost"));
  EXPECT_FALSE(fs::exists(Folder.Path() / "file" / "Log"));
}

TEST_F(LogTest, LinesBeforeTheFolderIsSetAreLost) {
  const fs::path previous = fs::current_path();
  // With the working folder set to the temporary folder, a log written relative to it would appear
  // as LogFile(), which the last check rules out.
  fs::current_path(Folder.Path());
  LogPath.clear();

  EXPECT_NO_THROW(WriteLog("-999"));
  EXPECT_NO_THROW(WriteLog("early"));

  fs::current_path(previous);
  EXPECT_FALSE(fs::exists(LogFile()));
}

}  // namespace
