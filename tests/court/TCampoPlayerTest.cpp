/*
 * Tests the single player token widget on its own. It covers colour presets, when the nationality
 * badge shows, which corner each badge takes for each team side, outline and disabled looks, the
 * red just-subbed fill, the referee libero tile, the replaced-by-libero look, taps and the cursor,
 * and the fit of every one- and two-digit number. Most checks grab the widget as an image and
 * count pixels of an exact ARGB value inside rectangles derived from the 100 x 100 size. The
 * parameterised suites share the TokenTest fixture, and each case sets up the token through a
 * lambda.
 */
#include "court/TCampoPlayer.h"

#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include <QPointer>

#include "shell/TextFit.h"

#include "court/CourtTestSupport.h"

namespace {

// Pixels are compared as exact ARGB values. Antialiased edges blend colours, so checks near edges
// use shares and counts, and single pixels are tested only inside filled areas.
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kPurple = 0xFF800080;
constexpr QRgb kLightYellow = 0xFFFFFACD;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kDodgerBlue = 0xFF1E90FF;
constexpr QRgb kAzure = 0xFF0080FF;
constexpr QRgb kLightGrey = 0xFFCCCCCC;
constexpr QRgb kGreen = 0xFF00FF00;

// A 100 x 100 token: inset m = 5, badge offset q = 0.35, badge diameter r = 25.
class TokenTest : public ::testing::Test, public TWithQtApp {
protected:
  TokenTest() { token.resize(100, 100); }
  QImage Grab(const QString& name) { return GrabWidget(token, QStringLiteral("token-") + name); }

  // The two upper badge squares of the ordinary look.
  static QRect TopLeftBadge() { return {5, 5, 26, 26}; }
  // 100 - 5 - 26 = 69 mirrors the left square about the centre. Both squares are 26 wide, one more
  // than the badge diameter of 25.
  static QRect TopRightBadge() { return {69, 5, 26, 26}; }

  TCampoPlayer token;
};

// A preset, together with the dark, border and text colours it must write.
struct TSchemeCase {
  TColorScheme Scheme;
  QRgb Dark, Border, Text;
};

class TokenSchemeTest : public TokenTest, public ::testing::WithParamInterface<TSchemeCase> {};

// Setting a different dark colour first shows that the preset overwrites it. csUndefined writes
// white to all three colours.
TEST_P(TokenSchemeTest, PresetWritesTheThreeColours) {
  const TSchemeCase& c = GetParam();
  token.SetColorDark(0xFF123456);
  token.SetColorScheme(c.Scheme);
  EXPECT_EQ(token.ColorDark(), c.Dark);
  EXPECT_EQ(token.ColorBorder(), c.Border);
  EXPECT_EQ(token.ColorText(), c.Text);
}

INSTANTIATE_TEST_SUITE_P(Presets, TokenSchemeTest,
                         ::testing::ValuesIn(std::vector<TSchemeCase>{
                             {csCSHome, 0xFF1E90FF, kWhite, kWhite},
                             {csCSVisitors, 0xFFFF1493, kWhite, kWhite},
                             {csCSLibero, 0xFF808080, kBlack, kBlack},
                             {csUndefined, kWhite, kWhite, kWhite},
                         }));

// A new token starts with the home preset's dark colour, and csCustom leaves all three colours as
// they were set. A token built without a resize is 75 x 75.
TEST_F(TokenTest, CustomSchemeKeepsTheColoursAndNewTokenStartsAsHome) {
  EXPECT_EQ(token.ColorDark(), 0xFF1E90FFu);
  EXPECT_EQ(token.size(), QSize(100, 100));
  token.SetColorDark(0xFF123456);
  token.SetColorBorder(0xFF654321);
  token.SetColorText(0xFF0000FF);
  token.SetColorScheme(csCustom);
  EXPECT_EQ(token.ColorDark(), 0xFF123456u);
  EXPECT_EQ(token.ColorBorder(), 0xFF654321u);
  EXPECT_EQ(token.ColorText(), 0xFF0000FFu);
  EXPECT_EQ(TCampoPlayer().size(), QSize(75, 75));
}

struct TBadgeRuleCase {
  const char* Name;
  // Paired means SubstOut is not empty.
  bool Foreign, Under, SubbedByLibero, Paired, Selected;
  bool Expected;
};

class NationalityBadgeRuleTest : public TokenTest, public ::testing::WithParamInterface<TBadgeRuleCase> {};

// From the cases: a foreign token always has the badge. An under has it unless it is replaced by
// the libero and paired, and being selected brings it back. A plain token has none.
TEST_P(NationalityBadgeRuleTest, ShownUnlessAnUnpickedPairedUnderIsReplacedByTheLibero) {
  const TBadgeRuleCase& c = GetParam();
  token.SetIsForeign(c.Foreign);
  token.SetIsUnder(c.Under);
  token.SetIsSubbedByLibero(c.SubbedByLibero);
  token.SetSubstOut(c.Paired ? QStringLiteral("5") : QString());
  token.SetSelected(c.Selected);
  EXPECT_EQ(token.HasNationalityBadge(), c.Expected) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NationalityBadgeRuleTest,
    ::testing::ValuesIn(std::vector<TBadgeRuleCase>{
        {"plain", false, false, false, false, false, false},
        {"foreign even when hidden under rules apply", true, true, true, true, false, true},
        {"under on court", false, true, false, true, false, true},
        {"under replaced by libero, unpaired", false, true, true, false, false, true},
        {"under replaced by libero, paired", false, true, true, true, false, false},
        {"under replaced by libero, paired, selected", false, true, true, true, true, true},
    }));

// ---- Drawing -------------------------------------------------------------------------------------

struct TCornerCase {
  const char* Name;
  // Setup puts the token into the look under test, and Colour is the badge colour to look for.
  std::function<void(TCampoPlayer&)> Setup;
  QRgb Colour;
  bool TopRight;  // where the badge must be; the other upper corner must not show it
};

class TokenBadgeCornerTest : public TokenTest, public ::testing::WithParamInterface<TCornerCase> {};

// Over 30% of the expected square must be the badge colour and under 2% of the other upper square,
// so a badge drawn in both corners fails. For the left team the captain badge goes top right and
// the nationality badge top left; the right team mirrors both.
TEST_P(TokenBadgeCornerTest, BadgeSitsInItsCorner) {
  const TCornerCase& c = GetParam();
  c.Setup(token);
  const QImage image = Grab(QString::fromLatin1(c.Name));
  const QRect expected = c.TopRight ? TopRightBadge() : TopLeftBadge();
  const QRect other = c.TopRight ? TopLeftBadge() : TopRightBadge();
  EXPECT_GT(ShareOfColour(image, expected, c.Colour), 0.3) << c.Name;
  EXPECT_LT(ShareOfColour(image, other, c.Colour), 0.02) << c.Name;
}

INSTANTIATE_TEST_SUITE_P(
    Corners, TokenBadgeCornerTest,
    ::testing::ValuesIn(std::vector<TCornerCase>{
        {"captain-left-team",
         [](TCampoPlayer& tok) { tok.SetIsCapitano(true); tok.SetShowCapitanoSimbolo(true); }, kWhite, true},
        {"captain-right-team",
         [](TCampoPlayer& tok) { tok.SetIsCapitano(true); tok.SetShowCapitanoSimbolo(true); tok.SetSquadraDX(true); },
         kWhite, false},
        {"foreign-left-team", [](TCampoPlayer& tok) { tok.SetIsForeign(true); tok.SetForeignInitial("F"); }, kPurple,
         false},
        {"foreign-right-team",
         [](TCampoPlayer& tok) { tok.SetIsForeign(true); tok.SetForeignInitial("F"); tok.SetSquadraDX(true); }, kPurple,
         true},
        {"under-left-team", [](TCampoPlayer& tok) { tok.SetIsUnder(true); }, kBlack, false},
        {"foreign-and-under-one-purple-badge",
         [](TCampoPlayer& tok) { tok.SetIsForeign(true); tok.SetIsUnder(true); tok.SetForeignInitial("F"); }, kPurple,
         false},
    }),
    [](const ::testing::TestParamInfo<TCornerCase>& param) {
      // Test names in gtest may hold only letters, digits and underscores, so each '-' becomes
      // '_'.
      std::string name = param.param.Name;
      for (char& ch : name)
        if (ch == '-')
          ch = '_';
      return name;
    });

// A foreign under shows only the purple badge, as the corner cases show, and not the black under
// badge as well.
TEST_F(TokenTest, UnderAndForeignTogetherShowNoBlackBadge) {
  token.SetIsForeign(true);
  token.SetIsUnder(true);
  const QImage image = Grab("foreign-under");
  EXPECT_LT(ShareOfColour(image, TopLeftBadge(), kBlack), 0.02);
}

// Checked for each of the three figures. The outline is drawn only when the token is tappable and
// enabled. A disabled token also draws its number in light grey, a colour that must not appear
// while it is enabled.
TEST_F(TokenTest, OutlineOnlyWhenTappableAndEnabled) {
  for (const TPlayerFigure figure : {pfCircle, pfRoundRect, pfRect}) {
    token.SetPlayerFigure(figure);
    token.SetColorBorder(kGreen);
    token.SetNumero("8");
    token.SetDisegnaBordo(true);
    token.SetCliccabile(true);
    token.setEnabled(true);
    const QImage enabled = Grab(QStringLiteral("outline-%1").arg(figure));
    EXPECT_GT(CountColour(enabled, token.rect(), kGreen), 50) << "figure " << figure;
    EXPECT_EQ(CountColour(enabled, token.rect(), kLightGrey), 0);

    token.setEnabled(false);
    const QImage disabled = Grab(QStringLiteral("outline-disabled-%1").arg(figure));
    EXPECT_EQ(CountColour(disabled, token.rect(), kGreen), 0) << "figure " << figure;
    EXPECT_GT(CountColour(disabled, token.rect(), kLightGrey), 20) << "the number turns light grey";

    token.setEnabled(true);
    token.SetCliccabile(false);
    EXPECT_EQ(CountColour(Grab("outline-not-tappable"), token.rect(), kGreen), 0);
  }
}

// Without the captain symbol, the captain is shown by an azure number with a white shadow over the
// black body, and no white badge square appears.
TEST_F(TokenTest, CaptainWithoutBadgeHasAnAzureNumberAndAWhiteShadow) {
  token.SetNumero("8");
  token.SetIsCapitano(true);
  token.SetColorDark(kBlack);
  token.SetDrawShadow(true);
  const QImage image = Grab("captain-azure");
  EXPECT_GT(CountColour(image, token.rect(), kAzure), 20);
  EXPECT_GT(CountColour(image, token.rect(), kWhite), 5) << "white shadow";
  EXPECT_EQ(CountColour(image, TopRightBadge(), kWhite), 0) << "no badge";
}

TEST_F(TokenTest, JustSubbedFillsTheShapeRed) {
  token.SetNumero("7");
  token.SetJustSubbed(true);
  const QImage image = Grab("just-subbed");
  // Points (20, 50) and (80, 50) lie inside the body on either side of the number, so both being
  // red shows the whole shape is filled.
  EXPECT_EQ(image.pixel(20, 50), kRed);
  EXPECT_EQ(image.pixel(80, 50), kRed);
}

// IsLibero with a SubstOut gives the tile. The large black number is the libero's, "1", and the
// player's "9" moves to the white lower badge.
TEST_F(TokenTest, RefereeLiberoTileShowsTheLiberoLargeAndThePlayerInTheLowerBadge) {
  token.SetNumero("9");
  token.SetIsLibero(true);
  token.SetSubstOut("1");
  const QImage plain = Grab("libero-tile");
  EXPECT_EQ(plain.pixel(15, 50), kLightYellow) << "tile";
  EXPECT_GT(CountColour(plain, {30, 20, 40, 60}, kBlack), 20) << "libero number in black";
  // Lower badge at (w - r - m, h - m - r) = (70, 70), white with the player's number in black.
  EXPECT_GT(ShareOfColour(plain, {70, 70, 25, 25}, kWhite), 0.3);
  EXPECT_GT(CountColour(plain, {70, 70, 25, 25}, kBlack), 5);

  // For the right team, a captain libero is drawn in dodger blue and the under badge sits lower
  // left. The lower-right square then holds no black badge.
  token.SetIsCapitano(true);
  token.SetIsSubbedByLibero(true);
  token.SetIsUnder(true);
  token.SetSquadraDX(true);
  const QImage captain = Grab("libero-tile-captain-under");
  EXPECT_GT(CountColour(captain, {30, 20, 40, 60}, kDodgerBlue), 20) << "captain libero in dodger blue";
  EXPECT_GT(ShareOfColour(captain, {5, 70, 25, 25}, kBlack), 0.3) << "under badge black, lower left";
  EXPECT_LT(ShareOfColour(captain, {70, 70, 25, 25}, kBlack), 0.02);
}

TEST_F(TokenTest, PlayerReplacedByLiberoShowsTheLiberoBadgeBottomRight) {
  token.SetNumero("4");
  token.SetShowLiberoInsubs(true);
  token.SetIsSubbedByLibero(true);
  token.SetLiberoOnPitchNumber("1");
  token.SetColorDark(kGreen);
  // The libero badge occupies the lower-right square.
  const QRect liberoBadge(75, 75, 24, 24);
  const QImage free = Grab("libero-subs");
  EXPECT_GT(ShareOfColour(free, liberoBadge, kLightYellow), 0.4);
  // The body is filled with the dark colour only when the token is selected. Once selected, a
  // foreign libero turns the libero badge purple, and the foreign badge moves to the top edge at y
  // 0.
  EXPECT_NE(free.pixel(20, 50), kGreen) << "not filled unless chosen";

  token.SetSelected(true);
  token.SetIsLiberoForeign(true);
  token.SetIsForeign(true);
  token.SetIsUnder(true);
  const QImage chosen = Grab("libero-subs-chosen");
  EXPECT_EQ(chosen.pixel(20, 50), kGreen);
  EXPECT_GT(ShareOfColour(chosen, liberoBadge, kPurple), 0.4) << "foreign libero";
  EXPECT_GT(ShareOfColour(chosen, {5, 0, 25, 25}, kPurple), 0.3) << "foreign badge at (m, 0)";
}

// Disabled, the replaced-by-libero look must not look tappable either.
TEST_F(TokenTest, PlayerReplacedByLiberoLooksDisabledWhenDisabled) {
  token.SetNumero("4");
  token.SetShowLiberoInsubs(true);
  token.SetIsSubbedByLibero(true);
  token.SetLiberoOnPitchNumber("1");
  token.SetColorDark(kGreen);
  const QRect body(0, 0, 70, 100);  // outline and number, clear of the libero badge
  // Enabled: a white outline and a white number. Disabled: neither of these, and a light grey
  // number instead.
  const QImage enabled = Grab("libero-subs-enabled");
  EXPECT_GT(CountColour(enabled, body, kWhite), 50) << "white outline and number";
  EXPECT_EQ(CountColour(enabled, body, kLightGrey), 0);

  token.setEnabled(false);
  const QImage disabled = Grab("libero-subs-disabled");
  EXPECT_EQ(CountColour(disabled, body, kWhite), 0) << "no outline, no white number";
  EXPECT_GT(CountColour(disabled, body, kLightGrey), 20) << "the number turns light grey";
}

// ---- Taps ----------------------------------------------------------------------------------------

TEST_F(TokenTest, ClickRunsTheHandlerEvenWhenTheHandlerDestroysTheToken) {
  // The token lives on the heap, and its handler deletes it during Click. Click must return
  // normally after the handler has run once, and the QPointer turning null confirms the deletion.
  auto* owned = new TCampoPlayer;
  QPointer<TCampoPlayer> watch(owned);
  int calls = 0;
  owned->SetOnClick([&](TCampoPlayer* sender) {
    ++calls;
    delete sender;
  });
  owned->Click();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(watch.isNull());
}

TEST_F(TokenTest, CursorFollowsCliccabile) {
  token.SetCliccabile(true);
  EXPECT_EQ(token.cursor().shape(), Qt::PointingHandCursor);
  token.SetCliccabile(false);
  EXPECT_EQ(token.cursor().shape(), Qt::ArrowCursor);
}

// ---- The number inside the body ------------------------------------------------------------------

struct TNumberFitCase {
  const char* Name;
  std::function<void(TCampoPlayer&)> Setup;
};

// gtest calls PrintTo to describe a parameter in test output. Without it, the struct holding a
// std::function would be printed as raw bytes.
void PrintTo(const TNumberFitCase& c, std::ostream* out) { *out << c.Name; }

class TokenNumberFitTest : public TokenTest, public ::testing::WithParamInterface<TNumberFitCase> {};

// Every shirt number of one and two digits stays inside the body, clear of the outline and of
// every badge, in each look; a single digit keeps the design's large size.
TEST_P(TokenNumberFitTest, EveryNumberStaysInsideTheBodyAndClearOfTheBadges) {
  GetParam().Setup(token);
  // In the libero tile the large number is SubstOut, so that field is varied instead of Numero.
  const bool tile = token.IsLiberoTile();
  qreal singleDigitHeight = 0;
  for (int number = 1; number <= 99; ++number) {
    const QString text = QString::number(number);
    if (tile)
      token.SetSubstOut(text);
    else
      token.SetNumero(text);
    const QList<TPaintedText> texts = token.PaintedTexts();
    // Each look must paint exactly one text, the large number, and every number from 1 to 99 must
    // pass PaintedTextFits.
    ASSERT_EQ(texts.size(), 1);
    EXPECT_TRUE(PaintedTextFits(texts[0])) << GetParam().Name << " " << number;
    if (number == 8)
      singleDigitHeight = texts[0].Extent.height();
  }
  // The size check applies only to looks with no badge beside the number and no captain mark.
  // There a single digit must be more than 45% of the token height, over 45 px here.
  if (!tile && !token.InLiberoSubsLook() && !token.HasNationalityBadge() && !token.IsCapitano())
    EXPECT_GT(singleDigitHeight, 0.45 * token.height());
  Grab(QString::fromLatin1(GetParam().Name) + QStringLiteral("-99"));
}

INSTANTIATE_TEST_SUITE_P(
    Looks, TokenNumberFitTest,
    ::testing::ValuesIn(std::vector<TNumberFitCase>{
        {"plain", [](TCampoPlayer&) {}},
        {"captain-badge",
         [](TCampoPlayer& tok) { tok.SetIsCapitano(true); tok.SetShowCapitanoSimbolo(true); }},
        {"captain-and-foreign-right-team",
         [](TCampoPlayer& tok) {
           tok.SetIsCapitano(true);
           tok.SetShowCapitanoSimbolo(true);
           tok.SetIsForeign(true);
           tok.SetForeignInitial(QStringLiteral("S"));
           tok.SetSquadraDX(true);
         }},
        {"round-rect-under",
         [](TCampoPlayer& tok) { tok.SetPlayerFigure(pfRoundRect); tok.SetIsUnder(true); }},
        {"replaced-by-libero",
         [](TCampoPlayer& tok) {
           tok.SetShowLiberoInsubs(true);
           tok.SetIsSubbedByLibero(true);
           tok.SetIsUnder(true);
           tok.SetLiberoOnPitchNumber(QStringLiteral("13"));
         }},
        {"referee-libero-tile",
         [](TCampoPlayer& tok) {
           tok.SetIsLibero(true);
           tok.SetNumero(QStringLiteral("17"));
           tok.SetSubstOut(QStringLiteral("13"));
         }},
    }),
    [](const auto& row) {
      std::string name = row.param.Name;
      // Same renaming as the corner suite: gtest names allow no '-'.
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

}  // namespace
