/*
 * Keeps and changes the state of the simulated match. Reset builds the two fixed demo rosters;
 * StartSet copies each team's LineUp into its Rotation and clears the per-set counters; Point
 * scores a rally and, on a side-out, rotates the team that wins the serve. After each such change
 * PlaceLibero recomputes whom the libero replaces, and BreaksForeignRule reads that result, so a
 * rule check sees the libero as the last StartSet or Point placed him. Substitute, SetLineUp and
 * SetStartingSix check a request completely and change nothing when they refuse it.
 */
#include "SimMatch.h"

#include <algorithm>
#include <set>

// Linear search by shirt number; nullptr when no player has it. The pointer points into Players
// and is good only until that vector changes.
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

// The number of the player marked Libero 1, or an empty text when the team has none.
std::string TSimTeam::FirstLibero() const {
  for (const auto& player : Players)
    if (player.Libero == 1) return player.Number;
  return {};
}

int TSimTeam::PositionOf(const std::string& number) const {
  // An empty number returns 0 at once, so the empty slots of Rotation before the first StartSet
  // never count as a position.
  if (number.empty()) return 0;
  for (std::size_t k = 0; k < Rotation.size(); ++k)
    if (Rotation[k] == number) return static_cast<int>(k) + 1;
  return 0;
}

std::string TSimTeam::ActingGameCaptain() const {
  // An empty Rotation[0] means no set is on court yet, and a non-libero team captain is then taken
  // as playing. For the demo teams: home's captain 9 on court gives "", otherwise game captain 10
  // when on court, else whoever is in position 1. Guest's captain 2 is a libero, so the loop never
  // returns; the answer is 8 when on court or before the first set, else position 1.
  const bool onCourt = !Rotation[0].empty();
  for (const auto& player : Players)
    if (player.Captain && player.Libero == 0 && (!onCourt || PositionOf(player.Number) != 0))
      return {};
  if (!onCourt || PositionOf(GameCaptain) != 0) return GameCaptain;
  return Rotation[0];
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
  team.GameCaptain = "10";
  team.Find("13")->Libero = 1;
  team.Find("17")->Libero = 2;
  // Four foreign players on the bench: a line-up or substitutions can break the rule.
  for (const char* number : {"3", "5", "8", "11"}) team.Find(number)->Foreign = true;
  team.Find("15")->Under = true;
  team.Find("14")->UnderGeneral = true;
  // None of the four foreign players is in this line-up, so each substitution bringing one of them
  // in uses up the rule: with MinNationals 3, at most three of them may play together.
  team.LineUp = {"4", "7", "9", "10", "12", "1"};
  team.LiberoTarget = "7";
  // The same six players as LineUp in ascending order, comma-separated as SetStartingSix expects.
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
  // The team captain is the first libero, so another player leads the team on court.
  team.Find("2")->Libero = 1;
  team.Find("2")->Captain = true;
  team.GameCaptain = "8";
  team.Find("21")->Libero = 2;
  for (const char* number : {"16", "18", "19", "21", "22"}) team.Find(number)->Foreign = true;
  // A foreign under: he never counts as foreign.
  team.Find("20")->Under = true;
  team.Find("20")->Foreign = true;
  team.Find("3")->UnderGeneral = true;
  // No player of this line-up is marked foreign; 20 is foreign but under and never counts.
  team.LineUp = {"3", "5", "6", "8", "11", "14"};
  team.LiberoTarget = "5";
  return team;
}

}  // namespace

void TSimMatch::Reset() {
  // Only the teams and the status, serve and side fields are replaced; SetTarget, SetsToWin and
  // the competition settings keep their values.
  Teams = {HomeTeam(), GuestTeam()};
  Status = "8";
  StatusInfo = 0;
  Serving = 0;
  Inverted = false;
}

bool TSimMatch::InPlay() const {
  return Status == "2" || Status == "4" || Status == "5" || Status == "7";
}

void TSimMatch::StartSet() {
  for (auto& team : Teams) {
    // LineUp must hold six numbers here; SetLineUp only stores six and both demo teams start with
    // six.
    for (std::size_t k = 0; k < 6; ++k) team.Rotation[k] = team.LineUp[k];
    for (auto& player : team.Players) {
      player.Substitute.clear();
      player.JustSubbed = false;
      player.LeftExceptionally = false;
    }
    team.Points = 0;
    team.TimeOutsUsed = 0;
    team.ChallengesUsed = 0;
    team.SubsUsed = 0;
    team.Subs.clear();
    team.LiberoReplaces.clear();
  }
  // The serve alternates with the sets already played: team 0 in the first set, team 1 after one
  // set, team 0 after two. Serving is set before PlaceLibero because whether position 1 is back
  // row depends on it.
  Serving = (Teams[0].SetsWon + Teams[1].SetsWon) % 2;
  PlaceLibero(0);
  PlaceLibero(1);
}

bool TSimMatch::Point(int team) {
  // Every rally ends the JustSubbed mark of every player, whichever team wins it.
  for (auto& side : Teams)
    for (auto& player : side.Players) player.JustSubbed = false;
  ++Teams[team].Points;
  // A point for the serving team changes neither serve nor rotation. Example: team 0 serves and
  // team 1 wins, so Serving becomes 1, only team 1 rotates and true is returned; both teams get
  // the libero placed again because position 1 of team 0 is now a back-row place.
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
  // With SetTarget 6: 6-4 wins, 6-5 does not, 7-5 does.
  return own >= SetTarget && own - other >= 2;
}

bool TSimMatch::Substitute(int team, const std::string& in, const std::string& out,
                           bool exceptional, std::string& why) {
  TSimTeam& side = Teams[team];
  TSimPlayer* incoming = side.Find(in);
  TSimPlayer* outgoing = side.Find(out);
  const int position = side.PositionOf(out);
  // Earlier exchanges of the same two players count in either direction, so in 9 for 3 and in 3
  // for 9 both count toward the limit of two.
  const auto timesUsed = std::count_if(side.Subs.begin(), side.Subs.end(), [&](const auto& sub) {
    return (sub.first == in && sub.second == out) || (sub.first == out && sub.second == in);
  });
  // The checks run in this order and the first failure gives the reason. why is expected empty on
  // entry: it is written only on failure and tested below.
  if (incoming == nullptr || outgoing == nullptr || in == out)
    why = "unknown players";
  else if (incoming->Libero != 0 || outgoing->Libero != 0)
    why = "liberi are not substituted";
  else if (position == 0)
    why = out + " is not on court";
  else if (side.PositionOf(in) != 0)
    why = in + " is on court already";
  else if (side.SubsUsed >= side.SubsMax)
    why = "no substitution left";
  else if (incoming->LeftExceptionally)
    why = in + " left in an exceptional substitution";
  else if (timesUsed >= 2)
    why = in + " and " + out + " were exchanged twice already";
  else if (!incoming->Substitute.empty() && incoming->Substitute != out)
    why = in + " may only come back for " + incoming->Substitute;
  else if (!outgoing->Substitute.empty() && outgoing->Substitute != in)
    why = out + " may only leave for " + outgoing->Substitute;
  if (why.empty()) {
    // The six after the change is checked. Example for home with MinNationals 3: three foreign
    // players on court leave three nationals, which is allowed, but a fourth coming in for a
    // national leaves two and is refused.
    std::array<std::string, 6> after = side.Rotation;
    after[position - 1] = in;
    // A six that already broke the rule may still change (the scorer mends it).
    if (BreaksForeignRule(team, after) && !BreaksForeignRule(team, side.Rotation))
      why = "too few national players on court";
  }
  if (!why.empty()) return false;

  // When the player the libero stands in for leaves, that replacement ends now; LiberoTarget then
  // moves to the incoming player, and the next side-out or set start decides whether the libero
  // replaces him.
  if (side.LiberoReplaces == out) side.LiberoReplaces.clear();
  side.Rotation[position - 1] = in;
  // The two players are bound to each other: incoming may later leave only for out and out may
  // come back only for incoming, which the checks above enforce.
  incoming->Substitute = out;
  incoming->JustSubbed = true;
  outgoing->Substitute = in;
  outgoing->LeftExceptionally = exceptional;
  if (side.LiberoTarget == out) side.LiberoTarget = in;
  side.Subs.emplace_back(in, out);
  ++side.SubsUsed;
  return true;
}

bool TSimMatch::SetLineUp(int team, const std::vector<std::string>& numbers, std::string& why) {
  if (numbers.size() != 6) {
    why = "six players needed";
    return false;
  }
  std::set<std::string> distinct;
  std::array<std::string, 6> six;
  for (std::size_t k = 0; k < 6; ++k) {
    const TSimPlayer* player = Teams[team].Find(numbers[k]);
    // insert fails on a repeated number, so a duplicate is refused with the same reason as a
    // libero or an unknown number.
    if (player == nullptr || player->Libero != 0 || !distinct.insert(numbers[k]).second) {
      why = "six different players who are no liberi needed";
      return false;
    }
    six[k] = numbers[k];
  }
  if (BreaksForeignRule(team, six)) {
    why = "too few national players";
    return false;
  }
  // The line-up waits for the next StartSet; the rotation on court stays. When the libero's target
  // is not among the six, the player in position 2 becomes the target.
  Teams[team].LineUp = numbers;
  if (std::find(numbers.begin(), numbers.end(), Teams[team].LiberoTarget) == numbers.end())
    Teams[team].LiberoTarget = numbers[1];
  return true;
}

bool TSimMatch::SetStartingSix(int team, const std::string& text, std::string& why) {
  std::set<std::string> distinct;
  std::size_t count = 0;
  std::size_t start = 0;
  // start <= size lets the loop read the piece after a trailing comma, so "1,4,7,9,10,12," and an
  // empty text both produce an empty number that Find does not match, and are refused. The text is
  // stored as given, order included.
  while (start <= text.size()) {
    // After the last comma find returns npos, and min turns it into the end of the text.
    const std::size_t comma = std::min(text.find(',', start), text.size());
    const std::string number = text.substr(start, comma - start);
    const TSimPlayer* player = Teams[team].Find(number);
    if (player == nullptr || player->Libero != 0 || !distinct.insert(number).second) {
      why = "six different players of the team who are no liberi needed";
      return false;
    }
    ++count;
    start = comma + 1;
  }
  if (count != 6) {
    why = "six players needed";
    return false;
  }
  Teams[team].StoredSix = text;
  return true;
}

bool TSimMatch::BreaksForeignRule(int team, const std::array<std::string, 6>& six) const {
  const TSimTeam& side = Teams[team];
  int foreign = 0;
  for (const auto& number : six) {
    const TSimPlayer* player = side.Find(number);
    // An under player never counts as foreign.
    if (player != nullptr && player->Foreign && !player->Under) ++foreign;
  }
  // The libero counts only while he replaces someone, and only the first libero's foreign mark is
  // looked at. Example for guest: with 16, 18, 19 and 22 on court, 6 - 4 = 2 nationals, fewer than
  // MinNationals 3, so the six breaks the rule.
  const TSimPlayer* libero = side.LiberoReplaces.empty() ? nullptr : side.Find(side.FirstLibero());
  const int minimum = libero != nullptr && libero->Foreign ? MinNationalsForeignLibero
                                                           : MinNationals;
  return 6 - foreign < minimum;
}

int TSimMatch::TeamOfBench(const std::string& bench) const {
  if (bench == "7") return Inverted ? 1 : 0;
  if (bench == "8") return Inverted ? 0 : 1;
  return -1;
}

void TSimMatch::RotateTeam(int team) {
  auto& rotation = Teams[team].Rotation;
  // Rotates left: the player in position 2 moves to position 1 and serves, position 1 goes to 6.
  // Example: 4,7,9,10,12,1 becomes 7,9,10,12,1,4.
  std::rotate(rotation.begin(), rotation.begin() + 1, rotation.end());
}

// The libero stands in for the middle blocker while he is in the back row and does not serve.
void TSimMatch::PlaceLibero(int team) {
  TSimTeam& side = Teams[team];
  const int position = side.PositionOf(side.LiberoTarget);
  // Positions 5 and 6 are always back row, position 1 only while the other team serves, since the
  // libero does not serve. Example: home target 7 starts in position 2, front row, so no
  // replacement; after one side-out to home, 7 is in position 1 and home serves, so still none.
  const bool backRow = position == 5 || position == 6 || (position == 1 && Serving != team);
  // A team without a first libero never has a replacement, wherever its target stands.
  side.LiberoReplaces = backRow && !side.FirstLibero().empty() ? side.LiberoTarget : "";
}
