#pragma once
// Construction helpers of the referee screen's components: each is named after its component
// and placed at its design geometry (the scaled layout above records it when first polished).

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QLabel;
class QWidget;
class TFillRect;

void Place(QWidget* widget, const QString& name, const QRectF& design);
inline void Place(QWidget* widget, const char* name, const QRectF& design) {
  Place(widget, QString::fromLatin1(name), design);
}
TFillRect* MakeRect(QWidget* parent, const char* name, const QRectF& design, QRgb fill,
                    qreal radius = 0);
QLabel* MakeLabel(QWidget* parent, const char* name, const QRectF& design, qreal fontPixels,
                  bool bold, QRgb colour, Qt::Alignment alignment);

// The largest pixel size, at most maxPixels, at which text in font fits box: wrapped at word
// boundaries when wrap is set, on one line otherwise. Never below a legible minimum.
qreal FittingTextSize(const QString& text, QFont font, const QSizeF& box, bool wrap,
                      qreal maxPixels);
