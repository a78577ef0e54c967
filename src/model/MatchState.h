#pragma once
// The one process-wide match state. Read and written on the user-interface thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "model/MatchModel.h"

inline constexpr const char* AppVersion = "1.2.13";

extern TMatchTeam MatchTeamSX;  // team "1", home
extern TMatchTeam MatchTeamDX;  // team "2", guest
extern TRVBenchRequest BenchRequestSX;  // left bench, source "7"
extern TRVBenchRequest BenchRequestDX;  // right bench, source "8"
extern TSettings Settings;
extern TMatchStatusType MatchStatus;
extern std::int32_t MatchStatusInfo;
extern std::int32_t ConnectionState;  // -1 initial, 0 connected, -99 disconnected
extern std::int32_t CurrentWindow;
extern std::int32_t RequestedWindow;
extern std::vector<std::string> VCReasons;
extern std::string ChallengeCaption;
extern std::string SelectedVCReason;
extern std::string TestSpeedToken;
extern std::int32_t PendingSubRequest;
extern std::int32_t PendingTORequest;
extern std::int32_t PendingVCRequest;
extern bool PasswordReceived;
extern bool ConnectedTeamReceived;
// The bench sides the server last reported taken, as it sent them, whatever screen was open
// (TSettings.Connected_SX/DX are exchanged on an inverted referee screen).
extern bool LeftBenchConnected;
extern bool RightBenchConnected;
extern std::int32_t ServerVersion;
extern bool RequestAcked;
extern bool SubAcked;
extern bool TOAcked;
extern bool VCAcked;
extern bool StartingSixAcked;  // also "already sent" on the bench screen, for one match
extern bool LineUpAcked;
extern bool NewRequestReceived;
extern bool PressMode;
extern bool SubRequestWaiting;
extern bool CountDownActive;
extern bool CountDownRestart;
extern std::int32_t CountDownSeconds;
extern std::int32_t LogTransferPort;

// True when this bench tablet's own team is MatchTeamSX.
bool IsMyTeamSX();

// True when VCReasons holds a reason the coach can pick: a list of blank texts is no list.
bool VCReasonsOffered();

// Puts every global above back to its initial value (Settings to a default TSettings).
void ResetMatchState();
