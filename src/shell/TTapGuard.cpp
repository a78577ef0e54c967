/*
 * Ignores taps that land where the screen has just changed, through an application-wide event
 * filter that Instance installs once. Changed records the changed area in global coordinates until
 * FIntervalMs have passed, and turns any press already under way into a swallowed one. Press
 * checks each new press against the areas still live. A press inside one is swallowed together
 * with its moves and releases until the final release, touch end or cancel. Reset drops every area
 * and any swallowing.
 */
#include "shell/TTapGuard.h"

#include <algorithm>

#include <QApplication>
#include <QMouseEvent>
#include <QTouchEvent>
#include <QWidget>

#include "base/Log.h"

TTapGuard::TTapGuard() { FClock.start(); }

TTapGuard& TTapGuard::Instance() {
  // Created on first use; when an application exists, it becomes the guard's parent and passes
  // every event through its filter.
  static TTapGuard* guard = [] {
    auto* created = new TTapGuard;
    if (QCoreApplication* app = QCoreApplication::instance()) {
      created->setParent(app);
      app->installEventFilter(created);
    }
    return created;
  }();
  return *guard;
}

void TTapGuard::Changed(const QWidget* area) {
  // A change during a press swallows the rest of that press, so its release does not act on the
  // new content.
  if (FDown) {
    FSwallowing = true;
    FDown = false;
  }
  // With no area or a zero interval, only the running press is affected.
  if (!area || FIntervalMs == 0) {
    return;
  }
  const QRect global(area->mapToGlobal(QPoint(0, 0)), area->size());
  FAreas.push_back(TArea{global, FClock.elapsed() + FIntervalMs});
}

bool TTapGuard::Guarded(const QPoint& globalPosition) {
  const qint64 now = FClock.elapsed();
  // Expired areas are dropped at each check.
  std::erase_if(FAreas, [now](const TArea& area) { return area.Until <= now; });
  return std::any_of(FAreas.begin(), FAreas.end(), [&globalPosition](const TArea& area) {
    return area.Global.contains(globalPosition);
  });
}

void TTapGuard::Reset() {
  FAreas.clear();
  FDown = false;
  FSwallowing = false;
}

bool TTapGuard::Press(const QPoint& globalPosition) {
  if (FSwallowing) {
    return true;
  }
  if (Guarded(globalPosition)) {
    WriteLog("Tap ignored: the screen under it has just changed");
    FSwallowing = true;
    return true;
  }
  FDown = true;
  return false;
}

bool TTapGuard::eventFilter(QObject* watched, QEvent* event) {
  // Every input event reaches a window before the widget under it: judged there once, and a
  // press ignored there never starts a widget's press.
  if (!watched->isWindowType()) {
    return false;
  }
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
      return Press(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    case QEvent::TouchBegin: {
      const auto* touch = static_cast<QTouchEvent*>(event);
      return !touch->points().isEmpty() && Press(touch->points().first().globalPosition().toPoint());
    }
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
      return FSwallowing;
    case QEvent::MouseButtonRelease:
      // A release with buttons still held belongs to a press that goes on; only the last release
      // ends it.
      if (static_cast<QMouseEvent*>(event)->buttons() != Qt::NoButton) {
        return FSwallowing;
      }
      [[fallthrough]];
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
      // The gesture ends here: its state is cleared, and the final event is swallowed when the
      // press was.
      const bool swallowed = FSwallowing;
      FSwallowing = false;
      FDown = false;
      return swallowed;
    }
    default:
      return false;
  }
}
