#include "shell/QtUiThread.h"

#include <atomic>
#include <thread>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <gtest/gtest.h>

#include "shell/QtTestApp.h"

namespace {

// Runs the event loop of this (the user-interface) thread until done or the deadline.
template <typename Done>
bool ProcessUntil(Done done, int milliseconds = 5000) {
  QDeadlineTimer deadline(milliseconds);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
  return done();
}

TEST(QtUiThread, WorkerWorkRunsOnTheUserInterfaceThreadAndInlineThere) {
  TestApp();
  QObject context;
  TQtUiThread ui(&context);
  EXPECT_TRUE(ui.IsUiThread());
  bool inlineRan = false;
  EXPECT_TRUE(ui.RunAndWait([&] { inlineRan = true; }));
  EXPECT_TRUE(inlineRan);

  std::atomic<bool> onUi{false};
  std::atomic<bool> result{false};
  std::atomic<bool> finished{false};
  std::thread worker([&] {
    result = ui.RunAndWait([&] { onUi = ui.IsUiThread(); });
    finished = true;
  });
  EXPECT_TRUE(ProcessUntil([&] { return finished.load(); }));
  worker.join();
  EXPECT_TRUE(result);
  EXPECT_TRUE(onUi);

  std::atomic<bool> posted{false};
  std::thread poster([&] { ui.Post([&] { posted = true; }); });
  poster.join();
  EXPECT_TRUE(ProcessUntil([&] { return posted.load(); }));
}

TEST(QtUiThread, ShutdownReleasesAWaitingWorkerWithoutRunningItsWork) {
  TestApp();
  QObject context;
  TQtUiThread ui(&context);
  std::atomic<bool> ran{false};
  std::atomic<int> result{-1};
  std::thread worker([&] { result = ui.RunAndWait([&] { ran = true; }) ? 1 : 0; });
  // The user-interface thread does not run its loop: it shuts down and waits for the worker,
  // as the main window does at the end of the run. Whether the worker is already waiting or
  // not yet, it must come back with false.
  ui.BeginShutdown();
  worker.join();
  EXPECT_EQ(result.load(), 0);
  QCoreApplication::processEvents();
  EXPECT_FALSE(ran) << "queued work is dropped once shutdown began";
  EXPECT_FALSE(ui.RunAndWait([] {}));
}

}  // namespace
