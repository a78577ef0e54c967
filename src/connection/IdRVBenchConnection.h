#pragma once
// The connection to the score-sheet server: connects in the background, runs the read,
// write and keep-alive threads while connected, delivers every received line through an
// event, queues outgoing messages, detects dead connections, reconnects once after a loss,
// and uploads files to the server's log port.
//
// Events run on worker threads (see each one) and must not touch user-interface state;
// assign them before Connect. No lock of the component is held while an event runs, so a
// handler may call back into the component.
//
// The events of one connection are raised one at a time and in the order they happened: its
// OnConnect, then its lines, then its OnDisconnect; nothing of it after that, and an OnConnect
// never follows a Disconnect of the same attempt. To keep that order, a thread that ends a
// connection waits until the OnConnect or OnCommandReceived under way on another thread has
// returned: those two handlers must return promptly and never wait for another thread. The component must be destroyed from a thread
// other than its own workers (normally the thread that created it), and not while a SendFile
// call is running on another thread; destruction ends every worker in bounded time and no
// event is raised once it has begun.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "connection/TcpClient.h"

class TWorkerThread;
class TTCPReadThread;
class TTCPWriteThread;
class TTCPPingThread;
class TRequestConnectionThread;

enum TConnectionStatus { csNONE, csCONNECTING, csCONNECTED, csDISCONNECTED };

// Why the last connection ended.
enum TDisconnectMode {
  dmByUser,
  dmSocketError,
  dmPingError,
  dmUnknown,
  dmWriteError,
  dmConnectionError,
  dmWrongServer,
};

struct TFileToSend {
  std::string Filename;  // full path
  std::string Description;
};
using TArrFileToSend = std::vector<TFileToSend>;

using TDataEvent = std::function<void(const std::string& Data)>;
using TConnectEvent = std::function<void(int Code, const std::string& Cause)>;
using TDisconnectEvent = std::function<void(int Code, const std::string& Cause, bool TryingToReconnect)>;
using TCommunicationErrorEvent = std::function<void(const std::string& Cause)>;
using TFileSendResult =
    std::function<void(bool fileSent, const std::string& Filename, const std::string& InfoMsg)>;
using TLogRequestEvent = std::function<void(int Code, const std::string& LogMessage)>;

class TIdRVBenchConnection {
public:
  // Codes of OnDisconnect.
  static constexpr int CodeByUser = 2;
  static constexpr int CodeConnectionLost = 3;
  static constexpr int CodePingError = 4;
  static constexpr int CodeWriteError = 5;
  static constexpr int CodeConnectionFailed = 6;
  static constexpr int CodeWrongServer = 7;
  // Codes of OnConnect.
  static constexpr int CodeFirstConnection = 0;
  static constexpr int CodeReconnection = 5;

  static constexpr int ConnectTimeout = 5000;  // milliseconds
  static constexpr int DefaultFileSendTimeout = 10000;  // milliseconds
  static constexpr std::size_t UploadFieldLength = 50;

  TIdRVBenchConnection() = default;
  ~TIdRVBenchConnection();
  TIdRVBenchConnection(const TIdRVBenchConnection&) = delete;
  TIdRVBenchConnection& operator=(const TIdRVBenchConnection&) = delete;

  // Every non-empty received line except "SERVER_LOG"; on the read thread.
  TDataEvent OnCommandReceived;
  // Code 0 for the first connection after Connect, 5 for a reconnection; on the connection thread.
  TConnectEvent OnConnect;
  // On whichever thread noticed the end of the connection.
  TDisconnectEvent OnDisconnect;
  // Declared for owners that listen to it; never raised.
  TCommunicationErrorEvent OnCommunicationErrorEvent;
  // On the thread that called SendFile.
  TFileSendResult OnFileSendResult;
  // Diagnostic texts: Code 1 for connection progress, 0 otherwise.
  TLogRequestEvent OnLogRequest;

  std::string IPAddress() const;
  void SetIPAddress(const std::string& value);
  int Port() const { return FPort.load(); }
  void SetPort(int value) { FPort.store(value); }
  int PortFileTransfer() const { return FPortFile.load(); }
  void SetPortFileTransfer(int value) { FPortFile.store(value); }
  int PingInterval() const { return FPingInterval.load(); }  // milliseconds
  void SetPingInterval(int value) { FPingInterval.store(value); }
  int PingWarningInterval() const { return FPingWarningInterval.load(); }  // milliseconds
  void SetPingWarningInterval(int value) { FPingWarningInterval.store(value); }
  std::string ClientType() const;
  void SetClientType(const std::string& value);
  int AutomaticReconnectionBeforeFail() const { return FAutomaticReconnectionBeforeFail.load(); }
  void SetAutomaticReconnectionBeforeFail(int value) { FAutomaticReconnectionBeforeFail.store(value); }
  int WaitingBeforeReconnection() const { return FWaitingBeforeReconnection.load(); }  // milliseconds
  void SetWaitingBeforeReconnection(int value) { FWaitingBeforeReconnection.store(value); }
  // How long an upload may go without sending a byte before it fails (milliseconds).
  int FileSendTimeout() const { return FFileSendTimeout.load(); }
  void SetFileSendTimeout(int value) { FFileSendTimeout.store(value); }

  TConnectionStatus ConnectionStatus() const { return FConnectionStatus.load(); }
  TDisconnectMode DisconnectMode() const { return FDisconnectMode.load(); }

  // Starts connecting and returns at once; the result comes as OnConnect or OnDisconnect.
  void Connect();
  void Disconnect();
  // Queues a text for the writer. Dropped before the first successful connection; kept while
  // disconnected later and written after the next connection. A non-empty Tag lets the sender
  // withdraw the text while it is still unwritten.
  void SendCommand(const std::string& Command, const std::string& Tag = {});
  // Takes back every queued, still unwritten text sent with this tag; returns them, oldest
  // first.
  std::vector<std::string> WithdrawUnwritten(const std::string& Tag);
  // A tagged text that was written on this connection and nothing received since: the link
  // may still be holding it. The connection is then reset, so that it can never arrive
  // (reported as a keep-alive failure, with the one automatic reconnection), and the result
  // is true. Every tagged write asks the server for a sign of life, so on a sound link an
  // answer comes well within a request's verdict.
  bool ResetIfUnanswered(const std::string& Tag);
  // Uploads the files to PortFileTransfer, blocking the calling thread: up to ConnectTimeout
  // to connect, and a failure once FileSendTimeout passes without progress.
  void SendFile(const TArrFileToSend& FileList);
  bool isConnected() const;

  // The writer's operation: writes Data to the connection; SendResult tells whether it went.
  void WriteCommand(const std::string& Data, bool& SendResult);
  // Replaces the writer's operation (empty restores WriteCommand); lets a test or a
  // diagnostic tool make writes fail.
  using TWriteOperation = std::function<void(const std::string& Data, bool& SendResult)>;
  void SetWriteOperation(TWriteOperation operation);

private:
  void TryToConnect();
  void ClientConnected(std::uint64_t generation);
  void ClientDisconnected(std::uint64_t generation);
  void ClientStatus(std::uint64_t generation, TTcpStatus status, const std::string& text);
  void ConnectionResult(std::uint64_t generation, bool Connected, const std::string& InfoMessage);
  void ReadThreadData(std::uint64_t generation, const std::string& line);
  void SendPingRequest();
  void PingStatusChanged(std::uint64_t generation, int PingStatus, const std::string& MsgInfo);
  void PerformWrite(const std::string& Data, bool& SendResult);
  void TaggedWritten(const std::string& Tag);
  void WriteError(const std::string& Data);
  void DoDisconnect(int reason, const std::string& info = "", std::uint64_t generation = 0);
  void TransmitFiles(TTcpClient& client, const TArrFileToSend& files);

  void LogRequest(int code, const std::string& message);
  void RaiseDisconnect(int code, const std::string& cause, bool tryingToReconnect);
  void RaiseFileSendResult(bool fileSent, const std::string& filename, const std::string& info);
  bool Stopping() const { return FDestroying.load(); }
  bool IsCurrent(std::uint64_t generation) const { return generation == FGeneration.load(); }
  std::shared_ptr<TTcpClient> CurrentClient() const;
  std::shared_ptr<TTCPWriteThread> WriteThread() const;
  // One event of a connection on its way out (OnConnect or a line): false, and nothing to
  // raise, once that connection is closed or superseded. Waits for the event under way.
  bool BeginDelivery(std::uint64_t generation);
  void EndDelivery();
  // Nothing of this connection, or an older one, is raised after this, and the event under way
  // on another thread has returned.
  void CloseDeliveries(std::uint64_t generation);
  struct TDeliveryEnd {
    TIdRVBenchConnection& Owner;
    ~TDeliveryEnd() { Owner.EndDelivery(); }
  };
  // Registers and starts a worker unless destruction has begun.
  bool StartThread(const std::shared_ptr<TWorkerThread>& thread);
  // Joins the workers that have ended.
  void ReapThreads();

  mutable std::mutex FLock;  // over the strings, pointers and thread list below
  std::condition_variable FWake;  // ends the pause before a reconnection early
  std::condition_variable FDelivered;  // the event under way has returned
  std::thread::id FDeliveringThread;  // the thread raising OnConnect or a line; none otherwise
  std::uint64_t FClosedGeneration = 0;  // latest connection whose events are over
  std::string FIPAddress;
  std::string FClientType = "G";
  std::string FDisconnectInfo;
  std::shared_ptr<TTcpClient> FCommunication;
  std::shared_ptr<TTcpClient> FFileTransmission;
  std::shared_ptr<TTCPPingThread> FPingThread;
  std::shared_ptr<TTCPReadThread> FReadCommandThread;
  std::shared_ptr<TTCPWriteThread> FWriteCommandThread;
  std::shared_ptr<TRequestConnectionThread> FConnectionThread;
  std::vector<std::shared_ptr<TWorkerThread>> FThreads;  // started and not yet joined
  TWriteOperation FWriteOperation;
  // When each tag was last written, and on which connection; and when the last line came.
  struct TWrittenTag {
    std::chrono::steady_clock::time_point At;
    std::uint64_t Generation = 0;
  };
  std::map<std::string, TWrittenTag> FWrittenTags;
  std::chrono::steady_clock::time_point FLastLineAt;

  std::atomic<int> FPort{50120};
  std::atomic<int> FPortFile{50121};
  std::atomic<int> FPingInterval{10000};
  std::atomic<int> FPingWarningInterval{2000};
  std::atomic<int> FAutomaticReconnectionBeforeFail{3};
  std::atomic<int> FWaitingBeforeReconnection{500};
  std::atomic<int> FFileSendTimeout{DefaultFileSendTimeout};
  std::atomic<int> FConnectionTryCounter{0};
  std::atomic<int> FCurrentConnectionCounter{0};
  std::atomic<TDisconnectMode> FDisconnectMode{dmUnknown};
  std::atomic<TConnectionStatus> FConnectionStatus{csNONE};

  // Each connection attempt has a generation; notifications of an older one are ignored.
  std::atomic<std::uint64_t> FGeneration{0};
  // Generation whose disconnection is being carried out, 0 for none (re-entry guard).
  std::atomic<std::uint64_t> FDisconnecting{0};
  // Latest generation whose loss has been handled: a loss reported twice is handled once.
  std::atomic<std::uint64_t> FLossHandled{0};
  // Disconnect was called and Connect not since: no reconnection.
  std::atomic<bool> FStopRequested{false};
  std::atomic<bool> FDestroying{false};
};
