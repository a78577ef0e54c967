#pragma once
// The team password prompt: a shaded layer over the main window with a box asking for the
// password that the server expects for the bench. "Apply" accepts only the exact team
// password; "Cancel" gives up. At most one prompt exists, held in FAskPassword.

#include <functional>
#include <string>

#include <QPointer>

#include "shell/TOverlay.h"

class QLabel;
class QLineEdit;
class TClickLabel;
class TFillRect;
class TKeyboardHost;

class TFAskPassword : public TOverlay {
  Q_OBJECT

public:
  // Result 1: accepted, with the typed text; 2: cancelled, with an empty text.
  using TResultEvent = std::function<void(TFAskPassword* sender, int result, const std::string& text)>;

  // Covers its parent; registers itself in FAskPassword.
  TFAskPassword(TKeyboardHost* keyboard, QWidget* parent);
  // Logs its destruction, hides the keypad and empties FAskPassword.
  ~TFAskPassword() override;

  void LoadStrings();
  void LblApplyClick();
  void LbExitClick();
  // Closes and frees the prompt; FAskPassword is empty from now on.
  void Close();

  TResultEvent FOnResult;
  QLineEdit* EditPassword = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QPointer<TKeyboardHost> FKeyboard;
  TFillRect* RectPassword = nullptr;
  QLabel* LblMessage = nullptr;
  QLabel* Label1 = nullptr;
  TClickLabel* LbExit = nullptr;
  TClickLabel* LblApply = nullptr;
  bool FClosed = false;
};

// The open password prompt, or null.
extern TFAskPassword* FAskPassword;
