/*
 * Turns the messages about one team into the records of MatchTeamSX and MatchTeamDX. Player and
 * libero records share ReadPlayerRecord, where Field makes missing trailing fields read as empty
 * text. Rotations are parsed into items and matched to PlayerList by shirt number, and
 * PlayersOnCourtToString rebuilds the six-position text from the positions that DecodeTeamList has
 * just loaded. A team code other than "1" or "2" changes no team, though DecodeTeamList and
 * DecodeLiberoList still parse its records.
 */
#include "service/TeamDecoders.h"

#include <array>

#include "base/Log.h"
#include "model/FieldText.h"
#include "model/HexText.h"
#include "model/MatchState.h"
#include "service/TeamAddress.h"

namespace {

constexpr char kRecordSeparator = '\v';

// Field n (1-based) of a record; a field beyond the end reads as the empty text.
const std::string& Field(const std::vector<std::string>& fields, std::size_t n) {
  static const std::string kEmpty;
  return n <= fields.size() ? fields[n - 1] : kEmpty;
}

// A court position as the model keeps it: 1..6, 0 not placed, -1 not on court. Numbers
// outside that range stand for no place on the court.
std::int32_t ReadCourtPosition(const std::string& text) {
  // ReadInteger gets -1 as its fallback. Example: "3" gives 3, "9" gives -1.
  const std::int32_t position = ReadInteger(text, -1);
  return position >= -1 && position <= 6 ? position : -1;
}

// One player record of a team or libero list; fields 13 and 14 only for the team list.
TMatchPlayer ReadPlayerRecord(const std::string& record, bool withUnderFields) {
  const std::vector<std::string> fields = SplitKeepEmpty(record, ';');
  TMatchPlayer player = newPlayer(Field(fields, 1));

  const bool teamCaptain = IsTrueMinusOne(Field(fields, 2));
  if (teamCaptain) player.RoleType = rtCaptain;
  if (IsTrueMinusOne(Field(fields, 3))) player.RoleType = rtCaptainOnCourt;
  if (IsTrueMinusOne(Field(fields, 4)))
    player.RoleType = teamCaptain ? rtLibero1Captain : rtLibero1;
  if (IsTrueMinusOne(Field(fields, 5)))
    player.RoleType = teamCaptain ? rtLibero2Captain : rtLibero2;

  player.position_on_court = ReadCourtPosition(Field(fields, 6));
  player.substitute = Field(fields, 7);
  if (IsTrueMinusOne(Field(fields, 8))) player.substitute = "ES";
  player.SubsByLibero = IsTrueMinusOne(Field(fields, 9));
  player.SubsByLiberoNumber = Field(fields, 10);
  player.justSubbed = IsTrueS(Field(fields, 11));
  player.foreign = IsTrueS(Field(fields, 12));
  if (withUnderFields) {
    player.under = GeneralBoolean(Field(fields, 13), false);
    player.under_general = GeneralBoolean(Field(fields, 14), false);
  }
  return player;
}

// One item of a rotation: "7", "S7" (just substituted) or "L7:12" (libero 12 plays for 7).
struct TRotationItem {
  std::string number;
  std::string liberoNumber;
  bool byLibero = false;
  bool justSubbed = false;
};

// Example: "L7:12" gives number "7", liberoNumber "12" and byLibero; "L7" gives number "7" and
// logs wrongItemLog; "LS7:12" is read as libero 12 for "S7", and the "S" then marks the player as
// just substituted.
TRotationItem ReadRotationItem(const std::string& item, const char* wrongItemLog) {
  TRotationItem result;
  result.number = item;
  if (!item.empty() && item.front() == 'L') {
    result.byLibero = true;
    const std::size_t colon = item.find(':');
    if (colon == std::string::npos) {
      result.number = item.substr(1);
      WriteLog(wrongItemLog);
    } else {
      result.number = item.substr(1, colon - 1);
      result.liberoNumber = item.substr(colon + 1);
    }
  }
  if (!result.number.empty() && result.number.front() == 'S') {
    result.justSubbed = true;
    result.number.erase(0, 1);
  }
  return result;
}

}  // namespace

// Positions outside 1 to 6 are skipped, and two players at one position leave the later one.
// Example: number 5 at position 1 and 9 at 3 give "5,,9,,,". The six commas appended make pop_back
// always valid.
std::string PlayersOnCourtToString(const std::vector<TMatchPlayer>& players) {
  std::array<std::string, 6> slots;
  for (const TMatchPlayer& player : players) {
    if (player.position_on_court >= 1 && player.position_on_court <= 6)
      slots[static_cast<std::size_t>(player.position_on_court - 1)] = player.number;
  }
  std::string text;
  for (const std::string& slot : slots) text += slot + ",";
  text.pop_back();
  return text;
}

// Is_HomeTeam follows the team the message names and stays as it was for an unknown code. Empty
// records, such as one after a trailing separator, are skipped.
void DecodeTeamList(const std::string& team, const std::string& content1) {
  TMatchTeam* target = AddressedTeam(team);
  if (target == &MatchTeamSX) {
    MatchTeamSX.clearPlayers();
    Settings.Is_HomeTeam = true;
  } else if (target == &MatchTeamDX) {
    MatchTeamDX.clearPlayers();
    Settings.Is_HomeTeam = false;
  }

  for (const std::string& record : SplitKeepEmpty(content1, kRecordSeparator)) {
    if (record.empty()) continue;
    const TMatchPlayer player = ReadPlayerRecord(record, true);
    if (target != nullptr) target->addPlayer(player);
  }

  if (target != nullptr) target->SestettoInCampo = PlayersOnCourtToString(target->PlayerList);
}

void DecodeLiberoList(const std::string& team, const std::string& content1) {
  TMatchTeam* target = AddressedTeam(team);
  if (target != nullptr) target->clearLiberi();

  for (const std::string& record : SplitKeepEmpty(content1, kRecordSeparator)) {
    if (record.empty()) continue;
    const TMatchPlayer libero = ReadPlayerRecord(record, false);
    if (target != nullptr) target->addLibero(libero);
  }
}

// Every player first goes off court with no libero, so anyone the items do not name ends at -1.
// The inner loop does not stop at a match: a number listed twice takes the later position.
// SubsByLiberoNumber and justSubbed change only for matched players, and the liberi list is not
// touched.
void DecodeRotations(const std::string& team, const std::string& content1) {
  TMatchTeam* target = AddressedTeam(team);
  if (target == nullptr) return;
  const bool home = target == &MatchTeamSX;

  WriteLog(std::string(home ? "Set rotations for HOME Team: size "
                            : "Set rotations for GUEST Team: Array size ") +
           std::to_string(target->PlayerList.size()));

  const char* wrongItemLog = home ? "Wrong HOME currentrot..." : "Wrong GUEST currentrot...";
  std::vector<TRotationItem> items;
  for (const std::string& item : SplitKeepEmpty(DropTrailingSemicolon(content1), ';'))
    items.push_back(ReadRotationItem(item, wrongItemLog));
  // Six positions on a court: items after the sixth name no position.
  if (items.size() > 6) items.resize(6);

  for (TMatchPlayer& player : target->PlayerList) {
    player.position_on_court = -1;
    player.SubsByLibero = false;
    for (std::size_t k = 0; k < items.size(); ++k) {
      const TRotationItem& item = items[k];
      if (item.number.empty() || item.number != player.number) continue;
      player.position_on_court = static_cast<std::int32_t>(k + 1);
      player.SubsByLiberoNumber = item.liberoNumber;
      player.justSubbed = item.justSubbed;
      player.SubsByLibero = item.byLibero;
    }
  }

  WriteLog("END Set rotations");
}

// The colours return to their defaults on each message, and an empty field keeps the default. A
// third field replaces the name of content1 with its hex-decoded text, and that decoding can throw
// after the name and colours are set.
void DecodeTeamName(const std::string& team, const std::string& content1,
                    const std::string& content2) {
  TMatchTeam* target = AddressedTeam(team);
  if (target == nullptr) return;
  const std::vector<std::string> fields = SplitKeepEmpty(content2, ';');

  target->teamName = content1;
  target->TeamBackgroundColor = DefaultTeamBackgroundColor;
  target->TeamForegroundColor = DefaultTeamForegroundColor;
  if (fields.size() >= 1 && !fields[0].empty())
    target->TeamBackgroundColor = ReadInteger(fields[0], 0);
  if (fields.size() >= 2 && !fields[1].empty())
    target->TeamForegroundColor = ReadInteger(fields[1], 0);
  if (fields.size() >= 3) target->teamName = DecodeHexUnicode(fields[2]);
}

// Missing fields keep the earlier counts; the recap is always replaced.
void DecodeSubStatus(const std::string& team, const std::string& content1,
                     const std::string& content2) {
  TMatchTeam* target = AddressedTeam(team);
  if (target == nullptr) return;
  const std::vector<std::string> fields = SplitKeepEmpty(DropTrailingSemicolon(content1), ';');

  if (fields.size() >= 1) target->Substitution_used = ReadInteger(fields[0], 0);
  if (fields.size() >= 2) target->Substitution_max = ReadInteger(fields[1], 0);
  target->Substitution_recap = DropTrailingSemicolon(content2);
}

// The message names no team: the flags go to OwnTeam, and missing trailing flags leave those
// buttons as they were.
void DecodeActiveButtons(const std::string& content1) {
  TMatchTeam& own = OwnTeam();
  const std::vector<std::string> fields = SplitKeepEmpty(DropTrailingSemicolon(content1), ';');

  if (fields.size() >= 1) own.SUB_Enabled = IsTrueText(fields[0]);
  if (fields.size() >= 2) own.TO_Enabled = IsTrueText(fields[1]);
  if (fields.size() >= 3) own.VC_Enabled = IsTrueText(fields[2]);
  if (fields.size() >= 4) own.Lineup_Enabled = IsTrueText(fields[3]);
}
