#include "court/TSubstList.h"

#include <algorithm>

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>

namespace {

constexpr QRgb kForeignMark = 0xFF800080;
constexpr QRgb kUnderMark = 0xFF000000;

QString Field(const QStringList& fields, int index, const QString& missing = QString()) {
  return index < fields.size() ? fields[index] : missing;
}

// Fills the mark box of one number: purple for "F", black for "U", nothing otherwise. Codes
// compare exactly.
void FillMark(QPainter& painter, const QRectF& box, const QString& code) {
  QRgb colour = 0;
  if (code == QLatin1String("F"))
    colour = kForeignMark;
  else if (code == QLatin1String("U"))
    colour = kUnderMark;
  if (colour == 0) return;
  painter.save();
  painter.setOpacity(0.7);
  painter.fillRect(box, QColor::fromRgba(colour));
  painter.restore();
}

QFont SizedFont(const QFont& base, qreal pixels, bool bold) {
  QFont font = base;
  font.setPixelSize(std::max(1, qRound(pixels)));
  font.setBold(bold);
  return font;
}

QString MarkWord(const QString& code) {
  if (code == QLatin1String("F")) return QStringLiteral(" foreign");
  if (code == QLatin1String("U")) return QStringLiteral(" under");
  return {};
}

}  // namespace

TSubstList::TSubstList(QWidget* parent) : QWidget(parent) { resize(100, 100); }

void TSubstList::SetSubstitutionList(const QString& value) {
  FSubstitutionList = value;
  if (FSubstitutionList.endsWith(RowSeparator)) FSubstitutionList.chop(1);
  Changed();
}

void TSubstList::SetNationalitiesList(const QString& value) {
  FNationalitiesList = value;
  Changed();
}

void TSubstList::Changed() {
  update();
  // The rows are a screen reader's list items.
  if (QAccessible::isActive()) {
    QAccessibleEvent event(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&event);
  }
}

void TSubstList::SetFillColor(QRgb value) {
  FFillColor = value;
  update();
}

void TSubstList::SetStrokeColor(QRgb value) {
  FStrokeColor = value;
  update();
}

std::vector<TSubstList::TRow> TSubstList::Rows() const {
  std::vector<TRow> rows;
  if (FSubstitutionList.isEmpty()) return rows;
  const QStringList texts = FSubstitutionList.split(RowSeparator);
  const QStringList codes = FNationalitiesList.split(RowSeparator);
  for (int i = 0; i < texts.size(); ++i) {
    if (texts[i].isEmpty()) continue;
    const QStringList fields = texts[i].split(QLatin1Char(';'));
    const QStringList rowCodes = Field(codes, i).split(QLatin1Char(';'));
    // A row with fewer than two codes counts as national for both players.
    const bool hasCodes = rowCodes.size() >= 2;
    rows.push_back({Field(fields, 1), Field(fields, 2),
                    hasCodes ? rowCodes[0] : QStringLiteral("N"),
                    hasCodes ? rowCodes[1] : QStringLiteral("N")});
  }
  return rows;
}

QString TSubstList::RowText(const TRow& row) {
  QString text = QStringLiteral("In ") + row.numberIn + MarkWord(row.codeIn);
  if (!row.numberOut.isEmpty())
    text += QStringLiteral(", out ") + row.numberOut + MarkWord(row.codeOut);
  return text;
}

qreal TSubstList::RowHeight() const {
  // A single request fills only the upper half: it is laid out as one of two rows.
  const qsizetype rowCount = FSubstitutionList.count(RowSeparator) + 1;
  const qreal rows = rowCount == 1 ? 2 : static_cast<qreal>(rowCount);
  return height() * 97.0 / 100.0 / rows;
}

QRectF TSubstList::RowRect(int k) const {
  const qreal rh = RowHeight();
  const qreal gy = 0.01 * height();
  return {0, gy + k * (rh + gy), static_cast<qreal>(width()), rh};
}

void TSubstList::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  if (FFillColor != 0 || FStrokeColor != 0) {
    painter.save();
    painter.setBrush(FFillColor == 0 ? QBrush(Qt::NoBrush) : QBrush(QColor::fromRgba(FFillColor)));
    painter.setPen(FStrokeColor == 0 ? QPen(Qt::NoPen) : QPen(QColor::fromRgba(FStrokeColor), 1));
    // An outline is drawn on the pixel centres; a fill alone covers whole pixels.
    painter.drawRect(FStrokeColor == 0 ? QRectF(rect())
                                       : QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
  }
  if (FSubstitutionList.isEmpty()) return;

  const qreal rh = RowHeight();
  const qreal gy = 0.01 * height();

  qreal y = gy;
  for (const TRow& row : Rows()) {  // empty rows leave no gap
    PaintRow(painter, row, y, rh);
    y += rh + gy;
  }
}

void TSubstList::PaintRow(QPainter& painter, const TRow& row, qreal y, qreal rh) const {
  const qreal w = width();
  const qreal cw = w * 93.0 / 100.0 / 2;
  const qreal gx = 0.01 * w;

  // Incoming player: large, right-aligned in the left column, on a mark as wide as the number.
  painter.save();
  const QFont bigFont = SizedFont(font(), 0.70 * rh, true);
  painter.setFont(bigFont);
  const QRectF textBox(gx, y, cw - 2 * gx, rh);
  const qreal inWidth = QFontMetricsF(bigFont).horizontalAdvance(row.numberIn);
  const QRectF inMark(QPointF(textBox.right() - 2 * gx - inWidth, y),
                      QPointF(textBox.right(), y + rh));
  FillMark(painter, inMark, row.codeIn);
  painter.setPen(Qt::white);
  painter.drawText(textBox, Qt::AlignRight | Qt::AlignVCenter, row.numberIn);
  painter.restore();

  // Outgoing player: small, left-aligned in the right column, on a mark the size of the text.
  painter.save();
  const QFont smallFont = SizedFont(font(), 0.35 * rh, false);
  painter.setFont(smallFont);
  const QFontMetricsF metrics(smallFont);
  const QRectF outBox(gx + cw + 0.05 * w, y, metrics.horizontalAdvance(row.numberOut),
                      metrics.height());
  FillMark(painter, outBox, row.codeOut);
  painter.setPen(Qt::white);
  painter.drawText(outBox, Qt::AlignLeft | Qt::AlignVCenter, row.numberOut);
  painter.restore();
}
