/*
 * Draws a named SVG from the Qt resources into a transparent premultiplied ARGB image of the
 * requested size. The resources are registered on the first call.
 */
#include "shell/ShellIcons.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

// Outside any namespace: the resource initialiser is declared where Q_INIT_RESOURCE stands.
static void LoadShellResources() {
  // A function-local static is initialised once, even with concurrent callers, so Q_INIT_RESOURCE
  // runs a single time.
  static const bool loaded = [] {
    Q_INIT_RESOURCE(shell_icons);
    return true;
  }();
  (void)loaded;
}

QImage ShellIcon(const QString& name, QSize size) {
  LoadShellResources();
  const QString path = QStringLiteral(":/icons/%1.svg").arg(name);
  // An empty size or a name with no resource gives a null image.
  if (size.isEmpty() || !QFile::exists(path))
    return {};
  QSvgRenderer renderer(path);
  if (!renderer.isValid())
    return {};
  QImage image(size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  // The renderer scales the whole SVG to fill the image.
  renderer.render(&painter);
  return image;
}
