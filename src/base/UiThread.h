#pragma once
// The port through which code without a user interface hands work to the user-interface
// thread. The shell implements it over the toolkit's event loop; tests use a plain executor.

#include <functional>

class TUiThread {
public:
  virtual ~TUiThread() = default;

  // Runs work on the user-interface thread and waits until it has run. Returns false, without
  // running it, once the user-interface thread takes no more work (it is shutting down), so a
  // worker never waits on a thread that is itself waiting for that worker.
  virtual bool RunAndWait(std::function<void()> work) = 0;

  // Queues work for the user-interface thread and returns at once.
  virtual void Post(std::function<void()> work) = 0;

  // True on the user-interface thread itself.
  virtual bool IsUiThread() const = 0;
};
