/*
 * Tests TTapGuard, one shared instance that ignores presses landing in a widget's area for an
 * interval after Changed is called for that widget. It also cancels a press already under way when
 * Changed comes before that press's release. Taps enter through the window handle, so they follow
 * the real event path to a button covering the whole window. Counting that button's clicks shows
 * which taps got through.
 */
#include "shell/TTapGuard.h"

#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "QtTestApp.h"
#include "shell/TFMXXiButton.h"

namespace {

// A shown window with one button below and a panel over its upper half.
class TapGuard : public TWithQtApp, public ::testing::Test {
protected:
  // TTapGuard is one instance for every test, so each test begins and ends with it reset and at
  // the default interval. Without this, a guard left by one test could swallow taps in the next.
  void SetUp() override {
    TestApp();
    Guard().Reset();
    Guard().SetInterval(TTapGuard::kDefaultIntervalMs);
    Window.resize(300, 300);
    Below = new TFMXXiButton(&Window);
    Below->setGeometry(0, 0, 300, 300);
    // Counts clicks of the button under both tapped points.
    QObject::connect(Below, &TFMXXiButton::clicked, [this] { ++BelowClicks; });
    Panel = new QWidget(&Window);
    Panel->setGeometry(0, 0, 300, 150);
    // The panel is hidden, so taps inside its area still reach Below; only the guard can stop
    // them.
    Panel->hide();
    Window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&Window));
  }
  void TearDown() override {
    Guard().Reset();
    Guard().SetInterval(TTapGuard::kDefaultIntervalMs);
  }

  static TTapGuard& Guard() { return TTapGuard::Instance(); }

  // A finger at a point of the window: press and release enter through the window.
  void Tap(QPoint at) { QTest::mouseClick(Window.windowHandle(), Qt::LeftButton, {}, at); }

  QWidget Window;
  TFMXXiButton* Below = nullptr;
  QWidget* Panel = nullptr;
  int BelowClicks = 0;
  const QPoint InPanel{150, 75};
  const QPoint OutsidePanel{150, 225};
};

TEST_F(TapGuard, PressSoonAfterAPanelIsWithdrawnIsIgnoredThereOnly) {
  Panel->show();
  Panel->hide();
  Guard().Changed(Panel);
  // The guarded area is the panel's 0,0,300,150, which contains 150,75 but not 150,225.
  Tap(InPanel);
  EXPECT_EQ(BelowClicks, 0) << "the tap meant for the panel";
  Tap(OutsidePanel);
  EXPECT_EQ(BelowClicks, 1) << "the rest of the window is not guarded";
}

TEST_F(TapGuard, DoubleTapCountsOnceWhenTheFirstTapChangesTheScreen) {
  // The first click's handler reports a change of the whole window, so the second press of the
  // double click lands in a guarded area.
  QObject::connect(Below, &TFMXXiButton::clicked, [this] { Guard().Changed(&Window); });
  QTest::mouseDClick(Window.windowHandle(), Qt::LeftButton, {}, InPanel);
  EXPECT_EQ(BelowClicks, 1);
}

TEST_F(TapGuard, TapsGoThroughOnceTheIntervalHasPassed) {
  Guard().SetInterval(30);
  Guard().Changed(Panel);
  ASSERT_TRUE(Guard().Guarded(Window.mapToGlobal(InPanel)));
  // Guarded takes global coordinates. The wait polls for up to 2000 ms until the 30 ms guard
  // lapses.
  ASSERT_TRUE(QTest::qWaitFor([this] { return !Guard().Guarded(Window.mapToGlobal(InPanel)); },
                              2000));
  Tap(InPanel);
  EXPECT_EQ(BelowClicks, 1);
}

TEST_F(TapGuard, PressThatBeganBeforeAChangeDoesNotClick) {
  Guard().SetInterval(0);  // only the press under way is concerned
  // The press starts outside the panel, so what stops its click is that it was under way, not the
  // guarded area.
  QTest::mousePress(Window.windowHandle(), Qt::LeftButton, {}, OutsidePanel);
  Guard().Changed(Panel);
  QTest::mouseRelease(Window.windowHandle(), Qt::LeftButton, {}, OutsidePanel);
  EXPECT_EQ(BelowClicks, 0);
  Tap(OutsidePanel);
  EXPECT_EQ(BelowClicks, 1) << "the next press is a tap again";
}

}  // namespace
