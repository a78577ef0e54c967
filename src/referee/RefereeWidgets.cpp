#include "referee/RefereeWidgets.h"

#include <QLabel>

#include "shell/LabelStyle.h"
#include "shell/TFillRect.h"

void Place(QWidget* widget, const QString& name, const QRectF& design) {
  widget->setObjectName(name);
  widget->setGeometry(design.toRect());
}

TFillRect* MakeRect(QWidget* parent, const char* name, const QRectF& design, QRgb fill,
                    qreal radius) {
  auto* rect = new TFillRect(parent, fill, radius);
  Place(rect, name, design);
  return rect;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QRectF& design, qreal fontPixels,
                  bool bold, QRgb colour, Qt::Alignment alignment) {
  auto* label = new QLabel(parent);
  Place(label, name, design);
  label->setAlignment(alignment);
  SetLabelFont(label, fontPixels, bold);
  SetTextColor(label, colour);
  // Taps go to what lies beneath (the request panel's tap area, a token).
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}
