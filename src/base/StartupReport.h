#pragma once
// The report that opens every run's part of the log: version, build, screen, folder and
// operating system.

#include <string>

struct TStartupFacts {
  std::string AppVersion;
  std::string VersionCode;
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  std::string ExecutablePath;  // its modification time is the build time
  std::string OsName;
  bool AutoRotation = false;
};

// Creates LogPath with any missing parents, then writes the report from the facts given.
void WriteStartupReport(const TStartupFacts& facts);

// The same with the facts of this process and this system.
void WriteStartupReport(int screenWidth, int screenHeight, const std::string& appVersion,
                        const std::string& versionCode);
