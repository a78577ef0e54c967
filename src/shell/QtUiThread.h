#pragma once
// The user-interface-thread port over Qt's event loop.
//
// Work is kept in a queue of this object's own, under its own lock, and the event loop is only
// told by name to drain it; RunAndWait then waits on a condition of its own instead of a
// blocking queued call. BeginShutdown wakes every waiting worker and refuses new work, so a
// worker never stays blocked on a user-interface thread that is itself waiting for that worker
// to end.

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include <QObject>

#include "base/UiThread.h"

class TQtUiThread final : public QObject, public TUiThread {
  Q_OBJECT

public:
  // context: an object living on the user-interface thread (normally the main window); the
  // work runs on its thread.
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

  // Runs the queued work, in order; the event loop calls it.
  Q_INVOKABLE void Drain();

private:
  struct TItem {
    std::function<void()> Work;
    bool Waited = false;
    bool Started = false;
    bool Finished = false;
  };

  bool Queue(const std::shared_ptr<TItem>& item);

  mutable std::mutex FLock;
  std::condition_variable FDone;
  std::deque<std::shared_ptr<TItem>> FQueue;
  bool FShutdown = false;
};
