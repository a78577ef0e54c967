/*
 * The match service's connection side: it sets up the bench connection, connects to whichever of
 * the two configured servers is active, and turns connection events into work on the
 * user-interface thread. Received lines go straight to the main window's ParseMessage. Connect,
 * disconnect and error events are wrapped as work and passed to the queue given by SetEventQueue,
 * or posted to the user-interface thread when no queue is set. FSelf points back to the service
 * and is cleared under its lock in the destructor, so posted work that outlives the service finds
 * null and does nothing.
 */
#include "service/ServiceForm.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <utility>

#include "base/Log.h"
#include "base/Platform.h"
#include "base/Translate.h"
#include "model/FieldText.h"
#include "model/MatchState.h"

namespace {

constexpr int kDefaultPort = 50120;
constexpr std::uint32_t kAddressLabelGrey = 0xFF808080;

// Each byte goes through unsigned char so that tolower gets a value in its allowed range even for
// bytes above 127.
std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

TFServiceForm::TFServiceForm(TMainWindowPort& mainWindow, TUiThread& uiThread)
    : IdRVBenchConnection1(std::make_unique<TIdRVBenchConnection>()),
      FMainWindow(mainWindow),
      FUiThread(uiThread) {
  // Set before any connection handler is installed, so posted work can find the service from the
  // first event on.
  FSelf->Service = this;
  TIdRVBenchConnection& connection = *IdRVBenchConnection1;
  // ConnectedOnUi sends the client identification only when the type differs from "G", so with
  // this type nothing is sent unless it is changed later.
  connection.SetClientType("G");
  connection.SetWaitingBeforeReconnection(500);
  connection.OnCommandReceived = [this](const std::string& Data) {
    IdRVBenchConnection1CommandReceived(Data);
  };
  connection.OnConnect = [this](int Code, const std::string& Cause) {
    IdRVBenchConnection1Connect(Code, Cause);
  };
  connection.OnDisconnect = [this](int Code, const std::string& Cause, bool TryingToReconnect) {
    IdRVBenchConnection1Disconnect(Code, Cause, TryingToReconnect);
  };
  connection.OnCommunicationErrorEvent = [this](const std::string& Cause) {
    IdRVBenchConnection1CommunicationErrorEvent(Cause);
  };
  connection.OnFileSendResult = [this](bool fileSent, const std::string& Filename,
                                       const std::string& InfoMsg) {
    IdRVBenchConnection1FileSendResult(fileSent, Filename, InfoMsg);
  };
  connection.OnLogRequest = [this](int Code, const std::string& LogMessage) {
    IdRVBenchConnection1LogRequest(Code, LogMessage);
  };
}

TFServiceForm::~TFServiceForm() {
  // Set first so that callbacks arriving during teardown are dropped by HandOverEvent and
  // IdRVBenchConnection1CommandReceived.
  FClosing = true;
  {
    const std::lock_guard lock(FSelf->Lock);
    FSelf->Service = nullptr;
  }
  // A posted event that found the service before may still be running there.
  if (!FUiThread.IsUiThread()) FUiThread.RunAndWait([] {});
  // Ends the connection's threads; no event is raised from here on.
  IdRVBenchConnection1.reset();
}

std::string TFServiceForm::ActiveServerAddress() const {
  // Active_Server 1 selects the second server; any other value selects the first.
  return Settings.Active_Server == 1 ? Settings.IPADDressServer2 : Settings.IPADDressServer1;
}

std::string TFServiceForm::ActiveServerPort() const {
  return Settings.Active_Server == 1 ? Settings.PortServer2 : Settings.PortServer1;
}

void TFServiceForm::Connetti_Server() {
  FQuietAttempt = false;
  FMainWindow.ShowWaitDialog(Translate("Connecting to"), ActiveServerAddress() + ":" + ActiveServerPort());
  ConnectActiveServer();
}

void TFServiceForm::RetryConnection() {
  WriteLog("Trying again to connect to " + ActiveServerAddress() + ":" + ActiveServerPort());
  FQuietAttempt = true;
  ConnectActiveServer();
}

void TFServiceForm::ConnectActiveServer() {
  const std::string address = ActiveServerAddress();
  const std::string port = ActiveServerPort();
  // A text that names no TCP port means the default one.
  std::int32_t portNumber = ReadInteger(Trim(port), kDefaultPort);
  if (portNumber < 1 || portNumber > 65535) portNumber = kDefaultPort;
  IdRVBenchConnection1->SetIPAddress(address);
  IdRVBenchConnection1->SetPort(portNumber);
  IdRVBenchConnection1->Connect();
}

void TFServiceForm::DisConnetti_Server() {
  FQuietAttempt = false;
  try {
    WriteLog("Disconnect Request From User");
    IdRVBenchConnection1->Disconnect();
    WriteLog("Connection closed!");
    // Reached only when Disconnect returns normally; if it throws, a toast is shown instead and
    // ConnectionState keeps its value.
    ConnectionState = -99;
  } catch (const std::exception&) {
    FMainWindow.DisplayToast(Translate("Disconnection error."));
  }
  ShowSignalLost();
  // Both flags are cleared, so the next connection must receive SET_PASSWORD and
  // SET_CONNECTED_TEAM again.
  PasswordReceived = false;
  ConnectedTeamReceived = false;
}

void TFServiceForm::ShowSignalLost() {
  FMainWindow.SetSignalImage(-1);
  FMainWindow.SetAddressLabelColor(kAddressLabelGrey);
}

std::string TFServiceForm::DisconnectMessage(const std::string& Cause) {
  // Matching is done on a lower-cased copy, so "Connection Timed Out" gives the generic message;
  // any other cause is appended verbatim after "Disconnected.".
  const std::string cause = Lowered(Cause);
  if (cause.find("timed out") != std::string::npos ||
      cause.find("server_log") != std::string::npos ||
      cause.find("socket error") != std::string::npos)
    return Translate("Unable to connect with the server.");
  return Translate("Disconnected.") + Cause;
}

void TFServiceForm::SendLogFiles() {
  // A number that is no TCP port would only make the upload fail later, less clearly.
  if (LogTransferPort < 1 || LogTransferPort > 65535) {
    WriteLog("Log upload refused: no valid port [" + std::to_string(LogTransferPort) + "]");
    return;
  }
  TFileToSend file;
  file.Filename = (std::filesystem::path(LogPath) / "Application.log").string();
  // App_Active 0 labels the upload as a bench log; any other value labels it as a referee log.
  file.Description =
      (Settings.App_Active == 0 ? "Bench Log by " : "Referee Log by ") + VolumeSerialOf(LogPath);
  IdRVBenchConnection1->SetPortFileTransfer(LogTransferPort);
  IdRVBenchConnection1->SendFile({file});
}

// Connection events. They arrive on the connection's threads, in the order they happened
// (the connection sees to that), and join the received lines on their one road to the
// user-interface thread: each handler copies its arguments, appends the work behind the lines
// already received and returns without waiting for the user interface.

void TFServiceForm::SetEventQueue(std::function<void(TConnectionWork)> queue) {
  const std::lock_guard lock(FEventQueueLock);
  FEventQueue = std::move(queue);
}

void TFServiceForm::HandOverEvent(TConnectionWork work) {
  if (FClosing) return;
  std::function<void(TConnectionWork)> queue;
  {
    const std::lock_guard lock(FEventQueueLock);
    // The queue is copied under the lock and called outside it, so the lock is not held while the
    // work is appended.
    queue = FEventQueue;
  }
  if (queue) {
    queue(std::move(work));
    return;
  }
  FUiThread.Post([self = FSelf, work = std::move(work)] {
    TFServiceForm* service = nullptr;
    {
      const std::lock_guard lock(self->Lock);
      service = self->Service;
    }
    // The service is checked when the work runs, not when it is posted, so work queued before
    // destruction is skipped.
    if (service != nullptr && !service->FClosing) work(*service);
  });
}

void TFServiceForm::IdRVBenchConnection1CommandReceived(const std::string& Data) {
  if (FClosing) return;
  // No hop to the user-interface thread here; ParseMessage only queues the line.
  FMainWindow.ParseMessage(Data);
}

void TFServiceForm::IdRVBenchConnection1Connect(int, const std::string&) {
  HandOverEvent([](TFServiceForm& service) { service.ConnectedOnUi(); });
}

void TFServiceForm::IdRVBenchConnection1Disconnect(int, const std::string& Cause,
                                                   bool TryingToReconnect) {
  HandOverEvent([Cause, TryingToReconnect](TFServiceForm& service) {
    service.DisconnectedOnUi(Cause, TryingToReconnect);
  });
}

void TFServiceForm::IdRVBenchConnection1CommunicationErrorEvent(const std::string& Cause) {
  HandOverEvent([Cause](TFServiceForm& service) { service.CommunicationErrorOnUi(Cause); });
}

void TFServiceForm::IdRVBenchConnection1FileSendResult(bool, const std::string&,
                                                       const std::string& InfoMsg) {
  auto work = [InfoMsg](TFServiceForm& service) {
    WriteLog("Connection FileSendResult: " + InfoMsg);
    service.FMainWindow.DisplayToast(InfoMsg);
  };
  // SendLogFiles runs on the user-interface thread, so the result normally arrives there.
  if (FUiThread.IsUiThread())
    work(*this);
  else
    HandOverEvent(work);
}

void TFServiceForm::IdRVBenchConnection1LogRequest(int, const std::string&) {}

void TFServiceForm::ConnectedOnUi() {
  WriteLog("Server Connected " + IdRVBenchConnection1->IPAddress() + ":" +
           std::to_string(IdRVBenchConnection1->Port()));
  ConnectionState = 0;
  FQuietAttempt = false;
  // Which benches are taken is the news of this connection's SET_CONNECTED_TEAM.
  LeftBenchConnected = false;
  RightBenchConnected = false;
  FMainWindow.DisplayToast(Translate("Connected."));
  // Both conditions must hold: a client type other than "G" and a password already received.
  if (IdRVBenchConnection1->ClientType() != "G" && PasswordReceived) {
    WriteLog("Send Set Client after connectionEvent...");
    SendBenchCommand(bcClientType);
    SendBenchCommand(bcClientUnique);
  }
  FMainWindow.ConnectionRestored();
}

void TFServiceForm::DisconnectedOnUi(const std::string& Cause, bool TryingToReconnect) {
  WriteLog("Disconnect Event Verified" + Cause);
  ConnectionState = -99;
  ShowSignalLost();
  // std::exchange reads and resets the flag, so only the disconnect that follows a quiet retry is
  // logged rather than toasted; later ones show a toast until RetryConnection sets the flag again.
  if (std::exchange(FQuietAttempt, false))
    WriteLog("Still no server: " + DisconnectMessage(Cause));
  else
    FMainWindow.DisplayToast(DisconnectMessage(Cause));
  // The disconnected screen is shown only when no reconnection is under way and CurrentWindow is
  // not -1.
  if (!TryingToReconnect && CurrentWindow != -1) FMainWindow.ShowDeviceDisconnected();
}

void TFServiceForm::CommunicationErrorOnUi(const std::string& Cause) {
  WriteLog("CommunicationError " + Cause);
  ConnectionState = -99;
  ShowSignalLost();
  FMainWindow.DisplayToast(Translate("Communication error."));
}
