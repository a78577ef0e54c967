#pragma once
// A picture of the referee screen chosen from a small image list: the bench connection
// glyphs, the foreign counters' backgrounds, the serve ball, the timer, the logo. It paints
// the chosen SVG picture at its own size, keeping the picture's proportions, and nothing when
// the index is outside the list. A screen reader sees it as a graphic named by its
// accessible name.

#include <QStringList>
#include <QWidget>

class TGlyph : public QWidget {
  Q_OBJECT

public:
  // images: names of the pictures in the referee's icon folder, without ".svg".
  explicit TGlyph(QWidget* parent = nullptr, QStringList images = {});

  const QStringList& Images() const { return FImages; }
  int ImageIndex() const { return FImageIndex; }
  // -1 (or any index outside the list) shows no picture.
  void SetImageIndex(int index);
  // The picture shown, empty when none.
  QString ImageName() const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  QStringList FImages;
  int FImageIndex = 0;
};

// Registers the screen-reader view of TGlyph (a graphic with its accessible name); calling it
// again does nothing.
void InstallAccessibleGlyphs();
