#pragma once
// One message exchanged with the score-sheet server and its line form:
// fields separated by TAB, every character 7-bit ASCII.

#include <string>

struct TRVMessage {
  bool Correct = false;
  std::string OriginalSource;
  std::string Source;
  std::string Destination;
  std::string Command;
  std::string Content1;
  std::string Content2;
  std::string Content3;  // received only, never sent
};

// Source TAB Destination TAB Command TAB Content1 TAB Content2 TAB, with every character
// outside 7-bit ASCII written as "?" (one per UTF-8 code point, one per invalid byte). A TAB,
// CR or LF inside a field is written as a space so that it cannot split fields or lines.
// No line terminator.
std::string EncodeMessage(const TRVMessage& message);

// Fills message from one received line (without its line feed). Command and the contents are
// emptied first; Source and Destination change only when the line has those fields. A leading
// "<MSG>" is dropped, and every byte outside 7-bit ASCII reads as "?". Returns true when the
// line has more than three fields. Fields beyond the sixth are ignored.
bool DecodeMessage(const std::string& line, TRVMessage& message);

// The request word that asks the server again for the state a broken line carried; empty when
// the line names none of the known state commands.
std::string ReRequestWord(const std::string& brokenLine);

// The re-request message for a word from ReRequestWord: Source "3", empty Destination.
TRVMessage ReRequestMessage(const std::string& word);

// The encoded keep-alive request of a client of the given type, stamped with the current
// local time as a day count.
std::string KeepAliveMessage(const std::string& clientType);

// The text as it travels on the wire: every non-ASCII UTF-8 code point becomes "?".
std::string WireText(const std::string& utf8);
