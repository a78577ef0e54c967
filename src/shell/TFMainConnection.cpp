// Reaching a score-sheet server: the mode buttons, the server strip of the menu, the
// connection settings overlay and the team password prompt.

#include <QLabel>
#include <QLineEdit>

#include "base/Log.h"
#include "base/Translate.h"
#include "model/MatchState.h"
#include "shell/LabelStyle.h"
#include "shell/SettingsStore.h"
#include "shell/TClickLabel.h"
#include "shell/TFAskPassword.h"
#include "shell/TFKeyboard.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFMain.h"
#include "shell/TFillRect.h"
#include "shell/TOverlay.h"
#include "shell/TScaledLayout.h"
#include "shell/TToast.h"

namespace {

constexpr QRgb kChosenTab = 0xFF6495ED;
constexpr QRgb kOtherTab = 0xFFD3D3D3;
constexpr QRgb kGrey = 0xFF808080;

}  // namespace

// --- mode selection

bool TFMain::ActiveServerReady() {
  // Only the active server's fields are checked. A mode can start only when its address, port and
  // password are all non-empty, so empty fields on the other server do not matter.
  if (Settings.Active_Server != 0) {
    return !Settings.IPADDressServer2.empty() && !Settings.PortServer2.empty() &&
           !Settings.Password_Edited_Server2.empty();
  }
  return !Settings.IPADDressServer1.empty() && !Settings.PortServer1.empty() &&
         !Settings.Password_Edited_Server1.empty();
}

// Window 3 is the side-choice screen and App_Active 0 is the bench. Passing PressMode back in
// leaves the press flag as it was.
void TFMain::BtBenchClick() {
  WriteLog("Start Bench Module");
  // A bench starts generic ("G"); the side choice makes it "7" or "8".
  StartMode(3, 0, "G", PressMode);
}

void TFMain::BtRefereeClick() {
  WriteLog("Start Referee Module");
  // Referee and press both request window 7 with App_Active 1 and client type "6". Only the
  // PressMode flag tells them apart.
  StartMode(7, 1, "6", false);
}

void TFMain::BtPressClick() {
  WriteLog("Start Referee Module Press");
  StartMode(7, 1, "6", true);
}

void TFMain::StartMode(int requestedWindow, int appActive, const std::string& clientType,
                       bool pressMode) {
  // If the active server is incomplete, the settings overlay opens and no mode field changes. The
  // user has to press the mode button again after saving.
  if (!ActiveServerReady()) {
    ShowConnectionSettings();
    return;
  }
  // All of these fields are set before ConnectServer, because UpdateConfig reads RequestedWindow
  // and App_Active once the server answers.
  RequestedWindow = requestedWindow;
  Settings.App_Active = appActive;
  PressMode = pressMode;
  // The type is set for the bench too: a referee session earlier in the run must not leave
  // its type behind.
  SetClientType(clientType);
  // The identification after the server's password is sent once per session: a mode chosen
  // again after returning to the menu is a new session, which the server must accept anew.
  ClientIdentSent = false;
  ConnectServer();
}

// --- server strip

void TFMain::RectServer1Click() {
  // Choosing a tab changes Active_Server in memory only. BtStartConnectionClick is what saves it,
  // with the rest of Settings.
  Settings.Active_Server = 0;
  UpdateServerTabs();
}

void TFMain::RectServer2Click() {
  Settings.Active_Server = 1;
  UpdateServerTabs();
}

void TFMain::UpdateServerTabs() {
  const bool server2 = Settings.Active_Server != 0;
  TFillRect* chosenRect = server2 ? RectServer2 : RectServer1;
  TClickLabel* chosenLabel = server2 ? LblServer2 : LblServer1;
  TFillRect* otherRect = server2 ? RectServer1 : RectServer2;
  TClickLabel* otherLabel = server2 ? LblServer1 : LblServer2;
  // Font sizes in design pixels: half and 40 % of the tab label's design height.
  const qreal tabHeight = TScaledLayout::LayoutOf(LblServer1)
                              ? TScaledLayout::LayoutOf(LblServer1)->DesignGeometry(LblServer1).height()
                              : LblServer1->height();
  const qreal labelHeight = tabHeight > 0 ? tabHeight : LblServer1->height();
  chosenRect->SetFillColor(kChosenTab);
  SetLabelFont(chosenLabel, labelHeight * 0.5, true);
  SetTextColor(chosenLabel, 0xFFFFFFFF);
  otherRect->SetFillColor(kOtherTab);
  SetLabelFont(otherLabel, labelHeight * 0.4, false);
  SetTextColor(otherLabel, kGrey);

  // These references follow the chosen tab, so the strip and the edits always show the active
  // server.
  const std::string& address = server2 ? Settings.IPADDressServer2 : Settings.IPADDressServer1;
  const std::string& port = server2 ? Settings.PortServer2 : Settings.PortServer1;
  const std::string& password = server2 ? Settings.Password_Edited_Server2 : Settings.Password_Edited_Server1;
  LabelIP->setText(Q(address + ":" + port));
  // Here "configured" needs only an address and a port, while ActiveServerReady also needs a
  // password. A configured server shows its address and the Change button; otherwise Connect is
  // shown.
  const bool configured = !address.empty() && !port.empty();
  RectIP->setVisible(configured);
  BtChange->setVisible(configured);
  BtnConnect->setVisible(!configured);
  EditUrl->setText(Q(address));
  EditPort->setText(Q(port));
  EditPassword->setText(Q(password));
}

// --- connection settings overlay

void TFMain::ShowConnectionSettings() {
  const bool server2 = Settings.Active_Server != 0;
  WriteLog("********************** >Set Connection ****************************");
  WriteLog(server2 ? "********************** SERVER 2 ****************************"
                   : "********************** SERVER 1 ****************************");
  LblTitoloServer->setText(Q(Translate("PC Settings") + (server2 ? " 2" : " 1")));
  const std::string& address = server2 ? Settings.IPADDressServer2 : Settings.IPADDressServer1;
  const std::string& port = server2 ? Settings.PortServer2 : Settings.PortServer1;
  EditUrl->setText(Q(address));
  EditPort->setText(Q(port));
  EditPassword->setText(Q(server2 ? Settings.Password_Edited_Server2 : Settings.Password_Edited_Server1));
  // The hint labels appear only for empty fields. EditFocusChanged hides them on focus and shows
  // them again when a field is left empty.
  LbHintIP->setVisible(address.empty());
  LBHintPort->setVisible(port.empty());
  // Toasts are raised after the overlay so they stay visible above it.
  OutSettings->ShowInFront();
  RaiseToasts();
}

bool TFMain::ApplyConnectionSettings() {
  // These three messages are shown as they are, untranslated.
  if (EditUrl->text().isEmpty()) {
    DisplayToast("Invalid Server IP address.");
    return false;
  }
  if (EditPort->text().isEmpty()) {
    DisplayToast("Invalid Port number.");
    return false;
  }
  if (EditPassword->text().isEmpty()) {
    DisplayToast("The password cannot be empty.");
    return false;
  }
  const std::string address = EditUrl->text().toStdString();
  const std::string port = EditPort->text().toStdString();
  const std::string password = EditPassword->text().toStdString();
  // The values go to whichever server is active at the moment of applying.
  if (Settings.Active_Server == 0) {
    Settings.IPADDressServer1 = address;
    Settings.PortServer1 = port;
    Settings.Password_Edited_Server1 = password;
  } else {
    Settings.IPADDressServer2 = address;
    Settings.PortServer2 = port;
    Settings.Password_Edited_Server2 = password;
  }
  LabelIP->setText(Q(address + ":" + port));
  UpdateServerTabs();
  return true;
}

void TFMain::BtStartConnectionClick() {
  // Settings are saved only after a successful apply. On failure the overlay stays open with the
  // typed text.
  if (!ApplyConnectionSettings()) {
    return;
  }
  OutSettings->hide();
  FSettingsStore->SaveSettings(Settings);
  HideKeyboard();
}

// Settings stay untouched. The typed text stays in the edits until ShowConnectionSettings or
// UpdateServerTabs fills them again.
void TFMain::BtnAbortClick() {
  OutSettings->hide();
  HideKeyboard();
}

void TFMain::EditFocusChanged(QLineEdit* edit, bool focusIn) {
  if (focusIn) {
    if (edit == EditUrl) {
      LbHintIP->hide();
      WriteLog("ShowKeyboard from EditURL");
    } else if (edit == EditPort) {
      LBHintPort->hide();
      WriteLog("ShowKeyboard from EditPort");
    } else {
      WriteLog("ShowKeyboard from EditPassword");
    }
    ShowKeyboard(edit);
    return;
  }
  // On focus out, only the address and port hints come back, and only when their field is empty.
  // The keyboard is hidden through its timer rather than at once.
  if (edit == EditUrl && edit->text().isEmpty()) {
    LbHintIP->show();
  } else if (edit == EditPort && edit->text().isEmpty()) {
    LBHintPort->show();
  }
  FKeyboard->TimerHideKeyboard()->start();
}

// --- team password

void TFMain::AskTeamPassword() {
  // The wait panel is hidden first so the prompt is not covered. An existing FAskPassword prevents
  // a second prompt.
  HideWaitDialog();
  if (FAskPassword) {
    return;
  }
  auto* prompt = new TFAskPassword(FKeyboard, this);
  // The callback ignores the prompt and the typed text and passes on only the result code.
  prompt->FOnResult = [this](TFAskPassword*, int result, const std::string&) {
    onAskPasswordResult(result);
  };
  prompt->ShowInFront();
  RaiseToasts();
  prompt->EditPassword->setFocus();
  ShowKeyboard(prompt->EditPassword);
}

void TFMain::onAskPasswordResult(int result) {
  // Only result 1 sends the identification; any other result does nothing.
  if (result == 1) {
    WriteLog("Send Set Client From FMain.onAskPasswordResult...");
    SendClientIdentification(false);
  }
}
