/*
 * Puts a TFillRect box over a one-pixel TFillRect line inside a dark parent, grabs the parent, and
 * reads pixels from the image. The checks cover three things: the box's fill reaches its outermost
 * pixels, its rounded corner lets what lies beneath show through, and a stroke color is drawn on
 * those outermost pixels rather than inside them.
 */
#include "shell/TFillRect.h"

#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include "QtTestApp.h"

namespace {

// A rounded box over a dark background with a bright line under its left edge, as a message
// box lies over a screen's outlined button.
class FillRectTest : public ::testing::Test, TWithQtApp {
protected:
  void SetUp() override {
    Background.resize(200, 200);
    Background.setAutoFillBackground(true);
    QPalette dark = Background.palette();
    dark.setColor(QPalette::Window, Qt::black);
    Background.setPalette(dark);
    // Line gets its parent before Box, so Box is the later sibling and is painted over it.
    Line.setParent(&Background);
    Line.setGeometry(40, 0, 1, 200);
    Box.setParent(&Background);
    Box.setGeometry(40, 40, 120, 120);
  }

  QWidget Background;
  TFillRect Line{nullptr, 0xFF0000FF};
  TFillRect Box{nullptr, 0xFFFFFFFF, 14};
};

TEST_F(FillRectTest, FillAloneCoversItsEdgePixelsWhole) {
  const QImage image = GrabWidget(Background, QStringLiteral("fillrect-edge"));
  for (int y : {60, 100, 140}) {
    EXPECT_EQ(image.pixel(40, y), 0xFFFFFFFFu) << "left edge at y " << y;
    // The box starts at x 40 and is 120 wide, so it ends at 159, its last column and row.
    EXPECT_EQ(image.pixel(159, y), 0xFFFFFFFFu) << "right edge at y " << y;
  }
  EXPECT_EQ(image.pixel(100, 40), 0xFFFFFFFFu) << "top edge";
  EXPECT_EQ(image.pixel(100, 159), 0xFFFFFFFFu) << "bottom edge";
  EXPECT_EQ(image.pixel(40, 40) & 0xFFFFFF, 0x0000FFu) << "a rounded corner leaves the line";
}

TEST_F(FillRectTest, OutlineLiesOnTheEdgePixels) {
  Box.SetStrokeColor(0xFFFF0000);
  const QImage image = GrabWidget(Background, QStringLiteral("fillrect-outline"));
  EXPECT_EQ(image.pixel(40, 100), 0xFFFF0000u);
  EXPECT_EQ(image.pixel(41, 100), 0xFFFFFFFFu);
}

}  // namespace
