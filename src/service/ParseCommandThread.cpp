#include "service/ParseCommandThread.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>

#include "base/Log.h"
#include "service/ServiceForm.h"

// A received line, or the work of a connection event when Event is set.
struct TParseCommandThread::TItem {
  std::string Line;
  std::function<void(TFServiceForm&)> Event;
};

// What the worker shares with its owner; it lives as long as either of them.
struct TParseCommandThread::TShared {
  mutable std::mutex FCritSectParser;  // guards everything below but Service
  std::condition_variable Wake;        // an item arrived, or the worker is asked to end
  std::deque<TItem> FListMessage;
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
  Append(*FShared, {DataString, nullptr});
}

void TParseCommandThread::Append(TShared& shared, TItem item) {
  {
    const std::lock_guard lock(shared.FCritSectParser);
    shared.FListMessage.push_back(std::move(item));
  }
  shared.Wake.notify_one();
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

void TParseCommandThread::SetService(TFServiceForm* service) {
  FShared->Service = service;
  if (service == nullptr) return;
  // The service holds the shared part: once this object and its worker are gone, what it
  // appends there is simply never run.
  service->SetEventQueue([shared = FShared](std::function<void(TFServiceForm&)> work) {
    Append(*shared, {std::string(), std::move(work)});
  });
}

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
    TItem item = std::move(shared->FListMessage.front());
    shared->FListMessage.pop_front();
    shared->InUiCall = true;
    lock.unlock();

    try {
      uiThread->RunAndWait([shared, item = std::move(item)] { RunItem(*shared, item); });
    } catch (...) {
      // RunItem catches its own errors; nothing else is expected from the port.
      WriteLog("Error while handing a line to the user-interface thread");
    }

    lock.lock();
    shared->InUiCall = false;
    shared->Wake.wait_for(lock, shared->PaceTime, [&] { return shared->Terminated; });
    if (shared->Terminated) break;
  }
}

void TParseCommandThread::RunItem(TShared& shared, const TItem& item) {
  {
    const std::lock_guard lock(shared.FCritSectParser);
    if (shared.Terminated) return;
  }
  TFServiceForm* service = shared.Service;
  if (service == nullptr) {
    // An event without its service has nobody left to tell.
    if (!item.Event) WriteLog("SERVICE CRITICAL ERROR");
    return;
  }
  try {
    if (item.Event)
      item.Event(*service);
    else
      service->elaboraComandoRV(item.Line);
  } catch (const std::exception& e) {
    WriteLog(std::string("Error ") + e.what());
  } catch (...) {
    WriteLog("Error unknown exception");
  }
}
