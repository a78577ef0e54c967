#include "base/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <system_error>

#include "base/DateTimeText.h"

std::string LogPath;
std::mutex LogLock;

namespace {

namespace fs = std::filesystem;

constexpr const char* kStartMarker = "-999";
constexpr std::uintmax_t kRotateAbove = 921600;  // 900 KiB; a file of exactly this size stays
constexpr const char* kApplicationTitle = "Ravelo Tablet";
constexpr char kTimeSeparator = ':';

const char* CategoryPrefix(TLogCategory category) {
  switch (category) {
    case lcTablet: return "RVTABLET     -  ";
    case lcError: return "ERROR        -  ";
    case lcConnection: return "CONNECTION   -  ";
    case lcMatch: return "MATCH        -  ";
    case lcReceived: return "RECEIVED     -  ";
    case lcSent: return "SENT         -  ";
    case lcUser: return "USER         -  ";
  }
  return "";
}

std::tm LocalTime(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

// hh:mm:ss:zzz, the milliseconds joined with the time separator as well.
std::string ClockText() {
  const auto now = std::chrono::system_clock::now();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::tm tm = LocalTime(std::chrono::system_clock::to_time_t(now));
  char text[32];
  std::snprintf(text, sizeof text, "%02d%c%02d%c%02d%c%03d", tm.tm_hour, kTimeSeparator, tm.tm_min,
                kTimeSeparator, tm.tm_sec, kTimeSeparator, static_cast<int>(ms));
  return text;
}

std::string WithoutCrLf(const std::string& message) {
  std::string line;
  line.reserve(message.size());
  for (std::size_t i = 0; i < message.size(); ++i) {
    if (message[i] == '\r' && i + 1 < message.size() && message[i + 1] == '\n') {
      ++i;
      continue;
    }
    line += message[i];
  }
  return line;
}

// Size of the file in bytes; -1 when it does not exist or is a folder.
long long FileSize(const fs::path& path) {
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return -1;
  const auto size = fs::file_size(path, error);
  return error ? -1 : static_cast<long long>(size);
}

struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFile = std::unique_ptr<std::FILE, TFileCloser>;

}  // namespace

void WriteLog(const std::string& message, TLogCategory category) {
  try {
    const std::lock_guard lock(LogLock);
    // Before the folder is known there is nowhere to write: not the current directory.
    if (LogPath.empty()) return;
    const fs::path folder(LogPath);
    const fs::path logFile = folder / "Application.log";
    const fs::path backupFile = folder / "Application.bak";
    const bool startMarker = message == kStartMarker;

    bool separatorNeeded = true;
    if (startMarker && FileSize(logFile) > static_cast<long long>(kRotateAbove)) {
      std::error_code error;
      fs::remove(backupFile, error);
      fs::rename(logFile, backupFile, error);
      // When the log could not be moved aside, this run is appended to it and still needs the
      // separator from the previous run.
      separatorNeeded = static_cast<bool>(error);
    }

    // Closed on every way out, exceptions included.
    const TFile file(std::fopen(logFile.c_str(), "ab"));
    if (file == nullptr) return;

    std::string text;
    std::string line = message;
    if (startMarker) {
      if (separatorNeeded) text += "\r\r\n\r\r\n\r\r\n\r\n\r\n";
      text += "STARTLOG: " + DateTimeText(std::time(nullptr)) + "\r\n";
      text += std::string(71, '*') + "\r\n";
      line = kApplicationTitle;
    }
    text += "[" + ClockText() + "]   -   " + CategoryPrefix(category) + WithoutCrLf(line) + "\r\n";

    std::fwrite(text.data(), 1, text.size(), file.get());
    std::fflush(file.get());
  } catch (...) {
    // The log never reports its own failures: the line is lost.
  }
}
