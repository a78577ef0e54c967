#pragma once
// The state messages of the match, as lines ready to send (Source "3").

#include <string>
#include <vector>

#include "SimMatch.h"
#include "SimOptions.h"

namespace StateBuilder {

std::string Password(const TSimOptions& options);
std::string ConnectedTeam(bool leftTaken, bool rightTaken);
std::string MatchStatus(const TSimMatch& match);
std::string Score(const TSimMatch& match);
std::string Sides(const TSimMatch& match);          // SET_HOMEORGUEST_TEAM
std::string Position(const TSimMatch& match);       // SET_CURRENT_POSITION
std::string TeamName(const TSimMatch& match, int team);
std::string TeamList(const TSimMatch& match, int team);
std::string LiberoList(const TSimMatch& match, int team);
std::string Rotations(const TSimMatch& match, int team);
std::string SubStatus(const TSimMatch& match, int team);
std::string TimeOutStatus(const TSimMatch& match, int team);
std::string ChallengeStatus(const TSimMatch& match, int team);
std::string TeamButtons(const TSimMatch& match, int team);  // SET_TO_CHALLENGE_ACTIVE
std::string ActiveButtons(const TSimMatch& match, int team);  // SET_ACTIVE_BUTTONS of a bench
std::string StoredStartingSix(const TSimMatch& match);
std::string EnableStartingSix();
std::string ForeignRules(const TSimMatch& match);
std::string Rules();
std::string ChallengeReasons(const TSimMatch& match);  // in the match's form
std::string Functionality(const TSimOptions& options);
std::string Language(const std::string& code);

// Everything a client of this type ("6", "7", "8") needs after its identification; the match
// status comes last so that the lists are in place when the client opens its screen.
std::vector<std::string> FullState(const TSimMatch& match, const TSimOptions& options,
                                   const std::string& clientType);

// Lines for one team after a rally, a substitution or a line-up: list, rotations and status.
std::vector<std::string> TeamState(const TSimMatch& match, int team);

}  // namespace StateBuilder
