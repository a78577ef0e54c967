// The requests this client sends, the acknowledgements it records and the bench requests that
// a referee tablet keeps.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "base/Log.h"
#include "base/Platform.h"
#include "base/Translate.h"
#include "model/DayCount.h"
#include "model/MatchState.h"
#include "service/ServiceForm.h"
#include "service/StateDecoders.h"
#include "service/TeamAddress.h"

namespace {

// 24 hours x 60 minutes x 60 seconds x 1000 ms = 86,400,000.
constexpr double kMsPerDay = 86400000.0;

// Counters come from the server: a sum near the 32-bit limit stays at the limit.
std::int32_t SaturatedSum(std::int64_t a, std::int64_t b) {
  using TLimits = std::numeric_limits<std::int32_t>;
  // The sum is taken in 64 bits and then clamped, e.g. INT32_MAX plus 1 stays INT32_MAX instead of
  // wrapping to a negative value.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, TLimits::min(), TLimits::max()));
}

// Milliseconds from 1899-12-30 00:00 to the current local time.
std::int64_t NowSinceDayZeroMs() { return std::llround(DayCountNow() * kMsPerDay); }

// The shortest decimal text of a number, "." as separator.
std::string DecimalText(double value) {
  char buffer[64];
  // std::to_chars in fixed format with no precision gives the shortest text that reads back to the
  // same value, e.g. 0.75 gives "0.75" and 75.0 gives "75".
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  return std::string(buffer, result.ptr);
}

}  // namespace

// Each request carries this client's type as Source and Destination "3"; callers fill the
// command's contents.
TRVMessage TFServiceForm::NewRequestMessage(const std::string& command) const {
  TRVMessage mess;
  mess.Source = IdRVBenchConnection1->ClientType();
  mess.Destination = "3";
  mess.Command = command;
  return mess;
}

// The same five commands that RequestAcknowledged knows; only these are sent with a tag that lets
// them be withdrawn.
bool TFServiceForm::IsCoachRequest(const std::string& command) {
  return command == "REQ_TO" || command == "REQ_VC" || command == "REQ_SUB" ||
         command == "SET_LUP_ROSTER" || command == "SET_STARTINGSIX";
}

void TFServiceForm::sendRVBenchMessage(const TRVMessage& mess) {
  const std::string text = EncodeMessage(mess);
  WriteLog("Send String: " + text);
  // A request can be taken back while unwritten; identification and keep-alive cannot.
  IdRVBenchConnection1->SendCommand(text, IsCoachRequest(mess.Command) ? mess.Command : "");
}

void TFServiceForm::RequestNewMessage(const std::string& testo) {
  // An empty word from ReRequestWord ends the call here, and nothing is sent.
  const std::string word = ReRequestWord(testo);
  if (word.empty()) return;
  WriteLog("RV Bench request: " + word);
  sendRVBenchMessage(ReRequestMessage(word));
}

void TFServiceForm::SendBenchCommand(std::int32_t CommandType) {
  switch (CommandType) {
    case bcClientType: SendClientType(); break;
    case bcVideoChallenge: SendVideoChallengeRequest(); break;
    case bcTimeOut: SendTimeOutRequest(); break;
    case bcLineUp: SendLineUp(); break;
    case bcSubstitution: SendSubstitutionRequest(); break;
    case bcTestSpeed: SendTestSpeed(); break;
    case bcClientUnique: SendClientUnique(); break;
    case bcStartingSix: SendStartingSix(); break;
    // An unknown code is only logged; no message goes out.
    default: WriteLog("Unknown request code " + std::to_string(CommandType)); break;
  }
}

void TFServiceForm::SendClientType() {
  // Active_Server 1 selects the password typed for server 2; any other value selects server 1's.
  const bool server2 = Settings.Active_Server == 1;
  const std::string& typed =
      server2 ? Settings.Password_Edited_Server2 : Settings.Password_Edited_Server1;
  // A typed password that differs from Team_Password makes the main window ask for it, and nothing
  // is sent. A matching password goes out in Content2.
  if (typed != Settings.Team_Password) {
    FMainWindow.AskTeamPassword();
    return;
  }
  const std::string clientType = IdRVBenchConnection1->ClientType();
  WriteLog((server2 ? "Ask connection on Server 2 as " : "Ask connection on Server 1 as ") +
           clientType);
  FMainWindow.ShowWaitDialog(Translate("Wait server reply..."),
                             ActiveServerAddress() + ":" + ActiveServerPort());
  TRVMessage mess = NewRequestMessage("SET_CLIENT_TYPE");
  mess.Content1 = clientType;
  mess.Content2 = typed;
  sendRVBenchMessage(mess);
}

void TFServiceForm::SendClientUnique() {
  WriteLog("Unique IDentifier = unspecified");
  TRVMessage mess = NewRequestMessage("SET_CLIENT_UNIQUE");
  mess.Content1 = Settings.DeviceID;
  mess.Content2 = "reconnect";
  sendRVBenchMessage(mess);
}

void TFServiceForm::SendTimeOutRequest() {
  TMatchTeam& own = OwnTeam();
  // The request number is the used count plus one, e.g. 1 time-out used gives Content1 "2".
  // Clearing the flags lets the next ACK_TO mark this request.
  const std::int32_t n = SaturatedSum(own.TimeOut_used, 1);
  own.TimeOut_requested = n;
  TRVMessage mess = NewRequestMessage("REQ_TO");
  mess.Content1 = std::to_string(n);
  TOAcked = false;
  RequestAcked = false;
  sendRVBenchMessage(mess);
}

void TFServiceForm::SendVideoChallengeRequest() {
  const std::int64_t now = NowSinceDayZeroMs();
  std::int64_t& lastRequestTime = IsMyTeamSX() ? LastRequestTimeVC_SX : LastRequestTimeVC_DX;
  // The message that carries the reason repeats the time of the request's first message.
  const std::int64_t requestTime = SelectedVCReason.empty() ? now : lastRequestTime;

  TMatchTeam& own = OwnTeam();
  const std::int32_t n = SaturatedSum(own.Challenge_used, 1);
  own.Challenge_requested = n;
  TRVMessage mess = NewRequestMessage("REQ_VC");
  mess.Content1 = std::to_string(requestTime) + "," + std::to_string(n);
  lastRequestTime = now;
  VCAcked = false;
  RequestAcked = false;

  // With reasons offered and none chosen, the message goes without a reason and the main window is
  // asked for the challenge type. Otherwise the reason, empty when none is offered, goes in
  // Content2 and is cleared for the next request.
  if (VCReasonsOffered() && SelectedVCReason.empty()) {
    sendRVBenchMessage(mess);
    FMainWindow.StartChallengeType();
  } else {
    mess.Content2 = SelectedVCReason;
    sendRVBenchMessage(mess);
    SelectedVCReason.clear();
  }
}

void TFServiceForm::SendSubstitutionRequest() {
  TMatchTeam& own = OwnTeam();
  // An empty prepared list sends nothing and leaves every counter unchanged.
  if (own.requestSubstitutionList.empty()) {
    WriteLog("Substitution request not sent: no substitution prepared");
    return;
  }
  const bool home = &own == &MatchTeamSX;
  // Used plus prepared, e.g. 2 used and 2 prepared give 4, which later goes out as Content1.
  own.Substitution_requested =
      SaturatedSum(static_cast<std::int64_t>(own.requestSubstitutionList.size()),
                   own.Substitution_used);
  WriteLog("Set " + Settings.SetInCorso + " Score " + Settings.ScoreSX + " - " + Settings.ScoreDX +
           (home ? " ***************** INVOKE SX SUB" : " ***************** INVOKE DX SUB"));

  std::string list;
  std::vector<std::string> numbersIn;
  std::vector<std::string> numbersOut;
  auto firstIndex = [](const std::vector<std::string>& numbers, const std::string& number) {
    for (std::size_t i = 0; i < numbers.size(); ++i)
      if (numbers[i] == number) return static_cast<std::ptrdiff_t>(i);
    return static_cast<std::ptrdiff_t>(-1);
  };
  for (const TSubstitution& sub : own.requestSubstitutionList) {
    const std::ptrdiff_t in = firstIndex(numbersIn, sub.num_in);
    const std::ptrdiff_t out = firstIndex(numbersOut, sub.num_out);
    // Skipped only when both numbers first appear at the same earlier index, i.e. the same in/out
    // pair is listed again. For example, 5 for 8 twice sends one entry, while 5 for 8 then 5 for 9
    // sends both.
    if (in >= 0 && out >= 0 && in == out) continue;  // the same pair is already in the list
    WriteLog((home ? "Substitution SX In: " : "Substitution DX In: ") + sub.num_in +
             " out: " + sub.num_out);
    list += sub.exceptional ? "F" : "S";
    // Each entry is F (exceptional) or S, then ";in;out;" and a vertical tab, e.g. "S;5;8;"
    // followed by \v.
    list += ";" + sub.num_in + ";" + sub.num_out + ";" + "\v";
    numbersIn.push_back(sub.num_in);
    numbersOut.push_back(sub.num_out);
  }

  const std::int32_t n = own.Substitution_requested;
  // The prepared list and requested count are cleared before sending; the number is kept in
  // PendingSubRequest.
  own.clearrequestSubstitution();
  own.Substitution_requested = 0;
  SubAcked = false;
  RequestAcked = false;
  PendingSubRequest = n;

  TRVMessage mess = NewRequestMessage("REQ_SUB");
  mess.Content1 = std::to_string(n);
  mess.Content2 = list;
  sendRVBenchMessage(mess);
}

void TFServiceForm::SendLineUp() {
  TRVMessage mess = NewRequestMessage("SET_LUP_ROSTER");
  mess.Content1 = OwnTeam().SestettoInCampo;
  LineUpAcked = false;
  RequestAcked = false;
  sendRVBenchMessage(mess);
}

void TFServiceForm::SendStartingSix() {
  TRVMessage mess = NewRequestMessage("SET_STARTINGSIX");
  mess.Content1 = Settings.StartingSix;
  StartingSixAcked = false;
  RequestAcked = false;
  sendRVBenchMessage(mess);
}

void TFServiceForm::SendTestSpeed() {
  TRVMessage mess = NewRequestMessage("SET_TESTSPEEDCONNECTION");
  mess.Content1 = TestSpeedToken;
  // The battery level is sent as decimal text with "." as separator.
  mess.Content2 = DecimalText(GetBatteryLevel());
  sendRVBenchMessage(mess);
}

// Sets the flag of the matching request and RequestAcked. ACK_LU answers SET_LUP_ROSTER, and any
// other word changes nothing.
void TFServiceForm::HandleAck(const std::string& word) {
  if (word == "ACK_SUB") SubAcked = true;
  else if (word == "ACK_TO") TOAcked = true;
  else if (word == "ACK_VC") VCAcked = true;
  else if (word == "ACK_STARTINGSIX") StartingSixAcked = true;
  else if (word == "ACK_LU") LineUpAcked = true;
  else return;
  RequestAcked = true;
}

// A command outside the five coach requests always reads as not acknowledged.
bool TFServiceForm::RequestAcknowledged(const std::string& request) {
  if (request == "REQ_TO") return TOAcked;
  if (request == "REQ_VC") return VCAcked;
  if (request == "REQ_SUB") return SubAcked;
  if (request == "SET_LUP_ROSTER") return LineUpAcked;
  if (request == "SET_STARTINGSIX") return StartingSixAcked;
  return false;
}

void TFServiceForm::RequestNotSent(const std::string& request) {
  // The coach has been told it was not sent: it must not reach the scorer later.
  for (const std::string& text : IdRVBenchConnection1->WithdrawUnwritten(request)) {
    WriteLog("Request dropped, not written before its verdict: " + text);
  }
  if (IdRVBenchConnection1->ResetIfUnanswered(request)) {
    WriteLog("Request written on a silent link: connection reset so that it cannot arrive late");
  }
  // The request can be asked again, with the same number while the count stays.
  TMatchTeam& own = OwnTeam();
  // REQ_SUB clears only its pending number: SendSubstitutionRequest already set
  // Substitution_requested to 0. The line-up and starting-six requests are only withdrawn.
  if (request == "REQ_TO") {
    PendingTORequest = 0;
    own.TimeOut_requested = 0;
  } else if (request == "REQ_VC") {
    PendingVCRequest = 0;
    own.Challenge_requested = 0;
  } else if (request == "REQ_SUB") {
    PendingSubRequest = 0;
  }
}

void TFServiceForm::StoreStartingSix(const std::string& home, const std::string& away) {
  WriteLog("Starting Six Received Home: [" + home + "] | Away: [" + away + "]");
  // The first argument always goes to MatchTeamSX and the second to MatchTeamDX.
  MatchTeamSX.StartingSix = home;
  MatchTeamDX.StartingSix = away;
}

void TFServiceForm::RegisterBenchRequest(const std::string& command, const std::string& bench,
                                         const std::string& text, const std::string& time) {
  // Bench "7" is handled as the left request slot and "8" as the right. Any other value is logged
  // and ignored.
  const bool left = bench == "7";
  if (!left && bench != "8") {
    WriteLog(command + " from unknown bench [" + bench + "] ignored");
    return;
  }
  TRVBenchRequest& self = left ? BenchRequestSX : BenchRequestDX;
  TRVBenchRequest& other = left ? BenchRequestDX : BenchRequestSX;

  // Each kind of request is kept beside the bench's others until the panel closes.
  const std::int32_t team = TeamAtBench(left);
  const std::string& teamName = TeamByNumber(team).teamName;
  if (command == "REQ_SUB") {
    // A newer substitution request from the same bench replaces the stored text and team.
    self.sub_request = true;
    self.sub_request_text = text;
    self.sub_request_team = team;
  } else if (command == "REQ_TO") {
    self.to_request = true;
    self.to_request_team = team;
    self.to_request_text = teamName;
    // When the other bench already has a time-out request, this one becomes "#2 <name>" and the
    // other "#1 <name>", unless the other's team is 0. Otherwise the label is the plain team name.
    if (other.to_request) {
      // The prefixes are made from the names, so that repeated requests do not stack them.
      self.to_request_text = "#2 " + teamName;
      if (other.to_request_team != 0) {
        other.to_request_text = "#1 " + TeamByNumber(other.to_request_team).teamName;
      }
    }
  } else if (command == "REQ_VC") {
    // The first message of a challenge has empty text: it is shown as "Unspecified" and its time
    // is recorded. The follow-up with the reason replaces the text but keeps the recorded time.
    const bool firstMessage = text.empty();
    if (firstMessage) WriteLog("Must get VC Time from [" + time + "]");
    self.vc_request = true;
    self.vc_request_text = firstMessage ? "Unspecified" : text;
    self.vc_request_team = team;
    // 2 when the other bench's request is numbered 1, otherwise 1; e.g. left first gets 1, and a
    // right request after it gets 2.
    self.prg_vc_request = other.prg_vc_request == 1 ? 2 : 1;
    if (firstMessage) {
      WriteLog(left ? "#### RECORD LEFT VC_REQUEST TIME ####"
                    : "#### RECORD RIGHT VC_REQUEST TIME ####");
      self.time_vc_request = ParseRequestTime(time);
      WriteLog((left ? "Left Request time " : "Right Request time ") +
               DecimalText(self.time_vc_request));
      WriteLog("######################");
    }
  }
}
