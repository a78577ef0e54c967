/*
 * Gives each prepared substitution pair a colour index and maps indexes onto a six-colour palette.
 * The free index is the lowest one that no pair uses.
 */
#include "bench/PairColours.h"

#include <array>
#include <optional>

namespace {

constexpr std::array<QRgb, kPairColourCount> kPalette = {
    0xFF1D94CA, 0xFFC888AA, 0xFF99CC00, 0xFF165614, 0xFF33CCCC, 0xFFFFAAAA,
};

// The lowest of the six indexes that no prepared substitution uses; none when all are used.
std::optional<std::int32_t> LowestUnusedIndex(const std::vector<TSubstitution>& prepared) {
  std::array<bool, kPairColourCount> used{};
  for (const TSubstitution& substitution : prepared) {
    // Out-of-range indexes are ignored, so a pair with index 7 does not mark colour 1 as used.
    if (substitution.ColorIndex >= 0 && substitution.ColorIndex < kPairColourCount) {
      used[static_cast<std::size_t>(substitution.ColorIndex)] = true;
    }
  }
  for (std::int32_t index = 0; index < kPairColourCount; ++index) {
    if (!used[static_cast<std::size_t>(index)]) {
      return index;
    }
  }
  return std::nullopt;
}

}  // namespace

QRgb PairColour(std::int32_t index) {
  // Example: 6 and 12 give colour 0, 8 gives colour 2, and −3 gives colour 0.
  return index < 0 ? kPalette[0] : kPalette[static_cast<std::size_t>(index % kPairColourCount)];
}

std::int32_t NextFreeColorIndex(const std::vector<TSubstitution>& prepared) {
  return LowestUnusedIndex(prepared).value_or(0);
}

std::int32_t NextPairColourIndex(const std::vector<TSubstitution>& prepared) {
  // Example: with six pairs using indexes 0 to 5, the seventh pair gets index 6, which is drawn as
  // colour 0.
  return LowestUnusedIndex(prepared).value_or(static_cast<std::int32_t>(prepared.size()));
}
