#pragma once
// The application's only top-level window: status bar, header, client area and the overlays
// above them (connection settings, message box, wait panel, request confirmation). It opens
// the screen that the match requires after every received message, keeps the header up to
// date, and fixes the order of start-up and shutdown.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <QElapsedTimer>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include "service/MainWindowPort.h"
#include "shell/ScreenPort.h"
#include "shell/TFSetupConnection.h"

class QLabel;
class QLineEdit;
class TClickLabel;
class TFAskPassword;
class TFillRect;
class TFMXXiButton;
class TFServiceForm;
class TFSetupConnection;
class TKeyboardHost;
class TOverlay;
class TParseCommandThread;
class TQtUiThread;
class TScaledLayout;
class TSettingsStore;
class TUpdateAppActivity;
class TActivityIndicator;

// Set once the main window has sent the client identification after the server's password;
// cleared when the user starts a new session from the mode menu.
extern bool ClientIdentSent;
// Settings.Campo_Invertito when the line-up or starting-six screen was opened.
extern bool InvertedAtLineUp;

// The window's place on a screen: the screen's width, its height less the taskbar's; a
// landscape result is narrowed to 9:16 of the screen height and centred (resized).
struct TMainWindowGeometry {
  QRect Window;
  bool Resized = false;
};
TMainWindowGeometry ComputeMainWindowGeometry(QSize screen, int taskbarHeight);

// The clock of the status bar from the locale's long time text: hours and minutes, each of at
// least two digits, joined by the text's separator ("." wins over ":"); seconds and any AM/PM
// or time-zone marker, before or after the time, dropped.
std::string ClockText(const std::string& longTimeText);
// "Battery 57%" (translated "Battery") for a level between 0 and 1.
std::string BatteryText(double level);
// A colour as the server sends it (red in the low byte) as an opaque ARGB value.
std::uint32_t ServerColorToArgb(std::int32_t received);

class TFMain : public QWidget, public TMainWindowPort, public TScreenHost {
  Q_OBJECT

public:
  static constexpr int kDesignWidth = 600;
  static constexpr int kDesignHeight = 1024;
  // Pause between two quiet attempts to reach the server while the device is disconnected.
  static constexpr int kRetryConnectionMs = 5000;

  // Window creation (FormCreate): log folder, start-up report, settings, parsing thread,
  // match service, language and texts. The registry supplies the screens the program has.
  explicit TFMain(TScreenRegistry screens, QWidget* parent = nullptr);
  // Save-state (SaveSettings) and FormDestroy; stops what still runs.
  ~TFMain() override;

  // --- TMainWindowPort
  void ParseMessage(const std::string& Data) override;
  void UpdateConfig(const TRVMessage& mess) override;
  void SetUpdateMainInfo() override;
  void UpdateLanguage() override;
  void StartReferee() override;
  void StartScouting() override;
  void StartChallengeType() override;
  void sendCommandToFragment(const std::string& command) override;
  void ShowWaitDialog(const std::string& title, const std::string& messaggio) override;
  void DisplayToast(const std::string& infoMessage) override;
  void AskTeamPassword() override;
  void ShowDeviceDisconnected() override;
  void ConnectionRestored() override;
  void SetSignalImage(int imageIndex) override;
  void SetAddressLabelColor(std::uint32_t argb) override;

  // --- TScreenHost
  void StartEndMatch() override;
  void StartLineUp() override;
  void StartStartingSix() override;
  void StartSubstitutions() override;
  bool CloseCurrentWindow() override;
  void setTitolo() override;
  void ShowConfirmationFrame(const std::string& request, int Timepermanenza) override;
  void ShowWarningInSubstitutions() override;
  TFServiceForm* Service() override { return FService.get(); }

  // --- start-up and shutdown
  void FormShow();
  void FormActivate();
  void TimerPostRotationTimer();
  void TimerStartAppTimer();
  void LoadStrings();
  void StartParser();
  void StopParser();
  // The close request of the platform, the back key and the fatal box: true when the window
  // may close.
  bool HandleCloseRequest();
  // The back key (Qt::Key_Back, or Escape on a keyboard); false when the key is not consumed.
  bool HandleBackKey(int key);
  void BtExitMouseDown();
  void AskToExit();
  // "Yes" of the exit confirmation.
  void ExitConfirmed();
  bool ExitRequested() const { return FExitRequested; }

  // --- navigation
  void ReturnToBenchScreen();
  TScreen* OpenScreen(TScreenKind kind) const;
  TFSetupConnection* WindowFSetup() const { return FWindowFSetup; }
  void TimerRilasciaStatusTimer();

  // --- layout and header
  void ResizeMainWindow();
  void ShowMainMenu();
  void HideMainMenu();
  void UpdateHeaderColors();
  bool Resized() const { return FResized; }
  void SetResized(bool value) { FResized = value; }

  // --- status bar and dialogs
  void TimerDeviceStatusTimer();
  // The clock and the battery level of the status bar, now.
  void UpdateDeviceStatus();
  void ForceExitUnavailableFeature();
  void ShowAppTooOld();
  void ShowSidesSwitchedNotice();
  void HideWaitDialog();
  void TimeOutTimerTimer();
  void TimerCloseConfirmationTimer();
  void TryReconnect();
  void TimerConnectTimer();
  // While the device-disconnected box is up: the next quiet attempt, every kRetryConnectionMs.
  void TimerRetryConnectionTimer();
  void StartRetryingConnection();
  void StopRetryingConnection();
  bool RetryingConnection() const { return FTimerRetryConnection.isActive(); }
  void LbOkClick();
  void LbExitClick();
  void BtSwitchServerClick();
  int MessageMode() const { return FMessageMode; }
  bool MessageBoxShowing() const;
  std::string ConfirmationType() const { return FConfirmationType; }

  // --- connection setup
  void BtBenchClick();
  void BtRefereeClick();
  void BtPressClick();
  // The active server has an address, a port and a typed password.
  static bool ActiveServerReady();
  void RectServer1Click();
  void RectServer2Click();
  void UpdateServerTabs();
  void ShowConnectionSettings();
  bool ApplyConnectionSettings();
  void BtStartConnectionClick();
  void BtnAbortClick();
  void onAskPasswordResult(int result);
  bool SettingsShowing() const;

  // --- keypad
  void ShowKeyboard(QLineEdit* edit);
  void HideKeyboard();
  bool KeyboardShowed() const;
  TKeyboardHost* Keyboard() const { return FKeyboard; }

  // The client type of the connection ("G", "6", "7", "8").
  virtual std::string ClientType() const;
  virtual void SetClientType(const std::string& value);
  // The match service's connect and disconnect, and the client identification:
  // SET_CLIENT_TYPE, then SET_CLIENT_UNIQUE when withUnique.
  virtual void ConnectServer();
  // The quiet attempt of the device-disconnected box: no wait panel, no toast on failure.
  virtual void RetryServerConnection();
  virtual void DisconnectServer();
  virtual void SendClientIdentification(bool withUnique);

  bool FirstTime() const { return FFirstTime; }
  const std::shared_ptr<TSettingsStore>& FIniFile() const { return FSettingsStore; }
  TQtUiThread& UiThread() const { return *FUiThread; }

protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  // A screen hosted in the client area; empty once its widget is gone.
  struct TScreenSlot {
    QPointer<QWidget> Widget;
    TScreen* Screen = nullptr;
    TScreen* Get() const { return Widget ? Screen : nullptr; }
  };

  void CreateRegions();
  void CreateStatusBar();
  void CreateHeader();
  void CreateMenu();
  void CreateSettingsOverlay();
  void CreateMessageBox();
  void CreateWaitPanel();
  void CreateConfirmationFrame();
  void CreateTimers();
  void LayoutRegions();
  void LayoutClient();
  void ShowMainInfo();

  TScreenSlot& Slot(TScreenKind kind);
  // Creates the screen into the client area, or logs that it is not available (null).
  TScreen* HostScreen(TScreenKind kind);
  // The line-up, starting-six and substitution screens, opened from the bench screen.
  void StartRequestScreen(TScreenKind kind, int code, const std::string& logLine,
                          bool recordInversion);
  void CloseSlot(TScreenKind kind);
  // Closes the video-challenge reason window when it is open; true when it was.
  bool CloseChallengeWindow();
  // What an opener does before hosting its screen: the reason window and the screen shown.
  void CloseShownScreens();
  void CloseSetupWindow();
  void CloseAskPassword();

  // The common part of the three mode buttons.
  void StartMode(int requestedWindow, int appActive, const std::string& clientType, bool pressMode);
  void ShowMessageBox(int mode, const std::string& text);
  // Centres the glyph and the text of the message box in the room above its controls.
  void LayoutMessageText();
  // Which controls of the message box a mode shows; the others are hidden.
  void ShowMessageControls(bool switchServer, bool reconnect, bool quit, bool bottom);
  // Modes 4 and 5: the text and one "OK" button.
  void ShowNotice(int mode, const std::string& text);
  // Toasts stay above any layer shown after them.
  void RaiseToasts();
  void PlaceMessageButton(TFMXXiButton* button, qreal y);
  void UpdateTitleAlignment();
  void ApplyHeaderColors(std::uint32_t background, std::uint32_t foreground);
  void EditFocusChanged(QLineEdit* edit, bool focusIn);

  TScreenRegistry FScreens;
  std::unique_ptr<TQtUiThread> FUiThread;
  std::shared_ptr<TSettingsStore> FSettingsStore;
  std::unique_ptr<TParseCommandThread> parser;
  std::unique_ptr<TFServiceForm> FService;
  std::unique_ptr<TUpdateAppActivity> FActivity;

  bool FFirstTime = true;
  bool FResized = false;
  bool FMouseDown = false;
  QPoint FMouseStart;
  int FMessageMode = -1;
  std::string FConfirmationType;
  bool FExitRequested = false;
  bool FClosingAllowed = false;
  qreal FStatusHeight = kDesignHeight * 3.0 / 100.0;
  qreal FHeaderHeight = kDesignHeight * 8.0 / 100.0;

  QPointer<TFSetupConnection> FWindowFSetup;
  std::map<TScreenKind, TScreenSlot> FSlots;

  // Regions.
  TScaledLayout* OutStatus = nullptr;
  TFillRect* RectDeviceStatus = nullptr;
  QLabel* LblTimeCorrente = nullptr;
  QLabel* LblBatteryLevel = nullptr;
  QLabel* LblIp = nullptr;
  QLabel* ImgSignal = nullptr;
  TClickLabel* BtExit = nullptr;
  int FSignalImage = -1;

  TScaledLayout* OutHeader = nullptr;
  TFillRect* BgHeader = nullptr;
  QWidget* RectHeader = nullptr;
  QWidget* RectPalleggiatore = nullptr;
  QLabel* LblPZona = nullptr;
  QLabel* LblPNumber = nullptr;
  QWidget* RectTitolo = nullptr;
  QLabel* LblTitolo = nullptr;
  QLabel* LabelRelease = nullptr;
  QWidget* RectPunteggio = nullptr;
  QLabel* LbPtSX = nullptr;
  QLabel* LbPtSep = nullptr;
  QLabel* LBPtDx = nullptr;

  QWidget* OutClient = nullptr;
  TScaledLayout* LayoutMenu = nullptr;
  TFillRect* RectSettings = nullptr;
  QLabel* LblLanConnection = nullptr;
  TFillRect* RectServer1 = nullptr;
  TClickLabel* LblServer1 = nullptr;
  TFillRect* RectServer2 = nullptr;
  TClickLabel* LblServer2 = nullptr;
  TFillRect* RectIP = nullptr;
  TClickLabel* LabelIP = nullptr;
  TFMXXiButton* BtChange = nullptr;
  TFMXXiButton* BtnConnect = nullptr;
  QWidget* RectButtons = nullptr;
  TFMXXiButton* BtBench = nullptr;
  TFMXXiButton* BtReferee = nullptr;
  TFMXXiButton* BtPress = nullptr;

  // Overlays.
  TOverlay* OutSettings = nullptr;
  TFillRect* RectConnect = nullptr;
  QLabel* LblTitoloServer = nullptr;
  QLabel* LblIPCaption = nullptr;
  QLabel* LblPortCaption = nullptr;
  QLabel* LblPasswordCaption = nullptr;
  QLineEdit* EditUrl = nullptr;
  QLineEdit* EditPort = nullptr;
  QLineEdit* EditPassword = nullptr;
  TClickLabel* LbHintIP = nullptr;
  TClickLabel* LBHintPort = nullptr;
  TFMXXiButton* BtStartConnection = nullptr;
  TFMXXiButton* BtnAbort = nullptr;

  TOverlay* OutMessageBox = nullptr;
  TFillRect* RectBox = nullptr;
  QLabel* Glyph1 = nullptr;
  QLabel* LblMsgBox = nullptr;
  QWidget* RectBoxButtons = nullptr;
  TFMXXiButton* BtReconnect = nullptr;
  TFMXXiButton* BtQuit = nullptr;
  TFMXXiButton* BtSwitchServer = nullptr;
  QLabel* LblRetrying = nullptr;
  TFillRect* RectBottom = nullptr;
  TClickLabel* LbExit = nullptr;
  TClickLabel* LbOk = nullptr;

  TOverlay* OutWaitDialog = nullptr;
  QLabel* Lbltitle = nullptr;
  QLabel* LblMessage = nullptr;
  TActivityIndicator* WaitIndicator = nullptr;

  TOverlay* ScaledConfirmationFrame = nullptr;
  TFillRect* RectConfirmation = nullptr;
  QLabel* LblConfirmation = nullptr;
  QLabel* LblState = nullptr;

  TKeyboardHost* FKeyboard = nullptr;

  // Timers (objectName = member name without the F).
  QTimer FTimerStartApp;
  QTimer FTimerPostRotation;
  QTimer FTimerDeviceStatus;
  QTimer FTimerRilasciaStatus;
  QTimer FTimerConnect;
  QTimer FTimerRetryConnection;
  QElapsedTimer FRetryClock;  // since the last quiet attempt began; invalid when none
  QTimer FTimeOutTimer;
  QTimer FTimerCloseConfirmation;
};
