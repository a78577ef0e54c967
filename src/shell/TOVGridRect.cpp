/*
 * Paints a column of equal rounded cells, one per index from Min up to Max, stacked inside a
 * 1-pixel margin. Each cell's fill comes from comparing its index with Progress and
 * ProgressUpgrade, and its text comes from TestoCelle, drawn in white and shrunk to fit. Each
 * setter stores its value and schedules a repaint; the setters that change a count also rebuild
 * the accessible name. PaintedTexts walks the cells with the same box and fitted font as
 * paintEvent, so what it reports matches what is drawn.
 */
#include "shell/TOVGridRect.h"

#include <QPainter>
#include <QStringList>

#include <algorithm>

TOVGridRect::TOVGridRect(QWidget* parent) : QWidget(parent) {
  resize(125, 80);
  UpdateAccessibleName();
}

void TOVGridRect::UpdateAccessibleName() {
  // Negative counts read as 0, and the pending part is what ProgressUpgrade adds beyond the used
  // cells: Progress 1, ProgressUpgrade 2 and Max 2 give "1 of 2, 1 pending".
  const int used = qMax(0, FProgress);
  QString name = QStringLiteral("%1 of %2").arg(used).arg(qMax(0, FMax));
  if (FProgressUpgrade > used) {
    name += QStringLiteral(", %1 pending").arg(qint64{FProgressUpgrade} - used);
  }
  setAccessibleName(name);
}

void TOVGridRect::SetFillColor(QRgb value) {
  FFillColor = value;
  update();
}

void TOVGridRect::SetStrokeColor(QRgb value) {
  FStrokeColor = value;
  update();
}

void TOVGridRect::SetColorUpgrade(QRgb value) {
  FColorUpgrade = value;
  update();
}

void TOVGridRect::SetTestoCelle(const QString& value) {
  FTestoCelle = value;
  update();
}

void TOVGridRect::SetMax(int value) {
  FMax = value;
  UpdateAccessibleName();
  update();
}

void TOVGridRect::SetProgress(int value) {
  FProgress = value;
  UpdateAccessibleName();
  update();
}

void TOVGridRect::SetProgressUpgrade(int value) {
  FProgressUpgrade = value;
  UpdateAccessibleName();
  update();
}

QFont TOVGridRect::CellFont() const {
  QFont textFont = font();
  textFont.setBold(true);
  // Text is 45% of a cell's height and at least 1 pixel: a height of 80 with Max 4 gives cells of
  // 19.5 pixels and a 9-pixel font.
  textFont.setPixelSize(std::max(1, qRound(CellHeight() * 0.45)));
  return textFont;
}

// The height less the margin above and below, split into Max equal cells, or 0 when there are
// none; the initial height of 80 with Max 2 gives 39 per cell.
qreal TOVGridRect::CellHeight() const { return FMax > 0 ? (height() - 2.0) / FMax : 0; }

QRectF TOVGridRect::CellRect(int i) const {
  const qreal cell = CellHeight();
  // Cell i lies i - Min cells below the top margin, as wide as the widget less 1 pixel on each
  // side.
  return QRectF(1, 1 + (i - FMin) * cell, width() - 2.0, cell);
}

QRectF TOVGridRect::CellTextBox(int i) const { return CellRect(i).adjusted(2, 0, -2, 0); }

// A text the cell cannot hold at the cells' font is drawn smaller, never clipped.
QFont TOVGridRect::CellTextFont(int i, const QString& text) const {
  return FitFont(CellFont(), CellTextBox(i), Qt::AlignCenter, text);
}

QList<TPaintedText> TOVGridRect::PaintedTexts() const {
  QList<TPaintedText> painted;
  // Max not above Min means no cells, and so no texts.
  if (FMax <= FMin)
    return painted;
  const QStringList texts = FTestoCelle.split(QLatin1Char(';'));
  // Starts at the first non-negative index and stops at the last cell or the last text, whichever
  // comes first; an empty entry between two semicolons leaves its cell out.
  for (int i = std::max(FMin, 0); i < FMax && i < texts.size(); ++i) {
    if (texts[i].isEmpty())
      continue;
    QPainterPath room;
    room.addRoundedRect(CellRect(i), 10, 10);
    painted.append({texts[i],
                    TextExtent(CellTextFont(i, texts[i]), CellTextBox(i), Qt::AlignCenter, texts[i]),
                    room, {}});
  }
  return painted;
}

void TOVGridRect::paintEvent(QPaintEvent*) {
  if (FMax <= FMin)
    return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);

  const QStringList texts = FTestoCelle.split(QLatin1Char(';'));
  for (int i = FMin; i < FMax; ++i) {
    const QRectF cellRect = CellRect(i);
    QRgb fill = 0xFFFFFFFF;
    // The used test comes first, so ProgressUpgrade only colours cells past the used ones: with
    // Min 0, Progress 1 and ProgressUpgrade 3, cell 0 gets FillColor, cells 1 and 2 ColorUpgrade,
    // and the rest white.
    if (i < FProgress - FMin)
      fill = FFillColor;
    else if (i < FProgressUpgrade - FMin)
      fill = FColorUpgrade;
    painter.setPen(QPen(QColor::fromRgba(FStrokeColor), 1));
    painter.setBrush(QColor::fromRgba(fill));
    painter.drawRoundedRect(cellRect, 10, 10);

    // Save and restore keep the white pen and fitted font from reaching the next cell's outline.
    if (i >= 0 && i < texts.size() && !texts[i].isEmpty()) {
      painter.save();
      painter.setFont(CellTextFont(i, texts[i]));
      painter.setPen(Qt::white);
      painter.drawText(CellTextBox(i), Qt::AlignCenter, texts[i]);
      painter.restore();
    }
  }
}
