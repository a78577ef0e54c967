// The court's slots: adding and updating players, deleting with compaction, rotation, and the
// read-back of line-ups and player facts.
#include <algorithm>

#include "base/Log.h"
#include "court/TCampo.h"
#include "shell/TScaledLayout.h"

namespace {

// A placeholder is a token whose shirt number is empty. A null slot is neither a placeholder nor
// numbered, so slot searches treat null, placeholder and numbered slots as three separate cases.
bool IsPlaceholder(const TCampoPlayer* token) { return token != nullptr && token->Numero().isEmpty(); }
bool IsNumbered(const TCampoPlayer* token) { return token != nullptr && !token->Numero().isEmpty(); }

// Only labels log lines with the half they concern.
const char* HalfName(bool sx) { return sx ? "SX" : "DX"; }

} // namespace

// ---- Adding and updating -------------------------------------------------------------------------

int TCampo::AddPlayerInCampo(THalf half, const TMatchPlayer& P, int PositionOnCourt) {
  // Returns the 1-based slot that received the player, or -1 when no slot is free. A placeholder
  // in the chosen slot is reused and renumbered, and a null slot gets a new token.
  TSlots& list = Rotazione(half);
  const bool sx = half == THalf::SX;
  int s = -1;

  // Example: PositionOnCourt 2, with slots 2 and 3 numbered and slot 4 null, lands on s = 4, and
  // the method returns 5. A placeholder stops the search and is overwritten.
  if (PositionOnCourt >= 0) {
    // A half keeps its six positions, or rotation would move its players through fewer zones.
    // A numbered token at the given slot pushes the new player to the next free slot after it.
    if (list.size() < size_t(MaxSlots))
      list.resize(MaxSlots, nullptr);
    s = PositionOnCourt;
    while (s < MaxSlots && IsNumbered(list[s]))
      ++s;
    if (s >= MaxSlots) {
      WriteLog("Court " + std::string(HalfName(sx)) + ": player " + P.number + " at position " +
                   std::to_string(PositionOnCourt + 1) + " finds no free position; not added");
      return -1;
    }
  } else {
    // (a) The first free slot (empty or placeholder), else the last slot.
    for (int i = 0; i < int(list.size()); ++i)
      if (list[i] == nullptr || IsPlaceholder(list[i])) {
        s = i;
        break;
      }
    // With no free slot the fallback is the last slot. On an empty list s stays -1, which step (c)
    // handles before any indexing.
    if (s < 0)
      s = int(list.size()) - 1;
    // (b) At the sixth slot, a placeholder anywhere comes first, then an empty slot.
    if (s == MaxSlots - 1) {
      // Reached either because slot five is itself free, in which case these searches find a slot,
      // or because six numbered tokens fill the list, in which case both searches fail and the
      // player is refused.
      const auto placeholder = std::find_if(list.begin(), list.end(), IsPlaceholder);
      const auto empty = std::find(list.begin(), list.end(), nullptr);
      if (placeholder != list.end())
        s = int(placeholder - list.begin());
      else if (empty != list.end())
        s = int(empty - list.begin());
      else {
        WriteLog("Court " + std::string(HalfName(sx)) + ": the six is full; player " + P.number +
                     " not added");
        return -1;
      }
    }
    // (c) Grow the list when the chosen slot does not exist or holds a player.
    if (list.empty()) {
      // An empty list leaves s at -1 from step (a), so this test must come before list[s] is read.
      list.resize(1, nullptr);
      s = 0;
    } else if (IsNumbered(list[s])) {
      // Only a fallback to the last slot of a shorter list arrives here. With three numbered
      // tokens s = 2 holds a player, so a null slot is appended and the method returns 4.
      if (int(list.size()) >= MaxSlots) {
        WriteLog("Court " + std::string(HalfName(sx)) + ": the six is full; player " + P.number +
                     " not added");
        return -1;
      }
      list.push_back(nullptr);
      s = int(list.size()) - 1;
    }
  }

  // The check runs before the new number is written, so a reused placeholder cannot match itself.
  // A duplicate is only logged, and the player is still added.
  if (!P.number.empty() && FirstWithNumber(half, QString::fromStdString(P.number)) != nullptr)
    WriteLog("Court " + std::string(HalfName(sx)) + ": shirt number " + P.number +
                 " is already on this half");

  if (list[s] == nullptr) {
    // TokensChanged fires only when a token is created here, not when a placeholder is reused.
    auto* token = new TCampoPlayer(this);
    TScaledLayout::ExcludeFromScaling(token);
    token->SetForeignInitial(FForeignInitial);
    list[s] = token;
    token->show();
    TokensChanged();
  }
  // upDatePlayer looks the token up again by its 0-based slot, so it must run after the token is
  // stored in list[s].
  upDatePlayer(half, s, P);
  PlacePlayer(half, s);
  return s + 1;
}

int TCampo::AddPlayerInCampo_SX(const TMatchPlayer& P, int PositionOnCourt) {
  return AddPlayerInCampo(THalf::SX, P, PositionOnCourt);
}

int TCampo::AddPlayerInCampo_DX(const TMatchPlayer& P, int PositionOnCourt) {
  return AddPlayerInCampo(THalf::DX, P, PositionOnCourt);
}

void TCampo::upDatePlayer(THalf half, int PositionOnCourt, const TMatchPlayer& P) {
  const bool sx = half == THalf::SX;
  // Writes P's facts into the token at the 0-based slot. A missing token is logged and nothing
  // changes.
  TCampoPlayer* token = sx ? getPlayerSX(PositionOnCourt) : getPlayerDX(PositionOnCourt);
  if (token == nullptr) {
    WriteLog("Court " + std::string(HalfName(sx)) + ": no player at slot " +
                 std::to_string(PositionOnCourt) + " to update with " + P.number);
    return;
  }
  const bool hasLibero = !P.SubsByLiberoNumber.empty();

  token->SetNumero(QString::fromStdString(P.number));
  token->SetIsCapitano(P.RoleType == rtCaptainOnCourt || P.RoleType == rtCaptain);
  token->SetIsPalleggiatore(P.RoleEff == rteSetter);
  // The DX half always takes the libero flag from P. The SX half gets it only through the
  // FShowLiberoIn branch below.
  if (!sx)
    token->SetIsLibero(hasLibero);
  token->SetIsForeign(P.foreign);
  // IsForeignFromBeginning keeps P's own nationality even when the libero branch below overwrites
  // IsForeign. The libero tile's badge colour reads it.
  token->SetIsForeignFromBeginning(P.foreign);
  token->SetIsUnder(P.under);
  token->SetShowLiberoInsubs(sx ? FShowLiberoInSubsSX : FShowLiberoInSubsDX);
  token->SetIsLiberoForeign(sx ? FLiberoSXIsForeign : FLiberoDXIsForeign);
  token->SetLiberoOnPitchNumber(sx ? FLiberoSXShirtNumberOnPitch : FLiberoDXShirtNumberOnPitch);
  // With FShowLiberoIn and a libero present, the captain and foreign marks describe the libero,
  // replacing the values set above, and SubstOut holds the libero's number.
  if (FShowLiberoIn) {
    token->SetIsLibero(hasLibero);
    if (hasLibero) {
      token->SetSubstOut(QString::fromStdString(P.SubsByLiberoNumber));
      token->SetIsForeign(sx ? FLiberoStraniero_SX : FLiberoStraniero_DX);
      token->SetIsCapitano(sx ? FLiberoCapitano_SX : FLiberoCapitano_DX);
    }
  }
  token->SetShowCapitanoSimbolo(FShowSimboloCapitano);
  token->SetJustSubbed(P.justSubbed && FShowJustSubbed);
  token->SetCliccabile(true);
  token->SetIsSubbedByLibero(P.SubsByLibero);
  token->SetPlayerFigure(sx ? FShapePlayer_SX : FShapePlayer_DX);
  // A Qt parent owns and draws its children, so a token moved elsewhere is brought back under this
  // court.
  if (token->parentWidget() != this)
    token->setParent(this);
  token->SetOnClick([this](TCampoPlayer* sender) { PlayerClick(sender); });
  if (FBenchStyle) {
    token->SetColorDark(FCampoColor);
    token->SetDisegnaBordo(true);
  }
}

void TCampo::upDatePlayerSX(int PositionOnCourt, const TMatchPlayer& P) {
  upDatePlayer(THalf::SX, PositionOnCourt, P);
}

void TCampo::upDatePlayerDX(int PositionOnCourt, const TMatchPlayer& P) {
  upDatePlayer(THalf::DX, PositionOnCourt, P);
}

void TCampo::createDummyPlayer() {
  const THalf half = FIsCampoDX ? THalf::DX : THalf::SX;
  const TSlots& list = Rotazione(half);
  // Skips the add while the half already holds a placeholder. Otherwise a default-constructed
  // player goes through the automatic slot search.
  if (std::any_of(list.begin(), list.end(), IsPlaceholder))
    return;
  AddPlayerInCampo(half, TMatchPlayer{}, -1);
}

// ---- Deleting and emptying -----------------------------------------------------------------------

int TCampo::DeletePlayer(THalf half, const QString& NumeroMaglia) {
  // An empty number returns -1 with the slots untouched.
  if (NumeroMaglia.isEmpty())
    return -1;
  TSlots& list = Rotazione(half);

  int result = -1;
  // The result is the 0-based slot the number held before compaction, unlike AddPlayerInCampo's
  // 1-based result. The token is kept as a placeholder rather than deleted.
  TCampoPlayer* emptied = FirstWithNumber(half, NumeroMaglia);
  if (emptied != nullptr) {
    result = int(std::find(list.begin(), list.end(), emptied) - list.begin());
    emptied->SetNumero(QString());
    emptied->SetIsCapitano(false);
    emptied->SetIsPalleggiatore(false);
    emptied->SetIsForeign(false);
    // An empty position shows no under badge either.
    emptied->SetIsUnder(false);
  }

  // Every other placeholder is deleted, so afterwards the emptied token is the half's only
  // placeholder. This step runs even when the number was not found.
  for (TCampoPlayer*& token : list)
    if (IsPlaceholder(token) && token != emptied) {
      delete token;
      token = nullptr;
    }
  // Compaction can move the emptied token. For [null, 4, 9], deleting 9 returns 2, and then its
  // placeholder is swapped into slot 0.
  CompactSlots(half);
  refresh();
  TokensChanged();
  return result;
}

int TCampo::DeletePlayerSX(const QString& NumeroMaglia) { return DeletePlayer(THalf::SX, NumeroMaglia); }
int TCampo::DeletePlayerDX(const QString& NumeroMaglia) { return DeletePlayer(THalf::DX, NumeroMaglia); }

void TCampo::emptyRotazioni(THalf half) {
  // Deletes every token but keeps the list's length, leaving null slots.
  for (TCampoPlayer*& token : Rotazione(half)) {
    delete token;
    token = nullptr;
  }
  TokensChanged();
}

void TCampo::emptyRotazioniSX() { emptyRotazioni(THalf::SX); }
void TCampo::emptyRotazioniDX() { emptyRotazioni(THalf::DX); }

void TCampo::CompactSlots(THalf half) {
  TSlots& list = Rotazione(half);
  // Each null slot takes the first placeholder after it, and numbered tokens never move: [null, 7,
  // ph] becomes [ph, 7, null].
  for (size_t p = 0; p < list.size(); ++p) {
    if (list[p] != nullptr)
      continue;
    const auto later = std::find_if(list.begin() + p + 1, list.end(), IsPlaceholder);
    if (later != list.end())
      std::swap(list[p], *later);
  }
}

// ---- Rotation ------------------------------------------------------------------------------------

void TCampo::Rotate(THalf half, bool orario) {
  TSlots& list = Rotazione(half);
  if (!list.empty()) {
    // Clockwise moves the last slot to the front, so [a,b,c,d,e,f] becomes [f,a,b,c,d,e].
    // Anticlockwise gives [b,c,d,e,f,a].
    if (orario)
      std::rotate(list.begin(), list.end() - 1, list.end());
    else
      std::rotate(list.begin(), list.begin() + 1, list.end());
  }
  // Compaction may move a placeholder into an earlier null slot, so tokens are placed only after
  // it.
  CompactSlots(half);
  PlaceAllPlayers();
  TokensChanged();
}

void TCampo::RotateSXTeamOrario() { Rotate(THalf::SX, true); }
void TCampo::RotateDXTeamOrario() { Rotate(THalf::DX, true); }
void TCampo::RotateSXTeamAntiOrario() { Rotate(THalf::SX, false); }
void TCampo::RotateDXTeamAntiOrario() { Rotate(THalf::DX, false); }

// ---- Line-up texts -------------------------------------------------------------------------------

QString TCampo::getLineUp(THalf half) const {
  QStringList numbers;
  // One entry per slot, empty for null or placeholder slots: [7, null, 12] gives "7;;12".
  for (const TCampoPlayer* token : Rotazione(half))
    numbers << (token != nullptr ? token->Numero() : QString());
  return numbers.join(QLatin1Char(';'));
}

QString TCampo::getNewSestetti(THalf half) const {
  QStringList numbers;
  // Comma-separated. A token with a SubstOut contributes that number instead of its own shirt
  // number.
  for (const TCampoPlayer* token : Tokens(half))
    numbers << (token->SubstOut().isEmpty() ? token->Numero() : token->SubstOut());
  return numbers.join(QLatin1Char(','));
}

QString TCampo::getLineUp_SX() const { return getLineUp(THalf::SX); }
QString TCampo::getLineUp_DX() const { return getLineUp(THalf::DX); }
QString TCampo::getNewSestetti_SX() const { return getNewSestetti(THalf::SX); }
QString TCampo::getNewSestetti_DX() const { return getNewSestetti(THalf::DX); }

// ---- Player facts --------------------------------------------------------------------------------

QString TCampo::getCaptain(THalf half) const {
  // The first captain in Tokens order, or an empty string if there is none.
  for (const TCampoPlayer* token : Tokens(half))
    if (token->IsCapitano())
      return token->Numero();
  return {};
}

QString TCampo::getSetter(THalf half) const {
  for (const TCampoPlayer* token : Tokens(half))
    if (token->IsPalleggiatore())
      return token->Numero();
  return {};
}

QString TCampo::getSetterZone(THalf half) const {
  const TSlots& list = Rotazione(half);
  // Gives the 1-based slot of the first setter, so a setter in slot 0 gives "1". Null slots are
  // skipped but still count in the index.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] != nullptr && list[i]->IsPalleggiatore())
      return QString::number(i + 1);
  return {};
}

int TCampo::getSize(THalf half) const {
  const TSlots& list = Rotazione(half);
  // Placeholders and null slots are not counted.
  return int(std::count_if(list.begin(), list.end(), IsNumbered));
}

int TCampo::getNational_Player(THalf half) const {
  const TSlots& list = Rotazione(half);
  return int(std::count_if(list.begin(), list.end(),
                           [](const TCampoPlayer* t) { return IsNumbered(t) && !t->IsForeign(); }));
}

bool TCampo::isForeign(THalf half, const QString& PlyNumber) const {
  const TCampoPlayer* token = FirstWithNumber(half, PlyNumber);
  return token != nullptr && token->IsForeign();
}

bool TCampo::CheckFilledSestetti(THalf half) const {
  const TSlots& list = Rotazione(half);
  // True only with at least MaxSlots slots, every one numbered. A single null or placeholder slot
  // fails.
  return list.size() >= size_t(MaxSlots) && std::all_of(list.begin(), list.end(), IsNumbered);
}

QString TCampo::getCaptain_SX() const { return getCaptain(THalf::SX); }
QString TCampo::getCaptain_DX() const { return getCaptain(THalf::DX); }
QString TCampo::getSetter_SX() const { return getSetter(THalf::SX); }
QString TCampo::getSetter_DX() const { return getSetter(THalf::DX); }
QString TCampo::getSetterZone_SX() const { return getSetterZone(THalf::SX); }
QString TCampo::getSetterZOne_DX() const { return getSetterZone(THalf::DX); }
int TCampo::getSize_SX() const { return getSize(THalf::SX); }
int TCampo::getSize_DX() const { return getSize(THalf::DX); }
int TCampo::getNational_Player_SX() const { return getNational_Player(THalf::SX); }
int TCampo::getNational_Player_DX() const { return getNational_Player(THalf::DX); }
bool TCampo::isForeign_SX(const QString& PlyNumber) const { return isForeign(THalf::SX, PlyNumber); }
bool TCampo::isForeign_DX(const QString& PlyNumber) const { return isForeign(THalf::DX, PlyNumber); }
bool TCampo::CheckFilledSestetti_SX() const { return CheckFilledSestetti(THalf::SX); }
bool TCampo::CheckFilledSestetti_DX() const { return CheckFilledSestetti(THalf::DX); }
bool TCampo::CheckInCampoSX(const QString& number) const { return FirstWithNumber(THalf::SX, number) != nullptr; }
bool TCampo::CheckInCampoDX(const QString& number) const { return FirstWithNumber(THalf::DX, number) != nullptr; }

TCampoPlayer* TCampo::getPlayerSX(int slotIndex) const {
  // Any out-of-range index, including -1, gives nullptr instead of reading past the vector.
  return slotIndex >= 0 && slotIndex < int(FRotazione_SX.size()) ? FRotazione_SX[slotIndex] : nullptr;
}

TCampoPlayer* TCampo::getPlayerDX(int slotIndex) const {
  return slotIndex >= 0 && slotIndex < int(FRotazione_DX.size()) ? FRotazione_DX[slotIndex] : nullptr;
}
