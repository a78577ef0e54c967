/*
 * Keeps a record in FDesign for each scalable widget below the layout: its design geometry, its
 * design font with that font's pixel size, and the font last applied. Real geometry and fonts are
 * always recomputed from this record. Widgets are recorded when polished: direct children through
 * event(), deeper ones through eventFilter on their recorded parent, and others through RecordTree
 * or the SetDesign methods. Records are dropped on removal or destruction. Apply and ApplyTree
 * walk parents before children, carrying each parent's design and real origin. FApplying marks
 * fonts set by the layout itself, so the FontChange filter does not read them as code changes.
 */
#include "shell/TScaledLayout.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QLabel>
#include <QLayout>

#include <algorithm>
#include <cmath>

#include "shell/TextFit.h"

namespace {

// Dynamic property set by ExcludeFromScaling and read by Scalable.
const char* const kNoScale = "ravelo_noscale";

} // namespace

TScaledLayout::TScaledLayout(QWidget* parent, QSizeF designSize)
    : QWidget(parent), FDesignSize(designSize) {}

TScaledLayout::~TScaledLayout() {
  // The content outlives this part of the object: its destruction must not reach FDesign.
  for (auto it = FDesign.cbegin(); it != FDesign.cend(); ++it)
    disconnect(it.key(), &QObject::destroyed, this, nullptr);
  FDesign.clear();
}

void TScaledLayout::SetDesignSize(QSizeF size) {
  FDesignSize = size;
  Rescale();
}

qreal TScaledLayout::ScaleX() const {
  // An unset design dimension leaves that axis at 1.0; a 600-wide design shown 900 wide gives 1.5.
  return FDesignSize.width() > 0 ? width() / FDesignSize.width() : 1.0;
}

qreal TScaledLayout::ScaleY() const {
  return FDesignSize.height() > 0 ? height() / FDesignSize.height() : 1.0;
}

qreal TScaledLayout::FontScale() const { return std::min(ScaleX(), ScaleY()); }

QRectF TScaledLayout::DesignGeometry(const QWidget* widget) const {
  const auto found = FDesign.constFind(widget);
  // A widget not recorded yet answers with its current geometry.
  return found == FDesign.constEnd() ? QRectF(widget->geometry()) : found->Geometry;
}

void TScaledLayout::SetDesignGeometry(QWidget* widget, const QRectF& geometry) {
  // An unrecorded widget is recorded first when it qualifies; one that does not is placed at the
  // given rectangle unscaled.
  if (!FDesign.contains(widget)) {
    if (!Scalable(widget)) {
      widget->setGeometry(geometry.toRect());
      return;
    }
    Record(widget);
  }
  FDesign[widget].Geometry = geometry;
  Apply(widget);
}

QFont TScaledLayout::DesignFont(const QWidget* widget) const {
  const auto found = FDesign.constFind(widget);
  return found == FDesign.constEnd() ? widget->font() : found->Font;
}

void TScaledLayout::SetDesignFont(QWidget* widget, const QFont& font) {
  if (!FDesign.contains(widget)) {
    if (!Scalable(widget)) {
      widget->setFont(font);
      return;
    }
    Record(widget);
  }
  TDesign& design = FDesign[widget];
  design.Font = font;
  design.FontPixels = PixelsOf(font);
  Apply(widget);
}

TScaledLayout* TScaledLayout::LayoutOf(const QWidget* widget) {
  // The search stops at the widget's window, so it never finds a layout in another top-level
  // window.
  for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
    if (auto* layout = qobject_cast<TScaledLayout*>(parent))
      return layout;
    if (parent->isWindow())
      break;
  }
  return nullptr;
}

void TScaledLayout::PlaceAt(QWidget* widget, const QRectF& designGeometry) {
  if (TScaledLayout* layout = LayoutOf(widget))
    layout->SetDesignGeometry(widget, designGeometry);
  else
    widget->setGeometry(designGeometry.toRect());
}

void TScaledLayout::SetFontPixelSize(QWidget* widget, qreal designPixels) {
  TScaledLayout* layout = LayoutOf(widget);
  QFont font = layout ? layout->DesignFont(widget) : widget->font();
  font.setPixelSize(std::max(1, qRound(designPixels)));
  if (layout)
    layout->SetDesignFont(widget, font);
  else
    widget->setFont(font);
}

void TScaledLayout::ExcludeFromScaling(QWidget* widget) {
  // The property keeps the widget from being recorded later, and Forget drops a record it already
  // has.
  widget->setProperty(kNoScale, true);
  if (TScaledLayout* layout = LayoutOf(widget))
    layout->Forget(widget);
}

bool TScaledLayout::DescendInto(const QWidget* widget) {
  // Only widgets whose children's positions are left to this layout are descended into: those with
  // a QLayout, scroll areas, spin boxes, combo boxes and nested scaled layouts place their own
  // children.
  return !widget->layout() && !qobject_cast<const QAbstractScrollArea*>(widget) &&
         !qobject_cast<const QAbstractSpinBox*>(widget) && !qobject_cast<const QComboBox*>(widget) &&
         !qobject_cast<const TScaledLayout*>(widget);
}

bool TScaledLayout::Scalable(const QWidget* widget) const {
  // A direct child qualifies only when this layout has no QLayout; a deeper widget only when its
  // parent is recorded and descended into, so recording proceeds from the top down.
  if (!widget || widget->isWindow() || widget->property(kNoScale).toBool())
    return false;
  const QWidget* parent = widget->parentWidget();
  if (parent == this)
    return !layout();
  return FDesign.contains(parent) && DescendInto(parent);
}

qreal TScaledLayout::PixelsOf(const QFont& font) const {
  // A point size becomes pixels at the logical vertical DPI: 12 points at 96 DPI are 16 pixels.
  if (font.pixelSize() > 0)
    return font.pixelSize();
  return font.pointSizeF() * logicalDpiY() / 72.0;
}

QFont TScaledLayout::InheritedDesignFont(const QWidget* widget) const {
  const QWidget* parent = widget->parentWidget();
  // A direct child's parent is this layout, which has no record, so it inherits the layout's own
  // font, or the application font when none was set.
  if (parent != this) {
    const auto found = FDesign.constFind(parent);
    if (found != FDesign.constEnd())
      return found->Font;
  }
  return testAttribute(Qt::WA_SetFont) ? font() : QApplication::font(this);
}

void TScaledLayout::Record(QWidget* widget) {
  // Recording again is a no-op, so a widget keeps the design it was first recorded with.
  if (FDesign.contains(widget) || !Scalable(widget))
    return;
  TDesign design;
  design.Geometry = widget->geometry();
  const QFont inherited = InheritedDesignFont(widget);
  // A widget without a font of its own takes its parent's design font, not its current font, which
  // may already be scaled.
  if (!widget->testAttribute(Qt::WA_SetFont)) {
    design.Font = inherited;
  } else {
    design.Font = widget->font();
    // A font copied from an already scaled parent and changed in other respects (bold,
    // family) keeps the design size of the parent's font.
    const auto parent = FDesign.constFind(widget->parentWidget());
    // At font scale 2, a parent designed at 10 pixels is applied at 20; a child given a bold copy
    // of that font also reads 20, so it is recorded at 10.
    if (parent != FDesign.constEnd() && !qFuzzyCompare(FontScale(), 1.0) &&
        qFuzzyCompare(PixelsOf(design.Font), PixelsOf(parent->Applied)))
      design.Font.setPixelSize(std::max(1, qRound(parent->FontPixels)));
  }
  design.FontPixels = PixelsOf(design.Font);
  FDesign.insert(widget, design);
  // The filter sees the widget's child, paint and font events; the destroyed connection drops the
  // record when the widget goes.
  widget->installEventFilter(this);
  connect(widget, &QObject::destroyed, this, [this](QObject* object) { Forget(object); });
}

void TScaledLayout::RecordTree(QWidget* parent) {
  for (QObject* object : parent->children()) {
    auto* child = qobject_cast<QWidget*>(object);
    // Unpolished widgets wait for their ChildPolished event, since their constructor may not have
    // placed them yet.
    if (!child || !child->testAttribute(Qt::WA_WState_Polished))
      continue;
    Record(child);
    if (FDesign.contains(child) && DescendInto(child))
      RecordTree(child);
  }
}

void TScaledLayout::Forget(const QObject* object) { FDesign.remove(object); }

void TScaledLayout::ApplyOne(QWidget* widget, TDesign& design, QPointF parentDesign,
                             QPoint parentScaled, QPointF* ownDesign, QPoint* ownScaled) {
  const qreal scaleX = ScaleX();
  const qreal scaleY = ScaleY();
  // Edges are rounded in layout-wide coordinates and then made relative to the parent's rounded
  // origin. At scale 1.5, a design left of 1 and width of 1 gives edges at 2 and 3. Rounding the
  // width alone would give a width of 2, overlapping a neighbour whose design left is 2 (real 3).
  const QPointF topLeft = parentDesign + design.Geometry.topLeft();
  const QPointF bottomRight = topLeft + QPointF(design.Geometry.width(), design.Geometry.height());
  const int left = qRound(topLeft.x() * scaleX);
  const int top = qRound(topLeft.y() * scaleY);
  const int right = qRound(bottomRight.x() * scaleX);
  const int bottom = qRound(bottomRight.y() * scaleY);
  widget->setGeometry(left - parentScaled.x(), top - parentScaled.y(), right - left, bottom - top);

  // A nested scaled layout keeps its own design font for its content.
  if (!qobject_cast<TScaledLayout*>(widget)) {
    QFont scaled = design.Font;
    // Design pixels times the font scale, at least 1: 14 pixels at 1.5 give 21. Applied keeps this
    // size even when a label is fitted smaller.
    scaled.setPixelSize(std::max(1, qRound(design.FontPixels * FontScale())));
    design.Applied = scaled;
    design.Scaled = true;
    const QFont fitted = FittedFont(widget, scaled);
    // Setting the font only when it differs avoids a needless FontChange and relayout.
    if (widget->font() != fitted)
      widget->setFont(fitted);
  }
  *ownDesign = topLeft;
  *ownScaled = QPoint(left, top);
}

QFont TScaledLayout::FittedFont(const QWidget* widget, const QFont& scaled) {
  const auto* label = qobject_cast<const QLabel*>(widget);
  // Only labels showing plain text are fitted; every other widget keeps the scaled font.
  if (!label || !LabelShowsPlainText(label))
    return scaled;
  return FitFont(scaled, LabelTextRoom(label), LabelTextFlags(label), label->text());
}

void TScaledLayout::FitLabel(QWidget* widget, const TDesign& design) {
  const QFont fitted = FittedFont(widget, design.Applied);
  if (widget->font() == fitted)
    return;
  const bool wasApplying = FApplying;
  // While FApplying is set, the FontChange this causes is not taken as a new design font.
  FApplying = true;
  widget->setFont(fitted);
  FApplying = wasApplying;
}

void TScaledLayout::ApplyTree(QWidget* parent, QPointF parentDesign, QPoint parentScaled) {
  for (QObject* object : parent->children()) {
    // Unrecorded children, such as excluded or unpolished ones, are skipped together with their
    // subtrees.
    auto found = FDesign.find(object);
    if (found == FDesign.end())
      continue;
    auto* child = static_cast<QWidget*>(object);
    QPointF childDesign;
    QPoint childScaled;
    ApplyOne(child, *found, parentDesign, parentScaled, &childDesign, &childScaled);
    if (DescendInto(child))
      ApplyTree(child, childDesign, childScaled);
  }
}

void TScaledLayout::Apply(QWidget* widget) {
  auto found = FDesign.find(widget);
  if (found == FDesign.end())
    return;
  // Where the parent lies, in design and in real coordinates of this layout.
  QPointF parentDesign;
  QPoint parentScaled;
  QWidget* parent = widget->parentWidget();
  // For a deeper widget, the parent's real origin is its position mapped into this layout. Its
  // design origin is the sum of the design positions of every ancestor up to the layout.
  if (parent != this) {
    parentScaled = parent->mapTo(this, QPoint(0, 0));
    for (QWidget* above = parent; above && above != this; above = above->parentWidget())
      parentDesign += DesignGeometry(above).topLeft();
  }
  const bool wasApplying = FApplying;
  FApplying = true;
  QPointF ownDesign;
  QPoint ownScaled;
  ApplyOne(widget, *found, parentDesign, parentScaled, &ownDesign, &ownScaled);
  if (DescendInto(widget))
    ApplyTree(widget, ownDesign, ownScaled);
  FApplying = wasApplying;
}

void TScaledLayout::Rescale() {
  // An empty design size takes the current size, so the first rescale runs at scale 1.
  if (FDesignSize.isEmpty())
    FDesignSize = size();
  // Recording before applying picks up polished widgets that have no record yet.
  RecordTree(this);
  const bool wasApplying = FApplying;
  FApplying = true;
  ApplyTree(this, QPointF(), QPoint());
  FApplying = wasApplying;
}

bool TScaledLayout::event(QEvent* event) {
  if (event->type() == QEvent::ChildPolished) {
    auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
    // Only direct children arrive here; deeper ones come through eventFilter on their recorded
    // parent.
    if (child && !FDesign.contains(child) && Scalable(child)) {
      // The child's own children were polished just before it.
      Record(child);
      if (DescendInto(child))
        RecordTree(child);
      Apply(child);
    }
  } else if (event->type() == QEvent::ChildRemoved) {
    // A removed child's record is dropped, so it is no longer placed or re-fonted.
    Forget(static_cast<QChildEvent*>(event)->child());
  }
  return QWidget::event(event);
}

bool TScaledLayout::eventFilter(QObject* watched, QEvent* event) {
  auto found = FDesign.find(watched);
  if (found != FDesign.end()) {
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::ChildPolished: {
      auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child());
      if (child && !FDesign.contains(child) && Scalable(child)) {
        Record(child);
        if (DescendInto(child))
          RecordTree(child);
        Apply(child);
      }
      break;
    }
    case QEvent::ChildRemoved:
      Forget(static_cast<QChildEvent*>(event)->child());
      break;
    case QEvent::Paint:
      // A label's text may have changed since the last rescale: it is drawn at the scaled
      // design font, or smaller when the text would not fit at that size.
      if (!FApplying && found->Scaled && qobject_cast<QLabel*>(widget))
        FitLabel(widget, *found);
      break;
    case QEvent::FontChange:
      if (!FApplying && widget->font() != found->Applied &&
          !qobject_cast<TScaledLayout*>(widget)) {
        // Code changed the font: a changed size is a new design size, an unchanged one keeps
        // the recorded design size.
        QFont changed = widget->font();
        // At scale 2, a label designed at 10 pixels is applied at 20. Code that only makes it bold
        // at 20 keeps the design size of 10; code that sets 24 makes 24 the new design size, shown
        // at 48.
        if (qFuzzyCompare(PixelsOf(changed), PixelsOf(found->Applied)))
          changed.setPixelSize(std::max(1, qRound(found->FontPixels)));
        found->Font = changed;
        found->FontPixels = PixelsOf(changed);
        Apply(widget);
      }
      break;
    default:
      break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TScaledLayout::resizeEvent(QResizeEvent* event) {
  // Each resize applies the whole tree again from the recorded design values.
  QWidget::resizeEvent(event);
  Rescale();
}
