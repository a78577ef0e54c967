#pragma once
// A sheet that shows every control of the court layer in its main states, as a referee or a
// coach sees them on the screens: tokens in every look, the referee court, the line-up half
// court, a roster with choices, the substitution lists and the scoreboard.

#include <QWidget>

class CourtGallery : public QWidget {
public:
  explicit CourtGallery(QWidget* parent = nullptr);

private:
  // Each section below its title, at (x, y) on the sheet; returns the section's bottom.
  int AddTokens(int x, int y);
  int AddRefereeCourt(int x, int y);
  int AddLineUpCourt(int x, int y);
  int AddRoster(int x, int y);
  int AddSubstitutionLists(int x, int y);
  int AddScoreboard(int x, int y);

  void AddTitle(int x, int y, const QString& text);
  void AddCaption(int x, int y, int width, const QString& text);
};
