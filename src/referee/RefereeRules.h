#pragma once
// The referee screen's rules that need no widget: which team is drawn on which side, the
// scoreboard's texts, the clocks' time text and the order of two video challenges.

#include <cstdint>
#include <string>
#include <vector>

#include "model/MatchModel.h"

// Campo_Invertito xor Loc_Campo_Invertito: team 2 is drawn on the left.
bool IsDisplayInverted(const TSettings& settings);

// "1" to "5" as Roman numerals; an empty or non-numeric text counts as set 1; any other number
// gives the empty text.
std::string SetToRoman(const std::string& set);

// The server sends colours with red in the low byte: red and blue exchanged, alpha forced.
std::uint32_t TeamColorToARGB(std::int32_t colour);

// True when the libero with this number in the team's LiberiList is a captain (the last
// match in the list decides).
bool IsLiberoCaptain(const TMatchTeam& team, const std::string& number);

// The clocks' time text: below 60 s "45''", otherwise "1' 05''". Negative values take the
// first form.
std::string FormatSeconds(std::int64_t seconds);

// The team whose tablet sits at the left bench: team 2 when the court is switched.
const TMatchTeam& LeftBenchTeam(const TSettings& settings);
const TMatchTeam& RightBenchTeam(const TSettings& settings);

// What the order box of one bench's video challenge shows.
struct TChallengeOrder {
  std::string Text;          // "1#", "2# (350msec)"
  int FontSize = 32;         // design pixels
  bool First = false;        // this bench asked first: highlighted box, opaque texts
  std::int64_t Elapsed = 0;  // time between the two challenges, in Unit
  std::string Unit = "sec";
};

// otherTime and ownTime are the two benches' request times in milliseconds (0 when unknown),
// order this bench's place (1 first, 2 second).
TChallengeOrder ChallengeOrder(double otherTime, double ownTime, std::int32_t order);

// One "in;out" pair of nationality codes per row of a substitution request (rows separated
// by U+000B, fields by ";", incoming number in field 2, outgoing in field 3), looked up in
// the team's players.
std::string NationalitiesList(const std::string& substitutionList,
                              const std::vector<TMatchPlayer>& players);
