#pragma once
// Scenario files: a script of timed sends and awaited messages, one step per line (the format
// is described in the --help text).

#include <optional>
#include <string>
#include <vector>

#include "ServerCommand.h"

struct TScenarioStep {
  enum class TKind { Send, Expect, Client, Upload, Wait, Logs, State, Auto, Close, Exit, Command };

  TKind Kind = TKind::Wait;
  int LineNumber = 0;
  int Ms = 0;                      // delay of send, time-out of expect/client/upload, wait
  std::string To;                  // send, logs, state, close: all, G, 6, 7, 8, last
  std::string Line;                // send: the line without its line feed
  std::string Command;             // expect
  std::optional<std::string> Content1, Content2;  // expect; empty optional = any
  int Count = 1;                   // client
  std::string Name;                // upload: stored file name, empty = any
  std::string What;                // auto: greet, state, pong, ack, forward, speedtest, all
  bool On = true;                  // auto
  int ExitCode = 0;                // exit
  TServerCommand Named;            // a named command of the scorer
};

// Parses a whole scenario. On a bad line returns false with error naming the line.
bool ParseScenario(const std::string& text, std::vector<TScenarioStep>& steps,
                   std::string& error);

// Parses one line (a step, a named command, a comment or nothing) and appends its step.
// On a bad line returns false with error saying why.
bool ParseScenarioLine(const std::string& line, int lineNumber, std::vector<TScenarioStep>& steps,
                       std::string& error);

// Replaces \t, \v, \n, \\ and \xHH by the characters they stand for; other text is kept.
std::string UnescapeScenarioText(const std::string& text);
