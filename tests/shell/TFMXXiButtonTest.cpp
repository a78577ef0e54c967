/*
 * Checks the custom button widget by driving it with synthetic mouse events, accessibility actions
 * and setters, then inspecting grabbed images of what it paints. RowRuns scans a grab for pixels
 * close to one colour and merges adjacent matching rows into runs with their horizontal extent, so
 * tests can count caption lines, measure a drawn picture and check placement. The ButtonTest
 * fixture gives each of its tests a white body, white border and black caption, so that only
 * caption pixels are dark. The tests cover defaults, clicking, disabled colours, caption splitting
 * and shrinking, picture scaling, the selection outline, screen-reader access, and the
 * Chinese-sample flag set across a window's buttons.
 */
#include "shell/TFMXXiButton.h"

#include "QtTestApp.h"
#include "base/Translate.h"
#include "shell/AccessibleButton.h"
#include "shell/SpecialLangButtons.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFontMetricsF>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Rows [first, last] that hold at least one pixel of colour, grouped in runs of adjacent rows.
struct TRowRun {
  int First = 0;
  int Last = 0;
  // Leftmost and rightmost matching column seen on any row of the run, not just the first row.
  int MinX = 0;
  int MaxX = 0;
};

// Works row by row, and a row with no matching pixel ends the current run, so two caption lines
// separated by blank rows give two runs. Example: matches on rows 3, 4 and 7 give runs {3, 4} and
// {7, 7}.
std::vector<TRowRun> RowRuns(const QImage& image, QRgb colour, int tolerance = 40) {
  std::vector<TRowRun> runs;
  // A pixel matches when each of red, green and blue differs from the colour by at most the
  // tolerance; alpha is not compared.
  auto near = [&](QRgb pixel) {
    return std::abs(qRed(pixel) - qRed(colour)) <= tolerance &&
           std::abs(qGreen(pixel) - qGreen(colour)) <= tolerance &&
           std::abs(qBlue(pixel) - qBlue(colour)) <= tolerance;
  };
  for (int y = 0; y < image.height(); ++y) {
    // Starts with an empty range (minX past the right edge, maxX below zero) so the first match
    // sets both; maxX stays negative on a row with no match.
    int minX = image.width();
    int maxX = -1;
    for (int x = 0; x < image.width(); ++x)
      if (near(image.pixel(x, y))) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
    if (maxX < 0)
      continue;
    // The last run is extended only if it ended on the row just above; otherwise unmatched rows
    // lie between and a new run starts.
    if (!runs.empty() && runs.back().Last == y - 1) {
      runs.back().Last = y;
      runs.back().MinX = std::min(runs.back().MinX, minX);
      runs.back().MaxX = std::max(runs.back().MaxX, maxX);
    } else {
      runs.push_back({y, y, minX, maxX});
    }
  }
  return runs;
}

class ButtonTest : public ::testing::Test, TWithQtApp {
protected:
  void SetUp() override {
    TestApp();
    // A black caption on a white body, so that the caption's pixels are easy to find.
    Button.SetColorDark(0xFFFFFFFF);
    Button.SetColorLight(0xFFFFFFFF);
    Button.SetColorText(0xFF000000);
    // The border is white as well, so the outline adds no dark pixels that RowRuns would take for
    // caption rows.
    Button.SetColorBorder(0xFFFFFFFF);
  }

  TFMXXiButton Button;
};

TEST_F(ButtonTest, StartsWithItsDocumentedDefaults) {
  // A separate button, because the fixture's Button already had its colours replaced in SetUp.
  TFMXXiButton fresh;
  EXPECT_EQ(fresh.size(), QSize(75, 25));
  EXPECT_EQ(fresh.State(), bsNormal);
  EXPECT_EQ(fresh.SizeTesto(), -1);
  EXPECT_TRUE(fresh.RoundRect());
  EXPECT_EQ(fresh.ColorDark(), 0xFFF0F8FFu);
  EXPECT_EQ(fresh.ColorLight(), 0xFF5F9EA0u);
  EXPECT_EQ(fresh.DownColorDark(), 0u);
  EXPECT_EQ(fresh.DisabledColorBorder(), 0xFF00008Bu);
  EXPECT_EQ(fresh.ColorSelected(), 0xFFFFFF00u);
  EXPECT_EQ(fresh.TextHorizontalAlignment(), thCenter);
  EXPECT_EQ(fresh.TextVerticalAlignment(), tvCenter);
  EXPECT_EQ(fresh.PictureVerticalAlignment(), paTop);
  EXPECT_EQ(fresh.HorizontalPictureAlignment(), phLeft);
  EXPECT_EQ(fresh.TextStyle(), fsBold);
  // Colours by index; 13 is not used.
  fresh.SetColor(6, 0xFF123456);
  EXPECT_EQ(fresh.DownColorLight(), 0xFF123456u);
  // Writing the unused index is ignored, and reading it back gives 0.
  fresh.SetColor(13, 0xFF654321);
  EXPECT_EQ(fresh.Color(13), 0u);
}

TEST_F(ButtonTest, PressAndReleaseChangeStateAndClickOnlyInside) {
  Button.resize(100, 40);
  QSignalSpy clicks(&Button, &TFMXXiButton::clicked);
  QTest::mousePress(&Button, Qt::LeftButton, {}, QPoint(50, 20));
  EXPECT_EQ(Button.State(), bsDown);
  QTest::mouseRelease(&Button, Qt::LeftButton, {}, QPoint(50, 20));
  EXPECT_EQ(Button.State(), bsNormal);
  EXPECT_EQ(clicks.count(), 1);

  // x = 150 lies outside the 100-pixel-wide button, so the release below must not add a click.
  QTest::mousePress(&Button, Qt::LeftButton, {}, QPoint(50, 20));
  QTest::mouseRelease(&Button, Qt::LeftButton, {}, QPoint(150, 20));
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ButtonTest, DisabledButtonDrawsDisabledColoursWhilePressed) {
  Button.resize(100, 40);
  // Distinct down and disabled colours, so the sampled pixel shows which colour set was painted.
  Button.SetDownColorDark(0xFF00FF00);
  Button.SetDisabledColorDark(0xFFFF0000);
  QTest::mousePress(&Button, Qt::LeftButton, {}, QPoint(50, 20));
  ASSERT_EQ(Button.State(), bsDown);
  // Lower half, away from the gloss band and the outline.
  EXPECT_EQ(GrabWidget(Button, QStringLiteral("button_pressed")).pixel(50, 30), 0xFF00FF00u);

  // Disabling while held keeps the down state, but painting switches to the disabled colour.
  Button.setEnabled(false);
  EXPECT_EQ(Button.State(), bsDown);
  EXPECT_EQ(GrabWidget(Button, QStringLiteral("button_disabled_pressed")).pixel(50, 30), 0xFFFF0000u);
}

TEST_F(ButtonTest, WideTwoWordCaptionIsSplitAtTheFirstBlank) {
  // At pixel size 40 the caption is split at its first blank into "WWWWW" and "I M", which RowRuns
  // sees as two runs of dark rows.
  Button.resize(160, 120);
  Button.SetSizeTesto(40);
  Button.SetText(QStringLiteral("WWWWW I M"));
  const auto runs = RowRuns(GrabWidget(Button, QStringLiteral("button_two_lines")), 0xFF000000);
  ASSERT_EQ(runs.size(), 2u);
  // The wide first word above the narrow rest.
  EXPECT_GT(runs[0].MaxX - runs[0].MinX, 2 * (runs[1].MaxX - runs[1].MinX));
  // Centred vertically as a block.
  EXPECT_NEAR((runs[0].First + runs[1].Last) / 2.0, 60, 8);
}

// With no blank to break at, the font drops below the requested 30 until the single line lies
// between x = 1 and x = 98 of the 100-pixel button, while still spanning at least 80 pixels.
TEST_F(ButtonTest, CaptionWithoutBlankStaysOnOneLineAndShrinksInsideTheButton) {
  Button.resize(100, 60);
  Button.SetSizeTesto(30);
  Button.SetText(QStringLiteral("WWWWWWWW"));
  EXPECT_LT(Button.CaptionFontSize(), 30);
  const auto runs = RowRuns(GrabWidget(Button, QStringLiteral("button_overflow")), 0xFF000000);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_GE(runs[0].MinX, 1);
  EXPECT_LE(runs[0].MaxX, 98);
  EXPECT_GE(runs[0].MaxX - runs[0].MinX, 80);
}

// A fixed size of 18 is kept at width 200 but reduced at width 100. With the automatic size (-1)
// the chosen size is the largest at which the sample fits: the sample at that size fits in 100
// pixels and at one pixel more does not.
TEST_F(ButtonTest, FixedCaptionSizeIsKeptWhereItFitsAndAutomaticSizeShrinksUntilTheSampleFits) {
  Button.resize(200, 40);
  Button.SetText(QStringLiteral("Substitution"));
  Button.SetSizeTesto(18);
  EXPECT_EQ(Button.CaptionFontSize(), 18);
  // A fixed size that the caption would overflow is made smaller.
  Button.resize(100, 40);
  EXPECT_LT(Button.CaptionFontSize(), 18);
  for (const TPaintedText& text : Button.PaintedTexts())
    EXPECT_TRUE(PaintedTextFits(text)) << text.Text.toStdString();

  Button.SetSizeTesto(-1);
  const qreal size = Button.CaptionFontSize();
  // The automatic size also stays below 70% of the 40-pixel height, i.e. below 28.
  ASSERT_LT(size, 40 * 0.7);
  // Width of twelve copies of a sample character in the button's font, bold, at the rounded pixel
  // size.
  auto sampleWidth = [&](qreal pixels, QChar sample) {
    QFont font = Button.font();
    font.setBold(true);
    font.setPixelSize(qRound(pixels));
    return QFontMetricsF(font, &Button).horizontalAdvance(QString(12, sample));
  };
  EXPECT_LE(sampleWidth(size, QLatin1Char('W')), 100);
  EXPECT_GT(sampleWidth(size + 1, QLatin1Char('W')), 100);

  // In Chinese the caption is measured with a CJK character.
  Button.SetIsSpecialLang(true);
  const qreal cjkSize = Button.CaptionFontSize();
  EXPECT_LE(sampleWidth(cjkSize, QChar(0x9996)), 100);
  EXPECT_GT(sampleWidth(cjkSize + 1, QChar(0x9996)), 100);
}

// A 200x40 picture in a 100x60 button is scaled to 90% of the width, 90 pixels; keeping 200:40
// gives 18 pixels high, and it sits about 5 pixels in from the left and from the top.
TEST_F(ButtonTest, PictureWiderThanTheButtonIsDrawnAtNinetyPercent) {
  Button.resize(100, 60);
  QImage picture(200, 40, QImage::Format_ARGB32);
  picture.fill(0xFFFF0000);
  Button.SetPicture(picture);
  // Tolerance 10 so that only the picture's own fill colour counts, not blended edge pixels.
  const auto runs = RowRuns(GrabWidget(Button, QStringLiteral("button_picture")), 0xFFFF0000, 10);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_NEAR(runs[0].MaxX - runs[0].MinX + 1, 90, 1);
  EXPECT_NEAR(runs[0].Last - runs[0].First + 1, 18, 1);
  EXPECT_NEAR(runs[0].MinX, 5, 1);
  EXPECT_NEAR(runs[0].First, 5, 1);
}

TEST_F(ButtonTest, SelectionOutlineIsDrawnInsideTheEdge) {
  // The selection colour appears at x = 1 on the left edge and at y = 38 near the bottom, while an
  // inner pixel at y = 30 keeps the white body.
  Button.resize(100, 40);
  Button.SetSelected(true);
  const QImage image = GrabWidget(Button, QStringLiteral("button_selected"));
  EXPECT_EQ(image.pixel(1, 20), 0xFFFFFF00u);
  EXPECT_EQ(image.pixel(50, 38), 0xFFFFFF00u);
  EXPECT_EQ(image.pixel(50, 30), 0xFFFFFFFFu);
}

TEST_F(ButtonTest, ScreenReaderSeesAPushButtonNamedByItsLabelsThatPressesIt) {
  // Installs the accessibility support before the button's interface is queried; the name then
  // joins the left text and the caption with a blank.
  InstallAccessibleControls();
  Button.SetText(QStringLiteral("TIME OUT"));
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&Button);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->role(), QAccessible::Button);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("TIME OUT"));
  Button.SetLeftText(QStringLiteral("P1"));
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("P1 TIME OUT"));

  QAccessibleActionInterface* actions = accessible->actionInterface();
  ASSERT_NE(actions, nullptr);
  QSignalSpy clicks(&Button, &TFMXXiButton::clicked);
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicks.count(), 1);

  // Disabled, the button lists no actions and a press action emits nothing, so the count stays 1.
  Button.setEnabled(false);
  EXPECT_TRUE(actions->actionNames().isEmpty());
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicks.count(), 1);
}

} // namespace

namespace {

// Italian leaves the flag off; Chinese sets it both on a direct child of the window and on a
// button inside an intermediate plain widget, so the walk reaches nested buttons. English is
// activated again at the end so later tests do not run in Chinese.
TEST(SpecialLangButtonsTest, OnlyChineseGivesAWindowsButtonsTheCjkSample) {
  TestApp();
  InstallSpecialLangButtons();
  QWidget window;
  // Children are parented to window and deleted with it.
  auto* inner = new QWidget(&window);
  auto* first = new TFMXXiButton(&window);
  auto* nested = new TFMXXiButton(inner);

  ActivateLanguage(TLanguage::Italian);
  SetSpecialLangButtons(static_cast<QWidget*>(&window));
  EXPECT_FALSE(first->isSpecialLang());

  ActivateLanguage(TLanguage::Chinese);
  SetSpecialLangButtons(static_cast<QWidget*>(&window));
  EXPECT_TRUE(first->isSpecialLang());
  EXPECT_TRUE(nested->isSpecialLang());
  ActivateLanguage(TLanguage::English);
}

} // namespace
