/*
 * Checks TypeIntoEdit, which applies one keypad key at a line edit's caret, and TKeyboardHost,
 * which shows a TFKeyboard pinned to the bottom of its window for an edit. The keypad's twelve
 * keys become visible only once its init timer fires. They type into whichever edit the keypad
 * manages, never take the focus, and expose accessible names and a press action. The host moves
 * one keypad between attached edits as the focus moves, and hides it through a timer once the
 * focus leaves them. Tests fire the timers directly instead of waiting.
 */
#include "shell/TFKeyboard.h"

#include "QtTestApp.h"
#include "shell/AccessibleButton.h"
#include "shell/TFMXXiButton.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct TTypeCase {
  const char* Text;
  int Caret;
  // An empty Key means delete, which removes the character before the caret.
  const char* Key;
  const char* Expected;
  int ExpectedCaret;
};

class TypeIntoEditTest : public ::testing::TestWithParam<TTypeCase> {};

TEST_P(TypeIntoEditTest, AppliesTheKeyAtTheCaret) {
  TestApp();
  const TTypeCase& c = GetParam();
  QLineEdit edit(QString::fromUtf8(c.Text));
  edit.setCursorPosition(c.Caret);
  TypeIntoEdit(QString::fromUtf8(c.Key), &edit);
  EXPECT_EQ(edit.text(), QString::fromUtf8(c.Expected));
  EXPECT_EQ(edit.cursorPosition(), c.ExpectedCaret);
}

// For example, "1952" with the caret at 3 loses index 2, the '5', giving "192" with the caret at
// 2. With the caret at 0 there is nothing before it to delete.
const TTypeCase kTypeCases[] = {
    {"", 0, "1", "1", 1},         // empty field
    {"19", 2, "2", "192", 3},     // at the end
    {"192", 2, "5", "1952", 3},   // in the middle
    {"1952", 3, "", "192", 2},    // delete the 5
    {"192", 2, "", "12", 1},      // delete the 9
    {"192", 0, "", "192", 0},     // delete at the start: nothing
    {"", 0, "", "", 0},           // delete in an empty field
    {"10", 0, ".", ".10", 1},     // at the start
};
INSTANTIATE_TEST_SUITE_P(Keys, TypeIntoEditTest, ::testing::ValuesIn(kTypeCases));

// TWithQtApp is a base class, so the application exists before the Window member is built. Host is
// declared after Window, so it is destroyed first.
class KeyboardHostTest : public ::testing::Test, TWithQtApp {
protected:
  void SetUp() override {
    TestApp();
    Window.resize(600, 1024);
    Address = new QLineEdit(&Window);
    Address->setGeometry(50, 100, 300, 40);
    Port = new QLineEdit(&Window);
    Port->setGeometry(50, 160, 300, 40);
    Window.show();
    Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window));
  }

  // Keys are looked up by object name. The taps below show the mapping: Butt1, Butt2 and Butt3
  // type their digit, Butt91 types 9, Butt92 types 0, and Butt93 deletes.
  TFMXXiButton* Key(const char* name) const {
    return Host.FKeyboard()->findChild<TFMXXiButton*>(QLatin1String(name));
  }
  void Tap(const char* name) const {
    TFMXXiButton* key = Key(name);
    ASSERT_NE(key, nullptr) << name;
    QTest::mouseClick(key, Qt::LeftButton, {}, key->rect().center());
  }
  static void Fire(QTimer* timer) {
    // A direct connection runs the timeout slots before the call returns, instead of waiting out
    // the interval.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
  }

  QWidget Window;
  QLineEdit* Address = nullptr;
  QLineEdit* Port = nullptr;
  TKeyboardHost Host{&Window};
};

TEST_F(KeyboardHostTest, KeysAppearAfterTheInitTimerAndTypeIntoTheManagedEdit) {
  Host.ShowKeyboard(Address);
  TFKeyboard* keyboard = Host.FKeyboard();
  ASSERT_NE(keyboard, nullptr);
  EXPECT_TRUE(Host.KeyboardShowed());
  EXPECT_EQ(keyboard->parentWidget(), &Window);
  // The keypad spans the window's full width and ends on its last pixel row.
  EXPECT_EQ(keyboard->geometry().bottom(), Window.height() - 1);
  EXPECT_EQ(keyboard->width(), Window.width());
  EXPECT_FALSE(keyboard->RectKeyboard()->isVisible());
  EXPECT_EQ(keyboard->TimerInit()->interval(), 400);
  EXPECT_TRUE(keyboard->TimerInit()->isActive());
  EXPECT_EQ(keyboard->Keys().size(), 12);

  // Until the init timer fires, the keys' rectangle stays hidden.
  Fire(keyboard->TimerInit());
  EXPECT_TRUE(keyboard->RectKeyboard()->isVisible());
  EXPECT_EQ(Key("Butt1")->ColorDark(), 0xFFD3D3D3u);
  EXPECT_EQ(Key("Butt1")->DownColorDark(), 0xFF808080u);
  EXPECT_EQ(Key("Butt9")->Text(), QStringLiteral("."));
  EXPECT_FALSE(Key("Butt93")->Picture().isNull());
  GrabWidget(Window, QStringLiteral("keypad"));

  Address->setFocus();
  Tap("Butt1");
  Tap("Butt91");
  Tap("Butt2");
  EXPECT_EQ(Address->text(), QStringLiteral("192"));
  EXPECT_EQ(Address->cursorPosition(), 3);
  Tap("Butt93");
  EXPECT_EQ(Address->text(), QStringLiteral("19"));
  // The keys never take the focus; a physical keyboard keeps working in the field.
  EXPECT_TRUE(Address->hasFocus());
  // Focus never left the field, so typed characters go to it directly.
  QTest::keyClicks(Address, QStringLiteral("ab"));
  EXPECT_EQ(Address->text(), QStringLiteral("19ab"));
}

TEST_F(KeyboardHostTest, MovingToAnotherFieldRetargetsTheSameKeypad) {
  // The window gave the first field the focus when it opened.
  Address->clearFocus();
  Host.AttachEdit(Address);
  Host.AttachEdit(Port);
  Address->setFocus();
  ASSERT_TRUE(Host.KeyboardShowed());
  TFKeyboard* keyboard = Host.FKeyboard();
  Fire(keyboard->TimerInit());

  Port->setFocus();
  // Moving the focus from one attached edit to another does not start the hide timer. The same
  // keypad just changes its target.
  EXPECT_FALSE(Host.TimerHideKeyboard()->isActive());
  EXPECT_EQ(Host.FKeyboard(), keyboard);
  EXPECT_EQ(keyboard->EditManaged(), Port);
  Tap("Butt92");
  EXPECT_EQ(Port->text(), QStringLiteral("0"));
  EXPECT_TRUE(Address->text().isEmpty());

  // Leaving the fields hides the keypad once the hide timer fires.
  Port->clearFocus();
  EXPECT_TRUE(Host.TimerHideKeyboard()->isActive());
  EXPECT_EQ(Host.TimerHideKeyboard()->interval(), 500);
  Fire(Host.TimerHideKeyboard());
  EXPECT_FALSE(Host.KeyboardShowed());
  EXPECT_EQ(Host.FKeyboard(), nullptr);

  // Showing again right away builds a new keypad rather than reusing the one going away.
  Host.ShowKeyboard(Address);
  ASSERT_NE(Host.FKeyboard(), nullptr);
  // Flushing deferred deletes must destroy only the old keypad, leaving the host's new one in
  // place.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_NE(Host.FKeyboard(), nullptr);
  EXPECT_TRUE(Host.FKeyboard()->isVisible());
}

TEST_F(KeyboardHostTest, KeysWithoutAnEditDoNothing) {
  Host.ShowKeyboard(nullptr);
  Fire(Host.FKeyboard()->TimerInit());
  // With no edit attached, a tap must change nothing.
  Tap("Butt1");
  Host.FKeyboard()->setEdit(Address);
  Tap("Butt3");
  EXPECT_EQ(Address->text(), QStringLiteral("3"));
  delete Address;
  // After the managed edit is deleted, a tap must not reach it. Address is then cleared so the
  // fixture holds no dangling pointer.
  Tap("Butt3");
  Address = nullptr;
}

TEST_F(KeyboardHostTest, EveryKeyHasAScreenReaderNameAndPressAction) {
  InstallAccessibleControls();
  Address->setText(QStringLiteral("19"));
  Address->setCursorPosition(2);
  Host.ShowKeyboard(Address);
  Fire(Host.FKeyboard()->TimerInit());
  for (TFMXXiButton* key : Host.FKeyboard()->Keys()) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(key);
    ASSERT_NE(accessible, nullptr);
    EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty()) << key->objectName().toStdString();
  }
  QAccessibleInterface* erase = QAccessible::queryAccessibleInterface(Key("Butt93"));
  EXPECT_EQ(erase->text(QAccessible::Name), QStringLiteral("Delete"));
  ASSERT_NE(erase->actionInterface(), nullptr);
  // The accessible press action deletes like a tap: "19" with the caret at 2 becomes "1".
  erase->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(Address->text(), QStringLiteral("1"));
}

} // namespace
