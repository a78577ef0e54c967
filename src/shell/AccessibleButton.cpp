/*
 * Presents TFMXXiButton to Qt accessibility: the factory creates a TAccessibleButton for each such
 * object, which reports its name and pressed state and routes the press action to Click.
 */
#include "shell/AccessibleButton.h"

#include "shell/TFMXXiButton.h"

TAccessibleButton::TAccessibleButton(TFMXXiButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

TFMXXiButton* TAccessibleButton::Button() const { return static_cast<TFMXXiButton*>(widget()); }

// A name set on the widget wins; otherwise the button's AccessibleCaption names it.
QString TAccessibleButton::text(QAccessible::Text t) const {
  if (t == QAccessible::Name) {
    const QString name = widget()->accessibleName();
    return name.isEmpty() ? Button()->AccessibleCaption() : name;
  }
  return QAccessibleWidget::text(t);
}

// The pressed flag follows State() being bsDown, and the button is never reported as checkable.
QAccessible::State TAccessibleButton::state() const {
  QAccessible::State current = QAccessibleWidget::state();
  current.pressed = Button()->State() == bsDown;
  current.checkable = false;
  return current;
}

QStringList TAccessibleButton::actionNames() const {
  if (!widget()->isEnabled())
    return {};
  return {pressAction()};
}

// Enabled is checked again, since a client may call an action it read before the button was
// disabled.
void TAccessibleButton::doAction(const QString& actionName) {
  if (actionName == pressAction() && widget()->isEnabled())
    Button()->Click();
}

QStringList TAccessibleButton::keyBindingsForAction(const QString&) const { return {}; }

namespace {

// Any other object gets nullptr, which leaves it to Qt's other factories.
QAccessibleInterface* AccessibleControlFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TFMXXiButton"))
    if (auto* button = qobject_cast<TFMXXiButton*>(object))
      return new TAccessibleButton(button);
  return nullptr;
}

} // namespace

// The static flag makes later calls return before installFactory.
void InstallAccessibleControls() {
  static bool installed = false;
  if (installed)
    return;
  installed = true;
  QAccessible::installFactory(AccessibleControlFactory);
}
