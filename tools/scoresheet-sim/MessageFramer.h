#pragma once
// Cuts a client's byte stream into messages: a message is five fields, each followed by a TAB,
// with no line terminator, split across reads in any way.

#include <cstddef>
#include <string>
#include <string_view>

class TMessageFramer {
 public:
  explicit TMessageFramer(std::size_t maxPending) : FMaxPending(maxPending) {}

  // Appends received bytes. Returns false when the bytes not yet forming a message exceed the
  // cap: the client sends something that is no message and should be dropped.
  bool Feed(std::string_view bytes);

  // Takes the next complete message (its five TABs included); false when there is none.
  bool Next(std::string& message);

  std::size_t Pending() const { return FBuffer.size() - FStart; }

 private:
  std::string FBuffer;
  std::size_t FStart = 0;    // first byte of the message being framed
  std::size_t FScan = 0;     // first byte not yet looked at
  int FTabs = 0;             // TABs seen since FStart
  std::size_t FMaxPending;
};
