/*
 * Draws white button pictures at any size, scaled from fractions of the shorter side: a circular
 * arrow for rotation and a waste bin. Both start from the same transparent canvas, and both return
 * a null image for an empty size.
 */
#include "bench/LineUpIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

const QColor kWhite = QColor::fromRgba(0xFFFFFFFF);

QImage Canvas(QSize size) {
  // Premultiplied ARGB keeps an alpha channel, which the bin's cleared slots need.
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  return image;
}

}  // namespace

QImage RotateIcon(bool clockwise, QSize size) {
  if (size.isEmpty())
    return {};
  QImage image = Canvas(size);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // Using the shorter side keeps the picture round and centred when the size is not square.
  const qreal side = qMin(size.width(), size.height());
  const qreal pen = side * 0.11;
  const QPointF centre(size.width() / 2.0, size.height() / 2.0);
  const qreal radius = side * 0.32;
  const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);

  // An arc of 280 degrees open at the top; the head sits at the arc's end, pointing along it.
  // Qt's angles run anticlockwise on screen.
  const qreal start = clockwise ? 70 : 110;
  const qreal span = clockwise ? -280 : 280;
  painter.setPen(QPen(kWhite, pen, Qt::SolidLine, Qt::FlatCap));
  // Qt takes arc angles in sixteenths of a degree. Clockwise, the arc starts at 70 and spans −280,
  // so it ends at −210°, and the 40° gap from 70° to 110° sits at the top.
  painter.drawArc(circle, qRound(start * 16), qRound(span * 16));

  const qreal end = qDegreesToRadians(start + span);
  // Screen y grows downward, so the sine is subtracted.
  const QPointF tip(centre.x() + radius * qCos(end), centre.y() - radius * qSin(end));
  // The tangent in the direction of travel, in screen coordinates.
  const qreal sign = clockwise ? -1 : 1;
  // Example: side 100, clockwise. The end is −210°, the tip is (50 − 27.7, 50 − 16) = (22.3, 34)
  // and along is (0.5, −0.866), pointing right and up, the way a clockwise arrow moves on the left
  // of the circle.
  const QPointF along(-qSin(end) * sign, -qCos(end) * sign);
  const QPointF across(-along.y(), along.x());
  const qreal head = side * 0.2;
  QPainterPath arrow;
  // The apex lies one head length (20% of the side) ahead of the tip. The base crosses the arc at
  // the tip, reaching 0.8 head lengths to each side.
  arrow.moveTo(tip + along * head);
  arrow.lineTo(tip + across * head * 0.8);
  arrow.lineTo(tip - across * head * 0.8);
  arrow.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(kWhite);
  painter.drawPath(arrow);
  return image;
}

QImage ResetIcon(QSize size) {
  if (size.isEmpty())
    return {};
  QImage image = Canvas(size);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal side = qMin(size.width(), size.height());
  const QPointF origin((size.width() - side) / 2.0, (size.height() - side) / 2.0);
  // Maps fractions of the centred square to pixels; (0.5, 0.5) is the square's centre.
  auto at = [&](qreal x, qreal y) { return origin + QPointF(x * side, y * side); };

  painter.setPen(Qt::NoPen);
  painter.setBrush(kWhite);
  // Lid and handle.
  painter.drawRoundedRect(QRectF(at(0.18, 0.2), at(0.82, 0.28)), side * 0.02, side * 0.02);
  painter.drawRoundedRect(QRectF(at(0.4, 0.13), at(0.6, 0.2)), side * 0.02, side * 0.02);
  // Body, narrowing towards the bottom, with three slots cut out.
  QPainterPath body;
  body.moveTo(at(0.24, 0.32));
  body.lineTo(at(0.76, 0.32));
  body.lineTo(at(0.71, 0.87));
  body.lineTo(at(0.29, 0.87));
  body.closeSubpath();
  painter.drawPath(body);
  // Clear mode erases to transparent whatever is drawn next, so the slots show the button's colour
  // through the body.
  painter.setCompositionMode(QPainter::CompositionMode_Clear);
  for (qreal x : {0.36, 0.47, 0.58})
    painter.drawRoundedRect(QRectF(at(x, 0.4), at(x + 0.06, 0.79)), side * 0.03, side * 0.03);
  return image;
}
