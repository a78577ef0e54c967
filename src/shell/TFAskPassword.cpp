/*
 * Builds the team password prompt as a white box on the overlay, holding a title, a hint, a line
 * edit and Cancel/Apply labels, and routes both labels and the edit's Return key to the two
 * handlers. Apply compares the typed text with Settings.Team_Password. On a match it sets
 * Settings.PasswordInserita, stores the text for the active server, reports result 1 through
 * FOnResult, hides the keypad and closes. Cancel reports result 2 with an empty text. FClosed
 * stops any handler from running after Close. Hovering over or focusing the edit asks the keyboard
 * host for the keypad.
 */
#include "shell/TFAskPassword.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>

#include "base/Log.h"
#include "base/Translate.h"
#include "model/MatchState.h"
#include "shell/LabelStyle.h"
#include "shell/TClickLabel.h"
#include "shell/TFKeyboard.h"
#include "shell/TFillRect.h"
#include "shell/TToast.h"

// Set by the constructor and emptied by Close or the destructor only while it still points at that
// prompt, so a prompt that dies late never wipes a newer one's entry.
TFAskPassword* FAskPassword = nullptr;

namespace {
constexpr QRgb kBlue = 0xFF0095CC;
}  // namespace

TFAskPassword::TFAskPassword(TKeyboardHost* keyboard, QWidget* parent)
    : TOverlay(parent, QSizeF(600, 1024)), FKeyboard(keyboard) {
  setObjectName(QStringLiteral("FAskPassword"));
  // With this attribute, the close() in Close also frees the widget, and the destructor then hides
  // the keypad.
  setAttribute(Qt::WA_DeleteOnClose);
  SetFillParent(true);
  FAskPassword = this;

  RectPassword = new TFillRect(this, 0xFFFFFFFF, 14);
  RectPassword->setObjectName(QStringLiteral("RectPassword"));
  // The box leaves 40 on each side of the 600 width given to TOverlay: 40 + 520 + 40 = 600.
  RectPassword->setGeometry(40, 140, 520, 330);
  LblMessage = new QLabel(RectPassword);
  LblMessage->setObjectName(QStringLiteral("LblMessage"));
  LblMessage->setGeometry(20, 16, 480, 48);
  LblMessage->setAlignment(Qt::AlignCenter);
  SetLabelFont(LblMessage, 30, true);
  SetTextColor(LblMessage, kBlue);
  Label1 = new QLabel(RectPassword);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label1->setGeometry(20, 74, 480, 36);
  Label1->setAlignment(Qt::AlignCenter);
  SetLabelFont(Label1, 22, false);
  SetTextColor(Label1, 0xFF404040);
  EditPassword = new QLineEdit(RectPassword);
  EditPassword->setObjectName(QStringLiteral("EditPassword"));
  EditPassword->setGeometry(20, 124, 480, 62);
  SetLabelFont(EditPassword, 28, false);
  SetTextColor(EditPassword, 0xFF000000);
  // The edit gets no input-method events, so its text comes from typed keys or from the keypad.
  EditPassword->setAttribute(Qt::WA_InputMethodEnabled, false);
  // Lets eventFilter see Enter and FocusIn on the edit, which opens the keypad.
  EditPassword->installEventFilter(this);
  LbExit = new TClickLabel(RectPassword);
  LbExit->setObjectName(QStringLiteral("LbExit"));
  LbExit->setGeometry(20, 230, 230, 80);
  LbExit->setAlignment(Qt::AlignCenter);
  SetLabelFont(LbExit, 28, true);
  SetTextColor(LbExit, 0xFF808080);
  LblApply = new TClickLabel(RectPassword);
  LblApply->setObjectName(QStringLiteral("LblApply"));
  LblApply->setGeometry(270, 230, 230, 80);
  LblApply->setAlignment(Qt::AlignCenter);
  SetLabelFont(LblApply, 28, true);
  SetTextColor(LblApply, kBlue);

  connect(LblApply, &TClickLabel::clicked, this, &TFAskPassword::LblApplyClick);
  connect(LbExit, &TClickLabel::clicked, this, &TFAskPassword::LbExitClick);
  // Return in the edit counts as Apply, so the FClosed guard also covers a tap and a Return that
  // arrive together.
  connect(EditPassword, &QLineEdit::returnPressed, this, &TFAskPassword::LblApplyClick);
  // Runs last because it writes into every label created above.
  LoadStrings();
}

TFAskPassword::~TFAskPassword() {
  WriteLog("@@@@@@@@@@@@@@Destroy FAskPassword");
  if (FKeyboard) {
    FKeyboard->HideKeyboard();
  }
  if (FAskPassword == this) {
    FAskPassword = nullptr;
  }
}

void TFAskPassword::LoadStrings() {
  LblMessage->setText(Tr("Password required"));
  Label1->setText(Tr("Type the configuration password"));
  LbExit->setText(Tr("Cancel"));
  LblApply->setText(Tr("Apply"));
  SetSpecialLangButtons(static_cast<QWidget*>(this));
}

void TFAskPassword::LblApplyClick() {
  // Any click or Return that arrives after Close is ignored.
  if (FClosed) {
    return;
  }
  const std::string typed = EditPassword->text().toStdString();
  WriteLog("Confirm Password " + typed);
  if (typed != Settings.Team_Password) {
    // Without a parent no toast is shown. In either case the prompt stays open for another try.
    if (QWidget* host = parentWidget()) {
      TToast::Show(host, Tr("Wrong password."), TToast::kShortDuration);
    }
    return;
  }
  Settings.PasswordInserita = true;
  // Active_Server 0 stores into Server1 and 1 into Server2. Any other value stores nothing, but
  // the password is still accepted.
  if (Settings.Active_Server == 0) {
    Settings.Password_Edited_Server1 = typed;
  } else if (Settings.Active_Server == 1) {
    Settings.Password_Edited_Server2 = typed;
  }
  // Runs before Close, so the handler still sees FAskPassword pointing at this prompt.
  if (FOnResult) {
    FOnResult(this, 1, typed);
  }
  if (FKeyboard) {
    FKeyboard->HideKeyboard();
  }
  Close();
}

void TFAskPassword::LbExitClick() {
  if (FClosed) {
    return;
  }
  WriteLog("Abort edit Password");
  if (FOnResult) {
    // The keypad is not hidden here. The destructor does that once the closed prompt is freed.
    FOnResult(this, 2, std::string());
  }
  Close();
}

void TFAskPassword::Close() {
  if (FClosed) {
    return;
  }
  // Set before close() so that any re-entrant Close or handler returns at once.
  FClosed = true;
  if (FAskPassword == this) {
    FAskPassword = nullptr;
  }
  close();
}

bool TFAskPassword::eventFilter(QObject* watched, QEvent* event) {
  // A pointer entering the edit opens the keypad as well, not just focus. A closed prompt never
  // reopens it.
  if (watched == EditPassword && (event->type() == QEvent::Enter || event->type() == QEvent::FocusIn) &&
      FKeyboard && !FClosed) {
    FKeyboard->ShowKeyboard(EditPassword);
  }
  return TOverlay::eventFilter(watched, event);
}
