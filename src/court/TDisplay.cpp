/*
 * Draws a scoreboard: a set box at the top centre, a serve caption over the serving team, two
 * score circles, and a lower band where captions sit between each team's substitution, time-out
 * and, when enabled, challenge counters. Text setters go through Store and Changed, which repaint
 * and tell an active screen reader that the name changed; colour and radius setters only repaint.
 * Texts derives every label's text, font, box and colour from the current size. paintEvent draws
 * those labels, and PaintedTexts reports where each one lands and the room it must stay inside. A
 * counter turns red once its value reaches its maximum.
 */
#include "court/TDisplay.h"

#include <algorithm>

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "model/FieldText.h"
#include "shell/TextFit.h"

namespace {

constexpr QRgb kSetBoxColor = 0xFF4F60B0;
constexpr QRgb kLowerAreaColor = 0xFF8299D4;
constexpr QRgb kCaptionColor = 0xFF4F60B0;
constexpr QRgb kCounterColor = 0xFFFFFFFF;
constexpr QRgb kCounterFullColor = 0xFFFF0000;

QColor Argb(QRgb value) { return QColor::fromRgba(value); }

// The rounded pixel size is floored at 1, so a very small widget never asks for a zero or negative
// font size.
QFont SizedFont(const QFont& base, qreal pixels, bool bold) {
  QFont font = base;
  font.setPixelSize(std::max(1, qRound(pixels)));
  font.setBold(bold);
  return font;
}

// A rectangle whose two top corners are rounded by radius; the bottom corners stay square.
QPainterPath TopRoundedRect(const QRectF& rect, qreal radius) {
  QPainterPath path;
  // The radius is clamped to half the shorter side so the two arcs never cross; a 100 × 20
  // rectangle asked for radius 14 gets 10, and a negative radius falls back to a plain rectangle.
  const qreal rad = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
  if (rad <= 0) {
    path.addRect(rect);
    return path;
  }
  // The outline starts at the bottom-left corner, climbs, arcs round both top corners, drops to
  // the bottom-right, and closeSubpath supplies the square bottom edge.
  path.moveTo(rect.left(), rect.bottom());
  path.lineTo(rect.left(), rect.top() + rad);
  path.arcTo(QRectF(rect.left(), rect.top(), 2 * rad, 2 * rad), 180, -90);
  path.lineTo(rect.right() - rad, rect.top());
  path.arcTo(QRectF(rect.right() - 2 * rad, rect.top(), 2 * rad, 2 * rad), 90, -90);
  path.lineTo(rect.right(), rect.bottom());
  path.closeSubpath();
  return path;
}

int ReadCounter(const QString& text) { return ReadInteger(text.toStdString(), 0); }

}  // namespace

TDisplay::TDisplay(QWidget* parent) : QWidget(parent) { resize(200, 200); }

void TDisplay::Store(QString& field, const QString& value) {
  field = value;
  Changed();
}

// AccessibleText is the name a screen reader reads, so every change to shown content must pass
// through here and not through update alone.
void TDisplay::Changed() {
  update();
  // A screen reader reads the content as the scoreboard's name.
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
}

void TDisplay::SetSetInCorso(const QString& value) { Store(FSetInCorso, value); }
void TDisplay::SetScoreSX(const QString& value) { Store(FScoreSX, value); }
void TDisplay::SetScoreDX(const QString& value) { Store(FScoreDX, value); }
void TDisplay::SetSubSX(const QString& value) { Store(FSubSX, value); }
void TDisplay::SetSubDX(const QString& value) { Store(FSubDX, value); }
void TDisplay::SetSubMaxSX(const QString& value) { Store(FSubMaxSX, value); }
void TDisplay::SetSubMaxDX(const QString& value) { Store(FSubMaxDX, value); }
void TDisplay::SetTimeOutSX(const QString& value) { Store(FTimeOutSX, value); }
void TDisplay::SetTimeOutDX(const QString& value) { Store(FTimeOutDX, value); }
void TDisplay::SetTimeOutMaxSX(const QString& value) { Store(FTimeOutMaxSX, value); }
void TDisplay::SetTimeOutMaxDX(const QString& value) { Store(FTimeOutMaxDX, value); }
void TDisplay::SetChallengeSX(const QString& value) { Store(FChallengeSX, value); }
void TDisplay::SetChallengeDX(const QString& value) { Store(FChallengeDX, value); }
void TDisplay::SetChallengeMaxSX(const QString& value) { Store(FChallengeMaxSX, value); }
void TDisplay::SetChallengeMaxDX(const QString& value) { Store(FChallengeMaxDX, value); }
void TDisplay::SetDesServe(const QString& value) { Store(FDesServe, value); }
void TDisplay::SetDesSubst(const QString& value) { Store(FDesSubst, value); }
void TDisplay::SetDesTO(const QString& value) { Store(FDesTO, value); }
void TDisplay::SetDesVC(const QString& value) { Store(FDesVC, value); }
void TDisplay::SetDesSet(const QString& value) { Store(FDesSet, value); }

void TDisplay::SetTeamServing(TTeamServing value) {
  FTeamServing = value;
  Changed();
}

void TDisplay::SetChallengeEnabled(bool value) {
  FChallengeEnabled = value;
  Changed();
}

// Colours and the corner radius do not appear in the accessible text, so these setters only
// repaint.
void TDisplay::SetFillColor(QRgb value) {
  FFillColor = value;
  update();
}

void TDisplay::SetStrokeColor(QRgb value) {
  FStrokeColor = value;
  update();
}

void TDisplay::SetTopCornerRadius(qreal value) {
  FTopCornerRadius = value;
  update();
}

// Both texts are read as integers and compared, so "6" of "6" and "7" of "6" both count as full.
bool TDisplay::CounterAtMaximum(const QString& value, const QString& maximum) {
  return ReadCounter(value) >= ReadCounter(maximum);
}

// The challenge part is added only when challenges are enabled. Only tsLeft reads as serve left;
// any other value reads as serve right.
QString TDisplay::AccessibleText() const {
  const QString dash = QStringLiteral(" \u2013 ");
  QString text = FDesSet + QLatin1Char(' ') + FSetInCorso + QStringLiteral(", ") + FScoreSX +
                 dash + FScoreDX +
                 (FTeamServing == tsLeft ? QStringLiteral(", serve left")
                                         : QStringLiteral(", serve right"));
  text += QStringLiteral(", ") + FDesSubst + QLatin1Char(' ') + FSubSX + dash + FSubDX;
  text += QStringLiteral(", ") + FDesTO + QLatin1Char(' ') + FTimeOutSX + dash + FTimeOutDX;
  if (FChallengeEnabled)
    text += QStringLiteral(", ") + FDesVC + QLatin1Char(' ') + FChallengeSX + dash + FChallengeDX;
  return text;
}

// With H = 100: p = 25 is the top band, q = 79 the lower area, r = 21 where it starts, and s is
// 26.3 with challenges or 39.5 without. Because q adds 4 % of H to H − p, the lower area overlaps
// the top band by that much.
TDisplay::TGeometry TDisplay::Geometry() const {
  TGeometry g;
  const qreal H = height();
  g.p = 0.25 * H;
  g.q = H - g.p + 0.04 * H;
  g.r = H - g.q;
  g.s = FChallengeEnabled ? g.q / 3 : g.q / 2;
  return g;
}

// The box is 30 % of the width, centred, as tall as the top band; at W = 200 it spans 70 to 130.
QRectF TDisplay::SetBox() const {
  const qreal W = width();
  return QRectF((W - 0.30 * W) / 2, 0, 0.30 * W, Geometry().p);
}

// The diameter is 26 % of the width. The left circle starts at 2 % and the right at 72 %, so both
// end 2 % from their edges. Each is centred vertically in the lower area: at 200 × 100, d = 52 and
// top = 21 + 13.5 = 34.5.
QRectF TDisplay::ScoreCircle(bool left) const {
  const TGeometry g = Geometry();
  const qreal d = 0.26 * width();
  return QRectF(left ? 0.02 * width() : 0.72 * width(), g.r + (g.q - d) / 2, d, d);
}

QList<TDisplay::TText> TDisplay::Texts() const {
  const qreal W = width();
  const TGeometry g = Geometry();
  QList<TText> texts;

  // Set box: the caption's line box sits a little above the band's centre.
  const QRectF setBox = SetBox();
  const QFont setFont = SizedFont(this->font(), 0.53 * g.p, true);
  const qreal textHeight = QFontMetricsF(setFont).height();
  // The line box is one text height tall, centred in the top band and then raised by 2 % of the
  // widget height.
  const QRectF setLine(setBox.left(), (g.p - textHeight) / 2 - 0.02 * height(), setBox.width(),
                       textHeight);
  const QString set = FDesSet + QLatin1Char(' ') + FSetInCorso;
  texts.append({set, FitFont(setFont, setLine, Qt::AlignCenter, set), setLine, Qt::AlignCenter,
                Qt::white, false, setBox, false});

  const qreal serveWidth = 0.37 * W;
  // The serve caption covers 37 % of the width at the serving side, on the left for tsLeft and on
  // the right otherwise.
  const QRectF serveBox(FTeamServing == tsLeft ? 0 : W - serveWidth, 0, serveWidth, g.p);
  texts.append({FDesServe,
                FitFont(SizedFont(font(), 0.46 * g.p, false), serveBox, Qt::AlignCenter, FDesServe),
                serveBox, Qt::AlignCenter, Argb(kCaptionColor), false, serveBox, false});

  for (const bool left : {true, false}) {
    const QRectF circle = ScoreCircle(left);
    const QString score = left ? FScoreSX : FScoreDX;
    // Scores are the only texts drawn with a shadow and measured against a round room, the circle.
    texts.append({score,
                  FitFont(SizedFont(font(), 0.65 * circle.width(), true), circle, Qt::AlignCenter,
                          score),
                  circle, Qt::AlignCenter, Qt::white, true, circle, true});
  }

  // The captions, and each team's counters, share one size in their column.
  const int rows = FChallengeEnabled ? 3 : 2;
  // Each row is s tall, starting at r. Every cell is fitted on its own and then all cells take the
  // smallest fitted size; fits of 18, 14 and 16 pixels give all three 14. values and colours need
  // at least rows entries.
  const auto column = [&](qreal left, qreal columnWidth, const QFont& font, int flags,
                          const QStringList& values, const QList<QColor>& colours) {
    QList<TText> cells;
    for (int row = 0; row < rows; ++row) {
      const QRectF box(left, g.r + row * g.s, columnWidth, g.s);
      cells.append({values[row], font, box, flags, colours[row], false, box, false});
    }
    // The start is the base size, so fitting only ever shrinks a column and never enlarges it.
    int pixels = font.pixelSize();
    for (const TText& cell : cells)
      pixels = std::min(pixels, FitFont(cell.Font, cell.Box, cell.Flags, cell.Text).pixelSize());
    for (TText& cell : cells)
      cell.Font.setPixelSize(pixels);
    texts.append(cells);
  };
  const QColor caption = Argb(kCaptionColor);
  // The captions keep a little room from the counters beside them.
  column(0.43 * W, 0.16 * W, SizedFont(font(), (FChallengeEnabled ? 0.45 : 0.35) * g.s, false),
         Qt::AlignCenter, {FDesSubst, FDesTO, FDesVC}, {caption, caption, caption});
  // The counter size scales with the row height; at H = 100 it is 0.78 × 26.3 ≈ 20.5 with
  // challenges and 0.45 × 39.5 ≈ 17.8 without.
  const QFont counterFont = SizedFont(font(), (FChallengeEnabled ? 0.78 : 0.45) * g.s, false);
  const auto colour = [](const QString& value, const QString& maximum) {
    return Argb(CounterAtMaximum(value, maximum) ? kCounterFullColor : kCounterColor);
  };
  // The left team's counters hug the captions from the left (30 % to 42 %) and are right-aligned.
  // The right team's counters start at 60 % and are left-aligned, mirroring them.
  column(0.30 * W, 0.12 * W, counterFont, Qt::AlignRight | Qt::AlignVCenter,
         {FSubSX, FTimeOutSX, FChallengeSX},
         {colour(FSubSX, FSubMaxSX), colour(FTimeOutSX, FTimeOutMaxSX),
          colour(FChallengeSX, FChallengeMaxSX)});
  column(0.60 * W, 0.12 * W, counterFont, Qt::AlignLeft | Qt::AlignVCenter,
         {FSubDX, FTimeOutDX, FChallengeDX},
         {colour(FSubDX, FSubMaxDX), colour(FTimeOutDX, FTimeOutMaxDX),
          colour(FChallengeDX, FChallengeMaxDX)});
  return texts;
}

QList<TPaintedText> TDisplay::PaintedTexts() const {
  QList<TPaintedText> painted;
  for (const TText& text : Texts()) {
    QPainterPath room;
    // The room is the circle itself for scores and the label's rectangle otherwise.
    if (text.RoundRoom)
      room.addEllipse(text.Room);
    else
      room.addRect(text.Room);
    QRectF extent = TextExtent(text.Font, text.Box, text.Flags, text.Text);
    if (text.RoundRoom) {
      // Only the glyphs themselves must stay inside a round room.
      const QFontMetricsF metrics(text.Font);
      const QRectF ink = metrics.tightBoundingRect(text.Text);
      // tightBoundingRect is measured from the baseline, so it is shifted by the line's top plus
      // the ascent to land in widget coordinates.
      extent = ink.translated(extent.left(), extent.top() + metrics.ascent());
    }
    // No badges are reported; the scoreboard's texts have nothing to keep clear of.
    painted.append({text.Text, extent, room, {}});
  }
  return painted;
}

void TDisplay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  const TGeometry g = Geometry();
  // The own rectangle is painted first, so the set box, band and circles cover it.
  PaintOwnRectangle(painter);

  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Argb(kSetBoxColor));
  // The radius 14 is clamped inside TopRoundedRect, so a short top band still gets a valid shape.
  painter.drawPath(TopRoundedRect(SetBox(), 14));
  painter.setBrush(Argb(kLowerAreaColor));
  painter.drawRect(QRectF(0, g.r, width(), g.q));
  // The score circles, white at 30 % opacity.
  painter.setOpacity(0.3);
  painter.setBrush(Qt::white);
  painter.drawEllipse(ScoreCircle(true));
  painter.drawEllipse(ScoreCircle(false));
  // Restoring drops the 30 % opacity, so the texts that follow are drawn fully opaque.
  painter.restore();

  // Texts is recomputed here rather than kept, so the layout always matches the current size and
  // content.
  for (const TText& text : Texts()) {
    painter.save();
    painter.setFont(text.Font);
    if (text.Shadow) {
      // A drop shadow: black shifted 3 units, then the text in place.
      painter.setPen(Qt::black);
      painter.drawText(text.Box.translated(3, 3), text.Flags, text.Text);
    }
    painter.setPen(text.Colour);
    painter.drawText(text.Box, text.Flags, text.Text);
    painter.restore();
  }
}

void TDisplay::PaintOwnRectangle(QPainter& painter) const {
  // A colour of 0 means none: with both 0 nothing is drawn, and otherwise only the non-zero one is
  // used.
  if (FFillColor == 0 && FStrokeColor == 0) return;
  painter.save();
  painter.setBrush(FFillColor == 0 ? QBrush(Qt::NoBrush) : QBrush(Argb(FFillColor)));
  painter.setPen(FStrokeColor == 0 ? QPen(Qt::NoPen) : QPen(Argb(FStrokeColor), 1));
  // An outline is drawn on the pixel centres; a fill alone covers whole pixels.
  const QRectF area = FStrokeColor == 0 ? QRectF(rect()) : QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.drawPath(TopRoundedRect(area, FTopCornerRadius));
  painter.restore();
}
