#pragma once
// The substitutions done in the set, as the server lists them in Substitution_recap:
// ";"-separated items, each the entering number, "-", the leaving number ("12-7;3-5").

#include <string>
#include <vector>

struct TRecapItem {
  std::string In;   // entering number, trimmed
  std::string Out;  // leaving number, trimmed
  bool HasDash = false;  // an item without "-" names no pair and matches nothing
};

// The items in recap order. Blank items (";;", a trailing ";") are not items: the server's
// lists never hold them, so a recap that does is logged once and read without them.
std::vector<TRecapItem> RecapItems(const std::string& recap);

// How many substitutions the recap lists.
int RecapCount(const std::string& recap);

// The items as the recap's cells show them: one text per item ("12-7", or the lone number of
// an item without "-"), joined by ";", so the n-th text is drawn in the n-th filled cell.
std::string RecapCells(const std::vector<TRecapItem>& items);
