#include "connection/TCPWriteThread.h"

void TTCPWriteThread::SendMessage(const std::string& DataString) {
  {
    std::lock_guard lock(FCritSectWrite);
    FListMessage.push_back(DataString);
  }
  FWake.notify_all();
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
    TWriteCommandEvent writeCommand;
    {
      std::unique_lock lock(FCritSectWrite);
      FWake.wait(lock, [&] { return Terminated() || (FConnected && !FListMessage.empty()); });
      if (Terminated()) return;
      if (Clock::now() < nextWrite) {
        FWake.wait_until(lock, nextWrite, [&] { return Terminated(); });
        continue;  // look at the queue and the connection again
      }
      message = FListMessage.front();
      writeCommand = FOnWriteCommand;
    }

    bool sendResult = false;
    if (writeCommand) writeCommand(message, sendResult);
    nextWrite = Clock::now() + WritePause;

    if (sendResult) {
      FFailureCount = 0;
      std::lock_guard lock(FCritSectWrite);
      FListMessage.pop_front();
      continue;
    }
    if (++FFailureCount < FailuresBeforeError) continue;
    {
      std::lock_guard lock(FCritSectWrite);
      FConnected = false;
    }
    FFailureCount = 0;
    if (OnWriteError) OnWriteError(message);
  }
}
