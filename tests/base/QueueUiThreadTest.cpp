/*
 * Checks TQueueUiThread, a queue that runs work on its own thread. Post queues work without
 * waiting, RunAndWait blocks until the work has run or was refused, and Stop refuses new work and
 * drops queued work. The tests cover order, inline nesting, exceptions, shutdown while a worker is
 * blocked, and stopping from inside the loop.
 */
#include "base/QueueUiThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "base/TempFolder.h"
#include "WaitFor.h"

namespace {

using namespace std::chrono_literals;

TEST(QueueUiThreadTest, RunsWorkInOrderOnItsOwnThread) {
  TQueueUiThread ui;
  EXPECT_FALSE(ui.IsUiThread());

  std::vector<int> order;  // touched only on the user-interface thread
  std::atomic<bool> allOnUiThread{true};
  for (int i = 0; i < 100; ++i)
    ui.Post([&, i] {
      order.push_back(i);
      if (!ui.IsUiThread()) allOnUiThread = false;
    });
  std::thread::id ranOn;
  // The queue runs work in order, so this call returning true means all 100 posted items have
  // already run, which makes order safe to read without a lock.
  ASSERT_TRUE(ui.RunAndWait([&] { ranOn = std::this_thread::get_id(); }));

  EXPECT_NE(ranOn, std::this_thread::get_id());
  EXPECT_TRUE(allOnUiThread);
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST(QueueUiThreadTest, RunAndWaitOnTheUiThreadRunsInline) {
  TQueueUiThread ui;
  bool innerRan = false;
  bool innerResult = false;
  ASSERT_TRUE(ui.RunAndWait([&] {
    // On the user-interface thread, RunAndWait runs the work at once; queuing it would make this
    // thread wait for itself.
    innerResult = ui.RunAndWait([&] { innerRan = true; });
    EXPECT_TRUE(innerRan);  // before the outer work goes on
  }));
  EXPECT_TRUE(innerResult);
}

TEST(QueueUiThreadTest, NoWorkIsTakenAfterStop) {
  TQueueUiThread ui;
  ui.Stop();
  bool ran = false;
  EXPECT_FALSE(ui.RunAndWait([&] { ran = true; }));
  ui.Post([&] { ran = true; });
  ui.Stop();  // again: harmless
  EXPECT_FALSE(ran);
}

TEST(QueueUiThreadTest, ExceptionOfWaitedWorkReachesTheCaller) {
  TQueueUiThread ui;
  // The exception is rethrown in the caller, and the loop still accepts work afterwards.
  EXPECT_THROW(ui.RunAndWait([] { throw std::runtime_error("bad"); }), std::runtime_error);
  EXPECT_TRUE(ui.RunAndWait([] {}));
}

TEST(QueueUiThreadTest, ExceptionOfPostedWorkIsLoggedAndTheLoopGoesOn) {
  TTempFolder folder;
  LogPath = folder.Path().string();
  {
    TQueueUiThread ui;
    ui.Post([] { throw std::runtime_error("posted failure"); });
    EXPECT_TRUE(ui.RunAndWait([] {}));
  }
  LogPath.clear();
  // A posted exception is logged as "Error " followed by its message.
  EXPECT_NE(ReadFileText(folder.Path() / "Application.log").find("Error posted failure\r\n"), std::string::npos);
}

// The shutdown that deadlocks with a naive executor: the user-interface thread waits for a
// worker that waits in RunAndWait for the user-interface thread.
TEST(QueueUiThreadTest, StopReleasesAWorkerWaitingOnABusyUiThread) {
  TQueueUiThread ui;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> busy{false};
  ui.Post([&] {
    busy = true;
    released.wait();
  });
  ASSERT_TRUE(WaitFor([&] { return busy.load(); }));

  std::atomic<bool> waitedWorkRan{false};
  std::atomic<bool> postedWorkRan{false};
  std::promise<bool> workerResult;
  std::thread worker([&] { workerResult.set_value(ui.RunAndWait([&] { waitedWorkRan = true; })); });
  ui.Post([&] { postedWorkRan = true; });
  // The waited work and the posted work are both queued behind the busy work.
  ASSERT_TRUE(WaitFor([&] { return ui.QueuedCount() == 2; }));

  // Stop gets its own thread, so the main thread can check the worker's result while the busy work
  // still holds the loop.
  std::thread stopper([&] { ui.Stop(); });
  std::future<bool> result = workerResult.get_future();
  // The worker must get false while the first work is still blocked; only after that is the busy
  // work released.
  ASSERT_EQ(result.wait_for(10s), std::future_status::ready);  // before the busy work ends
  EXPECT_FALSE(result.get());
  worker.join();

  release.set_value();
  stopper.join();
  EXPECT_FALSE(waitedWorkRan);
  EXPECT_FALSE(postedWorkRan);
}

TEST(QueueUiThreadTest, StopFromTheUiThreadEndsTheLoopAfterThatWork) {
  auto ui = std::make_unique<TQueueUiThread>();
  bool laterRan = false;
  ASSERT_TRUE(ui->RunAndWait([&] {
    // After Stop, the running work finishes, but later Post and RunAndWait calls, even from the
    // loop's own thread, are refused.
    ui->Stop();
    ui->Post([&] { laterRan = true; });
    EXPECT_FALSE(ui->RunAndWait([&] { laterRan = true; }));
  }));
  EXPECT_FALSE(ui->RunAndWait([&] { laterRan = true; }));
  ui.reset();  // joins
  EXPECT_FALSE(laterRan);
}

TEST(QueueUiThreadTest, ManyWorkersWhileStopping) {
  TQueueUiThread ui;
  long counter = 0;  // touched only on the user-interface thread
  std::atomic<long> accepted{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&] {
      for (int i = 0; i < 300; ++i) {
        if (ui.RunAndWait([&] { ++counter; })) ++accepted;
        ui.Post([&] { ++counter; });
      }
    });
  ASSERT_TRUE(WaitFor([&] { return accepted.load() >= 100; }));
  ui.Stop();
  for (std::thread& worker : workers) worker.join();

  // Every accepted RunAndWait ran; posted work ran or was discarded, never ran twice.
  EXPECT_GE(counter, accepted.load());
  // Each worker iteration posts at most once per accepted call before Stop; counter lies between
  // accepted and twice accepted.
  EXPECT_LE(counter, 2 * accepted.load());
}

}  // namespace
