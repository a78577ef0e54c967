#include "ClientSession.h"

TClientSession::TClientSession(asio::ip::tcp::socket socket, int id, std::size_t maxPending,
                               std::size_t maxQueued, TSimConsole& console,
                               const TWireForm& form)
    : FSocket(std::move(socket)),
      FId(id),
      FMaxQueued(maxQueued),
      FConsole(console),
      FForm(form),
      FFramer(maxPending) {}

void TClientSession::Start(TMessageHandler onMessage, TClosedHandler onClosed) {
  FOnMessage = std::move(onMessage);
  FOnClosed = std::move(onClosed);
  ReadMore();
}

void TClientSession::ReadMore() {
  FSocket.async_read_some(
      asio::buffer(FReadBuffer),
      [self = shared_from_this()](const asio::error_code& error, std::size_t size) {
        if (self->FClosed) return;
        if (error) {
          self->Close(error == asio::error::eof ? "closed by the client"
                                                : "read error: " + error.message());
          return;
        }
        if (!self->FFramer.Feed(std::string_view(self->FReadBuffer.data(), size))) {
          self->Close("more than " + std::to_string(self->FFramer.Pending()) +
                      " bytes without a complete message");
          return;
        }
        std::string message;
        while (!self->FClosed && self->FFramer.Next(message)) {
          self->FConsole.Received(self->FId, message);
          self->FOnMessage(*self, message);
        }
        if (!self->FClosed) self->ReadMore();
      });
}

void TClientSession::Send(const std::string& line) { SendVerbatim(WireLine(FForm, line)); }

void TClientSession::SendVerbatim(const std::string& bytes) {
  if (FClosed) return;
  FConsole.Sent(FId, bytes);
  FQueuedBytes += bytes.size();
  if (FQueuedBytes > FMaxQueued) {
    Close("the client reads nothing, " + std::to_string(FQueuedBytes) + " bytes queued");
    return;
  }
  FWriteQueue.push_back(bytes);
  if (FWriteQueue.size() == 1) WriteNext();
}

void TClientSession::WriteNext() {
  asio::async_write(FSocket, asio::buffer(FWriteQueue.front()),
                    [self = shared_from_this()](const asio::error_code& error, std::size_t) {
                      if (self->FClosed) return;
                      if (error) {
                        self->Close("write error: " + error.message());
                        return;
                      }
                      self->FQueuedBytes -= self->FWriteQueue.front().size();
                      self->FWriteQueue.pop_front();
                      if (!self->FWriteQueue.empty())
                        self->WriteNext();
                      else if (!self->FCloseAfterWrites.empty())
                        self->Close(self->FCloseAfterWrites);
                    });
}

void TClientSession::CloseAfterWrites(const std::string& reason) {
  if (FWriteQueue.empty())
    Close(reason);
  else
    FCloseAfterWrites = reason;
}

void TClientSession::Close(const std::string& reason) {
  if (FClosed) return;
  FClosed = true;
  asio::error_code ignored;
  FSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  FSocket.close(ignored);
  FWriteQueue.clear();
  asio::post(FSocket.get_executor(), [self = shared_from_this(), reason] {
    if (self->FOnClosed) self->FOnClosed(*self, reason);
  });
}
