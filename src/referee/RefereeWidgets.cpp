/*
 * Creates the referee screen's child widgets at their design rectangles and finds the pixel size
 * at which a text fits a box. Place names a widget and sets its geometry from the rounded design
 * rectangle. MakeRect and MakeLabel build on Place. Labels also get their font, colour and
 * alignment, and let mouse events through.
 */
#include "referee/RefereeWidgets.h"

#include <QFontMetricsF>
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

qreal FittingTextSize(const QString& text, QFont font, const QSizeF& box, bool wrap,
                      qreal maxPixels) {
  constexpr qreal kSmallest = 12;
  constexpr qreal kStep = 2;
  const int flags = wrap ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine);
  qreal size = maxPixels;
  // The size shrinks in 2-pixel steps from maxPixels until the bounding rectangle fits: 40 tries
  // 40, 38, 36 and so on, and stops at 12 at the latest. A maxPixels of 12 or less skips the loop,
  // so the result is 12.
  for (; size > kSmallest; size -= kStep) {
    font.setPixelSize(qRound(size));
    const QRectF needed =
        QFontMetricsF(font).boundingRect(QRectF(0, 0, box.width(), 1e6), flags, text);
    if (needed.width() <= box.width() && needed.height() <= box.height()) break;
  }
  return qMax(size, kSmallest);
}
