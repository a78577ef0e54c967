// Drawing of the court: border band, playing area, attack lines and net.
#include <algorithm>

#include <QPainter>
#include <QPainterPath>

#include "court/TCampo.h"

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// Width of the white court lines: thin, but at least two units, so that some pixels of a line
// at a fractional position are fully covered and the line reads crisp.
qreal LineWidth(const TCampoGeometry& g) {
  // An 800-unit inner court gives 3.2. A 300-unit one gives 1.2, which is raised to 2.
  return std::max(2.0, 0.004 * std::max(g.inner_campo_width, g.inner_campo_height));
}

// A rectangle whose chosen corners are rounded.
QPainterPath RoundedCorners(const QRectF& r, qreal radius, bool topLeft, bool topRight,
                            bool bottomRight, bool bottomLeft) {
  // d is the square holding each quarter arc. The path runs clockwise from the top edge, and each
  // corner is either an arc sweeping -90 degrees or a sharp point, so the four flags choose
  // corners independently.
  const qreal d = 2 * radius;
  QPainterPath path;
  path.moveTo(r.left() + (topLeft ? radius : 0), r.top());
  if (topRight) {
    path.lineTo(r.right() - radius, r.top());
    path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
  } else {
    path.lineTo(r.topRight());
  }
  if (bottomRight) {
    path.lineTo(r.right(), r.bottom() - radius);
    path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
  } else {
    path.lineTo(r.bottomRight());
  }
  if (bottomLeft) {
    path.lineTo(r.left() + radius, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
  } else {
    path.lineTo(r.bottomLeft());
  }
  if (topLeft) {
    path.lineTo(r.left(), r.top() + radius);
    path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
  } else {
    path.lineTo(r.topLeft());
  }
  path.closeSubpath();
  return path;
}

void FillAndOutline(QPainter& painter, const QPainterPath& area, QRgb fill, qreal line) {
  painter.setBrush(QColor::fromRgba(fill));
  painter.setPen(QPen(QColor::fromRgba(kWhite), line));
  painter.drawPath(area);
}

void WhiteLine(QPainter& painter, QPointF from, QPointF to, qreal line) {
  // FlatCap ends the stroke at its endpoints, so lines do not extend past the court outline by
  // half their width.
  painter.setPen(QPen(QColor::fromRgba(kWhite), line, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(from, to);
}

void FillNet(QPainter& painter, const QRectF& bar) {
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(kBlack));
  painter.drawRect(bar);
}

} // namespace

void TCampo::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const TCampoGeometry& g = Geometry();

  // The border band is painted first, so the court drawn next covers its middle.
  if (FDisegnaBordi) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(FBordoCampoColor));
    painter.drawRect(QRectF(g.left_campo, g.top_campo, g.campo_width, g.campo_height));
    painter.restore();
  }

  if (FFieldType == ftHalf)
    PaintHalfCourt(painter);
  else
    PaintWholeCourt(painter);
}

void TCampo::PaintHalfCourt(QPainter& painter) const {
  const TCampoGeometry& g = Geometry();
  const double L = g.left_campo + g.bordocampo_x;
  const double T = g.top_campo + g.bordocampo_y;
  const double IW = g.inner_campo_width;
  const double IH = g.inner_campo_height;
  const double cw = g.larghezzacella;
  const double ch = g.altezzacella;
  const double W = width();
  const double H = height();
  const bool vertical = FOrientation == oVertical;
  const bool dx = FIsCampoDX;
  const qreal line = LineWidth(g);

  // The playing area touches the net on the side without margin.
  QRectF area;
  // Vertically, DX starts after the top margin and SX at top_campo. Horizontally, DX starts at
  // left_campo and SX after the left margin.
  if (vertical)
    area = QRectF(L, dx ? T : g.top_campo, IW, IH);
  else
    area = QRectF(dx ? g.left_campo : L, T, IW, IH);

  painter.save();
  const bool round = FFieldFigure == ffRoundRect;
  QPainterPath path;
  // Rounded corners go on the side away from the net: DX vertical rounds the top, SX vertical the
  // bottom, DX horizontal the right and SX horizontal the left.
  if (!round)
    path.addRect(area);
  else if (vertical)
    path = dx ? RoundedCorners(area, 10, true, true, false, false)
              : RoundedCorners(area, 10, false, false, true, true);
  else
    path = dx ? RoundedCorners(area, 10, false, true, true, false)
              : RoundedCorners(area, 10, true, false, false, true);
  FillAndOutline(painter, path, FCampoColor, line);
  painter.restore();

  if (FIsNineZone) {
    painter.save();
    if (vertical) {
      // The line sits one cell from the net-side edge on SX and two cells from the far edge on DX.
      const double y = dx ? T + 2 * ch : g.top_campo + ch;
      WhiteLine(painter, {area.left(), y}, {area.right(), y}, line);
    } else {
      const double x = dx ? g.left_campo + cw : L + 2 * cw;
      WhiteLine(painter, {x, area.top()}, {x, area.bottom()}, line);
    }
    painter.restore();
  }

  painter.save();
  if (vertical) {
    // The net bar overhangs the court by 2% of the widget's width or height on each side. Vertical
    // DX puts it at the bottom of the court and SX at the top.
    const double thickness = 0.018 * IH;
    const double y = dx ? g.top_campo + g.campo_height - thickness : g.top_campo;
    FillNet(painter, QRectF(L - 0.02 * W, y, IW + 0.04 * W, thickness));
  } else {
    const double thickness = 0.015 * IW;
    const double x = dx ? g.left_campo : area.right() - thickness;
    FillNet(painter, QRectF(x, T - 0.02 * H, thickness, IH + 0.04 * H));
  }
  painter.restore();
}

void TCampo::PaintWholeCourt(QPainter& painter) const {
  const TCampoGeometry& g = Geometry();
  const double L = g.left_campo + g.bordocampo_x;
  const double T = g.top_campo + g.bordocampo_y;
  const double IW = g.inner_campo_width;
  const double IH = g.inner_campo_height;
  const double cw = g.larghezzacella;
  const double W = width();
  const double H = height();
  const bool sixZones = !FIsNineZone;
  const qreal line = LineWidth(g);
  const QRectF area(L, T, IW, IH);

  painter.save();
  QPainterPath path;
  path.addRect(area);
  FillAndOutline(painter, path, FCampoColor, line);
  painter.restore();

  painter.save();
  if (FOrientation == oHorizontal) {
    // Attack lines a third of the court from each end line, pushed towards the end lines in
    // six-zone mode to leave room for the front-row tokens.
    const double shift = sixZones ? 0.02 * W : 0;
    // W = 1000 gives a shift of 20 units, so x1 = L + 2cw - 20 and x2 = L + 4cw + 20. Nine-zone
    // mode keeps them exactly at 2 and 4 cells.
    const double x1 = L + 2 * cw - shift;
    const double x2 = L + 4 * cw + shift;
    WhiteLine(painter, {x1, T}, {x1, T + IH}, line);
    WhiteLine(painter, {x2, T}, {x2, T + IH}, line);
  } else {
    const double shift = sixZones ? 0.02 * H : 0;
    // Vertically the thirds come from IH directly rather than from cell sizes.
    const double y1 = T + IH / 3 - shift;
    const double y2 = T + 2 * IH / 3 + shift;
    WhiteLine(painter, {L, y1}, {L + IW, y1}, line);
    WhiteLine(painter, {L, y2}, {L + IW, y2}, line);
  }
  painter.restore();

  painter.save();
  if (FOrientation == oHorizontal) {
    // The whole-court net is a thin bar, half a percent of the court's length, centred on the
    // midline.
    const double thickness = 0.005 * IW;
    FillNet(painter, QRectF(L + IW / 2 - thickness / 2, T - 0.02 * H, thickness, IH + 0.04 * H));
  } else {
    const double thickness = 0.005 * IH;
    FillNet(painter, QRectF(L - 0.02 * W, T + IH / 2 - thickness / 2, IW + 0.04 * W, thickness));
  }
  painter.restore();
}
