/*
 * A QLabel that emits clicked on a left-button release inside its rectangle. Its accessibility
 * factory presents it as a button with a press action to assistive tools.
 */
#include "shell/TClickLabel.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

TClickLabel::TClickLabel(QWidget* parent) : QLabel(parent) {
  setCursor(Qt::PointingHandCursor);
}

void TClickLabel::mouseReleaseEvent(QMouseEvent* event) {
  // A release after dragging outside the label does not count as a click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
  QLabel::mouseReleaseEvent(event);
}

namespace {

class TAccessibleClickLabel : public QAccessibleWidget {
public:
  explicit TAccessibleClickLabel(TClickLabel* label) : QAccessibleWidget(label, QAccessible::Button) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name) {
      const QString name = widget()->accessibleName();
      // Without an explicit accessible name, the label's text is used.
      return name.isEmpty() ? static_cast<const TClickLabel*>(widget())->text() : name;
    }
    return QAccessibleWidget::text(t);
  }
  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& actionName) override {
    // The press action is ignored while the label is disabled.
    if (actionName == pressAction() && widget()->isEnabled()) {
      static_cast<TClickLabel*>(widget())->Click();
    }
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* ClickLabelFactory(const QString& className, QObject* object) {
  // For any other class it returns null, so Qt's own interfaces apply.
  if (className == QLatin1String("TClickLabel") && object && object->isWidgetType()) {
    return new TAccessibleClickLabel(static_cast<TClickLabel*>(object));
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleClickLabels() {
  // Repeated calls install the factory only once.
  static bool installed = false;
  if (installed) {
    return;
  }
  installed = true;
  QAccessible::installFactory(ClickLabelFactory);
}
