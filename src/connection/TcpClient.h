#pragma once
// A blocking TCP client over Asio: connect with a time-out, line reads, raw writes, and the
// connected / disconnected / status notifications that the connection component listens to.
//
// One reader thread and one writer thread may use the client at the same time. Another thread
// may call Disconnect or CancelConnect at any time; a loss is reported exactly once.

#include <asio.hpp>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>

enum class TTcpStatus {
  hsResolving,
  hsConnecting,
  hsConnected,
  hsDisconnecting,
  hsDisconnected,
  hsStatusText,
};

// Thrown by every failing operation; what() is the text reported to the user and the log. A
// failure of the socket reads "Socket Error # " + the error number + " " + the system's text.
class TTcpError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TTcpClient {
public:
  // Longest line that ReadLn delivers; a longer one is dropped up to its line feed.
  static constexpr std::size_t MaxLineLength = 16384;
  static constexpr int DefaultConnectTimeout = 5000;

  TTcpClient() = default;
  ~TTcpClient();
  TTcpClient(const TTcpClient&) = delete;
  TTcpClient& operator=(const TTcpClient&) = delete;

  // Set before Connect; not to be changed while connecting.
  std::string Host;
  int Port = 0;
  int ConnectTimeout = DefaultConnectTimeout;  // milliseconds
  // Milliseconds a write may go without sending a byte before it fails with "Send timed
  // out."; 0 waits for ever. A client with a send time-out is written by one thread only.
  int SendTimeout = 0;

  // Set before Connect. OnConnected runs on the connecting thread before Connect returns;
  // OnStatus and OnDisconnected run on whichever thread noticed the change.
  std::function<void()> OnConnected;
  std::function<void()> OnDisconnected;
  std::function<void(TTcpStatus status, const std::string& text)> OnStatus;

  // Blocks until connected, failed, timed out or cancelled; throws TTcpError on failure.
  // A client connects once.
  void Connect();
  // Makes a running or future Connect fail at once. Any thread.
  void CancelConnect();

  // One line without its line feed (and without a carriage return before it); bytes outside
  // 7-bit ASCII read as "?". Throws TTcpError when the connection is closed or broken, after
  // reporting the loss.
  std::string ReadLn();

  // Writes without terminator; throws TTcpError on failure.
  void Write(const std::string& text);
  void WriteInt64(std::uint64_t value);  // network byte order
  void WriteBytes(const void* data, std::size_t size);

  // Ends the connection: wakes a blocked reader and reports the loss unless already reported.
  // Any thread; a no-op when not connected.
  void Disconnect();
  // Sends the peer a reset at once: whatever is still unsent is dropped, so none of it can
  // arrive later. A reader blocked on the socket wakes up and reports the loss; Disconnect
  // reports it without one. Any thread; a no-op when not connected.
  void Reset();

  bool Connected() const { return FConnected.load(); }

private:
  void Status(TTcpStatus status, const std::string& text);
  // Both the explicit disconnect and a failed read end here; only the first caller reports.
  void ConnectionLost();
  bool FillBuffer();
  void WriteWithTimeout(const char* data, std::size_t size);

  asio::io_context FContext;
  asio::ip::tcp::socket FSocket{FContext};
  std::atomic<bool> FConnected{false};
  std::atomic<bool> FCancelled{false};
  std::atomic<bool> FConnectStarted{false};

  // Reader state; used by the one reading thread only.
  char FBuffer[4096];
  std::size_t FBufferStart = 0;
  std::size_t FBufferEnd = 0;
};
