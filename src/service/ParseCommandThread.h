#pragma once
// The queue of received lines. Any thread appends; one worker takes the lines one at a time
// in arrival order, runs each through the match service's dispatch on the user-interface
// thread and waits for it, then rests for the pace before the next.
//
// The service's connection events travel the same queue (see SetService): a connection's
// connected event, its lines and its disconnected event are appended by the connection in the
// order they happened, each append returns at once, and the one worker runs them in that
// order. No other road to the user-interface thread can overtake a line.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "base/UiThread.h"

class TFServiceForm;

class TParseCommandThread {
public:
  // The user-interface thread must outlive this object and every worker it started.
  explicit TParseCommandThread(TUiThread& uiThread);
  ~TParseCommandThread();

  TParseCommandThread(const TParseCommandThread&) = delete;
  TParseCommandThread& operator=(const TParseCommandThread&) = delete;

  // Appends a line to the queue; callable from any thread, holds the lock for one append.
  void ParseMessage(const std::string& DataString);

  // Starts the worker once; later calls, and calls after Stop, do nothing.
  void Start();
  // Asks the worker to end and waits for it, except on the user-interface thread while the
  // worker waits there for a line to run: then it returns at once, the line is dropped and the
  // worker ends as soon as the user-interface thread gets to that line. Never deadlocks.
  void Stop();
  bool Started() const;

  // The service whose elaboraComandoRV runs the lines; null drops them with a log line. The
  // service is also given this queue for the work of its connection events, which then runs
  // with the service, between the lines, in the order appended (SetEventQueue).
  void SetService(TFServiceForm* service);

  // Rest after every processed line (the program's pace, 20 ms).
  void SetPace(std::chrono::milliseconds pace);
  std::chrono::milliseconds Pace() const;

  // Lines and events waiting in the queue.
  std::size_t Pending() const;

private:
  struct TShared;

  static void Execute(std::shared_ptr<TShared> shared, TUiThread* uiThread);
  struct TItem;
  static void Append(TShared& shared, TItem item);
  static void RunItem(TShared& shared, const TItem& item);

  TUiThread& FUiThread;
  std::shared_ptr<TShared> FShared;
  std::thread FThread;
};
