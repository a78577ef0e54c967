#pragma once
// Whether a text fits the room it is drawn in, and the font that makes it fit: the painted
// controls and the labels shrink their font to their room rather than clip a long caption,
// whatever the language.

#include <QFont>
#include <QList>
#include <QPainterPath>
#include <QRectF>
#include <QString>

class QLabel;

// The extent of text drawn with font in room, as QPainter::drawText(room, flags, text) lays it
// out (several lines with Qt::TextWordWrap).
QRectF TextExtent(const QFont& font, const QRectF& room, int flags, const QString& text);
// The text stays inside room (a fraction of a pixel of rounding allowed).
bool TextFits(const QFont& font, const QRectF& room, int flags, const QString& text);
// font, its pixel size lowered until text fits room (1 pixel at least); font itself when the
// text fits already.
QFont FitFont(const QFont& font, const QRectF& room, int flags, const QString& text);

// The room a label draws its text in, and the flags it draws it with.
QRectF LabelTextRoom(const QLabel* label);
int LabelTextFlags(const QLabel* label);
// The label shows plain text (not rich text, no picture), which it lays out itself.
bool LabelShowsPlainText(const QLabel* label);

// One text a painted control draws, in the control's coordinates: where its glyphs go, the
// shape it must stay inside and what the control paints over or under it (badges), which it
// must not meet.
struct TPaintedText {
  QString Text;
  QRectF Extent;
  QPainterPath Room;
  QPainterPath Covered;
};
// Extent inside Room and clear of Covered.
bool PaintedTextFits(const TPaintedText& text);
