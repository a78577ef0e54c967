#include "bench/ForeignInfoIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QRgb kPurple = 0xFF800080;
constexpr QRgb kWhite = 0xFFFFFFFF;

// A globe: a circle with the equator, two parallels and one meridian ellipse.
void DrawGlobe(QPainter& painter, const QRectF& box) {
  const qreal side = qMin(box.width(), box.height());
  const QRectF globe(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
  const qreal line = qMax<qreal>(1.5, side / 14);
  painter.setPen(QPen(QColor::fromRgba(kPurple), line));
  painter.setBrush(Qt::NoBrush);
  const QRectF inner = globe.adjusted(line / 2, line / 2, -line / 2, -line / 2);
  painter.drawEllipse(inner);
  painter.drawEllipse(inner.adjusted(inner.width() * 0.28, 0, -inner.width() * 0.28, 0));
  painter.drawLine(QPointF(inner.left(), inner.center().y()),
                   QPointF(inner.right(), inner.center().y()));
  painter.drawLine(QPointF(inner.center().x(), inner.top()),
                   QPointF(inner.center().x(), inner.bottom()));
  const qreal dy = inner.height() * 0.27;
  const qreal dx = inner.width() * 0.07;
  painter.drawLine(QPointF(inner.left() + dx, inner.center().y() - dy),
                   QPointF(inner.right() - dx, inner.center().y() - dy));
  painter.drawLine(QPointF(inner.left() + dx, inner.center().y() + dy),
                   QPointF(inner.right() - dx, inner.center().y() + dy));
}

// A white warning triangle with an exclamation mark cut out, for the red band.
void DrawWarning(QPainter& painter, const QRectF& box) {
  const qreal side = qMin(box.width(), box.height() * 1.15);
  const qreal height = side * 0.87;
  const QPointF top(box.center().x(), box.center().y() - height / 2);
  QPainterPath triangle;
  triangle.moveTo(top);
  triangle.lineTo(box.center().x() + side / 2, top.y() + height);
  triangle.lineTo(box.center().x() - side / 2, top.y() + height);
  triangle.closeSubpath();
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(kWhite));
  painter.drawPath(triangle);

  painter.setCompositionMode(QPainter::CompositionMode_Clear);
  const qreal bar = side * 0.11;
  const qreal x = box.center().x() - bar / 2;
  painter.drawRoundedRect(QRectF(x, top.y() + height * 0.32, bar, height * 0.38), bar / 2,
                          bar / 2);
  painter.drawEllipse(QRectF(x, top.y() + height * 0.77, bar, bar));
}

}  // namespace

QImage ForeignInfoIcon(int index, QSize size) {
  if (size.isEmpty() || (index != fiRegular && index != fiLimitExceeded))
    return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF box = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(1, 1, -1, -1);
  if (index == fiRegular)
    DrawGlobe(painter, box);
  else
    DrawWarning(painter, box);
  return image;
}
