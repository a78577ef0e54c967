#pragma once
// Text carried as hexadecimal UTF-16 code units, marked by a leading U+000F.

#include <stdexcept>
#include <string>

class THexDecodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes U+000F, width digit w (2 when not a digit), then groups of w hexadecimal digits,
// each a UTF-16 code unit. Returns UTF-8; proper surrogate pairs combine, a lone surrogate
// becomes U+FFFD. A text that is empty, blank, unmarked or of odd length comes back unchanged;
// a character outside 7-bit ASCII counts as one "?", as it would on the wire.
// Throws THexDecodeError on a width digit 0, a group that is no hexadecimal number, or a group
// above FFFF (no UTF-16 code unit).
std::string DecodeHexUnicode(const std::string& text);
