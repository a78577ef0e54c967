#pragma once
// The match service: owns the connection to the score-sheet server, turns every received line
// into match state, builds and sends the requests, records the acknowledgements and the bench
// requests that a referee sees, and hands the connection's events to the user interface.
// Everything but the connection's event handlers runs on the user-interface thread.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "base/UiThread.h"
#include "connection/IdRVBenchConnection.h"
#include "model/RVMessage.h"
#include "service/MainWindowPort.h"

// Request codes of SendBenchCommand.
enum TBenchCommand : std::int32_t {
  bcClientType = 0,        // SET_CLIENT_TYPE
  bcVideoChallenge = 1,    // REQ_VC
  bcTimeOut = 2,           // REQ_TO
  bcLineUp = 3,            // SET_LUP_ROSTER
  bcSubstitution = 4,      // REQ_SUB
  bcTestSpeed = 5,         // SET_TESTSPEEDCONNECTION
  bcClientUnique = 6,      // SET_CLIENT_UNIQUE
  bcStartingSix = 7,       // SET_STARTINGSIX
};

class TFServiceForm {
public:
  // Both must outlive the service. Destroy it on the user-interface thread, or elsewhere while
  // that thread is not waiting for the destroying one.
  TFServiceForm(TMainWindowPort& mainWindow, TUiThread& uiThread);
  ~TFServiceForm();

  TFServiceForm(const TFServiceForm&) = delete;
  TFServiceForm& operator=(const TFServiceForm&) = delete;

  // The connection: client type "G", 500 ms before a reconnection, every event handled here.
  std::unique_ptr<TIdRVBenchConnection> IdRVBenchConnection1;

  // Time (milliseconds since 1899-12-30 00:00 local time) of the last video-challenge request
  // of team "1" and of team "2".
  std::int64_t LastRequestTimeVC_SX = 0;
  std::int64_t LastRequestTimeVC_DX = 0;

  // Processes one received line. Errors inside (a bad hex-coded text) propagate to the caller
  // after what the line changed so far; the parsing thread logs them.
  void elaboraComandoRV(const std::string& testo);

  void Connetti_Server();
  void DisConnetti_Server();
  // Connects to the active server again without the wait panel; a failure shows no toast
  // (the box that says the device is disconnected stays as it is).
  void RetryConnection();

  // Builds and sends one request (TBenchCommand codes); other codes send nothing.
  void SendBenchCommand(std::int32_t CommandType);
  // Encodes, logs and queues one message; every message of the service leaves through here.
  void sendRVBenchMessage(const TRVMessage& mess);
  // Asks the server again for the state that a broken line carried.
  void RequestNewMessage(const std::string& testo);

  // ACK_SUB, ACK_TO, ACK_VC, ACK_STARTINGSIX, ACK_LU.
  void HandleAck(const std::string& word);
  // The requests of a coach that wait for an acknowledgement: REQ_TO, REQ_VC, REQ_SUB,
  // SET_LUP_ROSTER, SET_STARTINGSIX.
  static bool IsCoachRequest(const std::string& command);
  // Whether the request named by its command word has its own acknowledgement since it was
  // last sent.
  static bool RequestAcknowledged(const std::string& request);
  // The request was reported "MESSAGE NOT SENT": its messages still unwritten are dropped,
  // a connection that took it and has been silent since is reset (so that it cannot reach
  // the scorer late), and its pending mark cleared so that the coach can ask again.
  void RequestNotSent(const std::string& request);
  // SET_STORED_STARTINGSIX: the sixes of team "1" and team "2".
  void StoreStartingSix(const std::string& home, const std::string& away);
  // A request of bench "7" or "8" as the referee sees it: REQ_SUB, REQ_TO or REQ_VC.
  void RegisterBenchRequest(const std::string& command, const std::string& bench,
                            const std::string& text, const std::string& time);
  // Uploads Application.log to the server's log port LogTransferPort.
  void SendLogFiles();

  // The toast shown for a lost connection.
  static std::string DisconnectMessage(const std::string& Cause);

  // The work of a connection event, run on the user-interface thread with the service.
  using TConnectionWork = std::function<void(TFServiceForm&)>;
  // Where the connection's events go: the queue that carries the received lines to the
  // user-interface thread (the parsing thread sets it when it is given this service). There a
  // connection's connected event, lines and disconnected event keep the order in which they
  // happened. Until one is set, events are posted to the user-interface thread.
  void SetEventQueue(std::function<void(TConnectionWork)> queue);

  // Connection events; they run on the connection's threads.
  void IdRVBenchConnection1CommandReceived(const std::string& Data);
  void IdRVBenchConnection1Connect(int Code, const std::string& Cause);
  void IdRVBenchConnection1Disconnect(int Code, const std::string& Cause, bool TryingToReconnect);
  void IdRVBenchConnection1CommunicationErrorEvent(const std::string& Cause);
  void IdRVBenchConnection1FileSendResult(bool fileSent, const std::string& Filename,
                                          const std::string& InfoMsg);
  void IdRVBenchConnection1LogRequest(int Code, const std::string& LogMessage);

private:
  friend struct TCommandDispatch;

  // The work of the events, on the user-interface thread.
  void ConnectedOnUi();
  void DisconnectedOnUi(const std::string& Cause, bool TryingToReconnect);
  void CommunicationErrorOnUi(const std::string& Cause);
  void ShowSignalLost();
  // Appends the work of an event to the event queue and returns at once.
  void HandOverEvent(TConnectionWork work);

  // Points the connection at the active server and starts connecting.
  void ConnectActiveServer();
  // Address and port text of the active server.
  std::string ActiveServerAddress() const;
  std::string ActiveServerPort() const;

  // The requests of SendBenchCommand.
  void SendClientType();
  void SendClientUnique();
  void SendTimeOutRequest();
  void SendVideoChallengeRequest();
  void SendSubstitutionRequest();
  void SendLineUp();
  void SendStartingSix();
  void SendTestSpeed();
  TRVMessage NewRequestMessage(const std::string& command) const;

  TMainWindowPort& FMainWindow;
  TUiThread& FUiThread;
  std::mutex FEventQueueLock;  // over FEventQueue
  std::function<void(TConnectionWork)> FEventQueue;
  // How posted events find the service while it lives.
  struct TSelf {
    std::mutex Lock;
    TFServiceForm* Service = nullptr;
  };
  std::shared_ptr<TSelf> FSelf = std::make_shared<TSelf>();
  // The attempt under way is a quiet one of RetryConnection.
  bool FQuietAttempt = false;
  // Set when destruction begins: events no longer reach the main window.
  std::atomic<bool> FClosing{false};
};
