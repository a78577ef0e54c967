// Which screen the main window shows: UpdateConfig after every received message, the
// openers, CloseCurrentWindow and the calls of the match service.

#include <QLabel>

#include "base/Log.h"
#include "base/Translate.h"
#include "model/MatchState.h"
#include "shell/TFAskPassword.h"
#include "shell/TFMain.h"
#include "shell/TFSetupConnection.h"
#include "shell/TOverlay.h"
#include "shell/TTapGuard.h"

namespace {

constexpr int kMaxServerVersion = 52;
constexpr int kFragmentConfirmationMs = 3000;

}  // namespace

TFMain::TScreenSlot& TFMain::Slot(TScreenKind kind) { return FSlots[kind]; }

TScreen* TFMain::OpenScreen(TScreenKind kind) const {
  const auto it = FSlots.find(kind);
  return it == FSlots.end() ? nullptr : it->second.Get();
}

TScreen* TFMain::HostScreen(TScreenKind kind) {
  CloseSlot(kind);
  TScreen* screen = FScreens.Create(kind, *this, OutClient);
  QWidget* widget = screen ? screen->Widget() : nullptr;
  if (!widget) {
    WriteLog(std::string(ScreenKindName(kind)) + " could not be created");
    return nullptr;
  }
  widget->setAttribute(Qt::WA_DeleteOnClose);
  if (widget->parentWidget() != OutClient) {
    widget->setParent(OutClient);
  }
  widget->setGeometry(OutClient->rect());
  widget->show();
  widget->raise();
  TTapGuard::Instance().Changed(widget);
  Slot(kind) = TScreenSlot{widget, screen};
  return screen;
}

void TFMain::CloseSlot(TScreenKind kind) {
  TScreenSlot& slot = Slot(kind);
  QWidget* widget = slot.Widget;
  slot = TScreenSlot{};
  if (widget) {
    TTapGuard::Instance().Changed(widget);
    // The screen may be on the call stack (a screen asks for the next one from its own
    // UpdateUI): close() only schedules its deletion.
    widget->close();
  }
}

namespace {
// Logs, for an opener, that the program has no such screen; the opener then changes nothing.
bool Available(const TScreenRegistry& screens, TScreenKind kind) {
  if (screens.Has(kind)) {
    return true;
  }
  WriteLog(std::string(ScreenKindName(kind)) + " is not available");
  return false;
}
}  // namespace

void TFMain::UpdateConfig(const TRVMessage& /*mess*/) {
  // 1
  if (ServerVersion > kMaxServerVersion) {
    WriteLog("Version issue");
    ShowAppTooOld();
    return;
  }
  // 2
  const std::string mode = Settings.App_Active == 0 ? "BENCH" : "REFEREE";
  if (!Settings.ActiveFunctionality.empty() &&
      Settings.ActiveFunctionality.find(mode) == std::string::npos && ConnectionState == 0) {
    WriteLog("ForceExitUnavailableFeature..." + mode + "[" + Settings.ActiveFunctionality + "]");
    ForceExitUnavailableFeature();
    return;
  }
  // 3
  if (!ClientIdentSent && PasswordReceived && !ConnectedTeamReceived && ClientType() != "G") {
    WriteLog("Send Set Client From FMain.Updateconfig...");
    SendClientIdentification(true);
    ClientIdentSent = true;
  }
  // 4: a screen's UpdateUI may open another screen, so every slot is read afresh.
  if (FWindowFSetup) {
    FWindowFSetup->UpdateUI();
  }
  if (TScreen* challenge = OpenScreen(TScreenKind::ChallengeType)) {
    challenge->UpdateUI();
  }
  bool refreshed = false;
  for (TScreenKind kind : {TScreenKind::BenchScouting, TScreenKind::RefereeScouting,
                           TScreenKind::Substitutions, TScreenKind::LineUp,
                           TScreenKind::StartingSix}) {
    TScreen* screen = OpenScreen(kind);
    if (!screen) {
      continue;
    }
    HideWaitDialog();
    screen->UpdateUI();
    refreshed = true;
    if (kind == TScreenKind::BenchScouting) {
      WriteLog("WindowFBench_Scouting Updated ....");
    } else if (kind == TScreenKind::RefereeScouting) {
      WriteLog("WindowFReferee_Scouting Updated ....");
    }
  }
  // 5: only a bench tablet chooses a side. After a match end RequestedWindow is 8 on a referee
  // or press tablet too, and the side choice would identify it as a bench.
  if (MatchStatus == msUDefined && !refreshed && ConnectionState == 0 && RequestedWindow != 7 &&
      Settings.App_Active == 0) {
    WriteLog("Not Operating continue checking....");
    // The server has answered: the side choice, not the wait panel, is what the user needs
    // (the server may accept the identification and still leave the status undefined).
    HideWaitDialog();
    if (!FWindowFSetup) {
      // The end-of-match screen is not refreshed above; it must not stay under the side choice.
      if (OpenScreen(TScreenKind::EndMatch)) {
        CloseSlot(TScreenKind::EndMatch);
      }
      HideMainMenu();
      CurrentWindow = 3;
      FWindowFSetup = new TFSetupConnection(*this, OutClient);
      FWindowFSetup->setAttribute(Qt::WA_DeleteOnClose);
      FWindowFSetup->setGeometry(OutClient->rect());
      FWindowFSetup->show();
      FWindowFSetup->raise();
      FWindowFSetup->init();
    }
  }
  // 6
  if (MatchStatus != msUDefined && !refreshed) {
    WriteLog("match_status Not Undefined");
    HideWaitDialog();
    if (MatchStatus == msMatchEnd) {
      RequestedWindow = 8;
      StartEndMatch();
    } else if (Settings.App_Active == 1) {
      RequestedWindow = 7;
      StartReferee();
    } else if (Settings.App_Active == 0) {
      RequestedWindow = 4;
      StartScouting();
    }
  }
  // 7
  setTitolo();
  UpdateHeaderColors();
  // 8: lines still queued when the connection drops are worked through afterwards; they must
  // not light the reception image that the disconnection has removed.
  if (ConnectionState == 0) {
    SetSignalImage(0);
    SetAddressLabelColor(0xFFFFFFFF);
    FTimerRilasciaStatus.start();
  }
  // 9
  WriteLog("UpDateConfig done.");
}

void TFMain::TimerRilasciaStatusTimer() {
  FTimerRilasciaStatus.stop();
  // A connection lost within the blink keeps its "no connection" glyph.
  if (ConnectionState == 0) {
    SetSignalImage(1);
  }
  SetAddressLabelColor(0xFF808080);
}

// --- openers

void TFMain::StartScouting() {
  if (OpenScreen(TScreenKind::BenchScouting) && CurrentWindow == 4) {
    return;
  }
  if (!Available(FScreens, TScreenKind::BenchScouting)) {
    return;
  }
  // A request screen goes back to the bench screen right after showing its frame (the back
  // key has closed it already and left code 4 without a bench screen).
  const bool backFromRequestScreen =
      CurrentWindow == 5 || CurrentWindow == 6 || CurrentWindow == 9 ||
      (CurrentWindow == 4 && !OpenScreen(TScreenKind::BenchScouting));
  WriteLog("Start Bench Scouting....");
  CloseShownScreens();
  WriteLog("Phase 1");
  HideMainMenu();
  WriteLog("Phase 2");
  CurrentWindow = 4;
  TScreen* screen = HostScreen(TScreenKind::BenchScouting);
  // The frame stays in front of that bench screen for the rest of its time (it is hidden when
  // its time ends). Any other screen, the bench screen of the next match too, lies over it.
  if (backFromRequestScreen && !ScaledConfirmationFrame->isHidden()) {
    ScaledConfirmationFrame->raise();
  }
  WriteLog("Phase 3");
  if (screen) {
    screen->init();
  }
  WriteLog("Phase 4");
  setTitolo();
}

void TFMain::StartReferee() {
  if (OpenScreen(TScreenKind::RefereeScouting) && CurrentWindow == 7) {
    return;
  }
  if (!Available(FScreens, TScreenKind::RefereeScouting)) {
    return;
  }
  CloseShownScreens();
  HideMainMenu();
  CurrentWindow = 7;
  setTitolo();
  if (TScreen* screen = HostScreen(TScreenKind::RefereeScouting)) {
    screen->init();
  }
}

void TFMain::StartEndMatch() {
  if (OpenScreen(TScreenKind::EndMatch) && CurrentWindow == 8) {
    return;
  }
  if (!Available(FScreens, TScreenKind::EndMatch)) {
    return;
  }
  WriteLog("Start End Match Window....");
  RequestedWindow = 8;
  CloseShownScreens();
  HideMainMenu();
  CurrentWindow = 8;
  if (TScreen* screen = HostScreen(TScreenKind::EndMatch)) {
    screen->init();
  }
}

void TFMain::StartLineUp() {
  StartRequestScreen(TScreenKind::LineUp, 5,
                     "********************** Start Lineup ****************************", true);
}

void TFMain::StartStartingSix() {
  StartRequestScreen(TScreenKind::StartingSix, 9,
                     "********************** Start Starting Six ****************************",
                     true);
}

void TFMain::StartSubstitutions() {
  StartRequestScreen(TScreenKind::Substitutions, 6,
                     "********************** Prepare substitutions ****************************",
                     false);
}

void TFMain::StartRequestScreen(TScreenKind kind, int code, const std::string& logLine,
                                bool recordInversion) {
  if (!Available(FScreens, kind)) {
    return;
  }
  WriteLog(logLine);
  RequestedWindow = code;
  CloseShownScreens();
  CurrentWindow = code;
  if (TScreen* screen = HostScreen(kind)) {
    screen->init();
  }
  if (recordInversion) {
    InvertedAtLineUp = Settings.Campo_Invertito;
  }
  setTitolo();
}

void TFMain::StartChallengeType() {
  if (OpenScreen(TScreenKind::ChallengeType)) {
    return;  // one reason window at a time
  }
  if (!Available(FScreens, TScreenKind::ChallengeType)) {
    return;
  }
  if (TScreen* screen = HostScreen(TScreenKind::ChallengeType)) {
    screen->init();
  }
}

void TFMain::ReturnToBenchScreen() {
  if (CurrentWindow == 4) {
    StartScouting();
  }
}

void TFMain::CloseSetupWindow() {
  TFSetupConnection* setup = FWindowFSetup;
  FWindowFSetup = nullptr;
  if (setup) {
    setup->close();
  }
}

void TFMain::CloseAskPassword() {
  if (FAskPassword) {
    FAskPassword->Close();
  }
}

bool TFMain::CloseChallengeWindow() {
  TScreen* challenge = OpenScreen(TScreenKind::ChallengeType);
  if (!challenge) {
    return false;
  }
  challenge->DisableTimers();
  CloseSlot(TScreenKind::ChallengeType);
  return true;
}

void TFMain::CloseShownScreens() {
  // The reason window lies over the bench screen: the screen that replaces the bench screen
  // replaces both, or the bench screen would stay open (and refreshed) under it.
  CloseChallengeWindow();
  CloseCurrentWindow();
}

bool TFMain::CloseCurrentWindow() {
  // 1
  if (CloseChallengeWindow()) {
    return false;
  }
  // 2
  bool result = true;
  switch (CurrentWindow) {
    case 3:
      WriteLog("Next Window is Bench Setup");
      if (FWindowFSetup) {
        WriteLog("Bench Setup not nil");
        CloseSetupWindow();
      }
      CloseAskPassword();
      CurrentWindow = -1;
      RectButtons->show();
      if (RequestedWindow != 4) {
        WriteLog("Disconnect Server #1");
        SetClientType("G");
        DisconnectServer();
      }
      ShowMainMenu();
      result = !Settings.Show_SelAppType;
      break;
    case 4:
      CloseSlot(TScreenKind::BenchScouting);
      CurrentWindow = -1;
      if (RequestedWindow != 4 && RequestedWindow != 5 && RequestedWindow != 6 &&
          RequestedWindow != 8 && RequestedWindow != 9) {
        DisconnectServer();
      }
      result = false;
      break;
    case 5:
    case 6:
    case 9:
      CloseSlot(CurrentWindow == 5   ? TScreenKind::LineUp
                : CurrentWindow == 6 ? TScreenKind::Substitutions
                                     : TScreenKind::StartingSix);
      CurrentWindow = 4;
      result = false;
      break;
    case 7:
      CloseSlot(TScreenKind::RefereeScouting);
      CurrentWindow = -1;
      if (RequestedWindow != 7 && RequestedWindow != 8) {
        DisconnectServer();
      }
      RectButtons->show();
      result = !Settings.Show_SelAppType;
      break;
    case 8:
      CloseSlot(TScreenKind::EndMatch);
      result = false;
      break;
    default:
      result = true;
      break;
  }
  // 3
  setTitolo();
  return result;
}

// --- calls of the match service

void TFMain::sendCommandToFragment(const std::string& command) {
  if (command != "SET_CHALLENGE_EXPIRED" && command != "SET_VC_CANCELED") {
    return;
  }
  TScreen* challenge = OpenScreen(TScreenKind::ChallengeType);
  if (!challenge) {
    return;
  }
  challenge->DisableTimers();
  CloseSlot(TScreenKind::ChallengeType);
  ShowConfirmationFrame(command, kFragmentConfirmationMs);
}

void TFMain::SetUpdateMainInfo() {
  if (OpenScreen(TScreenKind::LineUp)) {
    ShowSidesSwitchedNotice();
  }
  if (TScreen* substitutions = OpenScreen(TScreenKind::Substitutions)) {
    substitutions->Initialize();
  }
}

void TFMain::UpdateLanguage() {
  SelectLanguage(Settings.Language, ChallengeCaption);
  LoadStrings();
  if (FWindowFSetup) {
    FWindowFSetup->LoadStrings();
  }
  for (TScreenKind kind : {TScreenKind::BenchScouting, TScreenKind::RefereeScouting,
                           TScreenKind::Substitutions, TScreenKind::LineUp}) {
    if (TScreen* screen = OpenScreen(kind)) {
      screen->LoadStrings();
    }
  }
}
