#pragma once
// Reading the fields inside message contents.

#include <cstdint>
#include <string>
#include <vector>

// Splits at every separator keeping empty pieces; "a;;b" gives three pieces, "a;" two, and the
// empty text none.
std::vector<std::string> SplitKeepEmpty(const std::string& text, char separator);

// Removes one ";" at the end of the text, if there is one.
std::string DropTrailingSemicolon(const std::string& text);

// Field spellings of a Boolean: "-1"; "true"; "S" or "s". Anything else is false.
bool IsTrueMinusOne(const std::string& text);
bool IsTrueText(const std::string& text);
bool IsTrueS(const std::string& text);

// Any non-zero number and "true" (any case) are true, zero and "false" (any case) false,
// anything else gives defaultValue.
bool GeneralBoolean(const std::string& text, bool defaultValue);

// A decimal integer text (optional sign, digits only) within the 32-bit range; anything else,
// including out-of-range numbers, gives defaultValue.
std::int32_t ReadInteger(const std::string& text, std::int32_t defaultValue);

// A finite decimal number with "." as separator, optional sign and exponent; false for anything
// else (including hexadecimal, "inf", "nan" and numbers beyond double range).
bool TryReadNumber(const std::string& text, double& value);

// Removes blanks and control characters (<= U+0020) from both ends.
std::string Trim(const std::string& text);
