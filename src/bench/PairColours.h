#pragma once
// The colours that tell the prepared substitutions apart on the substitution screen: both
// players of a pair are drawn in the same colour.

#include <cstdint>
#include <vector>

#include <QColor>

#include "model/MatchModel.h"

inline constexpr int kPairColourCount = 6;

// The colour of index i. The palette has six colours; a seventh and later pair repeats it
// (index 6 is colour 0 again), and a negative index gives colour 0.
QRgb PairColour(std::int32_t index);

// The lowest index 0 to 5 that no prepared substitution uses as ColorIndex (negative values
// are ignored); 0 when all six are in use.
std::int32_t NextFreeColorIndex(const std::vector<TSubstitution>& prepared);

// The colour index a new pair gets: NextFreeColorIndex while one of the six colours is free;
// once all six are in use, the pair's place in the list, so that later pairs repeat the
// palette in order and keep their colour when RecolourPairs runs.
std::int32_t NextPairColourIndex(const std::vector<TSubstitution>& prepared);
