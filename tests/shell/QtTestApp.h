#pragma once

#include <QApplication>
#include <QImage>
#include <QString>
#include <QWidget>

// The one QApplication of the shell's test program, made on first use.
inline QApplication& TestApp() {
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
    return *app;
  static int argc = 1;
  static char name[] = "test_shell";
  static char* argv[] = {name, nullptr};
  static auto* app = new QApplication(argc, argv);
  return *app;
}

// The widget's pixels as it paints them; with RAVELO_SAVE_GRABS set to a folder, also saved
// there as <name>.png for a look by eye.
inline QImage GrabWidget(QWidget& widget, const QString& name) {
  const QImage image = widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
  const QString folder = qEnvironmentVariable("RAVELO_SAVE_GRABS");
  if (!folder.isEmpty())
    image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
  return image;
}

// A first base of test fixtures whose members are widgets: the application exists before them.
struct TWithQtApp {
  TWithQtApp() { TestApp(); }
};
