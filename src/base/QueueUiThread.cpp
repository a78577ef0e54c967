/*
 * Runs work on one thread of its own, in the order it was queued. RunAndWait and Post append items
 * to FQueue under FLock and wake Loop through FWake. Loop takes one item at a time and runs it
 * with the lock released. A RunAndWait caller keeps a TWaiter on its own stack, linked from its
 * item, and sleeps on FDone until Loop marks it Ran or Stop marks it Discarded. Stop sets
 * FStopping, which turns away all later work, then empties the queue and joins the thread.
 */
#include "base/QueueUiThread.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "base/Log.h"

TQueueUiThread::TQueueUiThread() {
  // The loop starts by taking the lock, so it sees the id set here.
  const std::lock_guard lock(FLock);
  FThread = std::thread([this] { Loop(); });
  // The id is read after the thread has started, which is why FLock must already be held before
  // the thread is created.
  FUiThreadId = FThread.get_id();
}

TQueueUiThread::~TQueueUiThread() {
  Stop();
}

bool TQueueUiThread::RunAndWait(std::function<void()> work) {
  // Queuing from the user-interface thread would wait on the only thread that could run the work,
  // so the work runs inline here; it still returns false once Stop has begun.
  if (IsUiThread()) {
    {
      const std::lock_guard lock(FLock);
      if (FStopping) return false;
    }
    work();
    return true;
  }

  // The waiter lives on this stack frame. The wait below keeps the frame alive until Loop or Stop
  // has written to it for the last time.
  TWaiter waiter;
  std::unique_lock lock(FLock);
  if (FStopping) return false;
  FQueue.push_back({std::move(work), &waiter});
  FWake.notify_one();
  FDone.wait(lock, [&] { return waiter.State != TState::Queued; });
  if (waiter.Error) std::rethrow_exception(waiter.Error);
  return waiter.State == TState::Ran;
}

void TQueueUiThread::Post(std::function<void()> work) {
  // Dropped work is destroyed with the parameter, after the lock is released.
  const std::lock_guard lock(FLock);
  if (FStopping) return;
  FQueue.push_back({std::move(work), nullptr});
  FWake.notify_one();
}

bool TQueueUiThread::IsUiThread() const {
  const std::lock_guard lock(FLock);
  return std::this_thread::get_id() == FUiThreadId;
}

std::size_t TQueueUiThread::QueuedCount() const {
  const std::lock_guard lock(FLock);
  return FQueue.size();
}

void TQueueUiThread::Stop() {
  std::deque<TItem> discarded;
  {
    const std::lock_guard lock(FLock);
    FStopping = true;
    // Only items still in the queue are marked Discarded. The item Loop is running keeps its
    // waiter, and that caller goes on waiting for its result.
    discarded.swap(FQueue);
    for (TItem& item : discarded)
      if (item.Waiter != nullptr) item.Waiter->State = TState::Discarded;
  }
  FWake.notify_all();
  FDone.notify_all();
  // The discarded work, and whatever it captured, goes here, outside the lock.
  discarded.clear();

  // On the user-interface thread this would mean joining the calling thread.
  if (IsUiThread()) return;
  // FJoinLock stops two threads that call Stop at the same moment from joining the same thread
  // together.
  const std::lock_guard join(FJoinLock);
  if (FThread.joinable()) FThread.join();
}

void TQueueUiThread::Loop() {
  std::unique_lock lock(FLock);
  for (;;) {
    FWake.wait(lock, [this] { return FStopping || !FQueue.empty(); });
    // The predicate let the wait end with an empty queue, which happens only after Stop has set
    // FStopping and swapped the queue out.
    if (FQueue.empty()) return;  // stopping
    TItem item = std::move(FQueue.front());
    FQueue.pop_front();
    lock.unlock();

    std::exception_ptr error;
    try {
      item.Work();
    } catch (...) {
      error = std::current_exception();
    }
    // The captured objects are destroyed before FLock is taken again, so a destructor that queues
    // work does not block on the lock this thread holds.
    item.Work = nullptr;

    lock.lock();
    if (item.Waiter != nullptr) {
      item.Waiter->Error = error;
      item.Waiter->State = TState::Ran;
      FDone.notify_all();
    } else if (error) {
      // The lock is released while logging, so other threads can queue work during the write.
      lock.unlock();
      try {
        std::rethrow_exception(error);
      } catch (const std::exception& e) {
        WriteLog(std::string("Error ") + e.what());
      } catch (...) {
        WriteLog("Error unknown exception in posted work");
      }
      lock.lock();
    }
  }
}
