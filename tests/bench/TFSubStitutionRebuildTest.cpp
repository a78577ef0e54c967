#include "bench/TFSubStitution.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include <QMetaObject>

#include "bench/LineUpFixture.h"
#include "shell/TFMXXiButton.h"

// The substitution screen rebuilt by a server line while the coach works on it (the main
// window runs Initialize after SET_SUB_STATUS and the rotation lines), tapped through the window.

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The own team: 1 4 7 9 10 12 on court in positions 1 to 6 (4 an under); on the bench 14,
// the under 15 and 16.
class SubstitutionRebuild : public TBenchScreenTest {
protected:
  void SetUp() override {
    TBenchScreenTest::SetUp();
    MatchStatus = msSet;
    const char* six[] = {"1", "4", "7", "9", "10", "12"};
    std::vector<TMatchPlayer> players;
    for (int position = 1; position <= 6; ++position) {
      TMatchPlayer player = P(six[position - 1], false, position == 2);
      player.position_on_court = position;
      players.push_back(player);
    }
    players.push_back(P("14"));
    players.push_back(P("15", false, true));
    players.push_back(P("16"));
    OwnPlayers(players);
    MatchTeamSX.Substitution_max = 6;
  }

  void Open() {
    Screen = Host<TFSubStitution>();
    QMetaObject::invokeMethod(&Screen->TimerResize, "timeout");
  }

  TCampoPlayer* Court(const std::string& number) const { return TokenOf(*Screen->Sestetti, number); }
  TCampoPlayer* Bench(const std::string& number) const { return TokenOf(*Screen->Roster, number); }

  static Pairs Prepared() {
    Pairs pairs;
    for (const TSubstitution& s : MatchTeamSX.requestSubstitutionList)
      pairs.emplace_back(s.num_in, s.num_out);
    return pairs;
  }

  // The positions the server now gives the players, in the order of the team list.
  static void Positions(const std::vector<int>& positions) {
    for (std::size_t i = 0; i < positions.size(); ++i)
      MatchTeamSX.PlayerList[i].position_on_court = positions[i];
  }

  int Warnings() const {
    return int(std::count(Window.Calls.begin(), Window.Calls.end(), "ShowWarningInSubstitutions"));
  }

  TFSubStitution* Screen = nullptr;
};

TEST_F(SubstitutionRebuild, AChosenBenchUnderStillPairsAfterRebuilds) {
  Open();
  TapThroughWindow(Court("4"));  // the court's under leaves
  TapThroughWindow(Bench("14"));
  TapThroughWindow(Bench("15"));  // the bench under is chosen
  ASSERT_TRUE(Bench("15")->Selected());
  Screen->Initialize();
  Screen->Initialize();
  ASSERT_TRUE(Bench("15")->Selected()) << "still chosen";
  TapThroughWindow(Court("7"));
  EXPECT_EQ(Prepared(), (Pairs{{"14", "4"}, {"15", "7"}}));
  EXPECT_EQ(Bench("15")->SubstOut(), "7");
  EXPECT_EQ(Court("7")->SubstOut(), "15");
  EXPECT_TRUE(Screen->BtSend->isEnabled());
}

struct TCourtChangeCase {
  const char* name;
  std::vector<int> positions;  // of 1 4 7 9 10 12 14 15 16
  bool warned;
};

class SubstitutionCourtChange : public SubstitutionRebuild,
                                public ::testing::WithParamInterface<TCourtChangeCase> {};

TEST_P(SubstitutionCourtChange, WarnsOnlyWhenThePlayersOnCourtChange) {
  Open();
  TapThroughWindow(Court("7"));
  TapThroughWindow(Bench("14"));
  Positions(GetParam().positions);
  Screen->Initialize();
  EXPECT_EQ(Warnings(), GetParam().warned ? 1 : 0);
  if (!GetParam().warned) {
    EXPECT_EQ(Prepared(), (Pairs{{"14", "7"}}));
  }
}

const TCourtChangeCase kCourtChangeCases[] = {
    {"SamePositions", {1, 2, 3, 4, 5, 6, 0, 0, 0}, false},
    {"RotatedOnce", {6, 1, 2, 3, 4, 5, 0, 0, 0}, false},
    {"RotatedTwice", {5, 6, 1, 2, 3, 4, 0, 0, 0}, false},
    {"SixteenInForTen", {1, 2, 3, 4, 0, 6, 0, 0, 5}, true},
    {"APositionLeftEmpty", {1, 2, 3, 4, 5, 0, 0, 0, 0}, true},
};

INSTANTIATE_TEST_SUITE_P(Cases, SubstitutionCourtChange, ::testing::ValuesIn(kCourtChangeCases),
                         TCaseName());

}  // namespace
