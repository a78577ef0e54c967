#include "shell/LabelStyle.h"

#include <QWidget>

#include "base/Translate.h"
#include "shell/TScaledLayout.h"

void SetLabelFont(QWidget* widget, qreal pixels, bool bold) {
  QFont font = widget->font();
  font.setPixelSize(qMax(1, qRound(pixels)));
  font.setBold(bold);
  if (TScaledLayout* layout = TScaledLayout::LayoutOf(widget);
      layout != nullptr && layout->IsRecorded(widget)) {
    layout->SetDesignFont(widget, font);
  } else {
    widget->setFont(font);
  }
}

void SetTextColor(QWidget* widget, QRgb colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::WindowText, QColor::fromRgba(colour));
  palette.setColor(QPalette::Text, QColor::fromRgba(colour));
  widget->setPalette(palette);
}

QRgb TextColor(const QWidget* widget) { return widget->palette().color(QPalette::WindowText).rgba(); }

QString Tr(const std::string& text) { return QString::fromStdString(Translate(text)); }
