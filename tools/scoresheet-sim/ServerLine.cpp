/*
 * Builds the text of server lines: ServerLine gives the plain TAB-separated line, WireLine then
 * adds the "<MSG>" prefix and CR LF when the wire form asks for them, and HexCodedText and
 * DayCountText format field contents.
 */
#include "ServerLine.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "model/DayCount.h"

std::string ServerLine(const std::string& source, const std::string& destination,
                       const std::string& command, const std::string& content1,
                       const std::string& content2, const std::string& content3) {
  // C1 and C2 are always written, even when empty: ServerLine("1", "7", "PONG") gives
  // "1\t7\tPONG\t\t\n".
  std::string line = source + '\t' + destination + '\t' + command + '\t' + content1 + '\t' +
                     content2;
  if (!content3.empty()) line += '\t' + content3;
  line += '\n';
  return line;
}

namespace {

std::vector<char32_t> CodePoints(const std::string& utf8) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte decides the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three,
    // 11110xxx four; a stray continuation byte or 0xF8 and above gives -1.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2
                : (lead >> 3) == 0x1E ? 3 : -1;
    char32_t point = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F
                                                                                 : lead & 0x07;
    // A missing or wrong continuation byte makes the sequence invalid; then U+FFFD is added and
    // only one byte is skipped, so "\xC3A" gives U+FFFD and then "A".
    bool valid = extra >= 0 && i + extra < utf8.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      point = (point << 6) | (next & 0x3F);
    }
    if (!valid || point > 0x10FFFF) {
      points.push_back(0xFFFD);
      ++i;
    } else {
      points.push_back(point);
      i += extra + 1;
    }
  }
  return points;
}

}  // namespace

std::string HexCodedText(const std::string& utf8) {
  std::string out = "\x0F" "4";
  char group[8];
  auto addUnit = [&](unsigned unit) {
    std::snprintf(group, sizeof group, "%04X", unit & 0xFFFF);
    out += group;
  };
  for (char32_t point : CodePoints(utf8)) {
    // Above U+FFFF a code point becomes a surrogate pair: U+1F600 minus 0x10000 is 0xF600, giving
    // the groups D83D and DE00, while "ü" gives the single group 00FC.
    if (point >= 0x10000) {
      point -= 0x10000;
      addUnit(0xD800 + (point >> 10));
      addUnit(0xDC00 + (point & 0x3FF));
    } else {
      addUnit(point);
    }
  }
  return out;
}

std::string WireLine(const TWireForm& form, const std::string& line) {
  std::string out;
  // The six extra bytes cover the five of "<MSG>" and the added CR.
  out.reserve(line.size() + 6);
  if (form.MsgPrefix) out.append("<MSG>");
  out.append(line);
  // Only a final line feed becomes CR LF; a line without one is left as it is.
  if (form.CrLf && !out.empty() && out.back() == '\n') {
    out.pop_back();
    out.append("\r\n");
  }
  return out;
}

std::string DayCountText(double dayCount, bool comma) {
  std::string text = FormatDayCount(dayCount);
  if (comma)
    for (char& c : text)
      if (c == '.') c = ',';
  return text;
}
