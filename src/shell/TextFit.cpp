/*
 * Measures laid-out text against its room and shrinks a font until the text fits. TextFits
 * compares TextExtent's box with the room, and FitFont lowers the pixel size using that check. The
 * label helpers give the room, flags and kind of text a QLabel draws, so a label can be measured
 * the same way.
 */
#include "shell/TextFit.h"

#include <QFontMetricsF>
#include <QLabel>

#include <algorithm>
#include <cmath>

namespace {
constexpr qreal kSlack = 0.5;

// A font set in points has no pixel size (pixelSize() is -1), so the line height stands in for it.
qreal PixelSize(const QFont& font) {
  if (font.pixelSize() > 0)
    return font.pixelSize();
  return QFontMetricsF(font).height();
}
}  // namespace

QRectF TextExtent(const QFont& font, const QRectF& room, int flags, const QString& text) {
  return QFontMetricsF(font).boundingRect(room, flags, text);
}

bool TextFits(const QFont& font, const QRectF& room, int flags, const QString& text) {
  if (text.isEmpty())
    return true;
  const QRectF extent = TextExtent(font, room, flags, text);
  return extent.width() <= room.width() + kSlack && extent.height() <= room.height() + kSlack;
}

QFont FitFont(const QFont& font, const QRectF& room, int flags, const QString& text) {
  if (TextFits(font, room, flags, text) || room.width() <= 0 || room.height() <= 0)
    return font;
  QFont fitted = font;
  // Down from the design size, a pixel at a time once close: the first size that fits.
  int size = std::max(1, qRound(PixelSize(font)));
  while (size > 1) {
    const QRectF extent = TextExtent(fitted, room, flags, text);
    const qreal ratio = std::min(room.width() / std::max<qreal>(1, extent.width()),
                                 room.height() / std::max<qreal>(1, extent.height()));
    // Far from fitting, the size jumps by the ratio: a 40-pixel caption 400 wide in a 200-wide
    // room goes straight to 20. Within 10% of fitting, it steps down one pixel, as 20 to 19.
    size = ratio < 0.9 ? std::max(1, int(std::floor(size * ratio))) : size - 1;
    fitted.setPixelSize(size);
    if (TextFits(fitted, room, flags, text))
      break;
  }
  return fitted;
}

QRectF LabelTextRoom(const QLabel* label) {
  const int margin = label->margin();
  return QRectF(label->contentsRect().adjusted(margin, margin, -margin, -margin));
}

int LabelTextFlags(const QLabel* label) {
  int flags = int(label->alignment());
  if (label->wordWrap())
    flags |= Qt::TextWordWrap;
  return flags;
}

bool LabelShowsPlainText(const QLabel* label) {
  if (label->text().isEmpty() || !label->pixmap().isNull())
    return false;
  return label->textFormat() == Qt::PlainText ||
         (label->textFormat() == Qt::AutoText && !Qt::mightBeRichText(label->text()));
}

bool PaintedTextFits(const TPaintedText& text) {
  if (text.Text.isEmpty())
    return true;
  // Shrinking the extent by the slack on each side lets glyphs overhang the room or a badge by
  // half a pixel.
  const QRectF extent = text.Extent.adjusted(kSlack, kSlack, -kSlack, -kSlack);
  return text.Room.contains(extent) && !text.Covered.intersects(extent);
}
