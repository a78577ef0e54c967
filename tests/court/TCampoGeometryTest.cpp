#include "court/TCampo.h"

#include <array>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "court/CourtTestSupport.h"

namespace {

TEST(CampoGeometry, WholeHorizontalSixZonesAt580By288) {
  TestApp();
  TCampo court;
  court.SetIsNineZone(false);
  court.SetKeepAspectRatio(false);
  court.SetDisegnaBordi(false);
  court.resize(580, 288);
  const TCampoGeometry& g = court.Geometry();
  EXPECT_DOUBLE_EQ(g.larghezzacella, 580.0 / 6);
  EXPECT_DOUBLE_EQ(g.altezzacella, 96);
  EXPECT_DOUBLE_EQ(court.DiametroPlayer(), 96);
  EXPECT_DOUBLE_EQ(g.left_campo, 0);
  EXPECT_DOUBLE_EQ(g.top_campo, 0);
}

struct TOuterCase {
  const char* Name;
  TFieldType Field;
  TOrientation Orientation;
  bool Keep, Borders;
  QSize Size;
  std::array<double, 6> Expected;  // campo w, h, inner w, h, left, top
};

class CampoOuterTest : public ::testing::TestWithParam<TOuterCase> {};

TEST_P(CampoOuterTest, CourtRectangleIsSizedAndCentred) {
  TestApp();
  const TOuterCase& c = GetParam();
  TCampo court;
  court.SetFieldType(c.Field);
  court.SetOrientation(c.Orientation);
  court.SetKeepAspectRatio(c.Keep);
  court.SetDisegnaBordi(c.Borders);
  court.resize(c.Size);
  const TCampoGeometry& g = court.Geometry();
  const std::array<double, 6> actual{g.campo_width,       g.campo_height, g.inner_campo_width,
                                     g.inner_campo_height, g.left_campo,   g.top_campo};
  for (size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], c.Expected[i], 1e-9) << c.Name << " value " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CampoOuterTest,
    ::testing::ValuesIn(std::vector<TOuterCase>{
        {"whole, wide control keeps 2:1", ftWhole, oHorizontal, true, true, {1000, 300}, {600, 300, 540, 270, 200, 0}},
        {"whole, tall control keeps 2:1", ftWhole, oHorizontal, true, true, {600, 500}, {600, 300, 540, 270, 0, 100}},
        {"whole, free aspect, no band", ftWhole, oHorizontal, false, false, {600, 500}, {600, 500, 600, 500, 0, 0}},
        {"half, wide control becomes a square", ftHalf, oVertical, true, true, {500, 300}, {300, 300, 270, 270, 100, 0}},
        {"half, tall control unchanged", ftHalf, oVertical, true, false, {300, 400}, {300, 400, 291, 388, 0, 0}},
    }));

// Zone centres of positions 1 to 6 for one half of one configuration.
struct TZoneCase {
  const char* Name;
  TFieldType Field;
  TOrientation Orientation;
  bool NineZone;
  bool RightHalf;
  QSize Size;
  std::array<QPointF, 6> Centres;
  // The court as a screen shows it: border band drawn and 2:1 kept.
  bool Band = false;
};

class CampoZoneTest : public ::testing::TestWithParam<TZoneCase> {};

TEST_P(CampoZoneTest, EachPositionSitsInItsZone) {
  TestApp();
  const TZoneCase& c = GetParam();
  TCampo court;
  court.SetFieldType(c.Field);
  court.SetOrientation(c.Orientation);
  court.SetIsNineZone(c.NineZone);
  court.SetKeepAspectRatio(c.Field == ftHalf || c.Band);
  court.SetDisegnaBordi(c.Band);
  court.SetIsCampoDX(c.RightHalf);
  court.resize(c.Size);
  for (int i = 0; i < 6; ++i) {
    const TMatchPlayer p = Player(std::to_string(i + 1));
    EXPECT_EQ(c.RightHalf ? court.AddPlayerInCampo_DX(p) : court.AddPlayerInCampo_SX(p), i + 1);
  }
  court.setFieldBenchStyle();
  GrabWidget(court, QStringLiteral("zones-%1").arg(QString::fromLatin1(c.Name).replace(QRegularExpression("\\W+"), "-")));
  for (int i = 0; i < 6; ++i) {
    const TCampoPlayer* token = c.RightHalf ? court.getPlayerDX(i) : court.getPlayerSX(i);
    ASSERT_NE(token, nullptr);
    const QRectF box(token->geometry());
    EXPECT_NEAR(box.center().x(), c.Centres[i].x(), 1.0) << c.Name << " position " << i + 1;
    EXPECT_NEAR(box.center().y(), c.Centres[i].y(), 1.0) << c.Name << " position " << i + 1;
    EXPECT_NEAR(box.width(), court.DiametroPlayer(), 1.0);
  }
}

// Whole court 600 x 300 without band: cells 100 x 100, tokens 100. Six zones: the back row
// 1 % W (6) further from the end line, the front row's net-side edge 2 % W (12) from the attack
// line towards the end line. Half court 300 x 400 without band: inner 291 x 388, margin 4.5 and
// 12, cells 97 x 194.
INSTANTIATE_TEST_SUITE_P(
    Cases, CampoZoneTest,
    ::testing::ValuesIn(std::vector<TZoneCase>{
        {"whole horizontal six, left half", ftWhole, oHorizontal, false, false, {600, 300},
         {{{106, 250}, {238, 250}, {238, 150}, {238, 50}, {106, 50}, {106, 150}}}},
        {"whole horizontal six, right half", ftWhole, oHorizontal, false, true, {600, 300},
         {{{500, 50}, {362, 50}, {362, 150}, {362, 250}, {500, 250}, {500, 150}}}},
        // The referee's court, 600 x 288 with the band: a 576 x 288 court from x = 12, the
        // playing area 518.4 x 259.2 from (40.8, 14.4), cells and tokens 86.4.
        {"referee court, band and 2:1, left half", ftWhole, oHorizontal, false, false, {600, 288},
         {{{133.2, 230.4}, {244.8, 230.4}, {244.8, 144}, {244.8, 57.6}, {133.2, 57.6}, {133.2, 144}}},
         true},
        {"referee court, band and 2:1, right half", ftWhole, oHorizontal, false, true, {600, 288},
         {{{472.8, 57.6}, {355.2, 57.6}, {355.2, 144}, {355.2, 230.4}, {472.8, 230.4}, {472.8, 144}}},
         true},
        {"whole horizontal nine, left half", ftWhole, oHorizontal, true, false, {600, 300},
         {{{100, 250}, {250, 250}, {250, 150}, {250, 50}, {100, 50}, {100, 150}}}},
        {"whole horizontal nine, right half", ftWhole, oHorizontal, true, true, {600, 300},
         {{{500, 50}, {350, 50}, {350, 150}, {350, 250}, {500, 250}, {500, 150}}}},
        // A whole court standing up, 300 x 600: the horizontal layout turned a quarter, the left
        // half below the net, the right half above it; rows 100, tokens 100.
        {"whole vertical six, left half", ftWhole, oVertical, false, false, {300, 600},
         {{{250, 494}, {250, 362}, {150, 362}, {50, 362}, {50, 494}, {150, 494}}}},
        {"whole vertical six, right half", ftWhole, oVertical, false, true, {300, 600},
         {{{50, 100}, {50, 238}, {150, 238}, {250, 238}, {250, 100}, {150, 100}}}},
        // Half court lying down in a 400 x 300 control: a 300 square from x = 50, inner 291, the
        // 9-unit margin away from the net; cells 97, tokens 67.9.
        {"half horizontal nine, left half (net to the right)", ftHalf, oHorizontal, true, false, {400, 300},
         {{{156, 247}, {301.5, 247}, {301.5, 150}, {301.5, 53}, {156, 53}, {156, 150}}}},
        {"half horizontal nine, right half (net to the left)", ftHalf, oHorizontal, true, true, {400, 300},
         {{{244, 53}, {98.5, 53}, {98.5, 150}, {98.5, 247}, {244, 247}, {244, 150}}}},
        {"half vertical six, left half (net at the top)", ftHalf, oVertical, false, false, {300, 400},
         {{{247, 291}, {247, 97}, {150, 97}, {53, 97}, {53, 291}, {150, 291}}}},
        {"half vertical six, right half (net at the bottom)", ftHalf, oVertical, false, true, {300, 400},
         {{{53, 109}, {53, 303}, {150, 303}, {247, 303}, {247, 109}, {150, 109}}}},
    }));

// A token's circle is 90 % of the token.
TEST(CampoGeometry, HalfCourtTokensKeepTheirCirclesInsideTheirColumns) {
  TestApp();
  TCampo court;
  court.SetFieldType(ftHalf);
  court.SetOrientation(oVertical);
  court.SetIsNineZone(false);
  court.resize(480, 480);  // square: 70 % of the row height fits
  EXPECT_NEAR(court.DiametroPlayer(), 0.7 * 432 / 2, 1e-9);
  court.resize(300, 400);  // taller than square: limited by the column
  EXPECT_NEAR(court.DiametroPlayer(), 270.0 / 3 / 0.9, 1e-9);
}

// The court is scaled with its screen: its tokens are kept out of the scaled layout and follow
// their zones on every resize.
TEST(CampoGeometry, ResizeKeepsTokensInTheirZones) {
  TestApp();
  TCampo court;
  court.SetIsNineZone(false);
  court.SetKeepAspectRatio(false);
  court.SetDisegnaBordi(false);
  court.resize(600, 300);
  court.show();
  court.AddPlayerInCampo_SX(Player("7"));
  EXPECT_EQ(court.getPlayerSX(0)->geometry(), QRect(56, 200, 100, 100));
  court.resize(1200, 600);
  EXPECT_DOUBLE_EQ(court.DiametroPlayer(), 200);
  EXPECT_EQ(court.getPlayerSX(0)->geometry(), QRect(112, 400, 200, 200));
}

// A screen may set the token size of a court that it has resized while hidden.
TEST(CampoGeometry, TokenSizeSetAfterAResizeWhileHiddenHolds) {
  TestApp();
  TCampo court;
  court.SetIsNineZone(false);
  court.SetKeepAspectRatio(false);
  court.SetDisegnaBordi(false);
  court.AddPlayerInCampo_SX(Player("7"));
  court.resize(600, 300);  // hidden: the resize event waits for the show
  court.SetDiametroPlayer(50);
  EXPECT_DOUBLE_EQ(court.DiametroPlayer(), 50);
  EXPECT_EQ(court.getPlayerSX(0)->width(), 50);
  court.show();
  EXPECT_DOUBLE_EQ(court.DiametroPlayer(), 50) << "the late resize event is for a known size";
  EXPECT_EQ(court.getPlayerSX(0)->width(), 50);
  court.resize(1200, 600);  // a real resize computes the size again
  EXPECT_DOUBLE_EQ(court.DiametroPlayer(), 200);
}

} // namespace
