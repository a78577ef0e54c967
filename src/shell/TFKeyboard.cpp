/*
 * Builds the on-screen numeric keypad and the host object that owns it. TFKeyboard lays the twelve
 * keys from kKeys out on a black panel inside a TScaledLayout. The panel stays hidden until
 * TimerInit fires after Init; then the keys are styled and wired, and each tap passes the key's
 * caption to TypeIntoEdit on the managed edit. The keypad watches its parent's Resize events to
 * stay pinned to the bottom. TKeyboardHost creates the keypad on the first ShowKeyboard, retargets
 * it while it is up and deletes it in HideKeyboard. Edits attached through AttachEdit show it on
 * focus-in and start the 500 ms hide timer on focus-out, which the next ShowKeyboard stops.
 */
#include "shell/TFKeyboard.h"

#include "base/Log.h"
#include "shell/ShellIcons.h"
#include "shell/TFMXXiButton.h"
#include "shell/TScaledLayout.h"

#include <QEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLineEdit>

#include <exception>

namespace {

struct TKeyDesign {
  const char* Name;
  const char* Caption;
  int Column;
  int Row;
};

// Captions by position; the key without caption deletes.
constexpr TKeyDesign kKeys[] = {
    {"Butt1", "1", 0, 0},  {"Butt2", "2", 1, 0},  {"Butt3", "3", 2, 0},  {"Butt4", "4", 3, 0},
    {"Butt5", "5", 0, 1},  {"Butt6", "6", 1, 1},  {"Butt7", "7", 2, 1},  {"Butt8", "8", 3, 1},
    {"Butt9", ".", 0, 2},  {"Butt91", "9", 1, 2}, {"Butt92", "0", 2, 2}, {"Butt93", "", 3, 2},
};
// Columns are 137 apart (a 133 key plus a 4 gap); the last key ends at 439 + 133 = 572, leaving 28
// on the right of the 600 width. Rows end at 284 + 133 = 417, inside the 428 height.
constexpr int kColumnX[] = {28, 165, 302, 439};
constexpr int kRowY[] = {10, 147, 284};
constexpr int kKeySize = 133;
// The keypad window's design height: the keypad takes its lower 428 pixels.
constexpr int kWindowDesignHeight = 900;

} // namespace

// Example: text "123" with the caret at 2. Key "5" gives "1253" with the caret at 3; the delete
// key gives "13" with the caret at 1.
void TypeIntoEdit(const QString& text, QLineEdit* edit) {
  if (!edit)
    return;
  const int position = edit->cursorPosition();
  QString content = edit->text();
  if (!text.isEmpty()) {
    // A caret inside the text splices the key in; a caret at the end appends.
    if (position < content.size()) {
      content = content.left(position) + text + content.mid(position);
      edit->setText(content);
      edit->setCursorPosition(position + static_cast<int>(text.size()));
    } else {
      edit->setText(content + text);
      // setText leaves the caret at the end, so the caret position is set again explicitly here
      // and in the other branches.
      edit->setCursorPosition(static_cast<int>(edit->text().size()));
    }
  } else if (position > 0) {
    // Reached only for the empty caption with the caret past the start; at position 0 nothing
    // changes.
    content.remove(position - 1, 1);
    edit->setText(content);
    edit->setCursorPosition(position - 1);
  }
}

TFKeyboard::TFKeyboard(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FKeyboard"));
  TScaledLayout::ExcludeFromScaling(this);

  FBgLayout = new QWidget(this);
  FBgLayout->setObjectName(QStringLiteral("BgLayout"));
  // Children of the scaled layout are placed in 600 x 428 design coordinates.
  FBgScaledLayout = new TScaledLayout(FBgLayout, QSizeF(kDesignWidth, kDesignHeight));
  FBgScaledLayout->setObjectName(QStringLiteral("BgScaledLayout"));
  FBgScaledLayout->resize(kDesignWidth, kDesignHeight);

  FRectKeyboard = new QWidget(FBgScaledLayout);
  FRectKeyboard->setObjectName(QStringLiteral("RectKeyboard"));
  FRectKeyboard->setGeometry(0, 0, kDesignWidth, kDesignHeight);
  FRectKeyboard->setAutoFillBackground(true);
  QPalette black = FRectKeyboard->palette();
  black.setColor(QPalette::Window, Qt::black);
  FRectKeyboard->setPalette(black);

  // Keys are built in table order, so FKeys matches kKeys one to one.
  for (const TKeyDesign& design : kKeys) {
    auto* key = new TFMXXiButton(FRectKeyboard);
    key->setObjectName(QLatin1String(design.Name));
    key->SetText(QString::fromUtf8(design.Caption));
    key->setGeometry(kColumnX[design.Column], kRowY[design.Row], kKeySize, kKeySize);
    // The delete key shows only a picture; a screen reader still needs a name for it.
    if (key->Text().isEmpty())
      key->setAccessibleName(QStringLiteral("Delete"));
    FKeys.append(key);
  }

  FTimerInit.setObjectName(QStringLiteral("TimerInit"));
  FTimerInit.setSingleShot(true);
  FTimerInit.setInterval(kInitInterval);
  connect(&FTimerInit, &QTimer::timeout, this, &TFKeyboard::TimerInitTimer);

  WriteLog("Init Buttons Beta....");
  // Shown only by TimerInitTimer, after the keys have been styled.
  FRectKeyboard->hide();
  WriteLog("After Init Buttons");

  // Lets eventFilter follow the parent's resizes through PlaceInParent.
  if (parent)
    parent->installEventFilter(this);
}

void TFKeyboard::setEdit(QLineEdit* edit) { FEditManaged = edit; }

void TFKeyboard::Init() { FTimerInit.start(); }

void TFKeyboard::TimerInitTimer() {
  WriteLog("Timer Init Verified");
  FTimerInit.stop();
  WriteLog("FKeyBoard InitKeyboardButtons");
  InitKeyboardButtons();
  WriteLog("Show Keyboard");
  WriteLog("set RectKeyboard Visibility");
  FRectKeyboard->show();
}

void TFKeyboard::InitKeyboardButtons() {
  WriteLog("Init Buttons");
  for (TFMXXiButton* key : FKeys) {
    key->SetColorBorder(0xFF000000);
    key->SetColorText(0xFF000000);
    key->SetColorDark(0xFFD3D3D3);
    key->SetColorLight(0xFFD3D3D3);
    key->SetPictureVerticalAlignment(paCenter);
    key->SetPictureHorizontalAlignment(phCenter);
    key->SetDownColorBorder(0xFF000000);
    key->SetDownColorText(0xFF000000);
    key->SetDownColorDark(0xFF808080);
    key->SetDownColorLight(0xFF808080);
    // Removes any earlier connection from this key to the keypad, so calling this again never
    // makes one tap type twice.
    key->disconnect(this);
    connect(key, &TFMXXiButton::clicked, this, [this, key] { KeyTypedClick(key); });
    if (key->Text().isEmpty()) {
      // 133 * 55 / 100 = 73 in integer arithmetic, so the delete picture is 73 x 54 (73 * 3 / 4).
      const int pictureWidth = kKeySize * 55 / 100;
      key->SetPicture(ShellIcon(QStringLiteral("delete"), QSize(pictureWidth, pictureWidth * 3 / 4)));
    }
  }
  WriteLog("Buttons Initialized");
}

void TFKeyboard::KeyTypedClick(TFMXXiButton* key) {
  // Does nothing once the managed edit has been deleted, because the QPointer is then null.
  if (FEditManaged && key)
    TypeIntoEdit(key->Text(), FEditManaged);
}

void TFKeyboard::PlaceInParent() {
  QWidget* host = parentWidget();
  if (!host)
    return;
  // Example: a host 1800 high gives 1800 * 428 / 900 = 856, so the keypad covers y 944 to 1800.
  const int keypadHeight = host->height() * kDesignHeight / kWindowDesignHeight;
  setGeometry(0, host->height() - keypadHeight, host->width(), keypadHeight);
  FBgLayout->setGeometry(rect());
  FBgScaledLayout->setGeometry(FBgLayout->rect());
}

bool TFKeyboard::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parentWidget() && event->type() == QEvent::Resize)
    PlaceInParent();
  return QWidget::eventFilter(watched, event);
}

// Parented to the host window, so it is destroyed together with it.
TKeyboardHost::TKeyboardHost(QWidget* host) : QObject(host), FHost(host) {
  setObjectName(QStringLiteral("KeyboardHost"));
  FTimerHideKeyboard.setObjectName(QStringLiteral("TimerHideKeyboard"));
  FTimerHideKeyboard.setSingleShot(true);
  FTimerHideKeyboard.setInterval(kHideInterval);
  connect(&FTimerHideKeyboard, &QTimer::timeout, this, [this] {
    FTimerHideKeyboard.stop();
    HideKeyboard();
  });
}

void TKeyboardHost::ShowKeyboard(QLineEdit* edit) {
  // A pending delayed hide is cancelled, so moving the focus from one field to the next keeps the
  // keypad up.
  FTimerHideKeyboard.stop();
  // A keypad already up is only pointed at the new edit.
  if (FKeyboardShowed && FKeyboardWindow) {
    FKeyboardWindow->setEdit(edit);
    return;
  }
  WriteLog("TimerHideKeyboard Disabled");
  WriteLog("Try to show Keyboard (New Creation method)");
  // A keypad that exists but is not marked as shown is reshown and retargeted rather than rebuilt.
  if (FKeyboardWindow) {
    WriteLog("FKeyBoard not nil only Show it");
    FKeyboardWindow->setEdit(edit);
    FKeyboardWindow->show();
    FKeyboardWindow->raise();
    FKeyboardShowed = true;
    return;
  }
  // If creation throws, the error is logged and FKeyboardShowed stays false, so the next
  // ShowKeyboard tries again.
  try {
    WriteLog("FKeyBoard nil Create it #2 Fix");
    FKeyboardWindow = new TFKeyboard(FHost);
    WriteLog("-----------------------------");
    WriteLog("Created");
    WriteLog("Parent Assigned");
    // Placed before show, so the keypad appears at the bottom from its first frame.
    FKeyboardWindow->PlaceInParent();
    WriteLog("Parent #2 Assigned");
    FKeyboardWindow->setEdit(edit);
    WriteLog("After setEdit");
    // Starts the 400 ms timer; the keys become visible only when it fires.
    FKeyboardWindow->Init();
    FKeyboardWindow->show();
    FKeyboardWindow->raise();
    FKeyboardShowed = true;
    WriteLog("After Init");
  } catch (const std::exception& error) {
    WriteLog(std::string("ERROR ") + error.what());
  }
}

void TKeyboardHost::HideKeyboard() {
  // The pointer is emptied at once, so that a ShowKeyboard right after this never retargets
  // a keypad that is about to go.
  if (TFKeyboard* keyboard = FKeyboardWindow) {
    FKeyboardWindow = nullptr;
    keyboard->hide();
    keyboard->deleteLater();
  }
  FKeyboardShowed = false;
  // Also hides the platform's own input panel if one is open.
  if (QInputMethod* inputMethod = QGuiApplication::inputMethod())
    inputMethod->hide();
}

void TKeyboardHost::AttachEdit(QLineEdit* edit) {
  // A null edit is ignored.
  if (edit)
    edit->installEventFilter(this);
}

bool TKeyboardHost::eventFilter(QObject* watched, QEvent* event) {
  // Only QLineEdit objects react; every event is still passed on to the base class.
  if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
    if (event->type() == QEvent::FocusIn)
      ShowKeyboard(edit);
    else if (event->type() == QEvent::FocusOut)
      FTimerHideKeyboard.start();
  }
  return QObject::eventFilter(watched, event);
}
