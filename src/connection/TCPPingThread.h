#pragma once
// Keep-alive supervisor of one connection: asks for a sign of life after PingInterval of
// silence and reports status 10 when no line follows within PingWarningInterval.

#include <chrono>
#include <functional>
#include <mutex>
#include <string>

#include "connection/WorkerThread.h"

class TTCPPingThread : public TWorkerThread {
public:
  static constexpr std::chrono::milliseconds PollInterval{100};
  static constexpr int StatusNormal = 0;
  static constexpr int StatusNoAnswer = 10;

  TTCPPingThread(int PingInterval, int PingWarningInterval)
      : FPingInterval(PingInterval), FPingWarningInteval(PingWarningInterval) {}
  ~TTCPPingThread() override {
    Terminate();
    Join();
  }

  // Set before Start. OnPingStatus runs on this thread or on the reader; OnPingRequest on
  // this thread.
  std::function<void(int PingStatus, const std::string& MsgInfo)> OnPingStatus;
  std::function<void()> OnPingRequest;

  // A line arrived; called on the read thread.
  void PingReceived(const std::string& PingData);
  void SetPingStatus(int PingStatus);
  // Asks for a sign of life at the next turn rather than after PingInterval of silence,
  // unless one is awaited already; any thread.
  void RequestSignOfLife();
  void SetPingTerminated() { Terminate(); }

protected:
  void Execute() override;

private:
  using Clock = std::chrono::steady_clock;

  const int FPingInterval;
  const int FPingWarningInteval;

  std::mutex FCritSectPing;  // over FWaitLastPing, FAskNow, FLastPingSent and FLastPingSentTime
  bool FWaitLastPing = false;
  bool FAskNow = false;
  Clock::time_point FLastPingSent = Clock::now();
  std::chrono::system_clock::time_point FLastPingSentTime = std::chrono::system_clock::now();

  std::mutex FCritSectPingStatus;  // over FPingStatus
  int FPingStatus = StatusNormal;
};
