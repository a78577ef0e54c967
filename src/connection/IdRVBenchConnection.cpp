/*
 * Runs a TCP link to a server on worker threads: a connector thread opens it, then a keep-alive
 * (ping) thread, a writer kept across connections and a reader are started, and file uploads go
 * over a separate connection. Each attempt gets a generation number that every callback carries,
 * so notifications from a replaced connection fail IsCurrent and are dropped. Events reach the
 * owner one at a time through BeginDelivery and EndDelivery, and CloseDeliveries shuts a
 * generation out before its loss is reported. A loss is reported once per generation with a cause
 * from FDisconnectMode and, unless the user stopped or the server was wrong, leads to TryToConnect
 * after an optional pause.
 */
#include "connection/IdRVBenchConnection.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "base/Log.h"
#include "connection/RequestConnectionThread.h"
#include "connection/TCPPingThread.h"
#include "connection/TCPReadThread.h"
#include "connection/TCPWriteThread.h"
#include "model/RVMessage.h"

namespace {

// Names a status for the log; a value outside the switch gives "Generic".
const char* StatusName(TTcpStatus status) {
  switch (status) {
    case TTcpStatus::hsResolving: return "hsResolving";
    case TTcpStatus::hsConnecting: return "hsConnecting";
    case TTcpStatus::hsConnected: return "hsConnected";
    case TTcpStatus::hsDisconnecting: return "hsDisconnecting";
    case TTcpStatus::hsDisconnected: return "hsDisconnected";
    case TTcpStatus::hsStatusText: return "hsStatusText";
  }
  return "Generic";
}

// A name or description of the upload: ASCII, cut to the field's length.
std::string UploadText(const std::string& text) {
  return WireText(text).substr(0, TIdRVBenchConnection::UploadFieldLength);
}

// The field as written: padded with spaces to exactly the field's length.
std::string UploadField(const std::string& text) {
  std::string field = UploadText(text);
  // The text is already cut to the field length, so resize only pads it with spaces up to that
  // length.
  field.resize(TIdRVBenchConnection::UploadFieldLength, ' ');
  return field;
}

// The whole file as it is now; the log writer may be appending to it meanwhile.
std::string ReadWholeFile(const std::string& filename) {
  // The size is read once through tellg, so bytes the log writer appends after that are left out.
  // Failing to open, size or read throws runtime_error, which TransmitFiles reports for that file
  // alone.
  std::ifstream file(filename, std::ios::binary);
  if (!file) throw std::runtime_error("Cannot open file " + filename);
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  if (size < 0) throw std::runtime_error("Cannot read file " + filename);
  file.seekg(0, std::ios::beg);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (!file.read(bytes.data(), size)) throw std::runtime_error("Cannot read file " + filename);
  return bytes;
}

}  // namespace

// The destroying flag, the thread list and both clients are taken under FLock, and the rest runs
// without it. Waiters on FWake and FDelivered are woken to re-check their conditions, threads are
// told to end, clients are cancelled and closed to release blocked I/O, and each thread is joined
// except the one running this destructor, which cannot join itself.
TIdRVBenchConnection::~TIdRVBenchConnection() {
  std::vector<std::shared_ptr<TWorkerThread>> threads;
  std::shared_ptr<TTcpClient> communication;
  std::shared_ptr<TTcpClient> fileTransmission;
  {
    std::lock_guard lock(FLock);
    FDestroying.store(true);
    threads = FThreads;
    communication = FCommunication;
    fileTransmission = FFileTransmission;
  }
  FWake.notify_all();
  FDelivered.notify_all();
  for (const auto& thread : threads) thread->Terminate();
  for (const auto& client : {communication, fileTransmission}) {
    if (!client) continue;
    client->CancelConnect();
    client->Disconnect();
  }
  for (const auto& thread : threads) {
    if (thread->IsCurrentThread()) {
      WriteLog("Connection destroyed from its own worker thread");
      continue;
    }
    thread->Join();
  }
}

// ---- properties

std::string TIdRVBenchConnection::IPAddress() const {
  std::lock_guard lock(FLock);
  return FIPAddress;
}

void TIdRVBenchConnection::SetIPAddress(const std::string& value) {
  std::lock_guard lock(FLock);
  FIPAddress = value;
}

std::string TIdRVBenchConnection::ClientType() const {
  std::lock_guard lock(FLock);
  return FClientType;
}

void TIdRVBenchConnection::SetClientType(const std::string& value) {
  std::lock_guard lock(FLock);
  FClientType = value;
}

void TIdRVBenchConnection::SetWriteOperation(TWriteOperation operation) {
  std::lock_guard lock(FLock);
  FWriteOperation = std::move(operation);
}

// CurrentClient and WriteThread return a shared_ptr copy made under the lock, so the caller can
// keep using the object after FLock is released even if the field is replaced.
std::shared_ptr<TTcpClient> TIdRVBenchConnection::CurrentClient() const {
  std::lock_guard lock(FLock);
  return FCommunication;
}

std::shared_ptr<TTCPWriteThread> TIdRVBenchConnection::WriteThread() const {
  std::lock_guard lock(FLock);
  return FWriteCommandThread;
}

// ---- events

void TIdRVBenchConnection::LogRequest(int code, const std::string& message) {
  // Each event wrapper does nothing once Stopping() reports shutdown or when no handler is set.
  if (!Stopping() && OnLogRequest) OnLogRequest(code, message);
}

void TIdRVBenchConnection::RaiseDisconnect(int code, const std::string& cause, bool tryingToReconnect) {
  if (!Stopping() && OnDisconnect) OnDisconnect(code, cause, tryingToReconnect);
}

void TIdRVBenchConnection::RaiseFileSendResult(bool fileSent, const std::string& filename,
                                               const std::string& info) {
  if (!Stopping() && OnFileSendResult) OnFileSendResult(fileSent, filename, info);
}

// ---- threads

bool TIdRVBenchConnection::StartThread(const std::shared_ptr<TWorkerThread>& thread) {
  // Registering and starting under FLock, the lock the destructor takes to copy FThreads, means a
  // thread started here is in the list it terminates and joins; false means it was never started.
  std::lock_guard lock(FLock);
  if (Stopping()) return false;
  FThreads.push_back(thread);
  thread->Start();
  return true;
}

// Finished threads leave FThreads under the lock but are joined after it is released. The calling
// thread is never picked, since it cannot join itself.
void TIdRVBenchConnection::ReapThreads() {
  std::vector<std::shared_ptr<TWorkerThread>> ended;
  {
    std::lock_guard lock(FLock);
    auto finished = [](const std::shared_ptr<TWorkerThread>& thread) {
      return thread->Finished() && !thread->IsCurrentThread();
    };
    std::copy_if(FThreads.begin(), FThreads.end(), std::back_inserter(ended), finished);
    FThreads.erase(std::remove_if(FThreads.begin(), FThreads.end(), finished), FThreads.end());
  }
  for (const auto& thread : ended) thread->Join();
}

// ---- order of a connection's events

bool TIdRVBenchConnection::BeginDelivery(std::uint64_t generation) {
  // Waits until no thread is delivering, then claims delivery for the calling thread. It returns
  // false when stopping, when the generation has been replaced, or when it is already closed
  // (generation 3 after CloseDeliveries(3)). Callers build a TDeliveryEnd right after a true
  // result.
  std::unique_lock lock(FLock);
  FDelivered.wait(lock, [this] { return Stopping() || FDeliveringThread == std::thread::id(); });
  if (Stopping() || !IsCurrent(generation) || generation <= FClosedGeneration) return false;
  FDeliveringThread = std::this_thread::get_id();
  return true;
}

void TIdRVBenchConnection::EndDelivery() {
  {
    std::lock_guard lock(FLock);
    FDeliveringThread = std::thread::id();
  }
  FDelivered.notify_all();
}

void TIdRVBenchConnection::CloseDeliveries(std::uint64_t generation) {
  std::unique_lock lock(FLock);
  // FClosedGeneration only grows, so a late close for an older generation does not reopen a newer
  // closed one.
  FClosedGeneration = std::max(FClosedGeneration, generation);
  // The event under way may be on this very thread (a handler that disconnects).
  FDelivered.wait(lock, [this] {
    return Stopping() || FDeliveringThread == std::thread::id() ||
           FDeliveringThread == std::this_thread::get_id();
  });
}

// ---- public operations

void TIdRVBenchConnection::Connect() {
  // Clearing the counter makes the next successful connection report CodeFirstConnection.
  FStopRequested.store(false);
  FCurrentConnectionCounter.store(0);
  FConnectionStatus.store(csCONNECTING);
  LogRequest(1, "CONNECTION_REQUESTED");
  TryToConnect();
}

void TIdRVBenchConnection::Disconnect() {
  // The stop flag and the FWake notification come first, so a reconnection pause wakes and a
  // connect that is finishing sees the stop.
  FDisconnectMode.store(dmByUser);
  FStopRequested.store(true);
  FWake.notify_all();
  // A connection attempt under way ends too; its failure is then reported as by user.
  if (auto client = CurrentClient(); client && !client->Connected()) client->CancelConnect();
  DoDisconnect(CodeByUser);
}

void TIdRVBenchConnection::SendCommand(const std::string& Command, const std::string& Tag) {
  // Before any connection has come up there is no writer, and the command is dropped.
  if (auto writer = WriteThread()) writer->SendMessage(Command, Tag);
}

std::vector<std::string> TIdRVBenchConnection::WithdrawUnwritten(const std::string& Tag) {
  if (auto writer = WriteThread()) return writer->Withdraw(Tag);
  return {};
}

// Consumes the record TaggedWritten made for Tag. It returns false when Tag was never written,
// belongs to an older connection, or any line arrived after the write (written at 10 s, line at 12
// s). Otherwise the current client is reset and true is returned.
bool TIdRVBenchConnection::ResetIfUnanswered(const std::string& Tag) {
  std::shared_ptr<TTcpClient> client;
  {
    std::lock_guard lock(FLock);
    const auto written = FWrittenTags.find(Tag);
    if (written == FWrittenTags.end()) return false;
    const TWrittenTag write = written->second;
    FWrittenTags.erase(written);
    // A connection that has ended since holds nothing more; a line after the write shows the
    // link carried it.
    if (!IsCurrent(write.Generation) || FLastLineAt > write.At) return false;
    client = FCommunication;
  }
  if (Stopping() || !client || !client->Connected()) return false;
  // The reader finds the connection broken and reports the loss, on its own thread, as a
  // keep-alive failure.
  FDisconnectMode.store(dmPingError);
  LogRequest(0, "PING_ERROR no answer since " + Tag + " was written");
  client->Reset();
  return true;
}

bool TIdRVBenchConnection::isConnected() const {
  const auto client = CurrentClient();
  return client && client->Connected();
}

// ---- connecting

void TIdRVBenchConnection::TryToConnect() {
  // Opens a new generation: the old ping thread, reader and client are taken under the lock and
  // stopped outside it, after the previous generation's deliveries are closed so none of its
  // events reaches the owner afterwards.
  FDisconnectMode.store(dmUnknown);
  LogRequest(1, "TRY_TO_CONNECT");
  ReapThreads();

  std::shared_ptr<TTCPPingThread> oldPing;
  std::shared_ptr<TTCPReadThread> oldReader;
  std::shared_ptr<TTcpClient> oldClient;
  std::uint64_t generation = 0;
  {
    std::lock_guard lock(FLock);
    if (Stopping()) return;
    // fetch_add returns the old value, so the new generation is one higher (4 becomes 5) and a
    // generation made here is not 0, which DoDisconnect treats as the current one.
    generation = FGeneration.fetch_add(1) + 1;
    oldPing = std::move(FPingThread);
    oldReader = std::move(FReadCommandThread);
    oldClient = std::move(FCommunication);
  }
  CloseDeliveries(generation - 1);
  if (oldPing) {
    oldPing->SetPingStatus(TTCPPingThread::StatusNormal);
    oldPing->SetPingTerminated();
  }
  // The previous connection must not stay open behind the new one; its notifications now
  // belong to an older generation and are ignored.
  if (oldReader) oldReader->Terminate();
  if (oldClient) {
    oldClient->CancelConnect();
    oldClient->Disconnect();
  }

  std::shared_ptr<TTcpClient> client;
  std::shared_ptr<TRequestConnectionThread> connector;
  try {
    client = std::make_shared<TTcpClient>();
    // Counts attempts since the last success; ClientConnected resets it, and ClientDisconnected
    // compares it with the automatic-reconnection limit.
    FConnectionTryCounter.fetch_add(1);
    client->Host = IPAddress();
    client->Port = FPort.load();
    client->ConnectTimeout = ConnectTimeout;
    client->OnConnected = [this, generation] { ClientConnected(generation); };
    client->OnDisconnected = [this, generation] { ClientDisconnected(generation); };
    client->OnStatus = [this, generation](TTcpStatus status, const std::string& text) {
      ClientStatus(generation, status, text);
    };
    connector = std::make_shared<TRequestConnectionThread>(client);
    connector->OnConnectionResult = [this, generation](bool connected, const std::string& info) {
      ConnectionResult(generation, connected, info);
    };
  } catch (const std::exception& error) {
    LogRequest(1, std::string("CREATE CMP ERROR: ") + error.what());
    return;
  }
  {
    std::lock_guard lock(FLock);
    // A Disconnect or a newer attempt during construction wins, and this client is dropped without
    // being started.
    if (Stopping() || !IsCurrent(generation)) return;
    FCommunication = client;
    FConnectionThread = connector;
  }
  if (!StartThread(connector)) return;
  LogRequest(1, "CALLED CONNECTION THREAD");
}

void TIdRVBenchConnection::ClientConnected(std::uint64_t generation) {
  // The connected event opens this connection's events; a disconnection that came first has
  // closed the way for it.
  if (!BeginDelivery(generation)) return;
  const TDeliveryEnd deliveryEnd{*this};
  const std::shared_ptr<TTcpClient> client = CurrentClient();
  if (!client) return;
  // A Disconnect that came first ends this attempt here: nothing more starts, nothing is
  // announced, and the connection is closed, which reports it down as by user.
  auto endedByUser = [&] {
    // Ending here disconnects the client; its disconnected notification then reports the loss, as
    // by user.
    if (!FStopRequested.load()) return false;
    client->Disconnect();
    return true;
  };

  std::shared_ptr<TTCPReadThread> reader;
  try {
    reader = std::make_shared<TTCPReadThread>(client);
    reader->OnData = [this, generation](const std::string& data) { ReadThreadData(generation, data); };

    auto ping = std::make_shared<TTCPPingThread>(FPingInterval.load(), FPingWarningInterval.load());
    ping->OnPingRequest = [this] { SendPingRequest(); };
    ping->OnPingStatus = [this, generation](int status, const std::string& info) {
      PingStatusChanged(generation, status, info);
    };

    std::shared_ptr<TTCPWriteThread> writer;
    bool newWriter = false;
    {
      std::lock_guard lock(FLock);
      FReadCommandThread = reader;
      FPingThread = ping;
      if (!FWriteCommandThread) {
        FWriteCommandThread = std::make_shared<TTCPWriteThread>();
        newWriter = true;
      }
      writer = FWriteCommandThread;
    }
    // A Disconnect from here on finds the keep-alive thread and stops it.
    if (endedByUser()) return;
    // The keep-alive starts before the writer is marked connected; its requests go through
    // SendCommand to the writer.
    StartThread(ping);
    writer->SetOnWriteCommand([this](const std::string& data, bool& sendResult) { PerformWrite(data, sendResult); });
    // Error and tagged-write handlers are attached only to a writer created here; a reused writer
    // already has them.
    if (newWriter) {
      writer->OnWriteError = [this](const std::string& data) { WriteError(data); };
      writer->OnTaggedWritten = [this](const std::string& tag) { TaggedWritten(tag); };
    }
    writer->SetConnected(true);
    if (newWriter) StartThread(writer);
    // A successful connection resets the attempt count, so the next loss may reconnect again.
    FConnectionTryCounter.store(0);
  } catch (const std::exception& error) {
    LogRequest(0, std::string("START THREADS ERROR: ") + error.what());
    DoDisconnect(1, error.what(), generation);
    return;
  }

  FConnectionStatus.store(csCONNECTED);
  if (endedByUser()) return;
  // fetch_add returns the previous count: 0 gives CodeFirstConnection, and any later connection
  // since Connect gives CodeReconnection.
  const int code = FCurrentConnectionCounter.fetch_add(1) == 0 ? CodeFirstConnection : CodeReconnection;
  if (!Stopping() && OnConnect) OnConnect(code, "");
  // Lines are delivered only once the owner has heard of the connection.
  StartThread(reader);
}

void TIdRVBenchConnection::ConnectionResult(std::uint64_t generation, bool Connected,
                                            const std::string& InfoMessage) {
  // Only failures matter here; a success continues through the client's connected notification.
  if (Connected || Stopping() || !IsCurrent(generation)) return;
  if (FStopRequested.load()) {
    // Disconnect ended the attempt.
    FDisconnectMode.store(dmByUser);
    RaiseDisconnect(CodeByUser, "", false);
    return;
  }
  FDisconnectMode.store(dmConnectionError);
  DoDisconnect(CodeConnectionFailed, InfoMessage, generation);
}

void TIdRVBenchConnection::ClientStatus(std::uint64_t generation, TTcpStatus status, const std::string& text) {
  if (Stopping()) return;
  LogRequest(0, "ON_STATUS: " + text + ", AStatus = " + StatusName(status));
  // A disconnected status of the current generation is handled as a connection loss.
  if (status == TTcpStatus::hsDisconnected && IsCurrent(generation)) {
    DoDisconnect(CodeConnectionLost, "", generation);
  }
}

// ---- reading and keep-alive

void TIdRVBenchConnection::ReadThreadData(std::uint64_t generation, const std::string& line) {
  if (Stopping() || !IsCurrent(generation)) return;
  std::shared_ptr<TTCPPingThread> ping;
  {
    std::lock_guard lock(FLock);
    ping = FPingThread;
    // FLastLineAt is what ResetIfUnanswered compares with the time of a tagged write.
    FLastLineAt = std::chrono::steady_clock::now();
  }
  if (ping) ping->PingReceived(line);
  LogRequest(1, "RECEIVED STRING = " + line);
  // This line from the server ends the connection as a wrong server, with no reconnection.
  if (line == "SERVER_LOG") {
    FDisconnectMode.store(dmWrongServer);
    DoDisconnect(CodeWrongServer, "", generation);
  } else if (OnCommandReceived && BeginDelivery(generation)) {
    const TDeliveryEnd deliveryEnd{*this};
    OnCommandReceived(line);
  }
}

void TIdRVBenchConnection::SendPingRequest() { SendCommand(KeepAliveMessage(ClientType())); }

void TIdRVBenchConnection::PingStatusChanged(std::uint64_t generation, int PingStatus, const std::string& MsgInfo) {
  // Only a change away from the normal status disconnects, and only for the current generation.
  if (PingStatus == TTCPPingThread::StatusNormal || Stopping() || !IsCurrent(generation)) return;
  FDisconnectMode.store(dmPingError);
  LogRequest(0, "PING_ERROR " + MsgInfo);
  DoDisconnect(CodePingError, "", generation);
}

// ---- writing

void TIdRVBenchConnection::WriteCommand(const std::string& Data, bool& SendResult) {
  // SendResult becomes true only when Write returns without a TTcpError; other exceptions pass to
  // the caller.
  SendResult = false;
  const auto client = CurrentClient();
  if (!client) return;
  try {
    client->Write(WireText(Data));
    SendResult = true;
  } catch (const TTcpError& error) {
    LogRequest(0, std::string("WRITE_ERROR ") + error.what());
  }
}

// The operation is copied under the lock and called outside it, so a slow write does not hold
// FLock.
void TIdRVBenchConnection::PerformWrite(const std::string& Data, bool& SendResult) {
  TWriteOperation operation;
  {
    std::lock_guard lock(FLock);
    operation = FWriteOperation;
  }
  if (operation) {
    operation(Data, SendResult);
  } else {
    WriteCommand(Data, SendResult);
  }
}

void TIdRVBenchConnection::TaggedWritten(const std::string& Tag) {
  std::shared_ptr<TTCPPingThread> ping;
  {
    std::lock_guard lock(FLock);
    // The time and current generation let ResetIfUnanswered tell whether any line came back after
    // this write.
    FWrittenTags[Tag] = {std::chrono::steady_clock::now(), FGeneration.load()};
    ping = FPingThread;
  }
  // The answer tells, within the keep-alive's warning time, whether the link carried it.
  if (ping) ping->RequestSignOfLife();
}

void TIdRVBenchConnection::WriteError(const std::string& /*Data*/) {
  // The cause is stored before DoDisconnect, which reports it through the client's disconnected
  // notification.
  if (Stopping()) return;
  FDisconnectMode.store(dmWriteError);
  LogRequest(0, "WRITE_ERROR");
  DoDisconnect(CodeWriteError);
}

// ---- disconnecting

void TIdRVBenchConnection::DoDisconnect(int reason, const std::string& info, std::uint64_t generation) {
  LogRequest(0, "TRYING TO DISCONNECT [" + std::to_string(reason) + "]");
  if (Stopping()) return;
  // 0 stands for the current generation.
  if (generation == 0) generation = FGeneration.load();
  std::uint64_t running = 0;
  // FDisconnecting holds the generation being disconnected, 0 when idle. The first caller claims
  // it. A second call for the same generation returns at once, and a call for another generation
  // goes on without owning the guard, so it does not clear it.
  const bool guard = FDisconnecting.compare_exchange_strong(running, generation);
  if (!guard && running == generation) return;  // this connection is being disconnected already
  {
    std::lock_guard lock(FLock);
    FDisconnectInfo = info;
  }
  switch (reason) {
    case CodePingError: FDisconnectMode.store(dmPingError); break;
    case CodeByUser: FDisconnectMode.store(dmByUser); break;
    case CodeWriteError: FDisconnectMode.store(dmWriteError); break;
    case CodeWrongServer: FDisconnectMode.store(dmWrongServer); break;
    default: break;
  }

  LogRequest(0, "STOPPING THREAD");
  // Only a wrong server or a user stop takes the keep-alive thread away and marks the writer
  // disconnected here.
  if (reason == CodeWrongServer || reason == CodeByUser) {
    std::shared_ptr<TTCPPingThread> ping;
    {
      std::lock_guard lock(FLock);
      ping = std::move(FPingThread);
    }
    if (auto writer = WriteThread()) writer->SetConnected(false);
    if (ping) {
      ping->SetPingStatus(TTCPPingThread::StatusNormal);
      ping->SetPingTerminated();
    }
  }
  LogRequest(0, "STOP_WRITE_TRHEAD");
  if (reason == CodeByUser) {
    if (auto writer = WriteThread()) writer->SetConnected(false);
  }

  LogRequest(0, "CALLING EVENTS");
  // A failed attempt is reported directly without reconnection, and a lost connection goes
  // straight to ClientDisconnected, since its client is already down.
  if (reason == CodeConnectionFailed) {
    FDisconnectMode.store(dmConnectionError);
    RaiseDisconnect(CodeConnectionFailed, info, false);
  } else if (reason == CodeConnectionLost) {
    ClientDisconnected(generation);
  } else if (auto client = CurrentClient()) {
    // Its disconnected notification runs ClientDisconnected. A link that stopped answering or
    // taking writes is reset rather than closed: nothing it still holds of ours may arrive
    // after the owner has been told the connection is gone.
    if (reason == CodePingError || reason == CodeWriteError) client->Reset();
    client->Disconnect();
  }

  LogRequest(0, "DISCONNECTION COMPLETE");
  if (guard) FDisconnecting.store(0);
}

// Drops notifications of a replaced generation, then raises FLossHandled to this generation in a
// compare-exchange loop. A second loss for 5 after 5 was handled is dropped, and so is a late one
// for 4.
void TIdRVBenchConnection::ClientDisconnected(std::uint64_t generation) {
  if (Stopping() || !IsCurrent(generation)) return;
  std::uint64_t handled = FLossHandled.load();
  do {
    if (handled >= generation) return;  // this loss was reported before
  } while (!FLossHandled.compare_exchange_weak(handled, generation));

  // Whatever this connection is still delivering on another thread leaves before its
  // disconnected event, and nothing of it after.
  CloseDeliveries(generation);

  LogRequest(0, "########## DISCONNECTED ############");
  // After a Disconnect every loss is the user's, whatever ended the connection first.
  const TDisconnectMode mode = FStopRequested.load() ? dmByUser : FDisconnectMode.load();
  int code = CodeConnectionLost;
  switch (mode) {
    case dmByUser: code = CodeByUser; break;
    case dmPingError: code = CodePingError; break;
    case dmWriteError: code = CodeWriteError; break;
    case dmConnectionError: code = CodeConnectionFailed; break;
    case dmWrongServer: code = CodeWrongServer; break;
    default: break;
  }
  std::string info;
  std::shared_ptr<TTCPReadThread> reader;
  {
    std::lock_guard lock(FLock);
    if (mode == dmWrongServer) FDisconnectInfo = "SERVER_LOG";
    info = FDisconnectInfo;
    reader = FReadCommandThread;
  }
  if (auto writer = WriteThread()) writer->SetConnected(false);

  // A user stop and a wrong server never reconnect. Otherwise, with a limit of 3, attempts 1 to 3
  // since the last success still reconnect and the 4th failure stops.
  const bool reconnect = mode != dmByUser && mode != dmWrongServer && !FStopRequested.load() &&
                         FConnectionTryCounter.load() <= FAutomaticReconnectionBeforeFail.load();
  RaiseDisconnect(code, info, reconnect);
  // The reader is terminated only after the owner has been told.
  if (reader) reader->Terminate();
  if (!reconnect) return;

  if (const int pause = FWaitingBeforeReconnection.load(); pause > 0) {
    // The pause waits on FWake under FLock and ends early when Disconnect or the destructor
    // notifies it.
    std::unique_lock lock(FLock);
    FWake.wait_for(lock, std::chrono::milliseconds(pause), [this] { return Stopping() || FStopRequested.load(); });
  }
  if (Stopping()) return;
  if (FStopRequested.load()) {
    // Disconnect was called during the pause: the reconnection is cancelled.
    FDisconnectMode.store(dmByUser);
    RaiseDisconnect(CodeByUser, "", false);
    return;
  }
  LogRequest(0, "########## TRY TO RECONNECT ############");
  TryToConnect();
}

// ---- file upload

void TIdRVBenchConnection::SendFile(const TArrFileToSend& FileList) {
  // A previous upload connection still open is closed before the new one replaces it.
  std::shared_ptr<TTcpClient> previous;
  {
    std::lock_guard lock(FLock);
    previous = std::move(FFileTransmission);
  }
  if (previous) previous->Disconnect();

  auto client = std::make_shared<TTcpClient>();
  client->Host = IPAddress();
  client->Port = FPortFile.load();
  client->ConnectTimeout = ConnectTimeout;
  client->SendTimeout = FFileSendTimeout.load();
  // Capturing the raw pointer rather than the shared_ptr keeps the client from owning itself
  // through its own callback; FileList is captured by value.
  TTcpClient* connected = client.get();
  client->OnConnected = [this, connected, FileList] { TransmitFiles(*connected, FileList); };
  {
    std::lock_guard lock(FLock);
    if (Stopping()) return;
    FFileTransmission = client;
  }
  try {
    client->Connect();
  } catch (const TTcpError& error) {
    LogRequest(0, std::string("FILESOCKET_ERR ") + error.what());
    RaiseFileSendResult(false, "FILESOCKET_ERR", "Cannot connect to Socket");
  }
  std::lock_guard lock(FLock);
  // The field is cleared only if no newer SendFile has replaced it meanwhile.
  if (FFileTransmission == client) FFileTransmission.reset();
}

void TIdRVBenchConnection::TransmitFiles(TTcpClient& client, const TArrFileToSend& files) {
  // Every file is framed by its length, so all of them travel on this one connection, which
  // is closed after the last. A file that cannot be read is skipped; once the connection
  // itself has failed, the frames after would be garbage, so the files left fail unsent.
  std::string socketFailure;
  for (const TFileToSend& file : files) {
    // Only the file-name part of the path travels, for example a.txt from logs/a.txt, cut to the
    // field length.
    const std::string name = UploadText(std::filesystem::path(file.Filename).filename().string());
    if (!socketFailure.empty()) {
      RaiseFileSendResult(false, name, socketFailure);
      continue;
    }
    std::string block;
    try {
      block = UploadField(name) + UploadField(file.Description) + ReadWholeFile(file.Filename);
    } catch (const std::exception& error) {
      RaiseFileSendResult(false, name, error.what());
      continue;
    }
    try {
      // The frame length covers both padded fields and the file: with field length L and a
      // 1000-byte file it is 2L + 1000.
      client.WriteInt64(block.size());
      client.WriteBytes(block.data(), block.size());
      RaiseFileSendResult(true, name, "Ok");
    } catch (const TTcpError& error) {
      socketFailure = error.what();
      LogRequest(0, "FILE_SEND_ERROR " + socketFailure);
      RaiseFileSendResult(false, name, socketFailure);
    }
  }
  client.Disconnect();
}
