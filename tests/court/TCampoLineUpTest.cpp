/*
 * Checks the left half of the court widget as the line-up and referee screens drive it. It covers
 * adding and deleting players, placeholder tokens, the line-up texts, rotation both ways, the
 * six-player limit and its log entries, selection by taps, and styles and colours. Each test
 * builds a fresh court and reads the result back through Slots(), so slot order, gaps and
 * placeholders show up in one string. RefereeCourtTest uses a whole court to check how a match
 * player record and the libero settings reach a token.
 */
#include "court/TCampo.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>

#include "base/Log.h"
#include "base/TempFolder.h"
#include "court/CourtTestSupport.h"

namespace {

// The line-up screen's court: one half, vertical, six zones, left half.
class LineUpCourtTest : public ::testing::Test, public TWithQtApp {
protected:
  LineUpCourtTest() {
    court.SetFieldType(ftHalf);
    court.SetOrientation(oVertical);
    // Nine zones must be switched off explicitly: the paint test shows that a new half court draws
    // the nine-zone attack line, so nine zones is the default.
    court.SetIsNineZone(false);
    court.resize(300, 400);
  }

  // Adds without an explicit slot, so each player takes the next free slot. The default list gives
  // positions 1 to 6 as 7 12 3 9 1 15, which most tests start from. A shorter list leaves the
  // later slots empty.
  void FillSix(const std::vector<std::string>& numbers = {"7", "12", "3", "9", "1", "15"}) {
    for (const std::string& n : numbers)
      court.AddPlayerInCampo_SX(Player(n));
  }

  // Shirt numbers slot by slot; "." for an empty slot, "_" for a placeholder.
  std::string Slots() const {
    std::string text;
    // SlotCount_SX stays 6 even with no tokens at all, so an empty half reads ". . . . . .".
    for (int i = 0; i < court.SlotCount_SX(); ++i) {
      const TCampoPlayer* t = court.getPlayerSX(i);
      // getPlayerSX returns nullptr for an empty slot, so null is tested before Numero(). A token
      // whose number is empty is shown as a placeholder.
      text += (i ? " " : "") + (t == nullptr ? std::string(".") : t->Numero().isEmpty() ? "_" : t->Numero().toStdString());
    }
    return text;
  }

  TCampo court;
};

// DeletePlayerSX returns the 0-based slot of the removed player, 3 for 9, and leaves a placeholder
// there. AddPlayerInCampo_SX returns a 1-based position: the same slot reports 4. The added player
// reuses the placeholder token object instead of getting a new one. createDummyPlayer adds no
// second placeholder while one already exists.
TEST_F(LineUpCourtTest, FullSixRefusesAPlayerUntilAPlaceholderFreesAPosition) {
  FillSix();
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("22")), -1);
  EXPECT_EQ(Slots(), "7 12 3 9 1 15");

  EXPECT_EQ(court.DeletePlayerSX("9"), 3);
  EXPECT_EQ(Slots(), "7 12 3 _ 1 15");
  EXPECT_FALSE(court.CheckFilledSestetti_SX());
  court.setFieldBenchStyle();
  GrabWidget(court, "lineup-placeholder");
  court.createDummyPlayer();  // a placeholder exists already
  EXPECT_EQ(Slots(), "7 12 3 _ 1 15");

  const TCampoPlayer* placeholder = court.getPlayerSX(3);
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("22")), 4);
  EXPECT_EQ(court.getPlayerSX(3), placeholder) << "the placeholder becomes the player";
  EXPECT_EQ(Slots(), "7 12 3 22 1 15");
  EXPECT_TRUE(court.CheckFilledSestetti_SX());
}

// getLineUp_SX joins shirt numbers with ';' and getNewSestetti_SX with ','. After slot 5 gets the
// partner 22, only the new six shows 22 in place of 15; the line-up text keeps the original
// number.
TEST_F(LineUpCourtTest, LineUpTextsFollowSlotOrderAndPartners) {
  FillSix();
  EXPECT_EQ(court.getLineUp_SX(), "7;12;3;9;1;15");
  EXPECT_EQ(court.getNewSestetti_SX(), "7,12,3,9,1,15");
  court.getPlayerSX(5)->SetSubstOut("22");
  EXPECT_EQ(court.getNewSestetti_SX(), "7,12,3,9,1,22");
  EXPECT_EQ(court.getLineUp_SX(), "7;12;3;9;1;15");
}

// Anti-clockwise shifts every player one slot down, and the player in slot 0 goes to the end. Each
// token's geometry follows its new slot, so 12 takes over 7's rectangle. Clockwise undoes this,
// and a second clockwise turn brings the last player, 15, to position 1.
TEST_F(LineUpCourtTest, RotationAndItsInverse) {
  FillSix();
  const QRect position1 = court.getPlayerSX(0)->geometry();
  court.RotateSXTeamAntiOrario();
  EXPECT_EQ(Slots(), "12 3 9 1 15 7");
  EXPECT_EQ(court.getPlayerSX(0)->geometry(), position1) << "12 moved to position 1's zone";
  court.RotateSXTeamOrario();
  EXPECT_EQ(Slots(), "7 12 3 9 1 15");
  court.RotateSXTeamOrario();
  EXPECT_EQ(Slots(), "15 7 12 3 9 1");
}

// In the second clockwise turn the plain shift gives ". 7 12 3 _ .", leaving position 1 empty
// ahead of the placeholder. The placeholder then moves into that gap. In the anti-clockwise turn
// the gap lies after the placeholder, so the plain shift stands.
TEST_F(LineUpCourtTest, RotationOfAnIncompleteSixKeepsThePlaceholderNextInLine) {
  FillSix({"7", "12", "3"});
  court.createDummyPlayer();
  EXPECT_EQ(Slots(), "7 12 3 _ . .");
  // The empty slots rotate like tokens; the placeholder is then moved back into the first gap.
  court.RotateSXTeamAntiOrario();
  EXPECT_EQ(Slots(), "12 3 _ . . 7");
  court.RotateSXTeamOrario();
  EXPECT_EQ(Slots(), "7 12 3 _ . .");
  court.RotateSXTeamOrario();
  EXPECT_EQ(Slots(), "_ 7 12 3 . .") << "the placeholder fills the gap at position 1";
}

// The add returns position 1 because the placeholder in slot 0 is filled before the empty slots 4
// to 6. createDummyPlayer then puts a placeholder in the first gap after the players.
TEST_F(LineUpCourtTest, DeleteCompactsPlaceholdersButNeverMovesPlayers) {
  FillSix({"7", "12", "3"});
  court.createDummyPlayer();
  EXPECT_EQ(Slots(), "7 12 3 _ . .");
  EXPECT_EQ(court.DeletePlayerSX("7"), 0);
  EXPECT_EQ(Slots(), "_ 12 3 . . .") << "the old placeholder is gone, 7's token is the new one";
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("8")), 1);
  court.createDummyPlayer();
  EXPECT_EQ(Slots(), "8 12 3 _ . .");
}

// An empty number matches nothing, not even the placeholder whose number is empty, and the slots
// stay as they were. An unknown non-empty number also returns -1, yet it clears the placeholder.
TEST_F(LineUpCourtTest, DeleteOfAnUnknownOrEmptyNumber) {
  FillSix({"7", "12"});
  court.createDummyPlayer();
  EXPECT_EQ(court.DeletePlayerSX(""), -1);
  EXPECT_EQ(Slots(), "7 12 _ . . .");
  EXPECT_EQ(court.DeletePlayerSX("99"), -1);
  EXPECT_EQ(Slots(), "7 12 . . . .") << "placeholders are removed";
}

// The second Player argument marks a foreign player: 12 and 5 are foreign, 7 and 3 national, so
// getNational_Player_SX is 2. The setter facts stay empty until a token has the setter role.
// Deleting 9 at slot 2 leaves its token as the placeholder, so 3 goes to slot index 2 (position 3)
// and 5 to position 4. The setter's zone and number therefore both read "3".
TEST_F(LineUpCourtTest, PlayerFactsAndCounts) {
  TMatchPlayer setter = Player("3");
  setter.RoleEff = rteSetter;
  TMatchPlayer captain = Player("12", true);
  captain.RoleType = rtCaptainOnCourt;
  court.AddPlayerInCampo_SX(Player("7"));
  court.AddPlayerInCampo_SX(captain);
  court.AddPlayerInCampo_SX(Player("9", true));
  court.createDummyPlayer();
  EXPECT_EQ(court.getSetterZone_SX(), "");
  EXPECT_EQ(court.getSetter_SX(), "");
  court.DeletePlayerSX("9");
  court.AddPlayerInCampo_SX(setter);
  court.AddPlayerInCampo_SX(Player("5", true));

  EXPECT_EQ(Slots(), "7 12 3 5 . .");
  EXPECT_EQ(court.getSetterZone_SX(), "3");
  EXPECT_EQ(court.getSetter_SX(), "3");
  EXPECT_EQ(court.getCaptain_SX(), "12");
  court.createDummyPlayer();
  EXPECT_EQ(court.getSize_SX(), 4) << "placeholders are not counted";
  EXPECT_EQ(court.getNational_Player_SX(), 2);
  EXPECT_TRUE(court.isForeign_SX("12"));
  EXPECT_FALSE(court.isForeign_SX("7"));
  EXPECT_FALSE(court.isForeign_SX("99"));
  EXPECT_TRUE(court.CheckInCampoSX("5"));
  EXPECT_FALSE(court.CheckInCampoSX(""));
  // Shirt numbers are compared as text, so "05" does not find 5.
  EXPECT_FALSE(court.PlayerExistSX("05"));
  // Only indexes 0 to 5 return a token.
  EXPECT_EQ(court.getPlayerSX(6), nullptr);
  EXPECT_EQ(court.getPlayerSX(-1), nullptr);
}

// After emptyRotazioniSX, an explicit 0-based slot places the player there, and the return is its
// 1-based position. If that slot is taken, the search moves on to higher indexes only: slot 1
// holds 8, so 6 lands at index 2 (position 3). Adds without a slot then fill the lowest gaps, 4
// and then 6. Once all six are filled, any explicit slot fails.
TEST_F(LineUpCourtTest, ExplicitPositionsRestoreARememberedLineUpOnSixPositions) {
  court.emptyRotazioniSX();
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("4"), 0), 1);
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("8"), 1), 2);
  EXPECT_EQ(Slots(), "4 8 . . . .") << "the half keeps its six positions";
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("6"), 1), 3) << "a taken slot pushes to the next";
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("2"), 4), 5);
  EXPECT_EQ(Slots(), "4 8 6 . 2 .");
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("10")), 4);
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("11")), 6);
  EXPECT_EQ(Slots(), "4 8 6 10 2 11");
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("12"), 3), -1) << "no free slot from position 4 on";
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("13"), 0), -1);
  EXPECT_EQ(Slots(), "4 8 6 10 2 11");
}

// A half restored up to position 5 rotates through six zones, and five players are no six.
TEST_F(LineUpCourtTest, AHalfRestoredWithoutItsLastPositionsRotatesThroughSix) {
  court.emptyRotazioniSX();
  for (int slot = 0; slot < 5; ++slot)
    court.AddPlayerInCampo_SX(Player(std::to_string(slot + 1)), slot);
  EXPECT_EQ(court.SlotCount_SX(), 6);
  EXPECT_FALSE(court.CheckFilledSestetti_SX());
  court.RotateSXTeamAntiOrario();
  EXPECT_EQ(Slots(), "2 3 4 5 . 1") << "position 1 goes to position 6";
  court.RotateSXTeamOrario();
  court.RotateSXTeamOrario();
  EXPECT_EQ(Slots(), ". 1 2 3 4 5");

  // With gaps at positions 2, 4, 5 and 6, createDummyPlayer puts the placeholder in the first gap,
  // index 1, not after the last player. The placeholder then rotates with the players.
  court.emptyRotazioniSX();
  court.AddPlayerInCampo_SX(Player("7"), 0);
  court.AddPlayerInCampo_SX(Player("3"), 2);
  court.createDummyPlayer();
  EXPECT_EQ(Slots(), "7 _ 3 . . .");
  court.RotateSXTeamAntiOrario();
  EXPECT_EQ(Slots(), "_ 3 . . . 7");
}

// LogPath points at a temporary folder for the three refused adds and is restored right after
// them. Each refused number must then appear in Application.log.
TEST_F(LineUpCourtTest, SixIsNeverExceededAndTheRefusalIsLogged) {
  TTempFolder folder;
  const std::string previous = LogPath;
  LogPath = folder.Path().string();
  FillSix();
  // Slot 6 is the last one and is taken, so the search finds nothing. Index 8 lies beyond the six
  // slots and is refused as well.
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("30"), 5), -1) << "slot 6 taken, a seventh slot is refused";
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("31"), 8), -1);
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("32")), -1);
  LogPath = previous;
  EXPECT_EQ(Slots(), "7 12 3 9 1 15");
  const std::string log = ReadFileText(folder.Path() / "Application.log");
  EXPECT_NE(log.find("30"), std::string::npos) << log;
  EXPECT_NE(log.find("31"), std::string::npos) << log;
  EXPECT_NE(log.find("32"), std::string::npos) << log;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    // rfind with start position 0 only matches at the beginning, so this tests whether the line
    // starts with '['.
    if (line.rfind("[", 0) == 0) {
      EXPECT_NE(line.find("RVTABLET"), std::string::npos) << "the program's one category: " << line;
    }
  }
}

// Shirt numbers arrive as network texts.
TEST_F(LineUpCourtTest, OddShirtNumbersNeverCorruptTheSlots) {
  // A 5000-digit number, letters, a duplicate 7, a minus sign and an empty text are all stored as
  // given. Only the empty one becomes a placeholder, so five players count and the line-up text
  // ends in an empty field. Deleting 7 removes the first one, at slot 2, and turns it into the
  // placeholder. Then 8 fills it (position 3), "" lands at position 6, and 20 fills that new
  // placeholder.
  const std::string longNumber(5000, '9');
  FillSix({longNumber, "abc", "7", "7", "-1", ""});
  EXPECT_EQ(court.getSize_SX(), 5) << "an empty number is a placeholder";
  EXPECT_EQ(court.getLineUp_SX(), QString::fromStdString(longNumber + ";abc;7;7;-1;"));
  EXPECT_EQ(court.DeletePlayerSX("7"), 2) << "the first of two equal numbers";
  EXPECT_EQ(court.getSize_SX(), 4);
  EXPECT_EQ(court.getPlayerSX(3)->Numero(), "7");
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("8")), 3);
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("")), 6);
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("20")), 6) << "fills the placeholder";
  EXPECT_EQ(court.AddPlayerInCampo_SX(Player("21")), -1) << "still six at most";
  EXPECT_EQ(court.SlotCount_SX(), 6);
  court.upDatePlayerSX(17, Player("4"));  // no such slot: logged, nothing happens
  court.upDatePlayerSX(-1, Player("4"));
  court.grab();  // paints with the long number
}

// emptyRotazioniSX destroys every token. The selection must not keep pointing at a destroyed
// token, and no TCampoPlayer children may remain, although SlotCount_SX still reports six slots.
TEST_F(LineUpCourtTest, PlayerSelectedForgetsADestroyedToken) {
  FillSix();
  court.SetPlayerSelected(court.getPlayerSX(2));
  court.emptyRotazioniSX();
  EXPECT_EQ(court.PlayerSelected(), nullptr);
  EXPECT_EQ(court.SlotCount_SX(), 6);
  EXPECT_EQ(court.getSize_SX(), 0);
  EXPECT_TRUE(court.findChildren<TCampoPlayer*>().isEmpty());
}

// A click on an enabled token makes it PlayerSelected, sets isPlayerSelected and emits the court's
// clicked once. After the flag is cleared, a click on a disabled token selects nothing and emits
// nothing, so the count stays 1.
TEST_F(LineUpCourtTest, TapsOnEnabledTokensSelectAndRaiseTheCourtsClick) {
  FillSix();
  QSignalSpy clicked(&court, &TCampo::clicked);
  court.getPlayerSX(1)->Click();
  EXPECT_EQ(court.PlayerSelected(), court.getPlayerSX(1));
  EXPECT_TRUE(court.isPlayerSelected());
  EXPECT_EQ(clicked.count(), 1);

  court.SetisPlayerSelected(false);
  court.getPlayerSX(2)->setEnabled(false);
  court.getPlayerSX(2)->Click();
  EXPECT_EQ(court.PlayerSelected(), nullptr);
  EXPECT_FALSE(court.isPlayerSelected());
  EXPECT_EQ(clicked.count(), 1);
}

// The clicked handler destroys and rebuilds every token, including the one whose Click is still
// running. Click must cope with that, and the selection ends as nullptr, not as the destroyed
// token.
TEST_F(LineUpCourtTest, ScreenHandlerMayRebuildTheCourtFromATap) {
  FillSix();
  QObject::connect(&court, &TCampo::clicked, &court, [this] {
    court.emptyRotazioniSX();
    FillSix();
  });
  court.getPlayerSX(0)->Click();
  EXPECT_EQ(Slots(), "7 12 3 9 1 15");
  EXPECT_EQ(court.PlayerSelected(), nullptr);
}

TEST_F(LineUpCourtTest, StylesAndTeamColours) {
  FillSix({"7", "12"});
  court.SetTeamTypeSX(tsAway);
  // tsAway gives the same dark colour as the csCSVisitors preset in the token tests.
  EXPECT_EQ(court.getPlayerSX(0)->ColorDark(), 0xFFFF1493u);
  court.setFieldBenchStyle();
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(court.getPlayerSX(i)->ColorDark(), court.CampoColor());
    EXPECT_TRUE(court.getPlayerSX(i)->DisegnaBordo());
  }
  court.AddPlayerInCampo_SX(Player("3"));
  EXPECT_EQ(court.getPlayerSX(2)->ColorDark(), court.CampoColor()) << "bench style applies to new tokens";
  EXPECT_TRUE(court.getPlayerSX(2)->DisegnaBordo());

  // Referee style removes the outline and taps and adds a shadow. The captain-symbol setting still
  // reaches tokens that already exist.
  court.setFieldRefereeStyle();
  const TCampoPlayer* t = court.getPlayerSX(0);
  EXPECT_FALSE(t->DisegnaBordo());
  EXPECT_FALSE(t->Cliccabile());
  EXPECT_TRUE(t->DrawShadow());
  court.SetShowSimboloCapitano(true);
  EXPECT_TRUE(t->ShowCapitanoSimbolo());
}

// ---- Updating from the match state -----------------------------------------------------------

class RefereeCourtTest : public ::testing::Test, public TWithQtApp {
protected:
  RefereeCourtTest() {
    // The field type stays at its default, the whole court, and both halves take players.
    court.SetIsNineZone(false);
    court.resize(580, 288);
  }
  TCampo court;
};

// Each record field reaches the token: captain role to IsCapitano, setter role to IsPalleggiatore,
// and the second and third Player arguments to foreign and under. justSubbed is copied only while
// ShowJustSubbed is on, so it appears only after the setting is turned on and the record is
// applied again.
TEST_F(RefereeCourtTest, UpdateCopiesThePlayerRecord) {
  TMatchPlayer p = Player("9", true, true);
  p.RoleType = rtCaptain;
  p.RoleEff = rteSetter;
  p.justSubbed = true;
  p.SubsByLibero = true;
  court.SetShapePlayer_SX(pfRoundRect);
  court.AddPlayerInCampo_SX(p);
  const TCampoPlayer* t = court.getPlayerSX(0);
  EXPECT_EQ(t->Numero(), "9");
  EXPECT_TRUE(t->IsCapitano());
  EXPECT_TRUE(t->IsPalleggiatore());
  EXPECT_TRUE(t->IsForeign());
  EXPECT_TRUE(t->IsForeignFromBeginning());
  EXPECT_TRUE(t->IsUnder());
  EXPECT_TRUE(t->IsSubbedByLibero());
  EXPECT_TRUE(t->Cliccabile());
  EXPECT_EQ(t->ForeignInitial(), "F");
  EXPECT_EQ(t->PlayerFigure(), pfRoundRect);
  EXPECT_FALSE(t->JustSubbed()) << "only with ShowJustSubbed";
  court.SetShowJustSubbed(true);
  court.upDatePlayerSX(0, p);
  EXPECT_TRUE(t->JustSubbed());
}

// With ShowLiberoIn on, a record with SubsByLiberoNumber becomes a libero tile whose SubstOut
// holds the libero's number. The left half's libero captain and foreign flags also apply to it.
// The right half does not use those left-half flags.
TEST_F(RefereeCourtTest, LiberoShownInPlaceOfThePlayerItReplaces) {
  TMatchPlayer p = Player("9");
  p.SubsByLiberoNumber = "1";
  court.SetShowLiberoIn(true);
  court.SetLiberoCapitano_SX(true);
  court.SetLiberoStraniero_SX(true);
  court.AddPlayerInCampo_SX(p);
  court.AddPlayerInCampo_DX(p);
  const TCampoPlayer* left = court.getPlayerSX(0);
  EXPECT_TRUE(left->IsLibero());
  EXPECT_EQ(left->SubstOut(), "1");
  EXPECT_TRUE(left->IsCapitano());
  EXPECT_TRUE(left->IsForeign());
  EXPECT_TRUE(left->IsLiberoTile());
  const TCampoPlayer* right = court.getPlayerDX(0);
  EXPECT_TRUE(right->IsLiberoTile());
  EXPECT_FALSE(right->IsCapitano()) << "the right half has its own libero flags";

  court.SetShowLiberoIn(false);
  court.emptyRotazioniSX();
  court.emptyRotazioniDX();
  court.AddPlayerInCampo_SX(p);
  court.AddPlayerInCampo_DX(p);
  EXPECT_FALSE(court.getPlayerSX(0)->IsLibero()) << "left half: only with ShowLiberoIn";
  EXPECT_TRUE(court.getPlayerDX(0)->IsLibero()) << "right half: always from the record";
  EXPECT_FALSE(court.getPlayerDX(0)->IsLiberoTile()) << "without the libero's number: no tile";
}

// The left half's substitution-screen libero settings reach a token whose record has SubsByLibero
// set: the replaced-by-libero look, the foreign libero and the libero's shirt number on the pitch.
TEST_F(RefereeCourtTest, SubstitutionCourtMarksThePlayerReplacedByTheLibero) {
  court.SetShowLiberoInSubsSX(true);
  court.SetLiberoSXIsForeign(true);
  court.SetLiberoSXShirtNumberOnPitch("1");
  TMatchPlayer p = Player("4");
  p.SubsByLibero = true;
  court.AddPlayerInCampo_SX(p);
  const TCampoPlayer* t = court.getPlayerSX(0);
  EXPECT_TRUE(t->InLiberoSubsLook());
  EXPECT_TRUE(t->IsLiberoForeign());
  EXPECT_EQ(t->LiberoOnPitchNumber(), "1");
}

} // namespace
