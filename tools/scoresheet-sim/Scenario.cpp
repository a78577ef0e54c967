/*
 * Parses scenario text into TScenarioStep values, one line at a time. NextWord splits a line into
 * words separated by blanks. The first word picks the kind of step, and the words after it are
 * checked for that kind; send keeps the rest of the line as its text. A first word that names no
 * step kind goes to ParseServerCommand as a named command. Escapes are undone only in send text
 * and in the command and contents of expect.
 */
#include "Scenario.h"

#include <charconv>
#include <sstream>

std::string UnescapeScenarioText(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end is copied as it stands.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char code = text[i + 1];
    // "\\" gives one backslash and skips the character after it, so "\\t" gives a backslash and a
    // "t", not a TAB.
    if (code == 't' || code == 'v' || code == 'n' || code == '\\') {
      out += code == 't' ? '\t' : code == 'v' ? '\v' : code == 'n' ? '\n' : '\\';
      ++i;
    } else if (code == 'x' && i + 3 < text.size()) {
      unsigned value = 0;
      const char* first = text.data() + i + 2;
      auto [ptr, ec] = std::from_chars(first, first + 2, value, 16);
      if (ec == std::errc() && ptr == first + 2) {
        out += static_cast<char>(value);
        i += 3;
      } else {
        out += text[i];
      }
    } else {
      out += text[i];
    }
  }
  return out;
}

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits off the next word; rest is what follows it with the blanks after it removed.
std::string NextWord(std::string& rest) {
  std::size_t start = 0;
  while (start < rest.size() && IsBlank(rest[start])) ++start;
  std::size_t end = start;
  while (end < rest.size() && !IsBlank(rest[end])) ++end;
  std::string word = rest.substr(start, end - start);
  while (end < rest.size() && IsBlank(rest[end])) ++end;
  rest.erase(0, end);
  return word;
}

// The whole word must be a non-negative int: "12ms", "-5" and an empty word fail, and so does a
// value that overflows.
bool ReadMs(const std::string& word, int& value) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, value);
  return !word.empty() && ec == std::errc() && ptr == end && value >= 0;
}

bool IsTarget(const std::string& to) {
  return to == "all" || to == "G" || to == "6" || to == "7" || to == "8" || to == "last";
}

}  // namespace

bool ParseScenarioLine(const std::string& line, int lineNumber, std::vector<TScenarioStep>& steps,
                       std::string& error) {
  std::string raw = line;
  // Removing a trailing CR lets files with CRLF line ends parse.
  if (!raw.empty() && raw.back() == '\r') raw.pop_back();
  std::string rest = raw;
  const std::string keyword = NextWord(rest);
  // A blank line or a line starting with "#" succeeds and appends nothing.
  if (keyword.empty() || keyword[0] == '#') return true;
  auto fail = [&](const std::string& why) {
    error = why + ": " + raw;
    return false;
  };
  TScenarioStep step;
  step.LineNumber = lineNumber;
  auto readMs = [&]() { return ReadMs(NextWord(rest), step.Ms); };
  auto readTarget = [&]() {
    step.To = NextWord(rest);
    return IsTarget(step.To);
  };
  if (keyword == "send") {
    step.Kind = TScenarioStep::TKind::Send;
    if (!readMs()) return fail("delay in milliseconds expected");
    if (!readTarget()) return fail("recipient all, G, 6, 7, 8 or last expected");
    // Blanks inside the text are kept, because NextWord removed only the blanks in front of it.
    // For example, "send 0 7 A  B" sends "A  B".
    if (rest.empty()) return fail("line to send expected");
    step.Line = UnescapeScenarioText(rest);
  } else if (keyword == "expect") {
    step.Kind = TScenarioStep::TKind::Expect;
    if (!readMs()) return fail("time-out in milliseconds expected");
    step.Command = UnescapeScenarioText(NextWord(rest));
    if (step.Command.empty()) return fail("command expected");
    // A missing word, or "*", leaves the content empty, which matches any content.
    for (auto* content : {&step.Content1, &step.Content2}) {
      const std::string word = NextWord(rest);
      if (!word.empty() && word != "*") *content = UnescapeScenarioText(word);
    }
    if (!rest.empty()) return fail("at most two contents expected");
  } else if (keyword == "client") {
    step.Kind = TScenarioStep::TKind::Client;
    if (!readMs()) return fail("time-out in milliseconds expected");
    const std::string count = NextWord(rest);
    // The count may be left out, in which case it stays 1. A count of 0 is refused.
    if (!count.empty() && (!ReadMs(count, step.Count) || step.Count < 1))
      return fail("client count expected");
  } else if (keyword == "upload") {
    step.Kind = TScenarioStep::TKind::Upload;
    if (!readMs()) return fail("time-out in milliseconds expected");
    step.Name = NextWord(rest);
  } else if (keyword == "wait") {
    step.Kind = TScenarioStep::TKind::Wait;
    if (!readMs()) return fail("milliseconds expected");
  } else if (keyword == "logs" || keyword == "state" || keyword == "close") {
    step.Kind = keyword == "logs"    ? TScenarioStep::TKind::Logs
                : keyword == "state" ? TScenarioStep::TKind::State
                                     : TScenarioStep::TKind::Close;
    if (!readTarget()) return fail("recipient all, G, 6, 7, 8 or last expected");
  } else if (keyword == "auto") {
    step.Kind = TScenarioStep::TKind::Auto;
    step.What = NextWord(rest);
    const std::string onOff = NextWord(rest);
    if (step.What != "greet" && step.What != "state" && step.What != "pong" &&
        step.What != "ack" && step.What != "forward" && step.What != "speedtest" &&
        step.What != "all")
      return fail("greet, state, pong, ack, forward, speedtest or all expected");
    if (onOff != "on" && onOff != "off") return fail("on or off expected");
    step.On = onOff == "on";
  } else if (keyword == "exit") {
    step.Kind = TScenarioStep::TKind::Exit;
    const std::string code = NextWord(rest);
    // The exit code may be left out, in which case it stays 0. It must not be negative.
    if (!code.empty() && !ReadMs(code, step.ExitCode)) return fail("exit code expected");
  } else {
    std::vector<std::string> words;
    for (std::string word = NextWord(rest); !word.empty(); word = NextWord(rest))
      words.push_back(word);
    step.Kind = TScenarioStep::TKind::Command;
    std::string why;
    // An empty why from ParseServerCommand is taken to mean the keyword is unknown.
    if (!ParseServerCommand(keyword, words, step.Named, why))
      return fail(why.empty() ? "unknown step \"" + keyword + "\"" : why);
  }
  // Send is exempt because its text was never taken out of rest.
  if (!rest.empty() && step.Kind != TScenarioStep::TKind::Send)
    return fail("unexpected text at the end");
  steps.push_back(std::move(step));
  return true;
}

// Stops at the first bad line. Steps from the lines before it stay in steps. Line numbers count
// every line from 1, blank and comment lines included.
bool ParseScenario(const std::string& text, std::vector<TScenarioStep>& steps,
                   std::string& error) {
  std::istringstream lines(text);
  std::string raw;
  int lineNumber = 0;
  while (std::getline(lines, raw)) {
    ++lineNumber;
    std::string why;
    if (!ParseScenarioLine(raw, lineNumber, steps, why)) {
      error = "scenario line " + std::to_string(lineNumber) + ": " + why;
      return false;
    }
  }
  return true;
}
