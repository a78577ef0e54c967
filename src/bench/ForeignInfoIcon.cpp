/*
 * Paints one of two 96-pixel icons onto a transparent pixmap. Index 0 gives a filled disc with the
 * initial; any other index, negative ones included, gives a warning triangle with an exclamation
 * mark.
 */
#include "bench/ForeignInfoIcon.h"

#include <QPainter>
#include <QPolygonF>

namespace {
constexpr QRgb kPurple = 0xFF800080;
constexpr QRgb kRed = 0xFFFF0000;
}  // namespace

QPixmap ForeignInfoIcon(int index, const QString& initial) {
  constexpr int kSize = 96;
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  QFont font = painter.font();
  font.setBold(true);
  // This is integer arithmetic: 96 × 6 / 10 = 57 pixels.
  font.setPixelSize(kSize * 6 / 10);
  painter.setFont(font);
  if (index == 0) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kPurple));
    // The disc is inset by 4 pixels on each side of the 96-pixel square.
    painter.drawEllipse(QRectF(4, 4, kSize - 8, kSize - 8));
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, kSize, kSize), Qt::AlignCenter, initial);
  } else {
    const QPolygonF triangle({QPointF(kSize / 2.0, 4), QPointF(kSize - 4, kSize - 8),
                              QPointF(4, kSize - 8)});
    painter.setPen(QPen(QColor::fromRgba(kRed), 6, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.setBrush(Qt::white);
    painter.drawPolygon(triangle);
    painter.setPen(QColor::fromRgba(kRed));
    // The text rectangle starts 14 pixels lower and is 20 shorter, so the mark sits in the wider
    // lower part of the triangle.
    painter.drawText(QRectF(0, 14, kSize, kSize - 20), Qt::AlignCenter, QStringLiteral("!"));
  }
  return pixmap;
}
