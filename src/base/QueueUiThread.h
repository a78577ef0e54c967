#pragma once
// A user-interface thread without a toolkit: one thread of its own that runs queued work in
// order. For tests and for programs without a window.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "base/UiThread.h"

class TQueueUiThread : public TUiThread {
public:
  TQueueUiThread();
  ~TQueueUiThread() override;

  TQueueUiThread(const TQueueUiThread&) = delete;
  TQueueUiThread& operator=(const TQueueUiThread&) = delete;

  // Runs inline when called on the user-interface thread itself. An exception thrown by the
  // work reaches the caller.
  bool RunAndWait(std::function<void()> work) override;
  // Work posted after Stop() is dropped. An exception thrown by posted work is logged.
  void Post(std::function<void()> work) override;
  bool IsUiThread() const override;

  // Takes no more work: the work running now finishes, work still queued is discarded (its
  // RunAndWait callers get false at once), and the thread is joined. Called on the
  // user-interface thread itself it does not join; the destructor does, and must then run on
  // another thread. Safe to call more than once and from several threads.
  void Stop();

  // Work waiting in the queue, not counting the work running now.
  std::size_t QueuedCount() const;

private:
  enum class TState { Queued, Ran, Discarded };

  struct TWaiter {
    TState State = TState::Queued;
    std::exception_ptr Error;
  };

  struct TItem {
    std::function<void()> Work;
    TWaiter* Waiter = nullptr;  // null for posted work
  };

  void Loop();

  mutable std::mutex FLock;
  std::condition_variable FWake;  // work queued or stopping
  std::condition_variable FDone;  // a waiter's state changed
  std::deque<TItem> FQueue;
  bool FStopping = false;
  std::thread::id FUiThreadId;
  std::mutex FJoinLock;
  std::thread FThread;
};
