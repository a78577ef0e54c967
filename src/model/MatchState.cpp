/*
 * Defines the process-wide match globals declared in the header and three functions over them.
 * Each initializer here is repeated in ResetMatchState, so a fresh start and a reset give the same
 * state. IsMyTeamSX combines the tablet's own team position with the court switch in Settings.
 * VCReasonsOffered checks the challenge reasons for an entry that is not blank after Trim.
 */
#include "model/MatchState.h"

#include <algorithm>

#include "model/FieldText.h"

TMatchTeam MatchTeamSX = newMatchTeam();
TMatchTeam MatchTeamDX = newMatchTeam();
TRVBenchRequest BenchRequestSX = NewRequest();
TRVBenchRequest BenchRequestDX = NewRequest();
TSettings Settings;
TMatchStatusType MatchStatus = msUDefined;
std::int32_t MatchStatusInfo = 0;
std::int32_t ConnectionState = -1;
std::int32_t CurrentWindow = -1;
std::int32_t RequestedWindow = -1;
std::vector<std::string> VCReasons;
std::string ChallengeCaption = "CHALLENGE";
std::string SelectedVCReason;
std::string TestSpeedToken;
std::int32_t PendingSubRequest = 0;
std::int32_t PendingTORequest = 0;
std::int32_t PendingVCRequest = 0;
bool PasswordReceived = false;
bool ConnectedTeamReceived = false;
bool LeftBenchConnected = false;
bool RightBenchConnected = false;
std::int32_t ServerVersion = 0;
bool RequestAcked = false;
bool SubAcked = false;
bool TOAcked = false;
bool VCAcked = false;
bool StartingSixAcked = false;
bool LineUpAcked = false;
bool NewRequestReceived = false;
bool PressMode = false;
bool SubRequestWaiting = false;
bool CountDownActive = false;
bool CountDownRestart = false;
std::int32_t CountDownSeconds = 30;
std::int32_t LogTransferPort = 0;

// Position 0 on an unswitched court, or position 1 on a switched one, gives true. For example,
// Team_Position 1 with Campo_Invertito true returns true. Any other position value gives false
// whatever the switch.
bool IsMyTeamSX() {
  return (Settings.Team_Position == 0 && !Settings.Campo_Invertito) ||
         (Settings.Team_Position == 1 && Settings.Campo_Invertito);
}

// An empty VCReasons gives false, as any_of over no elements does.
bool VCReasonsOffered() {
  return std::any_of(VCReasons.begin(), VCReasons.end(),
                     [](const std::string& reason) { return !Trim(reason).empty(); });
}

// The values below must stay equal to the initializers above. A global added to this file needs
// its reset line here too, or it would carry over from the previous match.
void ResetMatchState() {
  MatchTeamSX = newMatchTeam();
  MatchTeamDX = newMatchTeam();
  BenchRequestSX = NewRequest();
  BenchRequestDX = NewRequest();
  // Settings goes back to a value-initialized TSettings, not to anything read from a stored
  // configuration.
  Settings = TSettings{};
  MatchStatus = msUDefined;
  MatchStatusInfo = 0;
  ConnectionState = -1;
  CurrentWindow = -1;
  RequestedWindow = -1;
  VCReasons.clear();
  ChallengeCaption = "CHALLENGE";
  SelectedVCReason.clear();
  TestSpeedToken.clear();
  PendingSubRequest = 0;
  PendingTORequest = 0;
  PendingVCRequest = 0;
  PasswordReceived = false;
  ConnectedTeamReceived = false;
  LeftBenchConnected = false;
  RightBenchConnected = false;
  ServerVersion = 0;
  RequestAcked = false;
  SubAcked = false;
  TOAcked = false;
  VCAcked = false;
  StartingSixAcked = false;
  LineUpAcked = false;
  NewRequestReceived = false;
  PressMode = false;
  SubRequestWaiting = false;
  CountDownActive = false;
  CountDownRestart = false;
  CountDownSeconds = 30;
  LogTransferPort = 0;
}
