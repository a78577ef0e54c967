/*
 * Each hand-over raises a shared running count and starts a detached thread that runs the work on
 * the user-interface thread through RunAndWait, then lowers the count and signals Done. Every
 * thread holds the shared state, so it outlives this object. Close sets Closed under the lock:
 * later HandOver calls fail, and work that reaches the user-interface thread afterwards skips
 * itself. Off that thread, Close also waits for the count to reach zero.
 */
#include "service/EventHandOver.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>

#include "base/Log.h"

struct TEventHandOver::TShared {
  mutable std::mutex Lock;
  std::condition_variable Done;
  bool Closed = false;
  int Running = 0;
};

TEventHandOver::TEventHandOver(TUiThread& uiThread)
    : FUiThread(uiThread), FShared(std::make_shared<TShared>()) {}

TEventHandOver::~TEventHandOver() { Close(); }

bool TEventHandOver::HandOver(std::function<void()> work) {
  {
    const std::lock_guard lock(FShared->Lock);
    if (FShared->Closed) return false;
    ++FShared->Running;
  }
  auto body = [shared = FShared, ui = &FUiThread, work = std::move(work)] {
    try {
      ui->RunAndWait([shared, work] {
        {
          const std::lock_guard lock(shared->Lock);
          if (shared->Closed) return;
        }
        // Closing happens on this same thread or waits for this work: the owner is alive.
        work();
      });
    } catch (const std::exception& e) {
      WriteLog(std::string("Error ") + e.what());
    } catch (...) {
      WriteLog("Error unknown exception");
    }
    const std::lock_guard lock(shared->Lock);
    --shared->Running;
    shared->Done.notify_all();
  };
  try {
    std::thread(std::move(body)).detach();
  } catch (const std::exception& e) {
    WriteLog(std::string("Error ") + e.what());
    const std::lock_guard lock(FShared->Lock);
    --FShared->Running;
    FShared->Done.notify_all();
    // No thread started, so the count taken above is given back before failure is reported.
    return false;
  }
  return true;
}

void TEventHandOver::Close() {
  std::unique_lock lock(FShared->Lock);
  FShared->Closed = true;
  if (FUiThread.IsUiThread()) return;
  FShared->Done.wait(lock, [this] { return FShared->Running == 0; });
}

int TEventHandOver::Running() const {
  const std::lock_guard lock(FShared->Lock);
  return FShared->Running;
}
