#include "shell/TFillRect.h"

#include <QMouseEvent>
#include <QPainter>

TFillRect::TFillRect(QWidget* parent, QRgb fill, qreal radius)
    : QWidget(parent), FFill(fill), FRadius(radius) {}

void TFillRect::SetFillColor(QRgb value) {
  FFill = value;
  update();
}

void TFillRect::SetStrokeColor(QRgb value) {
  FStroke = value;
  update();
}

void TFillRect::SetRadius(qreal value) {
  FRadius = value;
  update();
}

void TFillRect::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (FRadius <= 0 && qAlpha(FStroke) == 0) {
    painter.fillRect(rect(), QColor::fromRgba(FFill));
    return;
  }
  painter.setRenderHint(QPainter::Antialiasing);
  // A 1-pixel outline is centred on the pixels of the edge; a fill alone covers them whole, or
  // its straight edges would be half transparent and let what lies beneath show through.
  const bool outlined = qAlpha(FStroke) != 0;
  const QRectF box = outlined ? QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5) : QRectF(rect());
  painter.setBrush(QColor::fromRgba(FFill));
  painter.setPen(outlined ? QPen(QColor::fromRgba(FStroke), 1) : QPen(Qt::NoPen));
  painter.drawRoundedRect(box, FRadius, FRadius);
}

void TFillRect::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
  QWidget::mouseReleaseEvent(event);
}
