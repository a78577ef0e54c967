#pragma once
// What a sports hall's Wi-Fi does to one client's link, as the "link" commands set it: a stall
// (nothing read or written for a while, the socket kept open), latency (every message held for
// a while in each direction, order kept) and chopped writes (one byte per write). The session
// does the socket work; this keeps the state and the timers. Server thread only.

#include <asio.hpp>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

// Actions run in the order they were pushed, each no sooner than its own delay after its push.
class TDelayLine {
 public:
  using TAction = std::function<void()>;

  explicit TDelayLine(const asio::any_io_executor& executor) : FTimer(executor) {}

  // Runs action at once when nothing waits and delay is zero. keepAlive lives until the timer's
  // handler has run.
  void Push(TAction action, std::chrono::milliseconds delay, std::shared_ptr<void> keepAlive);
  // Drops what waits.
  void Clear();
  bool Empty() const { return FActions.empty(); }

 private:
  void Arm(std::shared_ptr<void> keepAlive);
  void RunDue(const std::shared_ptr<void>& keepAlive);

  asio::steady_timer FTimer;
  std::deque<std::pair<std::chrono::steady_clock::time_point, TAction>> FActions;
  bool FArmed = false;
};

class TLinkFaults {
 public:
  struct THooks {
    std::function<void()> StallBegins;  // stop reading and writing the socket
    std::function<void()> StallEnds;    // look at the socket: carry on, or close after a reset
  };

  TLinkFaults(const asio::any_io_executor& executor, THooks hooks);
  // The object the timers' handlers keep alive while they wait (the session holding this).
  void SetOwner(std::weak_ptr<void> owner) { FOwner = std::move(owner); }

  // Stalls the link for ms from now, or extends the stall under way to the later end. Returns
  // the milliseconds left of the stall.
  long long Stall(int ms);
  bool Stalled() const { return FStalled; }

  void SetLatency(int ms) { FLatency = std::chrono::milliseconds(ms); }
  int LatencyMs() const { return static_cast<int>(FLatency.count()); }
  void SetChopped(bool on) { FChopped = on; }
  bool Chopped() const { return FChopped; }

  // What was read (a message, the end of the stream), run after the latency.
  void Received(TDelayLine::TAction handle);
  // What was queued for writing, run after the latency.
  void Queued(TDelayLine::TAction write);

  // The session closed: the stall ends without its hook, what waits is dropped.
  void Cancel();

 private:
  void OnStallTimer();

  THooks FHooks;
  std::weak_ptr<void> FOwner;
  asio::steady_timer FStallTimer;
  std::chrono::steady_clock::time_point FStallEnd;
  bool FStalled = false;
  std::chrono::milliseconds FLatency{0};
  bool FChopped = false;
  TDelayLine FIncoming;
  TDelayLine FOutgoing;
};
