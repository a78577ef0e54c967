#pragma once
// Base of the connection's background threads: created suspended, started once, asked to end
// with Terminate, joined by another thread. Joining from the thread itself is a no-op, so a
// thread may safely ask itself to end from inside one of its events.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class TWorkerThread {
public:
  TWorkerThread() = default;
  virtual ~TWorkerThread();
  TWorkerThread(const TWorkerThread&) = delete;
  TWorkerThread& operator=(const TWorkerThread&) = delete;

  void Start();
  // Asks the thread to end and wakes it from its pauses; any thread.
  void Terminate();
  bool Terminated() const { return FTerminated.load(); }
  // True once Execute has returned; Join then returns at once.
  bool Finished() const { return FFinished.load(); }
  // Waits for the thread unless called on the thread itself or the thread never started.
  void Join();
  bool IsCurrentThread() const;

protected:
  virtual void Execute() = 0;
  // Called by Terminate after the flag is set, to wake a thread blocked elsewhere.
  virtual void WakeUp() {}
  // Pauses; returns false at once when the thread is asked to end.
  bool Pause(std::chrono::milliseconds duration);

private:
  void Run();

  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  std::mutex FPauseLock;
  std::condition_variable FPauseWake;
  std::mutex FThreadLock;  // over FThread
  std::thread FThread;
  std::atomic<std::thread::id> FThreadId{};
};
