// The substitute server's message framing: bytes fed in pieces of any size give messages of
// exactly five TABs, never more unfinished bytes than the cap, and the same messages as the
// whole stream framed at once.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "MessageFramer.h"

namespace {

constexpr std::size_t kCap = 4096;

// Feeds the bytes in pieces of the given size; stops where the framer refuses them.
std::vector<std::string> Frame(std::string_view bytes, std::size_t piece, std::size_t cap) {
  TMessageFramer framer(cap);
  std::vector<std::string> messages;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    if (!framer.Feed(bytes.substr(at, piece))) break;
    std::string message;
    while (framer.Next(message)) {
      std::size_t tabs = 0;
      for (const char c : message) tabs += c == '\t';
      if (tabs != 5 || message.back() != '\t') std::abort();
      messages.push_back(message);
    }
    // What is left is the unfinished tail, which the cap bounds.
    if (framer.Pending() > cap) std::abort();
  }
  return messages;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the second piece size; the rest is the stream.
  const std::size_t piece = 1 + data[0] % 16;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::vector<std::string> whole = Frame(bytes, bytes.size() + 1, bytes.size() + 1);
  const std::vector<std::string> pieces = Frame(bytes, piece, kCap);
  // Cut into pieces under the cap, the stream may be refused sooner, never framed otherwise.
  if (pieces.size() > whole.size()) std::abort();
  for (std::size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i] != whole[i]) std::abort();
  return 0;
}
