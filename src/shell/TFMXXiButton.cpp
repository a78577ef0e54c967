/*
 * Implements TFMXXiButton's storage, layout, painting and mouse handling. Setters store a value
 * and schedule a repaint, and the text setters also tell screen readers that the name changed.
 * Painting picks a colour group from the enabled state and FState, then draws the body, a gloss
 * band and the outline, followed by the picture, the caption lines, the side label and the
 * selection outline. CaptionFontSize picks a size, either SizeTesto or 70% of the height shrunk
 * until a sample string of the caption's length fits the width, and then shrinks it further until
 * every line built by CaptionAt fits the body. The mouse handlers move FState between normal, over
 * and down, and clicked is emitted only on a left release inside the button after a press.
 */
#include "shell/TFMXXiButton.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Shared by the body shape, the painted body and the outlines, so the fit checks and the drawing
// use the same corners.
constexpr qreal kCornerRadius = 10;

QColor Argb(QRgb value) { return QColor::fromRgba(value); }

// Text flags for a caption drawn in a box that may be narrower than the text.
int HorizontalFlag(int alignment) {
  // Callers pass TTextHorizontalAlignment values, so thLeft (0) maps to left, thRight (2) to right
  // and anything else to centre.
  switch (alignment) {
  case 0: return Qt::AlignLeft;
  case 2: return Qt::AlignRight;
  default: return Qt::AlignHCenter;
  }
}

} // namespace

TFMXXiButton::TFMXXiButton(QWidget* parent) : QWidget(parent) {
  resize(75, 25);
  // Needed so mouseMoveEvent arrives with no button held, which sets the over state.
  setMouseTracking(true);
  // The button never takes the focus, so an edit keeps its caret while keypad keys are tapped.
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover, false);
}

void TFMXXiButton::SetSelected(bool value) {
  FSelected = value;
  update();
}

void TFMXXiButton::SetIsSpecialLang(bool value) {
  FIsSpecialLang = value;
  update();
}

void TFMXXiButton::SetTextLayout(TTextLayout value) {
  FTextLayout = value;
  update();
}

void TFMXXiButton::SetSizeTesto(qreal value) {
  FSizeTesto = value;
  update();
}

void TFMXXiButton::SetSpacing(qreal value) {
  FSpacing = value;
  update();
}

void TFMXXiButton::SetRoundRect(bool value) {
  FRoundRect = value;
  update();
}

QRgb TFMXXiButton::Color(int index) const {
  // Indexes 0 and 13 and anything outside 1-14 read as 0.
  if (index < 1 || index > 14 || index == 13)
    return 0;
  return FColors[index];
}

void TFMXXiButton::SetColor(int index, QRgb value) {
  // Invalid indexes are dropped without a repaint.
  if (index < 1 || index > 14 || index == 13)
    return;
  FColors[index] = value;
  update();
}

void TFMXXiButton::SetPictureVerticalAlignment(TPictureVerticalAlignment value) {
  FPictureVerticalAlignment = value;
  update();
}

void TFMXXiButton::SetPictureHorizontalAlignment(TPictureHorizontalAlignment value) {
  FPictureHorizontalAlignment = value;
  update();
}

void TFMXXiButton::SetTextHorizontalAlignment(TTextHorizontalAlignment value) {
  FTextHorizontalAlignment = value;
  update();
}

void TFMXXiButton::SetTextVerticalAlignment(TTextVerticalAlignment value) {
  FTextVerticalAlignment = value;
  update();
}

void TFMXXiButton::SetTextStyle(int value) {
  FTextStyle = value;
  update();
}

void TFMXXiButton::SetText(const QString& value) {
  // An unchanged text sends no accessibility event and triggers no repaint.
  if (FText == value)
    return;
  FText = value;
  QAccessibleEvent event(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
  update();
}

void TFMXXiButton::SetLeftText(const QString& value) {
  if (FLeftText == value)
    return;
  FLeftText = value;
  QAccessibleEvent event(this, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&event);
  update();
}

void TFMXXiButton::SetPicture(const QImage& value) {
  // copy() makes a deep copy, so later changes to the caller's image never reach the button.
  FPicture = value.copy();
  update();
}

QString TFMXXiButton::AccessibleCaption() const {
  // Example: side label "A" and caption "Go" give "A Go".
  if (FLeftText.isEmpty())
    return FText;
  if (FText.isEmpty())
    return FLeftText;
  return FLeftText + QLatin1Char(' ') + FText;
}

void TFMXXiButton::Click() { emit clicked(); }

void TFMXXiButton::SetState(TBtnState value) {
  if (FState == value)
    return;
  FState = value;
  update();
}

QFont TFMXXiButton::CaptionFont(qreal size) const {
  QFont captionFont = font();
  // The pixel size never drops below 1; a size of 0.4 rounds to 0 and becomes 1.
  captionFont.setPixelSize(std::max(1, qRound(size)));
  // Each style bit of FTextStyle sets one font attribute, so fsBold | fsItalic gives bold italic.
  captionFont.setBold(FTextStyle & fsBold);
  captionFont.setItalic(FTextStyle & fsItalic);
  captionFont.setUnderline(FTextStyle & fsUnderline);
  captionFont.setStrikeOut(FTextStyle & fsStrikeOut);
  return captionFont;
}

QString TFMXXiButton::Sample() const {
  // Counts code points rather than UTF-16 units, so a surrogate pair counts as one character.
  // Special-language mode measures with another fixed character instead of 'W'.
  const auto count = FText.toUcs4().size();
  return FIsSpecialLang ? QString(count, QChar(0x9996)) : QString(count, QLatin1Char('W'));
}

qreal TFMXXiButton::CaptionFontSize() const {
  // A SizeTesto of -1 or less starts at 70% of the height, so a 133-high key starts at 93.1
  // pixels.
  qreal size = FSizeTesto <= -1 ? height() * 0.7 : FSizeTesto;
  if (FSizeTesto < 0) {
    const QString sample = Sample();
    // Shrinks one pixel at a time until the sample's width is at most the button's width, stopping
    // at 1.
    while (size > 1 && QFontMetricsF(CaptionFont(size), this).horizontalAdvance(sample) > width())
      size = std::max<qreal>(1, size - 1);
  }
  // Whatever the size asked for, the caption as laid out stays inside the button.
  while (size > 1 && !CaptionFits(CaptionAt(size)))
    size = std::max<qreal>(1, size - 1);
  // The result drives both the caption and the picture's place, so the two stay in step.
  return size;
}

bool TFMXXiButton::CaptionFits(const TCaption& caption) const {
  // Lines are checked against the rounded body, so text that falls in a cut-off corner counts as
  // not fitting.
  const QPainterPath body = Body();
  for (const TCaptionLine& line : caption.Lines) {
    if (!PaintedTextFits({line.Text, TextExtent(caption.Font, line.Box, line.Flags, line.Text), body, {}}))
      return false;
  }
  return true;
}

QPainterPath TFMXXiButton::Body() const {
  QPainterPath body;
  // Square corners when RoundRect is off.
  const qreal radius = FRoundRect ? kCornerRadius : 0;
  body.addRoundedRect(QRectF(rect()), radius, radius);
  return body;
}

QRectF TFMXXiButton::PictureBox(qreal captionSize) const {
  const qreal width = this->width();
  const qreal height = this->height();
  qreal pictureWidth = FPicture.width();
  qreal pictureHeight = FPicture.height();
  // A picture wider than the button is scaled to 90% of the width with its aspect kept: 200 x 100
  // on a 150-wide button becomes 135 x 67.5.
  if (pictureWidth > width) {
    pictureHeight = pictureHeight * (width * 0.9) / pictureWidth;
    pictureWidth = width * 0.9;
  }
  qreal top = 0;
  switch (FPictureVerticalAlignment) {
  case paTop: top = 5; break;
  case paCenter: top = height / 2 - pictureHeight / 2; break;
  case paBottom: top = height - pictureHeight - 3; break;
  }
  qreal left = 0;
  switch (FPictureHorizontalAlignment) {
  case phLeft: left = 5; break;
  // Centres the group formed by the picture, a gap of 0.5% of the width and the caption sample.
  case phCenter: left = width / 2 - (pictureWidth + width * 0.005 + CaptionSampleWidth(captionSize)) / 2; break;
  case phRight: left = width - pictureWidth - 3; break;
  }
  // The right and bottom edges are clamped to 3 pixels inside the button.
  const qreal right = std::min(left + pictureWidth, width - 3);
  const qreal bottom = std::min(top + pictureHeight, height - 3);
  return QRectF(left, top, right - left, bottom - top);
}

qreal TFMXXiButton::CaptionSampleWidth(qreal size) const {
  return QFontMetricsF(CaptionFont(size), this).horizontalAdvance(Sample());
}

TFMXXiButton::TCaption TFMXXiButton::Caption() const { return CaptionAt(CaptionFontSize()); }

TFMXXiButton::TCaption TFMXXiButton::CaptionAt(qreal size) const {
  const qreal width = this->width();
  const qreal height = this->height();
  TCaption caption;
  caption.Font = CaptionFont(size);
  // An empty caption yields the font and no lines, so nothing is drawn.
  if (FText.isEmpty())
    return caption;
  // The sample stands for the caption's extent.
  const QFontMetricsF metrics(caption.Font, this);
  // The box is sized to the sample; with TextDontClip the real text can still spread past it.
  const qreal w = metrics.horizontalAdvance(Sample());
  const qreal h = metrics.height();

  QRectF captionBox;
  int horizontalFlag = HorizontalFlag(FTextHorizontalAlignment);
  // Without a usable picture, the box follows the text alignment. Spacing is added for left and
  // centre and subtracted for right.
  if (FPicture.width() < 1 || FPicture.height() < 1) {
    qreal x = 0;
    switch (FTextHorizontalAlignment) {
    case thLeft: x = FSpacing + 5; break;
    case thCenter: x = width / 2 - w / 2 + FSpacing; break;
    case thRight: x = width - w - 3 - FSpacing; break;
    }
    qreal y = 0;
    switch (FTextVerticalAlignment) {
    case tvTop: y = 5; break;
    case tvCenter: y = height / 2 - h / 2; break;
    case tvBottom: y = height - h - 3; break;
    }
    captionBox = QRectF(x, y, w, h);
  } else {
    const QRectF picture = PictureBox(size);
    switch (FPictureHorizontalAlignment) {
    case phLeft: horizontalFlag = Qt::AlignLeft; break;
    case phCenter: horizontalFlag = Qt::AlignHCenter; break;
    case phRight: horizontalFlag = Qt::AlignRight; break;
    }
    // The same 90% scaling as in PictureBox, before that box is clamped.
    qreal pictureWidth = FPicture.width();
    if (pictureWidth > width)
      pictureWidth = width * 0.9;
    captionBox = QRectF(picture.left() + pictureWidth + width * 0.005, height / 2 - h / 2, w + 5, h);
  }

  const int flags = horizontalFlag | Qt::AlignVCenter | Qt::TextDontClip;
  const int blank = FText.indexOf(QLatin1Char(' '));
  // The caption splits only at its first blank, and only when its real width reaches the button's
  // width: "Start Match" becomes "Start" and "Match".
  if (metrics.horizontalAdvance(FText) >= width && blank >= 0) {
    // The gap is at least 4 pixels: a height of 100 gives 4, and 200 gives 6.
    const qreal gap = std::max<qreal>(4, height * 0.03);
    qreal top = captionBox.y();
    if (FTextVerticalAlignment == tvCenter)
      top = height / 2 - (2 * h + gap) / 2;
    else if (FTextVerticalAlignment == tvBottom)
      top = height - 2 * h - gap;
    caption.Lines.append({QRectF(captionBox.x(), top, captionBox.width(), h), flags, FText.left(blank)});
    caption.Lines.append(
        {QRectF(captionBox.x(), top + h + gap, captionBox.width(), h), flags, FText.mid(blank + 1)});
  } else {
    caption.Lines.append({captionBox, flags, FText});
  }
  return caption;
}

QFont TFMXXiButton::LeftTextFont() const {
  // Starts at 60% of the height and lets FitFont fit the side label into its box.
  return FitFont(CaptionFont(height() * 0.6), LeftTextBox(), Qt::AlignCenter, FLeftText);
}

// The side label uses the leftmost 15% of the width.
QRectF TFMXXiButton::LeftTextBox() const { return QRectF(0, 0, width() * 0.15, height()); }

QList<TPaintedText> TFMXXiButton::PaintedTexts() const {
  const QPainterPath body = Body();
  QList<TPaintedText> texts;
  const TCaption caption = Caption();
  for (const TCaptionLine& line : caption.Lines)
    texts.append({line.Text, TextExtent(caption.Font, line.Box, line.Flags, line.Text), body, {}});
  if (!FLeftText.isEmpty())
    texts.append({FLeftText,
                  TextExtent(LeftTextFont(), LeftTextBox(), Qt::AlignCenter, FLeftText), body, {}});
  return texts;
}

void TFMXXiButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  const qreal width = this->width();
  const qreal height = this->height();
  const qreal radius = FRoundRect ? kCornerRadius : 0;

  // Colour set of the state; a disabled button keeps its disabled colours while pressed.
  const int first = !isEnabled() ? 9 : (FState == bsNormal ? 1 : 5);
  const QColor dark = Argb(FColors[first]);
  const QColor light = Argb(FColors[first + 1]);
  const QColor border = Argb(FColors[first + 2]);
  const QColor text = Argb(FColors[first + 3]);

  // Body, gloss band over the upper half, outline.
  painter.setPen(Qt::NoPen);
  painter.setBrush(dark);
  painter.drawRoundedRect(QRectF(0, 0, width, height), radius, radius);
  painter.save();
  // The light colour is laid over the upper half at 12% opacity.
  painter.setOpacity(0.12);
  painter.setBrush(light);
  painter.drawRoundedRect(QRectF(0, 0, width, height / 2), radius, radius);
  painter.restore();
  painter.setPen(QPen(border, 1));
  painter.setBrush(Qt::NoBrush);
  // Inset by half a pixel so the 1-pixel pen falls on whole pixels.
  painter.drawRoundedRect(QRectF(0.5, 0.5, width - 1, height - 1), radius, radius);

  // Uses the same font size as the caption, so a centred picture lines up with its text.
  if (!FPicture.isNull() && FPicture.width() >= 1 && FPicture.height() >= 1)
    painter.drawImage(PictureBox(CaptionFontSize()), FPicture);

  const TCaption caption = Caption();
  if (!caption.Lines.isEmpty()) {
    painter.save();
    painter.setFont(caption.Font);
    painter.setPen(text);
    for (const TCaptionLine& line : caption.Lines)
      painter.drawText(line.Box, line.Flags, line.Text);
    painter.restore();
  }

  if (!FLeftText.isEmpty()) {
    painter.save();
    painter.setFont(LeftTextFont());
    painter.setPen(text);
    painter.drawText(LeftTextBox(), Qt::AlignCenter | Qt::TextDontClip, FLeftText);
    painter.restore();
  }

  if (FSelected) {
    // A 4-pixel outline in colour 14, inset 2 pixels so it stays inside the widget.
    painter.setPen(QPen(Argb(FColors[14]), 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2, 2, width - 4, height - 4), radius, radius);
  }
}

void TFMXXiButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mousePressEvent(event);
    return;
  }
  // The constructor sets NoFocus, so a press takes the focus only if the policy is changed later.
  if (focusPolicy() & Qt::TabFocus)
    setFocus(Qt::MouseFocusReason);
  SetState(bsDown);
  event->accept();
}

void TFMXXiButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  // A release outside the button, or after leaveEvent has reset the state, emits nothing.
  const bool wasDown = FState == bsDown;
  SetState(bsNormal);
  event->accept();
  if (wasDown && rect().contains(event->position().toPoint()))
    emit clicked();
}

void TFMXXiButton::mouseMoveEvent(QMouseEvent* event) {
  // While the left button is held the state is left alone, so a press stays down during a drag.
  if (!(event->buttons() & Qt::LeftButton))
    SetState(bsOver);
  QWidget::mouseMoveEvent(event);
}

void TFMXXiButton::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QWidget::mouseDoubleClickEvent(event);
    return;
  }
  // The second press of a double tap: its release is a click of its own.
  SetState(bsDown);
  event->accept();
  // A double tap thus emits clicked, then doubleClicked, then clicked again.
  emit doubleClicked();
}

void TFMXXiButton::leaveEvent(QEvent* event) {
  // Leaving cancels a pending press, so the next release emits no click.
  SetState(bsNormal);
  QWidget::leaveEvent(event);
}

void TFMXXiButton::changeEvent(QEvent* event) {
  // Repaints so the disabled colour group takes effect at once.
  if (event->type() == QEvent::EnabledChange)
    update();
  QWidget::changeEvent(event);
}
