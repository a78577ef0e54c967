/*
 * A blocking test client over one TCP socket. Send and SendRaw write tab-separated frames, while
 * Fill, the only reader of the socket, appends bytes to FBuffer, and ReadLine cuts lines from it
 * and records each in Seen. WaitFor and Sync are built on ReadLine, so every line consumed along
 * the way stays in Seen for SeenCommands. Once a read fails, FEnded and FEndError keep the end of
 * the stream and later reads return at once. Free helpers connect an identified client, push raw
 * bytes to a port and build upload blocks.
 */
#include "SimTestClient.h"

#include <gtest/gtest.h>
#include <poll.h>

TSimTestClient::TSimTestClient(std::uint16_t port) : FSocket(FIo) {
  FSocket.connect({asio::ip::make_address("127.0.0.1"), port});
}

void TSimTestClient::SendRaw(const std::string& bytes) { asio::write(FSocket, asio::buffer(bytes)); }

void TSimTestClient::Send(const std::string& source, const std::string& command,
                          const std::string& c1, const std::string& c2,
                          const std::string& destination) {
  // Every field ends with a tab, C2 included, so Send("7", "PING_TCP") gives
  // "7\t3\tPING_TCP\t\t\t" with the default destination.
  SendRaw(source + '\t' + destination + '\t' + command + '\t' + c1 + '\t' + c2 + '\t');
}

bool TSimTestClient::Fill(std::chrono::steady_clock::time_point deadline) {
  if (FEnded) return false;
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  // duration_cast truncates, so less than one millisecond left counts as a passed deadline.
  if (left.count() <= 0) return false;
  pollfd descriptor{FSocket.native_handle(), POLLIN, 0};
  // Zero from poll means the deadline passed and a negative result means poll failed. Both leave
  // the stream open, so a later call can still read.
  if (::poll(&descriptor, 1, static_cast<int>(left.count())) <= 0) return false;
  char chunk[8192];
  asio::error_code error;
  // After POLLIN, read_some does not block. The end of the stream comes back as an eof error.
  const std::size_t size = FSocket.read_some(asio::buffer(chunk), error);
  if (error) {
    // An eof and a reset both end the stream for good. EndError tells them apart.
    FEnded = true;
    FEndError = error;
    return false;
  }
  FBuffer.append(chunk, size);
  return true;
}

std::optional<std::string> TSimTestClient::ReadLine(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Lines already buffered are served before any read, so one read that brought several lines
    // needs no further waiting.
    if (auto end = FBuffer.find('\n'); end != std::string::npos) {
      std::string line = FBuffer.substr(0, end);
      FBuffer.erase(0, end + 1);
      Seen.push_back(line);
      return line;
    }
    if (!Fill(deadline)) return std::nullopt;
  }
}

std::optional<TRVMessage> TSimTestClient::WaitFor(const std::string& command,
                                                  std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // The remaining time is clamped at zero, so a line already in the buffer is still returned
    // after the deadline. ReadLine fails only when it would have to read.
    auto line = ReadLine(std::max(left, std::chrono::milliseconds(0)));
    if (!line) return std::nullopt;
    TRVMessage message;
    // Lines that fail to decode, or that carry another command, are skipped but remain in Seen.
    if (DecodeMessage(*line, message) && message.Command == command) return message;
  }
}

std::optional<TRVMessage> TSimTestClient::WaitFor(const std::string& command,
                                                  const std::string& content1,
                                                  std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    auto message = WaitFor(command, std::max(left, std::chrono::milliseconds(0)));
    // An empty optional at the deadline passes straight through. A match with another Content1 is
    // skipped, and the wait goes on with the time left.
    if (!message || message->Content1 == content1) return message;
  }
}

bool TSimTestClient::Sync() {
  // The answer names the sender, so this keep-alive's answer is told from earlier ones.
  const std::string source = "sync" + std::to_string(++FSyncs);
  Send(source, "PING_TCP", "PING_REQUEST", "46000.5", "4");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < deadline) {
    const auto pong = WaitFor("PONG", std::chrono::duration_cast<std::chrono::milliseconds>(
                                          deadline - std::chrono::steady_clock::now()));
    if (!pong) return false;
    // A PONG addressed to an earlier sync, e.g. sync1 while waiting for sync2, is skipped.
    if (pong->Destination == source) return true;
  }
  return false;
}

std::vector<TRVMessage> TSimTestClient::SeenCommands(const std::string& command) const {
  std::vector<TRVMessage> found;
  for (const auto& line : Seen) {
    TRVMessage message;
    if (DecodeMessage(line, message) && message.Command == command) found.push_back(message);
  }
  return found;
}

bool TSimTestClient::WaitClosed(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!FEnded && std::chrono::steady_clock::now() < deadline) {
    Fill(deadline);
    // Data still arriving is thrown away: only the end of the stream matters, and the buffer does
    // not grow meanwhile.
    FBuffer.clear();
  }
  return FEnded;
}

void TSimTestClient::Close() {
  asio::error_code ignored;
  FSocket.close(ignored);
}

void TSimTestClient::Reset() {
  asio::error_code ignored;
  // Linger on with a zero time-out makes close send a reset instead of an orderly shutdown.
  FSocket.set_option(asio::socket_base::linger(true, 0), ignored);
  FSocket.close(ignored);
}

std::unique_ptr<TSimTestClient> ConnectIdentified(std::uint16_t port, const std::string& type,
                                                  const std::string& device) {
  auto client = std::make_unique<TSimTestClient>(port);
  // The type goes out both as source and as C1. Every line up to SET_MATCHSTATUS is read and kept
  // in Seen.
  client->Send(type, "SET_CLIENT_TYPE", type, "1234");
  if (!device.empty()) client->Send(type, "SET_CLIENT_UNIQUE", device, "reconnect");
  // ADD_FAILURE does not stop the test, so the client is returned even when no state arrived.
  if (!client->WaitFor("SET_MATCHSTATUS")) ADD_FAILURE() << "client " << type << " got no state";
  return client;
}

void SendBytesTo(std::uint16_t port, const std::string& bytes) {
  asio::io_context io;
  asio::ip::tcp::socket socket(io);
  socket.connect({asio::ip::make_address("127.0.0.1"), port});
  asio::write(socket, asio::buffer(bytes));
  // Shutting down only the sending side tells the server the bytes are complete, while the socket
  // stays open for reading.
  socket.shutdown(asio::ip::tcp::socket::shutdown_send);
  // Wait for the server to finish with the connection so that the stored file is complete.
  char ignoredByte;
  asio::error_code error;
  // Blocks until the server closes the connection, which reads as eof, or sends a byte. The error
  // is not examined.
  socket.read_some(asio::buffer(&ignoredByte, 1), error);
}

std::string UploadBlock(const std::string& name, const std::string& description,
                        const std::string& content) {
  std::string block;
  // The length counts the two 50-byte fields and the content but not its own 8 bytes. Content
  // "abc" gives 103, written as seven zero bytes and then 0x67, most significant byte first.
  const std::uint64_t length = 100 + content.size();
  for (int shift = 56; shift >= 0; shift -= 8)
    block += static_cast<char>((length >> shift) & 0xFF);
  auto padded = [](std::string text) {
    // Shorter texts are padded with spaces and longer ones are cut to 50 bytes.
    text.resize(50, ' ');
    return text;
  };
  return block + padded(name) + padded(description) + content;
}
