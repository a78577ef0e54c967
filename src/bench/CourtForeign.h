#pragma once
// The foreign count of the players a screen shows on the left half of its court, decided by
// the team list (CountsAsForeign), never by the tokens' foreign badges.

#include <cstdint>
#include <string>
#include <vector>

#include "model/MatchModel.h"

class TCampo;

// The shirt numbers placed on the left half, in slot order; empty slots left out.
std::vector<std::string> NumbersOnCourtSX(const TCampo& court);

// How many of them count as foreign in the team list.
std::int32_t ForeignOnCourtTokensSX(const TCampo& court,
                                    const std::vector<TMatchPlayer>& playerList);
