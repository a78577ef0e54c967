#pragma once
// One client on the message port: reads and frames its messages, writes lines in order.
// Lives on the server's io_context thread.

#include <asio.hpp>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "MessageFramer.h"
#include "SimConsole.h"

class TClientSession : public std::enable_shared_from_this<TClientSession> {
 public:
  using TMessageHandler = std::function<void(TClientSession&, const std::string&)>;
  using TClosedHandler = std::function<void(TClientSession&, const std::string& reason)>;

  TClientSession(asio::ip::tcp::socket socket, int id, std::size_t maxPending,
                 TSimConsole& console);

  // Starts reading; the handlers run on the io_context thread.
  void Start(TMessageHandler onMessage, TClosedHandler onClosed);
  // Queues a line (ending with a line feed) and traces it.
  void Send(const std::string& line);
  // Closes the connection; the closed handler runs once, with reason.
  void Close(const std::string& reason);

  int Id() const { return FId; }
  bool IsOpen() const { return !FClosed; }

  std::string ClientType = "G";   // "G" until SET_CLIENT_TYPE is accepted
  std::string UniqueId;           // from SET_CLIENT_UNIQUE

 private:
  void ReadMore();
  void WriteNext();

  // A client that reads nothing while lines pile up is dropped beyond this many bytes.
  static constexpr std::size_t MaxQueuedBytes = 4 * 1024 * 1024;

  asio::ip::tcp::socket FSocket;
  int FId;
  TSimConsole& FConsole;
  TMessageFramer FFramer;
  std::array<char, 4096> FReadBuffer{};
  std::deque<std::string> FWriteQueue;
  std::size_t FQueuedBytes = 0;
  bool FClosed = false;
  TMessageHandler FOnMessage;
  TClosedHandler FOnClosed;
};
