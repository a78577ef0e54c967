#pragma once
// Writer of the component: empties a queue of outgoing messages, oldest first, one message
// per turn with at least WritePause between two writes, and gives up on a message after
// three failed writes in a row. The queue survives disconnections.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "connection/WorkerThread.h"

class TTCPWriteThread : public TWorkerThread {
public:
  static constexpr std::chrono::milliseconds WritePause{50};
  static constexpr int FailuresBeforeError = 3;

  using TWriteCommandEvent = std::function<void(const std::string& Data, bool& SendResult)>;
  using TWriteErrorEvent = std::function<void(const std::string& Data)>;

  TTCPWriteThread() = default;
  ~TTCPWriteThread() override {
    Terminate();
    Join();
  }

  // Appends to the queue; any thread.
  void SendMessage(const std::string& DataString);
  // Allows or stops writing; any thread.
  void SetConnected(bool Value);
  bool Connected();
  // Replaces the write operation; any thread.
  void SetOnWriteCommand(TWriteCommandEvent event);
  // Set before Start; raised on this thread.
  TWriteErrorEvent OnWriteError;

  std::size_t QueuedCount();

protected:
  void Execute() override;
  void WakeUp() override;

private:
  std::mutex FCritSectWrite;  // over FListMessage, FConnected and FOnWriteCommand
  std::condition_variable FWake;
  std::deque<std::string> FListMessage;
  bool FConnected = false;
  TWriteCommandEvent FOnWriteCommand;
  int FFailureCount = 0;  // consecutive failed writes of the head message; this thread only
};
