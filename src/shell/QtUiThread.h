#pragma once
// The user-interface-thread port over Qt's event loop.
//
// RunAndWait queues the work on the thread of the context object and waits for it on a
// condition of its own instead of a blocking queued call: BeginShutdown wakes every waiting
// worker and refuses new work, so a worker never stays blocked on a user-interface thread that
// is itself waiting for that worker to end.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include <QObject>
#include <QPointer>

#include "base/UiThread.h"

class TQtUiThread final : public TUiThread {
public:
  // context: an object living on the user-interface thread (normally the application).
  explicit TQtUiThread(QObject* context);
  ~TQtUiThread() override;

  bool RunAndWait(std::function<void()> work) override;
  void Post(std::function<void()> work) override;
  bool IsUiThread() const override;

  // From now on no work is accepted; workers waiting in RunAndWait return false at once and
  // queued work that has not started yet is dropped. Call it on the user-interface thread
  // before waiting for any worker thread.
  void BeginShutdown();
  bool ShuttingDown() const;

private:
  // Shared with the queued calls, which may outlive this object in the event queue.
  struct TState {
    std::mutex lock;
    std::condition_variable done;
    bool shutdown = false;
  };
  struct TPending;

  QPointer<QObject> FContext;
  std::shared_ptr<TState> FState = std::make_shared<TState>();
};
