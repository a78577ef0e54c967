#pragma once
// The application log: one plain-text file beside the program, one line per event, written
// by every thread through WriteLog.

#include <cstdint>
#include <mutex>
#include <string>

enum TLogCategory : std::uint8_t {
  lcTablet,
  lcError,
  lcConnection,
  lcMatch,
  lcReceived,
  lcSent,
  lcUser,
};

// The folder that holds Application.log and Application.bak. Set once at start-up, before
// any other thread exists.
extern std::string LogPath;

// Serialises the whole of WriteLog (size check, rotation, open, write, close).
extern std::mutex LogLock;

// Appends one line to Application.log; never throws, callable from any thread.
// The message "-999" opens a new run's part of the file instead of being written as such.
void WriteLog(const std::string& message, TLogCategory category = lcTablet);
