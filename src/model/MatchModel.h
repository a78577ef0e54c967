#pragma once
// Records and enumerations of the match shared by every layer, and their operations.

#include <cstdint>
#include <string>
#include <vector>

enum TMatchStatusType : std::uint8_t {
  msUDefined,
  msNotStarted,
  msInterval,
  msIntervalPreMatch,
  msSet,
  msMatchEnd,
  msGoldenSet,
  msRally,
  msIntervalNoLineup,
  msVideoChallenge,
};

enum TSanctionType : std::uint8_t {
  stNONE,
  stWARNED,
  stSANTIONED,
};

enum TRoleType : std::uint8_t {
  rtNone,
  rtLibero1,
  rtLibero2,
  rtCaptainOnCourt,
  rtCaptain,
  rtLibero1Captain,
  rtLibero2Captain,
};

enum TRoleEffType : std::uint8_t {
  rteNone,
  rteLibero,
  rteCentral,
  rteSetter,
  rteHitter,
};

// Team colours as the server sends them: 32-bit ARGB bit patterns stored signed.
inline constexpr std::int32_t DefaultTeamBackgroundColor = static_cast<std::int32_t>(0xFF1E90FFu);
inline constexpr std::int32_t DefaultTeamForegroundColor = -1;  // FFFFFFFF

struct TMatchPlayer {
  std::string number;
  TRoleType RoleType = rtNone;
  TRoleEffType RoleEff = rteNone;
  // 1..6 court position, 0 not placed, -1 not on court after a rotation message.
  std::int32_t position_on_court = 0;
  std::string substitute;  // "ES" marks an exceptional substitution
  std::string associated_viewID;
  bool SubsByLibero = false;
  std::string SubsByLiberoNumber;
  bool justSubbed = false;
  bool foreign = false;
  bool under = false;
  bool under_general = false;

  bool operator==(const TMatchPlayer&) const = default;
};

struct TSubstitution {
  std::string score;
  std::string num_in;
  std::string num_out;
  bool exceptional = false;
  TRoleType roleIn = rtNone;
  TRoleType roleOut = rtNone;
  std::int32_t ColorIndex = -1;

  bool operator==(const TSubstitution&) const = default;
};

// Players on court; as returned by getPlayersOnCourt, slot k-1 holds position k.
using TArrSestetto = std::vector<TMatchPlayer>;

struct TMatchTeam {
  std::int32_t CurrentSet = 0;
  TMatchStatusType status = msUDefined;
  TSanctionType sanctionLevel = stNONE;
  std::string teamName = "TEAM";
  std::string SestettoInCampo;
  std::string StartingSix;
  std::int32_t Substitution_used = 0;
  std::int32_t Substitution_max = 6;
  std::int32_t Substitution_requested = 0;
  std::string Substitution_recap;
  std::int32_t TimeOut_used = 0;
  std::int32_t TimeOut_max = 2;
  std::int32_t TimeOut_requested = 0;
  std::int32_t TeamBackgroundColor = DefaultTeamBackgroundColor;
  std::int32_t TeamForegroundColor = DefaultTeamForegroundColor;
  std::int32_t Challenge_used = 0;
  std::int32_t Challenge_max = 2;
  std::int32_t Challenge_requested = 0;
  bool TO_Enabled = true;
  bool SUB_Enabled = true;
  bool VC_Enabled = false;
  bool Lineup_Enabled = true;
  bool inBattuta = false;
  std::string newCaptain;
  std::int32_t SetVinti = 0;
  std::int32_t Punti = 0;
  std::vector<TMatchPlayer> LiberiList;
  std::vector<TMatchPlayer> PlayerList;
  std::vector<TSubstitution> SubstitutionList;
  std::vector<TSubstitution> requestSubstitutionList;

  void addPlayer(const TMatchPlayer& player);
  void addLibero(const TMatchPlayer& player);
  void addSubstitution(const TSubstitution& substitution);
  void addrequestSubstitution(const TSubstitution& substitution);
  void clearPlayers();
  void clearLiberi();
  void clearSubstitutions();
  void clearrequestSubstitution();
  // Removes entry idx (0-based); an index outside the list is logged and changes nothing.
  void removeSubstitution(std::int32_t idx);
  void removeRequestedSubstitution(std::int32_t idx);
  static TMatchPlayer resetElement();
  // Six slots; slot k-1 holds the player of PlayerList at court position k (the later one
  // wins), empty slots hold cleared players.
  TArrSestetto getPlayersOnCourt() const;
  // "7-12, 3-5" style text of requestSubstitutionList / SubstitutionList.
  std::string getStringSubRequest() const;
  std::string getStringSubRecap() const;

  bool operator==(const TMatchTeam&) const = default;
};

struct TRVBenchRequest {
  bool sub_request = false;
  bool to_request = false;
  bool vc_request = false;
  std::string to_request_text;
  std::string vc_request_text;
  std::string sub_request_text;
  std::int32_t prg_vc_request = 0;
  double time_vc_request = 0;  // milliseconds since 1970-01-01
  // The team (1 or 2) that made each request, from the bench's side when it arrived; 0 when
  // not known. A request keeps its team when the teams change ends.
  std::int32_t to_request_team = 0;
  std::int32_t sub_request_team = 0;
  std::int32_t vc_request_team = 0;

  // Clears flags, texts, teams and prg_vc_request; time_vc_request keeps its value.
  void clearAllRequest();

  bool operator==(const TRVBenchRequest&) const = default;
};

struct TSettings {
  std::string IPADDressServer1;
  std::string PortServer1;
  std::string IPADDressServer2;
  std::string PortServer2;
  std::int32_t Active_Server = 0;
  bool Show_SelAppType = true;
  std::int32_t App_Active = -1;
  std::int32_t Team_Position = 0;
  std::string SetInCorso;
  std::string ScoreSX;
  std::string ScoreDX;
  std::int32_t Referee_ConnectionType = 0;
  bool Connected_SX = false;
  bool Connected_DX = false;
  bool Campo_Invertito = false;
  bool Loc_Campo_Invertito = false;
  bool Is_HomeTeam = false;
  std::string Team_Password;
  std::string Password_Edited_Server1;
  std::string Password_Edited_Server2;
  bool PasswordInserita = false;
  std::string ActiveFunctionality;
  std::string Language;
  std::int32_t MinNationalWithoutLibero = 0;
  std::int32_t MinNationalWithLiberoNational = 0;
  bool SepareNationanlity_Liberi = false;
  std::string DeviceID;
  bool ForeignOnlyOnCourt = false;
  bool StartingSix_Enabled = false;
  std::string StartingSix;
  bool ApplyForeignRules = false;

  bool operator==(const TSettings&) const = default;
};

TMatchTeam newMatchTeam();
TMatchPlayer newPlayer(const std::string& number);
TSubstitution newSubstitution();
TRVBenchRequest NewRequest();
