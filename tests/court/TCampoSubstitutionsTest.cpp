/*
 * Tests the substitution screen's use of the court: choosing a player to go out by tapping,
 * pairing through a non-empty SubstOut, undo, restoring pairings when the screen opens, disabling
 * and enabling tokens, and the under rules. Both halves hold the same six players in bench style,
 * and the left half is the one exercised. A free token is court-coloured, unselected and outlined;
 * a chosen token has its pair colour, is selected and has no outline. ExpectFree and ExpectChosen
 * check exactly these three facts. Tap repeats the screen's order of calls: click, toggle with a
 * colour, then clear the selection flag.
 */
#include "court/TCampo.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "court/CourtTestSupport.h"

namespace {

// Two distinct colours, one for each of two substitution pairs.
constexpr QRgb kPairA = 0xFF00C000;
constexpr QRgb kPairB = 0xFF0000C0;

// The substitution screen's court: one half, vertical, six zones, left half, bench style.
// Players 7, 12, 3, 9, 1, 15 in positions 1 to 6; 3 and 1 are unders.
class SubstitutionCourtTest : public ::testing::Test, public TWithQtApp {
protected:
  SubstitutionCourtTest() {
    court.SetFieldType(ftHalf);
    court.SetOrientation(oVertical);
    court.SetIsNineZone(false);
    court.resize(300, 400);
    for (const char* n : {"7", "12", "3", "9", "1", "15"}) {
      const bool under = std::string(n) == "3" || std::string(n) == "1";
      court.AddPlayerInCampo_SX(Player(n, false, under));
      court.AddPlayerInCampo_DX(Player(n, false, under));
    }
    court.setFieldBenchStyle();
  }

  // Every slot holds a token in this fixture, so getPlayerSX never returns null while scanning.
  TCampoPlayer* Token(const char* number) const {
    for (int i = 0; i < court.SlotCount_SX(); ++i)
      if (court.getPlayerSX(i)->Numero() == QLatin1String(number))
        return court.getPlayerSX(i);
    return nullptr;
  }
  TCampoPlayer* TokenDX(const char* number) const {
    for (int i = 0; i < court.SlotCount_DX(); ++i)
      if (court.getPlayerDX(i)->Numero() == QLatin1String(number))
        return court.getPlayerDX(i);
    return nullptr;
  }

  // A tap as the screen handles it: the token becomes PlayerSelected, then the toggle.
  void Tap(const char* number, QRgb colour) {
    Token(number)->Click();
    court.toggleSubstitutionSX(colour);
    court.SetisPlayerSelected(false);
  }

  void ExpectFree(const char* number) {
    const TCampoPlayer* t = Token(number);
    EXPECT_FALSE(t->Selected()) << number;
    EXPECT_EQ(t->ColorDark(), court.CampoColor()) << number;
    EXPECT_TRUE(t->DisegnaBordo()) << number;
  }
  void ExpectChosen(const char* number, QRgb colour) {
    const TCampoPlayer* t = Token(number);
    EXPECT_TRUE(t->Selected()) << number;
    EXPECT_EQ(t->ColorDark(), colour) << number;
    EXPECT_FALSE(t->DisegnaBordo()) << number;
  }

  TCampo court;
};

// Toggling a second token moves the choice and frees 7, and toggling the chosen token again frees
// it. CheckSubNotComplete_SX is false while an unpaired choice exists and true when none waits.
TEST_F(SubstitutionCourtTest, ChoosingAnotherTokenFreesTheFirst) {
  Tap("7", kPairA);
  ExpectChosen("7", kPairA);
  EXPECT_FALSE(court.CheckSubNotComplete_SX());
  Tap("12", kPairA);
  ExpectChosen("12", kPairA);
  ExpectFree("7");
  Tap("12", kPairA);
  ExpectFree("12");
  EXPECT_TRUE(court.CheckSubNotComplete_SX());
}

// Once 7 is paired with 5, later choices leave it chosen, and the new six shows 5 in its place.
// ReassignLastColorTeamSx recolours only the chosen unpaired token. getPlayerSXWithIncompleteSub
// finds 12 and makes it PlayerSelected. After both undos it returns null and leaves the selection
// as it was.
TEST_F(SubstitutionCourtTest, PairedTokensSurviveLaterChoicesUntilUndone) {
  Tap("7", kPairA);
  Token("7")->SetSubstOut("5");  // the screen completes the pair
  EXPECT_TRUE(court.CheckSubNotComplete_SX());
  Tap("12", kPairB);
  ExpectChosen("7", kPairA);
  EXPECT_EQ(Token("7")->SubstOut(), "5");
  EXPECT_FALSE(court.CheckSubNotComplete_SX());
  EXPECT_EQ(court.getNewSestetti_SX(), "5,12,3,9,1,15");

  court.ReassignLastColorTeamSx(kPairA);
  EXPECT_EQ(Token("12")->ColorDark(), kPairA) << "only the chosen, unpaired token";
  court.setPlayerColorSX("7", kPairB);
  EXPECT_EQ(Token("7")->ColorDark(), kPairB);

  court.SetPlayerSelected(nullptr);
  EXPECT_EQ(court.getPlayerSXWithIncompleteSub(), Token("12"));
  EXPECT_EQ(court.PlayerSelected(), Token("12"));

  court.undoSubstitution_SX("7");
  ExpectFree("7");
  EXPECT_EQ(Token("7")->SubstOut(), "");
  court.undoSubstitution_SX("12");
  EXPECT_EQ(court.getPlayerSXWithIncompleteSub(), nullptr);
  EXPECT_EQ(court.PlayerSelected(), Token("12")) << "unchanged when nothing waits";
}

// setPlayerByNumberSX selects a token by number, and setPlayerColorSX then gives it the chosen
// look. An unknown number keeps the previous selection. setPlayerByNumberDX only points
// PlayerSelected at the right token without marking it Selected.
TEST_F(SubstitutionCourtTest, RestoringPairingsOnOpening) {
  court.setPlayerByNumberSX("9");
  court.setPlayerColorSX("9", kPairA);
  EXPECT_EQ(court.PlayerSelected(), Token("9"));
  ExpectChosen("9", kPairA);
  EXPECT_TRUE(Token("9")->isEnabled());

  court.setPlayerByNumberSX("99");  // unknown: nothing happens
  EXPECT_EQ(court.PlayerSelected(), Token("9"));
  court.setPlayerByNumberDX("12");
  EXPECT_EQ(court.PlayerSelected(), TokenDX("12"));
  EXPECT_FALSE(TokenDX("12")->Selected()) << "the right half only selects the reference";
}

// DisablePlayerSX skips the chosen token. Otherwise it clears enabled, Cliccabile and Selected.
// EnableDisableRestOfPlayerSX(false) disables every token except the chosen one and leaves
// Cliccabile as it is. EnablePlayersSX restores both flags on all six tokens.
TEST_F(SubstitutionCourtTest, DisablingSparesSelectedTokens) {
  Tap("7", kPairA);
  court.DisablePlayerSX("7");
  EXPECT_TRUE(Token("7")->isEnabled());
  court.DisablePlayerSX("12");
  EXPECT_FALSE(Token("12")->isEnabled());
  EXPECT_FALSE(Token("12")->Cliccabile());
  EXPECT_FALSE(Token("12")->Selected());

  Token("12")->Click();
  EXPECT_EQ(court.PlayerSelected(), nullptr) << "a disabled token is not chosen";

  court.EnableDisableRestOfPlayerSX(false);
  EXPECT_TRUE(Token("7")->isEnabled());
  EXPECT_FALSE(Token("15")->isEnabled());
  EXPECT_TRUE(Token("15")->Cliccabile()) << "Cliccabile untouched";
  court.EnablePlayersSX();
  for (const char* n : {"7", "12", "3", "9", "1", "15"}) {
    EXPECT_TRUE(Token(n)->isEnabled()) << n;
    EXPECT_TRUE(Token(n)->Cliccabile()) << n;
  }
}

// A paired token is skipped unless it is also replaced by the libero.
TEST_F(SubstitutionCourtTest, DisablePassesOverPairedTokensUnlessReplacedByTheLibero) {
  Token("9")->SetSubstOut("5");
  court.DisablePlayerSX("9");
  EXPECT_TRUE(Token("9")->isEnabled());
  Token("9")->SetIsSubbedByLibero(true);
  court.DisablePlayerSX("9");
  EXPECT_FALSE(Token("9")->isEnabled());
}

TEST_F(SubstitutionCourtTest, UnderRules) {
  // 1 is in slot 4 and 3 in slot 2, so the later one in slot order is returned.
  EXPECT_EQ(court.getShirtNumberUnderOnPitch_SX(), "1") << "the last under in slot order";
  EXPECT_FALSE(court.UnderAlreadySelectedSX());

  Tap("3", kPairA);
  EXPECT_TRUE(court.UnderAlreadySelectedSX());
  EXPECT_TRUE(court.UnderSelectedPending_SX());
  EXPECT_EQ(court.getShirtNumberUnderSubbedByLiberoSX(), "3");

  // DisableUndersSX spares the under that is PlayerSelected and, as the next step shows, a paired
  // under. It disables the other unders and leaves non-unders alone.
  court.DisableUndersSX();
  EXPECT_TRUE(Token("3")->isEnabled()) << "the under that is PlayerSelected";
  EXPECT_FALSE(Token("1")->isEnabled());
  EXPECT_TRUE(Token("7")->isEnabled()) << "not an under";

  Token("3")->SetSubstOut("22");
  // Pairing 3 ends the pending state.
  EXPECT_FALSE(court.UnderSelectedPending_SX());
  court.SetPlayerSelected(nullptr);
  court.EnableUndersSX();
  court.DisableUndersSX();
  EXPECT_TRUE(Token("3")->isEnabled()) << "a paired under";
  EXPECT_FALSE(Token("1")->isEnabled());
  court.EnableUndersSX();
  EXPECT_TRUE(Token("1")->isEnabled());
  EXPECT_TRUE(Token("1")->Cliccabile());

  // UnderSubbedByLiberoSX needs an under replaced by the libero;
  // UnderSubbedByLiberoAlreadySubbedSX also needs that under to be paired.
  EXPECT_FALSE(court.UnderSubbedByLiberoSX());
  Token("1")->SetIsSubbedByLibero(true);
  EXPECT_TRUE(court.UnderSubbedByLiberoSX());
  EXPECT_FALSE(court.UnderSubbedByLiberoAlreadySubbedSX());
  Token("1")->SetSubstOut("8");
  EXPECT_TRUE(court.UnderSubbedByLiberoAlreadySubbedSX());
}

// On the right half the toggle selects and colours the token but keeps its outline. Choosing
// another right token returns the first to the court colour and leaves the left half untouched.
TEST_F(SubstitutionCourtTest, RightHalfToggleLeavesTheOutlineAlone) {
  TokenDX("7")->SetDisegnaBordo(true);
  court.SetPlayerSelected(TokenDX("7"));
  court.toggleSubstitutionDX(kPairA);
  EXPECT_TRUE(TokenDX("7")->Selected());
  EXPECT_EQ(TokenDX("7")->ColorDark(), kPairA);
  EXPECT_TRUE(TokenDX("7")->DisegnaBordo());
  court.SetPlayerSelected(TokenDX("12"));
  court.toggleSubstitutionDX(kPairB);
  EXPECT_FALSE(TokenDX("7")->Selected());
  EXPECT_EQ(TokenDX("7")->ColorDark(), court.CampoColor());
  EXPECT_FALSE(Token("7")->Selected()) << "the halves are independent";
}

TEST_F(SubstitutionCourtTest, OperationsWithUnknownOrEmptyNumbersChangeNothing) {
  Tap("7", kPairA);
  // Numbers are matched exactly, so an empty text, an unknown number and " 7" with a leading space
  // each match no token.
  for (const QString& number : {QString(), QStringLiteral("99"), QStringLiteral(" 7")}) {
    court.undoSubstitution_SX(number);
    court.setPlayerColorSX(number, kPairB);
    court.DisablePlayerSX(number);
  }
  ExpectChosen("7", kPairA);
  court.emptyRotazioniSX();
  court.toggleSubstitutionSX(kPairA);  // PlayerSelected was destroyed: nothing to toggle
  EXPECT_EQ(court.PlayerSelected(), nullptr);
  // After emptyRotazioniSX the selection is gone, so the toggle does nothing. A half with no
  // tokens has no incomplete substitution.
  EXPECT_TRUE(court.CheckSubNotComplete_SX()) << "a half without tokens";
}

} // namespace
