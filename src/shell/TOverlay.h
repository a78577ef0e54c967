#pragma once

#include "shell/TScaledLayout.h"

#include <QColor>

// A translucent layer over its parent's other children (message box, wait panel, confirmation
// frame, settings): it paints its own fill, comes in front of its siblings whenever it is
// shown, and takes every pointer event over its area so that nothing beneath reacts. It scales
// its content like any TScaledLayout; with FillParent it keeps covering its whole parent.
class TOverlay : public TScaledLayout {
  Q_OBJECT

public:
  explicit TOverlay(QWidget* parent = nullptr, QSizeF designSize = {});

  QRgb FillColor() const { return FFillColor; }
  void SetFillColor(QRgb value);
  bool FillParent() const { return FFillParent; }
  void SetFillParent(bool value);

  // Shows the layer and brings it in front of everything else in its parent.
  void ShowInFront();

protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

private:
  // Black at opacity 0.6.
  QRgb FFillColor = 0x99000000;
  bool FFillParent = false;
};
