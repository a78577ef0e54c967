/*
 * Checks how TOVGridRect draws and names a column of cells. The first Progress cells take the fill
 * color, those up to ProgressUpgrade take the upgrade color, and the rest are white, each with a
 * darker outline. The two ';'-separated texts given to SetTestoCelle show in the first two cells.
 * Pictures are grabbed and sampled at known points, and the accessible name is compared for
 * several counts.
 */
#include "shell/TOVGridRect.h"

#include "QtTestApp.h"

#include <gtest/gtest.h>

namespace {

// Counts opaque white pixels inside area with both edges included, since QRect's right and bottom
// are its last column and row.
int WhitePixels(const QImage& image, const QRect& area) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (image.pixel(x, y) == 0xFFFFFFFFu)
        ++count;
  return count;
}

TEST(GridRectTest, FillsUsedThenPendingThenFreeCellsFromTheTopWithTheirTexts) {
  TestApp();
  TOVGridRect grid;
  EXPECT_EQ(grid.size(), QSize(125, 80));
  // Six cells of 50 pixels plus two spare rows, so cell n starts at y 1 + 50n.
  grid.resize(120, 6 * 50 + 2);
  grid.SetFillColor(0xFF1E90FF);
  grid.SetColorUpgrade(0xFF7FFFD4);
  grid.SetMax(6);
  grid.SetProgress(2);
  grid.SetProgressUpgrade(4);
  grid.SetTestoCelle(QStringLiteral("12-3;13-4"));
  const QImage image = GrabWidget(grid, QStringLiteral("grid"));

  const QRgb expected[] = {0xFF1E90FF, 0xFF1E90FF, 0xFF7FFFD4, 0xFF7FFFD4, 0xFFFFFFFF, 0xFFFFFFFF};
  for (int cell = 0; cell < 6; ++cell) {
    const int top = 1 + cell * 50;
    // Left of the text, below the rounded corner.
    EXPECT_EQ(image.pixel(6, top + 25), expected[cell]) << "cell " << cell;
    // The cell's outline, much darker than its fill.
    const auto lightness = [](QRgb pixel) { return qRed(pixel) + qGreen(pixel) + qBlue(pixel); };
    // The cell's top row is its outline. For a white cell the bound is 0.6 × 765 = 459 in summed
    // channels.
    EXPECT_LT(lightness(image.pixel(60, top)), lightness(expected[cell]) * 0.6) << "cell " << cell;
  }
  // White text only in the two cells that have one.
  const auto textArea = [](int cell) { return QRect(20, 1 + cell * 50 + 10, 80, 30); };
  EXPECT_GT(WhitePixels(image, textArea(0)), 20);
  EXPECT_GT(WhitePixels(image, textArea(1)), 20);
  // Cells 2 and 3 are pending cells without text, so no pure white may appear there.
  EXPECT_EQ(WhitePixels(image, textArea(2)), 0);
  EXPECT_EQ(WhitePixels(image, textArea(3)), 0);
}

TEST(GridRectTest, DrawsNothingWithoutCells) {
  TestApp();
  QWidget parent;
  parent.resize(140, 100);
  parent.setAutoFillBackground(true);
  QPalette palette = parent.palette();
  palette.setColor(QPalette::Window, QColor(0xFF, 0, 0xFF));
  parent.setPalette(palette);
  auto* grid = new TOVGridRect(&parent);
  grid->move(10, 10);
  grid->SetProgress(3);
  const QImage image = GrabWidget(parent, QStringLiteral("grid_empty"));
  // Samples every 7 pixels over the grid's default 125 x 80 area placed at 10,10, which ends at x
  // 135 and y 90. Each sample must show the magenta parent, so nothing is painted when SetMax was
  // never called.
  for (int y = 10; y < 90; y += 7)
    for (int x = 10; x < 135; x += 7)
      ASSERT_EQ(image.pixel(x, y), 0xFFFF00FFu) << x << "," << y;
}

struct TNameCase {
  const char* name;
  int max, progress, progressUpgrade;
  const char* accessibleName;
};

// Lets gtest print a case by its name.
void PrintTo(const TNameCase& c, std::ostream* out) { *out << c.name; }

// Pending is ProgressUpgrade minus Progress and is left out unless above zero, as in 2 - 1 = 1 and
// 4 - 2 = 2. Negative counts read as 0.
const TNameCase kNameCases[] = {
    {"NoneUsed", 2, 0, 0, "0 of 2"},
    {"OneUsed", 2, 1, 0, "1 of 2"},
    {"SecondPending", 2, 1, 2, "1 of 2, 1 pending"},
    {"FirstPending", 2, 0, 1, "0 of 2, 1 pending"},
    {"TwoPendingAfterTwoUsed", 6, 2, 4, "2 of 6, 2 pending"},
    {"NegativeCounts", -1, -3, 0, "0 of 0"},
};

class GridRectName : public ::testing::TestWithParam<TNameCase> {};

TEST_P(GridRectName, TellsUsedAndPendingCells) {
  TestApp();
  TOVGridRect grid;
  grid.SetMax(GetParam().max);
  grid.SetProgress(GetParam().progress);
  grid.SetProgressUpgrade(GetParam().progressUpgrade);
  EXPECT_EQ(grid.accessibleName().toStdString(), GetParam().accessibleName);
}

INSTANTIATE_TEST_SUITE_P(GridRectTest, GridRectName, ::testing::ValuesIn(kNameCases),
                         [](const auto& c) { return std::string(c.param.name); });

} // namespace
