#include "shell/TOVGridRect.h"

#include <QPainter>

TOVGridRect::TOVGridRect(QWidget* parent) : QWidget(parent) {
  resize(125, 80);
  UpdateAccessibleName();
}

void TOVGridRect::UpdateAccessibleName() {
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

void TOVGridRect::paintEvent(QPaintEvent*) {
  if (FMax <= FMin)
    return;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);

  const qreal cell = (height() - 2.0) / FMax;
  const qreal left = 1;
  const qreal right = width() - 1;
  const QStringList texts = FTestoCelle.split(QLatin1Char(';'));
  QFont textFont = font();
  textFont.setBold(true);
  textFont.setPixelSize(std::max(1, qRound(cell * 0.45)));

  for (int i = FMin; i < FMax; ++i) {
    const QRectF cellRect(left, 1 + (i - FMin) * cell, right - left, cell);
    QRgb fill = 0xFFFFFFFF;
    if (i < FProgress - FMin)
      fill = FFillColor;
    else if (i < FProgressUpgrade - FMin)
      fill = FColorUpgrade;
    painter.setPen(QPen(QColor::fromRgba(FStrokeColor), 1));
    painter.setBrush(QColor::fromRgba(fill));
    painter.drawRoundedRect(cellRect, 10, 10);

    if (i >= 0 && i < texts.size() && !texts[i].isEmpty()) {
      painter.save();
      painter.setFont(textFont);
      painter.setPen(Qt::white);
      painter.drawText(cellRect.adjusted(2, 0, -2, 0), Qt::AlignCenter, texts[i]);
      painter.restore();
    }
  }
}
