#pragma once
// One connection attempt: connects the client, blocking up to its connect time-out, and
// reports a failure. Success is signalled by the client's own connected notification.

#include <functional>
#include <memory>
#include <string>

#include "connection/TcpClient.h"
#include "connection/WorkerThread.h"

class TRequestConnectionThread : public TWorkerThread {
public:
  explicit TRequestConnectionThread(std::shared_ptr<TTcpClient> AClient) : FClient(std::move(AClient)) {}
  ~TRequestConnectionThread() override {
    Terminate();
    Join();
  }

  // Set before Start; raised on this thread.
  std::function<void(bool Connected, const std::string& InfoMessage)> OnConnectionResult;

protected:
  void Execute() override;
  void WakeUp() override { FClient->CancelConnect(); }

private:
  std::shared_ptr<TTcpClient> FClient;
};
