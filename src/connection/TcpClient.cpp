#include "connection/TcpClient.h"

#include <sys/socket.h>

#include <chrono>

#include "base/Log.h"

namespace {

// A failure of the socket itself, in the form the user-facing texts recognise as one:
// "Socket Error # 111 Connection refused."
std::string SocketErrorText(const asio::error_code& error) {
  return "Socket Error # " + std::to_string(error.value()) + " " + error.message() + ".";
}

}  // namespace

TTcpClient::~TTcpClient() {
  std::error_code ignored;
  FSocket.close(ignored);
}

void TTcpClient::Status(TTcpStatus status, const std::string& text) {
  if (OnStatus) OnStatus(status, text);
}

void TTcpClient::Connect() {
  if (FConnectStarted.exchange(true)) throw TTcpError("Already connected.");

  asio::error_code result = asio::error::would_block;
  bool timedOut = false;
  asio::steady_timer timer(FContext);
  asio::ip::tcp::resolver resolver(FContext);

  auto finished = [&](const asio::error_code& error) {
    result = error;
    timer.cancel();
  };

  asio::error_code notAddress;
  const asio::ip::address address = asio::ip::make_address(Host, notAddress);
  if (!notAddress) {
    Status(TTcpStatus::hsConnecting, "Connecting to " + Host + ".");
    FSocket.async_connect(asio::ip::tcp::endpoint(address, static_cast<unsigned short>(Port)),
                          finished);
  } else {
    Status(TTcpStatus::hsResolving, "Resolving hostname " + Host + ".");
    resolver.async_resolve(
        Host, std::to_string(Port),
        [&](const asio::error_code& error, const asio::ip::tcp::resolver::results_type& endpoints) {
          if (error) {
            finished(error);
            return;
          }
          Status(TTcpStatus::hsConnecting, "Connecting to " + Host + ".");
          asio::async_connect(FSocket, endpoints,
                              [&](const asio::error_code& e, const asio::ip::tcp::endpoint&) { finished(e); });
        });
  }
  timer.expires_after(std::chrono::milliseconds(ConnectTimeout));
  timer.async_wait([&](const asio::error_code& error) {
    if (error) return;  // cancelled: the connect finished first
    timedOut = true;
    resolver.cancel();
    asio::error_code ignored;
    FSocket.cancel(ignored);
  });

  if (!FCancelled.load()) FContext.run();

  if (FCancelled.load() || result == asio::error::would_block) {
    asio::error_code ignored;
    FSocket.close(ignored);
    throw TTcpError("Connection cancelled.");
  }
  if (timedOut) {
    asio::error_code ignored;
    FSocket.close(ignored);
    throw TTcpError("Connect timed out.");
  }
  if (result) {
    asio::error_code ignored;
    FSocket.close(ignored);
    throw TTcpError(SocketErrorText(result));
  }

  // Messages are short and paced by the writer; each should leave at once.
  asio::error_code ignored;
  FSocket.set_option(asio::ip::tcp::no_delay(true), ignored);
  FConnected.store(true);
  Status(TTcpStatus::hsConnected, "Connected.");
  if (OnConnected) OnConnected();
}

void TTcpClient::CancelConnect() {
  FCancelled.store(true);
  FContext.stop();
}

bool TTcpClient::FillBuffer() {
  asio::error_code error;
  const std::size_t count = FSocket.read_some(asio::buffer(FBuffer), error);
  if (error || count == 0) return false;
  FBufferStart = 0;
  FBufferEnd = count;
  return true;
}

std::string TTcpClient::ReadLn() {
  std::string line;
  bool tooLong = false;
  std::size_t length = 0;  // characters of the current line, kept or not
  for (;;) {
    if (FBufferStart == FBufferEnd && !FillBuffer()) {
      ConnectionLost();
      throw TTcpError("Connection Closed Gracefully.");
    }
    while (FBufferStart < FBufferEnd) {
      const unsigned char byte = static_cast<unsigned char>(FBuffer[FBufferStart++]);
      if (byte == '\n') {
        if (!line.empty() && line.back() == '\r') {
          line.pop_back();
          --length;
        }
        if (!tooLong && length <= MaxLineLength) return line;
        // Not a message of this protocol; keep memory bounded and carry on with the next line.
        WriteLog("Received line of " + std::to_string(length) + " characters dropped (longer than " +
                     std::to_string(MaxLineLength) + ")");
        line.clear();
        tooLong = false;
        length = 0;
        continue;
      }
      ++length;
      // One character beyond the limit is kept, since it may be the carriage return.
      if (line.size() <= MaxLineLength) {
        line.push_back(byte < 0x80 ? static_cast<char>(byte) : '?');
      } else {
        tooLong = true;
      }
    }
  }
}

void TTcpClient::Write(const std::string& text) { WriteBytes(text.data(), text.size()); }

void TTcpClient::WriteInt64(std::uint64_t value) {
  unsigned char bytes[8];
  for (int i = 7; i >= 0; --i) {
    bytes[i] = static_cast<unsigned char>(value & 0xFF);
    value >>= 8;
  }
  WriteBytes(bytes, sizeof bytes);
}

void TTcpClient::WriteBytes(const void* data, std::size_t size) {
  if (!FConnected.load()) throw TTcpError("Not Connected.");
  if (SendTimeout > 0) {
    WriteWithTimeout(static_cast<const char*>(data), size);
    return;
  }
  asio::error_code error;
  asio::write(FSocket, asio::buffer(data, size), error);
  if (error) throw TTcpError(SocketErrorText(error));
}

// A peer that accepts and then stops reading would otherwise hold the writer for ever: each
// piece must leave within SendTimeout.
void TTcpClient::WriteWithTimeout(const char* data, std::size_t size) {
  std::size_t sent = 0;
  while (sent < size) {
    asio::error_code result = asio::error::would_block;
    std::size_t count = 0;
    FContext.restart();
    FSocket.async_write_some(asio::buffer(data + sent, size - sent),
                             [&](const asio::error_code& error, std::size_t written) {
                               result = error;
                               count = written;
                             });
    FContext.run_for(std::chrono::milliseconds(SendTimeout));
    if (result == asio::error::would_block) {
      // The handler refers to this frame: let it run, cancelled, before leaving.
      asio::error_code ignored;
      FSocket.cancel(ignored);
      FContext.restart();
      FContext.run();
      throw TTcpError("Send timed out.");
    }
    if (result) throw TTcpError(SocketErrorText(result));
    sent += count;
  }
}

void TTcpClient::Disconnect() { ConnectionLost(); }

void TTcpClient::Reset() {
  if (!FConnected.load()) return;
  // A zero linger makes the end a reset. Dissolving the association (connect to AF_UNSPEC)
  // sends it at once and wakes a reader blocked on the socket, which closing the socket
  // while that reader holds it would not do. Only system calls here: another thread may be
  // inside the socket object.
  const int socket = FSocket.native_handle();
  const ::linger noLinger{1, 0};
  ::setsockopt(socket, SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger);
  ::sockaddr unspecified{};
  unspecified.sa_family = AF_UNSPEC;
  ::connect(socket, &unspecified, sizeof unspecified);
}

void TTcpClient::ConnectionLost() {
  if (!FConnected.exchange(false)) return;
  Status(TTcpStatus::hsDisconnecting, "Disconnecting.");
  asio::error_code ignored;
  FSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  Status(TTcpStatus::hsDisconnected, "Disconnected.");
  if (OnDisconnected) OnDisconnected();
}
