/*
 * Draws one player token on the court and holds its shirt number and marks: captain, setter,
 * foreign, under, libero, just substituted and selected. Each setter stores its value and
 * schedules a repaint, and those changing what a screen reader reports also send an accessibility
 * event. NumberLayout works out the number's text, box, room and badge areas, and both painting
 * and PaintedTexts pass them to PlaceNumber, so the number lands in the same place in each.
 * Painting picks the libero-substitution look or the ordinary look from InLiberoSubsLook. A
 * left-button release inside the token runs Click, which calls the handler before emitting
 * clicked.
 */
#include "court/TCampoPlayer.h"

#include <QAccessible>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kGrey = 0xFF808080;
constexpr QRgb kPurple = 0xFF800080;
constexpr QRgb kLightYellow = 0xFFFFFACD;
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kNavy = 0xFF000080;
constexpr QRgb kDodgerBlue = 0xFF1E90FF;
constexpr QRgb kAzure = 0xFF0080FF;
constexpr QRgb kLightGrey = 0xFFCCCCCC;

struct TSchemeColours {
  QRgb Dark;
  QRgb Border;
  QRgb Text;
};

TSchemeColours SchemeColours(TColorScheme scheme) {
  switch (scheme) {
  case csCSHome: return {0xFF1E90FF, kWhite, kWhite};
  case csCSVisitors: return {0xFFFF1493, kWhite, kWhite};
  case csCSLibero: return {kGrey, kBlack, kBlack};
  case csUndefined: return {kWhite, kWhite, kWhite};
  // csCustom has no colours here. SetColorScheme skips the lookup for it, so colours set one by
  // one stay as they are.
  case csCustom: break;
  }
  return {};
}

// Outline width of the token's shapes: thin, but visible at every token size.
qreal OutlineWidth(qreal w) { return std::max<qreal>(1.0, w * 0.025); }

QFont BoldFont(int pixels) {
  QFont font;
  font.setBold(true);
  // Sizes below one pixel are raised to 1, a floor that PlaceNumber and PlaceCentredText rely on
  // when they shrink text.
  font.setPixelSize(std::max(1, pixels));
  return font;
}

// A text's outline at one bold pixel size, with the measures that centre it.
struct TTextShape {
  QPainterPath Path;  // baseline at y = 0, starting at x = 0
  qreal Advance = 0;
  qreal Ascent = 0;
  qreal Descent = 0;
};

// Large glyphs are drawn by the raster engine from their outlines on every paint, which costs
// far more than filling a path; the outlines of the few texts a court shows are kept instead.
TTextShape TextShape(const QString& text, int pixels) {
  // The cache is keyed by text and pixel size and shared by every token. Once it passes 512
  // entries it is emptied wholesale rather than trimmed, which bounds its size.
  static QHash<QPair<QString, int>, TTextShape> cache;
  const auto key = qMakePair(text, pixels);
  if (const auto found = cache.constFind(key); found != cache.constEnd())
    return *found;
  if (cache.size() > 512)
    cache.clear();
  const QFont font = BoldFont(pixels);
  const QFontMetricsF metrics(font);
  TTextShape shape;
  // The baseline is y = 0, so callers place the path by translating it to a baseline origin.
  shape.Path.addText(0, 0, font, text);
  shape.Advance = metrics.horizontalAdvance(text);
  shape.Ascent = metrics.ascent();
  shape.Descent = metrics.descent();
  cache.insert(key, shape);
  return shape;
}

// A text's outline placed in a box: where its glyphs go.
struct TPlacedText {
  TTextShape Shape;
  QPointF Origin;  // start of the baseline
  // These are the glyphs' own bounds moved to Origin, tighter than the advance box. PlaceNumber
  // tests them against room and badges.
  QRectF Ink() const { return Shape.Path.boundingRect().translated(Origin); }
};

// Text centred in box; shrunk until it fits the box's width, so that a long shirt number never
// spills over the token's neighbours.
TPlacedText PlaceCentredText(const QRectF& box, const QString& text, qreal pixels) {
  int size = std::max(1, qRound(pixels));
  TTextShape shape = TextShape(text, size);
  if (shape.Advance > box.width()) {
    // This is a single proportional shrink: advance 30 in a 20-wide box at size 24 gives size 16.
    size = std::max(1, int(size * box.width() / shape.Advance));
    shape = TextShape(text, size);
  }
  const qreal x = box.center().x() - shape.Advance / 2;
  // Centres the ascent-plus-descent band on the box. Ascent 10 and descent 3 in a box centred at y
  // = 20 give a baseline of 20 - 6.5 + 10 = 23.5.
  const qreal baseline = box.center().y() - (shape.Ascent + shape.Descent) / 2 + shape.Ascent;
  return {shape, QPointF(x, baseline)};
}

void DrawPlacedText(QPainter& painter, const TPlacedText& text, QPointF shift = {}) {
  painter.fillPath(text.Shape.Path.translated(text.Origin + shift), painter.pen().color());
}

// Room left between the number's glyphs and the outline or a badge.
qreal NumberMargin(qreal w) { return OutlineWidth(w) + 0.02 * w; }

// The largest number, down from pixels, whose glyphs, centred in box and kept margin away from
// them, lie inside room and clear of badges.
TPlacedText PlaceNumber(const QRectF& box, const QString& text, qreal pixels,
                        const QPainterPath& room, const QPainterPath& badges, qreal margin) {
  // Empty text gives an empty path, so drawing it paints nothing.
  if (text.isEmpty())
    return {};
  int size = std::max(1, qRound(pixels));
  for (;;) {
    TPlacedText placed{TextShape(text, size), {}};
    // Centring uses the ink bounds rather than the advance, so side bearings do not pull the
    // number off centre.
    placed.Origin = box.center() - placed.Shape.Path.boundingRect().center();
    const QRectF ink = placed.Ink().adjusted(-margin, -margin, margin, margin);
    if (size == 1 || (room.contains(ink) && !badges.intersects(ink)))
      return placed;
    // Each step drops about 4% and at least one pixel: 48 becomes 46, 20 becomes 19. Size 1 is
    // accepted even if it does not fit, which ends the loop.
    size = std::min(size - 1, int(size * 0.96));
    size = std::max(1, size);
  }
}

// Text centred in box, in the painter's current pen colour.
void DrawCentredText(QPainter& painter, const QRectF& box, const QString& text, qreal pixels) {
  if (text.isEmpty() || box.width() <= 0)
    return;
  DrawPlacedText(painter, PlaceCentredText(box, text, pixels));
}

void FillShape(QPainter& painter, const QRectF& r, TPlayerFigure figure, qreal radius, QRgb colour) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(colour));
  // A rounded figure with radius 0 is drawn as a plain rectangle.
  if (figure == pfCircle)
    painter.drawEllipse(r);
  else if (figure == pfRoundRect && radius > 0)
    painter.drawRoundedRect(r, radius, radius);
  else
    painter.drawRect(r);
}

void OutlineShape(QPainter& painter, const QRectF& r, TPlayerFigure figure, qreal radius,
                  QRgb colour, qreal width) {
  painter.setPen(QPen(QColor::fromRgba(colour), width));
  painter.setBrush(Qt::NoBrush);
  if (figure == pfCircle)
    painter.drawEllipse(r);
  else if (figure == pfRoundRect && radius > 0)
    painter.drawRoundedRect(r, radius, radius);
  else
    painter.drawRect(r);
}

void FillCircle(QPainter& painter, const QRectF& r, QRgb colour) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(colour));
  painter.drawEllipse(r);
}

// Tells a screen reader that the token's name or its marks changed.
void NotifyAccessible(QWidget* token, QAccessible::Event change) {
  // Builds no event while no assistive technology is listening.
  if (!QAccessible::isActive())
    return;
  QAccessibleEvent event(token, change);
  QAccessible::updateAccessibility(&event);
}

} // namespace

TCampoPlayer::TCampoPlayer(QWidget* parent) : QWidget(parent) {
  // The default size is 75x75, and csCSHome sets the three starting colours.
  resize(75, 75);
  SetColorScheme(csCSHome);
  FSelected = false;
  FShowCapitanoSimbolo = false;
  FSubstOut.clear();
  FDrawShadow = false;
  FShowLiberoInsubs = false;
  // Nothing but the token's own painting shows: no widget background.
  setAttribute(Qt::WA_TranslucentBackground);
  setAutoFillBackground(false);
  setCursor(Qt::ArrowCursor);
}

void TCampoPlayer::SetNumero(const QString& value) {
  FNumero = value;
  NotifyAccessible(this, QAccessible::NameChanged);
  update();
}

void TCampoPlayer::SetColorDark(QRgb value) {
  FColorDark = value;
  update();
}

void TCampoPlayer::SetColorBorder(QRgb value) {
  FColorBorder = value;
  update();
}

void TCampoPlayer::SetColorText(QRgb value) {
  FColorText = value;
  update();
}

void TCampoPlayer::SetColorScheme(TColorScheme value) {
  FColorScheme = value;
  // csCustom keeps whatever colours were set before.
  if (value != csCustom) {
    const TSchemeColours colours = SchemeColours(value);
    FColorDark = colours.Dark;
    FColorBorder = colours.Border;
    FColorText = colours.Text;
  }
  update();
}

void TCampoPlayer::SetPlayerFigure(TPlayerFigure value) {
  FPlayerFigure = value;
  update();
}

void TCampoPlayer::SetSelected(bool value) {
  FSelected = value;
  NotifyAccessible(this, QAccessible::DescriptionChanged);
  update();
}

void TCampoPlayer::SetSubstOut(const QString& value) {
  FSubstOut = value;
  NotifyAccessible(this, QAccessible::DescriptionChanged);
  update();
}

void TCampoPlayer::SetCliccabile(bool value) {
  FCliccabile = value;
  // The cursor shows whether clicks do anything. The ordinary look also draws its outline only
  // when FCliccabile is set.
  setCursor(value ? Qt::PointingHandCursor : Qt::ArrowCursor);
  update();
}

void TCampoPlayer::SetDisegnaBordo(bool value) {
  FDisegnaBordo = value;
  update();
}

void TCampoPlayer::SetDrawShadow(bool value) {
  FDrawShadow = value;
  update();
}

void TCampoPlayer::SetIsCapitano(bool value) {
  FIsCapitano = value;
  NotifyAccessible(this, QAccessible::DescriptionChanged);
  update();
}

void TCampoPlayer::SetShowCapitanoSimbolo(bool value) {
  FShowCapitanoSimbolo = value;
  update();
}

void TCampoPlayer::SetIsPalleggiatore(bool value) {
  FIsPalleggiatore = value;
  update();
}

void TCampoPlayer::SetIsForeign(bool value) {
  FIsForeign = value;
  NotifyAccessible(this, QAccessible::DescriptionChanged);
  update();
}

void TCampoPlayer::SetForeignInitial(const QString& value) {
  FForeignInitial = value;
  update();
}

void TCampoPlayer::SetIsUnder(bool value) {
  FIsUnder = value;
  NotifyAccessible(this, QAccessible::DescriptionChanged);
  update();
}

void TCampoPlayer::SetIsLibero(bool value) {
  FIsLibero = value;
  NotifyAccessible(this, QAccessible::DescriptionChanged);
  update();
}

void TCampoPlayer::SetShowLiberoInsubs(bool value) {
  FShowLiberoInsubs = value;
  update();
}

void TCampoPlayer::SetIsLiberoForeign(bool value) {
  FIsLiberoForeign = value;
  update();
}

void TCampoPlayer::SetJustSubbed(bool value) {
  FJustSubbed = value;
  NotifyAccessible(this, QAccessible::DescriptionChanged);
  update();
}

void TCampoPlayer::SetSquadraDX(bool value) {
  FSquadraDX = value;
  update();
}

void TCampoPlayer::SetPositionOnCourt(int value) {
  FPositionOnCourt = value;
  update();
}

void TCampoPlayer::Click() {
  // The handler may destroy the token (a screen rebuilding its court).
  const QPointer<TCampoPlayer> self(this);
  if (FOnClick)
    FOnClick(this);
  // If the handler destroyed the token, no member may be touched, so clicked is not emitted.
  if (!self)
    return;
  emit clicked();
  // A slot connected to clicked may also destroy the token, hence the second check.
  if (self && isEnabled())
    update();
}

bool TCampoPlayer::HasNationalityBadge() const {
  // Foreign always shows the badge. Under shows it unless the player is replaced by a libero, has
  // a SubstOut and is not selected; an under player in that state gets no badge.
  if (FIsForeign)
    return true;
  return FIsUnder && (!FIsSubbedByLibero || FSubstOut.isEmpty() || FSelected);
}

QString TCampoPlayer::AccessibleDescription() const {
  // Marks are joined by commas, so a foreign captain yields "captain, foreign" and a token with no
  // marks yields an empty string.
  QStringList marks;
  if (FIsCapitano)
    marks << QStringLiteral("captain");
  if (FIsLibero || FIsSubbedByLibero)
    marks << (IsLiberoTile() ? QStringLiteral("libero %1 on court").arg(FSubstOut)
              : FIsSubbedByLibero ? QStringLiteral("replaced by libero %1").arg(FLiberoOnPitchNumber)
                                  : QStringLiteral("libero"));
  if (FIsForeign)
    marks << QStringLiteral("foreign");
  if (FIsUnder)
    marks << QStringLiteral("under");
  if (FJustSubbed)
    marks << QStringLiteral("substituted");
  if (FSelected)
    marks << (FSubstOut.isEmpty() || IsLiberoTile() ? QStringLiteral("selected")
                                                    : QStringLiteral("selected, paired with %1").arg(FSubstOut));
  return marks.join(QStringLiteral(", "));
}

void TCampoPlayer::mouseReleaseEvent(QMouseEvent* event) {
  // Only a left release still inside the token counts, so dragging off before releasing cancels
  // the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
    Click();
  else
    QWidget::mouseReleaseEvent(event);
}

void TCampoPlayer::changeEvent(QEvent* event) {
  // Enabling or disabling changes the number colour and the outline, so a repaint is needed.
  if (event->type() == QEvent::EnabledChange)
    update();
  QWidget::changeEvent(event);
}

TCampoPlayer::TNumberLayout TCampoPlayer::NumberLayout() const {
  const qreal w = width();
  const qreal h = height();
  // These measures are repeated in both paint functions. For a 75x75 token, m = 3.75, q is about
  // 0.26, r = 18.75, and the number starts at 48.75 pixels. Badge rectangles here must match the
  // painted ones, or the number would avoid badges that are drawn somewhere else.
  const qreal m = 0.05 * w;
  const qreal q = 0.07 * m;
  const qreal r = 0.25 * h;
  const QRectF R(m, m, w - 2 * m, h - 2 * m);
  TNumberLayout layout;
  // The box spans the full height but keeps the side margins.
  layout.Box = QRectF(m, 0, w - 2 * m, h);
  layout.Pixels = 0.65 * h;
  const auto circle = [&layout](const QRectF& badge) { layout.Badges.addEllipse(badge); };
  if (InLiberoSubsLook()) {
    layout.Text = FNumero;
    layout.Room.addEllipse(R);
    if (FIsForeign || FIsUnder)
      circle(QRectF(m, 0, r, r));
    // This look always reserves the lower-right libero badge.
    layout.Badges.addRoundedRect(QRectF(w - r - q, h - r - q, r, r), 5, 5);
    return layout;
  }
  if (FIsCapitano && FShowCapitanoSimbolo)
    circle(QRectF(FSquadraDX ? m + q : w - r - m - q, m + q, r, r));
  if (HasNationalityBadge())
    circle(QRectF(FSquadraDX ? w - r - m - q : m + q, m + q, r, r));
  // On a libero tile the large number is SubstOut, inside the inset tile, and the shirt number
  // moves to the lower badge.
  if (IsLiberoTile()) {
    layout.Text = FSubstOut;
    layout.Room.addRoundedRect(R.adjusted(m, m, -m, -m), 10, 10);
    circle(QRectF(FSquadraDX ? m : w - r - m, h - m - r, r, r));
  } else {
    layout.Text = FNumero;
    if (FPlayerFigure == pfCircle)
      layout.Room.addEllipse(R);
    else
      layout.Room.addRect(R);
  }
  return layout;
}

QList<TPaintedText> TCampoPlayer::PaintedTexts() const {
  const TNumberLayout layout = NumberLayout();
  // Reports the number exactly as painting places it: its text, ink bounds, room and badges. Empty
  // text returns no entries.
  if (layout.Text.isEmpty())
    return {};
  const TPlacedText number = PlaceNumber(layout.Box, layout.Text, layout.Pixels, layout.Room,
                                         layout.Badges, NumberMargin(width()));
  return {{layout.Text, number.Ink(), layout.Room, layout.Badges}};
}

void TCampoPlayer::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  if (InLiberoSubsLook())
    PaintLiberoSubsLook(painter);
  else
    PaintOrdinaryLook(painter);
}

// A player replaced by the libero, on the substitution court.
void TCampoPlayer::PaintLiberoSubsLook(QPainter& painter) const {
  const qreal w = width();
  const qreal h = height();
  const qreal m = 0.05 * w;
  const qreal q = 0.07 * m;
  const qreal r = 0.25 * h;
  const QRectF R(m, m, w - 2 * m, h - 2 * m);
  const TNumberLayout layout = NumberLayout();
  const TPlacedText number = PlaceNumber(layout.Box, layout.Text, layout.Pixels, layout.Room,
                                         layout.Badges, NumberMargin(w));

  // Disabled, the token looks as a disabled token of the ordinary look: no outline and a
  // light-grey number, so that it does not look tappable.
  const bool enabled = isEnabled();
  painter.save();
  // When selected, the circle is filled with the dark colour, and the outline below then uses the
  // same colour.
  if (FSelected)
    FillCircle(painter, R, FColorDark);
  if (enabled)
    OutlineShape(painter, R, pfCircle, 0, FSelected ? FColorDark : kWhite, OutlineWidth(w));
  painter.restore();

  painter.save();
  painter.setPen(QColor::fromRgba(enabled ? kWhite : kLightGrey));
  DrawPlacedText(painter, number);
  painter.restore();

  if (FIsForeign || FIsUnder) {
    painter.save();
    const QRectF badge(m, 0, r, r);
    FillCircle(painter, badge, FIsForeign ? kPurple : kBlack);
    painter.setPen(QColor::fromRgba(kWhite));
    if (FIsForeign && FIsUnder) {
      // Both letters, "U" above the foreign initial.
      DrawCentredText(painter, badge.adjusted(0, 0, 0, -r / 2), QStringLiteral("U"), 0.4 * r);
      DrawCentredText(painter, badge.adjusted(0, r / 2, 0, 0), FForeignInitial, 0.4 * r);
    } else {
      DrawCentredText(painter, badge, FIsForeign ? FForeignInitial : QStringLiteral("U"), 0.7 * r);
    }
    painter.restore();
  }

  painter.save();
  const QRectF liberoBadge(w - r - q, h - r - q, r, r);
  painter.setPen(Qt::NoPen);
  // A foreign libero gets a purple badge with white text. Otherwise the badge is light yellow with
  // black text.
  painter.setBrush(QColor::fromRgba(FIsLiberoForeign ? kPurple : kLightYellow));
  painter.drawRoundedRect(liberoBadge, 5, 5);
  painter.setPen(QColor::fromRgba(FIsLiberoForeign ? kWhite : kBlack));
  DrawCentredText(painter, liberoBadge, FLiberoOnPitchNumber, 0.7 * r);
  painter.restore();
}

// The ordinary look of every other token.
void TCampoPlayer::PaintOrdinaryLook(QPainter& painter) const {
  const qreal w = width();
  const qreal h = height();
  const qreal m = 0.05 * w;
  const qreal q = 0.07 * m;
  const qreal r = 0.25 * h;
  const QRectF R(m, m, w - 2 * m, h - 2 * m);
  const TNumberLayout layout = NumberLayout();
  const TPlacedText number = PlaceNumber(layout.Box, layout.Text, layout.Pixels, layout.Room,
                                         layout.Badges, NumberMargin(w));
  const bool liberoTile = IsLiberoTile();

  // 1. Body and outline.
  painter.save();
  // The libero tile's body is a light-yellow rounded rectangle inset by m on every side, not the
  // scheme colour.
  if (liberoTile) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kLightYellow));
    painter.drawRoundedRect(R.adjusted(m, m, -m, -m), 10, 10);
  } else {
    FillShape(painter, R, FPlayerFigure, 0, FColorDark);
  }
  // Only bordered, clickable, enabled tokens get an outline. A grey copy one unit to the right is
  // drawn first as a shadow, and a rectangular figure's shadow is drawn rounded.
  if (FDisegnaBordo && FCliccabile && isEnabled()) {
    const qreal pen = OutlineWidth(w);
    const qreal radius = FPlayerFigure == pfCircle ? 0 : 20;
    const TPlayerFigure shadowFigure = FPlayerFigure == pfRect ? pfRoundRect : FPlayerFigure;
    OutlineShape(painter, R.translated(1, 0), shadowFigure, radius, kGrey, pen);
    OutlineShape(painter, R, FPlayerFigure, radius, FColorBorder, pen);
  }
  painter.restore();

  // 2. Captain badge.
  if (FIsCapitano && FShowCapitanoSimbolo) {
    painter.save();
    const QRectF badge(FSquadraDX ? m + q : w - r - m - q, m + q, r, r);
    FillCircle(painter, badge, kWhite);
    painter.setPen(QColor::fromRgba(kNavy));
    DrawCentredText(painter, badge, QStringLiteral("C"), 0.7 * r);
    painter.restore();
  }

  // 3. Just-substituted mark.
  if (FJustSubbed) {
    painter.save();
    // Drawn after the captain badge, the red fill covers it where they overlap. The nationality
    // badge, painted last, stays on top.
    FillShape(painter, R, FPlayerFigure, 10, kRed);
    OutlineShape(painter, R, FPlayerFigure, 10, kWhite, OutlineWidth(w));
    painter.restore();
  }

  if (liberoTile) {
    // 4. The libero's number large, the replaced player's number in the lower badge.
    painter.save();
    painter.setPen(QColor::fromRgba(FIsCapitano ? kDodgerBlue : kBlack));
    DrawPlacedText(painter, number);
    const QRectF badge(FSquadraDX ? m : w - r - m, h - m - r, r, r);
    QRgb fill = kWhite;
    if (FIsSubbedByLibero && FIsForeignFromBeginning)
      fill = kPurple;
    // The under check comes second, so an under player who started as foreign gets a black badge.
    if (FIsSubbedByLibero && FIsUnder)
      fill = kBlack;
    FillCircle(painter, badge, fill);
    // Text is white on a purple or black badge, or when the token is selected, and black on the
    // plain white badge.
    painter.setPen(QColor::fromRgba(fill != kWhite || FSelected ? kWhite : kBlack));
    DrawCentredText(painter, badge, FNumero, 0.7 * r);
    painter.restore();
  } else {
    // 5. The number, with its shadow first.
    painter.save();
    // Without the captain symbol, the captain is shown by an azure number instead, with a white
    // shadow.
    const bool blueCaptain = FIsCapitano && !FShowCapitanoSimbolo;
    if (FDrawShadow) {
      painter.setPen(QColor::fromRgba(blueCaptain ? kWhite : kBlack));
      DrawPlacedText(painter, number, QPointF(2, 2));
    }
    QRgb colour = FColorText;
    if (blueCaptain)
      colour = kAzure;
    // The disabled grey overrides both the scheme colour and the captain colour.
    if (!isEnabled())
      colour = kLightGrey;
    painter.setPen(QColor::fromRgba(colour));
    DrawPlacedText(painter, number);
    painter.restore();
  }

  // 6. Nationality badge, in the corner opposite the captain badge.
  if (HasNationalityBadge()) {
    painter.save();
    // FSquadraDX mirrors this badge against the captain badge, so the two never share a corner.
    const QRectF badge(FSquadraDX ? w - r - m - q : m + q, m + q, r, r);
    FillCircle(painter, badge, FIsForeign ? kPurple : kBlack);
    painter.setPen(QColor::fromRgba(kWhite));
    DrawCentredText(painter, badge, FIsForeign ? FForeignInitial : QStringLiteral("U"), 0.7 * r);
    painter.restore();
  }
}
