#pragma once
// Small helpers of the shell's windows for their labels and texts.

#include <string>

#include <QColor>
#include <QString>

class QWidget;

// The widget's font: size in design pixels, bold or regular.
void SetLabelFont(QWidget* widget, qreal pixels, bool bold);
// The colour of the widget's text (ARGB).
void SetTextColor(QWidget* widget, QRgb colour);
// The widget's text colour as ARGB.
QRgb TextColor(const QWidget* widget);
// Translate(text) as a QString.
QString Tr(const std::string& text);
inline QString Q(const std::string& text) { return QString::fromStdString(text); }
