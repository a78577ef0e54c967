#include "service/ParseCommandThread.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

#include "base/Log.h"
#include "service/ServiceForm.h"

// What the worker shares with its owner; it lives as long as either of them.
struct TParseCommandThread::TShared {
  mutable std::mutex FCritSectParser;  // guards everything below but Service
  std::condition_variable Wake;        // a line arrived, or the worker is asked to end
  std::deque<std::string> FListMessage;
  std::chrono::milliseconds PaceTime{20};
  bool Terminated = false;
  bool InUiCall = false;
  std::atomic<TFServiceForm*> Service{nullptr};
};

TParseCommandThread::TParseCommandThread(TUiThread& uiThread)
    : FUiThread(uiThread), FShared(std::make_shared<TShared>()) {}

TParseCommandThread::~TParseCommandThread() {
  Stop();
  if (!FThread.joinable()) return;
  // Stop left the worker waiting for this very thread: it holds only the shared part, so it
  // can finish on its own.
  FThread.detach();
}

void TParseCommandThread::ParseMessage(const std::string& DataString) {
  {
    const std::lock_guard lock(FShared->FCritSectParser);
    FShared->FListMessage.push_back(DataString);
  }
  FShared->Wake.notify_one();
}

void TParseCommandThread::Start() {
  {
    const std::lock_guard lock(FShared->FCritSectParser);
    if (FShared->Terminated) return;
  }
  if (FThread.joinable()) return;
  FThread = std::thread(&TParseCommandThread::Execute, FShared, &FUiThread);
}

void TParseCommandThread::Stop() {
  bool waitingForUi = false;
  {
    const std::lock_guard lock(FShared->FCritSectParser);
    FShared->Terminated = true;
    waitingForUi = FShared->InUiCall;
  }
  FShared->Wake.notify_all();
  if (!FThread.joinable()) return;
  // Once Terminated is set the worker never starts another call on the user-interface thread,
  // so only a call already under way can keep it from ending.
  if (waitingForUi && FUiThread.IsUiThread()) return;
  FThread.join();
}

bool TParseCommandThread::Started() const { return FThread.joinable(); }

void TParseCommandThread::SetService(TFServiceForm* service) { FShared->Service = service; }

void TParseCommandThread::SetPace(std::chrono::milliseconds pace) {
  const std::lock_guard lock(FShared->FCritSectParser);
  FShared->PaceTime = pace;
}

std::chrono::milliseconds TParseCommandThread::Pace() const {
  const std::lock_guard lock(FShared->FCritSectParser);
  return FShared->PaceTime;
}

std::size_t TParseCommandThread::Pending() const {
  const std::lock_guard lock(FShared->FCritSectParser);
  return FShared->FListMessage.size();
}

void TParseCommandThread::Execute(std::shared_ptr<TShared> shared, TUiThread* uiThread) {
  std::unique_lock lock(shared->FCritSectParser);
  for (;;) {
    shared->Wake.wait(lock, [&] { return shared->Terminated || !shared->FListMessage.empty(); });
    if (shared->Terminated) break;
    std::string line = std::move(shared->FListMessage.front());
    shared->FListMessage.pop_front();
    shared->InUiCall = true;
    lock.unlock();

    try {
      uiThread->RunAndWait([shared, line = std::move(line)] { RunLine(*shared, line); });
    } catch (...) {
      // RunLine catches its own errors; nothing else is expected from the port.
      WriteLog("Error while handing a line to the user-interface thread");
    }

    lock.lock();
    shared->InUiCall = false;
    shared->Wake.wait_for(lock, shared->PaceTime, [&] { return shared->Terminated; });
    if (shared->Terminated) break;
  }
}

void TParseCommandThread::RunLine(TShared& shared, const std::string& line) {
  {
    const std::lock_guard lock(shared.FCritSectParser);
    if (shared.Terminated) return;
  }
  TFServiceForm* service = shared.Service;
  if (service == nullptr) {
    WriteLog("SERVICE CRITICAL ERROR");
    return;
  }
  try {
    service->elaboraComandoRV(line);
  } catch (const std::exception& e) {
    WriteLog(std::string("Error ") + e.what());
  } catch (...) {
    WriteLog("Error unknown exception");
  }
}
