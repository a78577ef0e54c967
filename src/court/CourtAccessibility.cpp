/*
 * Exposes player tokens and token containers to Qt's accessibility layer. A factory maps
 * TCampoPlayer widgets to TAccessibleCampoPlayer, and any widget that is also a TTokenContainer to
 * TAccessibleTokenContainer; installing it also installs the board factory. A container lists its
 * children from AccessibleTokens() on every call. A token's parent walks up the widget chain to
 * the nearest container, so both sides agree even when the token lies in a widget in between. A
 * token is a button with a press action only while IsTappable() is true.
 */
#include "court/CourtAccessibility.h"

#include "court/BoardAccessibility.h"
#include "court/TCampoPlayer.h"
#include "court/TTokenContainer.h"
#include "shell/LabelStyle.h"

namespace {

// Cross-casts from the widget to TTokenContainer with dynamic_cast; a null object or one that is
// not a widget gives nullptr.
TTokenContainer* ContainerOf(QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  return widget != nullptr ? dynamic_cast<TTokenContainer*>(widget) : nullptr;
}

} // namespace

QString TokenAccessibleName(const TCampoPlayer& token) {
  if (!token.Numero().isEmpty())
    return token.Numero();
  // Example: a placeholder whose PositionOnCourt is 4 and whose container reports 2 is named
  // "Empty position 2"; a container answer of 0 or less keeps 4.
  int position = token.PositionOnCourt();
  if (const TTokenContainer* container = ContainerOf(token.parentWidget()))
    if (const int held = container->AccessiblePosition(&token); held > 0)
      position = held;
  return Tr("Empty position") + QLatin1Char(' ') + QString::number(position);
}

// ---- Token ---------------------------------------------------------------------------------------

TAccessibleCampoPlayer::TAccessibleCampoPlayer(TCampoPlayer* token)
    : QAccessibleWidget(token, QAccessible::Graphic) {}

TCampoPlayer* TAccessibleCampoPlayer::Token() const { return static_cast<TCampoPlayer*>(widget()); }

QAccessible::Role TAccessibleCampoPlayer::role() const {
  // The role is worked out on each call, so it follows the token's tappable state as it changes.
  return Token()->IsTappable() ? QAccessible::Button : QAccessible::Graphic;
}

QString TAccessibleCampoPlayer::text(QAccessible::Text t) const {
  switch (t) {
  case QAccessible::Name: {
    // An accessible name set on the widget overrides the computed one.
    const QString name = widget()->accessibleName();
    return name.isEmpty() ? TokenAccessibleName(*Token()) : name;
  }
  case QAccessible::Description: return Token()->AccessibleDescription();
  default: return QAccessibleWidget::text(t);
  }
}

QStringList TAccessibleCampoPlayer::actionNames() const {
  if (!Token()->IsTappable())
    return {};
  return {pressAction()};
}

// Checks IsTappable again, because the token may stop being tappable after the client has read
// actionNames.
void TAccessibleCampoPlayer::doAction(const QString& actionName) {
  if (actionName == pressAction() && Token()->IsTappable())
    Token()->Click();
}

QStringList TAccessibleCampoPlayer::keyBindingsForAction(const QString&) const { return {}; }

// Walks past ancestors that are not containers, so the parent is the container that lists this
// token as a child; with no container ancestor it falls back to the widget's own parent.
QAccessibleInterface* TAccessibleCampoPlayer::parent() const {
  for (QWidget* ancestor = widget()->parentWidget(); ancestor != nullptr;
       ancestor = ancestor->parentWidget())
    if (ContainerOf(ancestor) != nullptr)
      return QAccessible::queryAccessibleInterface(ancestor);
  return QAccessibleWidget::parent();
}

// ---- Container -----------------------------------------------------------------------------------

TAccessibleTokenContainer::TAccessibleTokenContainer(QWidget* widget, TTokenContainer* container)
    : QAccessibleWidget(widget, QAccessible::Pane), FContainer(container) {}

QString TAccessibleTokenContainer::text(QAccessible::Text t) const {
  if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
    return widget()->objectName();
  return QAccessibleWidget::text(t);
}

int TAccessibleTokenContainer::childCount() const { return int(FContainer->AccessibleTokens().size()); }

// The token list is fetched anew on each call, so an index only means something against the
// current list.
QAccessibleInterface* TAccessibleTokenContainer::child(int index) const {
  const std::vector<TCampoPlayer*> tokens = FContainer->AccessibleTokens();
  if (index < 0 || index >= int(tokens.size()))
    return nullptr;
  return QAccessible::queryAccessibleInterface(tokens[index]);
}

int TAccessibleTokenContainer::indexOfChild(const QAccessibleInterface* child) const {
  if (child == nullptr)
    return -1;
  const std::vector<TCampoPlayer*> tokens = FContainer->AccessibleTokens();
  // Matches the child by the QObject it wraps against each token's pointer.
  for (int i = 0; i < int(tokens.size()); ++i)
    if (tokens[i] == child->object())
      return i;
  return -1;
}

// ---- Factory -------------------------------------------------------------------------------------

namespace {

QAccessibleInterface* CourtControlFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TCampoPlayer"))
    if (auto* token = qobject_cast<TCampoPlayer*>(object))
      return new TAccessibleCampoPlayer(token);
  // Checked after the token case, so any other widget that derives from TTokenContainer gets a
  // container interface, whatever its class name.
  if (TTokenContainer* container = ContainerOf(object))
    return new TAccessibleTokenContainer(static_cast<QWidget*>(object), container);
  return nullptr;
}

} // namespace

void InstallAccessibleCourtControls() {
  static bool installed = false;
  if (installed)
    return;
  installed = true;
  QAccessible::installFactory(CourtControlFactory);
  // The board controls are installed here as well, so one call covers both factories.
  InstallAccessibleBoardControls();
}
