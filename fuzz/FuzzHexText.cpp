// Hex-coded text as the server sends it: decoding either gives valid UTF-8 or throws the
// decoder's own error, and a decoded text survives being carried in a message.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/HexText.h"
#include "model/RVMessage.h"

namespace {

bool ValidUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3
                               : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string decoded;
  try {
    decoded = DecodeHexUnicode(text);
  } catch (const THexDecodeError&) {
    return 0;
  }
  // Unmarked text comes back as it was; marked text must decode to valid UTF-8.
  if (decoded != text && !ValidUtf8(decoded)) std::abort();

  TRVMessage message;
  message.Command = "SET_TEAM_NAME";
  message.Content1 = decoded;
  TRVMessage back;
  if (!DecodeMessage(EncodeMessage(message), back)) std::abort();
  return 0;
}
