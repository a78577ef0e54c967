#pragma once
// Shared pieces of the service tests: a main window that records what it is asked, a log
// folder of its own per test, and the lines the log holds.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <atomic>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "base/UiThread.h"
#include "model/MatchState.h"
#include "service/MainWindowPort.h"

// Records every call as one text ("UpdateConfig SET_TO_STATUS", "DisplayToast Connected.").
// ParseMessage, called on the connection's read thread, can be forwarded to a parser.
class TRecordingMainWindow : public TMainWindowPort {
public:
  std::function<void(const std::string&)> OnParseMessage;
  std::function<void(const TRVMessage&)> OnUpdateConfig;

  void ParseMessage(const std::string& Data) override {
    Record("ParseMessage " + Data);
    if (OnParseMessage) OnParseMessage(Data);
  }
  void UpdateConfig(const TRVMessage& mess) override {
    Record("UpdateConfig " + mess.Command);
    if (OnUpdateConfig) OnUpdateConfig(mess);
  }
  void SetUpdateMainInfo() override { Record("SetUpdateMainInfo"); }
  void UpdateLanguage() override { Record("UpdateLanguage"); }
  void StartReferee() override { Record("StartReferee"); }
  void StartScouting() override { Record("StartScouting"); }
  void StartChallengeType() override { Record("StartChallengeType"); }
  void sendCommandToFragment(const std::string& command) override {
    Record("sendCommandToFragment " + command);
  }
  void ShowWaitDialog(const std::string& title, const std::string& messaggio) override {
    Record("ShowWaitDialog " + title + "|" + messaggio);
  }
  void DisplayToast(const std::string& infoMessage) override {
    Record("DisplayToast " + infoMessage);
  }
  void AskTeamPassword() override { Record("AskTeamPassword"); }
  void ShowDeviceDisconnected() override { Record("ShowDeviceDisconnected"); }
  void ConnectionRestored() override { Record("ConnectionRestored"); }
  void SetSignalImage(int imageIndex) override {
    Record("SetSignalImage " + std::to_string(imageIndex));
  }
  void SetAddressLabelColor(std::uint32_t argb) override {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", argb);
    Record(std::string("SetAddressLabelColor ") + text);
  }

  std::vector<std::string> Calls() const {
    const std::lock_guard lock(FLock);
    return FCalls;
  }
  bool Called(const std::string& call) const {
    const std::lock_guard lock(FLock);
    for (const std::string& c : FCalls)
      if (c == call) return true;
    return false;
  }
  void Clear() {
    const std::lock_guard lock(FLock);
    FCalls.clear();
  }

private:
  void Record(const std::string& call) {
    const std::lock_guard lock(FLock);
    FCalls.push_back(call);
  }
  mutable std::mutex FLock;
  std::vector<std::string> FCalls;
};

// Points the application log at a fresh folder and reads it back.
class TTestLog {
public:
  TTestLog() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "ravelo-service-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) FFolder = pattern;
    LogPath = FFolder.string();
  }
  ~TTestLog() {
    std::error_code error;
    std::filesystem::remove_all(FFolder, error);
  }
  TTestLog(const TTestLog&) = delete;
  TTestLog& operator=(const TTestLog&) = delete;

  const std::filesystem::path& Folder() const { return FFolder; }

  // The messages of the log, without time and category.
  std::vector<std::string> Lines() const {
    std::string text;
    {
      const std::lock_guard lock(LogLock);
      std::ifstream in(FFolder / "Application.log", std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::vector<std::string> lines;
    const std::string prefix = "RVTABLET     -  ";
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find("\r\n", start);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(start, end - start);
      const std::size_t at = line.find(prefix);
      lines.push_back(at == std::string::npos ? line : line.substr(at + prefix.size()));
      start = end + 2;
    }
    return lines;
  }

  bool Contains(const std::string& message) const {
    for (const std::string& line : Lines())
      if (line == message) return true;
    return false;
  }

  // The texts logged as "Send String: " + text, i.e. every message the service sent.
  std::vector<std::string> Sent() const {
    std::vector<std::string> sent;
    const std::string prefix = "Send String: ";
    for (const std::string& line : Lines())
      if (line.rfind(prefix, 0) == 0) sent.push_back(line.substr(prefix.size()));
    return sent;
  }

  void Clear() const {
    const std::lock_guard lock(LogLock);
    std::error_code error;
    std::filesystem::remove(FFolder / "Application.log", error);
  }

private:
  std::filesystem::path FFolder;
};

// One wire message: fields joined by TAB, each followed by TAB.
inline std::string Wire(const std::vector<std::string>& fields) {
  std::string text;
  for (const std::string& field : fields) text += field + "\t";
  return text;
}

// One received line: fields separated by TAB.
inline std::string Line(const std::vector<std::string>& fields) {
  std::string text;
  for (std::size_t i = 0; i < fields.size(); ++i) text += (i == 0 ? "" : "\t") + fields[i];
  return text;
}

// Passes everything to another user-interface thread and counts the RunAndWait calls, so that a
// test can tell when a thread it no longer owns has left the user-interface thread.
class TCountingUiThread : public TUiThread {
public:
  explicit TCountingUiThread(TUiThread& inner) : FInner(inner) {}

  bool RunAndWait(std::function<void()> work) override {
    ++FCalls;
    ++FInFlight;
    bool ran = false;
    try {
      ran = FInner.RunAndWait(std::move(work));
    } catch (...) {
      --FInFlight;
      throw;
    }
    --FInFlight;
    return ran;
  }
  void Post(std::function<void()> work) override { FInner.Post(std::move(work)); }
  bool IsUiThread() const override { return FInner.IsUiThread(); }

  int Calls() const { return FCalls; }
  int InFlight() const { return FInFlight; }

private:
  TUiThread& FInner;
  std::atomic<int> FCalls{0};
  std::atomic<int> FInFlight{0};
};

// Names the cases of a table after their "name" field.
struct TCaseName {
  template <class T>
  std::string operator()(const ::testing::TestParamInfo<T>& param) const {
    return param.param.name;
  }
};

// A test of code that writes the global match state: a fresh state and a log of its own.
class TMatchStateTest : public ::testing::Test {
protected:
  void SetUp() override { ResetMatchState(); }
  void TearDown() override { ResetMatchState(); }
  TTestLog Log;
};
