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
