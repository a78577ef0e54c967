// The court's substitution work: choosing and pairing tokens, undoing pairs, enabling and
// disabling tokens, and the queries about under players.
#include "court/TCampo.h"

namespace {

// Chosen but unpaired means selected with no partner number in SubstOut; every pending-choice
// query in this file rests on this test.
bool ChosenUnpaired(const TCampoPlayer& t) { return t.Selected() && t.SubstOut().isEmpty(); }

// The outline is only ever switched on here when asked, never switched off.
void SetFree(TCampoPlayer& t, QRgb campoColor, bool outline) {
  t.SetSelected(false);
  t.SetColorDark(campoColor);
  if (outline)
    t.SetDisegnaBordo(true);
}

} // namespace

// Flips FPlayerSelected, the current choice. Selecting it paints it in ColorSostituzione and frees
// the other pending choices of the half. Deselecting returns it to FCampoColor. Nothing happens
// while no token has been chosen.
void TCampo::toggleSubstitution(THalf half, QRgb ColorSostituzione) {
  // t is not checked to belong to half; half decides only which tokens are freed and whether the
  // outline changes.
  TCampoPlayer* t = FPlayerSelected;
  if (t == nullptr)
    return;
  // Only the left half drives the outline; the right half keeps whatever outline it has.
  const bool outline = half == THalf::SX;
  // The flip comes first, so the branch below reads the new state.
  t->SetSelected(!t->Selected());
  if (!t->Selected()) {
    t->SetColorDark(FCampoColor);
    if (outline)
      t->SetDisegnaBordo(true);
  } else {
    t->SetColorDark(ColorSostituzione);
    if (outline)
      t->SetDisegnaBordo(false);
    // Tokens sharing t's number, t included, are skipped, and paired tokens are left alone because
    // ChosenUnpaired excludes them.
    for (TCampoPlayer* other : Tokens(half))
      if (other->Numero() != t->Numero() && ChosenUnpaired(*other))
        SetFree(*other, FCampoColor, outline);
  }
  t->Refresh();
}

void TCampo::toggleSubstitutionSX(QRgb ColorSostituzione) { toggleSubstitution(THalf::SX, ColorSostituzione); }
void TCampo::toggleSubstitutionDX(QRgb ColorSostituzione) { toggleSubstitution(THalf::DX, ColorSostituzione); }

// Only chosen-unpaired tokens are recoloured; paired and unselected tokens keep their colour.
void TCampo::ReassignLastColorTeam(THalf half, QRgb ColorSostituzione) {
  for (TCampoPlayer* t : Tokens(half))
    if (ChosenUnpaired(*t))
      t->SetColorDark(ColorSostituzione);
}

void TCampo::ReassignLastColorTeamSx(QRgb ColorSostituzione) { ReassignLastColorTeam(THalf::SX, ColorSostituzione); }
void TCampo::ReassignLastColorTeamDx(QRgb ColorSostituzione) { ReassignLastColorTeam(THalf::DX, ColorSostituzione); }

void TCampo::setPlayerColor(THalf half, const QString& PlyNumber, QRgb Color) {
  // An empty number is ignored so it cannot match tokens whose number is blank.
  if (PlyNumber.isEmpty())
    return;
  // Every token with that exact number is coloured, not just the first.
  for (TCampoPlayer* t : Tokens(half))
    if (t->Numero() == PlyNumber)
      t->SetColorDark(Color);
}

void TCampo::setPlayerColorSX(const QString& PlyNumber, QRgb Color) { setPlayerColor(THalf::SX, PlyNumber, Color); }
void TCampo::setPlayerColorDX(const QString& PlyNumber, QRgb Color) { setPlayerColor(THalf::DX, PlyNumber, Color); }

// Only the first match is used. On this half the token is also forced into the selected look,
// enabled and tappable.
void TCampo::setPlayerByNumberSX(const QString& PlyNumber) {
  TCampoPlayer* t = FirstWithNumber(THalf::SX, PlyNumber);
  if (t == nullptr)
    return;
  SetPlayerSelected(t);
  t->SetSelected(true);
  t->SetDisegnaBordo(false);
  t->setEnabled(true);
  t->SetCliccabile(true);
}

// On this half only the choice is recorded; the token's look, enabled state and tappability stay
// as they were.
void TCampo::setPlayerByNumberDX(const QString& PlyNumber) {
  if (TCampoPlayer* t = FirstWithNumber(THalf::DX, PlyNumber))
    SetPlayerSelected(t);
}

// Every token with the number is freed and its partner cleared, with the outline turned back on in
// either half.
void TCampo::undoSubstitution(THalf half, const QString& Numerogiocatore) {
  if (Numerogiocatore.isEmpty())
    return;
  for (TCampoPlayer* t : Tokens(half))
    if (t->Numero() == Numerogiocatore) {
      SetFree(*t, FCampoColor, true);
      t->SetSubstOut(QString());
    }
}

void TCampo::undoSubstitution_SX(const QString& Numerogiocatore) { undoSubstitution(THalf::SX, Numerogiocatore); }
void TCampo::undoSubstitution_DX(const QString& Numerogiocatore) { undoSubstitution(THalf::DX, Numerogiocatore); }

// The first chosen-unpaired token also becomes the current choice, so a following
// toggleSubstitution acts on it. Returns nullptr when there is none.
TCampoPlayer* TCampo::getPlayerWithIncompleteSub(THalf half) {
  for (TCampoPlayer* t : Tokens(half))
    if (ChosenUnpaired(*t)) {
      SetPlayerSelected(t);
      return t;
    }
  return nullptr;
}

TCampoPlayer* TCampo::getPlayerSXWithIncompleteSub() { return getPlayerWithIncompleteSub(THalf::SX); }
TCampoPlayer* TCampo::getPlayerDXWithIncompleteSub() { return getPlayerWithIncompleteSub(THalf::DX); }

// Returns false as soon as the half holds a chosen-unpaired token and true when it holds none, an
// empty half included.
bool TCampo::CheckSubNotComplete(THalf half) const {
  for (const TCampoPlayer* t : Tokens(half))
    if (ChosenUnpaired(*t))
      return false;
  return true;
}

bool TCampo::CheckSubNotComplete_SX() const { return CheckSubNotComplete(THalf::SX); }
bool TCampo::CheckSubNotComplete_DX() const { return CheckSubNotComplete(THalf::DX); }

void TCampo::DisablePlayer(THalf half, const QString& PlyNumber) {
  if (PlyNumber.isEmpty())
    return;
  // Paired tokens with that number are passed over, unless the libero stands in for them.
  for (TCampoPlayer* t : Tokens(half))
    if (t->Numero() == PlyNumber && (t->SubstOut().isEmpty() || t->IsSubbedByLibero())) {
      if (!t->Selected()) {
        t->setEnabled(false);
        t->SetCliccabile(false);
      }
      return;
    }
}

void TCampo::DisablePlayerSX(const QString& PlyNumber) { DisablePlayer(THalf::SX, PlyNumber); }
void TCampo::DisablePlayerDX(const QString& PlyNumber) { DisablePlayer(THalf::DX, PlyNumber); }

// Every token is enabled and tappable again, whatever its selection or pairing.
void TCampo::EnablePlayers(THalf half) {
  for (TCampoPlayer* t : Tokens(half)) {
    t->setEnabled(true);
    t->SetCliccabile(true);
  }
}

void TCampo::EnablePlayersSX() { EnablePlayers(THalf::SX); }
void TCampo::EnablePlayersDX() { EnablePlayers(THalf::DX); }

// Selected tokens keep their state. Cliccabile is untouched, but IsTappable still reads false for
// a disabled token.
void TCampo::EnableDisableRestOfPlayer(THalf half, bool flag) {
  for (TCampoPlayer* t : Tokens(half))
    if (!t->Selected())
      t->setEnabled(flag);
}

void TCampo::EnableDisableRestOfPlayerSX(bool flag) { EnableDisableRestOfPlayer(THalf::SX, flag); }
void TCampo::EnableDisableRestOfPlayerDX(bool flag) { EnableDisableRestOfPlayer(THalf::DX, flag); }

// ---- Under players -------------------------------------------------------------------------------

void TCampo::EnableUnders(THalf half) {
  // Every under token is enabled, paired or not.
  for (TCampoPlayer* t : Tokens(half))
    if (t->IsUnder()) {
      t->setEnabled(true);
      t->SetCliccabile(true);
    }
}

// Unpaired under tokens are disabled, except one sharing the current choice's number; paired
// unders keep their state.
void TCampo::DisableUnders(THalf half) {
  // chosen is null before any choice, and then no under is spared.
  const TCampoPlayer* chosen = FPlayerSelected;
  for (TCampoPlayer* t : Tokens(half))
    if (t->IsUnder() && t->SubstOut().isEmpty() && (chosen == nullptr || t->Numero() != chosen->Numero())) {
      t->setEnabled(false);
      t->SetCliccabile(false);
    }
}

void TCampo::EnableUndersSX() { EnableUnders(THalf::SX); }
void TCampo::EnableUndersDX() { EnableUnders(THalf::DX); }
void TCampo::DisableUndersSX() { DisableUnders(THalf::SX); }
void TCampo::DisableUndersDX() { DisableUnders(THalf::DX); }

// True when some under token of the half passes test; false for an empty half.
bool TCampo::AnyUnder(THalf half, bool (*test)(const TCampoPlayer&)) const {
  for (const TCampoPlayer* t : Tokens(half))
    if (t->IsUnder() && test(*t))
      return true;
  return false;
}

// The last match in Tokens order wins, so of two matching unders the later one's number is
// returned; the result is empty when none match.
QString TCampo::LastUnder(THalf half, bool (*test)(const TCampoPlayer&)) const {
  QString number;
  for (const TCampoPlayer* t : Tokens(half))
    if (t->IsUnder() && test(*t))
      number = t->Numero();
  return number;
}

namespace {

bool Any(const TCampoPlayer&) { return true; }
bool IsSelected(const TCampoPlayer& t) { return t.Selected(); }
bool SubbedByLibero(const TCampoPlayer& t) { return t.IsSubbedByLibero(); }
bool SubbedByLiberoAndPaired(const TCampoPlayer& t) { return t.IsSubbedByLibero() && !t.SubstOut().isEmpty(); }

} // namespace

bool TCampo::UnderAlreadySelectedSX() const { return AnyUnder(THalf::SX, IsSelected); }
bool TCampo::UnderAlreadySelectedDX() const { return AnyUnder(THalf::DX, IsSelected); }
bool TCampo::UnderSelectedPending_SX() const { return AnyUnder(THalf::SX, ChosenUnpaired); }
bool TCampo::UnderSelectedPending_DX() const { return AnyUnder(THalf::DX, ChosenUnpaired); }
bool TCampo::UnderSubbedByLiberoSX() const { return AnyUnder(THalf::SX, SubbedByLibero); }
bool TCampo::UnderSubbedByLiberoDX() const { return AnyUnder(THalf::DX, SubbedByLibero); }
bool TCampo::UnderSubbedByLiberoAlreadySubbedSX() const { return AnyUnder(THalf::SX, SubbedByLiberoAndPaired); }
bool TCampo::UnderSubbedByLiberoAlreadySubbedDX() const { return AnyUnder(THalf::DX, SubbedByLiberoAndPaired); }
// Any accepts every token, so these give the number of the last under token in the half.
QString TCampo::getShirtNumberUnderOnPitch_SX() const { return LastUnder(THalf::SX, Any); }
QString TCampo::getShirtNumberUnderOnPitch_DX() const { return LastUnder(THalf::DX, Any); }
// These return the last selected under token's number.
QString TCampo::getShirtNumberUnderSubbedByLiberoSX() const { return LastUnder(THalf::SX, IsSelected); }
QString TCampo::getShirtNumberUnderSubbedByLiberoDX() const { return LastUnder(THalf::DX, IsSelected); }
