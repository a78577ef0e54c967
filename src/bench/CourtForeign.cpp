/*
 * Reads the shirt numbers of the tokens on the left half of a court, then counts the foreign ones
 * by the team list through ForeignAmong.
 */
#include "bench/CourtForeign.h"

#include "court/TCampo.h"
#include "court/TCampoPlayer.h"
#include "model/ForeignRule.h"

std::vector<std::string> NumbersOnCourtSX(const TCampo& court) {
  std::vector<std::string> numbers;
  // A slot with no token or an empty number adds nothing, so the list can be shorter than
  // SlotCount_SX.
  for (int slot = 0; slot < court.SlotCount_SX(); ++slot) {
    const TCampoPlayer* token = court.getPlayerSX(slot);
    if (token != nullptr && !token->Numero().isEmpty()) {
      numbers.push_back(token->Numero().toStdString());
    }
  }
  return numbers;
}

std::int32_t ForeignOnCourtTokensSX(const TCampo& court,
                                    const std::vector<TMatchPlayer>& playerList) {
  return ForeignAmong(playerList, NumbersOnCourtSX(court));
}
