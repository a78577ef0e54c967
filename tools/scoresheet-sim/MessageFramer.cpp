/*
 * Keeps the received bytes in one string. FStart marks the message being framed and FScan the
 * first byte not yet looked at; Next cuts a message at each fifth TAB. Feed compacts the string
 * once the consumed bytes make up at least half of it.
 */
#include "MessageFramer.h"

bool TMessageFramer::Feed(std::string_view bytes) {
  if (FStart > 0 && FStart * 2 >= FBuffer.size()) {
    FBuffer.erase(0, FStart);
    FScan -= FStart;
    FStart = 0;
  }
  FBuffer.append(bytes);
  // Complete messages do not count against the cap, only the unfinished tail does.
  std::size_t start = FStart;
  std::size_t scan = FScan;
  int tabs = FTabs;
  // This scan works on copies of the offsets, so Next still finds these messages. It only measures
  // the unfinished tail.
  for (; scan < FBuffer.size(); ++scan) {
    if (FBuffer[scan] == '\t' && ++tabs == 5) {
      start = scan + 1;
      tabs = 0;
    }
  }
  return FBuffer.size() - start <= FMaxPending;
}

bool TMessageFramer::Next(std::string& message) {
  for (; FScan < FBuffer.size(); ++FScan) {
    if (FBuffer[FScan] != '\t' || ++FTabs < 5) continue;
    message.assign(FBuffer, FStart, FScan + 1 - FStart);
    ++FScan;
    FStart = FScan;
    FTabs = 0;
    return true;
  }
  return false;
}
