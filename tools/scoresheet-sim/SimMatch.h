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
  bool Captain = false;           // team captain
  int Libero = 0;                 // 0 none, 1 first libero, 2 second libero
  bool Foreign = false;
  bool Under = false;             // under mark of the player
  bool UnderGeneral = false;      // general under mark
  std::string Substitute;         // the player this one replaced or was replaced by
  bool JustSubbed = false;        // entered in the last substitution, until the next rally ends
  bool LeftExceptionally = false;  // left the court in an exceptional substitution
};

struct TSimTeam {
  std::string Name;                  // UTF-8
  std::int32_t Background = 0;       // colours as the score sheet sends them (red in the low byte)
  std::int32_t Foreground = 0;
  std::vector<TSimPlayer> Players;
  std::string GameCaptain;           // acts as captain while the team captain is not on court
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
  int PositionOf(const std::string& number) const;  // 1..6, 0 when not on court or empty
  // The player marked as captain on court: none while the team captain plays, otherwise the
  // game captain (or, when he is not on court either, the player in position 1).
  std::string ActingGameCaptain() const;
};

class TSimMatch {
 public:
  TSimMatch() { Reset(); }

  // A new match: the two demo teams, 0-0, status interval before the match ("8"). The
  // settings of the server (starting six, reasons, foreign rules) are kept.
  void Reset();

  // Puts the line-ups on court for a new set; points, time-outs and substitutions start over.
  void StartSet();
  // A rally won by team: its point, and on a side-out the serve and a rotation of that team.
  // Returns true on a side-out.
  bool Point(int team);
  // True when team has won the set in play (to SetTarget points, two ahead).
  bool SetWon(int team) const;
  // Substitution by the scorer or from a bench request; false with why when it is not possible
  // (unknown or empty numbers, a libero, players not where they should be, no substitution
  // left, a pair already used twice, a player who may come back only for his partner, or a six
  // that breaks the foreign-player rule).
  bool Substitute(int team, const std::string& in, const std::string& out, bool exceptional,
                  std::string& why);
  bool Substitute(int team, const std::string& in, const std::string& out) {
    std::string why;
    return Substitute(team, in, out, false, why);
  }
  // Line-up from a bench: six distinct players of the team who are no liberi and keep the
  // foreign-player rule.
  bool SetLineUp(int team, const std::vector<std::string>& numbers, std::string& why);
  bool SetLineUp(int team, const std::vector<std::string>& numbers) {
    std::string why;
    return SetLineUp(team, numbers, why);
  }
  // Starting six from a bench: six distinct players of the team who are no liberi,
  // comma-separated.
  bool SetStartingSix(int team, const std::string& text, std::string& why);
  // True when the six (shirt numbers) have fewer nationals than the foreign-player rule wants.
  bool BreaksForeignRule(int team, const std::array<std::string, 6>& six) const;

  // Team served by bench "7" (left) or "8" (right); -1 for any other code.
  int TeamOfBench(const std::string& bench) const;
  // Bench "7" or "8" of team.
  std::string BenchOfTeam(int team) const { return (team == 0) != Inverted ? "7" : "8"; }
  // "1" or "2".
  static std::string TeamCode(int team) { return team == 0 ? "1" : "2"; }
  // True while a set is under way (set, rally, golden set or video check).
  bool InPlay() const;

  std::array<TSimTeam, 2> Teams;
  std::string Status = "8";  // code of SET_MATCHSTATUS
  int StatusInfo = 0;        // its second field with "2" and "5"
  int Serving = 0;           // team that serves
  bool Inverted = false;     // team "2" on the left
  int SetTarget = 6;         // points to win a set in the demo
  int SetsToWin = 2;

  // Settings of the competition, kept by Reset.
  bool StartingSixEnabled = false;
  std::string Reasons = "unicode";  // form of the challenge reasons: unicode, plain or none
  bool BareLiberoItems = false;     // rotation items "L<number>" without ":<libero>"
  int MinNationals = 3;             // nationals among the six with a national libero or none
  int MinNationalsForeignLibero = 4;  // with a foreign libero on court

 private:
  void RotateTeam(int team);
  void PlaceLibero(int team);
};
