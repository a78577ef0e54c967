#pragma once
// Hands work from a thread that must not wait for the user interface (a connection thread) to
// the user-interface thread: every hand-over starts a short-lived thread that runs the work
// there and waits for it, so the calling thread returns at once.

#include <functional>
#include <memory>

#include "base/UiThread.h"

class TEventHandOver {
public:
  // The user-interface thread must outlive every hand-over thread (its shutdown lets them end).
  explicit TEventHandOver(TUiThread& uiThread);
  ~TEventHandOver();

  TEventHandOver(const TEventHandOver&) = delete;
  TEventHandOver& operator=(const TEventHandOver&) = delete;

  // Starts the hand-over of work; false, and nothing runs, once Close has begun.
  bool HandOver(std::function<void()> work);

  // From now on nothing new starts and work that has not reached the user-interface thread
  // is skipped. Off the user-interface thread it also waits until every hand-over thread is
  // done; on it, it cannot wait for them (they may be waiting for it) and leaves them to end
  // by themselves, touching nothing but their shared state.
  void Close();

  // Hand-over threads still running.
  int Running() const;

private:
  struct TShared;
  TUiThread& FUiThread;
  std::shared_ptr<TShared> FShared;
};
