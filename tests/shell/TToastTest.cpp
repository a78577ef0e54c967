/*
 * Tests TToast, which shows each message as its own toast child of a window. Toasts are kept in a
 * per-window list in showing order, stacked with the newest lowest, and removed when their timer
 * fires. The test fires timers by hand and flushes deferred deletions, so it never waits out the
 * two seconds.
 */
#include "shell/TToast.h"

#include "QtTestApp.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

// Emits the timer's timeout signal directly, so its handlers run before this returns.
void Fire(QTimer* timer) {
  ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}

TEST(ToastTest, EachMessageIsAToastOfItsOwnStackedAndRemovedWhenItsTimeIsUp) {
  TestApp();
  QWidget window;
  window.resize(600, 1024);
  window.show();

  TToast* first = TToast::Show(&window, QStringLiteral("Connected to 192.168.1.20:50120"));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Timer()->interval(), 2000);
  EXPECT_TRUE(first->Timer()->isActive());
  EXPECT_TRUE(first->isVisible());
  TToast* second = TToast::Show(&window, QStringLiteral("Wrong password."));
  EXPECT_EQ(TToast::ToastsOf(&window), (QList<TToast*>{first, second}));
  // The newer one below, the two never overlapping, both inside the window.
  EXPECT_LT(first->geometry().bottom(), second->geometry().top());
  EXPECT_TRUE(window.rect().contains(first->geometry()));
  EXPECT_TRUE(window.rect().contains(second->geometry()));
  GrabWidget(window, QStringLiteral("toasts"));

  const QRect secondPlace = second->geometry();
  Fire(second->Timer());
  // Runs pending deferred deletions, so a toast scheduled for deletion is gone before the list and
  // the children are read.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(TToast::ToastsOf(&window), QList<TToast*>{first});
  EXPECT_EQ(window.findChildren<TToast*>().size(), 1);
  // The remaining toast closes the gap.
  EXPECT_EQ(first->geometry().bottom(), secondPlace.bottom());

  Fire(first->Timer());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.findChildren<TToast*>().isEmpty());
  // Without a window no toast is made.
  EXPECT_EQ(TToast::Show(nullptr, QStringLiteral("nowhere")), nullptr);
}

} // namespace
