/*
 * Splits the server's recap into entering and leaving pairs, leaving out blank items, and joins
 * the pairs back into the text the cells show.
 */
#include "bench/SubstitutionRecap.h"

#include "base/Log.h"
#include "model/FieldText.h"

std::vector<TRecapItem> RecapItems(const std::string& recap) {
  std::vector<TRecapItem> items;
  bool blank = false;
  // The split keeps empty pieces so that blank items can be detected and logged.
  for (const std::string& piece : SplitKeepEmpty(recap, ';')) {
    if (Trim(piece).empty()) {
      blank = true;
      continue;
    }
    TRecapItem item;
    const std::size_t dash = piece.find('-');
    item.HasDash = dash != std::string::npos;
    // Without a dash, substr(0, npos) takes the whole piece. "5" gives In "5" and no Out; "12-7"
    // gives In "12" and Out "7".
    item.In = Trim(piece.substr(0, dash));
    item.Out = item.HasDash ? Trim(piece.substr(dash + 1)) : std::string();
    items.push_back(std::move(item));
  }
  if (blank) {
    WriteLog("Substitution recap with blank items: " + recap);
  }
  return items;
}

int RecapCount(const std::string& recap) { return static_cast<int>(RecapItems(recap).size()); }

std::string RecapCells(const std::vector<TRecapItem>& items) {
  std::string cells;
  for (const TRecapItem& item : items) {
    if (!cells.empty()) cells += ';';
    // Example: "12-7;;3-5" becomes "12-7;3-5".
    cells += item.HasDash ? item.In + "-" + item.Out : item.In;
  }
  return cells;
}
