/*
 * Implements the covering layer. Every pointer event that reaches it is accepted there, and the
 * fill is painted over its whole rect. With FillParent it filters its parent's events and matches
 * the parent's rect on each resize and each show.
 */
#include "shell/TOverlay.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

TOverlay::TOverlay(QWidget* parent, QSizeF designSize) : TScaledLayout(parent, designSize) {
  // Unaccepted mouse events stop here instead of passing to the parent, in addition to the
  // handlers below accepting them.
  setAttribute(Qt::WA_NoMousePropagation);
  setAutoFillBackground(false);
}

void TOverlay::SetFillColor(QRgb value) {
  FFillColor = value;
  update();
}

void TOverlay::SetFillParent(bool value) {
  if (FFillParent == value)
    return;
  FFillParent = value;
  if (FFillParent) {
    // The layer sizes itself to its parent, so a surrounding scaled layout must not put it back at
    // a design geometry.
    ExcludeFromScaling(this);
    if (parentWidget()) {
      parentWidget()->installEventFilter(this);
      setGeometry(parentWidget()->rect());
    }
  } else if (parentWidget()) {
    parentWidget()->removeEventFilter(this);
  }
}

void TOverlay::ShowInFront() {
  show();
  raise();
}

void TOverlay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor::fromRgba(FFillColor));
}

void TOverlay::showEvent(QShowEvent* event) {
  TScaledLayout::showEvent(event);
  if (FFillParent && parentWidget())
    setGeometry(parentWidget()->rect());
  // Raised on every show, not only through ShowInFront, so a layer shown again still covers
  // siblings created after it.
  raise();
}

bool TOverlay::eventFilter(QObject* watched, QEvent* event) {
  if (FFillParent && watched == parentWidget() && event->type() == QEvent::Resize)
    setGeometry(parentWidget()->rect());
  return TScaledLayout::eventFilter(watched, event);
}

void TOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }
void TOverlay::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
void TOverlay::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }
void TOverlay::mouseMoveEvent(QMouseEvent* event) { event->accept(); }
void TOverlay::wheelEvent(QWheelEvent* event) { event->accept(); }
