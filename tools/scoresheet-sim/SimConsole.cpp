/*
 * Writes the server's trace to one stream. Sent, Received and Note add a client or note marker,
 * escape the text with VisibleText and go through Write, which puts local time to the millisecond
 * in front; Plain writes without a timestamp. Each line is written and flushed under one mutex, so
 * lines from several threads never mix.
 */
#include "SimConsole.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

std::string Timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The epoch milliseconds modulo 1000 give the fraction of the current second, which to_time_t
  // drops.
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
      1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", local.tm_hour, local.tm_min,
                local.tm_sec, static_cast<int>(millis));
  return text;
}

}  // namespace

std::string VisibleText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c == '\t') {
      out += "\\t";
    } else if (c == '\v') {
      out += "\\v";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      // The backslash is doubled so that an escape in the trace cannot be taken for a real
      // backslash of the text; bytes from 0x80 up pass unchanged, so UTF-8 stays readable.
      out += "\\\\";
    } else if (c < 0x20 || c == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

void TSimConsole::Plain(const std::string& text) {
  std::lock_guard lock(FLock);
  FOut << text << '\n';
  FOut.flush();
}

void TSimConsole::Sent(int clientId, const std::string& line) {
  Write("[#" + std::to_string(clientId) + "] >> " + VisibleText(line));
}

void TSimConsole::Received(int clientId, const std::string& message) {
  Write("[#" + std::to_string(clientId) + "] << " + VisibleText(message));
}

void TSimConsole::Note(const std::string& text) { Write("-- " + text); }

void TSimConsole::Write(const std::string& text) {
  std::lock_guard lock(FLock);
  FOut << Timestamp() << ' ' << text << '\n';
  FOut.flush();
}
