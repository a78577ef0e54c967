#include "connection/WorkerThread.h"

#include <exception>
#include <string>

#include "base/Log.h"

TWorkerThread::~TWorkerThread() {
  // The owner joins before the last reference goes; a thread still running here would be a
  // fault of the owner, so it is detached rather than terminating the program.
  std::lock_guard lock(FThreadLock);
  if (FThread.joinable()) FThread.detach();
}

void TWorkerThread::Start() {
  std::lock_guard lock(FThreadLock);
  if (FThread.joinable() || FFinished.load()) return;
  FThread = std::thread([this] { Run(); });
}

void TWorkerThread::Run() {
  FThreadId.store(std::this_thread::get_id());
  try {
    if (!Terminated()) Execute();
  } catch (const std::exception& error) {
    WriteLog(std::string("Connection worker thread ended by error: ") + error.what());
  } catch (...) {
    WriteLog("Connection worker thread ended by an unknown error");
  }
  FFinished.store(true);
}

void TWorkerThread::Terminate() {
  FTerminated.store(true);
  {
    std::lock_guard lock(FPauseLock);
  }
  FPauseWake.notify_all();
  WakeUp();
}

bool TWorkerThread::IsCurrentThread() const { return FThreadId.load() == std::this_thread::get_id(); }

void TWorkerThread::Join() {
  if (IsCurrentThread()) return;
  std::thread thread;
  {
    std::lock_guard lock(FThreadLock);
    if (!FThread.joinable()) return;
    thread = std::move(FThread);
  }
  thread.join();
}

bool TWorkerThread::Pause(std::chrono::milliseconds duration) {
  std::unique_lock lock(FPauseLock);
  return !FPauseWake.wait_for(lock, duration, [this] { return Terminated(); });
}
