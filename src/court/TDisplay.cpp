#include "court/TDisplay.h"

#include <algorithm>

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "model/FieldText.h"

namespace {

constexpr QRgb kSetBoxColor = 0xFF4F60B0;
constexpr QRgb kLowerAreaColor = 0xFF8299D4;
constexpr QRgb kCaptionColor = 0xFF4F60B0;
constexpr QRgb kCounterColor = 0xFFFFFFFF;
constexpr QRgb kCounterFullColor = 0xFFFF0000;

QColor Argb(QRgb value) { return QColor::fromRgba(value); }

QFont SizedFont(const QFont& base, qreal pixels, bool bold) {
  QFont font = base;
  font.setPixelSize(std::max(1, qRound(pixels)));
  font.setBold(bold);
  return font;
}

// A rectangle whose two top corners are rounded by radius; the bottom corners stay square.
QPainterPath TopRoundedRect(const QRectF& rect, qreal radius) {
  QPainterPath path;
  const qreal rad = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
  if (rad <= 0) {
    path.addRect(rect);
    return path;
  }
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

bool TDisplay::CounterAtMaximum(const QString& value, const QString& maximum) {
  return ReadCounter(value) >= ReadCounter(maximum);
}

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

void TDisplay::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  const qreal W = width();
  const qreal H = height();
  // Top band, and the lower area that starts inside the band's lower part.
  const qreal p = 0.25 * H;
  const qreal q = H - p + 0.04 * H;
  const qreal r = H - q;

  PaintOwnRectangle(painter);
  PaintSetBox(painter, p);

  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Argb(kLowerAreaColor));
  painter.drawRect(QRectF(0, r, W, q));
  painter.restore();

  PaintServeCaption(painter, p);
  PaintScoreCircle(painter, 0.02 * W, r, q, FScoreSX);
  PaintScoreCircle(painter, 0.72 * W, r, q, FScoreDX);

  const qreal s = FChallengeEnabled ? q / 3 : q / 2;
  PaintCaptions(painter, r, s);
  PaintCounters(painter, r, s,
                {0.30 * W, Qt::AlignRight, FSubSX, FSubMaxSX, FTimeOutSX, FTimeOutMaxSX,
                 FChallengeSX, FChallengeMaxSX});
  PaintCounters(painter, r, s,
                {0.60 * W, Qt::AlignLeft, FSubDX, FSubMaxDX, FTimeOutDX, FTimeOutMaxDX,
                 FChallengeDX, FChallengeMaxDX});
}

void TDisplay::PaintOwnRectangle(QPainter& painter) const {
  if (FFillColor == 0 && FStrokeColor == 0) return;
  painter.save();
  painter.setBrush(FFillColor == 0 ? QBrush(Qt::NoBrush) : QBrush(Argb(FFillColor)));
  painter.setPen(FStrokeColor == 0 ? QPen(Qt::NoPen) : QPen(Argb(FStrokeColor), 1));
  // An outline is drawn on the pixel centres; a fill alone covers whole pixels.
  const QRectF area = FStrokeColor == 0 ? QRectF(rect()) : QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.drawPath(TopRoundedRect(area, FTopCornerRadius));
  painter.restore();
}

void TDisplay::PaintSetBox(QPainter& painter, qreal p) const {
  const qreal W = width();
  const QRectF box((W - 0.30 * W) / 2, 0, 0.30 * W, p);
  painter.save();
  painter.setPen(Qt::NoPen);
  painter.setBrush(Argb(kSetBoxColor));
  painter.drawPath(TopRoundedRect(box, 14));

  const QFont font = SizedFont(this->font(), 0.53 * p, true);
  const qreal textHeight = QFontMetricsF(font).height();
  const qreal top = (p - textHeight) / 2 - 0.02 * height();
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRectF(box.left(), top, box.width(), textHeight), Qt::AlignCenter,
                   FDesSet + QLatin1Char(' ') + FSetInCorso);
  painter.restore();
}

void TDisplay::PaintServeCaption(QPainter& painter, qreal p) const {
  const qreal boxWidth = 0.37 * width();
  const qreal left = FTeamServing == tsLeft ? 0 : width() - boxWidth;
  painter.save();
  painter.setFont(SizedFont(font(), 0.46 * p, false));
  painter.setPen(Argb(kCaptionColor));
  painter.drawText(QRectF(left, 0, boxWidth, p), Qt::AlignCenter, FDesServe);
  painter.restore();
}

void TDisplay::PaintScoreCircle(QPainter& painter, qreal left, qreal r, qreal q,
                                const QString& score) const {
  const qreal d = 0.26 * width();
  const QRectF circle(left, r + (q - d) / 2, d, d);
  painter.save();
  painter.setOpacity(0.3);
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawEllipse(circle);
  painter.restore();

  // The score with a drop shadow: black shifted 3 units, then white in place.
  painter.save();
  painter.setFont(SizedFont(font(), 0.65 * d, true));
  painter.setPen(Qt::black);
  painter.drawText(circle.translated(3, 3), Qt::AlignCenter, score);
  painter.setPen(Qt::white);
  painter.drawText(circle, Qt::AlignCenter, score);
  painter.restore();
}

void TDisplay::PaintCaptions(QPainter& painter, qreal r, qreal s) const {
  const qreal W = width();
  painter.save();
  painter.setFont(SizedFont(font(), (FChallengeEnabled ? 0.45 : 0.35) * s, false));
  painter.setPen(Argb(kCaptionColor));
  painter.drawText(QRectF(0.42 * W, r, 0.18 * W, s), Qt::AlignCenter, FDesSubst);
  painter.drawText(QRectF(0.42 * W, r + s, 0.18 * W, s), Qt::AlignCenter, FDesTO);
  if (FChallengeEnabled)
    painter.drawText(QRectF(0.42 * W, r + 2 * s, 0.18 * W, s), Qt::AlignCenter, FDesVC);
  painter.restore();
}

void TDisplay::PaintCounters(QPainter& painter, qreal r, qreal s,
                             const TCounterColumn& column) const {
  const qreal columnWidth = 0.12 * width();
  const auto drawCounter = [&](int row, const QString& value, const QString& maximum) {
    painter.setPen(Argb(CounterAtMaximum(value, maximum) ? kCounterFullColor : kCounterColor));
    painter.drawText(QRectF(column.left, r + row * s, columnWidth, s),
                     column.align | Qt::AlignVCenter, value);
  };
  painter.save();
  painter.setFont(SizedFont(font(), (FChallengeEnabled ? 0.78 : 0.45) * s, false));
  drawCounter(0, column.sub, column.subMax);
  drawCounter(1, column.timeOut, column.timeOutMax);
  if (FChallengeEnabled) drawCounter(2, column.challenge, column.challengeMax);
  painter.restore();
}
