#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

// A short message over a window: a rounded dark box with white text near the bottom of its
// parent, shown for Duration milliseconds and then removed. Each message is a toast of its
// own; toasts shown while others are still up stack upwards, the newest at the bottom, and
// the remaining ones close the gap when one goes. A screen reader reads each toast as an alert
// named by its message.
class TToast : public QWidget {
  Q_OBJECT

public:
  static constexpr int kShortDuration = 2000;
  static constexpr int kLongDuration = 5000;

  // Creates and shows a toast over parent; it deletes itself when its time is up.
  static TToast* Show(QWidget* parent, const QString& message, int duration = kShortDuration);
  // The toasts currently shown over parent, oldest first.
  static QList<TToast*> ToastsOf(const QWidget* parent);

  QString Message() const { return FMessage; }
  // The one-shot timer (objectName "TimerToast") that ends the toast.
  QTimer* Timer() { return &FTimer; }

protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TToast(QWidget* parent, const QString& message, int duration);
  void Expire();
  QSize MessageSize() const;
  static void Arrange(QWidget* parent);

  QString FMessage;
  QTimer FTimer;
  quint64 FSequence = 0;
  bool FExpired = false;
};
