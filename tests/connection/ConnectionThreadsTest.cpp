/*
 * Tests the connection layer's write worker, its keep-alive supervisor and the log lines the layer
 * writes. The ConnectionWriteThread fixture replaces the writer's write command with a lambda that
 * counts every call, fails as many calls as FailNext asked for, and records what went out, while
 * OnWriteError records the messages given up on. These callbacks run on the writer's own thread,
 * so every recorded value sits behind one mutex and is read through copying accessors. TPingEvents
 * does the same for the supervisor's request and status callbacks. The log test redirects the
 * global LogPath to a temporary folder, provokes two logged events and checks each line for the
 * category marker.
 */
#include "connection/TCPPingThread.h"
#include "connection/TCPWriteThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "TestServer.h"
#include "base/Log.h"
#include "connection/TcpClient.h"

using namespace std::chrono_literals;

namespace {

// A writer whose write operation fails as the test decides and records what went out.
class ConnectionWriteThread : public ::testing::Test {
protected:
  // Installed before any test calls Start. A failing call returns without setting sendResult, and
  // the tests count on the writer treating that as a failed write.
  void SetUp() override {
    writer.SetOnWriteCommand([this](const std::string& data, bool& sendResult) {
      std::lock_guard lock(mutex);
      ++attempts;
      // Failures are counted per call, not per message, so they always land on whatever is at the
      // head of the queue at that moment.
      if (failuresLeft > 0) {
        --failuresLeft;
        return;
      }
      written.push_back(data);
      sendResult = true;
    });
    writer.OnWriteError = [this](const std::string& data) {
      std::lock_guard lock(mutex);
      errors.push_back(data);
    };
  }

  // Each accessor returns a copy taken under the lock, because the writer thread may be appending
  // at the same time.
  std::vector<std::string> Written() {
    std::lock_guard lock(mutex);
    return written;
  }
  std::vector<std::string> Errors() {
    std::lock_guard lock(mutex);
    return errors;
  }
  int Attempts() {
    std::lock_guard lock(mutex);
    return attempts;
  }
  void FailNext(int count) {
    std::lock_guard lock(mutex);
    failuresLeft = count;
  }

  TTCPWriteThread writer;
  std::mutex mutex;
  // How many upcoming write calls still fail; it only goes down, one per failed call, and stops at
  // zero.
  int failuresLeft = 0;
  int attempts = 0;
  std::vector<std::string> written;
  std::vector<std::string> errors;
};

// Messages sent before SetConnected(true) are held in the queue with no write attempt at all;
// connecting releases them in the order they were sent.
TEST_F(ConnectionWriteThread, QueueKeptWhileDisconnectedAndWrittenInOrder) {
  writer.Start();
  writer.SendMessage("a");
  writer.SendMessage("b");
  writer.SendMessage("c");
  EXPECT_EQ(writer.QueuedCount(), 3u);
  EXPECT_EQ(Attempts(), 0);
  writer.SetConnected(true);
  ASSERT_TRUE(Eventually([&] { return Written().size() == 3; }));
  EXPECT_EQ(Written(), (std::vector<std::string>{"a", "b", "c"}));
}

// With FailNext(2), calls 1 and 2 fail on "head", call 3 writes it and call 4 writes "next", which
// gives 4 attempts. Two failures in a row raise no error and keep the writer connected.
TEST_F(ConnectionWriteThread, TwoFailuresThenSuccessKeepConnection) {
  FailNext(2);
  writer.SetConnected(true);
  writer.Start();
  writer.SendMessage("head");
  writer.SendMessage("next");
  ASSERT_TRUE(Eventually([&] { return Written().size() == 2; }));
  EXPECT_EQ(Written(), (std::vector<std::string>{"head", "next"}));
  EXPECT_EQ(Attempts(), 4);
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(writer.Connected());
  // The count started again after the success: two more failures are still tolerated.
  FailNext(2);
  writer.SendMessage("third");
  ASSERT_TRUE(Eventually([&] { return Written().size() == 3; }));
  EXPECT_TRUE(Errors().empty());
}

// The third failure in a row reports the head once through OnWriteError and marks the writer
// disconnected. The head is not dropped: both messages stay queued and no fourth attempt is made
// until the writer is connected again.
TEST_F(ConnectionWriteThread, ThreeFailuresRaiseErrorOnceAndKeepHead) {
  FailNext(3);
  writer.SetConnected(true);
  writer.Start();
  writer.SendMessage("head");
  writer.SendMessage("next");
  ASSERT_TRUE(Eventually([&] { return !Errors().empty(); }));
  EXPECT_EQ(Errors(), std::vector<std::string>{"head"});
  EXPECT_FALSE(writer.Connected());
  EXPECT_EQ(Attempts(), 3);
  EXPECT_EQ(writer.QueuedCount(), 2u);
  // Connected again, the failed head message leaves first.
  writer.SetConnected(true);
  ASSERT_TRUE(Eventually([&] { return Written().size() == 2; }));
  EXPECT_EQ(Written(), (std::vector<std::string>{"head", "next"}));
  EXPECT_EQ(Errors().size(), 1u);
}

// Withdraw(tag) takes every queued message with that tag out of the queue, in send order. A second
// call then finds nothing, an empty tag never matches, and the messages left keep their order.
TEST_F(ConnectionWriteThread, WithdrawnMessagesAreNeverWrittenTheOthersKeepTheirOrder) {
  writer.Start();
  writer.SendMessage("hello");
  writer.SendMessage("request 1", "REQ");
  writer.SendMessage("other", "REQ_OTHER");
  writer.SendMessage("request 2", "REQ");
  EXPECT_EQ(writer.Withdraw("REQ"), (std::vector<std::string>{"request 1", "request 2"}));
  EXPECT_TRUE(writer.Withdraw("REQ").empty());
  EXPECT_TRUE(writer.Withdraw("").empty()) << "untagged messages cannot be withdrawn";
  writer.SetConnected(true);
  ASSERT_TRUE(Eventually([&] { return Written().size() == 2; }));
  EXPECT_EQ(Written(), (std::vector<std::string>{"hello", "other"}));
}

TEST_F(ConnectionWriteThread, MessageBeingWrittenIsNotWithdrawn) {
  std::atomic<bool> writing{false};
  std::atomic<bool> release{false};
  // The write spins until released, so "first" is in flight while Withdraw runs. Only the
  // still-queued "second" comes back, and "first" is written regardless.
  writer.SetOnWriteCommand([&](const std::string& data, bool& sendResult) {
    writing = true;
    while (!release) std::this_thread::yield();
    std::lock_guard lock(mutex);
    written.push_back(data);
    sendResult = true;
  });
  writer.SetConnected(true);
  writer.Start();
  writer.SendMessage("first", "REQ");
  writer.SendMessage("second", "REQ");
  ASSERT_TRUE(Eventually([&] { return writing.load(); }));
  EXPECT_EQ(writer.Withdraw("REQ"), std::vector<std::string>{"second"});
  release = true;
  ASSERT_TRUE(Eventually([&] { return writer.QueuedCount() == 0; }));
  EXPECT_EQ(Written(), std::vector<std::string>{"first"});
}

// Consecutive write calls must be at least TTCPWriteThread::WritePause apart.
TEST_F(ConnectionWriteThread, WritesAreSpacedByThePause) {
  std::vector<std::chrono::steady_clock::time_point> times;
  // The write runs on the writer thread, so times is guarded by the fixture's mutex.
  writer.SetOnWriteCommand([&](const std::string&, bool& sendResult) {
    std::lock_guard lock(mutex);
    times.push_back(std::chrono::steady_clock::now());
    sendResult = true;
  });
  writer.SetConnected(true);
  writer.Start();
  for (int i = 0; i < 3; ++i) writer.SendMessage(std::to_string(i));
  ASSERT_TRUE(Eventually([&] {
    std::lock_guard lock(mutex);
    return times.size() == 3;
  }));
  // The lock is held while the intervals are compared, in case another write call lands during the
  // check.
  std::lock_guard lock(mutex);
  for (std::size_t i = 1; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], TTCPWriteThread::WritePause);
}

// Records the supervisor's events.
struct TPingEvents {
  std::mutex mutex;
  int requests = 0;
  std::vector<std::pair<int, std::string>> statuses;

  // Replaces both supervisor callbacks, which run on the supervisor's thread; one test later
  // overrides OnPingRequest again after calling Attach.
  void Attach(TTCPPingThread& ping) {
    ping.OnPingRequest = [this] {
      std::lock_guard lock(mutex);
      ++requests;
    };
    ping.OnPingStatus = [this](int status, const std::string& info) {
      std::lock_guard lock(mutex);
      statuses.emplace_back(status, info);
    };
  }
  int Requests() {
    std::lock_guard lock(mutex);
    return requests;
  }
  std::vector<std::pair<int, std::string>> Statuses() {
    std::lock_guard lock(mutex);
    return statuses;
  }
};

// With no PingReceived, one request goes out, then StatusNoAnswer is reported with info starting
// "delay = ", and no second request follows while that status holds.
TEST(ConnectionPingThread, UnansweredRequestReportsStatusTenOnce) {
  TTCPPingThread ping(100, 150);
  TPingEvents events;
  events.Attach(ping);
  ping.Start();
  ASSERT_TRUE(Eventually([&] { return !events.Statuses().empty(); }, 3s));
  const auto statuses = events.Statuses();
  EXPECT_EQ(statuses.front().first, TTCPPingThread::StatusNoAnswer);
  EXPECT_EQ(statuses.front().second.rfind("delay = ", 0), 0u) << statuses.front().second;
  EXPECT_EQ(events.Requests(), 1);
  // While the status is 10 the supervisor does nothing; status 0 starts it again.
  ping.SetPingStatus(TTCPPingThread::StatusNormal);
  ASSERT_TRUE(Eventually([&] { return events.Requests() == 2; }, 3s));
  // Ends the supervisor thread and waits for it before ping goes out of scope.
  ping.SetPingTerminated();
  ping.Join();
}

// The statuses are read right after PingReceived, with no waiting, so the status-0 report with
// empty info must happen inside PingReceived on the calling thread.
TEST(ConnectionPingThread, LineSoonAfterRequestReportsStatusZero) {
  TTCPPingThread ping(50, 5000);
  TPingEvents events;
  events.Attach(ping);
  ping.Start();
  ASSERT_TRUE(Eventually([&] { return events.Requests() == 1; }, 3s));
  ping.PingReceived("PONG");
  const auto statuses = events.Statuses();
  ASSERT_EQ(statuses.size(), 1u);
  EXPECT_EQ(statuses.front(), std::make_pair(0, std::string()));
}

// The answer comes back inside the request, as it can once the writer wakes for every queued
// line: the connection stays healthy and the requests go on.
TEST(ConnectionPingThread, AnswerArrivingDuringTheRequestCountsAsAnswer) {
  TTCPPingThread ping(50, 150);
  TPingEvents events;
  events.Attach(ping);
  // This replaces Attach's request handler, so it updates the counter itself under events.mutex
  // and then answers the request from inside the callback.
  ping.OnPingRequest = [&] {
    {
      std::lock_guard lock(events.mutex);
      ++events.requests;
    }
    ping.PingReceived("PONG");
  };
  ping.Start();
  ASSERT_TRUE(Eventually([&] { return events.Requests() >= 4; }, 5s));
  ping.SetPingTerminated();
  ping.Join();
  // Across at least four request cycles, the only status ever reported may be StatusNormal.
  for (const auto& status : events.Statuses()) EXPECT_EQ(status.first, TTCPPingThread::StatusNormal);
}

// Both intervals are a minute long, so finishing within a second shows that SetPingTerminated
// wakes the waiting thread instead of letting it sleep out its interval.
TEST(ConnectionPingThread, TerminateEndsAtOnce) {
  TTCPPingThread ping(60000, 60000);
  ping.Start();
  const auto start = std::chrono::steady_clock::now();
  ping.SetPingTerminated();
  ping.Join();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
  EXPECT_TRUE(ping.Finished());
}

// --- The log lines of the connection layer

class TThrowingThread : public TWorkerThread {
public:
  // Waits for the worker in the destructor so Execute never runs on an object that is already
  // being torn down.
  ~TThrowingThread() override { Join(); }

protected:
  // Throws on the worker thread; the test expects the thread to still reach Finished and the
  // failure to appear in the log.
  void Execute() override { throw std::runtime_error("broken"); }
};

// Every line the layer writes carries the program's one category, errors included.
TEST(ConnectionLog, LinesCarryTheTabletCategory) {
  std::string folder = (std::filesystem::temp_directory_path() / "ravelo-connection-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place, which is why it gets the string's own buffer; a null
  // return means no directory was created.
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  // LogPath is global, so it is saved here and restored after reading, letting later tests log
  // where they did before.
  const std::string previousLogPath = LogPath;
  LogPath = folder;

  TTestServer server;
  TTcpClient client;
  client.Host = "127.0.0.1";
  client.Port = server.Port();
  client.Connect();
  ASSERT_TRUE(server.WaitForAccepted(1, 5s));
  // A line longer than MaxLineLength is followed by "next"; ReadLn must skip the overlong line and
  // return the next one, and the skip is one of the logged events.
  server.Send(std::string(TTcpClient::MaxLineLength + 5, 'x') + "\nnext\n");
  EXPECT_EQ(client.ReadLn(), "next");
  TThrowingThread thread;
  thread.Start();
  ASSERT_TRUE(Eventually([&] { return thread.Finished(); }));

  // The whole log is read before LogPath is restored and the folder is removed.
  std::ifstream in(std::filesystem::path(folder) / "Application.log", std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  LogPath = previousLogPath;
  std::filesystem::remove_all(folder);

  std::istringstream lines(text);
  int count = 0;
  // Every line must carry the marker, and exactly two lines are expected in all, which the test
  // takes to come from the overlong line and the thrown exception.
  for (std::string line; std::getline(lines, line); ++count)
    EXPECT_NE(line.find("]   -   RVTABLET     -  "), std::string::npos) << line;
  EXPECT_EQ(count, 2) << text;
}

}  // namespace
