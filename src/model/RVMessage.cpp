/*
 * Converts TRVMessage values to and from the server's TAB-separated line form, and builds the few
 * fixed messages the client sends on its own. Outgoing text goes through AppendWireText. It keeps
 * ASCII runs as they are, uses Utf8SequenceLength to turn each non-ASCII code point into one "?",
 * and inside fields turns TAB, CR and LF into spaces. DecodeMessage splits a received line at TABs
 * into at most six fields with no UTF-8 handling, so each high byte becomes its own "?".
 * ReRequestWord and ReRequestMessage are used together to ask again for the state a broken line
 * carried.
 */
#include "model/RVMessage.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <utility>

#include "model/DayCount.h"

namespace {

constexpr char kTab = '\t';
constexpr std::string_view kMessagePrefix = "<MSG>";

// Length of the UTF-8 sequence that starts at text[i], or 0 when the bytes there are no valid
// sequence (a stray continuation byte, a truncated or overlong sequence).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i) {
  // The caller must pass i < text.size(). Lead bytes 0xC0 and 0xC1 fall to the else branch, since
  // they could only start overlong two-byte forms. Worked example: E2 82 AC gives 0x2, then 0x82,
  // then 0x20AC, which is at least 0x800, so the result is 3.
  const auto lead = static_cast<unsigned char>(text[i]);
  std::size_t length = 0;
  std::uint32_t minimum = 0;
  std::uint32_t codePoint = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    minimum = 0x80;
    codePoint = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    minimum = 0x800;
    codePoint = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    minimum = 0x10000;
    codePoint = lead & 0x07;
  } else {
    return 0;
  }
  // Fewer bytes left than the lead byte promises means a truncated sequence. With i < size this
  // subtraction cannot wrap.
  if (text.size() - i < length) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  // A value below the minimum for its length is overlong; for example, E0 80 80 decodes to 0,
  // which is below 0x800. F4 90 80 80 decodes to 0x110000 and fails the upper bound.
  if (codePoint < minimum || codePoint > 0x10FFFF) return 0;
  // UTF-16 surrogate values are not valid code points in UTF-8.
  if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
  return length;
}

// Appends text with every non-ASCII code point as "?". Inside a message field, TAB, CR and LF
// would split the field or the line on the server's side, so they travel as spaces.
void AppendWireText(std::string& out, std::string_view text, bool insideField) {
  const auto needsCare = [insideField](char c) {
    return static_cast<unsigned char>(c) >= 0x80 ||
           (insideField && (c == '\t' || c == '\n' || c == '\r'));
  };
  // Copies each maximal run of plain bytes with one append, then handles the single byte or
  // sequence that stopped the run.
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t run = i;
    while (run < text.size() && !needsCare(text[run])) ++run;
    out.append(text.data() + i, run - i);
    i = run;
    if (i == text.size()) break;
    // A byte below 0x80 that stopped the run can only be TAB, LF or CR inside a field.
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      out += ' ';
      ++i;
    } else {
      const std::size_t length = Utf8SequenceLength(text, i);
      out += '?';
      // An invalid byte uses up one byte and gives one "?", so C3 28 becomes "?(" and the "(" is
      // kept by the next run.
      i += length == 0 ? 1 : length;
    }
  }
}

// Every field, the last included, ends with a TAB, so an encoded message always ends in a TAB.
void AppendField(std::string& out, std::string_view field) {
  AppendWireText(out, field, true);
  out += kTab;
}

}  // namespace

// insideField is false, so TAB, CR and LF pass through unchanged here.
std::string WireText(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  AppendWireText(out, utf8, false);
  return out;
}

std::string EncodeMessage(const TRVMessage& message) {
  std::string out;
  // The +5 covers the five TABs. Replacement never lengthens text, since a sequence shrinks to one
  // "?" and a control byte becomes one space, so this reserve is always enough.
  out.reserve(message.Source.size() + message.Destination.size() + message.Command.size() +
              message.Content1.size() + message.Content2.size() + 5);
  AppendField(out, message.Source);
  AppendField(out, message.Destination);
  AppendField(out, message.Command);
  AppendField(out, message.Content1);
  AppendField(out, message.Content2);
  return out;
}

bool DecodeMessage(const std::string& line, TRVMessage& message) {
  message.Command.clear();
  message.Content1.clear();
  message.Content2.clear();
  message.Content3.clear();
  // An empty line returns false, but the four later fields are still emptied.
  if (line.empty()) return false;

  const std::array<std::string*, 6> targets = {&message.Source,   &message.Destination,
                                               &message.Command,  &message.Content1,
                                               &message.Content2, &message.Content3};
  const std::string_view text(line);
  std::size_t fields = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(kTab, start);
    std::string_view field =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // The prefix is looked for only in the first field.
    if (fields == 0 && field.find(kMessagePrefix) != std::string_view::npos) {
      field.remove_prefix(kMessagePrefix.size());
    }
    std::string& target = *targets[fields];
    target.assign(field);
    // Bytes are read as ASCII: anything above 7 bits reads as "?".
    for (char& c : target) {
      if (static_cast<unsigned char>(c) >= 0x80) c = '?';
    }
    ++fields;
    // Fields after the sixth are ignored; the line is valid by then.
    if (end == std::string_view::npos || fields == targets.size()) break;
    start = end + 1;
  }
  // "1\t2\tCMD" has three fields and fails. "1\t2\tCMD\t" has a fourth, empty, field and passes,
  // so a line in EncodeMessage's own form decodes as valid.
  return fields > 3;
}

std::string ReRequestWord(const std::string& brokenLine) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 9> kWords = {{
      {"SET_MATCHSTATUS", "GET_MATCHSTATUS"},
      {"SET_SUB_STATUS", "GET_SUB_STATUS"},
      {"SET_TO_STATUS", "GET_TO_STATUS"},
      {"SET_VC_STATUS", "GET_VC_STATUS"},
      {"SET_LUP_ROSTER", "GET_LUP_ROSTER"},
      {"SET_TEAM_LIST", "GET_LUP_ROSTER"},
      {"SET_TEAMS_NAMES", "GET_TEAM_NAME"},
      {"SET_TEAM_NAME", "GET_TEAM_NAME"},
      {"SET_ACTIVE_BUTTONS", "SET_ACTIVE_BUTTONS"},
  }};
  std::string_view word;
  // Each entry is tested as a substring anywhere in the line and the last match wins. For example,
  // a line holding both SET_LUP_ROSTER and SET_TEAM_LIST gives the later entry's word.
  for (const auto& [found, request] : kWords) {
    if (brokenLine.find(found) != std::string::npos) word = request;
  }
  // When nothing matched, word is still empty and so is the result.
  return std::string(word);
}

TRVMessage ReRequestMessage(const std::string& word) {
  TRVMessage message;
  message.Source = "3";
  message.Command = word;
  return message;
}

std::string KeepAliveMessage(const std::string& clientType) {
  TRVMessage message;
  message.Source = clientType;
  message.Destination = "4";
  message.Command = "PING_TCP";
  message.Content1 = "PING_REQUEST";
  message.Content2 = FormatDayCount(DayCountNow());
  return EncodeMessage(message);
}
