// The match the server keeps and the state messages it builds from it.
#include "StateBuilder.h"

#include <gtest/gtest.h>

#include <map>

#include "model/FieldText.h"
#include "model/HexText.h"
#include "model/RVMessage.h"

namespace {

TRVMessage Decoded(const std::string& line) {
  EXPECT_FALSE(line.empty());
  EXPECT_EQ(line.back(), '\n');
  TRVMessage message;
  EXPECT_TRUE(DecodeMessage(line.substr(0, line.size() - 1), message)) << line;
  return message;
}

std::vector<std::vector<std::string>> Records(const std::string& content) {
  std::vector<std::vector<std::string>> records;
  for (const auto& record : SplitKeepEmpty(content, '\v'))
    if (!record.empty()) records.push_back(SplitKeepEmpty(record, ';'));
  return records;
}

TEST(StateBuilder, FullStateDecodesAndEndsWithTheStatus) {
  TSimMatch match;
  TSimOptions options;
  options.Language = "it";
  const auto lines = StateBuilder::FullState(match, options, "7");
  std::map<std::string, int> count;
  for (const auto& line : lines) {
    EXPECT_EQ(line.find_first_of("\r"), std::string::npos);
    for (unsigned char c : line) EXPECT_LT(c, 0x80) << line;
    ++count[Decoded(line).Command];
  }
  for (const char* command : {"SET_TEAM_LIST", "SET_LIBERO_LIST", "SET_CURRENT_ROTATIONS",
                              "SET_TEAM_NAME", "SET_SUB_STATUS", "SET_TO_STATUS", "SET_VC_STATUS",
                              "SET_TO_CHALLENGE_ACTIVE"})
    EXPECT_EQ(count[command], 2) << command;
  for (const char* command : {"SET_CURRENT_SCORE", "SET_FOREIGN_RULES", "SET_RULES",
                              "SET_VC_REASONS_UNICODE", "SET_FUNCTIONALITY", "SET_LANGUAGE",
                              "SET_ACTIVE_BUTTONS", "ENABLE_STARTINGSIX",
                              "SET_STORED_STARTINGSIX", "SET_HOMEORGUEST_TEAM"})
    EXPECT_EQ(count[command], 1) << command;
  EXPECT_EQ(Decoded(lines.back()).Command, "SET_MATCHSTATUS");
  EXPECT_EQ(Decoded(lines.back()).Content1, "8");
}

TEST(StateBuilder, RefereeGetsNoButtonsOfAnOwnTeamNorLanguageUnlessGiven) {
  TSimMatch match;
  for (const auto& line : StateBuilder::FullState(match, TSimOptions{}, "6")) {
    EXPECT_NE(Decoded(line).Command, "SET_ACTIVE_BUTTONS");
    EXPECT_NE(Decoded(line).Command, "SET_LANGUAGE");
  }
}

class TeamListTest : public testing::TestWithParam<int> {};

TEST_P(TeamListTest, HasCaptainTwoLiberiForeignAndUnderPlayers) {
  TSimMatch match;
  const int team = GetParam();
  const TRVMessage list = Decoded(StateBuilder::TeamList(match, team));
  EXPECT_EQ(list.Destination, TSimMatch::TeamCode(team));
  const auto records = Records(list.Content1);
  EXPECT_GE(records.size(), 12u);
  EXPECT_LE(records.size(), 14u);
  int captains = 0, first = 0, second = 0, foreign = 0, under = 0;
  for (const auto& fields : records) {
    ASSERT_EQ(fields.size(), 14u);
    captains += fields[1] == "-1";
    first += fields[3] == "-1";
    second += fields[4] == "-1";
    foreign += fields[11] == "S";
    under += GeneralBoolean(fields[12], false);
  }
  EXPECT_EQ(captains, 1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_GE(foreign, 1);
  EXPECT_GE(under, 1);
  const auto liberi = Records(Decoded(StateBuilder::LiberoList(match, team)).Content1);
  EXPECT_EQ(liberi.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Teams, TeamListTest, testing::Values(0, 1),
                         [](const auto& caseInfo) { return caseInfo.param == 0 ? "Home" : "Guest"; });

TEST(StateBuilder, GuestNameTravelsHexCodedWithItsColours) {
  TSimMatch match;
  const TRVMessage name = Decoded(StateBuilder::TeamName(match, 1));
  const auto fields = SplitKeepEmpty(name.Content2, ';');
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(ReadInteger(fields[0], -1), match.Teams[1].Background);
  EXPECT_EQ(ReadInteger(fields[1], -1), match.Teams[1].Foreground);
  EXPECT_EQ(DecodeHexUnicode(fields[2]), match.Teams[1].Name);
  EXPECT_EQ(name.Content1, "Z?rich Lakers");
}

TEST(StateBuilder, ReasonsDecodeToCodeAndText) {
  const TRVMessage reasons = Decoded(StateBuilder::ChallengeReasons());
  const auto items = SplitKeepEmpty(DropTrailingSemicolon(DecodeHexUnicode(reasons.Content1)), ';');
  ASSERT_GE(items.size(), 2u);
  for (const auto& item : items) EXPECT_GT(ReadInteger(item.substr(0, item.find(' ')), 0), 0);
  EXPECT_EQ(DecodeHexUnicode(reasons.Content2), "Video challenge");
}

TEST(SimMatch, SideOutRotatesTheNewServerClockwise) {
  TSimMatch match;
  match.Status = "2";
  match.StartSet();
  ASSERT_EQ(match.Serving, 0);
  const auto before = match.Teams[1].Rotation;
  EXPECT_FALSE(match.Point(0));
  EXPECT_EQ(match.Teams[1].Rotation, before);
  EXPECT_TRUE(match.Point(1));
  EXPECT_EQ(match.Serving, 1);
  EXPECT_EQ(match.Teams[1].Rotation[0], before[1]);
  EXPECT_EQ(match.Teams[1].Rotation[5], before[0]);
  EXPECT_EQ(Decoded(StateBuilder::Score(match)).Content2, "0;1;1");
}

TEST(SimMatch, LiberoReplacesTheMiddleBlockerOnlyInTheBackRow) {
  TSimMatch match;
  match.Status = "2";
  match.StartSet();
  TSimTeam& home = match.Teams[0];
  for (int rally = 0; rally < 12; ++rally) {
    match.Point(rally % 2);
    const int position = home.PositionOf(home.LiberoTarget);
    const bool backRow = position == 5 || position == 6 || (position == 1 && match.Serving != 0);
    EXPECT_EQ(home.LiberoReplaces == home.LiberoTarget, backRow) << "rally " << rally;
    const std::string rotation = Decoded(StateBuilder::Rotations(match, 0)).Content1;
    EXPECT_EQ(rotation.find("L" + home.LiberoTarget + ":13;") != std::string::npos, backRow)
        << rotation;
  }
}

TEST(SimMatch, SubstitutionsAndLineUpsAreChecked) {
  TSimMatch match;
  match.Status = "2";
  match.StartSet();
  EXPECT_FALSE(match.Substitute(0, "13", "4"));  // a libero
  EXPECT_FALSE(match.Substitute(0, "9", "4"));   // already on court
  EXPECT_FALSE(match.Substitute(0, "3", "5"));   // 5 is not on court
  EXPECT_FALSE(match.Substitute(0, "99", "4"));  // no such player
  ASSERT_TRUE(match.Substitute(0, "3", "4"));
  const TRVMessage status = Decoded(StateBuilder::SubStatus(match, 0));
  EXPECT_EQ(status.Content1, "1;6");
  EXPECT_EQ(status.Content2, "3-4;");
  EXPECT_NE(Decoded(StateBuilder::Rotations(match, 0)).Content1.find("S3;"), std::string::npos);

  EXPECT_FALSE(match.SetLineUp(0, {"1", "3", "4", "5", "7"}));
  EXPECT_FALSE(match.SetLineUp(0, {"1", "3", "4", "5", "7", "7"}));
  EXPECT_FALSE(match.SetLineUp(0, {"1", "3", "4", "5", "7", "13"}));
  EXPECT_TRUE(match.SetLineUp(0, {"1", "3", "4", "5", "7", "8"}));
}

TEST(SimMatch, BenchesServeTheTeamOnTheirSide) {
  TSimMatch match;
  EXPECT_EQ(match.TeamOfBench("7"), 0);
  EXPECT_EQ(match.TeamOfBench("8"), 1);
  EXPECT_EQ(match.TeamOfBench("6"), -1);
  match.Inverted = true;
  EXPECT_EQ(match.TeamOfBench("7"), 1);
  EXPECT_EQ(Decoded(StateBuilder::Sides(match)).Content1, "2");
}

}  // namespace
