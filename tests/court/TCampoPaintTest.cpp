#include "court/TCampo.h"

#include <gtest/gtest.h>

#include "court/CourtTestSupport.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kCoral = 0xFFFF7F50;
constexpr QRgb kDodgerBlue = 0xFF1E90FF;
constexpr QRgb kLightYellow = 0xFFFFFACD;

QImage GrabCourt(TCampo& court, const QString& name) { return GrabWidget(court, QStringLiteral("court-") + name); }

// A line at a fractional position fully covers at least one of the pixels next to it.
bool LineAt(const QImage& image, QPoint p, bool vertical, QRgb colour = kWhite) {
  for (int d = -1; d <= 1; ++d)
    if (image.pixel(vertical ? p + QPoint(d, 0) : p + QPoint(0, d)) == colour)
      return true;
  return false;
}

// Whole court 580 x 288 without band: cells 96.67 wide; attack lines at 193.33 and 386.67, moved
// 11.6 towards the end lines in six-zone mode; the net 2.9 wide at 290.
TEST(CampoPaint, WholeCourtLinesAndNet) {
  TestApp();
  TCampo court;
  court.SetKeepAspectRatio(false);
  court.SetDisegnaBordi(false);
  court.resize(580, 288);

  court.SetIsNineZone(false);
  const QImage six = GrabCourt(court, "whole-six");
  EXPECT_TRUE(LineAt(six, {182, 144}, true));
  EXPECT_TRUE(LineAt(six, {398, 144}, true));
  EXPECT_FALSE(LineAt(six, {193, 144}, true));
  EXPECT_FALSE(LineAt(six, {387, 144}, true));
  EXPECT_EQ(six.pixel(290, 144), kBlack);
  EXPECT_EQ(six.pixel(290, 5), kBlack);
  EXPECT_EQ(six.pixel(286, 144), kCoral) << "the net is thin";
  EXPECT_EQ(six.pixel(100, 100), kCoral);

  court.SetIsNineZone(true);
  const QImage nine = GrabCourt(court, "whole-nine");
  EXPECT_TRUE(LineAt(nine, {193, 144}, true));
  EXPECT_TRUE(LineAt(nine, {387, 144}, true));
  EXPECT_FALSE(LineAt(nine, {182, 144}, true));
}

// Half court 300 x 400 with band: playing area 270 x 360, the whole 40-unit margin on the side
// away from the net; the net 6.48 thick along the net edge.
TEST(CampoPaint, HalfCourtNetOnTheNetSide) {
  TestApp();
  TCampo court;
  court.SetFieldType(ftHalf);
  court.SetOrientation(oVertical);
  court.resize(300, 400);

  const QImage left = GrabCourt(court, "half-left");
  EXPECT_EQ(left.pixel(150, 3), kBlack) << "net at the top";
  EXPECT_EQ(left.pixel(150, 200), kCoral);
  EXPECT_EQ(left.pixel(150, 380), kDodgerBlue) << "band at the bottom";
  EXPECT_EQ(left.pixel(5, 200), kDodgerBlue) << "band at the sides";
  EXPECT_TRUE(LineAt(left, {150, 120}, false)) << "nine zones: attack line one cell from the net";

  court.SetIsNineZone(false);
  court.SetFieldFigure(ffRoundRect);
  const QImage round = GrabCourt(court, "half-left-round");
  EXPECT_FALSE(LineAt(round, {150, 120}, false)) << "six zones: no attack line";
  EXPECT_EQ(round.pixel(16, 359), kDodgerBlue) << "corner away from the net rounded";
  EXPECT_EQ(round.pixel(18, 12), kCoral) << "corner at the net square";

  court.SetIsCampoDX(true);
  const QImage right = GrabCourt(court, "half-right-round");
  EXPECT_EQ(right.pixel(150, 397), kBlack) << "net at the bottom";
  EXPECT_EQ(right.pixel(150, 20), kDodgerBlue) << "band at the top";
  EXPECT_EQ(right.pixel(16, 41), kDodgerBlue) << "corner away from the net rounded";
  EXPECT_EQ(right.pixel(150, 200), kCoral);
}

TEST(CampoPaint, RefereeCourtDrawsTheLiberoTileOverTheCourt) {
  TestApp();
  TCampo court;
  court.SetIsNineZone(false);
  court.resize(580, 290);
  court.SetShowLiberoIn(true);
  for (const char* n : {"9", "12", "3", "4", "5", "6"}) {
    TMatchPlayer p = Player(n);
    if (p.number == "9")
      p.SubsByLiberoNumber = "1";
    court.AddPlayerInCampo_SX(p);
    court.AddPlayerInCampo_DX(Player(n));
  }
  court.setFieldRefereeStyle();
  const QRect tile = court.getPlayerSX(0)->geometry();
  const QImage image = GrabCourt(court, "referee-libero");
  // Inside the tile, left of the libero's number.
  EXPECT_EQ(image.pixel(tile.left() + tile.width() * 15 / 100, tile.center().y()), kLightYellow);
  const QRect other = court.getPlayerDX(0)->geometry();
  EXPECT_EQ(image.pixel(other.left() + other.width() * 15 / 100, other.center().y()), kCoral)
      << "referee style: tokens take the court colour";
}

} // namespace
