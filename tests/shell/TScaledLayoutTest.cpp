/*
 * Tests TScaledLayout, which keeps each descendant's design geometry and font and derives them
 * again from that design whenever the layout is resized. The fixture builds two rows of three
 * touching cells and a frame split into two touching halves. It checks at several sizes that
 * shared edges stay shared after rounding, and that returning to 600 x 900 restores the exact
 * design rectangles. Other tests cover fonts scaled by the smaller axis factor, a label's text
 * shrunk to fit its room, widgets added after scaling, and a TOverlay that takes clicks.
 */
#include "shell/TScaledLayout.h"

#include "QtTestApp.h"
#include "shell/TOverlay.h"
#include "shell/TextFit.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Three columns over two rows on a 600 x 900 design, touching each other, plus a nested frame
// whose two halves touch.
class ScaledLayoutTest : public ::testing::TestWithParam<QSize>, TWithQtApp {
protected:
  void SetUp() override {
    TestApp();
    // The design size is 600 x 900. The cells below are set in those coordinates while the layout
    // is at that size.
    Layout = new TScaledLayout(&Window, QSizeF(600, 900));
    Layout->resize(600, 900);
    for (int row = 0; row < 2; ++row)
      for (int column = 0; column < 3; ++column) {
        auto* cell = new QWidget(Layout);
        cell->setGeometry(column * 200, row * 450, 200, 450);
        Cells.push_back(cell);
      }
    Frame = new QWidget(Cells[0]);
    // Frame is 133 wide, split 67 + 66, so its halves meet at an edge that rounding could
    // separate.
    Frame->setGeometry(33, 77, 133, 133);
    Left = new QWidget(Frame);
    Left->setGeometry(0, 0, 67, 133);
    Right = new QWidget(Frame);
    Right->setGeometry(67, 0, 66, 133);
    Window.resize(600, 900);
    Window.show();
  }

  // Gives a widget's rectangle in the layout's coordinates by mapping its origin through every
  // parent in between.
  QRect InLayout(QWidget* widget) const {
    return QRect(widget->mapTo(Layout, QPoint(0, 0)), widget->size());
  }

  QWidget Window;
  TScaledLayout* Layout = nullptr;
  std::vector<QWidget*> Cells;
  QWidget* Frame = nullptr;
  QWidget* Left = nullptr;
  QWidget* Right = nullptr;
};

TEST_P(ScaledLayoutTest, NeighboursStillTouchAfterScaling) {
  const QSize size = GetParam();
  // At 607 wide, the column edges 200 and 400 scale to 202.33 and 404.67 and round to 202 and 405,
  // giving widths 202, 203 and 202 that still meet. Rounding each width alone would give 202 three
  // times and end at 606, failing the last check.
  Layout->resize(size);
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(Cells[row * 3]->x(), 0);
    for (int column = 0; column < 2; ++column)
      EXPECT_EQ(Cells[row * 3 + column]->geometry().right() + 1, Cells[row * 3 + column + 1]->x());
    EXPECT_EQ(Cells[row * 3 + 2]->geometry().right() + 1, size.width());
  }
  for (int column = 0; column < 3; ++column)
    EXPECT_EQ(Cells[column]->geometry().bottom() + 1, Cells[3 + column]->y());
  EXPECT_EQ(Cells[5]->geometry().bottom() + 1, size.height());
  // Inside a child too, in the layout's coordinates.
  EXPECT_EQ(InLayout(Left).right() + 1, InLayout(Right).left());
  EXPECT_EQ(InLayout(Left).left(), InLayout(Frame).left());
  EXPECT_EQ(InLayout(Right).right(), InLayout(Frame).right());
  // Cells[0] sits at 0, so the frame's left in the layout is its own scaled x: 33 × 607 / 600 =
  // 33.39, which rounds to 33.
  EXPECT_EQ(InLayout(Frame).left(), qRound(33 * size.width() / 600.0));
}

TEST_P(ScaledLayoutTest, ScalingIsAlwaysFromTheDesign) {
  Layout->resize(GetParam());
  // An odd size in between would leave rounding errors if each resize scaled the previous
  // geometry. The exact design rectangles at the end show that scaling starts from the design.
  Layout->resize(317, 431);
  Layout->resize(GetParam());
  Layout->resize(600, 900);
  EXPECT_EQ(Cells[4]->geometry(), QRect(200, 450, 200, 450));
  EXPECT_EQ(Frame->geometry(), QRect(33, 77, 133, 133));
  EXPECT_EQ(Right->geometry(), QRect(67, 0, 66, 133));
}

// The design size itself, sizes on both sides of it, and one pixel off in each direction.
const QSize kSizes[] = {{600, 900}, {607, 1040}, {333, 517}, {1201, 1799}, {601, 899}};
INSTANTIATE_TEST_SUITE_P(Sizes, ScaledLayoutTest, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<QSize>& sizeCase) {
                           return "W" + std::to_string(sizeCase.param.width()) + "xH" +
                                  std::to_string(sizeCase.param.height());
                         });

TEST(ScaledLayoutFontTest, FontsScaleByTheSmallerFactorFromPixels) {
  TestApp();
  QWidget window;
  auto* layout = new TScaledLayout(&window, QSizeF(600, 900));
  layout->resize(600, 900);
  // Rooms wide enough for the texts at every size below: only the scale sets their fonts.
  auto* label = new QLabel(QStringLiteral("18 pt"), layout);
  label->setGeometry(0, 0, 300, 100);
  QFont points = label->font();
  points.setPointSizeF(18);
  label->setFont(points);
  auto* plain = new QLabel(QStringLiteral("inherits"), layout);
  plain->setGeometry(0, 100, 300, 100);
  auto* pixels = new QLabel(QStringLiteral("30 px"), layout);
  pixels->setGeometry(0, 200, 300, 100);
  QFont pixelFont = pixels->font();
  pixelFont.setPixelSize(30);
  pixels->setFont(pixelFont);
  window.show();

  const qreal dpi = layout->logicalDpiY();
  // The 18 pt label's design size in pixels at this screen's dpi; at 96 dpi it is 24.
  const qreal designPixels = 18 * dpi / 72;
  layout->resize(1200, 900); // x 2, y 1: fonts follow the smaller factor
  EXPECT_EQ(label->font().pixelSize(), qRound(designPixels));
  // Pixel-sized fonts scale too. The factor here is 1, so 30 stays 30; at 0.5 below it becomes 15.
  EXPECT_EQ(pixels->font().pixelSize(), 30);
  layout->resize(300, 1800); // x 0.5
  EXPECT_EQ(label->font().pixelSize(), qRound(designPixels * 0.5));
  EXPECT_EQ(pixels->font().pixelSize(), 15);
  const QFont appFont = QApplication::font(layout);
  // The label without a font of its own scales the application font. That font's pixel size is
  // used when it has one; otherwise its point size is turned into pixels.
  const qreal appPixels = appFont.pixelSize() > 0 ? appFont.pixelSize() : appFont.pointSizeF() * dpi / 72;
  EXPECT_EQ(plain->font().pixelSize(), qRound(appPixels * 0.5));

  // A font size changed later by code is a design size.
  TScaledLayout::SetFontPixelSize(pixels, 40);
  // Set while the scale is 0.5, so 40 is shown as 20 and comes back as 40 at the design size.
  EXPECT_EQ(pixels->font().pixelSize(), 20);
  layout->resize(600, 900);
  EXPECT_EQ(pixels->font().pixelSize(), 40);
}

TEST(ScaledLayoutFontTest, ALabelsTextTooLongForItsRoomIsDrawnSmallerUntilItFitsAgain) {
  TestApp();
  QWidget window;
  auto* layout = new TScaledLayout(&window, QSizeF(600, 900));
  layout->resize(600, 900);
  auto* label = new QLabel(QStringLiteral("SUB"), layout);
  label->setGeometry(0, 0, 200, 40);
  QFont font = label->font();
  font.setPixelSize(30);
  label->setFont(font);
  window.show();
  layout->resize(900, 1350);  // x 1.5
  // 30 px × 1.5.
  EXPECT_EQ(label->font().pixelSize(), 45);

  // At 1.5 the label's room is 300 x 60 pixels, and this text at 45 px must not fit there for the
  // next check to hold.
  label->setText(QStringLiteral("SOSTITUZIONE RICHIESTA"));
  // Grabbing paints the window, so the font is read after the label has been painted with its new
  // text.
  GrabWidget(window, QStringLiteral("layout_label_fit"));
  EXPECT_LT(label->font().pixelSize(), 45);
  EXPECT_TRUE(TextFits(label->font(), LabelTextRoom(label), LabelTextFlags(label), label->text()));

  label->setText(QStringLiteral("SUB"));
  GrabWidget(window, QStringLiteral("layout_label_fit"));
  // Once the short text fits again, the label returns to its scaled 45 px instead of keeping the
  // shrunk size.
  EXPECT_EQ(label->font().pixelSize(), 45);
}

TEST(ScaledLayoutLateChildTest, WidgetAddedAfterScalingIsScaledFromItsOwnDesign) {
  TestApp();
  QWidget window;
  auto* layout = new TScaledLayout(&window, QSizeF(600, 900));
  layout->resize(600, 900);
  auto* box = new QWidget(layout);
  box->setGeometry(100, 100, 400, 400);
  QFont boxFont = box->font();
  boxFont.setPixelSize(20);
  box->setFont(boxFont);
  window.show();
  layout->resize(300, 450);
  // At half scale, 100,100,400,400 becomes 50,50,200,200.
  ASSERT_EQ(box->geometry(), QRect(50, 50, 200, 200));

  // Created now, placed in design coordinates; it copies the scaled font of its parent and
  // only makes it bold.
  auto* late = new QLabel(QStringLiteral("late"), box);
  late->setGeometry(200, 0, 200, 100);
  QFont lateFont = late->font();
  lateFont.setBold(true);
  late->setFont(lateFont);
  late->show();
  // 200,0,200,100 is read in design units and halved.
  EXPECT_EQ(late->geometry(), QRect(100, 0, 100, 50));
  EXPECT_EQ(late->font().pixelSize(), 10);
  EXPECT_TRUE(late->font().bold());

  // PlaceAt takes a design rectangle even while the layout is scaled, and keeps it as the new
  // design: back at 600 x 900 the label has exactly that rectangle.
  TScaledLayout::PlaceAt(late, QRectF(0, 200, 400, 200));
  EXPECT_EQ(late->geometry(), QRect(0, 100, 200, 100));
  layout->resize(600, 900);
  EXPECT_EQ(late->geometry(), QRect(0, 200, 400, 200));
  // The label's 10 px font, copied from the scaled parent, counts as a 20 px design font, so it
  // doubles with the layout.
  EXPECT_EQ(late->font().pixelSize(), 20);
}

TEST(OverlayTest, ComesInFrontAndTakesTheClicksMeantForWhatLiesBeneath) {
  TestApp();
  QWidget window;
  window.resize(300, 400);
  auto* overlay = new TOverlay(&window);
  // The geometry checks before and after the resize to 320 x 480 show that the overlay covers the
  // window and follows it.
  overlay->SetFillParent(true);
  overlay->hide();
  auto* beneath = new QWidget(&window);
  beneath->setGeometry(50, 50, 100, 100);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  overlay->ShowInFront();
  EXPECT_EQ(overlay->geometry(), window.rect());
  // beneath was created after the overlay, so finding the overlay here shows ShowInFront raised it
  // above its later sibling.
  EXPECT_EQ(window.childAt(100, 100), overlay);
  // Black at 0.6 over the window's background.
  const QRgb background = window.palette().color(QPalette::Window).rgb();
  const QImage image = GrabWidget(window, QStringLiteral("overlay"));
  // Black at 0.6 opacity leaves 0.4 of each background channel. Red is allowed 3 levels for
  // rounding.
  EXPECT_NEAR(qRed(image.pixel(10, 10)), qRed(background) * 0.4, 3);
  window.resize(320, 480);
  EXPECT_EQ(overlay->geometry(), window.rect());

  // A real click through the window system lands on the overlay, not on the widget beneath.
  struct TClickCounter : QObject {
    int Presses = 0;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::MouseButtonPress)
        ++Presses;
      // Returning false lets the press go on to beneath, so the counter only observes.
      return false;
    }
  } counter;
  beneath->installEventFilter(&counter);
  // Sent to the window handle, so Qt's own hit testing chooses the widget that receives it.
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_EQ(counter.Presses, 0);
  overlay->hide();
  QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 100));
  // With the overlay hidden, the same click reaches beneath.
  EXPECT_EQ(counter.Presses, 1);
}

} // namespace
