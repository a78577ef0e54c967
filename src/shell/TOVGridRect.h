#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include "shell/TextFit.h"

// A column of rounded cells filled from the top: how many of a limited number of things are
// used (Progress, in FillColor) or pending (ProgressUpgrade, in ColorUpgrade). TestoCelle holds
// one text per cell, separated by ";". ProgressUpgrade counts the used cells too: the pending
// ones are those from Progress up to it. Colours are 32-bit ARGB values. Its accessible name
// tells the used cells of the cells there are, and the pending ones ("1 of 2, 1 pending").
class TOVGridRect : public QWidget {
  Q_OBJECT

public:
  explicit TOVGridRect(QWidget* parent = nullptr);

  QRgb FillColor() const { return FFillColor; }
  void SetFillColor(QRgb value);
  QRgb StrokeColor() const { return FStrokeColor; }
  void SetStrokeColor(QRgb value);
  QRgb ColorUpgrade() const { return FColorUpgrade; }
  void SetColorUpgrade(QRgb value);
  QString TestoCelle() const { return FTestoCelle; }
  void SetTestoCelle(const QString& value);
  int Min() const { return FMin; }
  // Does not repaint: the next change of another property does.
  void SetMin(int value) { FMin = value; }
  int Max() const { return FMax; }
  void SetMax(int value);
  int Progress() const { return FProgress; }
  void SetProgress(int value);
  int ProgressUpgrade() const { return FProgressUpgrade; }
  void SetProgressUpgrade(int value);

  // The cells' texts as painted, each with its cell as its room.
  QList<TPaintedText> PaintedTexts() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void UpdateAccessibleName();
  qreal CellHeight() const;
  QRectF CellRect(int i) const;
  QRectF CellTextBox(int i) const;
  QFont CellFont() const;
  QFont CellTextFont(int i, const QString& text) const;

  QRgb FFillColor = 0xFFFFFFFF;
  QRgb FStrokeColor = 0xFF000000;
  QRgb FColorUpgrade = 0xFF7FFFD4;
  QString FTestoCelle;
  int FMin = 0;
  int FMax = 0;
  int FProgress = 0;
  int FProgressUpgrade = 0;
};
