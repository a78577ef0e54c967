/*
 * Tests TRoster, the bench of player tokens (TCampoPlayer) that the scorer taps to pick starters
 * and substitutions. The RosterTest fixture builds a 600 x 400 roster. Fill adds players, sizes
 * the tokens and refreshes; Token finds a token by shirt number; ExpectFree and ExpectChosen check
 * the two looks a token can take. Most actions work on the roster's PlayerSelected, so tests call
 * SetPlayerSelected before toggleStartingSix, toggleSubstitution, AssignPositionOnCourt or
 * AzzeraPositionOnCourt. The sections cover layout, line-up, substitution pairing, enabling rules,
 * taps, bad shirt numbers, and the screen reader and drawing.
 */
#include "court/TRoster.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

#include "court/CourtAccessibility.h"
#include "court/CourtTestSupport.h"
#include "shell/TScaledLayout.h"

namespace {

constexpr QRgb kDodgerBlue = 0xFF1E90FF;
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kPairA = 0xFFFF8C00;
constexpr QRgb kPairB = 0xFF32CD32;

// Only the number and the under and foreign flags are set; every other field keeps the TPlayerType
// default.
TPlayerType Bench(const QString& number, bool under = false, bool foreign = false) {
  TPlayerType p;
  p.Number = number;
  p.isUnder = under;
  p.isForeign = foreign;
  return p;
}

class RosterTest : public ::testing::Test, public TWithQtApp {
protected:
  RosterTest() { roster.resize(600, 400); }

  // Order matters: tokens stay hidden until a positive size is set, and Refresh runs after sizing.
  void Fill(const std::vector<TPlayerType>& players, qreal size = 90) {
    for (const TPlayerType& p : players) roster.AddPlayer(p);
    roster.SetDimensionePlayer(size);
    roster.Refresh();
  }
  // Returns the first token with that number, so with duplicate numbers the later ones are never
  // found; returns nullptr when no token matches.
  TCampoPlayer* Token(const QString& number) const {
    for (int i = 0; i < roster.getListSize(); ++i)
      if (roster.getPlayer(i)->Numero() == number) return roster.getPlayer(i);
    return nullptr;
  }
  // The free bench look: roster colour, dodger-blue number, outline on.
  static void ExpectFree(const TCampoPlayer* token) {
    EXPECT_FALSE(token->Selected()) << token->Numero().toStdString();
    EXPECT_EQ(token->ColorDark(), kWhite) << token->Numero().toStdString();
    EXPECT_EQ(token->ColorText(), kDodgerBlue) << token->Numero().toStdString();
    EXPECT_TRUE(token->DisegnaBordo()) << token->Numero().toStdString();
  }
  // A chosen token takes the given fill and text colour and drops its outline.
  static void ExpectChosen(const TCampoPlayer* token, QRgb fill, QRgb text) {
    EXPECT_TRUE(token->Selected()) << token->Numero().toStdString();
    EXPECT_EQ(token->ColorDark(), fill) << token->Numero().toStdString();
    EXPECT_EQ(token->ColorText(), text) << token->Numero().toStdString();
    EXPECT_FALSE(token->DisegnaBordo()) << token->Numero().toStdString();
  }
  // Selects the token first, because toggleSubstitution acts on PlayerSelected.
  void Choose(const QString& number, QRgb colour) {
    roster.SetPlayerSelected(Token(number));
    roster.toggleSubstitution(colour);
  }

  TRoster roster;
};

// ---- Layout --------------------------------------------------------------------------------------

struct TLayoutCase {
  const char* name;
  int width;
  qreal size;
  int count;
  // Expected top-left corner of each token, in the order the tokens were added.
  std::vector<QPoint> positions;
};
void PrintTo(const TLayoutCase& c, std::ostream* out) { *out << c.name; }

class RosterLayoutTest : public RosterTest, public ::testing::WithParamInterface<TLayoutCase> {};

// SetDimensionePlayer alone lays the tokens out; no Refresh is called before the positions are
// read.
TEST_P(RosterLayoutTest, CentredRows) {
  const TLayoutCase& c = GetParam();
  roster.resize(c.width, 400);
  for (int i = 0; i < c.count; ++i) roster.AddPlayer(Bench(QString::number(i + 1)));
  roster.SetDimensionePlayer(c.size);
  for (int i = 0; i < c.count; ++i) {
    const TCampoPlayer* token = roster.getPlayer(i);
    EXPECT_EQ(token->pos(), c.positions[std::size_t(i)]) << "token " << i;
    EXPECT_EQ(token->size(), QSize(qRound(c.size), qRound(c.size)));
    EXPECT_FALSE(token->isHidden());
  }
}

// Size 100: six tokens need 6 * 100 + 5 * 6 = 630 > 600, so rows hold five, 5 * 100 + 4 * 6 = 524
// wide, starting at (600 - 524) / 2 = 38 with a step of 106. Size 90: six need 570, starting at
// (600 - 570) / 2 = 15. Size 150 in a 100-wide roster: each token gets its own row at x = (100 -
// 150) / 2 = -25.
const TLayoutCase kLayoutCases[] = {
    // Six would need 630: rows of five, 524 wide, from x = 38; gap 6.
    {"RowsOfFive", 600, 100, 6, {{38, 10}, {144, 10}, {250, 10}, {356, 10}, {462, 10}, {38, 116}}},
    // Six fit in 570: rows from x = 15.
    {"RowsOfSix", 600, 90, 7, {{15, 10}, {111, 10}, {207, 10}, {303, 10}, {399, 10}, {495, 10}, {15, 106}}},
    // A token wider than the roster still gets a centred row of its own.
    {"WiderThanTheRoster", 100, 150, 2, {{-25, 10}, {-25, 161}}},
};
INSTANTIATE_TEST_SUITE_P(Widths, RosterLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A TScaledLayout with a 600 x 400 design is resized to 1200 x 800, doubling every design unit. x
// = 38 becomes 76, y = 10 becomes 20, the second row at 116 moves to 232, and tokens of 100 become
// 200.
TEST_F(RosterTest, TokenSizeIsInDesignUnitsOfTheScaledScreen) {
  // A 600-wide design shown 1200 wide: tokens of 100 become 200 and still make rows of five.
  QWidget window;
  auto* layout = new TScaledLayout(&window, QSizeF(600, 400));
  layout->resize(600, 400);
  auto* scaled = new TRoster(layout);
  scaled->setGeometry(0, 0, 600, 400);
  window.resize(600, 400);
  window.show();
  for (int i = 0; i < 6; ++i) scaled->AddPlayer(Bench(QString::number(i + 1)));
  scaled->SetDimensionePlayer(100);
  layout->resize(1200, 800);
  // The geometry checks below mean nothing unless the roster has followed the layout to 1200.
  ASSERT_EQ(scaled->width(), 1200);
  EXPECT_EQ(scaled->getPlayer(0)->geometry(), QRect(76, 20, 200, 200));
  EXPECT_EQ(scaled->getPlayer(5)->pos(), QPoint(76, 232));
  EXPECT_EQ(scaled->Scroll()->geometry(), QRect(0, 0, 1200, 800)) << "the scroll box fills the roster";
}

// Without a size, and with a negative one, tokens stay hidden; a positive size shows them.
TEST_F(RosterTest, TokensStayHiddenWithoutASize) {
  roster.AddPlayer(Bench("4"));
  roster.Refresh();
  EXPECT_TRUE(roster.getPlayer(0)->isHidden());
  roster.SetDimensionePlayer(-5);
  EXPECT_TRUE(roster.getPlayer(0)->isHidden());
  roster.SetDimensionePlayer(80);
  EXPECT_FALSE(roster.getPlayer(0)->isHidden());
}

// A new token takes the free look, a dodger-blue border, clickability and a circle figure, along
// with marks copied from the player's fields. isForeign looks tokens up by number and is false for
// an unknown number.
TEST_F(RosterTest, NewTokensTakeTheBenchLookAndThePlayersMarks) {
  roster.SetShowSimboloCapitano(true);
  roster.SetForeignInitial("S");
  TPlayerType captain = Bench("7", false, true);
  captain.isTeamCaptain = true;
  captain.RoleEff = rteSetter;
  captain.SubsByLibero = true;
  Fill({captain, Bench("8", true)});

  const TCampoPlayer* seven = Token("7");
  ExpectFree(seven);
  EXPECT_EQ(seven->ColorBorder(), kDodgerBlue);
  EXPECT_TRUE(seven->Cliccabile());
  EXPECT_EQ(seven->PlayerFigure(), pfCircle);
  EXPECT_TRUE(seven->IsCapitano());
  EXPECT_TRUE(seven->ShowCapitanoSimbolo());
  EXPECT_TRUE(seven->IsPalleggiatore());
  EXPECT_TRUE(seven->IsForeign());
  EXPECT_TRUE(seven->IsSubbedByLibero());
  EXPECT_EQ(seven->ForeignInitial(), QStringLiteral("S"));
  EXPECT_TRUE(roster.isForeign("7"));
  EXPECT_FALSE(roster.isForeign("8"));
  EXPECT_FALSE(roster.isForeign("99"));

  const TCampoPlayer* eight = Token("8");
  EXPECT_FALSE(eight->IsCapitano());
  EXPECT_TRUE(eight->IsUnder());
  // Turning the captain symbol off reaches tokens that already exist.
  roster.SetShowSimboloCapitano(false);
  EXPECT_FALSE(seven->ShowCapitanoSimbolo());
}

// ---- Line-up and starting six --------------------------------------------------------------------

TEST_F(RosterTest, PlacingOnTheCourtGreysTheNumberAndEnablingFreesIt) {
  // An off-white roster colour so the restored fill can be told apart from the white of a chosen
  // token.
  roster.SetFillColor(0xFFFFFFF0);
  Fill({Bench("1"), Bench("2"), Bench("3")});
  for (const QString n : {"1", "2"}) {
    roster.SetPlayerSelected(Token(n));
    // The stored position is the argument plus one: argument 3 gives 4 for token 1, and 4 gives 5
    // for token 2. A placed token turns grey and loses its outline.
    roster.AssignPositionOnCourt(n.toInt() + 2);
    EXPECT_EQ(Token(n)->PositionOnCourt(), n.toInt() + 3);
    EXPECT_EQ(Token(n)->ColorText(), kGrey);
    EXPECT_FALSE(Token(n)->DisegnaBordo());
  }
  roster.SetPlayerSelected(Token("2"));
  // Clearing the position of PlayerSelected restores the roster colour and the dodger-blue number.
  roster.AzzeraPositionOnCourt();
  EXPECT_EQ(Token("2")->PositionOnCourt(), 0);
  EXPECT_EQ(Token("2")->ColorDark(), 0xFFFFFFF0u) << "the roster colour";
  EXPECT_EQ(Token("2")->ColorText(), kDodgerBlue);

  // An empty number matches no token, so token 1 keeps position 4.
  roster.EnableSinglePlayer("");
  EXPECT_EQ(Token("1")->PositionOnCourt(), 4);
  // Enabling a token by number also takes it off the court and brings back its outline.
  roster.EnableSinglePlayer("1");
  EXPECT_EQ(Token("1")->PositionOnCourt(), 0);
  EXPECT_TRUE(Token("1")->DisegnaBordo());

  Token("3")->SetColorBorder(kGrey);
  // EnableAllPlayers resets a changed border colour to dodger blue.
  roster.EnableAllPlayers();
  EXPECT_EQ(Token("3")->ColorBorder(), kDodgerBlue);
}

// All seven players can be chosen as starters with no cap at six; toggling a chosen one again
// frees it.
TEST_F(RosterTest, StartingSixChoiceTogglesWithoutLimit) {
  Fill({Bench("1"), Bench("2"), Bench("3"), Bench("4"), Bench("5"), Bench("6"), Bench("7")});
  for (int i = 1; i <= 7; ++i) {
    roster.SetPlayerSelected(Token(QString::number(i)));
    roster.toggleStartingSix();
    ExpectChosen(Token(QString::number(i)), kDodgerBlue, kWhite);
  }
  roster.SetPlayerSelected(Token("3"));
  roster.toggleStartingSix();
  ExpectFree(Token("3"));
}

TEST_F(RosterTest, VisitorsColoursTakeThePlaceOfDodgerBlue) {
  // The home flag is set before Fill, so the tokens are created in deep pink.
  roster.SetIsHome(false);
  Fill({Bench("1"), Bench("2")});
  EXPECT_EQ(Token("1")->ColorText(), TRoster::DeepPink);
  EXPECT_EQ(Token("1")->ColorBorder(), TRoster::DeepPink);
  roster.SetPlayerSelected(Token("2"));
  roster.toggleStartingSix();
  ExpectChosen(Token("2"), TRoster::DeepPink, kWhite);
}

// ---- Substitutions -------------------------------------------------------------------------------

TEST_F(RosterTest, OnlyOneUnpairedChoiceAndPairsStay) {
  // Only one chosen token may lack a partner (SubstOut). Choosing another frees the unpaired one,
  // while paired tokens stay chosen.
  Fill({Bench("1"), Bench("2"), Bench("3"), Bench("4")});
  Choose("1", kPairA);
  ExpectChosen(Token("1"), kPairA, kWhite);
  // CheckSubNotComplete stays false while a chosen token has no partner.
  EXPECT_FALSE(roster.CheckSubNotComplete()) << "a chosen token has no partner";

  Choose("2", kPairA);
  ExpectFree(Token("1"));
  ExpectChosen(Token("2"), kPairA, kWhite);

  Token("2")->SetSubstOut("14");  // paired by the screen
  // Once every chosen token has a partner, CheckSubNotComplete turns true.
  EXPECT_TRUE(roster.CheckSubNotComplete());
  Choose("3", kPairB);
  ExpectChosen(Token("2"), kPairA, kWhite);
  ExpectChosen(Token("3"), kPairB, kWhite);

  // Only the unpaired choice is recoloured; the paired token 2 keeps kPairA.
  roster.ReassignLastColorTeam(kPairA);
  EXPECT_EQ(Token("3")->ColorDark(), kPairA) << "the unpaired choice takes the new colour";
  EXPECT_EQ(roster.getPlayerWithIncompleteSub(), Token("3"));
  EXPECT_EQ(roster.PlayerSelected(), Token("3"));

  Choose("3", kPairB);  // tapped again: freed
  ExpectFree(Token("3"));
  EXPECT_EQ(roster.getPlayerWithIncompleteSub(), nullptr);
  // With no unpaired choice left, the check is true again.
  EXPECT_TRUE(roster.CheckSubNotComplete());
}

// undoSubstitution writes the partner's number into its out parameter, frees the token and clears
// its SubstOut.
TEST_F(RosterTest, UndoReturnsThePartnerAndFreesTheToken) {
  Fill({Bench("1"), Bench("2")});
  Choose("1", kPairA);
  Token("1")->SetSubstOut("9");
  // The value starts as "stale" to show it is overwritten, not left unchanged.
  QString partner = "stale";
  roster.undoSubstitution("1", partner);
  EXPECT_EQ(partner, QStringLiteral("9"));
  ExpectFree(Token("1"));
  EXPECT_TRUE(Token("1")->SubstOut().isEmpty());

  // For a token without a partner, or an unknown number, the out value is cleared.
  roster.undoSubstitution("2", partner);
  EXPECT_TRUE(partner.isEmpty());
  roster.undoSubstitution("nobody", partner);
  EXPECT_TRUE(partner.isEmpty());
}

TEST_F(RosterTest, SetPlayerByNumberChoosesOnlyWithAColour) {
  Fill({Bench("1"), Bench("2")});
  // Colour 0 only selects the token and keeps the free look; a non-zero colour also chooses it.
  roster.setPlayerByNumber("2", 0);
  EXPECT_EQ(roster.PlayerSelected(), Token("2"));
  ExpectFree(Token("2"));

  roster.setPlayerByNumber("1", kPairB);
  EXPECT_EQ(roster.PlayerSelected(), Token("1"));
  ExpectChosen(Token("1"), kPairB, kWhite);

  // An unknown number leaves the current selection alone.
  roster.setPlayerByNumber("99", kPairA);
  EXPECT_EQ(roster.PlayerSelected(), Token("1"));

  roster.setPlayerColor("2", kPairA);
  EXPECT_EQ(Token("2")->ColorDark(), kPairA);
}

// ---- Enabling ------------------------------------------------------------------------------------

TEST_F(RosterTest, DisablePlayerSparesChosenTokensAndPlayerSelected) {
  // DisablePlayer skips chosen tokens and the roster's PlayerSelected. A disabled token is also
  // not clickable.
  Fill({Bench("1"), Bench("2"), Bench("3")});
  Choose("1", kPairA);
  roster.DisablePlayer("1");
  EXPECT_TRUE(Token("1")->isEnabled()) << "a chosen token";

  roster.SetPlayerSelected(Token("2"));
  roster.DisablePlayer("2");
  EXPECT_TRUE(Token("2")->isEnabled()) << "the roster's PlayerSelected";

  roster.DisablePlayer("3");
  EXPECT_FALSE(Token("3")->isEnabled());
  EXPECT_FALSE(Token("3")->Cliccabile());

  // Once the selection is cleared, the same token can be disabled.
  roster.SetPlayerSelected(nullptr);
  roster.DisablePlayer("2");
  EXPECT_FALSE(Token("2")->isEnabled());

  roster.EnablePlayer("2");
  EXPECT_TRUE(Token("2")->isEnabled());
  EXPECT_TRUE(Token("2")->Cliccabile());
  roster.EnablePlayers();
  EXPECT_TRUE(Token("3")->isEnabled());

  // With false, every token except the chosen one is disabled.
  roster.EnableDisableRestOfPlayer(false);
  EXPECT_TRUE(Token("1")->isEnabled());
  EXPECT_FALSE(Token("2")->isEnabled());
  roster.SetPlayerSelected(Token("1"));
  // DisablePlayerSelected disables the selected token even when it is chosen.
  roster.DisablePlayerSelected();
  EXPECT_FALSE(Token("1")->isEnabled());
}

TEST_F(RosterTest, UnderRules) {
  // Three unders (21, 22, 23) and one other player, none chosen at first.
  Fill({Bench("1"), Bench("21", true), Bench("22", true), Bench("23", true)});
  EXPECT_FALSE(roster.UnderAlreadySelected());
  // The results show the first under whose number differs from the argument: 22 when excluding 21,
  // and 21 when excluding a non-under.
  EXPECT_EQ(roster.getUnderNotSubbedByLibero("21"), Token("22"));
  EXPECT_EQ(roster.getUnderNotSubbedByLibero("1"), Token("21"));

  // Only the first unpaired under other than 23 is disabled, which is 21 here.
  roster.DisableOtherUnders("23");
  EXPECT_FALSE(Token("21")->isEnabled()) << "only the first unpaired under";
  EXPECT_TRUE(Token("22")->isEnabled());
  EXPECT_TRUE(Token("23")->isEnabled());
  roster.EnableUnders();

  // A chosen under without a partner makes both UnderAlreadySelected and UnderSelectedPending
  // true; a partner ends the pending state.
  Choose("22", kPairA);
  EXPECT_TRUE(roster.UnderAlreadySelected());
  EXPECT_TRUE(roster.UnderSelectedPending());
  EXPECT_EQ(roster.getPlayerByShirtNumber("22"), Token("22"));
  // getPlayerByShirtNumber finds 22 but returns nullptr for 21, which exists but is not chosen.
  EXPECT_EQ(roster.getPlayerByShirtNumber("21"), nullptr);
  Token("22")->SetSubstOut("5");
  EXPECT_FALSE(roster.UnderSelectedPending());

  roster.SetPlayerSelected(nullptr);
  // Only unders are affected, and a chosen, paired under stays enabled.
  roster.DisableUnders();
  EXPECT_FALSE(Token("21")->isEnabled());
  EXPECT_TRUE(Token("22")->isEnabled()) << "chosen and paired";
  EXPECT_FALSE(Token("23")->isEnabled());
  EXPECT_TRUE(Token("1")->isEnabled()) << "not an under";
  roster.EnableUnders();
  EXPECT_TRUE(Token("21")->isEnabled());
  EXPECT_TRUE(Token("23")->Cliccabile());

  // The first unpaired under is chosen: DisableOtherUnders stops there and disables nobody.
  Token("22")->SetSubstOut("");
  // Choosing 21 frees the unpaired 22, so the first unpaired under is now the chosen one.
  roster.SetPlayerSelected(Token("21"));
  roster.toggleSubstitution(kPairB);  // frees 22, chooses 21
  roster.DisableOtherUnders("");
  EXPECT_TRUE(Token("21")->isEnabled());
  EXPECT_TRUE(Token("22")->isEnabled());
}

// ---- Taps ----------------------------------------------------------------------------------------

TEST_F(RosterTest, TapOnAnEnabledTokenSelectsItAndRaisesTheEvent) {
  Fill({Bench("1"), Bench("2")});
  roster.show();
  QSignalSpy clicks(&roster, &TRoster::clicked);
  // (45, 45) is the middle of a token of 90.
  QTest::mouseClick(Token("2"), Qt::LeftButton, {}, QPoint(45, 45));
  EXPECT_EQ(roster.PlayerSelected(), Token("2"));
  EXPECT_EQ(clicks.count(), 1);

  roster.DisablePlayer("1");
  Token("1")->Click();  // a press action reaching a disabled token
  // The press on the disabled token still clears the selection from token 2, but raises no clicked
  // signal.
  EXPECT_EQ(roster.PlayerSelected(), nullptr);
  EXPECT_EQ(clicks.count(), 1);
}

// The clicked handler deletes every token, including the one being tapped, while its tap is still
// running.
TEST_F(RosterTest, RebuildingFromATapLeavesNoDanglingToken) {
  Fill({Bench("1"), Bench("2")});
  roster.show();
  QObject::connect(&roster, &TRoster::clicked, &roster, [this] {
    roster.DeleteAllPlayers();
    roster.AddPlayer(Bench("3"));
    roster.Refresh();
  });
  // QPointer turns null when the tapped token is destroyed, so its lifetime can be checked without
  // touching it.
  QPointer<TCampoPlayer> tapped = Token("1");
  QTest::mouseClick(tapped, Qt::LeftButton, {}, QPoint(45, 45));
  EXPECT_EQ(roster.getListSize(), 1);
  EXPECT_EQ(roster.getPlayer(0)->Numero(), QStringLiteral("3"));
  // Posted DeferredDelete events are flushed before the check, so the test allows the old token to
  // be released by deferred deletion.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(tapped.isNull());
  EXPECT_EQ(roster.PlayerSelected(), nullptr) << "the destroyed token is no longer selected";
  roster.toggleSubstitution(kPairA);  // nothing chosen: logged, no crash
}

// ---- Bad shirt numbers ---------------------------------------------------------------------------

TEST_F(RosterTest, BadShirtNumbersKeepTheListWhole) {
  // A 300-character number, alongside empty, duplicate and non-numeric ones.
  const QString longNumber(300, QLatin1Char('8'));
  Fill({Bench(""), Bench("7"), Bench("7"), Bench("x!"), Bench(longNumber), Bench("")});
  EXPECT_EQ(roster.RosterSize(), 6);
  EXPECT_TRUE(roster.PlayerExist("x!"));
  EXPECT_TRUE(roster.PlayerExist(longNumber));
  // Numbers are compared as text, so "07" does not match "7".
  EXPECT_FALSE(roster.PlayerExist("07"));

  // Duplicates: the operations on one player reach the first.
  roster.setPlayerByNumber("7", kPairA);
  // The first of the duplicates is selected.
  EXPECT_EQ(roster.PlayerSelected(), roster.getPlayer(1));
  EXPECT_FALSE(roster.getPlayer(2)->Selected());
  roster.SetPlayerSelected(nullptr);
  roster.DisablePlayer("7");  // the first is chosen: the second is the first unchosen one
  EXPECT_TRUE(roster.getPlayer(1)->isEnabled());
  EXPECT_FALSE(roster.getPlayer(2)->isEnabled());

  roster.EnableSinglePlayer("");
  // Out-of-range indexes on both sides give nullptr.
  EXPECT_EQ(roster.getPlayer(-1), nullptr);
  EXPECT_EQ(roster.getPlayer(6), nullptr);
  EXPECT_FALSE(GrabWidget(roster, "roster-bad-numbers").isNull());

  roster.DeleteAllPlayers();
  EXPECT_EQ(roster.RosterSize(), 0);
  // An empty roster has no unpaired choice, so the check is true.
  EXPECT_TRUE(roster.CheckSubNotComplete());
}

// ---- Screen reader and drawing -------------------------------------------------------------------

TEST_F(RosterTest, ScreenReaderSeesTheTokensAsTheRostersChildren) {
  // The accessible controls are installed before the roster's interface is first asked for.
  InstallAccessibleCourtControls();
  roster.setObjectName("Roster1");
  Fill({Bench("4"), Bench("11", true)});
  roster.DisablePlayer("11");
  roster.show();
  QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&roster);
  ASSERT_NE(iface, nullptr);
  // The tokens sit inside a scroll box, yet they are reported as the roster's own two children.
  ASSERT_EQ(iface->childCount(), 2);
  QAccessibleInterface* four = iface->child(0);
  EXPECT_EQ(four->text(QAccessible::Name), QStringLiteral("4"));
  EXPECT_EQ(four->role(), QAccessible::Button);
  EXPECT_EQ(four->parent(), iface) << "the roster, not its scroll box";
  EXPECT_EQ(iface->indexOfChild(iface->child(1)), 1);
  // A disabled token is reported as a graphic instead of a button.
  EXPECT_EQ(iface->child(1)->role(), QAccessible::Graphic) << "disabled: not tappable";

  QSignalSpy clicks(&roster, &TRoster::clicked);
  // The accessible press action selects and raises clicked, just like a mouse tap.
  four->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(roster.PlayerSelected(), Token("4"));
  EXPECT_EQ(clicks.count(), 1);
}

TEST_F(RosterTest, ScrollBoxLetsTheBackgroundThroughAndTokensShowTheirColours) {
  // The roster on a red parent: nothing of the scroll box may cover it.
  QWidget parent;
  parent.resize(600, 400);
  parent.setAutoFillBackground(true);
  QPalette palette;
  palette.setColor(QPalette::Window, Qt::red);
  parent.setPalette(palette);
  TRoster onRed(&parent);
  onRed.resize(600, 400);
  for (const char* n : {"1", "2"}) onRed.AddPlayer(Bench(n));
  onRed.SetDimensionePlayer(100);
  onRed.SetPlayerSelected(onRed.getPlayer(1));
  // Token 2 is chosen with kPairA, so the picture holds one free token and one chosen token.
  onRed.toggleSubstitution(kPairA);
  const QImage image = GrabWidget(parent, "roster-on-red");

  // Red showing beside and below the rows means no part of the scroll box paints over the parent.
  EXPECT_EQ(image.pixel(20, 60), 0xFFFF0000) << "left of the first row";
  EXPECT_EQ(image.pixel(300, 300), 0xFFFF0000) << "below the rows";
  // Tokens of 100 at x = 38 and 144, y = 10: circles of 90 centred at (88, 60) and (194, 60).
  EXPECT_EQ(image.pixel(60, 85), kWhite) << "free token: roster colour";
  EXPECT_EQ(image.pixel(166, 85), kPairA) << "chosen token: pair colour";
  // The top 12-pixel strip of each token holds its outline: blue on the free one, none on the
  // chosen one.
  EXPECT_GT(CountColour(image, QRect(38, 10, 100, 12), kDodgerBlue), 10) << "free: outlined";
  EXPECT_EQ(CountColour(image, QRect(144, 10, 100, 12), kDodgerBlue), 0) << "chosen: no outline";
}

}  // namespace
