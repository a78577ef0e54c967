/*
 * Implements the test server on asio. The constructor binds a free loopback port, queues the first
 * accept and runs the io_context on a thread of its own. Accepted connections and the bytes they
 * receive are stored under FLock, and each change wakes waiters on FChanged. Send, DropClients and
 * StopListening are posted to the server thread through Run and block until they finish. Also
 * here: helpers and the raw-socket ports THangingPort and TSilentPeer.
 */
#include "TestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <future>

#include "../WaitFor.h"

// Binding to port 0 lets the system choose a free port, which is then read back. Accept is queued
// before the thread starts: run() returns at once when it has no pending work.
TTestServer::TTestServer() {
  const asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
  FAcceptor.open(endpoint.protocol());
  FAcceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
  FAcceptor.bind(endpoint);
  FAcceptor.listen();
  FPort = FAcceptor.local_endpoint().port();
  Accept();
  FThread = std::thread([this] { FContext.run(); });
}

// stop makes run return even while an accept and reads are still pending, so join ends. The
// sockets close afterwards, when the members are destroyed.
TTestServer::~TTestServer() {
  FContext.stop();
  FThread.join();
}

// Capturing by reference holds because the caller waits on done until work has run. This must not
// be called from the server thread: the posted job could never run while that thread waits.
void TTestServer::Run(std::function<void()> work) {
  std::promise<void> done;
  asio::post(FContext, [&] {
    work();
    done.set_value();
  });
  done.get_future().wait();
}

// Each successful accept queues the next one. An error, such as the acceptor being closed or the
// context stopping, ends the chain.
void TTestServer::Accept() {
  // The handler holds a shared_ptr to the connection, so the connection lives through the pending
  // operation and then stays alive in FConnections.
  auto connection = std::make_shared<TConnection>(FContext);
  FAcceptor.async_accept(connection->Socket, [this, connection](const asio::error_code& error) {
    if (error) return;
    {
      std::lock_guard lock(FLock);
      FConnections.push_back(connection);
    }
    FChanged.notify_all();
    Read(connection);
    Accept();
  });
}

// Any read error, including end of file, marks the connection Closed; a reset also sets Reset.
// Reading stops after the first error, and otherwise queues itself again.
void TTestServer::Read(const std::shared_ptr<TConnection>& connection) {
  connection->Socket.async_read_some(
      asio::buffer(connection->Buffer), [this, connection](const asio::error_code& error, std::size_t count) {
        {
          std::lock_guard lock(FLock);
          connection->Received.append(connection->Buffer, count);
          if (error) connection->Closed = true;
          if (error == asio::error::connection_reset) connection->Reset = true;
        }
        FChanged.notify_all();
        if (!error) Read(connection);
      });
}

std::size_t TTestServer::Accepted() {
  std::lock_guard lock(FLock);
  return FConnections.size();
}

// An index past the accepted connections gives an empty string here, and false from the checks
// below, instead of throwing.
std::string TTestServer::Received(std::size_t index) {
  std::lock_guard lock(FLock);
  return index < FConnections.size() ? FConnections[index]->Received : std::string();
}

bool TTestServer::ClosedByClient(std::size_t index) {
  std::lock_guard lock(FLock);
  return index < FConnections.size() && FConnections[index]->Closed;
}

bool TTestServer::ResetByClient(std::size_t index) {
  std::lock_guard lock(FLock);
  return index < FConnections.size() && FConnections[index]->Reset;
}

// wait_for checks the predicate again on every notify and returns its final value, so false means
// the timeout expired.
bool TTestServer::WaitForBytes(std::size_t index, std::size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(FLock);
  return FChanged.wait_for(lock, timeout, [&] {
    return index < FConnections.size() && FConnections[index]->Received.size() >= count;
  });
}

bool TTestServer::WaitForAccepted(std::size_t count, std::chrono::milliseconds timeout) {
  std::unique_lock lock(FLock);
  return FChanged.wait_for(lock, timeout, [&] { return FConnections.size() >= count; });
}

// The bytes are copied into the job and written in full to the newest connection, blocking the
// server thread until done. Write errors are ignored.
void TTestServer::Send(const std::string& bytes) {
  Run([this, bytes] {
    std::shared_ptr<TConnection> connection;
    {
      std::lock_guard lock(FLock);
      if (FConnections.empty()) return;
      connection = FConnections.back();
    }
    asio::error_code ignored;
    asio::write(connection->Socket, asio::buffer(bytes), ignored);
  });
}

// Shutdown and close give each client end of file. The pending reads then complete with an error
// on this thread after the job returns, which marks the connections Closed.
void TTestServer::DropClients() {
  Run([this] {
    std::lock_guard lock(FLock);
    for (const auto& connection : FConnections) {
      asio::error_code ignored;
      connection->Socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
      connection->Socket.close(ignored);
    }
  });
}

void TTestServer::StopListening() {
  Run([this] {
    asio::error_code ignored;
    // Closing the acceptor cancels the pending accept, which ends the accept chain.
    FAcceptor.close(ignored);
  });
}

bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  return WaitFor(condition, timeout);
}

// The acceptor is closed when the function returns, which frees the port for the test to use.
int UnusedPort() {
  asio::io_context context;
  asio::ip::tcp::acceptor acceptor(context, asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  return acceptor.local_endpoint().port();
}

namespace {

// A listening socket on a free port of 127.0.0.1 that nobody accepts on; address receives its
// address. A receive buffer set here is inherited by the connections it completes.
int LoopbackListener(int backlog, sockaddr_in& address, int receiveBuffer = 0) {
  const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
  if (receiveBuffer > 0) ::setsockopt(listener, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
  address = {};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listener, backlog);
  // The address was bound with port 0, so getsockname is what reports the port the system chose.
  socklen_t length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  return listener;
}

}  // namespace

THangingPort::THangingPort() {
  sockaddr_in address{};
  FListener = LoopbackListener(0, address);
  FPort = ntohs(address.sin_port);
  // Connections that nobody accepts, started without waiting for them.
  for (int i = 0; i < 4; ++i) {
    // Non-blocking, so connect starts the handshake and returns without waiting. The fillers stay
    // open until destruction, keeping their entries in the listener's queue.
    const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ::connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof address);
    FFillers.push_back(filler);
  }
}

THangingPort::~THangingPort() {
  // The fillers are closed before the listener they are queued on.
  for (const int filler : FFillers) ::close(filler);
  ::close(FListener);
}

TSilentPeer::TSilentPeer() {
  sockaddr_in address{};
  // A backlog of 8 lets connections complete without being accepted. The 4096-byte receive buffer
  // is inherited by them.
  FListener = LoopbackListener(8, address, 4096);
  FPort = ntohs(address.sin_port);
}

TSilentPeer::~TSilentPeer() { ::close(FListener); }
