/*
 * Builds each state message of the match as one line ready to send, with Source "3", through
 * ServerLine, reading only the match and the options and keeping no state of its own. FullState
 * orders these lines for a client that has just been identified: settings and rules first, then
 * for each team its name, lists, rotations, substitution, time-out and challenge status and
 * buttons, then the score, the starting six, a bench's own buttons and the status. TeamState is
 * the subset sent again for one team. Record fields spell Booleans through Flag, button lines
 * through TrueFalse.
 */
#include "StateBuilder.h"

#include "ServerLine.h"

namespace StateBuilder {

namespace {

// A true field is "-1" and a false one "0", both in team-list records and in SET_CONNECTED_TEAM.
const char* Flag(bool value) { return value ? "-1" : "0"; }
const char* TrueFalse(bool value) { return value ? "true" : "false"; }

// Fields 1 to 12 (or 14) of a team-list record.
std::string PlayerRecord(const TSimTeam& team, const TSimPlayer& player, bool withUnder) {
  // PositionOf gives 0 for a player not on court, which is sent as -1; position 4 is sent as "4".
  const int position = team.PositionOf(player.Number);
  // Marks the player the libero stands in for; an empty LiberoReplaces matches no one, so a player
  // with an empty number is never marked.
  const bool byLibero = !team.LiberoReplaces.empty() && team.LiberoReplaces == player.Number;
  std::string record = player.Number;
  record += ';' + std::string(Flag(player.Captain));
  record += ';' + std::string(Flag(player.Number == team.ActingGameCaptain()));
  // Libero 1 and Libero 2 each get a flag of their own, so a first libero reads "-1;0" and a
  // second one "0;-1".
  record += ';' + std::string(Flag(player.Libero == 1));
  record += ';' + std::string(Flag(player.Libero == 2));
  record += ';' + std::to_string(position == 0 ? -1 : position);
  record += ';' + player.Substitute;
  record += ';' + std::string(Flag(player.LeftExceptionally));
  record += ';' + std::string(Flag(byLibero));
  // Only the replaced player names the first libero here; every other record leaves the field
  // empty.
  record += ';' + (byLibero ? team.FirstLibero() : std::string());
  // Both marks are "S" or empty rather than flags.
  record += ';' + std::string(player.JustSubbed ? "S" : "");
  record += ';' + std::string(player.Foreign ? "S" : "");
  // The two under marks in two of the spellings a general Boolean accepts.
  if (withUnder)
    record += ';' + std::string(player.Under ? "1" : "0") + ';' +
              (player.UnderGeneral ? "true" : "false");
  // Twelve fields without the under marks, fourteen with them.
  return record;
}

}  // namespace

std::string Password(const TSimOptions& options) {
  return ServerLine("3", "", "SET_PASSWORD", options.Password,
                    std::to_string(options.ServerVersion));
}

std::string ConnectedTeam(bool leftTaken, bool rightTaken) {
  return ServerLine("3", "", "SET_CONNECTED_TEAM", Flag(leftTaken), Flag(rightTaken));
}

std::string MatchStatus(const TSimMatch& match) {
  // Only statuses "2" and "5" carry StatusInfo; any other status sends an empty second field.
  const bool withInfo = match.Status == "2" || match.Status == "5";
  return ServerLine("3", "", "SET_MATCHSTATUS", match.Status,
                    withInfo ? std::to_string(match.StatusInfo) : "");
}

std::string Score(const TSimMatch& match) {
  // One record per team as sets;points;serving, so with Serving 0 a team 0 on one set and twelve
  // points gives "1;12;1" and team 1 ends in ";0".
  auto record = [&](int team) {
    const TSimTeam& side = match.Teams[team];
    return std::to_string(side.SetsWon) + ';' + std::to_string(side.Points) + ';' +
           (match.Serving == team ? "1" : "0");
  };
  return ServerLine("3", "", "SET_CURRENT_SCORE", record(0), record(1));
}

std::string Sides(const TSimMatch& match) {
  // Inverted sends "2", otherwise "1"; Position below uses the same rule.
  return ServerLine("3", "", "SET_HOMEORGUEST_TEAM", match.Inverted ? "2" : "1");
}

std::string Position(const TSimMatch& match) {
  return ServerLine("3", "", "SET_CURRENT_POSITION", match.Inverted ? "2" : "1");
}

std::string TeamName(const TSimMatch& match, int team) {
  const TSimTeam& side = match.Teams[team];
  std::string ascii;
  bool plain = true;
  // Keeps ASCII bytes and turns each multi-byte UTF-8 character into one '?', since continuation
  // bytes (10xxxxxx) add nothing: "Café" becomes "Caf?", and the full name is then appended
  // hex-coded as a third colour field.
  for (unsigned char c : side.Name) {
    if (c < 0x80) {
      ascii += static_cast<char>(c);
    } else {
      plain = false;
      if ((c & 0xC0) != 0x80) ascii += '?';
    }
  }
  std::string colours = std::to_string(side.Background) + ';' + std::to_string(side.Foreground);
  if (!plain) colours += ';' + HexCodedText(side.Name);
  return ServerLine("3", TSimMatch::TeamCode(team), "SET_TEAM_NAME", ascii, colours);
}

std::string TeamList(const TSimMatch& match, int team) {
  const TSimTeam& side = match.Teams[team];
  std::string records;
  // Every record, the last included, ends with '\v'; a team without players sends an empty field.
  for (const auto& player : side.Players) records += PlayerRecord(side, player, true) + '\v';
  return ServerLine("3", TSimMatch::TeamCode(team), "SET_TEAM_LIST", records);
}

std::string LiberoList(const TSimMatch& match, int team) {
  const TSimTeam& side = match.Teams[team];
  std::string records;
  for (const auto& player : side.Players)
    if (player.Libero != 0) records += PlayerRecord(side, player, false) + '\v';
  return ServerLine("3", TSimMatch::TeamCode(team), "SET_LIBERO_LIST", records);
}

std::string Rotations(const TSimMatch& match, int team) {
  const TSimTeam& side = match.Teams[team];
  std::string items;
  // An empty first rotation slot means no line-up, and the field is sent empty; otherwise empty
  // slots are skipped.
  if (!side.Rotation[0].empty()) {
    for (const auto& number : side.Rotation) {
      if (number.empty()) continue;
      const TSimPlayer* player = side.Find(number);
      // The replaced player is sent as "L5:12" (libero 12) or bare "L5" when BareLiberoItems is
      // set; a player just subbed in is sent as "S7"; each item ends with ';'.
      if (number == side.LiberoReplaces)
        items += 'L' + number + (match.BareLiberoItems ? "" : ':' + side.FirstLibero());
      else if (player != nullptr && player->JustSubbed)
        items += 'S' + number;
      else
        items += number;
      items += ';';
    }
  }
  return ServerLine("3", TSimMatch::TeamCode(team), "SET_CURRENT_ROTATIONS", items);
}

std::string SubStatus(const TSimMatch& match, int team) {
  const TSimTeam& side = match.Teams[team];
  std::string recap;
  // Each pair is written in-out, so two substitutions give "3-10;8-14;".
  for (const auto& [in, out] : side.Subs) recap += in + '-' + out + ';';
  return ServerLine("3", TSimMatch::TeamCode(team), "SET_SUB_STATUS",
                    std::to_string(side.SubsUsed) + ';' + std::to_string(side.SubsMax), recap);
}

std::string TimeOutStatus(const TSimMatch& match, int team) {
  const TSimTeam& side = match.Teams[team];
  return ServerLine("3", TSimMatch::TeamCode(team), "SET_TO_STATUS",
                    std::to_string(side.TimeOutsUsed), std::to_string(side.TimeOutsMax));
}

std::string ChallengeStatus(const TSimMatch& match, int team) {
  const TSimTeam& side = match.Teams[team];
  return ServerLine("3", TSimMatch::TeamCode(team), "SET_VC_STATUS",
                    std::to_string(side.ChallengesUsed), std::to_string(side.ChallengesMax));
}

std::string TeamButtons(const TSimMatch& match, int team) {
  const TSimTeam& side = match.Teams[team];
  return ServerLine("3", TSimMatch::TeamCode(team), "SET_TO_CHALLENGE_ACTIVE",
                    TrueFalse(side.TimeOutsUsed < side.TimeOutsMax),
                    TrueFalse(side.ChallengesUsed < side.ChallengesMax));
}

std::string ActiveButtons(const TSimMatch& match, int team) {
  const TSimTeam& side = match.Teams[team];
  // The three counters decide the first three buttons; the fourth is always "true".
  const std::string buttons = std::string(TrueFalse(side.SubsUsed < side.SubsMax)) + ';' +
                              TrueFalse(side.TimeOutsUsed < side.TimeOutsMax) + ';' +
                              TrueFalse(side.ChallengesUsed < side.ChallengesMax) + ";true";
  return ServerLine("3", "", "SET_ACTIVE_BUTTONS", buttons);
}

std::string StoredStartingSix(const TSimMatch& match) {
  return ServerLine("3", "", "SET_STORED_STARTINGSIX", match.Teams[0].StoredSix,
                    match.Teams[1].StoredSix);
}

std::string EnableStartingSix() { return ServerLine("3", "", "ENABLE_STARTINGSIX", "", ""); }

std::string ForeignRules(const TSimMatch& match) {
  // The two minimums of nationals among the six; rules applied; liberi counted apart.
  return ServerLine("3", "", "SET_FOREIGN_RULES",
                    std::to_string(match.MinNationals) + ';' +
                        std::to_string(match.MinNationalsForeignLibero) + ";true",
                    "N");
}

std::string Rules() {
  return ServerLine("3", "", "SET_RULES", std::string("FOREIGN_ONLYONCOURT;true") + '\v');
}

std::string ChallengeReasons(const TSimMatch& match) {
  // "unicode" sends the hex-coded list with an accented reason, "plain" a plain list; any other
  // value sends no reasons.
  if (match.Reasons == "unicode")
    return ServerLine("3", "", "SET_VC_REASONS_UNICODE",
                      HexCodedText("1 Net touch;2 Ball in/out;3 Antenna;4 Block touch;"
                                   "5 Foot fault;6 Touch\xC3\xA9 ball;"),
                      HexCodedText("Video challenge"));
  if (match.Reasons == "plain")
    return ServerLine("3", "", "SET_VC_REASONS",
                      "1 Net touch;2 Ball in/out;3 Antenna;4 Block touch;5 Foot fault;",
                      "Video challenge");
  // No reasons: the benches send a challenge in one message.
  return ServerLine("3", "", "SET_VC_REASONS", "", "Video challenge");
}

std::string Functionality(const TSimOptions& options) {
  return ServerLine("3", "", "SET_FUNCTIONALITY", options.Functionality);
}

std::string Language(const std::string& code) {
  return ServerLine("3", "", "SET_LANGUAGE", code);
}

std::vector<std::string> TeamState(const TSimMatch& match, int team) {
  return {TeamList(match, team), LiberoList(match, team), Rotations(match, team),
          SubStatus(match, team)};
}

std::vector<std::string> FullState(const TSimMatch& match, const TSimOptions& options,
                                   const std::string& clientType) {
  std::vector<std::string> lines = {Functionality(options)};
  // The language line is sent only when the options hold a language.
  if (options.Language) lines.push_back(Language(*options.Language));
  lines.push_back(ForeignRules(match));
  lines.push_back(Rules());
  lines.push_back(ChallengeReasons(match));
  lines.push_back(Sides(match));
  lines.push_back(Position(match));
  for (int team = 0; team < 2; ++team) {
    lines.push_back(TeamName(match, team));
    for (auto& line : TeamState(match, team)) lines.push_back(std::move(line));
    lines.push_back(TimeOutStatus(match, team));
    lines.push_back(ChallengeStatus(match, team));
    lines.push_back(TeamButtons(match, team));
  }
  lines.push_back(Score(match));
  // ENABLE_STARTINGSIX goes out only while the match allows it, but the stored six are always
  // sent.
  if (match.StartingSixEnabled) lines.push_back(EnableStartingSix());
  lines.push_back(StoredStartingSix(match));
  // A negative result from TeamOfBench skips the bench buttons, so only a client that maps to a
  // team gets them.
  const int ownTeam = match.TeamOfBench(clientType);
  if (ownTeam >= 0) lines.push_back(ActiveButtons(match, ownTeam));
  lines.push_back(MatchStatus(match));
  return lines;
}

}  // namespace StateBuilder
