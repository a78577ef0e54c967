/*
 * Tests the accessible view of a TCampo court after InstallAccessibleCourtControls. They cover
 * which tokens the court lists as children and in what order, how a token's role and press action
 * follow its enabled state and the court's style, and what the token's name and description say.
 * The fixture builds a vertical half court with six zones at 300 x 400.
 */
#include "court/CourtAccessibility.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>

#include "court/CourtTestSupport.h"
#include "court/TCampo.h"

namespace {

// TWithQtApp is a base class, so it is constructed before the court member; the widget needs the
// Qt application to exist first.
class CourtAccessibilityTest : public ::testing::Test, public TWithQtApp {
protected:
  CourtAccessibilityTest() {
    // The court's own accessible types must be installed before any interface is queried;
    // otherwise the default widget interfaces would answer.
    InstallAccessibleCourtControls();
    court.SetFieldType(ftHalf);
    court.SetOrientation(oVertical);
    court.SetIsNineZone(false);
    court.resize(300, 400);
  }

  // Qt owns and caches the returned interface; the tests never delete it.
  static QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

  TCampo court;
};

TEST_F(CourtAccessibilityTest, CourtExposesItsTokensAsChildrenInSlotOrder) {
  court.AddPlayerInCampo_SX(Player("7"));
  court.AddPlayerInCampo_SX(Player("12"));
  court.createDummyPlayer();
  court.AddPlayerInCampo_DX(Player("4"));
  QAccessibleInterface* courtView = Of(&court);
  ASSERT_NE(courtView, nullptr);
  // Two tokens on the left, a dummy in the third slot and one token on the right give four
  // children. The dummy is named by its slot.
  ASSERT_EQ(courtView->childCount(), 4);
  const QStringList expected{"7", "12", "Empty position 3", "4"};
  for (int i = 0; i < courtView->childCount(); ++i) {
    QAccessibleInterface* child = courtView->child(i);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->text(QAccessible::Name), expected[i]);
    EXPECT_EQ(child->parent()->object(), &court) << "a child's parent is the court";
    EXPECT_EQ(courtView->indexOfChild(child), i);
  }
  court.emptyRotazioniSX();
  // The count follows the court without querying it again: it drops from 4 to 1.
  EXPECT_EQ(courtView->childCount(), 1);
}

TEST_F(CourtAccessibilityTest, TappableTokenIsAButtonWhosePressActsAsATap) {
  court.AddPlayerInCampo_SX(Player("7"));
  // In bench style an enabled token acts as a button.
  court.setFieldBenchStyle();
  TCampoPlayer* token = court.getPlayerSX(0);
  QAccessibleInterface* view = Of(token);
  EXPECT_EQ(view->role(), QAccessible::Button);
  QAccessibleActionInterface* actions = view->actionInterface();
  ASSERT_NE(actions, nullptr);
  ASSERT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));

  QSignalSpy clicked(&court, &TCampo::clicked);
  // Pressing emits the court's clicked signal once and makes the token the selected player, as a
  // tap would.
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicked.count(), 1);
  EXPECT_EQ(court.PlayerSelected(), token);

  // Disabling turns the token into a picture: no actions are listed, and a press leaves the click
  // count at 1.
  token->setEnabled(false);
  EXPECT_EQ(view->role(), QAccessible::Graphic);
  EXPECT_TRUE(actions->actionNames().isEmpty());
  actions->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicked.count(), 1);

  token->setEnabled(true);
  // The referee style shows even an enabled token as a picture.
  court.setFieldRefereeStyle();
  EXPECT_EQ(view->role(), QAccessible::Graphic) << "referee court: tokens are pictures";
}

TEST_F(CourtAccessibilityTest, DescriptionListsTheMarks) {
  TMatchPlayer p = Player("9", true, true);
  p.RoleType = rtCaptain;
  p.justSubbed = true;
  court.SetShowJustSubbed(true);
  court.AddPlayerInCampo_SX(p);
  TCampoPlayer* token = court.getPlayerSX(0);
  token->SetSelected(true);
  // Each mark set on the token appears as a word in its description, and "libero" appears only for
  // a token with a libero number.
  const QString description = Of(token)->text(QAccessible::Description);
  for (const char* mark : {"captain", "foreign", "under", "substituted", "selected"})
    EXPECT_TRUE(description.contains(QLatin1String(mark))) << mark << " in " << description.toStdString();
  EXPECT_FALSE(description.contains(QLatin1String("libero")));

  TMatchPlayer replaced = Player("4");
  replaced.SubsByLiberoNumber = "1";
  court.SetShowLiberoIn(true);
  court.AddPlayerInCampo_SX(replaced);
  // With SubsByLiberoNumber "1" the description reads "libero 1", while the name stays the shirt
  // number "4".
  const QString libero = Of(court.getPlayerSX(1))->text(QAccessible::Description);
  EXPECT_TRUE(libero.contains(QLatin1String("libero 1"))) << libero.toStdString();
  EXPECT_EQ(Of(court.getPlayerSX(1))->text(QAccessible::Name), "4");
}

} // namespace
