/*
 * Draws and stacks short messages over a parent widget. Show builds a toast, sizes its font from
 * the parent's height and calls Arrange, which places every live toast of that parent from the
 * newest upwards. Each toast's one-shot timer calls Expire, which marks the toast expired, hides
 * it, rearranges the rest and deletes it later. The accessibility factory, installed on the first
 * construction, presents each toast as an alert named by its message.
 */
#include "shell/TToast.h"

#include "shell/TScaledLayout.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace {

constexpr int kPadding = 16;
constexpr int kGap = 8;
// Grows by one for each toast built, so a higher value means a newer toast; ToastsOf sorts on it
// because raise() changes the order of the parent's children.
quint64 NextSequence = 0;

// What a screen reader, or a test driving the program as a user, reads of a toast: an alert
// named by its message, for as long as it is shown.
class TAccessibleToast : public QAccessibleWidget {
public:
  explicit TAccessibleToast(TToast* toast) : QAccessibleWidget(toast, QAccessible::AlertMessage) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name)
      return static_cast<const TToast*>(widget())->Message();
    return QAccessibleWidget::text(t);
  }
};

// Returning null for anything but a TToast leaves every other widget to Qt's default interfaces.
QAccessibleInterface* AccessibleToastFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TToast"))
    if (auto* toast = qobject_cast<TToast*>(object))
      return new TAccessibleToast(toast);
  return nullptr;
}

void InstallAccessibleToasts() {
  static bool installed = false;
  if (installed)
    return;
  installed = true;
  QAccessible::installFactory(AccessibleToastFactory);
}

} // namespace

TToast::TToast(QWidget* parent, const QString& message, int duration)
    : QWidget(parent), FMessage(message), FSequence(++NextSequence) {
  InstallAccessibleToasts();
  setObjectName(QStringLiteral("Toast"));
  TScaledLayout::ExcludeFromScaling(this);
  // Presses pass through the toast to whatever lies under it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  FTimer.setObjectName(QStringLiteral("TimerToast"));
  FTimer.setSingleShot(true);
  FTimer.setInterval(duration);
  connect(&FTimer, &QTimer::timeout, this, &TToast::Expire);
  parent->installEventFilter(this);
}

TToast* TToast::Show(QWidget* parent, const QString& message, int duration) {
  if (!parent)
    return nullptr;
  auto* toast = new TToast(parent, message, duration);
  QFont toastFont = toast->font();
  // A 1920-pixel-high parent gives 42 pixels and an 800-pixel-high one gives 17; any parent below
  // 630 pixels gets the floor of 14.
  toastFont.setPixelSize(std::max(14, parent->height() / 45));
  toast->setFont(toastFont);
  Arrange(parent);
  toast->show();
  toast->raise();
  toast->FTimer.start();
  return toast;
}

QList<TToast*> TToast::ToastsOf(const QWidget* parent) {
  QList<TToast*> toasts = parent->findChildren<TToast*>(QString(), Qt::FindDirectChildrenOnly);
  // An expired toast is hidden but stays a child until deleteLater runs, so it must not take a
  // place in the stack.
  toasts.removeIf([](const TToast* toast) { return toast->FExpired; });
  std::sort(toasts.begin(), toasts.end(),
            [](const TToast* a, const TToast* b) { return a->FSequence < b->FSequence; });
  return toasts;
}

QSize TToast::MessageSize() const {
  const int maxWidth = std::max(50, parentWidget()->width() * 8 / 10 - 2 * kPadding);
  const QFontMetrics metrics(font());
  const QRect text = metrics.boundingRect(QRect(0, 0, maxWidth, 10000),
                                          Qt::AlignCenter | Qt::TextWordWrap, FMessage);
  return QSize(text.width() + 2 * kPadding, text.height() + kPadding);
}

void TToast::Arrange(QWidget* parent) {
  const QList<TToast*> toasts = ToastsOf(parent);
  // Newest at the bottom, older ones above it.
  int bottom = parent->height() - parent->height() / 10;
  for (auto it = toasts.rbegin(); it != toasts.rend(); ++it) {
    TToast* toast = *it;
    const QSize size = toast->MessageSize();
    toast->setGeometry((parent->width() - size.width()) / 2, bottom - size.height(), size.width(),
                       size.height());
    toast->raise();
    bottom -= size.height() + kGap;
  }
}

void TToast::Expire() {
  QWidget* parent = parentWidget();
  FExpired = true;
  hide();
  Arrange(parent);
  deleteLater();
}

bool TToast::eventFilter(QObject* watched, QEvent* event) {
  // Every toast watches the parent, but only the newest live one arranges, so a resize lays the
  // stack out once rather than once per toast. The list is never empty here, because this toast is
  // not expired.
  if (watched == parentWidget() && event->type() == QEvent::Resize && !FExpired &&
      ToastsOf(parentWidget()).constLast() == this)
    Arrange(parentWidget());
  return QWidget::eventFilter(watched, event);
}

void TToast::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x30, 0x30, 0x30, 0xE6));
  const qreal radius = std::min<qreal>(height() / 2.0, 18);
  painter.drawRoundedRect(QRectF(rect()), radius, radius);
  painter.setPen(Qt::white);
  painter.drawText(rect().adjusted(kPadding, kPadding / 2, -kPadding, -kPadding / 2),
                   Qt::AlignCenter | Qt::TextWordWrap, FMessage);
}
