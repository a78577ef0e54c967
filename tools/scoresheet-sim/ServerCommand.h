#pragma once
// Named commands of the scorer, as scenario steps and on standard input ("status 7",
// "challenge expire 8", "match end", ...). The list with their meaning is in the --help text.

#include <string>
#include <vector>

class TSimServer;

struct TServerCommand {
  enum class TKind {
    Status, SetStart, SetEnd, Point, SidesSwitch, CountdownStart, CountdownStop, TimeOut,
    TimeOutEnd, ChallengeExpire, ChallengeCancel, ChallengeEnd, Ack, MatchEnd, MatchNew,
    StartingSixEnable, ClearCache, Hide, Reasons, Form, Demo, Substitution, LinkStall, LinkDrop,
    LinkLatency, LinkChop, ServerRestart, Faults
  };

  // The longest time a fault command takes (stall, latency, restart), in milliseconds.
  static constexpr int MaxFaultMs = 600000;

  TKind Kind = TKind::Status;
  std::string Argument;  // status code, seconds, team, bench, recipient, form name, ...
  std::string Value;     // status information, form value, on/off of a link fault
  int Ms = 0;            // time of a link fault or of a restart
  std::vector<std::string> Words;  // the words after the keyword
  std::string Text;      // the command as written, for the trace
};

// Reads the command named by keyword with the words that follow it. Returns false when keyword
// names no command (error empty) or when its words are wrong (error says why).
bool ParseServerCommand(const std::string& keyword, const std::vector<std::string>& words,
                        TServerCommand& command, std::string& error);

// Carries the command out on the server's thread; what it did, or why it did nothing, goes to
// the trace.
void RunServerCommand(TSimServer& server, const TServerCommand& command);
