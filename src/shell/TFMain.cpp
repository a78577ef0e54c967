// The main window's life: creation, showing, the start timers, the close request, the back
// key, the confirmed exit and the shutdown order.

#include "shell/TFMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScreen>
#include <QInputMethod>

#include "base/Log.h"
#include "base/LogFolder.h"
#include "base/Platform.h"
#include "base/StartupReport.h"
#include "base/Translate.h"
#include "model/MatchState.h"
#include "service/ParseCommandThread.h"
#include "service/ServiceForm.h"
#include "shell/KeepAwake.h"
#include "shell/LabelStyle.h"
#include "shell/QtUiThread.h"
#include "shell/SettingsStore.h"
#include "shell/TClickLabel.h"
#include "shell/TFAskPassword.h"
#include "shell/TFKeyboard.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFSetupConnection.h"
#include "shell/TFillRect.h"
#include "shell/TOverlay.h"
#include "shell/TScaledLayout.h"
#include "shell/UpdateAppActivity.h"

#ifndef RAVELO_VERSION_CODE
// Build fallback for the version code handed to WriteStartupReport when the build defines none.
#define RAVELO_VERSION_CODE "0"
#endif

bool ClientIdentSent = false;
bool InvertedAtLineUp = false;

namespace {

// Delay of the single-shot start step. FormActivate starts it at once on a portrait screen. On a
// landscape screen it runs after the post-rotation wait: 600 + 300 = 900 ms after activation.
constexpr int kStartAppMs = 300;
constexpr int kPostRotationMs = 600;
// FTimerDeviceStatus is the only repeating timer set up here. It starts with this interval in
// TimerStartAppTimer.
constexpr int kDeviceStatusFirstMs = 1000;
constexpr int kReleaseStatusMs = 500;
constexpr int kConnectMs = 200;
constexpr int kTimeOutMs = 2000;
// Room between an edit's border and its text, in design pixels.
constexpr qreal kEditPadding = 8;

// Only names and configures the timer. Connecting and starting are left to the caller.
void SetupTimer(QTimer& timer, const char* name, int interval, bool singleShot) {
  timer.setObjectName(QString::fromLatin1(name));
  timer.setInterval(interval);
  timer.setSingleShot(singleShot);
}

// Falls back to the 600x1024 design size when there is no primary screen. That size is portrait,
// so FormActivate then goes straight to the start timer.
QSize ScreenSize() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().size() : QSize(TFMain::kDesignWidth, TFMain::kDesignHeight);
}

}  // namespace

// The order matters. Widgets and timers exist before any pointer member, which starts null, is
// used. The UI thread exists before the parser and the service, which both take it by reference.
TFMain::TFMain(TScreenRegistry screens, QWidget* parent)
    : QWidget(parent), FScreens(std::move(screens)) {
  setObjectName(QStringLiteral("FMain"));
  setWindowTitle(QStringLiteral("Ravelo Tablet"));
  setWindowFlag(Qt::FramelessWindowHint);
  resize(kDesignWidth, kDesignHeight);
  // The parser and FService both receive *FUiThread, so this must be created first.
  FUiThread = std::make_unique<TQtUiThread>(this);
  CreateRegions();
  CreateTimers();

  // 1-3: keypad flag (held by the keypad host), log folder, display kept awake.
  const TLogFolder logFolder = ChooseLogFolder(ExecutableFolder(), UserDataFolder());
  // LogPath is set before ShowMainInfo, which creates that folder and writes the start-up report
  // into it.
  LogPath = logFolder.Path;
  SetKeepAwake(true);
  // 4
  ShowMainInfo();
  WriteLog(LogFolderReport(logFolder));
  // 5
  Settings.Active_Server = 0;
  OutClient->hide();
  SetSignalImage(-1);
  SetAddressLabelColor(0xFF808080);
  ConnectionState = -1;
  for (QLabel* label : {LblPZona, LblPNumber, LblBatteryLevel, LblTimeCorrente, LblIp}) {
    label->clear();
  }
  // 6
  Settings.Show_SelAppType = true;
  Settings.StartingSix_Enabled = false;
  Settings.App_Active = -1;
  // 7
  RectButtons->hide();
  OutWaitDialog->hide();
  OutMessageBox->hide();
  ScaledConfirmationFrame->hide();
  // 8
  FSettingsStore = OpenSettingsFile();
  FSettingsStore->LoadSettings(Settings);
  // 9
  FFirstTime = true;
  RequestedWindow = -1;
  // 10
  parser = std::make_unique<TParseCommandThread>(*FUiThread);
  StartParser();
  // 11
  MatchTeamSX = newMatchTeam();
  MatchTeamDX = newMatchTeam();
  BenchRequestSX = NewRequest();
  BenchRequestDX = NewRequest();
  // 12
  FService = std::make_unique<TFServiceForm>(*this, *FUiThread);
  // The destructor unlinks this with SetService(nullptr) before FService is destroyed.
  parser->SetService(FService.get());
  // 13: the platform's own input panel never opens by itself for these fields; the keypad
  // does the typing.
  for (QLineEdit* edit : {EditUrl, EditPort, EditPassword}) {
    edit->setAttribute(Qt::WA_InputMethodEnabled, false);
  }
  // 14
  SelectLanguage(Settings.Language, ChallengeCaption);
  // 15
  LoadStrings();
}

// Settings are saved while everything is still alive. The UI thread enters shutdown before the
// parser stops. The parser is detached from the service before the service is destroyed. The
// settings store goes last, after FActivity, which shares it.
TFMain::~TFMain() {
  // Save-state first, then what still runs is stopped, and FormDestroy.
  FSettingsStore->SaveSettings(Settings);
  FUiThread->BeginShutdown();
  StopParser();
  FActivity.reset();
  if (parser) {
    parser->SetService(nullptr);
  }
  FService.reset();
  parser.reset();
  WriteLog("@@@@@@@@@@@@@@Destroy FMain");
  SetKeepAwake(false);
  FSettingsStore.reset();
}

// Every timer is single-shot except FTimerDeviceStatus. FTimerCloseConfirmation has an interval of
// 4000 ms.
void TFMain::CreateTimers() {
  SetupTimer(FTimerStartApp, "TimerStartApp", kStartAppMs, true);
  SetupTimer(FTimerPostRotation, "TimerPostRotation", kPostRotationMs, true);
  SetupTimer(FTimerDeviceStatus, "TimerDeviceStatus", kDeviceStatusFirstMs, false);
  SetupTimer(FTimerRilasciaStatus, "TimerRilasciaStatus", kReleaseStatusMs, true);
  SetupTimer(FTimerConnect, "TimerConnect", kConnectMs, true);
  SetupTimer(FTimerRetryConnection, "TimerRetryConnection", kRetryConnectionMs, true);
  SetupTimer(FTimeOutTimer, "TimeOutTimer", kTimeOutMs, true);
  SetupTimer(FTimerCloseConfirmation, "TimerCloseConfirmation", 4000, true);
  for (QTimer* timer : {&FTimerStartApp, &FTimerPostRotation, &FTimerDeviceStatus,
                        &FTimerRilasciaStatus, &FTimerConnect, &FTimerRetryConnection, &FTimeOutTimer,
                        &FTimerCloseConfirmation}) {
    // Makes each member timer a child of the window, so it can be found by its object name among
    // the window's children.
    timer->setParent(this);
  }
  connect(&FTimerStartApp, &QTimer::timeout, this, &TFMain::TimerStartAppTimer);
  connect(&FTimerPostRotation, &QTimer::timeout, this, &TFMain::TimerPostRotationTimer);
  connect(&FTimerDeviceStatus, &QTimer::timeout, this, &TFMain::TimerDeviceStatusTimer);
  connect(&FTimerRilasciaStatus, &QTimer::timeout, this, &TFMain::TimerRilasciaStatusTimer);
  connect(&FTimerConnect, &QTimer::timeout, this, &TFMain::TimerConnectTimer);
  connect(&FTimerRetryConnection, &QTimer::timeout, this, &TFMain::TimerRetryConnectionTimer);
  connect(&FTimeOutTimer, &QTimer::timeout, this, &TFMain::TimeOutTimerTimer);
  connect(&FTimerCloseConfirmation, &QTimer::timeout, this, &TFMain::TimerCloseConfirmationTimer);
}

void TFMain::ShowMainInfo() {
  LabelRelease->setText(Q("Release " + std::string(AppVersion)));
  const QSize screen = ScreenSize();
  // Creates LogPath, then writes the report.
  WriteStartupReport(screen.width(), screen.height(), AppVersion, RAVELO_VERSION_CODE);
}

void TFMain::LoadStrings() {
  BtBench->SetText(Tr("Bench"));
  BtReferee->SetText(Tr("Referee"));
  BtPress->SetText(Tr("Press"));
  BtChange->SetText(Tr("Change"));
  BtnAbort->SetText(Tr("Cancel"));
  BtStartConnection->SetText(Tr("Ok"));
  BtReconnect->SetText(Tr("Try to reconnect"));
  BtnConnect->SetText(Tr("Settings"));
  BtQuit->SetText(Tr("Exit from APP"));
  LblLanConnection->setText(Tr("LAN Connection"));
  LblIPCaption->setText(Tr("IP address"));
  LblPortCaption->setText(Tr("Port"));
  LblPasswordCaption->setText(Tr("Password"));
  LbHintIP->setText(Tr("(i.e. 192.168.1.100)"));
  LBHintPort->setText(Tr(" (i.e. 50120)"));
  // The status bar's close image is read by its name.
  BtExit->setAccessibleName(Tr("Exit"));
  SetSpecialLangButtons(static_cast<QWidget*>(this));
}

// --- showing and the start timers

void TFMain::showEvent(QShowEvent* event) {
  // Acts only on a show requested by the program (not one from the window system), before
  // FActivity exists and while FFirstTime is true. FormShow creates FActivity, so this branch runs
  // at most once.
  QWidget::showEvent(event);
  if (!event->spontaneous() && !FActivity && FFirstTime) {
    FormShow();
    // Offscreen and some window systems never activate the window by themselves.
    FormActivate();
  }
}

void TFMain::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Every activation reaches FormActivate, which keeps its own guards against restarting the start
  // sequence.
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    FormActivate();
  }
}

void TFMain::FormShow() {
  CurrentWindow = -1;
  setTitolo();
  FActivity = std::make_unique<TUpdateAppActivity>(FSettingsStore);
}

void TFMain::FormActivate() {
  // Does nothing once the start has run or while a start timer is pending. Repeated activations
  // therefore never restart or stack the timers.
  if (!FFirstTime || FTimerStartApp.isActive() || FTimerPostRotation.isActive()) {
    return;
  }
  const QSize screen = ScreenSize();
  // For example, a 1080x1920 screen takes the portrait path at once. A 1920x1080 screen first
  // waits 600 ms in FTimerPostRotation.
  if (screen.width() < screen.height()) {
    WriteLog("Screen already in Portrait mode");
    FTimerStartApp.start();
    return;
  }
  // No rotation preference exists on this platform: the start only waits as it would after
  // asking for the portrait rotation.
  FTimerPostRotation.start();
}

void TFMain::TimerPostRotationTimer() {
  WriteLog("Enter TimerPostRotation");
  FTimerPostRotation.stop();
  FTimerStartApp.start();
}

void TFMain::TimerStartAppTimer() {
  FTimerStartApp.stop();
  // From here on, showEvent and FormActivate start nothing.
  FFirstTime = false;
  ResizeMainWindow();
  ShowMainMenu();
  UpdateServerTabs();
  const bool server2 = Settings.Active_Server != 0;
  const std::string& address = server2 ? Settings.IPADDressServer2 : Settings.IPADDressServer1;
  const std::string& port = server2 ? Settings.PortServer2 : Settings.PortServer1;
  // With no address or no port for the active server, the settings overlay opens. The client area
  // is still shown beneath it.
  if (address.empty() || port.empty()) {
    ShowConnectionSettings();
  }
  OutClient->show();
  LayoutRegions();
  WriteLog("Enable TimerDeviceStatus");
  // The status bar shows the clock and the battery from its start, not from the first tick.
  UpdateDeviceStatus();
  FTimerDeviceStatus.start();
}

// --- parsing thread

void TFMain::StartParser() {
  // Safe to call twice: an already started parser is left alone.
  if (parser && !parser->Started()) {
    parser->Start();
  }
}

void TFMain::StopParser() {
  if (parser && parser->Started()) {
    parser->Stop();
  }
}

// Messages are dropped once the parser has been released during destruction.
void TFMain::ParseMessage(const std::string& Data) {
  if (parser) {
    parser->ParseMessage(Data);
  }
}

// --- close request, back key, exit

bool TFMain::MessageBoxShowing() const { return !OutMessageBox->isHidden(); }
bool TFMain::SettingsShowing() const { return !OutSettings->isHidden(); }

// The checks run in order, and the first match decides. A box in mode 0 refuses. A box in mode 2
// hides itself and allows closing. An open settings overlay hides itself and refuses. With no box
// on any window other than 5, 6 or 9 (main menu -1 included), the exit question is asked. A box in
// mode 1 refuses. Otherwise the current screen is closed and its result is returned. For example,
// window 5 with no box closes that screen and returns to the bench or the main menu.
bool TFMain::HandleCloseRequest() {
  const bool boxShowing = !OutMessageBox->isHidden();
  if (boxShowing && FMessageMode == 0) {
    return false;
  }
  if (boxShowing && FMessageMode == 2) {
    OutMessageBox->hide();
    HideKeyboard();
    return true;
  }
  if (!OutSettings->isHidden()) {
    OutSettings->hide();
    HideKeyboard();
    return false;
  }
  if (CurrentWindow != 5 && CurrentWindow != 6 && CurrentWindow != 9 && !boxShowing) {
    AskToExit();
    return false;
  }
  if (boxShowing && FMessageMode == 1) {
    return false;
  }
  if (CurrentWindow == -1) {
    return false;
  }
  const bool result = CloseCurrentWindow();
  if (CurrentWindow == -1) {
    ShowMainMenu();
  } else {
    ReturnToBenchScreen();
  }
  return result;
}

// Once FClosingAllowed is set it stays set, so any later close is accepted without the rules.
void TFMain::closeEvent(QCloseEvent* event) {
  // The confirmed exit ends the message loop without a close request; a window system close
  // goes through the same rules as the back key.
  if (FClosingAllowed || FExitRequested || HandleCloseRequest()) {
    FClosingAllowed = true;
    event->accept();
    return;
  }
  event->ignore();
}

// Returns true for a handled key even when closing is refused. On the main menu (-1) the key is
// not consumed and goes on to QWidget.
bool TFMain::HandleBackKey(int key) {
  if (key != Qt::Key_Back && key != Qt::Key_Escape) {
    return false;
  }
  if (CurrentWindow == -1) {
    return false;
  }
  if (HandleCloseRequest()) {
    // Set before close() so that closeEvent accepts at once rather than running HandleCloseRequest
    // a second time, which could close a further screen.
    FClosingAllowed = true;
    close();
  }
  return true;
}

void TFMain::keyReleaseEvent(QKeyEvent* event) {
  if (HandleBackKey(event->key())) {
    event->accept();
    return;
  }
  QWidget::keyReleaseEvent(event);
}

void TFMain::BtExitMouseDown() {
  WriteLog("Exit Pressed");
  AskToExit();
}

// The parser is stopped before the event loop ends. FExitRequested makes closeEvent accept any
// later close without asking again.
void TFMain::ExitConfirmed() {
  WriteLog("Exit from App confirmed...");
  OutMessageBox->hide();
  StopParser();
  FExitRequested = true;
  QCoreApplication::quit();
}

// --- keypad

void TFMain::ShowKeyboard(QLineEdit* edit) { FKeyboard->ShowKeyboard(edit); }

// Hides both the program's keypad and the platform input panel, if the platform has one.
void TFMain::HideKeyboard() {
  FKeyboard->HideKeyboard();
  if (QInputMethod* input = QGuiApplication::inputMethod()) {
    input->hide();
  }
}

bool TFMain::KeyboardShowed() const { return FKeyboard->KeyboardShowed(); }

// --- the match service

std::string TFMain::ClientType() const {
  // "G" is returned while no service exists, for example after the destructor has released it.
  return FService ? FService->IdRVBenchConnection1->ClientType() : std::string("G");
}

void TFMain::SetClientType(const std::string& value) {
  if (FService) {
    FService->IdRVBenchConnection1->SetClientType(value);
  }
}

void TFMain::ConnectServer() {
  if (FService) {
    FService->Connetti_Server();
  }
}

void TFMain::RetryServerConnection() {
  if (FService) {
    FService->RetryConnection();
  }
}

void TFMain::DisconnectServer() {
  if (FService) {
    FService->DisConnetti_Server();
  }
}

// The client type is always sent first, and the unique identifier follows it only when withUnique
// is true.
void TFMain::SendClientIdentification(bool withUnique) {
  if (!FService) {
    return;
  }
  FService->SendBenchCommand(bcClientType);
  if (withUnique) {
    FService->SendBenchCommand(bcClientUnique);
  }
}

// --- events

void TFMain::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LayoutRegions();
}

// The filter handles events of the child widgets the window watches. Apart from a left press on
// BtExit, every event still goes on to the base filter.
bool TFMain::eventFilter(QObject* watched, QEvent* event) {
  if (watched == OutClient && event->type() == QEvent::Resize) {
    LayoutClient();
  } else if (watched == BtExit && event->type() == QEvent::MouseButtonPress) {
    if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
      BtExitMouseDown();
      // Consumes the press so BtExit does not handle it as well.
      return true;
    }
  } else if (watched == RectDeviceStatus && FResized) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        if (mouse->button() == Qt::LeftButton) {
          FMouseStart = mouse->position().toPoint();
          FMouseDown = true;
        }
        break;
      case QEvent::MouseMove:
        if (FMouseDown) {
          const QPoint pointer = mouse->globalPosition().toPoint();
          // The window's top-left follows the pointer, less the press offset recorded inside
          // RectDeviceStatus. For example, a press at (40,10) with the pointer at global (500,300)
          // moves the window to (460,290).
          move(pointer.x() - FMouseStart.x(), pointer.y() - FMouseStart.y());
        }
        break;
      case QEvent::MouseButtonRelease:
        FMouseDown = false;
        break;
      default:
        break;
    }
  } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
    for (QLineEdit* edit : {EditUrl, EditPort, EditPassword}) {
      if (watched == edit) {
        EditFocusChanged(edit, event->type() == QEvent::FocusIn);
      }
    }
  } else if (event->type() == QEvent::Resize) {
    // The scaled layout resizes the edits; their padding follows the same scale.
    for (QLineEdit* edit : {EditUrl, EditPort, EditPassword}) {
      if (watched == edit) {
        const TScaledLayout* layout = TScaledLayout::LayoutOf(edit);
        // For example, a layout scale of 1.5 gives qRound(8 × 1.5) = 12 pixels on each side.
        // Without a scaled layout the padding stays at 8.
        const int padding = qRound(kEditPadding * (layout ? layout->ScaleX() : 1.0));
        edit->setTextMargins(padding, 0, padding, 0);
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}
