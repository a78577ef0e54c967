#pragma once
// A filled ellipse drawn from its own size (the foreign-player counter's disc).

#include <QColor>
#include <QWidget>

class TFillEllipse : public QWidget {
  Q_OBJECT

public:
  explicit TFillEllipse(QWidget* parent = nullptr, QRgb fill = 0xFF800080);

  QRgb FillColor() const { return FFill; }
  void SetFillColor(QRgb value);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QRgb FFill;
};
