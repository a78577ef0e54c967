#pragma once
// Writer of the component: empties a queue of outgoing messages, oldest first, one message
// per turn with at least WritePause between two writes, and gives up on a message after
// three failed writes in a row. The queue survives disconnections. A message queued with a
// tag can be withdrawn by its sender while it is still unwritten.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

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

  // Appends to the queue; any thread. A non-empty Tag makes the message withdrawable.
  void SendMessage(const std::string& DataString, const std::string& Tag = {});
  // Removes every queued message with this tag that is not being written now, and returns
  // them oldest first; any thread.
  std::vector<std::string> Withdraw(const std::string& Tag);
  // Allows or stops writing; any thread.
  void SetConnected(bool Value);
  bool Connected();
  // Replaces the write operation; any thread.
  void SetOnWriteCommand(TWriteCommandEvent event);
  // Set before Start; raised on this thread.
  TWriteErrorEvent OnWriteError;
  // Set before Start; raised on this thread after each successful write of a tagged message.
  std::function<void(const std::string& Tag)> OnTaggedWritten;

  std::size_t QueuedCount();

protected:
  void Execute() override;
  void WakeUp() override;

private:
  struct TQueued {
    std::string Data;
    std::string Tag;
    std::uint64_t Id = 0;
  };

  std::mutex FCritSectWrite;  // over FListMessage, FNextId, FWritingId, FConnected, FOnWriteCommand
  std::condition_variable FWake;
  std::deque<TQueued> FListMessage;
  std::uint64_t FNextId = 1;
  std::uint64_t FWritingId = 0;  // the message being written now, 0 for none
  bool FConnected = false;
  TWriteCommandEvent FOnWriteCommand;
  // Consecutive failed writes of the head message FFailedId; this thread only.
  int FFailureCount = 0;
  std::uint64_t FFailedId = 0;
};
