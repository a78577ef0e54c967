// Which players may still take part in a pair (done and prepared substitutions, unders, the
// number of substitutions left), the send buttons and the foreign-player warning.

#include "bench/TFSubStitution.h"

#include <algorithm>
#include <set>

#include <QLabel>

#include "base/Log.h"
#include "bench/CourtForeign.h"
#include "bench/SubstitutionRecap.h"
#include "court/TCampo.h"
#include "court/TCampoPlayer.h"
#include "court/TRoster.h"
#include "model/ForeignRule.h"
#include "model/MatchState.h"
#include "shell/LabelStyle.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFillRect.h"
#include "shell/TOVGridRect.h"

namespace {

// ARGB colours for the foreign-player band: the first pair is used while the limit holds, and the
// second pair (white on red) once the count is marked Broken.
constexpr QRgb kWarningText = 0xFF800080;
constexpr QRgb kWarningBack = 0xFFF5F5F5;
constexpr QRgb kBrokenText = 0xFFFFFFFF;
constexpr QRgb kBrokenBack = 0xFFFF0000;

// Shirt numbers are std::string in the match model, but the court and roster widgets take QString.
QString Number(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Only the first entry with that number in the own team's list is checked, and a number not in the
// list counts as not under.
bool TFSubStitution::IsUnderInPlayerList(const std::string& number) const {
  const std::vector<TMatchPlayer>& players = OwnTeam().PlayerList;
  const auto found = std::find_if(players.begin(), players.end(),
                                  [&](const TMatchPlayer& p) { return p.number == number; });
  return found != players.end() && found->under;
}

// Disables, on the court (Sestetti) and on the bench (Roster), the players a new pair may not use.
// It takes them from the prepared list first, then from the recap of done substitutions, and ends
// with DisableNeverIncoming.
void TFSubStitution::CheckEntratiUsciti() {
  WriteLog("Check Entrati/Usciti");
  const TMatchTeam& own = OwnTeam();
  // 1: a player in a prepared pair takes part in no other.
  for (const TSubstitution& prepared : own.requestSubstitutionList) {
    // Each prepared pair blocks its incoming number on the court side and its outgoing number on
    // the bench side.
    Sestetti->DisablePlayerSX(Number(prepared.num_in));
    Roster->DisablePlayer(Number(prepared.num_out));
    // A second token of a number already paired (a number listed twice) takes no pair.
    Sestetti->DisablePlayerSX(Number(prepared.num_out));
    Roster->DisablePlayer(Number(prepared.num_in));
    // An under coming in through a prepared pair also blocks every other under on the bench; the
    // court-side disable here repeats the one at the top of the loop.
    if (IsUnderInPlayerList(prepared.num_in)) {
      WriteLog("One Or More Players are involved in sub List");
      Sestetti->DisablePlayerSX(Number(prepared.num_in));
      Roster->DisableOtherUnders(Number(prepared.num_in));
    }
  }
  // 2: two players exchanged and exchanged back take part in no further substitution.
  const std::vector<TRecapItem> done = RecapItems(own.Substitution_recap);
  // Each pair of recap items is compared once, because k starts after j. Only dashed items take
  // part, and the match needs the In and Out of the later item to be the swapped Out and In of the
  // earlier one (In 7, Out 12, then In 12, Out 7).
  for (std::size_t j = 0; j < done.size(); ++j) {
    for (std::size_t k = j + 1; k < done.size(); ++k) {
      if (done[j].HasDash && done[k].HasDash && done[j].In == done[k].Out &&
          done[j].Out == done[k].In) {
        // For such an exchange and return, the earlier item's Out is disabled on court and its In
        // on the bench.
        Sestetti->DisablePlayerSX(Number(done[j].Out));
        Roster->DisablePlayer(Number(done[j].In));
      }
    }
  }
  DisableNeverIncoming();
}

// Every recap item counts here, dashed or not: its In number is disabled on court and its Out
// number on the bench.
void TFSubStitution::DisableDonePairs() {
  for (const TRecapItem& item : RecapItems(OwnTeam().Substitution_recap)) {
    Sestetti->DisablePlayerSX(Number(item.In));
    Roster->DisablePlayer(Number(item.Out));
    WriteLog("Disable player " + item.In + " on court and " + item.Out +
             " on Bench (can only be inverted)");
  }
}

// Recomputes which players stay selectable and whether SEND and PREPARE are enabled.
// UpdateForeignWarning is called last, so it can only switch the buttons off.
void TFSubStitution::UpdateSendButtons() {
  const TMatchTeam& own = OwnTeam();
  const int prepared = static_cast<int>(own.requestSubstitutionList.size());
  // The server's own count of used substitutions counts too when it is above the recap's.
  const int used = std::max(SostituzioniFatte->Progress(), own.Substitution_used);
  // 1
  if (SostituzioniFatte->ProgressUpgrade() >= own.Substitution_max ||
      used + prepared >= own.Substitution_max) {
    // Reaching the maximum is enough to lock every other player on both sides. For example, with
    // max 6, 4 used and 2 prepared, no new pair can start. ProgressUpgrade (done plus prepared,
    // set by SetPreparedProgress) triggers the same lock.
    Sestetti->EnableDisableRestOfPlayerSX(false);
    Roster->EnableDisableRestOfPlayer(false);
  }
  // 2
  bool sendable = prepared > 0;
  // Unlike the lock above, the buttons are blocked only above the maximum, so 4 used plus 2
  // prepared against 6 can still be sent, while 4 plus 3 cannot.
  if (sendable && used + prepared > own.Substitution_max) {
    WriteLog("More substitutions prepared than allowed: used " + std::to_string(used) +
             ", prepared " + std::to_string(prepared) + ", max " +
             std::to_string(own.Substitution_max));
    sendable = false;
  }
  // 3
  if (!Sestetti->CheckSubNotComplete_SX() || !Roster->CheckSubNotComplete()) {
    sendable = false;
    DisableDonePairs();
  }
  // Both buttons follow the same flag.
  BtSend->setEnabled(sendable);
  BtPrepare->setEnabled(sendable);
  // The foreign rule decides last, after every change.
  UpdateForeignWarning(own.requestSubstitutionList);
}

void TFSubStitution::UpdateUnderState() {
  // 1
  QString u;
  if (Sestetti->UnderAlreadySelectedSX()) {
    // u holds the number of the under the libero replaced on court. It is read only when an under
    // is already selected there and is used for the bench below.
    u = Sestetti->getShirtNumberUnderSubbedByLiberoSX();
    WriteLog("Under on court already selected");
    Sestetti->DisableUndersSX();
  } else {
    Sestetti->EnableUndersSX();
  }
  // 2
  if (Roster->UnderAlreadySelected()) {
    WriteLog("Under on bench already selected or Subbed by libero");
    Roster->DisableUnders();
  } else {
    Roster->EnableUnders();
    // With the bench unders open again, that number stays disabled on the bench.
    if (!u.isEmpty()) {
      Roster->DisablePlayer(u);
    }
  }
  // 3
  const QString n = Sestetti->getShirtNumberUnderOnPitch_SX();
  // The under on the pitch is disabled on court only when the roster also returns a player for the
  // same shirt number.
  if (!n.isEmpty() && Roster->getPlayerByShirtNumber(n)) {
    Sestetti->DisablePlayerSX(n);
  }
  DisableNeverIncoming();
}

void TFSubStitution::CheckUnderUnAssignedOnCourt() {
  // Nothing happens while the court side reports its pairs complete. Otherwise an under with an
  // open pair on court gets selected by number, and every bench under is disabled.
  if (Sestetti->CheckSubNotComplete_SX()) {
    return;
  }
  TCampoPlayer* t = Sestetti->getPlayerSXWithIncompleteSub();
  if (t && t->IsUnder()) {
    Sestetti->setPlayerByNumberSX(t->Numero());
    WriteLog("CheckUnderUnAssignedOnCourt - Roster Disable Unders Check Nazionali in campo");
    Roster->DisableUnders();
  }
}

void TFSubStitution::CheckUnderUnAssignedOnBench() {
  if (Roster->CheckSubNotComplete()) {
    return;
  }
  TCampoPlayer* t = Roster->getPlayerWithIncompleteSub();
  if (!t || !t->IsUnder()) {
    return;
  }
  WriteLog("CheckUnderUnAssignedOnBench - Sestetti Disable Unders Check Nazionali in campo");
  // If an under is already selected on court, the bench under is disabled and the bench selection
  // cleared; otherwise it stays enabled. Either way, the unders on court are disabled.
  if (Sestetti->UnderAlreadySelectedSX()) {
    Roster->DisablePlayer(t->Numero());
    Roster->SetPlayerSelected(nullptr);
  } else {
    Roster->EnablePlayer(t->Numero());
  }
  Sestetti->DisableUndersSX();
}

// Counts the foreign players on court after the prepared pairs, fills count for the caller and
// reports whether the number of nationals meets the minimum.
bool TFSubStitution::ForeignRuleKept(const std::vector<TSubstitution>& prepared,
                                     TForeignCount& count) const {
  const TMatchTeam& own = OwnTeam();
  // 1, 2: the team list decides who counts as foreign, as on every other screen.
  const int onCourt = Sestetti->getSize_SX();
  const int foreign = ForeignCountAfterSubs(own.PlayerList, prepared,
                                            ForeignOnCourtTokensSX(*Sestetti, own.PlayerList));
  // 3
  const bool active = ForeignRuleActive(Settings);
  const bool liberoForeign = active && IsLiberoForeign(LiberoOnCourtNumber(own.PlayerList));
  count = CountForeign(Settings, foreign, liberoForeign);
  if (!active) {
    count.Minimum = 0;
    // With the rule off, the minimum is 0, and Broken is recomputed against that zero minimum.
    count.Broken = NationalsBelowMinimum(count.Count, 0, liberoForeign);
  }
  const int nationals = onCourt - foreign;
  // Exactly six players must be on court. For example, 6 on court with 2 foreign gives 4
  // nationals, which is kept for a minimum up to 4; 5 on court fails whatever the count.
  const bool kept = onCourt == 6 && nationals >= count.Minimum;
  // The failure is logged only when something is prepared.
  if (!kept && !prepared.empty()) {
    WriteLog("Substitutions break the foreign-player rule: nationals " +
             std::to_string(nationals) + ", minimum " + std::to_string(count.Minimum));
  }
  return kept;
}

void TFSubStitution::UpdateForeignWarning(const std::vector<TSubstitution>& prepared) {
  TForeignCount foreign;
  const bool kept = ForeignRuleKept(prepared, foreign);
  // 4: SEND and PREPARE never stay enabled over a broken limit.
  if (!kept) {
    BtSend->setEnabled(false);
    BtPrepare->setEnabled(false);
  }
  // 5
  const int count = foreign.Count;
  const bool broken = foreign.Broken;
  // 6: the band also shows for a team without liberi once a foreign player counts.
  lblForeignDescription->setText(Tr("Foreign players") + ": " + QString::number(count));
  // The warning band also shows while either libero slot is visible, even with no foreign player
  // counted.
  RectForeignPlayersWarning->setVisible(!cpLibero1->isHidden() || !cpLibero2->isHidden() ||
                                        count > 0);
  RectBackgroundStranieri->setVisible(count > 0);
  ImgForeignIcon->setVisible(count > 0);
  lblForeignDescription->setVisible(count > 0);
  // 7
  SetTextColor(lblForeignDescription, broken ? kBrokenText : kWarningText);
  RectBackgroundStranieri->SetFillColor(broken ? kBrokenBack : kWarningBack);
  const int icon = broken ? 1 : 0;
  // The pixmap is set only when the index changes: 0 while the rule holds, 1 when it is broken.
  if (icon != FForeignIconShown) {
    ImgForeignIcon->setPixmap(FForeignIcons[icon]);
    FForeignIconShown = icon;
  }
}

// Returns a short reason why the prepared list cannot be sent, or an empty string when all checks
// pass. The checks run in a fixed order and the first failure wins.
std::string TFSubStitution::PreparedListFault() const {
  const TMatchTeam& own = OwnTeam();
  const std::vector<TSubstitution>& prepared = own.requestSubstitutionList;
  if (prepared.empty()) {
    return "no substitution prepared";
  }
  if (!Sestetti->CheckSubNotComplete_SX() || !Roster->CheckSubNotComplete()) {
    return "a pair is not complete";
  }
  std::set<std::string> named;
  for (const TSubstitution& pair : prepared) {
    // One set holds every in and out number, so a number repeated across pairs, or used as both in
    // and out of one pair, is reported.
    if (!named.insert(pair.num_in).second || !named.insert(pair.num_out).second) {
      return "a player is named in two pairs";
    }
    if (NeverIncoming(Number(pair.num_in))) {
      return "player " + pair.num_in + " cannot come on";
    }
  }
  // Same count as UpdateSendButtons: reaching the maximum passes and exceeding it fails.
  const int used = std::max(SostituzioniFatte->Progress(), own.Substitution_used);
  if (used + static_cast<int>(prepared.size()) > own.Substitution_max) {
    return "more substitutions than allowed";
  }
  TForeignCount foreign;
  if (!ForeignRuleKept(prepared, foreign)) {
    return "too few national players";
  }
  return {};
}

void TFSubStitution::SetPreparedProgress() {
  // ProgressUpgrade becomes prepared plus done, for example 2 prepared and 3 done gives 5, which
  // UpdateSendButtons compares with the maximum.
  SostituzioniFatte->SetProgressUpgrade(
      static_cast<int>(OwnTeam().requestSubstitutionList.size()) + SostituzioniFatte->Progress());
  UpdateGridDescription();
}

void TFSubStitution::UpdateGridDescription() {
  const TMatchTeam& own = OwnTeam();
  // The grid's accessible name carries the three counts, and its description carries the team's
  // text of the prepared request.
  SostituzioniFatte->setAccessibleName(
      QStringLiteral("Substitutions: %1 done, %2 prepared, %3 allowed")
          .arg(SostituzioniFatte->Progress())
          .arg(own.requestSubstitutionList.size())
          .arg(own.Substitution_max));
  SostituzioniFatte->setAccessibleDescription(
      QString::fromStdString(own.getStringSubRequest()));
}
