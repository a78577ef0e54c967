#include "shell/QtUiThread.h"

#include <exception>

#include <QThread>

#include "base/Log.h"

TQtUiThread::TQtUiThread(QObject* context) {
  setObjectName(QStringLiteral("UiThread"));
  if (context) {
    moveToThread(context->thread());
  }
}

TQtUiThread::~TQtUiThread() { BeginShutdown(); }

bool TQtUiThread::IsUiThread() const { return QThread::currentThread() == thread(); }

bool TQtUiThread::ShuttingDown() const {
  std::lock_guard<std::mutex> guard(FLock);
  return FShutdown;
}

void TQtUiThread::BeginShutdown() {
  {
    std::lock_guard<std::mutex> guard(FLock);
    FShutdown = true;
    FQueue.clear();
  }
  FDone.notify_all();
}

bool TQtUiThread::Queue(const std::shared_ptr<TItem>& item) {
  {
    std::lock_guard<std::mutex> guard(FLock);
    if (FShutdown) {
      return false;
    }
    FQueue.push_back(item);
  }
  // By name: the call carries no data of its own; the work travels through FQueue.
  return QMetaObject::invokeMethod(this, "Drain", Qt::QueuedConnection);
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
  auto item = std::make_shared<TItem>();
  item->Work = std::move(work);
  item->Waited = true;
  if (!Queue(item)) {
    return false;
  }
  std::unique_lock<std::mutex> lock(FLock);
  // Work that has already started when shutdown begins is waited for: it runs on the
  // user-interface thread, which therefore is not waiting for this worker meanwhile.
  FDone.wait(lock, [&] { return item->Finished || (FShutdown && !item->Started); });
  return item->Finished;
}

void TQtUiThread::Post(std::function<void()> work) {
  if (!work) {
    return;
  }
  auto item = std::make_shared<TItem>();
  item->Work = std::move(work);
  Queue(item);
}

void TQtUiThread::Drain() {
  while (true) {
    std::shared_ptr<TItem> item;
    {
      std::lock_guard<std::mutex> guard(FLock);
      if (FShutdown || FQueue.empty()) {
        return;
      }
      item = FQueue.front();
      FQueue.pop_front();
      item->Started = true;
    }
    // An exception must not escape into the event loop, nor leave a worker waiting.
    try {
      item->Work();
    } catch (const std::exception& e) {
      WriteLog(std::string("Error ") + e.what());
    } catch (...) {
      WriteLog("Error unknown exception");
    }
    {
      std::lock_guard<std::mutex> guard(FLock);
      item->Finished = true;
    }
    if (item->Waited) {
      FDone.notify_all();
    }
  }
}
