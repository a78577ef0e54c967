#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The shell's pictures, drawn from the SVG files of icons/ at the size asked for:
// "signal" (reception, receiving), "signal_idle" (reception, idle), "close", "delete",
// "battery", "message". An unknown name gives a null image.
QImage ShellIcon(const QString& name, QSize size);
