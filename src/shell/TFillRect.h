#pragma once
// A filled rectangle of the main window's regions and dialogs: a fill colour, optional rounded
// corners and an optional outline, painted from its own size.

#include <QColor>
#include <QWidget>

class TFillRect : public QWidget {
  Q_OBJECT

public:
  explicit TFillRect(QWidget* parent = nullptr, QRgb fill = 0xFFFFFFFF, qreal radius = 0);

  QRgb FillColor() const { return FFill; }
  void SetFillColor(QRgb value);
  // Outline colour; 0 (transparent) draws none.
  QRgb StrokeColor() const { return FStroke; }
  void SetStrokeColor(QRgb value);
  void SetRadius(qreal value);

signals:
  void clicked();

protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

private:
  QRgb FFill;
  QRgb FStroke = 0;
  qreal FRadius;
};
