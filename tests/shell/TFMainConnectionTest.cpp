/*
 * Drives the main window's connection flow through the MainWindowTest fixtures, where tests set
 * the shared Settings and connection globals directly and then call the window's handlers. Small
 * helpers find line edits by object name, read the newest toast, and tap a control through the
 * native window so that any layer above it receives the event. A parameterised table checks the
 * connection-settings overlay's validation and its storage for the chosen server. Other tests
 * cover the mode buttons' preconditions, the side choice in TFSetupConnection with its automatic
 * and manual selection, the team password prompt, taps on layers that cover the window, the keypad
 * following focus, and the padding of the settings edits.
 */
#include "shell/TFMain.h"

#include <fstream>

#include <QLabel>
#include <QLineEdit>
#include <QImage>
#include <QTest>

#include "service/ServiceForm.h"
#include "shell/MainWindowFixture.h"
#include "shell/TFAskPassword.h"
#include "shell/TFKeyboard.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFSetupConnection.h"
#include "shell/TToast.h"

namespace {

QLineEdit* Edit(TFMain& main, const char* name) {
  // Returns null when no line edit has that object name.
  return main.findChild<QLineEdit*>(QString::fromLatin1(name));
}

QString LastToast(TFMain& main) {
  const QList<TToast*> toasts = TToast::ToastsOf(&main);
  // The newest toast is the last in the list; an empty string when none is showing.
  return toasts.isEmpty() ? QString() : toasts.back()->Message();
}

// A finger on the control's centre: the press and release enter through the window, so that
// the layers above the control and the pointer state of the window take part.
void Tap(TFMain& main, const char* name) {
  auto* control = main.findChild<QWidget*>(QString::fromLatin1(name));
  // A failed ASSERT here returns only from Tap; the calling test carries on.
  ASSERT_NE(control, nullptr) << name;
  // The click is sent to the window handle, so the control's centre is mapped into window
  // coordinates first.
  QTest::mouseClick(main.windowHandle(), Qt::LeftButton, {},
                    control->mapTo(&main, control->rect().center()));
}

// One row of the overlay table: the three field texts and the toast that a rejected entry must
// show.
struct TOverlayCase {
  const char* name;
  const char* url;
  const char* port;
  const char* password;
  const char* toast;  // empty: accepted
};

class SettingsOverlayTest : public MainWindowTest,
                            public ::testing::WithParamInterface<TOverlayCase> {};

// Active_Server 1 is the second server, hence the title "PC Settings 2" and the Server2 fields. An
// empty toast means accepted: the overlay closes, the values go into the Server2 fields, server 1
// stays empty, and a fresh TSettings loaded from the file holds them too. Rejected, the overlay
// stays and nothing is stored.
TEST_P(SettingsOverlayTest, ValidatesAndStoresForTheChosenServer) {
  const TOverlayCase& c = GetParam();
  Settings.Active_Server = 1;
  Main->ShowConnectionSettings();
  EXPECT_EQ(Main->findChild<QLabel*>("LblTitoloServer")->text(), QStringLiteral("PC Settings 2"));
  Edit(*Main, "EditUrl")->setText(c.url);
  Edit(*Main, "EditPort")->setText(c.port);
  Edit(*Main, "EditPassword")->setText(c.password);
  Main->BtStartConnectionClick();
  const bool accepted = std::string(c.toast).empty();
  EXPECT_EQ(Main->SettingsShowing(), !accepted);
  if (!accepted) {
    EXPECT_EQ(LastToast(*Main), QString::fromLatin1(c.toast));
    EXPECT_TRUE(Settings.IPADDressServer2.empty());
    return;
  }
  EXPECT_EQ(Settings.IPADDressServer2, c.url);
  EXPECT_EQ(Settings.PortServer2, c.port);
  EXPECT_EQ(Settings.Password_Edited_Server2, c.password);
  EXPECT_TRUE(Settings.IPADDressServer1.empty()) << "the other server is untouched";
  // Accepted values are saved at once.
  TSettings reloaded;
  OpenSettingsFile()->LoadSettings(reloaded);
  EXPECT_EQ(reloaded.IPADDressServer2, c.url);
  EXPECT_EQ(reloaded.Password_Edited_Server2, c.password);
}

// Each rejected case leaves exactly one field empty, so the expected toast names that field.
const TOverlayCase kOverlayCases[] = {
    {"EmptyAddress", "", "50120", "1234", "Invalid Server IP address."},
    {"EmptyPort", "10.0.0.2", "", "1234", "Invalid Port number."},
    {"EmptyPassword", "10.0.0.2", "50120", "", "The password cannot be empty."},
    {"Complete", "10.0.0.2", "50120", "1234", ""},
    // No further validation; the connect uses 50120 for the port "x".
    {"AnyTextAccepted", "abc", "x", "1", ""},
};
// The name lambda gives each instance its case name instead of an index.
INSTANTIATE_TEST_SUITE_P(Overlay, SettingsOverlayTest, ::testing::ValuesIn(kOverlayCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(MainWindowTest, CancelStoresNothingAndServerTabsFollowTheChoice) {
  // Server 1 configured: its tab shows "address:port", offers the change button and hides connect;
  // the unconfigured server 2 sets Active_Server to 1 and swaps which button shows.
  Settings.IPADDressServer1 = "10.0.0.1";
  Settings.PortServer1 = "50120";
  Main->RectServer1Click();
  EXPECT_EQ(Main->findChild<QLabel*>("LabelIP")->text(), QStringLiteral("10.0.0.1:50120"));
  EXPECT_FALSE(Main->findChild<QWidget*>("BtChange")->isHidden());
  EXPECT_TRUE(Main->findChild<QWidget*>("BtnConnect")->isHidden());

  Main->RectServer2Click();
  EXPECT_EQ(Settings.Active_Server, 1);
  EXPECT_TRUE(Main->findChild<QWidget*>("BtChange")->isHidden());
  EXPECT_FALSE(Main->findChild<QWidget*>("BtnConnect")->isHidden());

  Main->ShowConnectionSettings();
  // The address hint shows while the field is empty.
  EXPECT_FALSE(Main->findChild<QWidget*>("LbHintIP")->isHidden());
  Edit(*Main, "EditUrl")->setText("10.9.9.9");
  // Abort closes the overlay without storing the typed address.
  Main->BtnAbortClick();
  EXPECT_FALSE(Main->SettingsShowing());
  EXPECT_TRUE(Settings.IPADDressServer2.empty());
}

TEST_F(MainWindowTest, ModeButtonsConnectOnlyWithAddressPortAndPassword) {
  // Without a password the bench button opens the settings overlay and does not connect.
  Settings.IPADDressServer1 = "10.0.0.1";
  Settings.PortServer1 = "50120";
  Main->BtBenchClick();
  EXPECT_EQ(Main->Connects, 0);
  EXPECT_TRUE(Main->SettingsShowing());
  Main->BtnAbortClick();

  Settings.Password_Edited_Server1 = "1234";
  // Set beforehand to show that the bench button replaces the client type.
  Main->FClientType = "6";
  Main->BtBenchClick();
  // With address, port and password, bench connects, requests window 3 with App_Active 0 and
  // client type "G"; press requests window 7 with App_Active 1, press mode and "6"; referee leaves
  // press mode. Each start adds one to Connects, so it reaches 3.
  EXPECT_EQ(Main->Connects, 1);
  EXPECT_EQ(RequestedWindow, 3);
  EXPECT_EQ(Settings.App_Active, 0);
  EXPECT_EQ(Main->FClientType, "G");

  Main->BtPressClick();
  EXPECT_EQ(RequestedWindow, 7);
  EXPECT_EQ(Settings.App_Active, 1);
  EXPECT_TRUE(PressMode);
  EXPECT_EQ(Main->FClientType, "6");

  Main->BtRefereeClick();
  EXPECT_FALSE(PressMode);
  EXPECT_EQ(Main->Connects, 3);

  // Server 2 chosen and not configured: the test fails again.
  Settings.Active_Server = 1;
  Main->BtRefereeClick();
  EXPECT_EQ(Main->Connects, 3);
}

class SideChoiceTest : public MainWindowTest {
protected:
  void SetUp() override {
    // Connected to server 1 with window 3 requested, UpdateConfig opens the setup dialog that each
    // side-choice test works on.
    MainWindowTest::SetUp();
    Settings.IPADDressServer1 = "10.0.0.1";
    Connected(0);
    RequestedWindow = 3;
    Main->UpdateConfig(TRVMessage{});
    Setup = Main->WindowFSetup();
    ASSERT_NE(Setup, nullptr);
  }
  TFSetupConnection* Setup = nullptr;
};

// Team_Position 0 is the left side and 1 the right. Left taken: left disabled, position moved to
// 1, right selected and OK enabled. Both taken: neither side nor OK is enabled.
TEST_F(SideChoiceTest, TakenSidesAreDisabledAndTheFreeOneChosen) {
  Settings.Team_Position = 0;
  LeftBenchConnected = true;
  Setup->UpdateUI();
  EXPECT_FALSE(Setup->BtLeft->isEnabled());
  EXPECT_TRUE(Setup->BtRight->isEnabled());
  EXPECT_EQ(Settings.Team_Position, 1);
  EXPECT_EQ(Setup->SQ_Selected, sqsRight);
  EXPECT_TRUE(Setup->ButtonOK->isEnabled());

  RightBenchConnected = true;
  Setup->UpdateUI();
  EXPECT_FALSE(Setup->BtLeft->isEnabled());
  EXPECT_FALSE(Setup->BtRight->isEnabled());
  EXPECT_FALSE(Setup->ButtonOK->isEnabled());
}

// The side chosen because the own one was taken is given back when it is free again, unless
// the user chose meanwhile.
TEST_F(SideChoiceTest, AutomaticChoiceIsUndoneWhenTheOwnSideIsFreeAgain) {
  // Each pass starts at the right side with the right bench taken, so the dialog picks left by
  // itself. Pass false: freeing the right gives back right and Team_Position 1. Pass true:
  // BtLeftClick counts as the user's choice, so left and 0 stay.
  for (const bool userChose : {false, true}) {
    Settings.Team_Position = 1;
    LeftBenchConnected = false;
    RightBenchConnected = true;
    Setup->UpdateUI();
    ASSERT_EQ(Setup->SQ_Selected, sqsLeft);
    if (userChose) Setup->BtLeftClick();
    RightBenchConnected = false;
    Setup->UpdateUI();
    EXPECT_EQ(Setup->SQ_Selected, userChose ? sqsLeft : sqsRight) << "user chose " << userChose;
    EXPECT_EQ(Settings.Team_Position, userChose ? 0 : 1);
  }
}

// OK on the left side sets client type "7"; the server then reports the left bench connected,
// which is this tablet, so the button stays enabled and the choice is kept.
TEST_F(SideChoiceTest, OwnIdentifiedSideStaysChosenWhenTheServerReportsItTaken) {
  Setup->BtLeftClick();
  Setup->ButtonOKClick();
  ASSERT_EQ(Main->FClientType, "7");
  LeftBenchConnected = true;  // the server's SET_CONNECTED_TEAM after accepting this tablet
  Setup->UpdateUI();
  EXPECT_TRUE(Setup->BtLeft->isEnabled());
  EXPECT_EQ(Settings.Team_Position, 0);
  EXPECT_EQ(Setup->SQ_Selected, sqsLeft);
}

TEST_F(SideChoiceTest, OkNeedsServerOneAddressAndAConnection) {
  // init plus the fired resize timer lay the dialog out. OK is then hidden when server 1 has no
  // address, even with Active_Server 1, and when ConnectionState is -99.
  Setup->init();
  FireTimer(Setup, "TimerResize");
  EXPECT_FALSE(Setup->BgLayOut->isHidden());
  EXPECT_FALSE(Setup->ButtonOK->isHidden());

  Settings.Active_Server = 1;
  Settings.IPADDressServer1.clear();
  Setup->UpdateUI();
  EXPECT_TRUE(Setup->ButtonOK->isHidden());

  Settings.IPADDressServer1 = "10.0.0.1";
  ConnectionState = -99;
  Setup->UpdateUI();
  EXPECT_TRUE(Setup->ButtonOK->isHidden());
}

// Right identifies as client type "8" and left as "7". Connected, OK sends one identification with
// a true flag; with ConnectionState -99 it sends none, starts TimerConnect instead, and its firing
// connects once.
TEST_F(SideChoiceTest, OkIdentifiesForTheSideOrReconnects) {
  Setup->BtRightClick();
  EXPECT_EQ(Settings.Team_Position, 1);
  Setup->ButtonOKClick();
  EXPECT_EQ(Main->FClientType, "8");
  ASSERT_EQ(Main->Identifications.size(), 1u);
  EXPECT_TRUE(Main->Identifications[0]);

  Setup->BtLeftClick();
  ConnectionState = -99;
  Setup->ButtonOKClick();
  EXPECT_EQ(Main->FClientType, "7");
  EXPECT_EQ(Main->Identifications.size(), 1u);
  EXPECT_TRUE(Main->findChild<QTimer*>("TimerConnect")->isActive());
  FireTimer(Main.get(), "TimerConnect");
  EXPECT_EQ(Main->Connects, 1);
}

// The chosen right side is laid out 90 design pixels high against 65 for the other, and gets the
// highlight colour while the other keeps 0xFFFFFFFF.
TEST_F(SideChoiceTest, HighlightGrowsTheChosenSide) {
  Settings.Team_Position = 1;
  Setup->init();
  FireTimer(Setup, "TimerResize");
  TScaledLayout* layout = TScaledLayout::LayoutOf(Setup->BtRight);
  ASSERT_NE(layout, nullptr);
  EXPECT_EQ(layout->DesignGeometry(Setup->BtRight).height(), 90);
  EXPECT_EQ(layout->DesignGeometry(Setup->BtLeft).height(), 65);
  EXPECT_EQ(Setup->BtRight->ColorDark(), 0xFF0095CCu);
  EXPECT_EQ(Setup->BtLeft->ColorDark(), 0xFFFFFFFFu);
}

// A left bench restarted: the settings file still says the left side was taken (by this very
// tablet, at exit). Only this connection's SET_CONNECTED_TEAM counts, and it says both free.
TEST_F(ShownMainWindowTest, RestartedLeftBenchIdentifiesAsTheLeftBench) {
  // The window is destroyed and deferred deletes run before the file is written, so the new window
  // reads the file afresh.
  Main.reset();
  FlushDeletes();
  {
    // Binary mode keeps the newlines as written.
    std::ofstream ini(FFolder / "Preferences.ini", std::ios::binary);
    ini << "[Settings]\nIPADDRESS1=127.0.0.1\nPORT1=50120\nPASSWORD_EDITED_SERVER1=1234\n"
           "TEAM_POSITION=0\nCONNECTED_SX=1\nCONNECTED_DX=0\n";
  }
  ResetMatchState();
  Main = std::make_unique<TRecordingMain>(StandInScreens());
  ASSERT_TRUE(Settings.Connected_SX) << "the stored key is still read";
  Main->resize(TFMain::kDesignWidth, TFMain::kDesignHeight);
  Main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Main.get()));
  // Runs the start-up step at once instead of waiting for the timer.
  FireTimer(Main.get(), "TimerStartApp");

  Main->BtBenchClick();
  ASSERT_EQ(Main->Connects, 1);
  ConnectionState = 0;
  // A raw tab-separated server line fed through the service; the setup dialog must exist
  // afterwards.
  Main->Service()->elaboraComandoRV("3\t\tSET_PASSWORD\t1234\t52");
  TFSetupConnection* setup = Main->WindowFSetup();
  ASSERT_NE(setup, nullptr);
  FireTimer(setup, "TimerResize");
  EXPECT_EQ(setup->SQ_Selected, sqsLeft) << "before the server says anything";
  // This connection reports both sides free, so the stored CONNECTED_SX=1 no longer blocks the
  // left side, and the tap on OK identifies as "7".
  Main->Service()->elaboraComandoRV("3\t\tSET_CONNECTED_TEAM\t0\t0");
  ASSERT_TRUE(setup->ButtonOK->isVisible());
  EXPECT_EQ(setup->SQ_Selected, sqsLeft);
  Tap(*Main, "ButtonOK");
  EXPECT_EQ(Main->FClientType, "7");
  EXPECT_EQ(Main->Identifications.size(), 1u);
}

// The comparison is case-sensitive: "abc1" against "Abc1" is rejected with a toast and the prompt
// stays. The right password closes it, sets PasswordInserita, stores it only for the active server
// (server 2 here) and sends one identification with a false flag. Exit closes it and sends
// nothing.
TEST_F(MainWindowTest, PasswordPromptAcceptsOnlyTheExactTeamPassword) {
  Settings.Team_Password = "Abc1";
  Settings.Active_Server = 1;
  Settings.Password_Edited_Server1 = "keep";
  Main->AskTeamPassword();
  ASSERT_NE(FAskPassword, nullptr);
  TFAskPassword* prompt = FAskPassword;
  Main->AskTeamPassword();
  EXPECT_EQ(FAskPassword, prompt) << "one prompt at a time";

  prompt->EditPassword->setText("abc1");
  prompt->LblApplyClick();
  EXPECT_EQ(FAskPassword, prompt);
  EXPECT_EQ(LastToast(*Main), QStringLiteral("Wrong password."));
  EXPECT_TRUE(Main->Identifications.empty());

  prompt->EditPassword->setText("Abc1");
  prompt->LblApplyClick();
  EXPECT_EQ(FAskPassword, nullptr);
  EXPECT_TRUE(Settings.PasswordInserita);
  EXPECT_EQ(Settings.Password_Edited_Server2, "Abc1");
  EXPECT_EQ(Settings.Password_Edited_Server1, "keep");
  ASSERT_EQ(Main->Identifications.size(), 1u);
  EXPECT_FALSE(Main->Identifications[0]) << "only SET_CLIENT_TYPE again";
  // Frees the closed prompt before the next one is asked for.
  FlushDeletes();

  Main->AskTeamPassword();
  ASSERT_NE(FAskPassword, nullptr);
  FAskPassword->LbExitClick();
  EXPECT_EQ(FAskPassword, nullptr);
  EXPECT_EQ(Main->Identifications.size(), 1u) << "cancel sends nothing";
}

TEST_F(ShownMainWindowTest, TapRightAfterThePasswordPromptClosesReachesTheControlBeneath) {
  Settings.Team_Password = "1234";
  Main->AskTeamPassword();
  ASSERT_NE(FAskPassword, nullptr);
  FAskPassword->EditPassword->setText("1234");
  // A tap through the window rather than a direct slot call, so the prompt's layer handles the
  // event itself.
  Tap(*Main, "LblApply");
  ASSERT_EQ(FAskPassword, nullptr);
  ASSERT_EQ(Main->Identifications.size(), 1u);

  // The prompt is closed but not yet freed: the very next tap is the status bar's close image.
  Tap(*Main, "BtExit");
  EXPECT_TRUE(Main->MessageBoxShowing());
  EXPECT_EQ(Main->MessageMode(), 1) << "the exit confirmation";
}

TEST_F(ShownMainWindowTest, WaitPanelTakesEveryTapButTheStatusBarsExitImage) {
  // With server 1 fully configured the start-up leaves the settings closed; the wait panel then
  // swallows the tap on the bench button, yet the exit image still reacts and its confirmation's
  // OK requests exit.
  Settings.IPADDressServer1 = "127.0.0.1";
  Settings.PortServer1 = "50120";
  Settings.Password_Edited_Server1 = "1234";
  FireTimer(Main.get(), "TimerStartApp");
  ASSERT_FALSE(Main->SettingsShowing());
  Main->ShowWaitDialog("Wait server reply...", "127.0.0.1:50120");
  Tap(*Main, "BtBench");
  EXPECT_EQ(Main->Connects, 0) << "the menu beneath the panel got the tap";

  // A touch user whose awaited answer never comes can still leave.
  Tap(*Main, "BtExit");
  ASSERT_TRUE(Main->MessageBoxShowing());
  EXPECT_EQ(Main->MessageMode(), 1);
  Tap(*Main, "LbOk");
  EXPECT_TRUE(Main->ExitRequested());
}

TEST_F(ShownMainWindowTest, KeypadFollowsTheFocusThroughTheSettingsFields) {
  // The window is made active first so that setFocus gives real focus and the keypad reacts to it.
  Main->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
  Main->ShowConnectionSettings();
  QWidget* hintIp = Main->findChild<QWidget*>("LbHintIP");
  QWidget* hintPort = Main->findChild<QWidget*>("LBHintPort");
  QTimer* hideTimer = Main->Keyboard()->TimerHideKeyboard();
  ASSERT_FALSE(hintIp->isHidden());
  ASSERT_FALSE(hintPort->isHidden());

  Edit(*Main, "EditUrl")->setFocus();
  EXPECT_TRUE(hintIp->isHidden());
  ASSERT_TRUE(Main->KeyboardShowed());
  TFKeyboard* keypad = Main->Keyboard()->FKeyboard();
  ASSERT_NE(keypad, nullptr);
  EXPECT_EQ(keypad->EditManaged(), Edit(*Main, "EditUrl"));

  // To the port: the same keypad, retargeted; the empty address shows its hint again.
  Edit(*Main, "EditPort")->setFocus();
  EXPECT_FALSE(hintIp->isHidden());
  EXPECT_TRUE(hintPort->isHidden());
  EXPECT_FALSE(hideTimer->isActive()) << "moving between fields never closes the keypad";
  EXPECT_EQ(Main->Keyboard()->FKeyboard(), keypad);
  EXPECT_EQ(keypad->EditManaged(), Edit(*Main, "EditPort"));
  // Runs the keypad's init timer at once so its keys are set up before they are searched.
  QMetaObject::invokeMethod(keypad->TimerInit(), "timeout");
  // Clicks every key captioned "5"; the port then reads "5".
  for (TFMXXiButton* key : keypad->Keys()) {
    if (key->Text() == QStringLiteral("5")) {
      key->Click();
    }
  }
  EXPECT_EQ(Edit(*Main, "EditPort")->text(), QStringLiteral("5"));

  // Leaving the fields: the keypad goes when the hide timer fires; a filled port shows no hint.
  Edit(*Main, "EditPort")->clearFocus();
  EXPECT_TRUE(hintPort->isHidden());
  EXPECT_TRUE(hideTimer->isActive());
  EXPECT_TRUE(Main->KeyboardShowed());
  // Firing the hide timer by hand closes the keypad and releases it.
  QMetaObject::invokeMethod(hideTimer, "timeout");
  EXPECT_FALSE(Main->KeyboardShowed());
  EXPECT_EQ(Main->Keyboard()->FKeyboard(), nullptr);
}

TEST_F(ShownMainWindowTest, ExitButtonOfTheFatalMessageClosesTheProgram) {
  // The quit button of the fatal message hides both the window and the box.
  Main->ShowAppTooOld();
  Tap(*Main, "BtQuit");
  EXPECT_FALSE(Main->isVisible());
  EXPECT_FALSE(Main->MessageBoxShowing());
}

// The first column, right of the frame, where the edit draws a dark pixel of its text.
int FirstTextColumn(QLineEdit& edit) {
  // A single "1" with the cursor at 0 gives one glyph at the start of the text.
  edit.setText(QStringLiteral("1"));
  edit.setCursorPosition(0);
  const QImage image = GrabWidget(edit, edit.objectName());
  // Starts at x = 3 to pass the frame and looks only at the middle half of the height; gray below
  // 96 counts as text. -1 when nothing dark is found.
  for (int x = 3; x < image.width(); ++x) {
    for (int y = image.height() / 4; y < image.height() * 3 / 4; ++y) {
      if (qGray(image.pixel(x, y)) < 96) {
        return x;
      }
    }
  }
  return -1;
}

TEST_F(ShownMainWindowTest, SettingsEditsKeepTheirTextOffTheLeftBorder) {
  Main->resize(1080, 1920);
  Main->ShowConnectionSettings();
  QCoreApplication::processEvents();
  for (const char* name : {"EditUrl", "EditPort", "EditPassword"}) {
    QLineEdit* edit = Edit(*Main, name);
    // A plain edit with the same font and size gives the baseline column that the padded edits are
    // measured against.
    QLineEdit plain;
    plain.setFont(edit->font());
    plain.resize(edit->size());
    const int padded = FirstTextColumn(*edit);
    ASSERT_GT(padded, 0) << name << ": no text drawn";
    // 8 design pixels, at 1.8 real pixels each, more than a plain edit leaves.
    EXPECT_GE(padded - FirstTextColumn(plain), 14) << name;
  }
}

}  // namespace
