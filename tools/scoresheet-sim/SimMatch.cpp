#include "SimMatch.h"

#include <algorithm>
#include <set>

const TSimPlayer* TSimTeam::Find(const std::string& number) const {
  for (const auto& player : Players)
    if (player.Number == number) return &player;
  return nullptr;
}

TSimPlayer* TSimTeam::Find(const std::string& number) {
  for (auto& player : Players)
    if (player.Number == number) return &player;
  return nullptr;
}

std::string TSimTeam::FirstLibero() const {
  for (const auto& player : Players)
    if (player.Libero == 1) return player.Number;
  return {};
}

int TSimTeam::PositionOf(const std::string& number) const {
  for (std::size_t k = 0; k < Rotation.size(); ++k)
    if (Rotation[k] == number) return static_cast<int>(k) + 1;
  return 0;
}

namespace {

TSimPlayer Player(const std::string& number) {
  TSimPlayer player;
  player.Number = number;
  return player;
}

TSimTeam HomeTeam() {
  TSimTeam team;
  team.Name = "Ravelo Volley";
  team.Background = 0x803000;  // dark blue
  team.Foreground = 0xFFFFFF;
  for (const char* number : {"1", "3", "4", "5", "7", "8", "9", "10", "11", "12", "13", "14",
                             "15", "17"})
    team.Players.push_back(Player(number));
  team.Find("9")->Captain = true;
  team.Find("13")->Libero = 1;
  team.Find("17")->Libero = 2;
  team.Find("11")->Foreign = true;
  team.Find("15")->Under = true;
  team.LineUp = {"4", "7", "9", "10", "12", "1"};
  team.LiberoTarget = "7";
  team.StoredSix = "1,4,7,9,10,12";
  return team;
}

TSimTeam GuestTeam() {
  TSimTeam team;
  team.Name = "Z\xC3\xBCrich Lakers";  // the u with diaeresis travels hex-coded
  team.Background = 0x0000C0;  // red
  team.Foreground = 0x00FFFF;  // yellow
  for (const char* number : {"2", "3", "5", "6", "8", "11", "14", "16", "18", "19", "20", "21",
                             "22"})
    team.Players.push_back(Player(number));
  team.Find("6")->Captain = true;
  team.Find("2")->Libero = 1;
  team.Find("21")->Libero = 2;
  team.Find("18")->Foreign = true;
  team.Find("20")->Under = true;
  team.LineUp = {"3", "5", "6", "8", "11", "14"};
  team.LiberoTarget = "5";
  return team;
}

}  // namespace

void TSimMatch::Reset() {
  Teams = {HomeTeam(), GuestTeam()};
  Status = "8";
  StatusInfo = 0;
  Serving = 0;
  Inverted = false;
  StartingSixEnabled = true;
}

void TSimMatch::StartSet() {
  for (auto& team : Teams) {
    for (std::size_t k = 0; k < 6; ++k) team.Rotation[k] = team.LineUp[k];
    for (auto& player : team.Players) {
      player.Substitute.clear();
      player.JustSubbed = false;
    }
    team.Points = 0;
    team.TimeOutsUsed = 0;
    team.ChallengesUsed = 0;
    team.SubsUsed = 0;
    team.Subs.clear();
    team.LiberoReplaces.clear();
  }
  Serving = (Teams[0].SetsWon + Teams[1].SetsWon) % 2;
  PlaceLibero(0);
  PlaceLibero(1);
}

bool TSimMatch::Point(int team) {
  for (auto& side : Teams)
    for (auto& player : side.Players) player.JustSubbed = false;
  ++Teams[team].Points;
  if (team == Serving) return false;
  Serving = team;
  RotateTeam(team);
  PlaceLibero(0);
  PlaceLibero(1);
  return true;
}

bool TSimMatch::SetWon(int team) const {
  const int own = Teams[team].Points;
  const int other = Teams[1 - team].Points;
  return own >= SetTarget && own - other >= 2;
}

bool TSimMatch::Substitute(int team, const std::string& in, const std::string& out) {
  TSimTeam& side = Teams[team];
  TSimPlayer* incoming = side.Find(in);
  const int position = side.PositionOf(out);
  if (incoming == nullptr || incoming->Libero != 0 || position == 0 || side.PositionOf(in) != 0 ||
      side.SubsUsed >= side.SubsMax)
    return false;
  if (side.LiberoReplaces == out) side.LiberoReplaces.clear();
  side.Rotation[position - 1] = in;
  incoming->Substitute = out;
  incoming->JustSubbed = true;
  side.Find(out)->Substitute = in;
  if (side.LiberoTarget == out) side.LiberoTarget = in;
  side.Subs.emplace_back(in, out);
  ++side.SubsUsed;
  return true;
}

bool TSimMatch::SetLineUp(int team, const std::vector<std::string>& numbers) {
  if (numbers.size() != 6) return false;
  std::set<std::string> distinct;
  for (const auto& number : numbers) {
    const TSimPlayer* player = Teams[team].Find(number);
    if (player == nullptr || player->Libero != 0 || !distinct.insert(number).second) return false;
  }
  Teams[team].LineUp = numbers;
  if (std::find(numbers.begin(), numbers.end(), Teams[team].LiberoTarget) == numbers.end())
    Teams[team].LiberoTarget = numbers[1];
  return true;
}

int TSimMatch::TeamOfBench(const std::string& bench) const {
  if (bench == "7") return Inverted ? 1 : 0;
  if (bench == "8") return Inverted ? 0 : 1;
  return -1;
}

void TSimMatch::RotateTeam(int team) {
  auto& rotation = Teams[team].Rotation;
  std::rotate(rotation.begin(), rotation.begin() + 1, rotation.end());
}

// The libero stands in for the middle blocker while he is in the back row and does not serve.
void TSimMatch::PlaceLibero(int team) {
  TSimTeam& side = Teams[team];
  const int position = side.PositionOf(side.LiberoTarget);
  const bool backRow = position == 5 || position == 6 || (position == 1 && Serving != team);
  side.LiberoReplaces = backRow && !side.FirstLibero().empty() ? side.LiberoTarget : "";
}
