/*
 * Exposes the scoreboard and the substitution list to Qt's accessibility layer through a factory
 * that Qt consults by class name. The scoreboard is one static text whose name comes from
 * TDisplay::AccessibleText. The list builds a TAccessibleSubstRow for each index when it is first
 * asked for, registers it with QAccessible to get an id, and deletes it when the list's interface
 * goes. Each row reads the list's current Rows() and RowRect at call time, so rows follow the
 * list's contents without being rebuilt.
 */
#include "court/BoardAccessibility.h"

#include <QWidget>
#include <QWindow>

#include "court/TDisplay.h"
#include "court/TSubstList.h"

// ---- Scoreboard ----------------------------------------------------------------------------------

TAccessibleDisplay::TAccessibleDisplay(TDisplay* display)
    : QAccessibleWidget(display, QAccessible::StaticText) {}

QString TAccessibleDisplay::text(QAccessible::Text t) const {
  // Only the name is replaced; every other text comes from the widget as usual.
  if (t == QAccessible::Name) return static_cast<TDisplay*>(widget())->AccessibleText();
  return QAccessibleWidget::text(t);
}

// ---- Substitution list ---------------------------------------------------------------------------

TAccessibleSubstList::TAccessibleSubstList(TSubstList* list)
    : QAccessibleWidget(list, QAccessible::List) {}

TAccessibleSubstList::~TAccessibleSubstList() {
  // The row interfaces are registered by id, so they are deleted through the registry together
  // with the list's interface.
  for (const QAccessible::Id id : FRowIds) QAccessible::deleteAccessibleInterface(id);
}

TSubstList* TAccessibleSubstList::List() const { return static_cast<TSubstList*>(widget()); }

QString TAccessibleSubstList::text(QAccessible::Text t) const {
  // Falls back to the object name when no accessible name is set, so the list is never nameless.
  if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
    return widget()->objectName();
  return QAccessibleWidget::text(t);
}

int TAccessibleSubstList::childCount() const { return static_cast<int>(List()->Rows().size()); }

QAccessibleInterface* TAccessibleSubstList::child(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  // Fills every missing index up to the one requested, so FRowIds[i] always belongs to row i;
  // asking first for child 3 makes rows 0 to 3.
  while (FRowIds.size() <= static_cast<std::size_t>(index)) {
    auto* row = new TAccessibleSubstRow(List(), static_cast<int>(FRowIds.size()));
    FRowIds.push_back(QAccessible::registerAccessibleInterface(row));
  }
  return QAccessible::accessibleInterface(FRowIds[static_cast<std::size_t>(index)]);
}

int TAccessibleSubstList::indexOfChild(const QAccessibleInterface* child) const {
  // An interface kept for an index that is no longer drawn answers -1, which agrees with
  // childCount.
  for (std::size_t i = 0; i < FRowIds.size(); ++i)
    if (QAccessible::accessibleInterface(FRowIds[i]) == child)
      return static_cast<int>(i) < childCount() ? static_cast<int>(i) : -1;
  return -1;
}

// ---- One row -------------------------------------------------------------------------------------

TAccessibleSubstRow::TAccessibleSubstRow(TSubstList* list, int index)
    : FList(list), FIndex(index) {}

// Checked on each call: an index past the current row count, or a list already destroyed (the
// QPointer is then null), is invalid.
bool TAccessibleSubstRow::isValid() const {
  return FList && FIndex < static_cast<int>(FList->Rows().size());
}

QWindow* TAccessibleSubstRow::window() const {
  return FList ? FList->window()->windowHandle() : nullptr;
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>> TAccessibleSubstRow::relations(
    QAccessible::Relation) const {
  return {};
}

QAccessibleInterface* TAccessibleSubstRow::parent() const {
  return FList ? QAccessible::queryAccessibleInterface(FList.data()) : nullptr;
}

QString TAccessibleSubstRow::text(QAccessible::Text t) const {
  if (t != QAccessible::Name || !isValid()) return {};
  return TSubstList::RowText(FList->Rows()[static_cast<std::size_t>(FIndex)]);
}

QRect TAccessibleSubstRow::rect() const {
  if (!isValid()) return {};
  // RowRect is in the list's own coordinates; the rectangle is moved to screen coordinates, which
  // accessibility clients expect.
  const QRect local = FList->RowRect(FIndex).toAlignedRect();
  return {FList->mapToGlobal(local.topLeft()), local.size()};
}

QAccessible::State TAccessibleSubstRow::state() const {
  QAccessible::State state;
  // Rows past the end and rows of a hidden list read as invisible.
  state.invisible = !isValid() || !FList->isVisible();
  state.readOnly = true;
  return state;
}

// ---- Factory -------------------------------------------------------------------------------------

namespace {

// The class name is checked first and the cast confirms it; any other object gets nullptr, so Qt
// goes on to its other factories.
QAccessibleInterface* BoardControlFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TDisplay"))
    if (auto* display = qobject_cast<TDisplay*>(object)) return new TAccessibleDisplay(display);
  if (className == QLatin1String("TSubstList"))
    if (auto* list = qobject_cast<TSubstList*>(object)) return new TAccessibleSubstList(list);
  return nullptr;
}

}  // namespace

void InstallAccessibleBoardControls() {
  // Keeps the factory from being registered twice; InstallAccessibleCourtControls also calls this
  // function.
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(BoardControlFactory);
}
