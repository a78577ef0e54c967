#pragma once
// Helpers of the court layer's tests: the Qt application, players, and pixel counting.

#include <string>

#include <QImage>
#include <QRect>

#include "model/MatchModel.h"
#include "shell/QtTestApp.h"

// A player record with a shirt number and the flags the tests need.
inline TMatchPlayer Player(const std::string& number, bool foreign = false, bool under = false) {
  TMatchPlayer p;
  p.number = number;
  p.foreign = foreign;
  p.under = under;
  return p;
}

// Pixels of exactly that colour inside the area.
inline int CountColour(const QImage& image, const QRect& area, QRgb colour) {
  int count = 0;
  const QRect clipped = area.intersected(image.rect());
  for (int y = clipped.top(); y <= clipped.bottom(); ++y)
    for (int x = clipped.left(); x <= clipped.right(); ++x)
      if (image.pixel(x, y) == colour)
        ++count;
  return count;
}

// Share (0..1) of the area's pixels that have that colour.
inline double ShareOfColour(const QImage& image, const QRect& area, QRgb colour) {
  const QRect clipped = area.intersected(image.rect());
  return clipped.isEmpty() ? 0.0 : double(CountColour(image, clipped, colour)) / (clipped.width() * clipped.height());
}
