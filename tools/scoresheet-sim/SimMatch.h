#pragma once
// The match the substitute server keeps: two teams, score, serve, rotations, counters, status.
// Team index 0 is team "1" (home), index 1 team "2" (guest).

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct TSimPlayer {
  std::string Number;
  bool Captain = false;
  int Libero = 0;           // 0 none, 1 first libero, 2 second libero
  bool Foreign = false;
  bool Under = false;
  std::string Substitute;   // the player this one replaced or was replaced by
  bool JustSubbed = false;  // entered in the last substitution, until the next rally ends
};

struct TSimTeam {
  std::string Name;                  // UTF-8
  std::int32_t Background = 0;       // colours as the score sheet sends them (red in the low byte)
  std::int32_t Foreground = 0;
  std::vector<TSimPlayer> Players;
  std::vector<std::string> LineUp;   // six numbers, position 1 first, for the next set
  std::array<std::string, 6> Rotation;  // regular player at position k + 1
  std::string LiberoTarget;          // middle blocker whom the libero replaces in the back row
  std::string LiberoReplaces;        // player the libero replaces now; empty when none
  int SetsWon = 0;
  int Points = 0;
  int TimeOutsUsed = 0, TimeOutsMax = 2;
  int ChallengesUsed = 0, ChallengesMax = 2;
  int SubsUsed = 0, SubsMax = 6;
  std::vector<std::pair<std::string, std::string>> Subs;  // (in, out) of this set
  std::string StoredSix;             // comma-separated, as SET_STORED_STARTINGSIX sends it

  const TSimPlayer* Find(const std::string& number) const;
  TSimPlayer* Find(const std::string& number);
  std::string FirstLibero() const;
  int PositionOf(const std::string& number) const;  // 1..6, 0 when not on court
};

class TSimMatch {
 public:
  TSimMatch() { Reset(); }

  // A new match: the two demo teams, 0-0, status interval before the match ("8").
  void Reset();

  // Puts the line-ups on court for a new set; points, time-outs and substitutions start over.
  void StartSet();
  // A rally won by team: its point, and on a side-out the serve and a rotation of that team.
  // Returns true on a side-out.
  bool Point(int team);
  // True when team has won the set in play (to SetTarget points, two ahead).
  bool SetWon(int team) const;
  // Substitution by the scorer or from a bench request; false when it is not possible.
  bool Substitute(int team, const std::string& in, const std::string& out);
  // Line-up from a bench: six distinct players of the team who are no liberi.
  bool SetLineUp(int team, const std::vector<std::string>& numbers);

  // Team served by bench "7" (left) or "8" (right); -1 for any other code.
  int TeamOfBench(const std::string& bench) const;
  // "1" or "2".
  static std::string TeamCode(int team) { return team == 0 ? "1" : "2"; }

  std::array<TSimTeam, 2> Teams;
  std::string Status = "8";  // code of SET_MATCHSTATUS
  int StatusInfo = 0;        // its second field with "2" and "5"
  int Serving = 0;           // team that serves
  bool Inverted = false;     // team "2" on the left
  bool StartingSixEnabled = true;
  int SetTarget = 6;         // points to win a set in the demo
  int SetsToWin = 2;

 private:
  void RotateTeam(int team);
  void PlaceLibero(int team);
};
