// What every coach's screen agrees on: who counts as foreign, and that a libero is no
// choosable player of a six.

#include <gtest/gtest.h>

#include <string>

#include <QLabel>

#include "bench/LineUpFixture.h"
#include "bench/TFBenchScouting.h"
#include "bench/TFBenchStartingSix.h"
#include "bench/TFLineUp.h"
#include "bench/TFSubStitution.h"
#include "court/TCampo.h"
#include "court/TCampoPlayer.h"
#include "court/TRoster.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFillRect.h"

namespace {

enum class TScreenKind { Bench, LineUp, StartingSix, Substitution };

struct TScreenCase {
  const char* name;
  TScreenKind kind;
};

// A finger on a token: the court and the roster ignore disabled tokens.
void Tap(TCampoPlayer* token, const std::string& number) {
  ASSERT_NE(token, nullptr) << number;
  token->Click();
}

// On court 1, 2, 3 foreign, 4 foreign and under, 5 and 6 national; on the bench 7 national and
// 8 foreign; the liberi 13 (national) and 17 (foreign) listed with their roles in the team list.
class AcrossScreens : public TBenchScreenTest,
                      public ::testing::WithParamInterface<TScreenCase> {
protected:
  void SetUp() override {
    TBenchScreenTest::SetUp();
    std::vector<TMatchPlayer> players;
    for (int k = 1; k <= 8; ++k) {
      TMatchPlayer player = P(std::to_string(k), k <= 4 || k == 8, k == 4);
      player.position_on_court = k <= 6 ? k : 0;
      players.push_back(player);
    }
    TMatchPlayer libero1 = P("13");
    libero1.RoleType = rtLibero1;
    TMatchPlayer libero2 = P("17", true);
    libero2.RoleType = rtLibero2Captain;
    players.push_back(libero1);
    players.push_back(libero2);
    OwnPlayers(players);
    MatchTeamSX.addLibero(libero1);
    MatchTeamSX.addLibero(libero2);
    MatchTeamSX.SestettoInCampo = "1,2,3,4,5,6";
    Settings.MinNationalWithoutLibero = 3;
    Settings.MinNationalWithLiberoNational = 4;
  }

  TFSubStitution* OpenSubstitution() {
    MatchStatus = msSet;
    auto* screen = Host<TFSubStitution>();
    QMetaObject::invokeMethod(&screen->TimerResize, "timeout");
    return screen;
  }
};

class ForeignCountAcrossScreens : public AcrossScreens {};
class RostersAcrossScreens : public AcrossScreens {};

// Three foreign players and a foreign under, minimum 3: a legal six that shows 3 everywhere.
TEST_P(ForeignCountAcrossScreens, AForeignUnderIsNoForeignPlayer) {
  switch (GetParam().kind) {
    case TScreenKind::Bench: {
      MatchStatus = msSet;
      auto* screen = Host<TFBenchScouting>();
      MatchTeamSX.addrequestSubstitution(Sub("7", "5"));
      screen->UpdateUI();
      EXPECT_EQ(screen->LblCountForeign->text(), "3");
      screen->BtSubst->Click();
      EXPECT_TRUE(screen->RectSubNotAllowed->isHidden());
      EXPECT_FALSE(screen->RectService->isHidden()) << "the confirmation of a legal list";
      break;
    }
    case TScreenKind::LineUp: {
      auto* screen = Host<TFLineUp>();
      for (const char* number : {"1", "2", "3", "4", "5", "6"})
        Tap(TokenOf(*screen->Roster, number), number);
      EXPECT_EQ(screen->lblForegnLimitDescription2->text(), "Foreign players: 3");
      EXPECT_TRUE(screen->BtnSend->isEnabled());
      break;
    }
    case TScreenKind::StartingSix:
      FAIL() << "the starting six shows no foreign count";
    case TScreenKind::Substitution: {
      auto* screen = OpenSubstitution();
      Tap(TokenOf(*screen->Sestetti, "5"), "5");
      Tap(TokenOf(*screen->Roster, "7"), "7");
      ASSERT_EQ(MatchTeamSX.requestSubstitutionList.size(), 1u);
      EXPECT_EQ(screen->lblForeignDescription->text(), "Foreign players: 3");
      EXPECT_TRUE(screen->BtSend->isEnabled());
      EXPECT_TRUE(screen->BtPrepare->isEnabled());
      break;
    }
  }
}

// A player with a libero role enters the court only as the libero: he is on none of the
// rosters from which a six or a substitution is chosen.
TEST_P(RostersAcrossScreens, NoLiberoIsChoosable) {
  TRoster* roster = nullptr;
  switch (GetParam().kind) {
    case TScreenKind::Bench:
      FAIL() << "the bench screen has no roster";
    case TScreenKind::LineUp:
      roster = Host<TFLineUp>()->Roster;
      break;
    case TScreenKind::StartingSix:
      roster = Host<TFBenchStartingSix>()->Roster;
      break;
    case TScreenKind::Substitution:
      roster = OpenSubstitution()->Roster;
      break;
  }
  ASSERT_NE(roster, nullptr);
  EXPECT_NE(TokenOf(*roster, "7"), nullptr);
  EXPECT_EQ(TokenOf(*roster, "13"), nullptr);
  EXPECT_EQ(TokenOf(*roster, "17"), nullptr) << "a libero who is captain";
}

// The screens that count foreign players (the referee screen's counters are tested with it).
const TScreenCase kCountingScreens[] = {
    {"Bench", TScreenKind::Bench},
    {"LineUp", TScreenKind::LineUp},
    {"Substitution", TScreenKind::Substitution},
};

INSTANTIATE_TEST_SUITE_P(Screens, ForeignCountAcrossScreens,
                         ::testing::ValuesIn(kCountingScreens), TCaseName());

// The screens with a roster.
const TScreenCase kRosterScreens[] = {
    {"LineUp", TScreenKind::LineUp},
    {"StartingSix", TScreenKind::StartingSix},
    {"Substitution", TScreenKind::Substitution},
};

INSTANTIATE_TEST_SUITE_P(Screens, RostersAcrossScreens, ::testing::ValuesIn(kRosterScreens),
                         TCaseName());

}  // namespace
