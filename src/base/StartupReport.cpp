/*
 * Writes a fixed block of log lines at start-up: a marker, the version and build time, the screen
 * size, a check of the log folder, the operating system and a rotation warning. The caller can
 * pass the facts in, or the second overload gathers them from this process.
 */
#include "base/StartupReport.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "base/DateTimeText.h"
#include "base/Log.h"
#include "base/Platform.h"

namespace {

namespace fs = std::filesystem;

// Modification date and time of the file; empty when it cannot be read.
std::string ModificationText(const std::string& file) {
  struct stat info {};
  // If the file cannot be stat'ed, the text is empty and the Build field is left blank.
  if (stat(file.c_str(), &info) != 0) return {};
  return DateTimeText(info.st_mtime);
}

std::string LowerCase(std::string text) {
  // Each char goes through unsigned char because tolower on a negative char value is undefined.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

void WriteStartupReport(const TStartupFacts& facts) {
  std::error_code error;
  // This error_code form reports a failure instead of throwing; the is_directory check below logs
  // it.
  fs::create_directories(LogPath, error);

  WriteLog("-999");
  WriteLog("***** Show Main Info  *****");
  WriteLog("START Ravelo Tablet Release " + facts.AppVersion + " Version Code: " + facts.VersionCode +
           " " + "Build " + ModificationText(facts.ExecutablePath));
  WriteLog("Screen size: " + std::to_string(facts.ScreenWidth) + "x" + std::to_string(facts.ScreenHeight));
  // is_directory reuses the same error_code and gives false when it fails, so a folder that could
  // not be created is logged after the screen line.
  if (!fs::is_directory(LogPath, error)) WriteLog("Cannot Create Log Dir: Invalid path " + LogPath);
  WriteLog("OS: " + facts.OsName);
  // The match is done in lower case, so "Windows 7" in any case skips the warning. On Linux
  // AutoRotationEnabled is always false, so the second overload never writes this line.
  if (LowerCase(facts.OsName).find("windows 7") == std::string::npos && facts.AutoRotation)
    WriteLog("Automatic rotation should be disabled.");
  WriteLog("**** End Show Main Info *****");
}

void WriteStartupReport(int screenWidth, int screenHeight, const std::string& appVersion,
                        const std::string& versionCode) {
  TStartupFacts facts;
  facts.AppVersion = appVersion;
  facts.VersionCode = versionCode;
  facts.ScreenWidth = screenWidth;
  facts.ScreenHeight = screenHeight;
  // stat follows the /proc/self/exe link to the running executable, and its modification time is
  // used as the build time.
  facts.ExecutablePath = "/proc/self/exe";
  facts.OsName = OperatingSystemName();
  facts.AutoRotation = AutoRotationEnabled();
  WriteStartupReport(facts);
}
