/*
 * Small readers for text fields: splitting, trimming, and reading Booleans and numbers in several
 * spellings. GeneralBoolean and ReadInteger check the shape of the text with the two private
 * helpers before any conversion through std::from_chars.
 */
#include "model/FieldText.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// lowerWord must already be lowercase; only ASCII letters of text are folded.
bool EqualsNoCase(std::string_view text, std::string_view lowerWord) {
  if (text.size() != lowerWord.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lowerWord[i]) return false;
  }
  return true;
}

// Optional sign followed by at least one digit, nothing else.
bool IsDecimalInteger(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> SplitKeepEmpty(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    if (end == std::string::npos) {
      // When the text ends with the separator, start equals its size and this adds the trailing
      // empty piece.
      pieces.emplace_back(text, start);
      return pieces;
    }
    pieces.emplace_back(text, start, end - start);
    start = end + 1;
  }
}

std::string DropTrailingSemicolon(const std::string& text) {
  if (!text.empty() && text.back() == ';') return text.substr(0, text.size() - 1);
  return text;
}

bool IsTrueMinusOne(const std::string& text) { return text == "-1"; }

bool IsTrueText(const std::string& text) { return text == "true"; }

bool IsTrueS(const std::string& text) { return text == "S" || text == "s"; }

bool GeneralBoolean(const std::string& text, bool defaultValue) {
  if (EqualsNoCase(text, "true")) return true;
  if (EqualsNoCase(text, "false")) return false;
  // Testing digits before converting keeps digit strings of any length working: "000" is false,
  // "0010" true.
  if (IsDecimalInteger(text)) {
    // Any length of digits: only whether one of them is not zero matters.
    return text.find_first_of("123456789") != std::string::npos;
  }
  double number = 0;
  // Catches decimals and exponents such as "0.0" or "1e3"; text with surrounding blanks fails,
  // since from_chars skips none, and gives defaultValue.
  if (TryReadNumber(text, number)) return number != 0;
  return defaultValue;
}

std::int32_t ReadInteger(const std::string& text, std::int32_t defaultValue) {
  if (!IsDecimalInteger(text)) return defaultValue;
  std::string_view digits(text);
  // std::from_chars takes "-" but not "+", so "+" is dropped here; a value beyond 32 bits makes
  // from_chars report an error.
  if (digits.front() == '+') digits.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return defaultValue;
  return value;
}

bool TryReadNumber(const std::string& text, double& value) {
  const char* first = text.data();
  const char* last = text.data() + text.size();
  if (first != last && *first == '+') {
    ++first;
    // Without this test "+-5" would reach from_chars as "-5" and be read.
    if (first != last && *first == '-') return false;
  }
  if (first == last) return false;
  double number = 0;
  const auto [end, error] = std::from_chars(first, last, number, std::chars_format::general);
  // from_chars accepts "inf" and "nan", so the finiteness test is what rejects them; "1.5x" fails
  // because end stops short.
  if (error != std::errc() || end != last || !std::isfinite(number)) return false;
  value = number;
  return true;
}

std::string Trim(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return text.substr(first, last - first);
}
