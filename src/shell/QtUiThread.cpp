#include "shell/QtUiThread.h"

#include <exception>

#include <QThread>

#include "base/Log.h"

struct TQtUiThread::TPending {
  std::function<void()> work;
  bool started = false;
  bool finished = false;
};

TQtUiThread::TQtUiThread(QObject* context) : FContext(context) {}

TQtUiThread::~TQtUiThread() { BeginShutdown(); }

bool TQtUiThread::IsUiThread() const {
  return FContext && QThread::currentThread() == FContext->thread();
}

bool TQtUiThread::ShuttingDown() const {
  std::lock_guard<std::mutex> guard(FState->lock);
  return FState->shutdown;
}

void TQtUiThread::BeginShutdown() {
  {
    std::lock_guard<std::mutex> guard(FState->lock);
    FState->shutdown = true;
  }
  FState->done.notify_all();
}

bool TQtUiThread::RunAndWait(std::function<void()> work) {
  if (!work) {
    return true;
  }
  if (IsUiThread()) {
    if (ShuttingDown()) {
      return false;
    }
    work();
    return true;
  }
  if (ShuttingDown() || !FContext) {
    return false;
  }
  auto pending = std::make_shared<TPending>();
  pending->work = std::move(work);
  const bool queued = QMetaObject::invokeMethod(
      FContext.data(),
      [state = FState, pending] {
        {
          std::lock_guard<std::mutex> guard(state->lock);
          if (state->shutdown) {
            return;
          }
          pending->started = true;
        }
        // An exception must not escape into the event loop, nor leave the worker waiting.
        try {
          pending->work();
        } catch (const std::exception& e) {
          WriteLog(std::string("Error ") + e.what());
        } catch (...) {
          WriteLog("Error unknown exception");
        }
        {
          std::lock_guard<std::mutex> guard(state->lock);
          pending->finished = true;
        }
        state->done.notify_all();
      },
      Qt::QueuedConnection);
  if (!queued) {
    return false;
  }
  std::unique_lock<std::mutex> lock(FState->lock);
  // Work that has already started when shutdown begins is waited for: it runs on the
  // user-interface thread, which therefore is not waiting for this worker meanwhile.
  FState->done.wait(lock, [&] {
    return pending->finished || (FState->shutdown && !pending->started);
  });
  return pending->finished;
}

void TQtUiThread::Post(std::function<void()> work) {
  if (!work || ShuttingDown() || !FContext) {
    return;
  }
  QMetaObject::invokeMethod(
      FContext.data(),
      [state = FState, w = std::move(work)] {
        {
          std::lock_guard<std::mutex> guard(state->lock);
          if (state->shutdown) {
            return;
          }
        }
        w();
      },
      Qt::QueuedConnection);
}
