// A session of received lines, as the parsing thread hands them to the match service: each
// line is processed in turn with the match state carried from one line to the next, so team
// lists, liberos, rotations and rules feed the lines after them. A failing line is caught and
// logged, as the parsing thread does; anything else (a crash, a sanitizer report) is a finding.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>

#include "base/UiThread.h"
#include "model/MatchState.h"
#include "service/MainWindowPort.h"
#include "service/ServiceForm.h"

namespace {

// The fuzzer's own thread stands for the user-interface thread.
class TInlineUiThread : public TUiThread {
public:
  bool RunAndWait(std::function<void()> work) override {
    work();
    return true;
  }
  void Post(std::function<void()> work) override { work(); }
  bool IsUiThread() const override { return true; }
};

// A main window that shows nothing.
class TSilentMainWindow : public TMainWindowPort {
public:
  void ParseMessage(const std::string&) override {}
  void UpdateConfig(const TRVMessage&) override {}
  void SetUpdateMainInfo() override {}
  void UpdateLanguage() override {}
  void StartReferee() override {}
  void StartScouting() override {}
  void StartChallengeType() override {}
  void sendCommandToFragment(const std::string&) override {}
  void ShowWaitDialog(const std::string&, const std::string&) override {}
  void DisplayToast(const std::string&) override {}
  void AskTeamPassword() override {}
  void ShowDeviceDisconnected() override {}
  void ConnectionRestored() override {}
  void SetSignalImage(int) override {}
  void SetAddressLabelColor(std::uint32_t) override {}
};

TInlineUiThread UiThread;
TSilentMainWindow MainWindow;
std::unique_ptr<TFServiceForm> Service;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Service = std::make_unique<TFServiceForm>(MainWindow, UiThread);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ResetMatchState();
  const std::string session(reinterpret_cast<const char*>(data), size);
  std::size_t start = 0;
  while (start <= session.size()) {
    std::size_t end = session.find('\n', start);
    if (end == std::string::npos) end = session.size();
    try {
      Service->elaboraComandoRV(session.substr(start, end - start));
    } catch (const std::exception&) {
      // The parsing thread logs it as "Error ..." and goes on with the next line.
    }
    start = end + 1;
  }
  return 0;
}
