/*
 * A mouse-transparent widget that draws twelve spokes around its centre. A timer runs only between
 * show and hide and advances the current step every 80 ms. Each spoke's opacity falls off with its
 * distance behind that step.
 */
#include "shell/TActivityIndicator.h"

#include <QPainter>
#include <QtMath>

namespace {
constexpr int kSpokes = 12;
constexpr int kStepMs = 80;
}  // namespace

TActivityIndicator::TActivityIndicator(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  FTimer.setObjectName(QStringLiteral("TimerActivity"));
  FTimer.setInterval(kStepMs);
  connect(&FTimer, &QTimer::timeout, this, [this] {
    // The step wraps from 11 back to 0.
    FStep = (FStep + 1) % kSpokes;
    update();
  });
}

void TActivityIndicator::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal side = qMin(width(), height());
  const QPointF centre = QRectF(rect()).center();
  const qreal outer = side / 2.0;
  const qreal inner = outer * 0.5;
  QPen pen;
  // Pen width is a twelfth of the shorter side, at least 2: a side of 48 gives 4.
  pen.setWidthF(qMax<qreal>(2.0, side / 12.0));
  pen.setCapStyle(Qt::RoundCap);
  for (int i = 0; i < kSpokes; ++i) {
    // The spoke of the current step is the darkest; the others fade behind it.
    const int age = (FStep - i + kSpokes) % kSpokes;
    QColor colour(0x64, 0x95, 0xED);
    // Age 0 is fully opaque. Age 11 keeps 1/12 of full opacity.
    colour.setAlphaF(1.0 - age / static_cast<qreal>(kSpokes));
    pen.setColor(colour);
    painter.setPen(pen);
    // Angle 0 gives direction (0, -1), straight up in widget coordinates, and later spokes follow
    // clockwise.
    const qreal angle = 2 * M_PI * i / kSpokes;
    const QPointF direction(qSin(angle), -qCos(angle));
    // The spoke starts at half the radius and stops one pen width short of the edge, so the round
    // cap stays inside the widget.
    painter.drawLine(centre + direction * inner, centre + direction * (outer - pen.widthF()));
  }
}

void TActivityIndicator::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FTimer.start();
}

void TActivityIndicator::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  FTimer.stop();
}
