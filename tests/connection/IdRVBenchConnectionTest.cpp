/*
 * Tests TIdRVBenchConnection against a local TTestServer: its defaults, connect and disconnect
 * codes, keep-alive, write failures, reconnection, file upload and destruction. TRecorder hooks
 * the component's event callbacks and stores each event under one mutex. It also writes connects
 * and disconnects into a single Sequence, so the order across the two can be checked. The
 * ConnectionComponent fixture points a component at the server with a short reconnection pause.
 * Each test then acts on the server or the component and waits on the recorder. Upload tests
 * collect OnFileSendResult through TUploader. Lifetime tests destroy the component in various
 * states and require each destruction to finish within two seconds.
 */
#include "connection/IdRVBenchConnection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestServer.h"

using namespace std::chrono_literals;

namespace {

// One OnDisconnect call. The defaulted == lets EXPECT_EQ compare whole events, and operator<<
// prints them when a check fails.
struct TDisconnection {
  int Code;
  std::string Cause;
  bool TryingToReconnect;
  bool operator==(const TDisconnection&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TDisconnection& d) {
  return out << "{" << d.Code << ", \"" << d.Cause << "\", " << d.TryingToReconnect << "}";
}

// Records every event of a connection; "connect N" and "disconnect N" also go to one sequence.
class TRecorder {
public:
  // The handlers run on the component's worker threads, so every append holds FMutex.
  void Attach(TIdRVBenchConnection& connection) {
    connection.OnConnect = [this](int code, const std::string&) {
      std::lock_guard lock(FMutex);
      FConnects.push_back(code);
      FSequence.push_back("connect " + std::to_string(code));
    };
    connection.OnDisconnect = [this](int code, const std::string& cause, bool trying) {
      std::lock_guard lock(FMutex);
      FDisconnects.push_back({code, cause, trying});
      FSequence.push_back("disconnect " + std::to_string(code));
    };
    connection.OnCommandReceived = [this](const std::string& data) {
      std::lock_guard lock(FMutex);
      FData.push_back(data);
    };
    connection.OnLogRequest = [this](int, const std::string& message) {
      std::lock_guard lock(FMutex);
      FLog.push_back(message);
    };
  }

  std::vector<int> Connects() { return Get(FConnects); }
  std::vector<TDisconnection> Disconnects() { return Get(FDisconnects); }
  std::vector<std::string> Data() { return Get(FData); }
  std::vector<std::string> Sequence() { return Get(FSequence); }
  std::vector<std::string> Log() { return Get(FLog); }

  // Waits for at least count events, not exactly count, so an extra event does not make the wait
  // fail.
  bool WaitConnects(std::size_t count) {
    return Eventually([&] { return Connects().size() >= count; });
  }
  bool WaitDisconnects(std::size_t count) {
    return Eventually([&] { return Disconnects().size() >= count; });
  }

private:
  // Returns a copy taken under the lock, so callers can look at it while workers keep appending.
  template <typename T>
  T Get(const T& value) {
    std::lock_guard lock(FMutex);
    return value;
  }

  std::mutex FMutex;
  std::vector<int> FConnects;
  std::vector<TDisconnection> FDisconnects;
  std::vector<std::string> FData;
  std::vector<std::string> FSequence;
  std::vector<std::string> FLog;
};

class ConnectionComponent : public ::testing::Test {
protected:
  void SetUp() override {
    recorder.Attach(connection);
    connection.SetIPAddress("127.0.0.1");
    connection.SetPort(server.Port());
    // A 20 ms pause keeps the reconnection tests short.
    connection.SetWaitingBeforeReconnection(20);
  }

  // Waits for both the client's OnConnect and the server's accept, because either one can happen
  // first.
  void ConnectAndWait() {
    connection.Connect();
    ASSERT_TRUE(recorder.WaitConnects(1));
    ASSERT_TRUE(server.WaitForAccepted(1, 5s));
  }

  // Nothing more happens: the component stays as it is for a while.
  void ExpectQuiet(std::size_t accepted) {
    const auto sequence = recorder.Sequence();
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(recorder.Sequence(), sequence);
    EXPECT_EQ(server.Accepted(), accepted);
  }

  // Members are destroyed in reverse order, so connection goes first, while the recorder its
  // callbacks point to and the server are still alive.
  TRecorder recorder;
  TTestServer server;
  TIdRVBenchConnection connection;
};

TEST(ConnectionDefaults, PropertiesAfterConstruction) {
  TIdRVBenchConnection connection;
  EXPECT_EQ(connection.IPAddress(), "");
  EXPECT_EQ(connection.Port(), 50120);
  EXPECT_EQ(connection.PortFileTransfer(), 50121);
  EXPECT_EQ(connection.PingInterval(), 10000);
  EXPECT_EQ(connection.PingWarningInterval(), 2000);
  EXPECT_EQ(connection.ClientType(), "G");
  EXPECT_EQ(connection.AutomaticReconnectionBeforeFail(), 3);
  EXPECT_EQ(connection.WaitingBeforeReconnection(), 500);
  EXPECT_EQ(connection.ConnectionStatus(), csNONE);
  EXPECT_FALSE(connection.isConnected());
}

// The server stops listening and then drops the client. The first disconnect is code 3 with a
// reconnection pending; that reconnection is refused and gives code 6 with a cause and no further
// attempt.
TEST_F(ConnectionComponent, ServerClosingGivesOneReconnectionThenFailure) {
  ConnectAndWait();
  EXPECT_EQ(connection.ConnectionStatus(), csCONNECTED);
  EXPECT_TRUE(connection.isConnected());
  server.StopListening();
  server.DropClients();
  ASSERT_TRUE(recorder.WaitDisconnects(2));
  const auto disconnects = recorder.Disconnects();
  EXPECT_EQ(disconnects[0], (TDisconnection{3, "", true}));
  EXPECT_EQ(disconnects[1].Code, 6);
  EXPECT_FALSE(disconnects[1].Cause.empty());
  EXPECT_FALSE(disconnects[1].TryingToReconnect);
  ExpectQuiet(1);
  EXPECT_EQ(recorder.Sequence(), (std::vector<std::string>{"connect 0", "disconnect 3", "disconnect 6"}));
  EXPECT_EQ(connection.ConnectionStatus(), csCONNECTED);  // the status is never set back
  EXPECT_FALSE(connection.isConnected());
}

// A reconnection after a loss announces code 5. Disconnect followed by Connect goes back to code
// 0, giving 0, 5, 0 in all.
TEST_F(ConnectionComponent, ReconnectionAfterLossCarriesCodeFive) {
  ConnectAndWait();
  server.DropClients();
  ASSERT_TRUE(recorder.WaitConnects(2));
  EXPECT_EQ(recorder.Sequence(), (std::vector<std::string>{"connect 0", "disconnect 3", "connect 5"}));
  EXPECT_TRUE(connection.isConnected());
  // A new Connect starts counting again.
  connection.Disconnect();
  ASSERT_TRUE(recorder.WaitDisconnects(2));
  connection.Connect();
  ASSERT_TRUE(recorder.WaitConnects(3));
  EXPECT_EQ(recorder.Connects(), (std::vector<int>{0, 5, 0}));
}

// The server never writes back, so the keep-alive gives up with code 4 and reconnects with code 5.
// The first bytes the server sees are the keep-alive request, which starts with the client type
// "7".
TEST_F(ConnectionComponent, SilentServerFailsKeepAliveAndReconnects) {
  connection.SetPingInterval(150);
  connection.SetPingWarningInterval(200);
  connection.SetClientType("7");
  ConnectAndWait();
  ASSERT_TRUE(recorder.WaitDisconnects(1));
  EXPECT_EQ(recorder.Disconnects()[0], (TDisconnection{4, "", true}));
  EXPECT_EQ(server.Received(0).rfind("7\t4\tPING_TCP\tPING_REQUEST\t", 0), 0u) << server.Received(0);
  // Given up with a reset: what the link still held of ours can never arrive.
  EXPECT_TRUE(Eventually([&] { return server.ResetByClient(0); }));
  ASSERT_TRUE(recorder.WaitConnects(2));
  EXPECT_EQ(recorder.Connects(), (std::vector<int>{0, 5}));
  EXPECT_EQ(connection.DisconnectMode(), dmUnknown);
}

// A request whose verdict finds no acknowledgement: on a link that has carried nothing back
// since it was written, the connection is reset (and comes back once by itself); on a link
// that answered, the request reached the server, and the connection stays.
TEST_F(ConnectionComponent, UnansweredRequestResetsOnlyASilentLink) {
  connection.SetClientType("7");
  ConnectAndWait();
  // A tagged command: the server receives "REQ\t" first, immediately followed by the keep-alive
  // request.
  connection.SendCommand("REQ\t", "REQ_TO");
  // The tagged write asks for a sign of life at once, not after ten seconds of silence.
  ASSERT_TRUE(Eventually([&] { return server.Received(0).find("PING_REQUEST") != std::string::npos; }, 2000ms));
  EXPECT_EQ(server.Received(0).rfind("REQ\t7\t4\tPING_TCP", 0), 0u) << server.Received(0);
  // The answer line is also delivered as data, which is why one received line is waited for.
  server.SendLine("3\t7\tPONG\tPONG\t");
  ASSERT_TRUE(Eventually([&] { return recorder.Data().size() == 1; }));
  // The link has answered since the write, so no reset takes place; a tag that was never written
  // also gives false.
  EXPECT_FALSE(connection.ResetIfUnanswered("REQ_TO"));
  EXPECT_FALSE(connection.ResetIfUnanswered("REQ_SUB"));  // never written
  ExpectQuiet(1);

  connection.SendCommand("REQ\t", "REQ_TO");
  // Its sign of life is asked once the write is on record.
  auto keepAlives = [&] {
    const std::string received = server.Received(0);
    std::size_t count = 0;
    for (auto at = received.find("PING_REQUEST"); at != std::string::npos;
         at = received.find("PING_REQUEST", at + 1))
      ++count;
    return count;
  };
  ASSERT_TRUE(Eventually([&] { return keepAlives() == 2; }, 2000ms));
  // No line has come back since the second tagged write, so this time the connection is reset,
  // then announces disconnect 4 followed by connect 5; asking again after that gives false.
  EXPECT_TRUE(connection.ResetIfUnanswered("REQ_TO"));
  EXPECT_TRUE(Eventually([&] { return server.ResetByClient(0); }));
  ASSERT_TRUE(recorder.WaitConnects(2));
  EXPECT_EQ(recorder.Sequence(), (std::vector<std::string>{"connect 0", "disconnect 4", "connect 5"}));
  EXPECT_FALSE(connection.ResetIfUnanswered("REQ_TO"));  // asked once per verdict
}

// A line arrives every 50 ms, well inside the 300 ms interval, so nothing is written for 900 ms.
// Once the lines stop, a keep-alive request appears, and answering it keeps the connection,
// because the 5000 ms warning never runs out.
TEST_F(ConnectionComponent, AnyReceivedLinePostponesKeepAlive) {
  connection.SetPingInterval(300);
  connection.SetPingWarningInterval(5000);
  ConnectAndWait();
  const auto until = std::chrono::steady_clock::now() + 900ms;
  while (std::chrono::steady_clock::now() < until) {
    server.SendLine("TICK");
    std::this_thread::sleep_for(50ms);
  }
  EXPECT_EQ(server.Received(0), "");
  ASSERT_TRUE(Eventually([&] { return server.Received(0).find("PING_REQUEST") != std::string::npos; }));
  server.SendLine("PONG");
  ExpectQuiet(1);
  EXPECT_TRUE(recorder.Disconnects().empty());
}

TEST_F(ConnectionComponent, ThreeFailedWritesDisconnectAndHeadLeavesFirstAfterReconnection) {
  std::atomic<bool> failing{true};
  std::atomic<int> attempts{0};
  // Fails every write while failing is set, and otherwise passes the data to the component's own
  // WriteCommand.
  connection.SetWriteOperation([&](const std::string& data, bool& sendResult) {
    ++attempts;
    if (failing.load()) {
      sendResult = false;
      return;
    }
    connection.WriteCommand(data, sendResult);
  });
  // This replaces the recorder's disconnect handler, so the first disconnect stops the failures;
  // connects are still recorded.
  connection.OnDisconnect = [&](int, const std::string&, bool) { failing = false; };
  connection.SetWaitingBeforeReconnection(100);
  ConnectAndWait();
  connection.SendCommand("HEAD\t");
  connection.SendCommand("NEXT\t");
  ASSERT_TRUE(recorder.WaitConnects(2));
  EXPECT_EQ(connection.DisconnectMode(), dmUnknown);
  ASSERT_TRUE(server.WaitForBytes(1, 10, 5s));
  EXPECT_EQ(server.Received(1), "HEAD\tNEXT\t");
  EXPECT_EQ(server.Received(0), "");
  // Three failed attempts on HEAD on the first link, then HEAD and NEXT written on the second
  // link, make 5. Received(1) is the second connection, and the first received nothing.
  EXPECT_EQ(attempts.load(), 5);
}

// Writes that keep failing end in disconnect code 5 with a reconnection pending.
TEST_F(ConnectionComponent, WriteFailureRaisesCodeFive) {
  connection.SetWriteOperation([](const std::string&, bool& sendResult) { sendResult = false; });
  ConnectAndWait();
  connection.SendCommand("X");
  ASSERT_TRUE(recorder.WaitDisconnects(1));
  EXPECT_EQ(recorder.Disconnects()[0], (TDisconnection{5, "", true}));
}

// The status is already csCONNECTING when Connect returns, so the attempt runs on a worker. The
// refused port gives code 6 with no reconnection, no accept, and dmConnectionError.
TEST_F(ConnectionComponent, RefusedPortFailsWithoutReconnection) {
  connection.SetPort(UnusedPort());
  connection.Connect();
  EXPECT_EQ(connection.ConnectionStatus(), csCONNECTING);
  ASSERT_TRUE(recorder.WaitDisconnects(1));
  const auto disconnect = recorder.Disconnects()[0];
  EXPECT_EQ(disconnect.Code, 6);
  EXPECT_FALSE(disconnect.Cause.empty());
  EXPECT_FALSE(disconnect.TryingToReconnect);
  ExpectQuiet(0);
  EXPECT_TRUE(recorder.Connects().empty());
  EXPECT_EQ(connection.DisconnectMode(), dmConnectionError);
}

// The SERVER_LOG line is not delivered as data. It ends the connection with code 7 and itself as
// the cause, without reconnecting; the line before it is still delivered.
TEST_F(ConnectionComponent, ServerLogLineEndsConnectionWithoutReconnection) {
  ConnectAndWait();
  server.SendLine("BEFORE");
  server.SendLine("SERVER_LOG");
  ASSERT_TRUE(recorder.WaitDisconnects(1));
  EXPECT_EQ(recorder.Disconnects()[0], (TDisconnection{7, "SERVER_LOG", false}));
  ExpectQuiet(1);
  EXPECT_EQ(recorder.Data(), std::vector<std::string>{"BEFORE"});
  EXPECT_FALSE(connection.isConnected());
}

// A user disconnect is code 2 and dmByUser, and the server sees an orderly close rather than a
// reset.
TEST_F(ConnectionComponent, DisconnectByUser) {
  ConnectAndWait();
  connection.Disconnect();
  ASSERT_TRUE(recorder.WaitDisconnects(1));
  EXPECT_EQ(recorder.Disconnects()[0], (TDisconnection{2, "", false}));
  EXPECT_FALSE(connection.isConnected());
  EXPECT_EQ(connection.DisconnectMode(), dmByUser);
  ExpectQuiet(1);
  EXPECT_TRUE(Eventually([&] { return server.ClosedByClient(0); }));
}

// Disconnect during a 60 s reconnection pause ends it with code 2, and no second accept follows.
TEST_F(ConnectionComponent, DisconnectDuringReconnectionPauseCancelsIt) {
  connection.SetWaitingBeforeReconnection(60000);
  ConnectAndWait();
  server.DropClients();
  ASSERT_TRUE(recorder.WaitDisconnects(1));
  connection.Disconnect();
  ASSERT_TRUE(recorder.WaitDisconnects(2));
  EXPECT_EQ(recorder.Disconnects()[1], (TDisconnection{2, "", false}));
  ExpectQuiet(1);
}

TEST_F(ConnectionComponent, DisconnectDuringConnectAttemptEndsIt) {
  // The attempt on this port does not complete; the "CALLED CONNECTION THREAD" log line shows it
  // has started.
  THangingPort hanging;
  connection.SetPort(hanging.Port());
  connection.Connect();
  ASSERT_TRUE(Eventually([&] {
    const auto log = recorder.Log();
    return std::find(log.begin(), log.end(), "CALLED CONNECTION THREAD") != log.end();
  }));
  connection.Disconnect();
  // Long before the 5000 ms time-out of the attempt.
  ASSERT_TRUE(Eventually([&] { return !recorder.Disconnects().empty(); }, 2000ms));
  EXPECT_EQ(recorder.Disconnects()[0], (TDisconnection{2, "", false}));
  EXPECT_TRUE(recorder.Connects().empty());
}

// Disconnect when the TCP connection is up but the component has not yet announced it: the
// attempt ends there, with no OnConnect after the disconnection and the socket closed.
TEST_F(ConnectionComponent, DisconnectWhileTheConnectionCompletesEndsTheAttempt) {
  std::mutex mutex;
  std::condition_variable changed;
  bool held = false;
  bool released = false;
  // This replaces the recorder's log handler and blocks the worker on the "AStatus = hsConnected"
  // message, after the TCP connection is up but before OnConnect.
  connection.OnLogRequest = [&](int, const std::string& message) {
    if (message.find("AStatus = hsConnected") == std::string::npos) return;
    std::unique_lock lock(mutex);
    held = true;
    changed.notify_all();
    // wait releases the mutex while blocked, so the test thread can take it to set released.
    changed.wait(lock, [&] { return released; });
  };
  connection.Connect();
  {
    std::unique_lock lock(mutex);
    ASSERT_TRUE(changed.wait_for(lock, 5s, [&] { return held; }));
  }
  connection.Disconnect();
  // The result is kept and the worker released before asserting, so a failed wait never leaves the
  // worker blocked for good.
  const bool reported = recorder.WaitDisconnects(1);
  {
    std::lock_guard lock(mutex);
    released = true;
  }
  changed.notify_all();
  ASSERT_TRUE(reported);
  ExpectQuiet(1);
  EXPECT_EQ(recorder.Sequence(), std::vector<std::string>{"disconnect 2"});
  EXPECT_EQ(recorder.Disconnects()[0], (TDisconnection{2, "", false}));
  EXPECT_TRUE(Eventually([&] { return server.ClosedByClient(0); }));
}

// During a loss, the handler queues two commands from inside OnDisconnect.
TEST_F(ConnectionComponent, TextsBeforeFirstConnectionDroppedAndDuringLossQueued) {
  std::atomic<bool> queueOnLoss{false};
  connection.OnDisconnect = [&](int, const std::string&, bool) {
    if (!queueOnLoss.load()) return;
    connection.SendCommand("Q1\t");
    connection.SendCommand("Q2\t");
  };
  // Sent before any connection exists; it never reaches the server, because Received(0) later
  // holds only "FIRST\t".
  connection.SendCommand("EARLY\t");
  connection.SetWaitingBeforeReconnection(100);
  ConnectAndWait();
  connection.SendCommand("FIRST\t");
  ASSERT_TRUE(server.WaitForBytes(0, 6, 5s));
  EXPECT_EQ(server.Received(0), "FIRST\t");

  queueOnLoss = true;
  server.DropClients();
  ASSERT_TRUE(recorder.WaitConnects(2));
  ASSERT_TRUE(server.WaitForBytes(1, 6, 5s));
  // Both commands queued during the loss arrive on the second connection, 6 bytes in all, in the
  // order they were sent.
  EXPECT_EQ(server.Received(1), "Q1\tQ2\t");
}

TEST_F(ConnectionComponent, DeliversNonEmptyLines) {
  ConnectAndWait();
  // Lines are split at "\n" with the "\r" removed, and empty lines are skipped, so only two lines
  // are delivered; the trailing tab is kept.
  server.Send("1\t3\tSET_MATCHSTATUS\t2\t\r\n\n\r\nPONG\n");
  ASSERT_TRUE(Eventually([&] { return recorder.Data().size() == 2; }));
  EXPECT_EQ(recorder.Data(), (std::vector<std::string>{"1\t3\tSET_MATCHSTATUS\t2\t", "PONG"}));
  const auto log = recorder.Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "RECEIVED STRING = PONG"), log.end());
}

// ---- file upload

// A component that sends files to `port` and keeps every result it reports.
struct TUploader {
  // Results is not locked, so the tests read it only after SendFile has returned.
  explicit TUploader(int port) {
    Connection.SetIPAddress("127.0.0.1");
    Connection.SetPortFileTransfer(port);
    Connection.OnFileSendResult = [this](bool sent, const std::string& name, const std::string& info) {
      Results.emplace_back(sent, name, info);
    };
  }

  TIdRVBenchConnection Connection;
  std::vector<std::tuple<bool, std::string, std::string>> Results;
};

struct TUploadCase {
  const char* name;
  std::string fileName;
  std::string description;
  std::string sentName;
  std::string contents;
};

void PrintTo(const TUploadCase& c, std::ostream* out) { *out << c.name; }

// The name field becomes the test-name suffix. LongNameCut expects the name sent to be its first
// 50 characters and the 70-character description to be cut to 50.
const TUploadCase kUploadCases[] = {
    {"ShortNamePadded", "Application.log", "Bench Log by 1234", "Application.log", "line 1\r\nline 2\r\n"},
    {"LongNameCut", std::string(56, 'n') + ".log", std::string(70, 'd'), std::string(50, 'n'),
     std::string("\x00\x01\xFF", 3)},
    {"EmptyFile", "empty.log", "", "empty.log", ""},
};

class ConnectionUpload : public ::testing::TestWithParam<TUploadCase> {};

TEST_P(ConnectionUpload, ArrivesByteForByte) {
  const TUploadCase& upload = GetParam();
  const auto folder = std::filesystem::temp_directory_path() /
                      ("ravelo_upload_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                       upload.name);
  std::filesystem::create_directories(folder);
  const auto path = folder / upload.fileName;
  {
    std::ofstream file(path, std::ios::binary);
    file << upload.contents;
  }

  TTestServer logPort;
  TUploader uploader(logPort.Port());
  uploader.Connection.SendFile({{path.string(), upload.description}});
  ASSERT_EQ(uploader.Results.size(), 1u);
  EXPECT_EQ(uploader.Results[0], std::make_tuple(true, upload.sentName, std::string("Ok")));

  std::string expected;
  // Expected wire format: 8 bytes of length equal to 100 plus the content size, then the name and
  // the description, each space-padded to 50 bytes, then the raw contents. For example, "abc"
  // gives a length of 103 and 111 bytes in all.
  const std::uint64_t length = 100 + upload.contents.size();
  // Shifts from 56 down to 0, so the most significant byte goes first.
  for (int shift = 56; shift >= 0; shift -= 8) expected.push_back(static_cast<char>((length >> shift) & 0xFF));
  std::string name = upload.sentName;
  name.resize(50, ' ');
  std::string description = upload.description.substr(0, 50);
  description.resize(50, ' ');
  expected += name + description + upload.contents;
  // Waits for the client to close the connection, so every byte has arrived before the comparison.
  ASSERT_TRUE(Eventually([&] { return logPort.ClosedByClient(0); }));
  EXPECT_EQ(logPort.Received(0), expected);
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConnectionUpload, ::testing::ValuesIn(kUploadCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The path does not exist, yet the result is the socket error, which shows the connection is tried
// before the file is opened.
TEST(ConnectionUploadErrors, UnreachablePortReported) {
  TUploader uploader(UnusedPort());
  uploader.Connection.SendFile({{"/nonexistent/Application.log", "x"}});
  ASSERT_EQ(uploader.Results.size(), 1u);
  EXPECT_EQ(uploader.Results[0], std::make_tuple(false, std::string("FILESOCKET_ERR"), std::string("Cannot connect to Socket")));
}

// The missing file is reported under its bare name and does not stop the next one. Its 3 bytes
// start at offset 108, after 8 bytes of length and 100 bytes of header.
TEST(ConnectionUploadErrors, MissingFileReportedAndNextFileStillSent) {
  const auto path = std::filesystem::temp_directory_path() / "ravelo_upload_present.log";
  {
    std::ofstream file(path, std::ios::binary);
    file << "abc";
  }
  TTestServer logPort;
  TUploader uploader(logPort.Port());
  uploader.Connection.SendFile({{"/nonexistent/missing.log", "x"}, {path.string(), "y"}});
  ASSERT_EQ(uploader.Results.size(), 2u);
  EXPECT_FALSE(std::get<0>(uploader.Results[0]));
  EXPECT_EQ(std::get<1>(uploader.Results[0]), "missing.log");
  EXPECT_EQ(uploader.Results[1], std::make_tuple(true, std::string("ravelo_upload_present.log"), std::string("Ok")));
  ASSERT_TRUE(logPort.WaitForBytes(0, 8 + 100 + 3, 5s));
  EXPECT_EQ(logPort.Received(0).substr(108), "abc");
  std::filesystem::remove(path);
}

// A log port that takes the connection and then reads nothing must not hold the caller (the
// user-interface thread) for ever: the upload fails once no byte has left for a while.
TEST(ConnectionUploadErrors, PeerThatStopsReadingEndsTheUpload) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("ravelo_upload_stuck_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".log");
  {
    // Larger than what the system buffers on both ends of a loopback connection.
    std::ofstream file(path, std::ios::binary);
    const std::string block(1 << 20, 'x');
    // 32 blocks of 1 MiB each.
    for (int i = 0; i < 32; ++i) file << block;
  }
  auto peer = std::make_unique<TSilentPeer>();
  std::vector<std::string> log;
  TUploader uploader(peer->Port());
  // The timeout is 300 ms; both files must fail with "Send timed out." and the failure must also
  // be logged.
  uploader.Connection.SetFileSendTimeout(300);
  uploader.Connection.OnLogRequest = [&](int, const std::string& message) { log.push_back(message); };
  auto upload = std::async(std::launch::async, [&] {
    uploader.Connection.SendFile({{path.string(), "Bench Log by 1"}, {path.string(), "again"}});
  });
  const bool ended = upload.wait_for(10s) == std::future_status::ready;
  peer.reset();  // on failure, this frees the caller
  // Waits for the upload even on failure, because its lambda holds references to locals of this
  // test.
  upload.wait();
  std::filesystem::remove(path);
  ASSERT_TRUE(ended);
  const std::string name = path.filename().string();
  ASSERT_EQ(uploader.Results.size(), 2u);
  EXPECT_EQ(uploader.Results[0], std::make_tuple(false, name, std::string("Send timed out.")));
  EXPECT_EQ(uploader.Results[1], std::make_tuple(false, name, std::string("Send timed out.")));
  EXPECT_NE(std::find(log.begin(), log.end(), "FILE_SEND_ERROR Send timed out."), log.end());
}

// ---- destruction

class ConnectionLifetime : public ::testing::Test {
protected:
  // Destroys the component and tells how long it took.
  std::chrono::steady_clock::duration Destroy() {
    // Times only the destruction of the component.
    const auto start = std::chrono::steady_clock::now();
    connection.reset();
    return std::chrono::steady_clock::now() - start;
  }

  void Make(int port) {
    connection = std::make_unique<TIdRVBenchConnection>();
    recorder.Attach(*connection);
    connection->SetIPAddress("127.0.0.1");
    connection->SetPort(port);
  }

  TRecorder recorder;
  TTestServer server;
  std::unique_ptr<TIdRVBenchConnection> connection;
};

// Destroying the component while connected raises no OnDisconnect and closes the socket.
TEST_F(ConnectionLifetime, DestroyedWhileConnectedToSilentServer) {
  Make(server.Port());
  connection->Connect();
  ASSERT_TRUE(recorder.WaitConnects(1));
  EXPECT_LT(Destroy(), 2s);
  EXPECT_TRUE(recorder.Disconnects().empty());
  EXPECT_TRUE(Eventually([&] { return server.ClosedByClient(0); }));
}

TEST_F(ConnectionLifetime, DestroyedDuringConnectAttempt) {
  THangingPort hanging;
  Make(hanging.Port());
  connection->Connect();
  ASSERT_TRUE(Eventually([&] {
    const auto log = recorder.Log();
    return std::find(log.begin(), log.end(), "CALLED CONNECTION THREAD") != log.end();
  }));
  // The sleep makes sure the connect attempt is under way when destruction starts.
  std::this_thread::sleep_for(100ms);  // the attempt is under way
  EXPECT_LT(Destroy(), 2s);
  EXPECT_TRUE(recorder.Connects().empty());
  EXPECT_TRUE(recorder.Disconnects().empty());
}

TEST_F(ConnectionLifetime, DestroyedWhileWorkerIsInsideAnEvent) {
  Make(server.Port());
  std::atomic<bool> inside{false};
  std::atomic<int> delivered{0};
  // The handler keeps calling into the component for about 200 ms while it is being deleted.
  connection->OnCommandReceived = [&](const std::string&) {
    inside = true;
    // The handler calls back into the component while it is being destroyed.
    for (int i = 0; i < 20; ++i) {
      connection->SendCommand("ECHO\t");
      std::this_thread::sleep_for(10ms);
    }
    ++delivered;
  };
  connection->Connect();
  ASSERT_TRUE(recorder.WaitConnects(1));
  server.SendLine("FIRST");
  server.SendLine("SECOND");
  ASSERT_TRUE(Eventually([&] { return inside.load(); }));
  auto* raw = connection.get();
  const auto start = std::chrono::steady_clock::now();
  // Deleting through the raw pointer keeps connection pointing at the object while the handler
  // still uses it. unique_ptr::reset would set the pointer to null before deleting, so the handler
  // would call through a null pointer. release then stops a second delete.
  delete raw;
  connection.release();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  // The second line is no longer delivered once destruction has begun.
  EXPECT_EQ(delivered.load(), 1);  // the second line is no longer delivered
}

// With a 60 s pause, destruction cuts the pause short, and the server never sees a second
// connection.
TEST_F(ConnectionLifetime, DestroyedDuringReconnectionPause) {
  Make(server.Port());
  connection->SetWaitingBeforeReconnection(60000);
  connection->Connect();
  ASSERT_TRUE(recorder.WaitConnects(1));
  // The client may see its connection up before the server has taken it: nothing to drop yet.
  ASSERT_TRUE(server.WaitForAccepted(1, 5s));
  server.DropClients();
  ASSERT_TRUE(recorder.WaitDisconnects(1));
  EXPECT_LT(Destroy(), 2s);
  EXPECT_EQ(server.Accepted(), 1u);
}

TEST_F(ConnectionLifetime, DestroyedOnAnotherThreadThanTheWorkersAfterKeepAliveFailure) {
  Make(server.Port());
  connection->SetPingInterval(100);
  connection->SetPingWarningInterval(100);
  // No pause, so the workers may still be reconnecting or failing again when destruction starts
  // from a thread of the test's own.
  connection->SetWaitingBeforeReconnection(0);
  connection->Connect();
  ASSERT_TRUE(recorder.WaitDisconnects(1));
  // Whatever the workers are doing now (reconnecting, failing again), destruction ends them.
  std::thread owner([&] { EXPECT_LT(Destroy(), 2s); });
  owner.join();
}

}  // namespace
