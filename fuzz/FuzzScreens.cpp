// The program's screens fed by a session of received lines: the real main window, with every
// screen the program registers, runs offscreen; each line goes through the match service's
// dispatch on the user-interface thread, so the main window opens, refreshes and closes the
// bench, referee and end-of-match screens from the state the lines build up, as it does in a
// match. The first byte of the input picks the tablet's mode (bench, referee or press); the
// rest is the session, one line per line. At the end the window is painted once, so drawing
// from that state is fuzzed too.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include "app/Screens.h"
#include "base/Log.h"
#include "model/MatchState.h"
#include "service/ServiceForm.h"
#include "shell/AccessibleButton.h"
#include "shell/SettingsStore.h"
#include "shell/SpecialLangButtons.h"
#include "shell/TClickLabel.h"
#include "shell/TFMain.h"
#include "shell/UpdateAppActivity.h"

namespace {

// The main window without a network: the session's lines come from the fuzzer.
class TOfflineMain : public TFMain {
public:
  using TFMain::TFMain;

  std::string ClientType() const override { return FClientType; }
  void SetClientType(const std::string& value) override { FClientType = value; }
  void ConnectServer() override {}
  void DisconnectServer() override { ConnectionState = -99; }
  void SendClientIdentification(bool) override {}

private:
  std::string FClientType = "G";
};

// Made once and never destroyed: the fuzzer ends the process from inside its loop.
TOfflineMain* Main = nullptr;

// A tablet just connected in the mode the first byte picks, with no screen open.
void StartSession(std::uint8_t modeByte) {
  Main->CloseCurrentWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ResetMatchState();
  switch (modeByte % 3) {
    case 0:
      Settings.App_Active = 0;
      RequestedWindow = 4;
      break;
    case 1:
      Settings.App_Active = 1;
      RequestedWindow = 7;
      break;
    default:
      Settings.App_Active = 1;
      RequestedWindow = 7;
      PressMode = true;
      break;
  }
  ConnectionState = 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings go to a folder of this process, removed at exit; the activity report stays off
  // the network.
  static const std::string folder = QDir::tempPath().toStdString() + "/ravelo-fuzz-screens-" +
                                    std::to_string(QCoreApplication::applicationPid());
  QDir().mkpath(QString::fromStdString(folder));
  std::atexit([] { QDir(QString::fromStdString(folder)).removeRecursively(); });
  SetSettingsFolder(folder);
  SetActivityServiceUrl("http://127.0.0.1:9");
  static auto* application = new QApplication(*argc, *argv);
  (void)application;
  InstallAccessibleControls();
  InstallAccessibleClickLabels();
  InstallSpecialLangButtons();
  TScreenRegistry screens;
  RegisterScreens(screens);
  Main = new TOfflineMain(std::move(screens));
  Main->resize(TFMain::kDesignWidth, TFMain::kDesignHeight);
  Main->show();
  // Every line would open, write and close the log file: the log has tests of its own, and a
  // run is better spent on the screens.
  LogPath.clear();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  StartSession(data[0]);
  const std::string session(reinterpret_cast<const char*>(data + 1), size - 1);
  std::size_t start = 0;
  while (start <= session.size()) {
    std::size_t end = session.find('\n', start);
    if (end == std::string::npos) end = session.size();
    try {
      Main->Service()->elaboraComandoRV(session.substr(start, end - start));
    } catch (const std::exception&) {
      // The parsing thread logs it as "Error ..." and goes on with the next line.
    }
    start = end + 1;
  }
  // Screens closed by the session are freed before the window is painted.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const QImage picture = Main->grab().toImage();
  (void)picture;
  return 0;
}
