/*
 * Tracks when a sign of life was last requested or received and whether an answer is awaited. The
 * worker polls every PollInterval, requests one on demand or after PingInterval of silence, and
 * reports StatusNoAnswer once an awaited answer is overdue. PingReceived clears the wait and
 * restarts the silence clock. After a no-answer report, checking stops until
 * SetPingStatus(StatusNormal).
 */
#include "connection/TCPPingThread.h"

#include <ctime>
#include <utility>

#include "base/DateTimeText.h"

namespace {

long long MillisecondsSince(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - since)
      .count();
}

}  // namespace

void TTCPPingThread::PingReceived(const std::string& /*PingData*/) {
  long long elapsed = 0;
  {
    std::lock_guard lock(FCritSectPing);
    elapsed = MillisecondsSince(FLastPingSent);
    FWaitLastPing = false;
    FLastPingSent = Clock::now();
    FLastPingSentTime = std::chrono::system_clock::now();
  }
  // Elapsed is taken before the clock restarts, so normal is reported only when the line came
  // within PingWarningInterval of the last request or line.
  if (elapsed < FPingWarningInteval && OnPingStatus) OnPingStatus(StatusNormal, "");
}

void TTCPPingThread::SetPingStatus(int PingStatus) {
  if (PingStatus == StatusNormal) {
    std::lock_guard lock(FCritSectPing);
    FLastPingSent = Clock::now();
    FLastPingSentTime = std::chrono::system_clock::now();
    FWaitLastPing = false;
  }
  std::lock_guard lock(FCritSectPingStatus);
  FPingStatus = PingStatus;
}

void TTCPPingThread::RequestSignOfLife() {
  std::lock_guard lock(FCritSectPing);
  FAskNow = true;
}

void TTCPPingThread::Execute() {
  {
    std::lock_guard lock(FCritSectPing);
    FLastPingSent = Clock::now();
    FLastPingSentTime = std::chrono::system_clock::now();
    FWaitLastPing = false;
  }
  while (Pause(PollInterval)) {
    {
      std::lock_guard lock(FCritSectPingStatus);
      if (FPingStatus != StatusNormal) continue;
    }
    bool waiting = false;
    bool askNow = false;
    long long elapsed = 0;
    std::chrono::system_clock::time_point lastPingSentTime;
    {
      std::lock_guard lock(FCritSectPing);
      waiting = FWaitLastPing;
      // The on-demand flag is consumed even while an answer is awaited, so a RequestSignOfLife
      // made then is dropped.
      askNow = std::exchange(FAskNow, false);
      elapsed = MillisecondsSince(FLastPingSent);
      lastPingSentTime = FLastPingSentTime;
    }

    // Example: with PingWarningInterval 2000, a request unanswered for 2100 ms reports status 10
    // once, since that status then halts further checks.
    if (waiting && elapsed > FPingWarningInteval) {
      {
        std::lock_guard lock(FCritSectPingStatus);
        FPingStatus = StatusNoAnswer;
      }
      if (OnPingStatus) {
        OnPingStatus(StatusNoAnswer, "delay = " + std::to_string(elapsed) + " last ping received on " +
                                         DateTimeText(std::chrono::system_clock::to_time_t(lastPingSentTime)));
      }
    }

    // A new request goes out only when none is awaited, on demand or after more than PingInterval
    // since the last request or line.
    if (!waiting && (askNow || elapsed > FPingInterval) && OnPingRequest) {
      // Waiting starts before the request goes out: an answer that comes back at once must
      // find it set, or it would be cleared first and then stay set for good.
      {
        std::lock_guard lock(FCritSectPing);
        FWaitLastPing = true;
        FLastPingSent = Clock::now();
        FLastPingSentTime = std::chrono::system_clock::now();
      }
      OnPingRequest();
    }
  }
}
