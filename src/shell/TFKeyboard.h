#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <QLineEdit>
class TFMXXiButton;
class TScaledLayout;

// Applies one keypad key to an edit at its caret: a non-empty text is inserted and the caret
// moves past it; an empty text deletes the character before the caret (nothing at the start).
void TypeIntoEdit(const QString& text, QLineEdit* edit);

// The on-screen numeric keypad: digits, the dot and delete, typed into the edit it was given.
// It lies over the bottom of the window it is shown in: BgLayout fills it, BgScaledLayout
// scales the 600 x 428 design of RectKeyboard with its twelve keys. The keys appear when
// TimerInit fires, 400 ms after Init. The keys never take the focus, so the edit keeps it and a
// physical keyboard goes on working in it.
class TFKeyboard : public QWidget {
  Q_OBJECT

public:
  static constexpr int kDesignWidth = 600;
  static constexpr int kDesignHeight = 428;
  static constexpr int kInitInterval = 400;

  explicit TFKeyboard(QWidget* parent = nullptr);

  void setEdit(QLineEdit* edit);
  QLineEdit* EditManaged() const { return FEditManaged; }
  void Init();
  // Types the key's caption into EditManaged; a key without caption deletes.
  void KeyTypedClick(TFMXXiButton* key);
  // Places the keypad over the bottom of its parent, full width, at the design proportions of
  // a 600 x 900 window.
  void PlaceInParent();

  QTimer* TimerInit() { return &FTimerInit; }
  QWidget* RectKeyboard() const { return FRectKeyboard; }
  const QList<TFMXXiButton*>& Keys() const { return FKeys; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void TimerInitTimer();
  void InitKeyboardButtons();

  QPointer<QLineEdit> FEditManaged;
  QTimer FTimerInit;
  QWidget* FBgLayout = nullptr;
  TScaledLayout* FBgScaledLayout = nullptr;
  QWidget* FRectKeyboard = nullptr;
  QList<TFMXXiButton*> FKeys;
};

// The main window's side of the keypad: at most one keypad, created over the host window when
// an edit needs it, retargeted while it is up and removed when editing ends. Leaving an edit
// hides the keypad only after TimerHideKeyboard (500 ms), so that moving from one field to
// the next never closes and reopens it.
class TKeyboardHost : public QObject {
  Q_OBJECT

public:
  static constexpr int kHideInterval = 500;

  explicit TKeyboardHost(QWidget* host);

  void ShowKeyboard(QLineEdit* edit);
  void HideKeyboard();
  // Shows the keypad when the edit takes the focus and hides it (delayed) when it loses it.
  void AttachEdit(QLineEdit* edit);

  TFKeyboard* FKeyboard() const { return FKeyboardWindow; }
  bool KeyboardShowed() const { return FKeyboardShowed; }
  QTimer* TimerHideKeyboard() { return &FTimerHideKeyboard; }

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* FHost = nullptr;
  QPointer<TFKeyboard> FKeyboardWindow;
  bool FKeyboardShowed = false;
  QTimer FTimerHideKeyboard;
};
