#pragma once

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

// A container that scales its content from a design size to its real size, like a drawing
// scaled as a whole. Every widget below it (children, their children, ...) keeps a design
// geometry in its parent's design coordinates and a design font, recorded when the widget is
// first polished (before that its constructor may not have placed it yet). Each resize applies
// the scale afresh from those recorded values, never from the current ones:
//   - the edges (left, top, right, bottom) are scaled in the layout's coordinates and rounded,
//     so that neighbours that touch in the design still touch;
//   - fonts are scaled by the smaller of the two factors, a point size being turned into
//     pixels first.
// Widgets that arrange their own children (with a QLayout, scroll areas, spin boxes, combo
// boxes) are scaled themselves but their children are left to them; a nested TScaledLayout
// scales its own content. Code that moves, resizes or changes the font size of a scaled widget
// after it was polished goes through SetDesignGeometry / SetDesignFont, since a direct change
// would be replaced by the recorded design at the next resize.
class TScaledLayout : public QWidget {
  Q_OBJECT

public:
  explicit TScaledLayout(QWidget* parent = nullptr, QSizeF designSize = {});
  ~TScaledLayout() override;

  // The size at which the content was designed; empty means the size at the first rescale.
  QSizeF DesignSize() const { return FDesignSize; }
  void SetDesignSize(QSizeF size);

  qreal ScaleX() const;
  qreal ScaleY() const;
  qreal FontScale() const;

  // Design geometry of a widget below this layout, in its parent's design coordinates.
  QRectF DesignGeometry(const QWidget* widget) const;
  void SetDesignGeometry(QWidget* widget, const QRectF& geometry);
  // Design font of a widget below this layout; its size is read in pixels (points converted).
  QFont DesignFont(const QWidget* widget) const;
  void SetDesignFont(QWidget* widget, const QFont& font);
  bool IsRecorded(const QWidget* widget) const { return FDesign.contains(widget); }

  // The nearest TScaledLayout above the widget, or nullptr.
  static TScaledLayout* LayoutOf(const QWidget* widget);
  // Places a widget: through the layout above it when there is one, directly otherwise.
  static void PlaceAt(QWidget* widget, const QRectF& designGeometry);
  // Sets a widget's font size in design pixels, through the layout above it when there is one.
  static void SetFontPixelSize(QWidget* widget, qreal designPixels);
  // A widget excluded here is never moved or re-fonted by a scaled layout (it places itself).
  static void ExcludeFromScaling(QWidget* widget);

  // Applies the current scale to every recorded widget.
  void Rescale();

protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  struct TDesign {
    QRectF Geometry;
    QFont Font;
    qreal FontPixels = 0;
    QFont Applied;
    bool Scaled = false;  // Applied holds the scaled design font
  };

  void Record(QWidget* widget);
  void RecordTree(QWidget* parent);
  QFont InheritedDesignFont(const QWidget* widget) const;
  void Apply(QWidget* widget);
  void ApplyTree(QWidget* parent, QPointF parentDesign, QPoint parentScaled);
  void ApplyOne(QWidget* widget, TDesign& design, QPointF parentDesign, QPoint parentScaled,
                QPointF* ownDesign, QPoint* ownScaled);
  bool Scalable(const QWidget* widget) const;
  static bool DescendInto(const QWidget* widget);
  void Forget(const QObject* object);
  // The font a widget is drawn with at the scaled design font: a label's plain text that would
  // not fit its room at that size gets a smaller one.
  static QFont FittedFont(const QWidget* widget, const QFont& scaled);
  void FitLabel(QWidget* widget, const TDesign& design);
  qreal PixelsOf(const QFont& font) const;

  QSizeF FDesignSize;
  QHash<const QObject*, TDesign> FDesign;
  bool FApplying = false;
};
