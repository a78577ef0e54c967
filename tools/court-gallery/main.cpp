// ravelo-court-gallery FILE.png: draws the court layer's controls in their main states into one
// picture. Needs no display: without one it draws offscreen.

#include <cstdio>
#include <cstdlib>

#include <QApplication>
#include <QImage>
#include <QPixmap>

#include "CourtGallery.h"

int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: ravelo-court-gallery FILE.png\n");
    return 2;
  }
  if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
      qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);

  CourtGallery gallery;
  const QImage picture = gallery.grab().toImage();
  if (!picture.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::fprintf(stderr, "ravelo-court-gallery: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
