#pragma once
// A small TCP server on 127.0.0.1 for the connection tests: accepts any number of clients on a
// free port, records what each one sends, sends lines on request, and can drop its clients
// or stop listening. All socket work runs on one thread of its own.

#include <asio.hpp>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TTestServer {
public:
  TTestServer();
  ~TTestServer();

  int Port() const { return FPort; }
  std::size_t Accepted();
  // Bytes received so far on the index-th accepted connection (from 0).
  std::string Received(std::size_t index);
  // Waits until the index-th connection has received at least count bytes.
  bool WaitForBytes(std::size_t index, std::size_t count, std::chrono::milliseconds timeout);
  bool WaitForAccepted(std::size_t count, std::chrono::milliseconds timeout);
  // True once the index-th connection was closed by the client.
  bool ClosedByClient(std::size_t index);
  // True once the client ended the index-th connection with a reset.
  bool ResetByClient(std::size_t index);

  // Sends raw bytes on the latest connection.
  void Send(const std::string& bytes);
  void SendLine(const std::string& line) { Send(line + "\n"); }
  // Closes every accepted connection.
  void DropClients();
  // Closes the listening socket: further connection attempts are refused.
  void StopListening();

private:
  struct TConnection {
    explicit TConnection(asio::io_context& context) : Socket(context) {}
    asio::ip::tcp::socket Socket;
    char Buffer[4096];
    std::string Received;  // under FLock
    bool Closed = false;   // under FLock
    bool Reset = false;    // under FLock
  };

  void Accept();
  void Read(const std::shared_ptr<TConnection>& connection);
  // Runs work on the server's thread and waits for it.
  void Run(std::function<void()> work);

  asio::io_context FContext;
  asio::ip::tcp::acceptor FAcceptor{FContext};
  int FPort = 0;
  std::mutex FLock;
  std::condition_variable FChanged;
  std::vector<std::shared_ptr<TConnection>> FConnections;  // under FLock
  std::thread FThread;
};

// A port on 127.0.0.1 whose listener never accepts and whose backlog is full, so that a
// further connection attempt hangs until its time-out.
class THangingPort {
public:
  THangingPort();
  ~THangingPort();
  int Port() const { return FPort; }

private:
  int FListener = -1;
  int FPort = 0;
  std::vector<int> FFillers;
};

// A port on 127.0.0.1 whose connections are completed by the system but never accepted nor
// read, with a small receive buffer: a peer that has stopped reading. Destroying it resets
// those connections.
class TSilentPeer {
public:
  TSilentPeer();
  ~TSilentPeer();
  int Port() const { return FPort; }

private:
  int FListener = -1;
  int FPort = 0;
};

// Polls a condition until it holds or the time is up.
bool Eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(5000));

// A port on 127.0.0.1 where nobody listens at the moment.
int UnusedPort();
