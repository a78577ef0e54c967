#pragma once
// One team's pending substitution request drawn as rows: the incoming player's shirt number
// large on the left, the outgoing player's small on the right, each on a purple (foreign) or
// black (under) mark. The view only draws the two texts the screen hands it.

#include <vector>

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

class TSubstList : public QWidget {
  Q_OBJECT

public:
  // Separates the rows of both texts.
  static constexpr QChar RowSeparator = QChar(0x0B);

  // One row of the request, as drawn.
  struct TRow {
    QString numberIn;
    QString numberOut;
    QString codeIn;   // "F" foreign, "U" under, anything else no mark
    QString codeOut;
  };

  explicit TSubstList(QWidget* parent = nullptr);

  // Rows "kind;in;out;..." separated by RowSeparator; a trailing separator is dropped.
  // Setting it repaints.
  QString SubstitutionList() const { return FSubstitutionList; }
  void SetSubstitutionList(const QString& value);
  // Row i holds "codeIn;codeOut" for row i of SubstitutionList; missing codes are "N".
  // Setting it repaints.
  QString NationalitiesList() const { return FNationalitiesList; }
  void SetNationalitiesList(const QString& value);

  // The control's own rectangle, painted under the rows; colour 0 paints nothing.
  QRgb FillColor() const { return FFillColor; }
  void SetFillColor(QRgb value);
  QRgb StrokeColor() const { return FStrokeColor; }
  void SetStrokeColor(QRgb value);

  // The rows that are drawn (empty rows skipped), in order.
  std::vector<TRow> Rows() const;
  // What a screen reader reads for one drawn row, e.g. "In 12 foreign, out 5".
  static QString RowText(const TRow& row);
  // Where drawn row k (counting drawn rows only) lies in the view.
  QRectF RowRect(int k) const;

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  // Repaints and tells a screen reader that the rows changed.
  void Changed();
  void PaintRow(QPainter& painter, const TRow& row, qreal y, qreal rh) const;
  // Row height: 97 % of the height shared by the rows, a single row taking half of it.
  qreal RowHeight() const;

  QString FSubstitutionList;
  QString FNationalitiesList;
  QRgb FFillColor = 0;
  QRgb FStrokeColor = 0;
};
