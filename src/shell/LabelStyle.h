#pragma once
// Small helpers of the shell's windows for their labels and texts.

#include <string>

#include <QColor>
#include <QString>

class QWidget;
class TFMXXiButton;

// The widget's font: size in design pixels, bold or regular.
void SetLabelFont(QWidget* widget, qreal pixels, bool bold);
// The colour of the widget's text (ARGB).
void SetTextColor(QWidget* widget, QRgb colour);
// The widget fills its own background with colour (ARGB).
void SetBackgroundColor(QWidget* widget, QRgb colour);
// The widget's text colour as ARGB.
QRgb TextColor(const QWidget* widget);
// A button caption size in design pixels (TFMXXiButton's SizeTesto is in real pixels): kept
// with the button and applied, scaled like the fonts of the layout above it, by
// ApplyDesignTextSizes. A size of -1 or less keeps the automatic size.
void SetDesignTextSize(TFMXXiButton* button, qreal designPixels);
// Re-applies the design caption sizes of every button below root to the current scale.
void ApplyDesignTextSizes(QWidget* root);
// Translate(text) as a QString.
QString Tr(const std::string& text);
inline QString Q(const std::string& text) { return QString::fromStdString(text); }
