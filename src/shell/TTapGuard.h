#pragma once
// Keeps a tap meant for one screen from landing on the next. For a short while after a screen
// or panel opens or is withdrawn, a press inside its area is ignored, and so is the rest of a
// press that was already down when something changed (its release must not click what now
// lies under the finger). One guard serves the whole application: the main window's screen
// hosting and the screens' panels tell it of every change.

#include <vector>

#include <QElapsedTimer>
#include <QObject>
#include <QRect>

class QWidget;

class TTapGuard : public QObject {
public:
  static constexpr int kDefaultIntervalMs = 400;

  // The application's guard, installed as the application's event filter at first use.
  static TTapGuard& Instance();

  int Interval() const { return FIntervalMs; }
  void SetInterval(int milliseconds) { FIntervalMs = milliseconds < 0 ? 0 : milliseconds; }

  // The widget has just been shown or hidden, or is about to be closed: presses in its area
  // are ignored for the interval.
  void Changed(const QWidget* area);
  // Whether a press at this point of the screen would be ignored now.
  bool Guarded(const QPoint& globalPosition);
  // Forgets the guarded areas and any press in progress.
  void Reset();

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TTapGuard();
  bool Press(const QPoint& globalPosition);

  struct TArea {
    QRect Global;
    qint64 Until = 0;
  };

  int FIntervalMs = kDefaultIntervalMs;
  QElapsedTimer FClock;
  std::vector<TArea> FAreas;
  // A press went through and is not released yet.
  bool FDown = false;
  // A press is being ignored until its release.
  bool FSwallowing = false;
};
