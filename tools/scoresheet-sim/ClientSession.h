#pragma once
// One client on the message port: reads and frames its messages, writes lines in order, and
// plays the faults of its link (LinkFaults.h). Lives on the server's io_context thread.

#include <asio.hpp>

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "LinkFaults.h"
#include "MessageFramer.h"
#include "ServerLine.h"
#include "SimConsole.h"

class TClientSession : public std::enable_shared_from_this<TClientSession> {
 public:
  using TMessageHandler = std::function<void(TClientSession&, const std::string&)>;
  using TClosedHandler = std::function<void(TClientSession&, const std::string& reason)>;

  // maxPending: bytes without a complete message; maxQueued: unsent bytes before the client
  // is dropped; form: how the server's own lines are written (read at every Send).
  TClientSession(asio::ip::tcp::socket socket, int id, std::size_t maxPending,
                 std::size_t maxQueued, TSimConsole& console, const TWireForm& form);

  // Starts reading; the handlers run on the io_context thread.
  void Start(TMessageHandler onMessage, TClosedHandler onClosed);
  // Queues a line of the server (ending with a line feed) in the wire form and traces it.
  void Send(const std::string& line);
  // Queues bytes exactly as given (a scenario's own lines).
  void SendVerbatim(const std::string& bytes);
  // Closes the connection. The closed handler runs once, with reason, from the io_context
  // later on, never inside Close: so a client dropped while the server walks its client list
  // (a send to a client that reads nothing) leaves that list alone until the walk is over.
  void Close(const std::string& reason);
  // Closes the connection once the lines queued so far are written (at once when none is).
  void CloseAfterWrites(const std::string& reason);

  // Faults of the link; each notes what it did. Stall: for ms the socket is neither read nor
  // written (a later end extends a stall under way); lines sent meanwhile are held. Then the
  // link comes back (what the client wrote is read and handled, the held lines go out) or,
  // when the client reset the connection meanwhile, the session closes and both lose it all.
  void Stall(int ms);
  // Resets the connection: the client sees a reset, not an orderly end.
  void Drop();
  // Every message in either direction is held ms (0: none), order kept.
  void SetLatency(int ms);
  // Lines written one byte per write (each its own segment), or whole again.
  void SetChopped(bool on);

  int Id() const { return FId; }
  bool IsOpen() const { return !FClosed; }

  std::string ClientType = "G";   // "G" until SET_CLIENT_TYPE is accepted
  std::string UniqueId;           // from SET_CLIENT_UNIQUE
  std::string RefusedBench;       // bench side asked for while another client held it

 private:
  void ReadMore();
  void ReadAvailable();
  void Deliver(const std::string& message);
  void Enqueue(const std::string& bytes);
  void WriteNext();
  void PauseIo();
  void EndStall();
  void Shut(const std::string& reason, bool orderly);
  std::string Who() const { return "client #" + std::to_string(FId); }

  asio::ip::tcp::socket FSocket;
  int FId;
  std::size_t FMaxQueued;  // a client that reads nothing is dropped beyond this many bytes
  TSimConsole& FConsole;
  const TWireForm& FForm;
  TMessageFramer FFramer;
  std::array<char, 4096> FReadBuffer{};
  std::deque<std::string> FWriteQueue;
  std::size_t FWritten = 0;     // bytes of the front of the queue written so far
  std::size_t FQueuedBytes = 0;  // queued (held by the latency or in the queue), not yet written
  bool FReading = false;        // a wait for readable data is under way
  bool FWriting = false;        // a write is under way
  bool FClosed = false;
  TLinkFaults FLink;
  std::string FCloseAfterWrites;  // reason for closing once the queue is written, or empty
  TMessageHandler FOnMessage;
  TClosedHandler FOnClosed;
};
