/*
 * Helpers that set a widget's font, text colour and background through its palette, and give
 * TFMXXiButton captions a size in design pixels. That size is kept on the button as a dynamic
 * property, so ApplyDesignTextSizes can later recompute every button's real size from it and the
 * current FontScale of the enclosing TScaledLayout.
 */
#include "shell/LabelStyle.h"

#include <QVariant>
#include <QWidget>

#include "base/Translate.h"
#include "shell/TFMXXiButton.h"
#include "shell/TScaledLayout.h"

namespace {
// Name of the dynamic property that holds a button's design caption size.
constexpr const char* kDesignTextSize = "designSizeTesto";

void ApplyDesignTextSize(TFMXXiButton* button) {
  const QVariant design = button->property(kDesignTextSize);
  // A button that never got a design size keeps whatever size it has.
  if (!design.isValid()) {
    return;
  }
  const qreal size = design.toReal();
  // Any value of -1 or below is passed on as exactly -1.
  if (size <= -1) {
    button->SetSizeTesto(-1);
    return;
  }
  const TScaledLayout* layout = TScaledLayout::LayoutOf(button);
  // The size is scaled by the layout's font scale and kept at 1 or more: design 20 at scale 0.5
  // gives 10, and design 1 at scale 0.3 gives 1. Without a layout the scale is 1.
  button->SetSizeTesto(qMax<qreal>(1, size * (layout ? layout->FontScale() : 1.0)));
}
}  // namespace

void SetLabelFont(QWidget* widget, qreal pixels, bool bold) {
  QFont font = widget->font();
  // Rounded to whole pixels, never below 1: 0.4 rounds to 0 and becomes 1.
  font.setPixelSize(qMax(1, qRound(pixels)));
  font.setBold(bold);
  // A widget recorded by its layout gets the font as its design font, so the layout's scaling
  // applies; any other widget gets it directly.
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
  // The Text role is set as well as WindowText, so widgets that paint their text with either role
  // take the colour.
  palette.setColor(QPalette::Text, QColor::fromRgba(colour));
  widget->setPalette(palette);
}

void SetBackgroundColor(QWidget* widget, QRgb colour) {
  // Without auto-fill, the Window colour set below would not be painted behind the widget.
  widget->setAutoFillBackground(true);
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, QColor::fromRgba(colour));
  widget->setPalette(palette);
}

QRgb TextColor(const QWidget* widget) { return widget->palette().color(QPalette::WindowText).rgba(); }

QString Tr(const std::string& text) { return QString::fromStdString(Translate(text)); }

void SetDesignTextSize(TFMXXiButton* button, qreal designPixels) {
  button->setProperty(kDesignTextSize, designPixels);
  ApplyDesignTextSize(button);
}

void ApplyDesignTextSizes(QWidget* root) {
  for (TFMXXiButton* button : root->findChildren<TFMXXiButton*>()) {
    ApplyDesignTextSize(button);
  }
}
