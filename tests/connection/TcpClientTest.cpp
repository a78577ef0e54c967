/*
 * Tests TTcpClient against the loopback TTestServer. Every framing case is sent whole and in
 * pieces, to check that ReadLn returns the same lines. Further tests check the bytes that Write,
 * WriteInt64 and WriteBytes put on the wire, the error text of a refused connection, and the
 * status order when a host name is resolved. The last tests check that a lost connection is
 * reported once, that Disconnect wakes a blocked reader, and that CancelConnect makes the next
 * Connect fail.
 */
#include "connection/TcpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "TestServer.h"

using namespace std::chrono_literals;

namespace {

// Returns a client already connected to the server on loopback. Connect throws TTcpError when it
// fails, so a test that calls this stops at that point if the server cannot be reached.
std::unique_ptr<TTcpClient> ConnectedClient(const TTestServer& server) {
  auto client = std::make_unique<TTcpClient>();
  client->Host = "127.0.0.1";
  client->Port = server.Port();
  client->Connect();
  return client;
}

// One framing case: the raw bytes the server sends and the lines ReadLn must return for them, in
// order.
struct TFramingCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

// gtest prints a parameter through this hook, so failure output shows the case name instead of the
// raw bytes.
void PrintTo(const TFramingCase& c, std::ostream* out) { *out << c.name; }

// A line of exactly MaxLineLength characters, the boundary between a line that is kept and one
// that is dropped.
const std::string kLongest(TTcpClient::MaxLineLength, 'x');

// A carriage return is dropped only directly before a line feed: "one\r\ntwo\r\n" gives "one" and
// "two", but "a\rb\n" keeps "a\rb". A line one or two characters past the limit is discarded up to
// its line feed, so only "next" is delivered.
const TFramingCase kFramingCases[] = {
    {"PlainLines", "a\tb\nc\n", {"a\tb", "c"}},
    {"CarriageReturnBeforeLineFeedDropped", "one\r\ntwo\r\n", {"one", "two"}},
    {"CarriageReturnInsideKept", "a\rb\n", {"a\rb"}},
    {"EmptyLinesDelivered", "\n\r\nx\n", {"", "", "x"}},
    {"BytesOutsideAsciiReadAsQuestionMark", "caf\xC3\xA9\x80\n", {"caf???"}},
    {"LongestLineKept", kLongest + "\r\n", {kLongest}},
    {"LongerLineDroppedUpToItsLineFeed", kLongest + "yz\nnext\n", {"next"}},
    {"LongerLineWithCarriageReturnDropped", kLongest + "y\r\nnext\n", {"next"}},
};

// The tuple pairs a case with a chunk size. Combined with 1, 7 and 100000, each case runs three
// times.
class ConnectionTcpClientFraming : public ::testing::TestWithParam<std::tuple<TFramingCase, std::size_t>> {};

// The same bytes fed whole and in small pieces give the same lines.
TEST_P(ConnectionTcpClientFraming, SplitsLines) {
  // With chunk 1 every byte is sent on its own, so a carriage return and its line feed reach the
  // client in separate sends.
  const auto& [framing, chunk] = GetParam();
  TTestServer server;
  auto client = ConnectedClient(server);
  // Send does nothing when no connection has been accepted yet, so the accept must be seen before
  // the sender starts.
  ASSERT_TRUE(server.WaitForAccepted(1, 5s));
  // The sender runs on its own thread because ReadLn blocks this one. "END" stops the read loop,
  // so no case may expect a line "END".
  std::thread sender([&] {
    for (std::size_t at = 0; at < framing.bytes.size(); at += chunk) {
      server.Send(framing.bytes.substr(at, chunk));
    }
    server.SendLine("END");
  });
  std::vector<std::string> lines;
  for (std::string line = client->ReadLn(); line != "END"; line = client->ReadLn()) lines.push_back(line);
  sender.join();
  EXPECT_EQ(lines, framing.lines);
}

// Test names join the case and the chunk size, for example PlainLines_Chunk7.
INSTANTIATE_TEST_SUITE_P(Cases, ConnectionTcpClientFraming,
                         ::testing::Combine(::testing::ValuesIn(kFramingCases), ::testing::Values(1, 7, 100000)),
                         [](const auto& param) {
                           return std::string(std::get<0>(param.param).name) + "_Chunk" +
                                  std::to_string(std::get<1>(param.param));
                         });

// The integer 0x0102030405060708 arrives as bytes 01 to 08, so WriteInt64 sends the most
// significant byte first. The text, the integer and the block arrive in the order they were
// written.
TEST(ConnectionTcpClient, WritesTextIntegerAndBytesUnchanged) {
  TTestServer server;
  auto client = ConnectedClient(server);
  client->Write("G\t4\tPING\t");
  client->WriteInt64(0x0102030405060708ULL);
  const unsigned char block[] = {0x00, 0xFF, 0x0A};
  client->WriteBytes(block, sizeof block);
  const std::string expected = std::string("G\t4\tPING\t") + "\x01\x02\x03\x04\x05\x06\x07\x08" +
                               std::string("\x00\xFF\x0A", 3);
  // TCP may deliver the bytes in several pieces, so the test waits for the full count before
  // comparing.
  ASSERT_TRUE(server.WaitForBytes(0, expected.size(), 5s));
  EXPECT_EQ(server.Received(0), expected);
}

TEST(ConnectionTcpClient, RefusedConnectFailsWithText) {
  TTcpClient client;
  client.Host = "127.0.0.1";
  client.Port = UnusedPort();
  bool connected = false;
  client.OnConnected = [&] { connected = true; };
  try {
    client.Connect();
    FAIL() << "connected to a closed port";
  } catch (const TTcpError& error) {
    // The message must begin with "Socket Error # ", the ECONNREFUSED errno value and a space.
    // Whatever follows is not checked.
    const std::string expected = "Socket Error # " + std::to_string(ECONNREFUSED) + " ";
    EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected) << error.what();
  }
  EXPECT_FALSE(connected);
  EXPECT_FALSE(client.Connected());
  // After a failed connect the client stays unusable: a write throws instead of sending.
  EXPECT_THROW(client.Write("x"), TTcpError);
}

TEST(ConnectionTcpClient, HostNameIsResolved) {
  TTestServer server;
  TTcpClient client;
  // A name rather than a numeric address, so Connect goes through resolution: the first status is
  // hsResolving and the last is hsConnected.
  client.Host = "localhost";
  client.Port = server.Port();
  std::vector<TTcpStatus> statuses;
  client.OnStatus = [&](TTcpStatus status, const std::string&) { statuses.push_back(status); };
  client.Connect();
  EXPECT_TRUE(client.Connected());
  ASSERT_FALSE(statuses.empty());
  EXPECT_EQ(statuses.front(), TTcpStatus::hsResolving);
  EXPECT_EQ(statuses.back(), TTcpStatus::hsConnected);
}

// A loss noticed by the reader and a Disconnect from another thread are reported once.
TEST(ConnectionTcpClient, LossReportedOnceWhenNoticedTwice) {
  TTestServer server;
  auto client = ConnectedClient(server);
  // The counters are atomics because the callbacks may fire on the reader thread while the main
  // thread calls Disconnect.
  std::atomic<int> disconnected{0};
  std::atomic<int> statusDisconnected{0};
  client->OnDisconnected = [&] { ++disconnected; };
  client->OnStatus = [&](TTcpStatus status, const std::string&) {
    if (status == TTcpStatus::hsDisconnected) ++statusDisconnected;
  };
  // DropClients closes only connections that have already been accepted, so the accept must be
  // seen first.
  ASSERT_TRUE(server.WaitForAccepted(1, 5s));
  std::thread reader([&] { EXPECT_THROW(client->ReadLn(), TTcpError); });
  server.DropClients();
  reader.join();
  client->Disconnect();
  EXPECT_EQ(disconnected.load(), 1);
  EXPECT_EQ(statusDisconnected.load(), 1);
  EXPECT_FALSE(client->Connected());
}

// Disconnect from another thread wakes a reader blocked on a silent server.
TEST(ConnectionTcpClient, DisconnectWakesBlockedReader) {
  TTestServer server;
  auto client = ConnectedClient(server);
  std::atomic<bool> returned{false};
  std::thread reader([&] {
    EXPECT_THROW(client->ReadLn(), TTcpError);
    returned = true;
  });
  std::this_thread::sleep_for(20ms);  // let the reader block
  client->Disconnect();
  // The wait is bounded, so a reader that never wakes shows up as a failed expectation after 2 s.
  EXPECT_TRUE(Eventually([&] { return returned.load(); }, 2s));
  reader.join();
}

TEST(ConnectionTcpClient, CancelEndsConnectAttempt) {
  TTcpClient client;
  client.Host = "127.0.0.1";
  client.Port = UnusedPort();
  // The cancel comes before Connect is called, and the later attempt still ends in TTcpError.
  client.CancelConnect();
  EXPECT_THROW(client.Connect(), TTcpError);
  EXPECT_FALSE(client.Connected());
}

}  // namespace
