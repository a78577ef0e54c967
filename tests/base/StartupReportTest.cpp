/*
 * Checks WriteStartupReport, which creates the log folder and writes a block of facts after the
 * start banner. The facts are app version, version code, build time taken from the executable's
 * modification time, screen size and OS name, plus a rotation warning. The fixture points LogPath
 * at a folder that does not exist yet and fixes TZ to UTC, so the build time is formatted the same
 * way on every machine.
 */
#include "base/StartupReport.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <ctime>
// GCC 12 reports a false "may be used uninitialized" inside std::regex at -O1.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>
#include <sstream>
#include <vector>

#include "base/Log.h"
#include "base/Platform.h"
#include "base/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The messages of the log's ordinary lines, without time and prefix, in order.
std::vector<std::string> LoggedMessages(const fs::path& logFile) {
  std::istringstream in(ReadFileText(logFile));
  // Lines that do not match, such as STARTLOG and the asterisks, are skipped; the banner's title
  // line matches, so it comes first.
  const std::regex line(R"(\[\d\d:\d\d:\d\d:\d\d\d\]   -   RVTABLET     -  (.*)\r)");
  std::vector<std::string> messages;
  std::string text;
  std::smatch m;
  while (std::getline(in, text))
    if (std::regex_match(text, m, line)) messages.push_back(m[1]);
  return messages;
}

class StartupReportTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_FALSE(Folder.Path().empty());
    // Program/Log does not exist yet, so the report has to create both levels.
    LogPath = (Folder.Path() / "Program" / "Log").string();
    const char* tz = std::getenv("TZ");
    if (tz != nullptr) FSavedTz = tz;
    FHadTz = tz != nullptr;
    // tzset makes the new TZ take effect for later local-time conversions; TearDown restores or
    // removes it the same way.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    LogPath.clear();
    if (FHadTz) setenv("TZ", FSavedTz.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

  // An "executable" whose modification time is 2021-02-03 04:05:06 UTC.
  std::string Executable() const {
    const fs::path file = Folder.Path() / "program";
    WriteFileText(file, "binary");
    // utimes takes the access time and then the modification time; both are set to the same
    // second.
    const timeval times[2] = {{1612325106, 0}, {1612325106, 0}};
    utimes(file.c_str(), times);
    return file.string();
  }

  TStartupFacts Facts(const std::string& osName, bool autoRotation) const {
    TStartupFacts facts;
    facts.AppVersion = "1.2.13";
    facts.VersionCode = "42";
    facts.ScreenWidth = 600;
    facts.ScreenHeight = 900;
    facts.ExecutablePath = Executable();
    facts.OsName = osName;
    facts.AutoRotation = autoRotation;
    return facts;
  }

  TTempFolder Folder;

private:
  std::string FSavedTz;
  bool FHadTz = false;
};

TEST_F(StartupReportTest, CreatesTheLogFolderAndWritesTheReportInOrder) {
  WriteStartupReport(Facts("Debian GNU/Linux 12 (bookworm)", false));

  const fs::path logFile = fs::path(LogPath) / "Application.log";
  ASSERT_TRUE(fs::is_regular_file(logFile));
  EXPECT_EQ(ReadFileText(logFile).find("\r\r\n\r\r\n\r\r\n\r\n\r\nSTARTLOG: "), 0u);
  const std::vector<std::string> expected = {
      "Ravelo Tablet",
      "***** Show Main Info  *****",
      "START Ravelo Tablet Release 1.2.13 Version Code: 42 Build 02/03/21 04:05:06",
      "Screen size: 600x900",
      "OS: Debian GNU/Linux 12 (bookworm)",
      "**** End Show Main Info *****",
  };
  EXPECT_EQ(LoggedMessages(logFile), expected);
}

struct TRotationCase {
  const char* Title;
  const char* OsName;
  bool AutoRotation;
  bool Warned;
};

void PrintTo(const TRotationCase& c, std::ostream* out) { *out << c.Title; }

// The warning appears only when automatic rotation is on and the OS name is not version 7 of the
// one system, in any letter case.
const TRotationCase kRotationCases[] = {
    {"DebianRotating", "Debian GNU/Linux 12 (bookworm)", true, true},
    {"DebianFixed", "Debian GNU/Linux 12 (bookworm)", false, false},
    {"Windows7", "Windows 7 Professional (Service Pack 1)", true, false},
    {"Windows7UpperCase", "WINDOWS 7 Home", true, false},
    {"Windows10", "Windows 10 Pro", true, true},
};

class StartupRotationTest : public StartupReportTest, public ::testing::WithParamInterface<TRotationCase> {};

TEST_P(StartupRotationTest, WarnsAboutAutomaticRotationOutsideWindows7) {
  WriteStartupReport(Facts(GetParam().OsName, GetParam().AutoRotation));

  const std::vector<std::string> messages = LoggedMessages(fs::path(LogPath) / "Application.log");
  ASSERT_GE(messages.size(), 6u);
  EXPECT_EQ(messages[4], std::string("OS: ") + GetParam().OsName);
  // Index 5 is the line right after the OS line, so it is either the warning or the closing line.
  EXPECT_EQ(messages[5] == "Automatic rotation should be disabled.", GetParam().Warned);
  EXPECT_EQ(messages.back(), "**** End Show Main Info *****");
}

INSTANTIATE_TEST_SUITE_P(Systems, StartupRotationTest, ::testing::ValuesIn(kRotationCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Title); });

TEST_F(StartupReportTest, UncreatableLogFolderLosesTheReportSilently) {
  WriteFileText(Folder.Path() / "Program", "a file where the folder should be");

  EXPECT_NO_THROW(WriteStartupReport(Facts("Linux", false)));
  EXPECT_TRUE(fs::is_regular_file(Folder.Path() / "Program"));
  // The only two entries are the "Program" file and the "program" executable, so no log folder or
  // file appeared anywhere.
  EXPECT_EQ(std::distance(fs::directory_iterator(Folder.Path()), fs::directory_iterator()), 2);
}

TEST_F(StartupReportTest, ReportOfThisProcessNamesTheSystemAndScreen) {
  // This overload gathers the real OS name and executable itself; only the screen size and version
  // strings are passed in.
  WriteStartupReport(1200, 1920, "1.2.13", "7");

  const std::vector<std::string> messages = LoggedMessages(fs::path(LogPath) / "Application.log");
  ASSERT_GE(messages.size(), 6u);
  EXPECT_TRUE(std::regex_match(
      messages[2], std::regex(R"(START Ravelo Tablet Release 1\.2\.13 Version Code: 7 Build \d\d/\d\d/\d\d \d\d:\d\d:\d\d)")))
      << messages[2];
  EXPECT_EQ(messages[3], "Screen size: 1200x1920");
  EXPECT_EQ(messages[4], "OS: " + OperatingSystemName());
}

}  // namespace
