/*
 * Decodes text sent as hexadecimal UTF-16 code units into UTF-8. DecodeHexUnicode checks the
 * marker and width and collects the code units; Utf16ToUtf8 pairs surrogates and passes each code
 * point to AppendUtf8. Text without the marker passes through unchanged.
 */
#include "model/HexText.h"

#include <cstdint>
#include <vector>

#include "model/FieldText.h"
#include "model/RVMessage.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One to four bytes by size of the code point: U+00E9 gives C3 A9.
void AppendUtf8(std::string& out, std::uint32_t codePoint) {
  if (codePoint < 0x80) {
    out += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    out += static_cast<char>(0xC0 | (codePoint >> 6));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    out += static_cast<char>(0xE0 | (codePoint >> 12));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (codePoint >> 18));
    out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
}

std::string Utf16ToUtf8(const std::vector<std::uint16_t>& units) {
  constexpr std::uint32_t kReplacement = 0xFFFD;
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::uint32_t unit = units[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
        const std::uint32_t low = units[i + 1];
        // Example: D83D followed by DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
        ++i;
      } else {
        AppendUtf8(out, kReplacement);
      }
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      AppendUtf8(out, kReplacement);
    } else {
      AppendUtf8(out, unit);
    }
  }
  return out;
}

}  // namespace

std::string DecodeHexUnicode(const std::string& text) {
  // A character outside 7-bit ASCII reads as "?", so lengths count characters, not bytes.
  bool ascii = true;
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      ascii = false;
      break;
    }
  }
  // For pure ASCII no wire form is built and coded refers to text itself.
  const std::string wire = ascii ? std::string() : WireText(text);
  const std::string& coded = ascii ? text : wire;

  // U+000F is blank for Trim, so a text holding only the marker also comes back unchanged.
  if (Trim(coded).empty() || coded[0] != '\x0F' || coded.size() % 2 != 0) return text;

  std::size_t width = 2;
  // A non-digit in the second place is skipped all the same: groups always start after two
  // characters.
  if (coded.size() > 1 && coded[1] >= '0' && coded[1] <= '9') {
    width = static_cast<std::size_t>(coded[1] - '0');
    if (width == 0) throw THexDecodeError("Hex-coded text with width 0");
  }

  // Characters after the last full group are ignored. Example: marker, "4", "00410042" is ten
  // characters, two groups, units 0041 and 0042, result "AB".
  const std::size_t groups = (coded.size() - 2) / width;
  std::vector<std::uint16_t> units;
  units.reserve(groups);
  for (std::size_t c = 0; c < groups; ++c) {
    const std::size_t start = width * c + 2;
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < width; ++k) {
      const int digit = HexValue(coded[start + k]);
      if (digit < 0) {
        throw THexDecodeError("'" + coded.substr(start, width) +
                              "' is not a valid hexadecimal value");
      }
      value = value * 16 + static_cast<std::uint32_t>(digit);
      // Testing after each digit stops the value long before it could pass 32 bits, whatever the
      // width.
      if (value > 0xFFFF) {
        throw THexDecodeError("'" + coded.substr(start, width) +
                              "' is not a UTF-16 code unit");
      }
    }
    units.push_back(static_cast<std::uint16_t>(value));
  }
  return Utf16ToUtf8(units);
}
