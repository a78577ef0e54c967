/*
 * Delays a session's received messages and queued writes by a latency, and times its stalls. Each
 * TDelayLine is a queue of actions with due times, run in order by one steady timer. TLinkFaults
 * keeps one line for each direction, both using the current latency, plus a stall timer that calls
 * the owner's hooks when a stall begins and ends. Timer handlers hold a shared pointer locked from
 * FOwner, keeping the owner alive while they wait.
 */
#include "LinkFaults.h"

#include <algorithm>

using TClock = std::chrono::steady_clock;

void TDelayLine::Push(TAction action, std::chrono::milliseconds delay,
                      std::shared_ptr<void> keepAlive) {
  // An action runs at once only when nothing waits, so lowering the latency to 0 still keeps held
  // actions in order.
  if (FActions.empty() && delay.count() <= 0) {
    action();
    return;
  }
  FActions.emplace_back(TClock::now() + delay, std::move(action));
  if (!FArmed) Arm(std::move(keepAlive));
}

void TDelayLine::Clear() {
  FActions.clear();
  FTimer.cancel();
}

void TDelayLine::Arm(std::shared_ptr<void> keepAlive) {
  FArmed = true;
  FTimer.expires_at(FActions.front().first);
  FTimer.async_wait([this, keepAlive](const asio::error_code&) {
    // Also after a cancel: what was pushed since then still waits for its turn.
    FArmed = false;
    RunDue(keepAlive);
  });
}

void TDelayLine::RunDue(const std::shared_ptr<void>& keepAlive) {
  // An action may clear the line (its session closes).
  while (!FActions.empty() && FActions.front().first <= TClock::now()) {
    TAction action = std::move(FActions.front().second);
    FActions.pop_front();
    action();
  }
  // An action may already have re-armed the line through Push; this check avoids a second wait.
  if (!FActions.empty() && !FArmed) Arm(keepAlive);
}

TLinkFaults::TLinkFaults(const asio::any_io_executor& executor, THooks hooks)
    : FHooks(std::move(hooks)), FStallTimer(executor), FIncoming(executor), FOutgoing(executor) {}

long long TLinkFaults::Stall(int ms) {
  const auto end = TClock::now() + std::chrono::milliseconds(ms);
  const bool begins = !FStalled;
  // A shorter stall inside a longer one changes nothing. A longer one moves the end, and
  // expires_at cancels the earlier wait, whose aborted error skips OnStallTimer.
  if (begins || end > FStallEnd) {
    FStallEnd = end;
    FStalled = true;
    FStallTimer.expires_at(FStallEnd);
    FStallTimer.async_wait([this, owner = FOwner.lock()](const asio::error_code& error) {
      if (!error) OnStallTimer();
    });
  }
  if (begins) FHooks.StallBegins();
  // For example, asking 500 ms at 200 ms into a 1000 ms stall returns about 800.
  return std::chrono::duration_cast<std::chrono::milliseconds>(FStallEnd - TClock::now()).count();
}

void TLinkFaults::OnStallTimer() {
  // A timer that fired just before the stall was extended: the later one ends it.
  if (!FStalled || TClock::now() < FStallEnd) return;
  FStalled = false;
  FHooks.StallEnds();
}

void TLinkFaults::Received(TDelayLine::TAction handle) {
  FIncoming.Push(std::move(handle), FLatency, FOwner.lock());
}

void TLinkFaults::Queued(TDelayLine::TAction write) {
  FOutgoing.Push(std::move(write), FLatency, FOwner.lock());
}

void TLinkFaults::Cancel() {
  // Ends a stall without calling StallEnds, so a closing session does not start reading or writing
  // again.
  FStalled = false;
  FStallTimer.cancel();
  FIncoming.Clear();
  FOutgoing.Clear();
}
