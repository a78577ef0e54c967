/*
 * Tests TDisplay, the scoreboard widget, for its spoken summary, the rule that turns a counter
 * red, and the pixels it paints for the counters, set box, serve caption and score circles. The
 * DisplayTest fixture sizes each display to 600 x 400 on a white fill, so painted regions fall at
 * the fixed coordinates the tests probe. Grab returns a picture of the widget under a name
 * prefixed with "display-". Each drawing test sets texts first, then grabs, then counts coloured
 * pixels in the expected cell with CountColour, so a colour drawn in the wrong cell shows up as a
 * count mismatch.
 */
#include "court/TDisplay.h"

#include <gtest/gtest.h>

#include <QAccessible>

#include "court/BoardAccessibility.h"
#include "court/CourtTestSupport.h"

namespace {

constexpr QRgb kSetBox = 0xFF4F60B0;
constexpr QRgb kLowerArea = 0xFF8299D4;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kWhite = 0xFFFFFFFF;

// A 600 x 400 scoreboard on white (the referee screen's proportions): band p = 100, lower area
// from r = 84 (q = 316); rows of 105.3 with the challenge row, 158 without; score circles of
// 156; set box from x = 210 to 390.
class DisplayTest : public ::testing::Test, public TWithQtApp {
protected:
  DisplayTest() {
    display.resize(600, 400);
    display.SetFillColor(kWhite);
  }
  // Grab each time the display changes, because the returned image is a snapshot.
  QImage Grab(const QString& name) { return GrabWidget(display, QStringLiteral("display-") + name); }

  // Counter cells: left column x 180..252, right column x 360..432.
  static QRect LeftCounter(int row, qreal s) { return QRect(180, qRound(84 + row * s), 72, qRound(s)); }
  // Both helpers place row r at y = qRound(84 + r * s) with height qRound(s). With s = 316 / 3,
  // row 1 spans y 189 to 293 and row 2 starts at qRound(294.67) = 295.
  static QRect RightCounter(int row, qreal s) { return QRect(360, qRound(84 + row * s), 72, qRound(s)); }

  TDisplay display;
};

// Expected order: set label and number, both scores joined by an en dash, the serving side, then
// the substitution, time-out and challenge pairs. A counter that was never set reads 0, and serve
// reads left before SetTeamServing is called.
TEST_F(DisplayTest, AccessibleNameReadsSetScoresServeAndCounters) {
  display.SetDesSet("Set");
  display.SetSetInCorso("2");
  display.SetScoreSX("15");
  display.SetScoreDX("12");
  display.SetSubSX("3");
  display.SetSubDX("1");
  display.SetTimeOutSX("2");
  display.SetChallengeDX("1");
  EXPECT_EQ(display.AccessibleText(),
            QStringLiteral("Set 2, 15 \u2013 12, serve left, SUB 3 \u2013 1, T.O. 2 \u2013 0, "
                           "V.C. 0 \u2013 1"));

  display.SetTeamServing(tsRight);
  // Disabling the challenge drops the V.C. pair, and SetDesSubst replaces the SUB label.
  display.SetChallengeEnabled(false);
  display.SetDesSubst("CAMBI");
  EXPECT_EQ(display.AccessibleText(),
            QStringLiteral("Set 2, 15 \u2013 12, serve right, CAMBI 3 \u2013 1, T.O. 2 \u2013 0"));

  // The accessible interface only exists after the board controls are installed, and its name must
  // equal AccessibleText.
  InstallAccessibleBoardControls();
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&display);
  ASSERT_NE(iface, nullptr);
  EXPECT_EQ(iface->role(), QAccessible::StaticText);
  EXPECT_EQ(iface->text(QAccessible::Name), display.AccessibleText());
}

// The name field becomes the test-name suffix through the lambda in INSTANTIATE_TEST_SUITE_P, so
// every name must be unique and a valid identifier.
struct TCounterCase {
  const char* name;
  QString value;
  QString maximum;
  bool red;
};
// Makes gtest print only the case name in failure messages instead of the struct's raw bytes.
void PrintTo(const TCounterCase& c, std::ostream* out) { *out << c.name; }

class CounterColourTest : public ::testing::TestWithParam<TCounterCase> {};

TEST_P(CounterColourTest, RedAtOrAboveTheMaximum) {
  EXPECT_EQ(TDisplay::CounterAtMaximum(GetParam().value, GetParam().maximum), GetParam().red);
}

// Both texts are compared as integers and text that does not parse counts as 0. So "0" against "x"
// is 0 >= 0 and red, "many" against "2" is 0 >= 2 and not red, and "99999999999" past the integer
// range is also 0 and not red.
const TCounterCase kCounterCases[] = {
    {"AtMaximum", "6", "6", true},
    {"BelowMaximum", "5", "6", false},
    {"AboveMaximum", "3", "2", true},
    {"MaximumNotANumberCountsAsZero", "0", "x", true},
    {"EmptyMaximumCountsAsZero", "0", "", true},
    {"ValueNotANumberCountsAsZero", "many", "2", false},
    {"NegativeValue", "-1", "0", false},
    {"ValueBeyondRangeCountsAsZero", "99999999999", "2", false},
};
INSTANTIATE_TEST_SUITE_P(Counters, CounterColourTest, ::testing::ValuesIn(kCounterCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// With the challenge row shown, three rows share the 316-high lower area: row 0 substitutions, row
// 1 time-outs, row 2 challenges. The threshold of 30 red pixels leaves room for antialiased digit
// edges.
TEST_F(DisplayTest, FullCounterIsPaintedRedInItsOwnCell) {
  const qreal s = 316.0 / 3;
  display.SetSubSX("6");
  display.SetTimeOutDX("2");
  const QImage image = Grab("counters-full");
  EXPECT_GT(CountColour(image, LeftCounter(0, s), kRed), 30) << "left substitutions 6 of 6";
  EXPECT_GT(CountColour(image, RightCounter(1, s), kRed), 30) << "right time-outs 2 of 2";
  // Counts that are set but below their maximum, and unset counts, must show no red in their
  // cells.
  EXPECT_EQ(CountColour(image, LeftCounter(1, s), kRed), 0);
  EXPECT_EQ(CountColour(image, RightCounter(0, s), kRed), 0);
  EXPECT_EQ(CountColour(image, LeftCounter(2, s), kRed), 0);
  // Used counts below the maximum are white.
  EXPECT_GT(CountColour(image, LeftCounter(1, s), kWhite), 30);

  // After lowering substitutions to 5 of 6, a fresh grab must show that cell without red.
  display.SetSubSX("5");
  EXPECT_EQ(CountColour(Grab("counters-below"), LeftCounter(0, s), kRed), 0);
}

// With the challenge row off, s = 316 / 2 = 158, so time-outs sit in row 1 from y = qRound(84 +
// 158) = 242.
TEST_F(DisplayTest, WithoutChallengeRowTwoRowsShareTheLowerArea) {
  display.SetChallengeDX("2");  // at its maximum: red if it were drawn
  display.SetTimeOutSX("2");
  display.SetChallengeEnabled(false);
  const QImage image = Grab("no-challenge");
  const qreal s = 316.0 / 2;
  EXPECT_GT(CountColour(image, LeftCounter(1, s), kRed), 10) << "time-outs in the second half";
  // Red across the whole lower area equals red in the time-out cell, so the only red comes from
  // time-outs. This shows the challenge counter at its maximum is not drawn at all.
  EXPECT_EQ(CountColour(image, QRect(0, 84, 600, 316), kRed),
            CountColour(image, LeftCounter(1, s), kRed))
      << "no challenge counter anywhere";
}

TEST_F(DisplayTest, SetBoxServeCaptionAndLowerArea) {
  // Both serving sides are drawn and checked, because the caption must move with the serve.
  for (const TTeamServing side : {tsLeft, tsRight}) {
    display.SetTeamServing(side);
    const QImage image = Grab(side == tsLeft ? "serve-left" : "serve-right");
    // Set box: 180 wide in the middle of the band, its top corners rounded.
    EXPECT_EQ(image.pixel(300, 2), kSetBox);
    // The points at y = 80 lie just above the lower area at y = 84 and just inside the set box, so
    // they check its square bottom corners.
    EXPECT_EQ(image.pixel(212, 80), kSetBox);
    EXPECT_EQ(image.pixel(387, 80), kSetBox);
    EXPECT_EQ(image.pixel(210, 0), kWhite) << "rounded top-left corner of the set box";
    EXPECT_EQ(image.pixel(389, 0), kWhite) << "rounded top-right corner of the set box";
    EXPECT_EQ(image.pixel(205, 40), kWhite) << "left of the set box";
    // Lower area from y = 84, square corners.
    EXPECT_EQ(image.pixel(0, 399), kLowerArea);
    EXPECT_EQ(image.pixel(599, 85), kLowerArea);
    // y = 82 at the right edge is still in the white band, two pixels above where the lower area
    // starts.
    EXPECT_EQ(image.pixel(599, 82), kWhite);
    // The serve caption sits in the 222-wide box of the serving side only.
    const QRect left(0, 0, 208, 84), right(392, 0, 208, 84);
    // The two rectangles cover x 0..207 and 392..599, leaving out the set box at 210..390.
    // Set-box-coloured pixels in them can therefore only come from the caption.
    const QRect& serving = side == tsLeft ? left : right;
    const QRect& other = side == tsLeft ? right : left;
    EXPECT_GT(CountColour(image, serving, kSetBox), 20);
    EXPECT_EQ(CountColour(image, other, kSetBox), 0);
  }
}

TEST_F(DisplayTest, ScoreCirclesAreTranslucentWhiteOnBothSides) {
  // Empty scores keep digits off the circle centres, so the sampled pixels show only the circle
  // fill.
  display.SetScoreSX("");
  display.SetScoreDX("");
  const QImage image = Grab("circles");
  // Circles of 156 centred at (90, 242) and (510, 242): white at 30 % over the lower area.
  const QColor lower = QColor::fromRgba(kLowerArea);
  const QColor inside = QColor::fromRgba(image.pixel(90, 242));
  // The tolerance of 2 absorbs rounding in the blend; blue is not checked.
  EXPECT_NEAR(inside.red(), 0.3 * 255 + 0.7 * lower.red(), 2);
  EXPECT_NEAR(inside.green(), 0.3 * 255 + 0.7 * lower.green(), 2);
  // The right circle's centre must match the left one exactly.
  EXPECT_EQ(image.pixel(510, 242), image.pixel(90, 242));
  // A circle of 156 centred at y = 242 spans y 164 to 320, so y = 160 lies just above it.
  EXPECT_EQ(image.pixel(90, 160), kLowerArea) << "above the left circle";
  // x = 300 lies between the left circle's right edge at 168 and the right circle's left edge at
  // 432.
  EXPECT_EQ(image.pixel(300, 242), kLowerArea) << "between the circles";
}

}  // namespace
