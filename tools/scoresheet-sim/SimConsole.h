#pragma once
// Timestamped trace of everything the server sends and receives, one flushed line each.

#include <mutex>
#include <ostream>
#include <string>

class TSimConsole {
 public:
  explicit TSimConsole(std::ostream& out) : FOut(out) {}

  // A line without timestamp (the LISTENING line).
  void Plain(const std::string& text);
  void Sent(int clientId, const std::string& line);
  void Received(int clientId, const std::string& message);
  void Note(const std::string& text);

 private:
  void Write(const std::string& text);

  std::ostream& FOut;
  std::mutex FLock;
};

// Control characters shown as \t, \v, \n, \xHH so that a trace line stays one line.
std::string VisibleText(const std::string& text);
