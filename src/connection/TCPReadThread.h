#pragma once
// Reader of one connection: delivers every non-empty line it reads, until the connection
// ends or it is asked to end.

#include <functional>
#include <memory>
#include <string>

#include "connection/TcpClient.h"
#include "connection/WorkerThread.h"

class TTCPReadThread : public TWorkerThread {
public:
  explicit TTCPReadThread(std::shared_ptr<TTcpClient> AClient) : FClient(std::move(AClient)) {}
  ~TTCPReadThread() override {
    Terminate();
    Join();
  }

  // Set before Start; raised on this thread.
  std::function<void(const std::string& Data)> OnData;

protected:
  void Execute() override;
  // A blocked read only returns when its connection is shut down.
  void WakeUp() override { FClient->Disconnect(); }

private:
  std::shared_ptr<TTcpClient> FClient;
  std::string FData;
};
