#pragma once
// Decoders of the messages that describe one team: players, liberi, rotations, name and
// colours, substitution status and the buttons of the own team. They write the match state
// and run on the user-interface thread; what they cannot read they leave at defaults.

#include <string>
#include <vector>

#include "model/MatchModel.h"

// SET_TEAM_LIST: player records separated by U+000B, fields by ";".
void DecodeTeamList(const std::string& team, const std::string& content1);
// SET_LIBERO_LIST: the same record layout, fields 1 to 12.
void DecodeLiberoList(const std::string& team, const std::string& content1);
// SET_CURRENT_ROTATIONS: one item per court position, position 1 first.
void DecodeRotations(const std::string& team, const std::string& content1);
// SET_TEAM_NAME: name in content1, "background;foreground;hex-coded name" in content2.
void DecodeTeamName(const std::string& team, const std::string& content1,
                    const std::string& content2);
// SET_SUB_STATUS: "used;max" and the recap text.
void DecodeSubStatus(const std::string& team, const std::string& content1,
                     const std::string& content2);
// SET_ACTIVE_BUTTONS: "substitution;time-out;challenge;line-up" for the own team.
void DecodeActiveButtons(const std::string& content1);

// The six on court as "1,2,3,4,5,6": the numbers of positions 1 to 6, empty where nobody
// stands, without the last ",".
std::string PlayersOnCourtToString(const std::vector<TMatchPlayer>& players);
