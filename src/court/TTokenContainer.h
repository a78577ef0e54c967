#pragma once
// A painted control that holds player tokens (the court, the roster). A screen reader sees the
// tokens as the control's children, in the order AccessibleTokens gives; the accessibility
// factory of CourtAccessibility.h recognises every widget that also derives from this class.

#include <vector>

class TCampoPlayer;

class TTokenContainer {
public:
  virtual ~TTokenContainer() = default;

  // The tokens a screen reader visits, in reading order; each is a child widget of the control.
  virtual std::vector<TCampoPlayer*> AccessibleTokens() const = 0;
  // The position a placeholder token stands for ("Empty position N"); 0 when it has none.
  virtual int AccessiblePosition(const TCampoPlayer* token) const = 0;
};
