/*
 * Turns the content fields of messages about the whole match into global match state: status,
 * score and set under way, foreign-player rules, the rules list, the video-challenge reasons and
 * the reason text of a pending challenge. Each decoder splits its text with SplitKeepEmpty and
 * reads numbers through ReadInteger with 0 as the fallback, so short or unreadable fields fall
 * back to defaults or keep earlier values. DecodeVCReasons is the one decoder that reads hex-coded
 * text, which can throw. ParseRequestTime turns a day-count text into Unix milliseconds.
 */
#include "service/StateDecoders.h"

#include <vector>

#include "base/Log.h"
#include "model/DayCount.h"
#include "model/FieldText.h"
#include "model/HexText.h"
#include "model/MatchState.h"
#include "service/TeamAddress.h"

namespace {

// Day counts of 0001-01-01 and of 10000-01-01: the dates a request time can name.
constexpr double kFirstDayCount = -693593;
constexpr double kEndDayCount = 2958466;

// Maps each status text to its status; the codes are distinct, so the order of the table does not
// matter.
struct TStatusCode {
  const char* code;
  TMatchStatusType status;
};

constexpr TStatusCode kStatusCodes[] = {
    {"-1", msUDefined}, {"0", msNotStarted}, {"1", msInterval},
    {"8", msIntervalPreMatch}, {"2", msSet}, {"3", msMatchEnd},
    {"4", msGoldenSet}, {"5", msRally}, {"7", msVideoChallenge},
};

}  // namespace

// An unlisted code such as "6" matches nothing and leaves MatchStatus and MatchStatusInfo as they
// were. MatchStatusInfo is written only for a set or a rally; for any other status it keeps its
// earlier value.
void DecodeMatchStatus(const std::string& content1, const std::string& content2) {
  for (const TStatusCode& entry : kStatusCodes) {
    if (content1 != entry.code) continue;
    MatchStatus = entry.status;
    if (entry.status == msSet || entry.status == msRally)
      MatchStatusInfo = ReadInteger(content2, 0);
    return;
  }
}

// Only the size of the home list picks the branch: with fewer than two home fields the score
// resets to 0-0 with team 1 serving, whatever content2 holds.
void DecodeScore(const std::string& content1, const std::string& content2) {
  const std::vector<std::string> home = SplitKeepEmpty(content1, ';');
  const std::vector<std::string> guest = SplitKeepEmpty(content2, ';');
  // n counts from 1; a guest list shorter than the home one reads as empty fields, that is 0 sets,
  // an empty score and no serve.
  auto field = [](const std::vector<std::string>& fields, std::size_t n) -> std::string {
    return n <= fields.size() ? fields[n - 1] : std::string();
  };

  if (home.size() < 2) {
    MatchTeamSX.SetVinti = 0;
    MatchTeamDX.SetVinti = 0;
    Settings.ScoreSX = "0";
    Settings.ScoreDX = "0";
    MatchTeamSX.inBattuta = true;
    MatchTeamDX.inBattuta = false;
  } else {
    MatchTeamSX.SetVinti = ReadInteger(field(home, 1), 0);
    MatchTeamDX.SetVinti = ReadInteger(field(guest, 1), 0);
    Settings.ScoreSX = field(home, 2);
    Settings.ScoreDX = field(guest, 2);
    MatchTeamSX.inBattuta = field(home, 3) == "1";
    MatchTeamDX.inBattuta = field(guest, 3) == "1";
  }

  // Summed in 64 bits: two sets-won counts near the 32-bit limit must not overflow.
  std::int64_t set = static_cast<std::int64_t>(MatchTeamSX.SetVinti) + MatchTeamDX.SetVinti;
  // Example: sets won 2 and 1 during play give "4"; at match end the count stays "3", since no set
  // is under way.
  if (MatchStatus != msMatchEnd) set += 1;
  Settings.SetInCorso = std::to_string(set);

  WriteLog("SCORE: " + Settings.ScoreSX + " - " + Settings.ScoreDX);
}

// The minimums are cleared first, so a message with fewer than two fields resets them to 0, while
// ApplyForeignRules keeps its earlier value unless a third field is present.
void DecodeForeignRules(const std::string& content1, const std::string& content2) {
  const std::vector<std::string> fields = SplitKeepEmpty(content1, ';');
  Settings.MinNationalWithoutLibero = 0;
  Settings.MinNationalWithLiberoNational = 0;
  if (fields.size() >= 2) {
    Settings.MinNationalWithoutLibero = ReadInteger(fields[0], 0);
    Settings.MinNationalWithLiberoNational = ReadInteger(fields[1], 0);
  }
  if (fields.size() >= 3) Settings.ApplyForeignRules = GeneralBoolean(fields[2], false);
  Settings.SepareNationanlity_Liberi = content2 == "N";
}

// Only the FOREIGN_ONLYONCOURT record is read; other records are skipped, and without that record
// ForeignOnlyOnCourt keeps its earlier value.
void DecodeRules(const std::string& content1) {
  for (const std::string& record : SplitKeepEmpty(DropTrailingSemicolon(content1), '\v')) {
    const std::vector<std::string> fields = SplitKeepEmpty(record, ';');
    if (fields.size() >= 2 && fields[0] == "FOREIGN_ONLYONCOURT")
      Settings.ForeignOnlyOnCourt = GeneralBoolean(fields[1], true);
  }
}

// The list is replaced whole. content1 is decoded before VCReasons is assigned, so a decoding
// error leaves the old list. An empty content2 keeps the earlier caption.
void DecodeVCReasons(const std::string& content1, const std::string& content2, bool hexCoded) {
  const std::string reasons = hexCoded ? DecodeHexUnicode(content1) : content1;
  VCReasons = SplitKeepEmpty(DropTrailingSemicolon(reasons), ';');
  if (!content2.empty()) ChallengeCaption = hexCoded ? DecodeHexUnicode(content2) : content2;
}

// Each reason reads "code text". Example: code 3 against "3 Ball in" gives "Ball in". Entries
// without a space are skipped, and a prefix that is no number reads as 0, so code 0 can match it.
std::string GetVCReasonText(std::int32_t code) {
  for (const std::string& reason : VCReasons) {
    const std::size_t space = reason.find(' ');
    if (space == std::string::npos) continue;
    if (ReadInteger(reason.substr(0, space), 0) == code) return Trim(reason.substr(space + 1));
  }
  return "Other";
}

void DecodeChallengeTypeUpdate(const std::string& content1, const std::string& content2) {
  const std::string text = GetVCReasonText(ReadInteger(content2, 0));
  if (content1 != "1" && content1 != "2") {
    WriteLog("UPDATE_CHALLENGE_TYPE for team [" + content1 + "] ignored");
    return;
  }
  const std::int32_t team = content1 == "1" ? 1 : 2;
  // The challenge keeps the team that made it, also when the teams changed ends since.
  TRVBenchRequest* request = &BenchRequestOfTeam(team);
  // Both records are checked, so when both hold a challenge of this team the right bench's record
  // wins; with none, the bench where the team sits now is used.
  for (TRVBenchRequest* record : {&BenchRequestSX, &BenchRequestDX}) {
    if (record->vc_request && record->vc_request_team == team) request = record;
  }
  if (!request->vc_request) {
    WriteLog("UPDATE_CHALLENGE_TYPE for team " + content1 + " without a pending challenge ignored");
    return;
  }
  request->vc_request_text = text;
}

double ParseRequestTime(const std::string& text) {
  double dayCount = ParseDayCountText(text);
  // A day count beyond the calendar is read like a text that is no number.
  if (dayCount < kFirstDayCount || dayCount >= kEndDayCount) {
    WriteLog("Request time out of range [" + text + "]");
    dayCount = 0;
  }
  return DayCountToUnixMs(dayCount);
}
