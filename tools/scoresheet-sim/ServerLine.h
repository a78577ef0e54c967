#pragma once
// Lines the server sends: TAB-separated fields ending with a line feed.

#include <string>

// Source TAB Destination TAB Command TAB C1 TAB C2 [TAB C3] LF; C3 only when not empty.
std::string ServerLine(const std::string& source, const std::string& destination,
                       const std::string& command, const std::string& content1 = {},
                       const std::string& content2 = {}, const std::string& content3 = {});

// UTF-8 text in the hex-coded form: U+000F, the width digit 4, then one group of four
// hexadecimal digits per UTF-16 code unit. Invalid UTF-8 bytes become U+FFFD.
std::string HexCodedText(const std::string& utf8);

// How lines leave the server: the forms the client must read besides the plain one.
struct TWireForm {
  bool MsgPrefix = false;  // "<MSG>" before the first field
  bool CrLf = false;       // CR LF at the end instead of LF
  bool CommaDayCount = false;  // day counts with "," as decimal separator
};

// line (ending with a line feed) in the given form.
std::string WireLine(const TWireForm& form, const std::string& line);

// A day count in the program's number format, with "," instead of "." when asked.
std::string DayCountText(double dayCount, bool comma);
