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
  std::optional<std::string> Language;  // SET_LANGUAGE only when given
  std::string UploadDir = ".";
  int PaceMs = 2500;                // time between two steps of the demo match
  int SpeedTestEveryMs = 60000;     // GET_TESTSPEEDCONNECTION to every client; 0 = never
  std::string ScenarioFile;         // empty = play the demo match
  std::uint64_t MaxUploadBytes = 256ull * 1024 * 1024;
  std::size_t MaxClientBuffer = 64 * 1024;  // bytes without a complete message
  bool ShowHelp = false;
};

// Parses argv[1..]. Returns false and fills error on an unknown option or a bad value.
bool ParseSimOptions(const std::vector<std::string>& args, TSimOptions& options,
                     std::string& error);

// The --help text, scenario file format included.
std::string SimUsageText();
