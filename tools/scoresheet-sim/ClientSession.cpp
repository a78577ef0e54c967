#include "ClientSession.h"

#include <sys/socket.h>

#include <cerrno>
#include <system_error>

TClientSession::TClientSession(asio::ip::tcp::socket socket, int id, std::size_t maxPending,
                               std::size_t maxQueued, TSimConsole& console,
                               const TWireForm& form)
    : FSocket(std::move(socket)),
      FId(id),
      FMaxQueued(maxQueued),
      FConsole(console),
      FForm(form),
      FFramer(maxPending),
      FLink(FSocket.get_executor(), {[this] { PauseIo(); }, [this] { EndStall(); }}) {}

void TClientSession::Start(TMessageHandler onMessage, TClosedHandler onClosed) {
  FOnMessage = std::move(onMessage);
  FOnClosed = std::move(onClosed);
  FLink.SetOwner(weak_from_this());
  // Reads take what is there once the socket is readable: nothing is read while it waits, so a
  // stall can stop reading without a read under way.
  asio::error_code ignored;
  FSocket.non_blocking(true, ignored);
  ReadMore();
}

void TClientSession::ReadMore() {
  if (FClosed || FReading || FLink.Stalled()) return;
  FReading = true;
  FSocket.async_wait(asio::ip::tcp::socket::wait_read,
                     [self = shared_from_this()](const asio::error_code& error) {
                       self->FReading = false;
                       if (self->FClosed) return;
                       if (error == asio::error::operation_aborted) {
                         // Cancelled by a stall: reading goes on at its end.
                         self->ReadMore();
                       } else if (error) {
                         self->Close("read error: " + error.message());
                       } else {
                         self->ReadAvailable();
                       }
                     });
}

void TClientSession::ReadAvailable() {
  // Readable just as a stall began: the bytes wait in the socket for its end.
  if (FLink.Stalled()) return;
  asio::error_code error;
  const std::size_t size = FSocket.read_some(asio::buffer(FReadBuffer), error);
  if (error == asio::error::would_block || error == asio::error::try_again) {
    ReadMore();
    return;
  }
  if (error) {
    // The end of the stream comes after the messages before it, latency or not.
    const std::string reason =
        error == asio::error::eof ? "closed by the client" : "read error: " + error.message();
    FLink.Received([this, reason] { Close(reason); });
    return;
  }
  if (!FFramer.Feed(std::string_view(FReadBuffer.data(), size))) {
    Close("more than " + std::to_string(FFramer.Pending()) + " bytes without a complete message");
    return;
  }
  std::string message;
  while (!FClosed && FFramer.Next(message))
    FLink.Received([this, message] { Deliver(message); });
  ReadMore();
}

void TClientSession::Deliver(const std::string& message) {
  if (FClosed) return;
  FConsole.Received(FId, message);
  FOnMessage(*this, message);
}

void TClientSession::Send(const std::string& line) { SendVerbatim(WireLine(FForm, line)); }

void TClientSession::SendVerbatim(const std::string& bytes) {
  if (FClosed || bytes.empty()) return;
  FConsole.Sent(FId, bytes);
  FQueuedBytes += bytes.size();
  if (FQueuedBytes > FMaxQueued) {
    Close("the client reads nothing, " + std::to_string(FQueuedBytes) + " bytes queued");
    return;
  }
  FLink.Queued([this, bytes] { Enqueue(bytes); });
}

void TClientSession::Enqueue(const std::string& bytes) {
  if (FClosed) return;
  FWriteQueue.push_back(bytes);
  WriteNext();
}

void TClientSession::WriteNext() {
  if (FClosed || FWriting || FLink.Stalled() || FWriteQueue.empty()) return;
  FWriting = true;
  const std::string& front = FWriteQueue.front();
  const std::size_t size = FLink.Chopped() ? 1 : front.size() - FWritten;
  FSocket.async_write_some(
      asio::buffer(front.data() + FWritten, size),
      [self = shared_from_this()](const asio::error_code& error, std::size_t written) {
        self->FWriting = false;
        if (self->FClosed) return;
        if (error == asio::error::operation_aborted) {
          // Cancelled by a stall: writing goes on at its end.
          self->WriteNext();
          return;
        }
        if (error) {
          self->Close("write error: " + error.message());
          return;
        }
        self->FWritten += written;
        if (self->FWritten == self->FWriteQueue.front().size()) {
          self->FQueuedBytes -= self->FWritten;
          self->FWritten = 0;
          self->FWriteQueue.pop_front();
        }
        if (!self->FWriteQueue.empty())
          self->WriteNext();
        else if (self->FQueuedBytes == 0 && !self->FCloseAfterWrites.empty())
          self->Close(self->FCloseAfterWrites);
      });
}

void TClientSession::CloseAfterWrites(const std::string& reason) {
  if (FQueuedBytes == 0)
    Close(reason);
  else
    FCloseAfterWrites = reason;
}

void TClientSession::Stall(int ms) {
  if (FClosed) return;
  const bool began = !FLink.Stalled();
  const long long left = FLink.Stall(ms);
  FConsole.Note(Who() + (began ? ": link stalled for " + std::to_string(ms) + " ms"
                               : ": link stalled already, " + std::to_string(left) +
                                     " ms left of the stall"));
}

void TClientSession::PauseIo() {
  // The wait for data and a write that waits for room end now; a write already done stays done.
  asio::error_code ignored;
  FSocket.cancel(ignored);
}

void TClientSession::EndStall() {
  if (FClosed) return;
  // A reset that came during the stall comes first: the bytes the client wrote before it are
  // still in the socket, but they never crossed the link, nor did the held lines.
  int pending = 0;
  socklen_t length = sizeof pending;
  if (::getsockopt(FSocket.native_handle(), SOL_SOCKET, SO_ERROR, &pending, &length) != 0)
    pending = errno;
  if (pending != 0) {
    FConsole.Note(Who() + ": reset during the stall; what it wrote meanwhile is lost");
    Close("connection reset during the stall (" + std::system_category().message(pending) + ")");
    return;
  }
  FConsole.Note(Who() + ": link back after the stall");
  ReadMore();
  WriteNext();
}

void TClientSession::Drop() {
  if (FClosed) return;
  FConsole.Note(Who() + ": link dropped, the connection is reset");
  asio::error_code ignored;
  FSocket.set_option(asio::socket_base::linger(true, 0), ignored);
  Shut("connection reset by the server (link drop)", false);
}

void TClientSession::SetLatency(int ms) {
  if (FClosed) return;
  FLink.SetLatency(ms);
  FConsole.Note(Who() + (ms > 0 ? ": latency " + std::to_string(ms) + " ms each way"
                                : ": latency off"));
}

void TClientSession::SetChopped(bool on) {
  if (FClosed) return;
  FLink.SetChopped(on);
  // Without Nagle's algorithm each byte leaves in a segment of its own.
  asio::error_code ignored;
  FSocket.set_option(asio::ip::tcp::no_delay(on), ignored);
  FConsole.Note(Who() + (on ? ": writes chopped, one byte per write" : ": whole writes again"));
}

void TClientSession::Close(const std::string& reason) { Shut(reason, true); }

void TClientSession::Shut(const std::string& reason, bool orderly) {
  if (FClosed) return;
  FClosed = true;
  FLink.Cancel();
  asio::error_code ignored;
  // An orderly end sends FIN; without it, a zero linger makes the close a reset.
  if (orderly) FSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  FSocket.close(ignored);
  FWriteQueue.clear();
  asio::post(FSocket.get_executor(), [self = shared_from_this(), reason] {
    if (self->FOnClosed) self->FOnClosed(*self, reason);
  });
}
