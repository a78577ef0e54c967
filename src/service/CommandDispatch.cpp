// elaboraComandoRV: one received line, parsed and applied to the match state.
#include <array>
#include <cstddef>
#include <string_view>

#include "base/Log.h"
#include "model/FieldText.h"
#include "model/MatchState.h"
#include "service/ServiceForm.h"
#include "service/StateDecoders.h"
#include "service/TeamAddress.h"
#include "service/TeamDecoders.h"

namespace {

// Every start position is tried, so "pong" matches anywhere in the line; a line shorter than four
// characters cannot match.
bool ContainsPongInAnyCase(std::string_view line) {
  constexpr std::string_view kPong = "pong";
  if (line.size() < kPong.size()) return false;
  for (std::size_t i = 0; i + kPong.size() <= line.size(); ++i) {
    std::size_t k = 0;
    while (k < kPong.size() && (line[i + k] | 0x20) == kPong[k]) ++k;
    if (k == kPong.size()) return true;
  }
  return false;
}

}  // namespace

// The received commands, compared in this order, and what each does to the match state.
struct TCommandDispatch {
  using TEffect = void (*)(TFServiceForm&, const TRVMessage&);
  // One dispatch row: the exact command word and the function it runs with the service and the
  // decoded message.
  struct TRow {
    std::string_view word;
    TEffect effect;
  };

  // The token from Content1 is stored in TestSpeedToken before the bcTestSpeed bench command is
  // sent.
  static void OnGetTestSpeedConnection(TFServiceForm& service, const TRVMessage& mess) {
    TestSpeedToken = mess.Content1;
    service.SendBenchCommand(bcTestSpeed);
  }

  // "Home" is team 1, "guest" team 2, each on the bench where it sits now.
  static void OnHideRequestHome(TFServiceForm&, const TRVMessage&) {
    BenchRequestOfTeam(1).clearAllRequest();
  }

  static void OnHideRequestGuest(TFServiceForm&, const TRVMessage&) {
    BenchRequestOfTeam(2).clearAllRequest();
  }

  static void OnClearCache(TFServiceForm&, const TRVMessage&) {
    OwnTeam().clearrequestSubstitution();
  }

  static void OnStartCountDown(TFServiceForm&, const TRVMessage& mess) {
    // Example: for "abc" the two probes return their fallbacks 0 and 1, so it is logged as
    // unreadable and 30 s is used; for "0" the second probe gives 0, not 1, so the value is read
    // as 0 and logged as ending at once. Empty content is never logged as unreadable.
    CountDownSeconds = ReadInteger(mess.Content1, 30);
    // A value that no integer reading accepts gives the same default with both fallbacks.
    const bool unreadable = !mess.Content1.empty() && ReadInteger(mess.Content1, 0) == 0 &&
                            ReadInteger(mess.Content1, 1) == 1;
    if (unreadable) {
      WriteLog("START_COUNTDOWN with [" + mess.Content1 + "]: not a number of seconds, 30 s");
    } else if (CountDownSeconds <= 0) {
      WriteLog("START_COUNTDOWN with " + std::to_string(CountDownSeconds) + " s ends at once");
    }
    // The count-down is started and marked for restart in every case, including unreadable or
    // non-positive values.
    CountDownActive = true;
    CountDownRestart = true;
  }

  static void OnStopCountDown(TFServiceForm&, const TRVMessage&) {
    // Both flags are cleared even when no count-down was running; the log line only records the
    // stop.
    if (!CountDownActive) WriteLog("STOP_COUNTDOWN without a count-down under way");
    CountDownActive = false;
    CountDownRestart = false;
  }

  static void OnSetPassword(TFServiceForm&, const TRVMessage& mess) {
    Settings.Team_Password = mess.Content1;
    PasswordReceived = true;
    // The server version comes from Content2, with 0 as the fallback.
    ServerVersion = ReadInteger(mess.Content2, 0);
  }

  static void OnSetFunctionality(TFServiceForm&, const TRVMessage& mess) {
    Settings.ActiveFunctionality = mess.Content1;
  }

  static void OnSetForeignRules(TFServiceForm&, const TRVMessage& mess) {
    DecodeForeignRules(mess.Content1, mess.Content2);
  }

  // Does nothing; elaboraComandoRV also drops any line containing "pong" before dispatching it.
  static void OnPong(TFServiceForm&, const TRVMessage&) {}

  static void OnSetConnectedTeam(TFServiceForm&, const TRVMessage& mess) {
    ConnectedTeamReceived = true;
    // A bench counts as connected only when its field is exactly "-1"; any other text, empty
    // included, marks it free.
    const bool left = mess.Content1 == "-1";
    const bool right = mess.Content2 == "-1";
    LeftBenchConnected = left;
    RightBenchConnected = right;
    // Left/RightBenchConnected keep the message's own sides; only the Settings pair is swapped,
    // and only on window 7 with the field inverted. Example: Content1 "-1", Content2 "0", swapped
    // gives Connected_SX false and Connected_DX true.
    const bool swapped = CurrentWindow == 7 && Settings.Campo_Invertito;
    Settings.Connected_SX = swapped ? right : left;
    Settings.Connected_DX = swapped ? left : right;
  }

  static void OnSetToChallengeActive(TFServiceForm&, const TRVMessage& mess) {
    // A destination that names no team leaves both flags unchanged.
    if (TMatchTeam* team = AddressedTeam(mess.Destination)) {
      team->TO_Enabled = IsTrueText(mess.Content1);
      team->VC_Enabled = IsTrueText(mess.Content2);
    }
  }

  static void OnSetTeamName(TFServiceForm&, const TRVMessage& mess) {
    DecodeTeamName(mess.Destination, mess.Content1, mess.Content2);
  }

  static void OnSetChallengeExpired(TFServiceForm& service, const TRVMessage& mess) {
    // The bench's challenge request is recorded as not completed before the open screen is told
    // that it expired.
    service.RegisterBenchRequest("REQ_VC", mess.Destination, "REQUEST NOT COMPLETED", "");
    service.FMainWindow.sendCommandToFragment("SET_CHALLENGE_EXPIRED");
  }

  static void OnSetVcCanceled(TFServiceForm& service, const TRVMessage&) {
    service.FMainWindow.sendCommandToFragment("SET_VC_CANCELED");
  }

  // Undefined, not started and the pre-match interval all count as before the match.
  static bool BeforeTheMatch(TMatchStatusType status) {
    return status == msUDefined || status == msNotStarted || status == msIntervalPreMatch;
  }

  static void OnSetMatchStatus(TFServiceForm&, const TRVMessage& mess) {
    const TMatchStatusType before = MatchStatus;
    DecodeMatchStatus(mess.Content1, mess.Content2);
    // The starting six belongs to one match: forgotten at its end and when a new one begins.
    const bool newMatch = BeforeTheMatch(MatchStatus) && !BeforeTheMatch(before);
    if (StartingSixAcked && (MatchStatus == msMatchEnd || newMatch)) {
      WriteLog("Starting six of the last match forgotten");
      StartingSixAcked = false;
    }
  }

  // A status line of the other team leaves this bench's pending request alone.
  static bool IsOwnTeam(const TMatchTeam* team) { return team == &OwnTeam(); }

  static void OnSetToStatus(TFServiceForm&, const TRVMessage& mess) {
    TMatchTeam* team = AddressedTeam(mess.Destination);
    // The pending time-out request is cleared only for this bench's own team; the used and maximum
    // counts fall back to 0, and the requested count is reset.
    if (IsOwnTeam(team)) PendingTORequest = 0;
    if (team) {
      team->TimeOut_used = ReadInteger(mess.Content1, 0);
      team->TimeOut_requested = 0;
      team->TimeOut_max = ReadInteger(mess.Content2, 0);
    }
  }

  static void OnSetVcStatus(TFServiceForm&, const TRVMessage& mess) {
    TMatchTeam* team = AddressedTeam(mess.Destination);
    if (IsOwnTeam(team)) PendingVCRequest = 0;
    if (team) {
      team->Challenge_used = ReadInteger(mess.Content1, 0);
      team->Challenge_requested = 0;
      team->Challenge_max = ReadInteger(mess.Content2, 0);
    }
  }

  static void OnSetSubStatus(TFServiceForm& service, const TRVMessage& mess) {
    // The pending substitution is cleared before decoding; DecodeSubStatus runs even when the
    // destination names no team.
    if (IsOwnTeam(AddressedTeam(mess.Destination))) PendingSubRequest = 0;
    DecodeSubStatus(mess.Destination, mess.Content1, mess.Content2);
    service.FMainWindow.SetUpdateMainInfo();
  }

  static void OnSetTeamList(TFServiceForm&, const TRVMessage& mess) {
    DecodeTeamList(mess.Destination, mess.Content1);
  }

  static void OnSetLiberoList(TFServiceForm&, const TRVMessage& mess) {
    DecodeLiberoList(mess.Destination, mess.Content1);
  }

  static void OnSetLanguage(TFServiceForm& service, const TRVMessage& mess) {
    Settings.Language = mess.Content1;
    service.FMainWindow.UpdateLanguage();
  }

  static void OnSetVcReasons(TFServiceForm&, const TRVMessage& mess) {
    DecodeVCReasons(mess.Content1, mess.Content2, false);
    // Logs the caption as DecodeVCReasons left it.
    WriteLog("Recived VCText (Not Unicode): " + ChallengeCaption);
  }

  static void OnSetVcReasonsUnicode(TFServiceForm&, const TRVMessage& mess) {
    DecodeVCReasons(mess.Content1, mess.Content2, true);
    WriteLog("Recived VCText (Unicode): " + ChallengeCaption);
  }

  static void OnSetRules(TFServiceForm&, const TRVMessage& mess) { DecodeRules(mess.Content1); }

  static void OnUpdateChallengeType(TFServiceForm&, const TRVMessage& mess) {
    DecodeChallengeTypeUpdate(mess.Content1, mess.Content2);
  }

  static void OnSetHomeOrGuestTeam(TFServiceForm& service, const TRVMessage& mess) {
    // This message sets the field side only when App_Active is 0; "2" inverts it and any other
    // text does not. SET_CURRENT_POSITION does the same when App_Active is 1.
    if (Settings.App_Active == 0) Settings.Campo_Invertito = mess.Content1 == "2";
    service.FMainWindow.SetUpdateMainInfo();
  }

  static void OnSetCurrentRotations(TFServiceForm& service, const TRVMessage& mess) {
    DecodeRotations(mess.Destination, mess.Content1);
    service.FMainWindow.SetUpdateMainInfo();
  }

  static void OnSetCurrentScore(TFServiceForm&, const TRVMessage& mess) {
    DecodeScore(mess.Content1, mess.Content2);
  }

  static void OnSetCurrentPosition(TFServiceForm& service, const TRVMessage& mess) {
    if (Settings.App_Active == 1) Settings.Campo_Invertito = mess.Content1 == "2";
    service.FMainWindow.SetUpdateMainInfo();
  }

  static void OnAckLineUp(TFServiceForm& service, const TRVMessage& mess) {
    // The acknowledgement is handled first; then the referee screen starts when App_Active is
    // non-zero, otherwise the scouting screen.
    service.HandleAck(mess.Command);
    if (Settings.App_Active != 0)
      service.FMainWindow.StartReferee();
    else
      service.FMainWindow.StartScouting();
  }

  static void OnAck(TFServiceForm& service, const TRVMessage& mess) {
    service.HandleAck(mess.Command);
  }

  static void OnSetActiveButtons(TFServiceForm&, const TRVMessage& mess) {
    DecodeActiveButtons(mess.Content1);
  }

  static void OnBenchRequest(TFServiceForm& service, const TRVMessage& mess) {
    // The request is keyed by its sender (Source), not its destination, with Content2 and Content3
    // as its details.
    NewRequestReceived = true;
    service.RegisterBenchRequest(mess.Command, mess.Source, mess.Content2, mess.Content3);
  }

  static void OnRequestLogs(TFServiceForm& service, const TRVMessage& mess) {
    // An unreadable Content2 gives port 0, which SendLogFiles refuses.
    LogTransferPort = ReadInteger(mess.Content2, 0);
    service.SendLogFiles();
  }

  static void OnSetStoredStartingSix(TFServiceForm& service, const TRVMessage& mess) {
    service.StoreStartingSix(mess.Content1, mess.Content2);
  }

  static void OnEnableStartingSix(TFServiceForm&, const TRVMessage&) {
    // Only enables; no command in this table turns starting six off.
    Settings.StartingSix_Enabled = true;
  }

  // The 42 must match the rows listed: too many rows do not compile, and too few would leave rows
  // with an empty word and a null effect. Several words share one effect: all four ACK words other
  // than ACK_LU go to OnAck, and the three REQ words go to OnBenchRequest.
  static constexpr std::array<TRow, 42> kTable = {{
      {"GET_TESTSPEEDCONNECTION", &TCommandDispatch::OnGetTestSpeedConnection},
      {"HIDE_REQUEST_HOME", &TCommandDispatch::OnHideRequestHome},
      {"HIDE_REQUEST_GUEST", &TCommandDispatch::OnHideRequestGuest},
      {"CLEAR_CACHE", &TCommandDispatch::OnClearCache},
      {"START_COUNTDOWN", &TCommandDispatch::OnStartCountDown},
      {"STOP_COUNTDOWN", &TCommandDispatch::OnStopCountDown},
      {"SET_PASSWORD", &TCommandDispatch::OnSetPassword},
      {"SET_FUNCTIONALITY", &TCommandDispatch::OnSetFunctionality},
      {"SET_FOREIGN_RULES", &TCommandDispatch::OnSetForeignRules},
      {"PONG", &TCommandDispatch::OnPong},
      {"SET_CONNECTED_TEAM", &TCommandDispatch::OnSetConnectedTeam},
      {"SET_TO_CHALLENGE_ACTIVE", &TCommandDispatch::OnSetToChallengeActive},
      {"SET_TEAM_NAME", &TCommandDispatch::OnSetTeamName},
      {"SET_CHALLENGE_EXPIRED", &TCommandDispatch::OnSetChallengeExpired},
      {"SET_VC_CANCELED", &TCommandDispatch::OnSetVcCanceled},
      {"SET_MATCHSTATUS", &TCommandDispatch::OnSetMatchStatus},
      {"SET_TO_STATUS", &TCommandDispatch::OnSetToStatus},
      {"SET_VC_STATUS", &TCommandDispatch::OnSetVcStatus},
      {"SET_SUB_STATUS", &TCommandDispatch::OnSetSubStatus},
      {"SET_TEAM_LIST", &TCommandDispatch::OnSetTeamList},
      {"SET_LIBERO_LIST", &TCommandDispatch::OnSetLiberoList},
      {"SET_LANGUAGE", &TCommandDispatch::OnSetLanguage},
      {"SET_VC_REASONS", &TCommandDispatch::OnSetVcReasons},
      {"SET_VC_REASONS_UNICODE", &TCommandDispatch::OnSetVcReasonsUnicode},
      {"SET_RULES", &TCommandDispatch::OnSetRules},
      {"UPDATE_CHALLENGE_TYPE", &TCommandDispatch::OnUpdateChallengeType},
      {"SET_HOMEORGUEST_TEAM", &TCommandDispatch::OnSetHomeOrGuestTeam},
      {"SET_CURRENT_ROTATIONS", &TCommandDispatch::OnSetCurrentRotations},
      {"SET_CURRENT_SCORE", &TCommandDispatch::OnSetCurrentScore},
      {"SET_CURRENT_POSITION", &TCommandDispatch::OnSetCurrentPosition},
      {"ACK_LU", &TCommandDispatch::OnAckLineUp},
      {"ACK_SUB", &TCommandDispatch::OnAck},
      {"ACK_TO", &TCommandDispatch::OnAck},
      {"ACK_VC", &TCommandDispatch::OnAck},
      {"SET_ACTIVE_BUTTONS", &TCommandDispatch::OnSetActiveButtons},
      {"REQ_SUB", &TCommandDispatch::OnBenchRequest},
      {"REQ_TO", &TCommandDispatch::OnBenchRequest},
      {"REQ_VC", &TCommandDispatch::OnBenchRequest},
      {"REQUEST_LOGS", &TCommandDispatch::OnRequestLogs},
      {"ACK_STARTINGSIX", &TCommandDispatch::OnAck},
      {"SET_STORED_STARTINGSIX", &TCommandDispatch::OnSetStoredStartingSix},
      {"ENABLE_STARTINGSIX", &TCommandDispatch::OnEnableStartingSix},
  }};
};

void TFServiceForm::elaboraComandoRV(const std::string& testo) {
  // Any line containing "pong" in any case is dropped before logging, decoding or UpdateConfig.
  if (ContainsPongInAnyCase(testo)) return;

  WriteLog("Enter elaboraComandoRV: " + testo);
  // This check is case-sensitive and logs the line a second time.
  if (testo.find("ping") != std::string::npos) WriteLog(testo);
  WriteLog("Process message: " + testo);

  TRVMessage mess;
  // A line that does not decode is handed to RequestNewMessage, and neither dispatch nor
  // UpdateConfig runs for it.
  if (!DecodeMessage(testo, mess)) {
    RequestNewMessage(testo);
    WriteLog("Message Error");
    return;
  }

  // Every word is compared; the words differ, so at most one matches.
  for (const TCommandDispatch::TRow& row : TCommandDispatch::kTable) {
    // A word that matches no row runs no effect, but still reaches UpdateConfig below.
    if (mess.Command == row.word) row.effect(*this, mess);
  }

  // Runs for every decoded line, known or not, after its effect.
  FMainWindow.UpdateConfig(mess);
  WriteLog("Finalized elaboraComandoRV...");
}

