/*
 * Paints its whole rectangle as one antialiased ellipse in a single colour, lets every mouse event
 * pass to the widgets beneath, and repaints only when SetFillColor gets a new colour.
 */
#include "bench/TFillEllipse.h"

#include <QPainter>

TFillEllipse::TFillEllipse(QWidget* parent, QRgb fill) : QWidget(parent), FFill(fill) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TFillEllipse::SetFillColor(QRgb value) {
  if (FFill == value) {
    return;
  }
  FFill = value;
  update();
}

void TFillEllipse::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(FFill));
  // The half-pixel inset on each side keeps the antialiased edge inside the widget instead of
  // clipping it at the border.
  painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}
