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
  const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setBrush(QColor::fromRgba(FFill));
  painter.setPen(qAlpha(FStroke) == 0 ? QPen(Qt::NoPen) : QPen(QColor::fromRgba(FStroke), 1));
  painter.drawRoundedRect(box, FRadius, FRadius);
}

void TFillRect::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
  QWidget::mouseReleaseEvent(event);
}
