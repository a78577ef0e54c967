/*
 * Feeds queued messages to the write operation from one worker loop. SendMessage and Withdraw
 * change the queue under FCritSectWrite from any thread. Execute copies the head and the current
 * FOnWriteCommand under that lock, then writes outside it so that senders are not held up. The
 * head leaves the queue only after a successful write; a failed head stays and is retried. The
 * third failure in a row of the same message clears FConnected and raises OnWriteError, and
 * writing then waits for SetConnected(true).
 */
#include "connection/TCPWriteThread.h"

void TTCPWriteThread::SendMessage(const std::string& DataString, const std::string& Tag) {
  {
    std::lock_guard lock(FCritSectWrite);
    // Ids start at 1 and only grow, so 0 in FWritingId can mean that no message is being written.
    FListMessage.push_back(TQueued{DataString, Tag, FNextId++});
  }
  FWake.notify_all();
}

std::vector<std::string> TTCPWriteThread::Withdraw(const std::string& Tag) {
  std::vector<std::string> withdrawn;
  // An empty tag marks a message that cannot be withdrawn, so it matches nothing.
  if (Tag.empty()) return withdrawn;
  std::lock_guard lock(FCritSectWrite);
  for (auto it = FListMessage.begin(); it != FListMessage.end();) {
    // The message being written keeps its place, because Execute pops the head by position after
    // the write.
    if (it->Tag == Tag && it->Id != FWritingId) {
      withdrawn.push_back(std::move(it->Data));
      it = FListMessage.erase(it);
    } else {
      ++it;
    }
  }
  return withdrawn;
}

void TTCPWriteThread::SetConnected(bool Value) {
  {
    std::lock_guard lock(FCritSectWrite);
    FConnected = Value;
  }
  FWake.notify_all();
}

bool TTCPWriteThread::Connected() {
  std::lock_guard lock(FCritSectWrite);
  return FConnected;
}

void TTCPWriteThread::SetOnWriteCommand(TWriteCommandEvent event) {
  std::lock_guard lock(FCritSectWrite);
  FOnWriteCommand = std::move(event);
}

std::size_t TTCPWriteThread::QueuedCount() {
  std::lock_guard lock(FCritSectWrite);
  return FListMessage.size();
}

void TTCPWriteThread::WakeUp() {
  { std::lock_guard lock(FCritSectWrite); }
  FWake.notify_all();
}

void TTCPWriteThread::Execute() {
  using Clock = std::chrono::steady_clock;
  // The server tells messages apart by their spacing: no two writes closer than WritePause.
  Clock::time_point nextWrite = Clock::now();
  while (!Terminated()) {
    std::string message;
    std::string tag;
    std::uint64_t id = 0;
    TWriteCommandEvent writeCommand;
    {
      std::unique_lock lock(FCritSectWrite);
      // Sleeps while disconnected or while the queue is empty; queued messages stay across
      // disconnections.
      FWake.wait(lock, [&] { return Terminated() || (FConnected && !FListMessage.empty()); });
      if (Terminated()) return;
      if (Clock::now() < nextWrite) {
        // Waits out the rest of the pause, and Terminate still ends the wait early.
        FWake.wait_until(lock, nextWrite, [&] { return Terminated(); });
        continue;  // look at the queue and the connection again
      }
      message = FListMessage.front().Data;
      tag = FListMessage.front().Tag;
      id = FListMessage.front().Id;
      FWritingId = id;
      writeCommand = FOnWriteCommand;
    }

    bool sendResult = false;
    // With no write operation set, sendResult stays false and the attempt counts as a failure.
    if (writeCommand) writeCommand(message, sendResult);
    nextWrite = Clock::now() + WritePause;
    {
      std::lock_guard lock(FCritSectWrite);
      FWritingId = 0;
      // Withdraw leaves the message being written alone: it is still the head.
      if (sendResult) FListMessage.pop_front();
    }

    if (sendResult) {
      FFailureCount = 0;
      if (!tag.empty() && OnTaggedWritten) OnTaggedWritten(tag);
      continue;
    }
    // A head withdrawn between two attempts takes its failures with it.
    if (id != FFailedId) {
      FFailedId = id;
      FFailureCount = 0;
    }
    // Example: failures 1 and 2 retry the same head after the pause; the third stops writing.
    if (++FFailureCount < FailuresBeforeError) continue;
    {
      std::lock_guard lock(FCritSectWrite);
      // The failed message stays at the head, so it is the first one tried after the next
      // SetConnected(true).
      FConnected = false;
    }
    FFailureCount = 0;
    if (OnWriteError) OnWriteError(message);
  }
}
