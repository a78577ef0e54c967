#pragma once
// Command-line options of the substitute score-sheet server.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TSimOptions {
  std::uint16_t Port = 50120;       // 0 = any free port
  std::uint16_t LogPort = 50121;    // 0 = any free port
  std::string Password = "1234";    // team password sent with SET_PASSWORD
  int ServerVersion = 50;
  std::string Functionality = "BENCH REFEREE";
  std::optional<std::string> Language;  // SET_LANGUAGE only when given: "0", "1" or "16"
  std::string UploadDir = ".";
  int PaceMs = 6000;                // time between two steps of the demo match
  int LineUpWaitMs = 60000;         // the demo's longest wait between sets for the benches'
                                    // line-ups; 0 = no wait
  int SpeedTestEveryMs = 60000;     // GET_TESTSPEEDCONNECTION to every client; 0 = never
  std::string ScenarioFile;         // empty = play the demo match
  std::uint64_t MaxUploadBytes = 256ull * 1024 * 1024;
  std::size_t MaxClientBuffer = 64 * 1024;  // bytes without a complete message
  std::size_t MaxQueuedBytes = 4 * 1024 * 1024;  // unsent bytes before a client is dropped
  bool Acknowledge = true;          // ACK_* for requests (false: the client shows "not sent")
  bool StartingSix = false;         // ENABLE_STARTINGSIX with the match state
  std::string Reasons = "unicode";  // challenge reasons: "unicode", "plain" or "none"
  bool MsgPrefix = false;           // every line starts with "<MSG>"
  bool CrLf = false;                // lines end with CR LF
  bool CommaDayCount = false;       // day counts written with "," as decimal separator
  int TimeOutMs = 30000;            // a bench's time-out; 0 = until "timeout end"
  int ChallengeExpiryMs = 20000;    // wait for a challenge's reason; 0 = until a command
  int ChallengeReviewMs = 5000;     // video check of a challenge; 0 = until "challenge end"
  bool Commands = false;            // read commands from standard input
  std::optional<std::uint32_t> FaultSeed;  // the demo's random link faults; none when empty
  int FaultGapMinMs = 30000;        // time between two random faults, drawn in this range
  int FaultGapMaxMs = 90000;
  bool ShowHelp = false;
};

// The interface-language codes the client understands: "0" Italian, "1" English, "16" Chinese.
bool IsClientLanguageCode(const std::string& code);

// Parses argv[1..]. Returns false and fills error on an unknown option or a bad value.
bool ParseSimOptions(const std::vector<std::string>& args, TSimOptions& options,
                     std::string& error);

// The --help text, scenario file format included.
std::string SimUsageText();
