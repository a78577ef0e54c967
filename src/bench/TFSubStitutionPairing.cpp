// Taps on the court and the bench, pairs, automatic partners, undo and restore of the
// prepared substitutions.

#include "bench/TFSubStitution.h"

#include <algorithm>

#include "base/Log.h"
#include "bench/PairColours.h"
#include "bench/SubstitutionRecap.h"
#include "court/TCampo.h"
#include "court/TCampoPlayer.h"
#include "court/TRoster.h"
#include "model/MatchState.h"
#include "shell/TOVGridRect.h"

namespace {

// Converts a token's number for comparison with the model's std::string numbers.
std::string Text(const QString& text) { return text.toStdString(); }

// The token chosen for a pair and still waiting for its partner, found by its state (and made
// the component's PlayerSelected): a rebuild or the under rules may have left PlayerSelected
// elsewhere while the token stays chosen.
TCampoPlayer* Chosen(TCampo& court) { return court.getPlayerSXWithIncompleteSub(); }
TCampoPlayer* Chosen(TRoster& roster) { return roster.getPlayerWithIncompleteSub(); }

}  // namespace

// Colour for the next pair, taken from the same index PairSelection stores in ColorIndex, so a
// token's colour matches its stored pair.
QRgb TFSubStitution::NextFreeColour() const {
  return PairColour(NextPairColourIndex(OwnTeam().requestSubstitutionList));
}

// Linear search that returns the first token with that number, or nullptr when none matches.
TCampoPlayer* TFSubStitution::BenchToken(const QString& number) const {
  for (int index = 0; index < Roster->getListSize(); ++index) {
    TCampoPlayer* token = Roster->getPlayer(index);
    if (token && token->Numero() == number) {
      return token;
    }
  }
  return nullptr;
}

// Same search over the court slots reported by SlotCount_SX.
TCampoPlayer* TFSubStitution::CourtToken(const QString& number) const {
  for (int slot = 0; slot < Sestetti->SlotCount_SX(); ++slot) {
    TCampoPlayer* token = Sestetti->getPlayerSX(slot);
    if (token && token->Numero() == number) {
      return token;
    }
  }
  return nullptr;
}

// The court is checked first; otherwise only a PlayerList entry of that number whose substitute
// field is "ES" blocks the player.
bool TFSubStitution::NeverIncoming(const QString& number) const {
  if (Sestetti->PlayerExistSX(number)) {
    return true;
  }
  const std::string text = Text(number);
  for (const TMatchPlayer& player : OwnTeam().PlayerList) {
    if (player.number == text && player.substitute == "ES") {
      return true;
    }
  }
  return false;
}

bool TFSubStitution::AlreadyLeaving(const QString& number) const {
  const std::string text = Text(number);
  for (const TSubstitution& prepared : OwnTeam().requestSubstitutionList) {
    if (prepared.num_out == text) {
      return true;
    }
  }
  return false;
}

// Selected tokens are skipped, so a token the coach has already chosen is not disabled under him.
void TFSubStitution::DisableNeverIncoming() {
  for (int index = 0; index < Roster->getListSize(); ++index) {
    TCampoPlayer* token = Roster->getPlayer(index);
    if (token && !token->Selected() && NeverIncoming(token->Numero())) {
      Roster->DisablePlayer(token->Numero());
    }
  }
}

// Only an unselected token is refused, so a chosen token can always be tapped again to release it.
void TFSubStitution::RosterClick() {
  TCampoPlayer* t = Roster->PlayerSelected();
  if (!t) {
    return;
  }
  if (!t->Selected() && NeverIncoming(t->Numero())) {
    WriteLog("Player " + Text(t->Numero()) + " cannot come on from the bench");
    Roster->SetPlayerSelected(nullptr);
    return;
  }
  Roster->toggleSubstitution(NextFreeColour());
  // Selected is read after toggleSubstitution, so true means the tap chose the player and false
  // means it released him.
  if (t->Selected()) {
    WriteLog("Player " + Text(t->Numero()) + " enter from Bench");
    PairSelection(true);
  } else {
    WriteLog("Player " + Text(t->Numero()) + " back to Bench");
    UndoPlayerIn(t);
  }
}

// Needs both a PlayerSelected token and the isPlayerSelected flag; the flag is cleared at the end,
// so the next tap starts fresh.
void TFSubStitution::SestettiClick() {
  TCampoPlayer* t = Sestetti->PlayerSelected();
  if (!t || !Sestetti->isPlayerSelected()) {
    return;
  }
  // Example: 5 is num_out of a prepared pair and appears again unselected in another slot; the tap
  // is refused and the court selection cleared.
  if (!t->Selected() && AlreadyLeaving(t->Numero())) {
    WriteLog("Player " + Text(t->Numero()) + " already leaves the court in a prepared pair");
    Sestetti->SetPlayerSelected(nullptr);
    Sestetti->SetisPlayerSelected(false);
    return;
  }
  Sestetti->toggleSubstitutionSX(NextFreeColour());
  if (t->Selected()) {
    WriteLog("Player " + Text(t->Numero()) + " leave court");
    PairSelection(true);
  } else {
    WriteLog("Player " + Text(t->Numero()) + " enter court");
    UndoPlayerOut(t);
  }
  Sestetti->SetisPlayerSelected(false);
}

// Returns true when a pair is completed; with adding false, as RestorePrepared calls it, the
// tokens are paired but the list, which already holds the entry, is left unchanged.
bool TFSubStitution::PairSelection(bool adding) {
  TMatchTeam& own = OwnTeam();
  const std::string recap = own.Substitution_recap;
  bool made = false;
  // The three steps run one after the other: an automatic partner chosen by the first two
  // completes the pair in the third.
  // 1
  if (TCampoPlayer* court = Chosen(*Sestetti);
      court && !Chosen(*Roster)) {
    const QString number = court->Numero();
    WriteLog("Find Player in Substitutions done who can automatically enter instead of " +
             Text(number) + " Stringsubst: " + recap);
    AutoEnter(recap, number);
    // An under on court also appears on the bench, so his bench entry is disabled, together with
    // every under on the bench.
    if (court->IsUnder()) {
      // An under replaced by the libero is listed on the bench too.
      Roster->DisablePlayer(number);
      WriteLog("Player from bench " + Text(number) + " is an Under");
      Roster->DisableUnders();
    } else {
      UpdateUnderState();
    }
  }
  // 2
  if (TCampoPlayer* bench = Chosen(*Roster);
      bench && !Chosen(*Sestetti)) {
    const QString number = bench->Numero();
    WriteLog("Find Player in Substitutions done who can automatically leave the court instead of " +
             Text(number) + " Stringsubst: " + recap);
    AutoLeave(recap, number);
    if (bench->IsUnder()) {
      Sestetti->DisablePlayerSX(number);
      WriteLog("Player from bench " + Text(number) + " is an Under");
      Sestetti->DisableUndersSX();
    } else {
      UpdateUnderState();
    }
  }
  // 3
  TCampoPlayer* court = Chosen(*Sestetti);
  TCampoPlayer* bench = Chosen(*Roster);
  // Each token stores its partner's number; CanRestore reads this SubstOut to keep a player out of
  // a second pair.
  if (court && bench) {
    court->SetSubstOut(bench->Numero());
    bench->SetSubstOut(court->Numero());
    TSubstitution substitution = newSubstitution();
    substitution.num_in = Text(bench->Numero());
    substitution.num_out = Text(court->Numero());
    // Computed from the list before the add, the same index NextFreeColour used when the tokens
    // were toggled.
    substitution.ColorIndex = NextPairColourIndex(own.requestSubstitutionList);
    WriteLog("Substitution Completed  in: " + substitution.num_in +
             " out: " + substitution.num_out);
    if (adding) {
      own.addrequestSubstitution(substitution);
    }
    WriteLog("MatchTeam" + Side() + ".requestSubstitutionList size: " +
             std::to_string(own.requestSubstitutionList.size()));
    SetPreparedProgress();
    Sestetti->EnablePlayersSX();
    Roster->EnablePlayers();
    UpdateUnderState();
    Sestetti->SetPlayerSelected(nullptr);
    Roster->SetPlayerSelected(nullptr);
    CheckEntratiUsciti();
    made = true;
  }
  // 4: the foreign rule decides last (UpdateSendButtons).
  UpdateSendButtons();
  return made;
}

// Done items before the match disable their players, In on the court and Out on the bench; the
// loop stops at the first item whose In is the tapped number, so later items stay enabled.
// Example: done 4 out, 9 in; tapping 9 chooses 4 on the bench.
void TFSubStitution::AutoEnter(const std::string& recap, const QString& number) {
  std::string partner;
  for (const TRecapItem& item : RecapItems(recap)) {
    if (!item.HasDash) {
      continue;
    }
    if (item.In == Text(number)) {
      // He came on in a done substitution: he may only leave for the player he replaced.
      WriteLog(" **** FOUND Player who can automatically enter: " + item.Out);
      partner = item.Out;
      break;
    }
    WriteLog("Disable Players: Court : " + item.In + " On Bench: " + item.Out);
    Sestetti->DisablePlayerSX(QString::fromStdString(item.In));
    Roster->DisablePlayer(QString::fromStdString(item.Out));
  }
  // A partner who may never come back on is logged and not chosen, leaving the court player
  // waiting for a manual choice.
  if (!partner.empty() && NeverIncoming(QString::fromStdString(partner))) {
    WriteLog("Player " + partner + " cannot come back on court");
  } else if (!partner.empty()) {
    Roster->setPlayerByNumber(QString::fromStdString(partner), NextFreeColour());
  }
}

// Mirror of AutoEnter: a bench player who left in a done substitution is paired with the player
// who replaced him, who is chosen on the court.
void TFSubStitution::AutoLeave(const std::string& recap, const QString& number) {
  std::string partner;
  for (const TRecapItem& item : RecapItems(recap)) {
    if (!item.HasDash) {
      continue;
    }
    if (item.Out == Text(number)) {
      WriteLog(" **** FOUND Player who can automatically exit: " + item.In);
      partner = item.In;
      break;
    }
    WriteLog("Disable Players: Court : " + item.In + " On Bench: " + item.Out);
    Roster->DisablePlayer(QString::fromStdString(item.Out));
    Sestetti->DisablePlayerSX(QString::fromStdString(item.In));
  }
  if (!partner.empty()) {
    const QString token = QString::fromStdString(partner);
    Sestetti->setPlayerColorSX(token, NextFreeColour());
    Sestetti->setPlayerByNumberSX(token);
  }
}

// Removes every entry that matches, duplicates included; the index advances only when nothing was
// removed, because the next entry moves into the freed place. The entry is copied because removal
// invalidates a reference.
void TFSubStitution::RemovePreparedWhere(bool byIncoming, const QString& number) {
  TMatchTeam& own = OwnTeam();
  std::int32_t index = 0;
  while (index < static_cast<std::int32_t>(own.requestSubstitutionList.size())) {
    const TSubstitution entry = own.requestSubstitutionList[static_cast<std::size_t>(index)];
    if ((byIncoming ? entry.num_in : entry.num_out) != Text(number)) {
      ++index;
      continue;
    }
    QString partner;
    Roster->undoSubstitution(QString::fromStdString(entry.num_in), partner);
    Sestetti->undoSubstitution_SX(QString::fromStdString(entry.num_out));
    Roster->SetPlayerSelected(nullptr);
    Sestetti->SetPlayerSelected(nullptr);
    WriteLog("REMOVE REQ Subst " + Side() + ":  IN " + entry.num_in + " out: " + entry.num_out);
    own.removeRequestedSubstitution(index);
    WriteLog("REQ Subst " + Side() + " Size: " +
             std::to_string(own.requestSubstitutionList.size()));
  }
}

void TFSubStitution::UndoPlayerOut(TCampoPlayer* t) {
  const QString number = t->Numero();
  WriteLog("Undo Player OUT " + Text(number));
  // The list is updated before RecolourPairs, so the remaining pairs are renumbered from 0 without
  // a gap.
  RemovePreparedWhere(false, number);
  if (t->IsUnder()) {
    WriteLog("Player " + Text(number) + " is an Under");
  }
  SetPreparedProgress();
  RecolourPairs();
  Sestetti->EnablePlayersSX();
  Roster->EnablePlayers();
  CheckEntratiUsciti();
  UpdateUnderState();
  Sestetti->SetPlayerSelected(nullptr);
  Roster->SetPlayerSelected(nullptr);
  CheckUnderUnAssignedOnCourt();
  CheckUnderUnAssignedOnBench();
  UpdateSendButtons();
}

// Same sequence as UndoPlayerOut, matching on the incoming number.
void TFSubStitution::UndoPlayerIn(TCampoPlayer* t) {
  const QString number = t->Numero();
  WriteLog("Undo Player IN " + Text(number));
  RemovePreparedWhere(true, number);
  if (t->IsUnder()) {
    WriteLog("Player from bench " + Text(number) + " is an Under");
  }
  Sestetti->SetPlayerSelected(nullptr);
  Roster->SetPlayerSelected(nullptr);
  SetPreparedProgress();
  RecolourPairs();
  Sestetti->EnablePlayersSX();
  Roster->EnablePlayers();
  CheckEntratiUsciti();
  UpdateUnderState();
  CheckUnderUnAssignedOnCourt();
  CheckUnderUnAssignedOnBench();
  UpdateSendButtons();
}

// Example: pairs with ColorIndex 0 and 2 after an undo become 0 and 1, and colour 2 goes to the
// last token still waiting for a partner on each side.
void TFSubStitution::RecolourPairs() {
  std::vector<TSubstitution>& prepared = OwnTeam().requestSubstitutionList;
  for (std::size_t i = 0; i < prepared.size(); ++i) {
    const QRgb colour = PairColour(static_cast<std::int32_t>(i));
    Roster->setPlayerColor(QString::fromStdString(prepared[i].num_in), colour);
    Sestetti->setPlayerColorSX(QString::fromStdString(prepared[i].num_out), colour);
    prepared[i].ColorIndex = static_cast<std::int32_t>(i);
  }
  const QRgb next = PairColour(static_cast<std::int32_t>(prepared.size()));
  Sestetti->ReassignLastColorTeamSx(next);
  Roster->ReassignLastColorTeam(next);
}

// A prepared entry is removed only when a done item matches both its incoming and outgoing
// numbers.
void TFSubStitution::RemoveSubsAlreadyDone(TMatchTeam& team) {
  WriteLog("Remove SUBS already done if eventually are already been done by the server: " +
           team.Substitution_recap);
  const std::vector<TRecapItem> done = RecapItems(team.Substitution_recap);
  std::int32_t index = 0;
  while (index < static_cast<std::int32_t>(team.requestSubstitutionList.size())) {
    const TSubstitution& entry = team.requestSubstitutionList[static_cast<std::size_t>(index)];
    bool found = false;
    for (const TRecapItem& item : done) {
      WriteLog("Checking In: " + item.In + " Out: " + item.Out);
      if (item.HasDash && item.In == entry.num_in && item.Out == entry.num_out) {
        found = true;
        break;
      }
    }
    if (found) {
      WriteLog("Found a SUB already done DELETE IT");
      team.removeRequestedSubstitution(index);  // the next entry moves into this place
    } else {
      ++index;
    }
  }
  WriteLog("END FUNCTION.");
}

// Both players must still exist on their sides, the incoming one must be allowed on, and neither
// token may already hold a partner.
bool TFSubStitution::CanRestore(const TSubstitution& prepared) const {
  const QString in = QString::fromStdString(prepared.num_in);
  const QString out = QString::fromStdString(prepared.num_out);
  if (!Roster->PlayerExist(in) || !Sestetti->PlayerExistSX(out) || NeverIncoming(in)) {
    return false;
  }
  // A player already paired by an earlier entry cannot take part in a second pair.
  const TCampoPlayer* bench = BenchToken(in);
  const TCampoPlayer* court = CourtToken(out);
  return bench && court && bench->SubstOut().isEmpty() && court->SubstOut().isEmpty();
}

// Dropped entries are removed without advancing the index; for each kept entry both tokens are
// chosen and PairSelection(false) completes the pair in its third step.
void TFSubStitution::RestorePrepared() {
  TMatchTeam& own = OwnTeam();
  // 1
  PendingSubRequest = 0;
  // 2
  RemoveSubsAlreadyDone(own);
  // 3
  WriteLog("Try to Restore sub DONE " + Side() + ": " +
           std::to_string(own.requestSubstitutionList.size()));
  std::int32_t index = 0;
  while (index < static_cast<std::int32_t>(own.requestSubstitutionList.size())) {
    const TSubstitution entry = own.requestSubstitutionList[static_cast<std::size_t>(index)];
    if (!CanRestore(entry)) {
      WriteLog("Prepared substitution dropped, its players are no longer in place: in " +
               entry.num_in + " out " + entry.num_out);
      own.removeRequestedSubstitution(index);
      continue;
    }
    WriteLog("Restore sub " + Side() + ": in  " + entry.num_in + " out " + entry.num_out);
    const QRgb colour = PairColour(entry.ColorIndex);
    const QString in = QString::fromStdString(entry.num_in);
    const QString out = QString::fromStdString(entry.num_out);
    Roster->setPlayerByNumber(in, colour);
    Sestetti->setPlayerByNumberSX(out);
    Sestetti->setPlayerColorSX(out, colour);
    PairSelection(false);
    ++index;
  }
  // The grid counts the done and the restored pairs, whatever it showed before the rebuild.
  SetPreparedProgress();
  // 4
  const std::string recap = own.Substitution_recap;
  // A saved bench selection is restored with AutoLeave, which may also choose its court partner.
  if (oPlayerSelectedRoster) {
    const QString number = *oPlayerSelectedRoster;
    oPlayerSelectedRoster.reset();
    if (Roster->PlayerExist(number)) {
      Roster->setPlayerByNumber(number, NextFreeColour());
      AutoLeave(recap, number);
    }
  }
  // 5
  if (oPlayerSelectedSestetto) {
    const QString number = *oPlayerSelectedSestetto;
    oPlayerSelectedSestetto.reset();
    if (Sestetti->PlayerExistSX(number)) {
      Sestetti->setPlayerByNumberSX(number);
      Sestetti->setPlayerColorSX(number, NextFreeColour());
      AutoEnter(recap, number);
    }
  }
  // 6
  UpdateSendButtons();
  // 7
  CheckCourtChanged();
}

// Empty slots count as empty strings. Example: the same six in other positions sort equal and
// raise no warning; 7 replacing 3 does. The first rebuild only stores the list.
void TFSubStitution::CheckCourtChanged() {
  std::vector<QString> current;
  for (int slot = 0; slot < TCampo::MaxSlots; ++slot) {
    const TCampoPlayer* token = Sestetti->getPlayerSX(slot);
    current.push_back(token ? token->Numero() : QString());
  }
  // The players on court count, not their positions: a rotation of the same six keeps every
  // prepared substitution valid.
  std::sort(current.begin(), current.end());
  if (!OldPlayers.empty() && OldPlayers != current) {
    WriteLog("The six on court changed while substitutions were prepared");
    FHost.ShowWarningInSubstitutions();
  }
  OldPlayers = std::move(current);
}
