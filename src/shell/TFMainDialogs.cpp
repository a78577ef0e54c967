// The main window's feedback: status bar, message box, wait panel, toasts and the request
// confirmation frame.

#include <cstdio>

#include <QLabel>
#include <QLocale>
#include <QTime>

#include "base/Log.h"
#include "base/Platform.h"
#include "base/Translate.h"
#include "model/MatchState.h"
#include "service/ServiceForm.h"
#include "shell/LabelStyle.h"
#include "shell/ShellIcons.h"
#include "shell/TClickLabel.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFMain.h"
#include "shell/TFillRect.h"
#include "shell/TOverlay.h"
#include "shell/TScaledLayout.h"
#include "shell/TToast.h"

namespace {

constexpr int kDeviceStatusMs = 5000;
constexpr int kConfirmationTimeOutMs = 2000;
constexpr QRgb kConfirmationBlue = 0xFF00AFF0;
constexpr QRgb kNotSentRed = 0xFFFF0000;
constexpr qreal kButtonLeft = 60;
constexpr qreal kButtonWidth = 400;
constexpr qreal kButtonHeight = 60;
// Space around the message box's text, in design pixels.
constexpr qreal kMessageMargin = 20;

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// A lone digit gets the zero of its own script in front (a locale may write its own digits).
QString TwoDigits(const QString& digits) {
  if (digits.size() != 1) {
    return digits;
  }
  return QChar(static_cast<char16_t>(digits[0].unicode() - digits[0].digitValue())) + digits;
}

bool BothServersConfigured() {
  return !Settings.IPADDressServer1.empty() && !Settings.PortServer1.empty() &&
         !Settings.IPADDressServer2.empty() && !Settings.PortServer2.empty();
}

}  // namespace

std::string ClockText(const std::string& longTimeText) {
  // A marker (AM/PM, a time zone) may stand before the time as well as after it, with or
  // without a blank: the hours are the digits just before the first separator that stands
  // between two digits, the minutes the digits just after it.
  const QString text = Q(longTimeText);
  for (const QChar separator : {QLatin1Char('.'), QLatin1Char(':')}) {
    for (qsizetype at = text.indexOf(separator); at >= 0; at = text.indexOf(separator, at + 1)) {
      if (at == 0 || at + 1 >= text.size() || !text[at - 1].isDigit() || !text[at + 1].isDigit()) {
        continue;
      }
      qsizetype begin = at;
      while (begin > 0 && text[begin - 1].isDigit()) {
        --begin;
      }
      qsizetype end = at + 1;
      while (end < text.size() && text[end].isDigit()) {
        ++end;
      }
      return (TwoDigits(text.mid(begin, at - begin)) + separator +
              TwoDigits(text.mid(at + 1, end - at - 1)))
          .toStdString();
    }
  }
  return Trim(longTimeText);
}

std::string BatteryText(double level) {
  // Ten significant digits give the shortest form of a percentage (57, not 56.99999999999999).
  char percent[32];
  std::snprintf(percent, sizeof percent, "%.10g", level * 100.0);
  return Translate("Battery") + " " + percent + "%";
}

// --- status bar

void TFMain::TimerDeviceStatusTimer() {
  FTimerDeviceStatus.stop();
  FTimerDeviceStatus.setInterval(kDeviceStatusMs);
  UpdateDeviceStatus();
  FTimerDeviceStatus.start();
}

void TFMain::UpdateDeviceStatus() {
  const double level = GetBatteryLevel();
  LblBatteryLevel->setVisible(level > 0);
  LblBatteryLevel->setText(Q(BatteryText(level)));
  const QString longTime = QLocale::system().toString(QTime::currentTime(), QLocale::LongFormat);
  LblTimeCorrente->setText(Q(ClockText(longTime.toStdString())));
}

void TFMain::SetSignalImage(int imageIndex) {
  FSignalImage = imageIndex;
  if (imageIndex < 0) {
    ImgSignal->clear();
    return;
  }
  const QString name = imageIndex == 0 ? QStringLiteral("signal") : QStringLiteral("signal_idle");
  ImgSignal->setPixmap(QPixmap::fromImage(ShellIcon(name, QSize(48, 48))));
}

void TFMain::SetAddressLabelColor(std::uint32_t argb) { SetTextColor(LblIp, argb); }

// --- message box

void TFMain::PlaceMessageButton(TFMXXiButton* button, qreal y) {
  TScaledLayout::PlaceAt(button, QRectF(kButtonLeft, y, kButtonWidth, kButtonHeight));
}

void TFMain::ShowMessageControls(bool switchServer, bool reconnect, bool quit, bool bottom) {
  BtSwitchServer->setVisible(switchServer);
  BtReconnect->setVisible(reconnect);
  BtQuit->setVisible(quit);
  RectBottom->setVisible(bottom);
}

void TFMain::ShowNotice(int mode, const std::string& text) {
  BtReconnect->SetText(Tr("OK"));
  PlaceMessageButton(BtReconnect, 130);
  ShowMessageControls(false, true, false, false);
  ShowMessageBox(mode, text);
}

void TFMain::ShowMessageBox(int mode, const std::string& text) {
  if (mode != 0) {
    StopRetryingConnection();
  }
  Glyph1->setPixmap(QPixmap::fromImage(ShellIcon(QStringLiteral("message"), QSize(128, 128))));
  LblMsgBox->setText(Q(text));
  LayoutMessageText();
  FMessageMode = mode;
  OutMessageBox->ShowInFront();
  RaiseToasts();
}

void TFMain::LayoutMessageText() {
  TScaledLayout* layout = TScaledLayout::LayoutOf(LblMsgBox);
  if (!layout) {
    return;
  }
  // The free area runs from the box's top margin to the first control the mode shows.
  qreal bottom = layout->DesignGeometry(RectBox).height();
  const qreal buttonsTop = layout->DesignGeometry(RectBoxButtons).top();
  for (TFMXXiButton* button : {BtSwitchServer, BtReconnect, BtQuit}) {
    if (!button->isHidden()) {
      bottom = qMin(bottom, buttonsTop + layout->DesignGeometry(button).top());
    }
  }
  if (!RectBottom->isHidden()) {
    bottom = qMin(bottom, layout->DesignGeometry(RectBottom).top());
  }
  const qreal top = kMessageMargin;
  const qreal free = qMax<qreal>(0, bottom - kMessageMargin - top);

  // The text fills that area and is centred in it, the glyph beside it too: whatever the
  // number of lines, there is as much room above them as below.
  const QRectF textDesign = layout->DesignGeometry(LblMsgBox);
  layout->SetDesignGeometry(LblMsgBox, QRectF(textDesign.left(), top, textDesign.width(), free));
  const QRectF glyphDesign = layout->DesignGeometry(Glyph1);
  layout->SetDesignGeometry(
      Glyph1, QRectF(glyphDesign.left(), top + (free - glyphDesign.height()) / 2,
                     glyphDesign.width(), glyphDesign.height()));
}

void TFMain::RaiseToasts() {
  for (TToast* toast : TToast::ToastsOf(this)) {
    toast->raise();
  }
}

void TFMain::ShowDeviceDisconnected() {
  if (MessageBoxShowing() && FMessageMode == 1) {
    // The user's answer to the exit question comes first.
    WriteLog("Device disconnected, while the exit question is open");
    return;
  }
  if (MessageBoxShowing() && FMessageMode == 0) {
    // A quiet attempt failed: the box says so already.
    StartRetryingConnection();
    return;
  }
  HideWaitDialog();
  const bool both = BothServersConfigured();
  if (both) {
    const std::string format = Translate("Connect on PC %s");
    const std::string other = Settings.Active_Server == 0 ? "2" : "1";
    std::string caption = format;
    if (const auto at = caption.find("%s"); at != std::string::npos) {
      caption.replace(at, 2, other);
    }
    BtSwitchServer->SetText(Q(caption));
  }
  LbExit->setText(Tr("Exit"));
  LbOk->setText(Tr("Try to reconnect"));
  BtReconnect->SetText(Tr("Try to reconnect"));
  PlaceMessageButton(BtReconnect, 80);
  ShowMessageControls(both, true, true, false);
  ShowMessageBox(0, Translate("Device disconnected."));
  StartRetryingConnection();
}

void TFMain::AskToExit() {
  HideKeyboard();
  LbExit->setText(Tr("No"));
  LbOk->setText(Tr("Yes"));
  ShowMessageControls(false, false, false, true);
  ShowMessageBox(1, Translate("Do you want to close the App?"));
}

void TFMain::ForceExitUnavailableFeature() {
  CurrentWindow = -1;
  DisconnectServer();
  WriteLog("Server Disconnected");
  BtQuit->SetText(Tr("Ok"));
  ShowMessageControls(false, false, true, false);
  ShowMessageBox(2, Translate("This functionality is not allowed with this championship."));
}

void TFMain::ShowAppTooOld() {
  DisconnectServer();
  CurrentWindow = -1;
  BtQuit->SetText(Tr("Exit from APP"));
  ShowMessageControls(false, false, true, false);
  ShowMessageBox(2, Translate("Ravelo Tablet app is too old and needs to be updated in order to "
                              "connect to the server."));
}

void TFMain::ShowWarningInSubstitutions() {
  ShowNotice(5, Translate("Something is changed on court. Please check your substitutions "
                              "before sending them."));
}

void TFMain::ShowSidesSwitchedNotice() {
  if (Settings.Campo_Invertito == InvertedAtLineUp) {
    return;
  }
  const TMatchTeam& own = IsMyTeamSX() ? MatchTeamSX : MatchTeamDX;
  ShowNotice(4, Translate("Teams positions have been switched. Now you are entering the LineUp for") +
                        " " + own.teamName);
  InvertedAtLineUp = Settings.Campo_Invertito;
}

void TFMain::LbOkClick() {
  switch (FMessageMode) {
    case 0:
      StopRetryingConnection();
      OutMessageBox->hide();
      ConnectServer();
      break;
    case 1:
      ExitConfirmed();
      break;
    case 4:
      WriteLog("Something changed confirmed...");
      OutMessageBox->hide();
      if (TScreen* lineUp = OpenScreen(TScreenKind::LineUp)) {
        lineUp->Initialize();
      }
      break;
    case 5:
      WriteLog("Substitutions Active Something changed confirmed...");
      OutMessageBox->hide();
      break;
    default:
      break;
  }
}

void TFMain::LbExitClick() {
  switch (FMessageMode) {
    case 0:
      OutMessageBox->hide();
      AskToExit();
      break;
    case 1:
      OutMessageBox->hide();
      if (ConnectionState != 0 && CurrentWindow != -1) {
        ConnectServer();
      }
      break;
    case 2:
      close();
      break;
    default:
      break;
  }
}

void TFMain::BtSwitchServerClick() {
  StopRetryingConnection();
  Settings.Active_Server = Settings.Active_Server == 0 ? 1 : 0;
  OutMessageBox->hide();
  UpdateServerTabs();
  setTitolo();
  ConnectServer();
}

// --- wait panel and toasts

void TFMain::ShowWaitDialog(const std::string& title, const std::string& messaggio) {
  Lbltitle->setText(Q(title));
  LblMessage->setText(Q(messaggio));
  OutWaitDialog->ShowInFront();
  // The status bar's exit image stays within reach above the panel: a touch user can always
  // leave, even when the awaited answer never comes.
  OutStatus->raise();
  RaiseToasts();
  // The caller pauses right after this: the panel is painted now, not at the next event turn.
  if (isVisible()) {
    OutWaitDialog->repaint();
  }
}

void TFMain::HideWaitDialog() { OutWaitDialog->hide(); }

void TFMain::DisplayToast(const std::string& infoMessage) {
  HideWaitDialog();
  TToast::Show(this, Q(infoMessage), TToast::kShortDuration);
}

// --- request confirmation

void TFMain::ShowConfirmationFrame(const std::string& request, int Timepermanenza) {
  // 1, 2
  std::string caption = Translate("Generic");
  FConfirmationType = request;
  if (request == "REQ_SUB") {
    caption = Translate("Substitution");
  } else if (request == "REQ_TO") {
    caption = Translate("Time Out");
  } else if (request == "REQ_VC") {
    caption = ChallengeCaption;
  } else if (request == "SET_LUP_ROSTER") {
    caption = Translate("Line Up");
  } else if (request == "SET_STARTINGSIX") {
    caption = Translate("Starting Six");
  }
  // 3, 4
  LblState->setText(Tr("Sending"));
  if (request == "SET_CHALLENGE_EXPIRED") {
    caption = Translate("Time Expired");
    LblState->clear();
  } else if (request == "SET_VC_CANCELED") {
    caption = Translate("Challenge Canceled");
    LblState->clear();
  }
  // 5
  FTimerCloseConfirmation.setInterval(qMax(0, Timepermanenza));
  FTimeOutTimer.setInterval(kConfirmationTimeOutMs);
  // 6
  LblConfirmation->setText(Q(caption));
  ScaledConfirmationFrame->ShowInFront();
  RaiseToasts();
  RectConfirmation->SetFillColor(kConfirmationBlue);
  FTimeOutTimer.start();
  FTimerCloseConfirmation.start();
}

void TFMain::TimeOutTimerTimer() {
  FTimeOutTimer.stop();
  // An expired or cancelled challenge is the server's own notice, not a request of this
  // tablet: there is no acknowledgement to wait for and no verdict to show.
  if (!TFServiceForm::IsCoachRequest(FConfirmationType)) {
    return;
  }
  // Each request reads its own acknowledgement: a late one of another request says nothing.
  const bool acked = TFServiceForm::RequestAcknowledged(FConfirmationType);
  if (!acked) {
    WriteLog("Request NOT SENT - timeout after 2000ms");
    // Whatever screen is open: the request must not reach the scorer later, and the coach
    // may ask again.
    FService->RequestNotSent(FConfirmationType);
  }
  TScreen* bench = OpenScreen(TScreenKind::BenchScouting);
  if (!bench) {
    return;
  }
  if (!acked) {
    LblState->setText(Tr("MESSAGE NOT SENT"));
    RectConfirmation->SetFillColor(kNotSentRed);
    // Its buttons follow the counts again.
    bench->UpdateUI();
  } else {
    LblState->setText(Tr("SENT"));
  }
}

void TFMain::TimerCloseConfirmationTimer() {
  FTimerCloseConfirmation.stop();
  // Whatever screen is open now: a frame left up would lie over the next screen and take its
  // taps.
  ScaledConfirmationFrame->hide();
}

void TFMain::TryReconnect() { FTimerConnect.start(); }

void TFMain::TimerConnectTimer() {
  FTimerConnect.stop();
  ConnectServer();
}
