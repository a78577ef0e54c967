/*
 * Tests the main window's message box, wait panel, toasts, confirmation frame, status bar and
 * header by setting the shared Settings and match globals, calling the window's show methods and
 * firing its named timers by hand. Shown and TextOf look controls up by object name,
 * AccessibleName and AccessibleRole read what a screen reader is given, and InFrontOf compares
 * stacking order among siblings. Parameterised tables cover the message-box modes with their
 * visible controls and each confirmation frame's own acknowledgement. Free functions for the
 * clock, battery text, server colour and window geometry are checked on fixed inputs, and short
 * tests at the end cover the click label's accessibility and the keep-awake counter.
 */
#include "shell/TFMain.h"

#include <QAccessible>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QStyle>
#include <QTest>

#include <algorithm>

#include "shell/KeepAwake.h"
#include "service/ServiceForm.h"
#include "shell/MainWindowFixture.h"
#include "shell/TClickLabel.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFillRect.h"
#include "shell/TToast.h"

namespace {

// isHidden reads the widget's own hidden state, not whether an ancestor is visible, so it works
// before the window is shown. A missing widget fails the expectation and counts as hidden.
bool Shown(TFMain& main, const char* name) {
  auto* widget = main.findChild<QWidget*>(QString::fromLatin1(name));
  EXPECT_NE(widget, nullptr) << name;
  return widget && !widget->isHidden();
}

QString TextOf(TFMain& main, const char* name) {
  // The label is dereferenced at once, so it must exist under that name.
  return main.findChild<QLabel*>(QString::fromLatin1(name))->text();
}

// open shows the box; mode is the expected MessageMode, and the four flags say which of switch
// server, reconnect, quit and the bottom row are shown.
struct TBoxCase {
  const char* name;
  std::function<void(TFMain&)> open;
  int mode;
  bool switchServer, reconnect, quit, bottom;
};

class MessageBoxModeTest : public MainWindowTest, public ::testing::WithParamInterface<TBoxCase> {};

TEST_P(MessageBoxModeTest, ShowsTheControlsOfItsMode) {
  const TBoxCase& c = GetParam();
  // Only server 1 is configured, so the switch-server button stays hidden in every mode of the
  // table.
  Settings.IPADDressServer1 = "10.0.0.1";
  Settings.PortServer1 = "50120";
  c.open(*Main);
  EXPECT_TRUE(Main->MessageBoxShowing());
  EXPECT_EQ(Main->MessageMode(), c.mode);
  EXPECT_EQ(Shown(*Main, "BtSwitchServer"), c.switchServer);
  EXPECT_EQ(Shown(*Main, "BtReconnect"), c.reconnect);
  EXPECT_EQ(Shown(*Main, "BtQuit"), c.quit);
  EXPECT_EQ(Shown(*Main, "RectBottom"), c.bottom);
  EXPECT_FALSE(TextOf(*Main, "LblMsgBox").isEmpty());
}

TEST_P(MessageBoxModeTest, TextSitsInTheMiddleOfTheRoomAboveTheControls) {
  // Shown at 1080x1920 with both servers configured. The top of the controls is the highest
  // visible control in box coordinates, or the box's height when none shows.
  Main->resize(1080, 1920);
  Main->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Main.get()));
  Settings.IPADDressServer1 = "10.0.0.1";
  Settings.PortServer1 = "50120";
  Settings.IPADDressServer2 = "10.0.0.2";
  Settings.PortServer2 = "50120";
  GetParam().open(*Main);
  auto* box = Main->findChild<QWidget*>("RectBox");
  auto* text = Main->findChild<QLabel*>("LblMsgBox");
  int controlsTop = box->height();
  for (const char* name : {"BtSwitchServer", "BtReconnect", "BtQuit", "RectBottom"}) {
    auto* control = Main->findChild<QWidget*>(QString::fromLatin1(name));
    if (control->isVisible()) {
      controlsTop = std::min(controlsTop, control->mapTo(box, QPoint(0, 0)).y());
    }
  }
  // Where the lines are drawn inside the label, in the box's coordinates.
  const QRect label(text->mapTo(box, QPoint(0, 0)), text->size());
  // The lines' rectangle comes from the label's own alignment and the height it needs for its
  // width, placed inside the label's rectangle.
  const QRect lines = QStyle::alignedRect(
      Qt::LeftToRight, text->alignment(),
      QSize(text->width(), text->heightForWidth(text->width())), label);
  EXPECT_GE(lines.top(), label.top()) << "every line shows";
  EXPECT_LE(lines.bottom(), label.bottom()) << "every line shows";
  EXPECT_LT(label.bottom(), controlsTop);
  // Example: controls at 500 and lines from 200 to 279 give 200 above and 500 - 1 - 279 = 220
  // below, which fails the tolerance of 4.
  EXPECT_NEAR(lines.top(), controlsTop - 1 - lines.bottom(), 4) << "as much room above as below";
  GrabWidget(*Main, QStringLiteral("messagebox-") + QString::fromLatin1(GetParam().name));
}

// Columns: name, opener, mode, then switchServer, reconnect, quit, bottom. Modes 0, 1, 2, 4 and 5
// appear; the two fatal messages share mode 2.
const TBoxCase kBoxCases[] = {
    {"DeviceDisconnected", [](TFMain& m) { m.ShowDeviceDisconnected(); }, 0, false, true, true, false},
    {"AskToExit", [](TFMain& m) { m.AskToExit(); }, 1, false, false, false, true},
    {"UnavailableFeature", [](TFMain& m) { m.ForceExitUnavailableFeature(); }, 2, false, false, true, false},
    {"AppTooOld", [](TFMain& m) { m.ShowAppTooOld(); }, 2, false, false, true, false},
    {"SidesSwitched",
     [](TFMain& m) {
       Settings.Campo_Invertito = true;
       m.ShowSidesSwitchedNotice();
     },
     4, false, true, false, false},
    {"SubstitutionWarning", [](TFMain& m) { m.ShowWarningInSubstitutions(); }, 5, false, true, false, false},
};
INSTANTIATE_TEST_SUITE_P(Modes, MessageBoxModeTest, ::testing::ValuesIn(kBoxCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(MainWindowTest, DisconnectedBoxOffersTheOtherServerWhenBothAreConfigured) {
  // Settings are reset so only the values below apply. With both servers configured and window 4
  // current, the box offers "Connect on PC 2"; tapping it switches Active_Server to 1, connects
  // once and closes the box.
  Settings = TSettings{};
  Settings.IPADDressServer1 = "10.0.0.1";
  Settings.PortServer1 = "50120";
  Settings.IPADDressServer2 = "10.0.0.2";
  Settings.PortServer2 = "50121";
  CurrentWindow = 4;
  Main->ShowDeviceDisconnected();
  auto* button = Main->findChild<TFMXXiButton*>("BtSwitchServer");
  ASSERT_FALSE(button->isHidden());
  EXPECT_EQ(button->Text(), QStringLiteral("Connect on PC 2"));
  Main->BtSwitchServerClick();
  EXPECT_EQ(Settings.Active_Server, 1);
  EXPECT_EQ(Main->Connects, 1);
  EXPECT_FALSE(Main->MessageBoxShowing());

  // "Try to reconnect" connects again; "Exit from APP" turns into the exit question.
  Main->ShowDeviceDisconnected();
  Main->LbOkClick();
  EXPECT_EQ(Main->Connects, 2);
  Main->ShowDeviceDisconnected();
  Main->LbExitClick();
  EXPECT_EQ(Main->MessageMode(), 1);
  EXPECT_TRUE(Main->MessageBoxShowing());
}

// The disconnected box tries again by itself every five seconds while it stays up over a
// match screen, and says so; the connection coming back closes it, and the exit question and
// the menu stop the trying.
TEST_F(MainWindowTest, DisconnectedBoxTriesAgainUntilTheConnectionIsBack) {
  Settings = TSettings{};
  ConnectionState = -99;
  CurrentWindow = 4;
  auto* retrying = Main->findChild<QLabel*>("LblRetrying");
  auto* timer = Main->findChild<QTimer*>("TimerRetryConnection");
  Main->ShowDeviceDisconnected();
  // The retrying text shows because window 4, a match screen, is current.
  EXPECT_FALSE(retrying->isHidden());
  EXPECT_EQ(retrying->text(), QStringLiteral("Trying again by itself every 5 seconds."));
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 5000);
  FireTimer(Main.get(), "TimerRetryConnection");
  // Each tick counts one retry and leaves the box up.
  EXPECT_EQ(Main->Retries, 1);
  EXPECT_TRUE(Main->MessageBoxShowing());
  // That attempt failed: the box stays as it was, the next attempt is due.
  Main->ShowDeviceDisconnected();
  EXPECT_TRUE(timer->isActive());
  // The next attempt may come sooner than a full period, but not later than 5000 ms.
  EXPECT_LE(timer->interval(), 5000);
  // Restoring closes the box and stops the timer without counting a connect.
  Main->ConnectionRestored();
  EXPECT_FALSE(Main->MessageBoxShowing());
  EXPECT_FALSE(timer->isActive());
  EXPECT_EQ(Main->Connects, 0) << "no tap was needed";

  // The exit question stops it; an attempt failing meanwhile leaves the question up, and
  // "No" connects again at once.
  Main->ShowDeviceDisconnected();
  Main->LbExitClick();
  EXPECT_EQ(Main->MessageMode(), 1);
  EXPECT_FALSE(timer->isActive());
  EXPECT_TRUE(retrying->isHidden());
  // A failure reported while the question is up keeps mode 1 instead of reopening the disconnected
  // box.
  Main->ShowDeviceDisconnected();
  EXPECT_EQ(Main->MessageMode(), 1);
  Main->LbExitClick();
  EXPECT_EQ(Main->Connects, 1);

  // Back on the menu, the next tick tries nothing more.
  Main->ShowDeviceDisconnected();
  // -1 is the menu: the next tick counts no retry and leaves the timer stopped.
  CurrentWindow = -1;
  FireTimer(Main.get(), "TimerRetryConnection");
  EXPECT_EQ(Main->Retries, 1);
  EXPECT_FALSE(timer->isActive());
}

TEST_F(MainWindowTest, NoToTheExitQuestionReconnectsOnlyAwayFromTheMenu) {
  // No to the exit question connects only when ConnectionState is -99 and window 4 is current; on
  // the menu (-1) it connects nothing, and with ConnectionState 0 there is nothing to do.
  ConnectionState = -99;
  CurrentWindow = -1;
  Main->AskToExit();
  Main->LbExitClick();
  EXPECT_FALSE(Main->MessageBoxShowing());
  EXPECT_EQ(Main->Connects, 0);

  CurrentWindow = 4;
  Main->AskToExit();
  Main->LbExitClick();
  EXPECT_EQ(Main->Connects, 1);

  ConnectionState = 0;
  Main->AskToExit();
  Main->LbExitClick();
  EXPECT_EQ(Main->Connects, 1) << "still connected: nothing to do";
}

TEST_F(MainWindowTest, WaitPanelIsHiddenByAToastAndTheToastsStack) {
  // The wait panel shows title and message; toasts hide it and are kept in order, the first
  // lasting 2000 ms.
  Main->ShowWaitDialog("Connecting to", "10.0.0.1:50120");
  EXPECT_TRUE(Shown(*Main, "OutWaitDialog"));
  EXPECT_EQ(TextOf(*Main, "Lbltitle"), QStringLiteral("Connecting to"));
  EXPECT_EQ(TextOf(*Main, "LblMessage"), QStringLiteral("10.0.0.1:50120"));
  const QImage look = GrabWidget(*Main, QStringLiteral("WaitPanel"));
  // The layer darkens the window: a corner pixel is the menu's light background at 40 %.
  EXPECT_LT(qGray(look.pixel(2, look.height() - 2)), 128);
  Main->DisplayToast("Connected.");
  Main->DisplayToast("Disconnected.");
  EXPECT_FALSE(Shown(*Main, "OutWaitDialog"));
  const QList<TToast*> toasts = TToast::ToastsOf(Main.get());
  ASSERT_EQ(toasts.size(), 2);
  EXPECT_EQ(toasts[0]->Message(), QStringLiteral("Connected."));
  EXPECT_EQ(toasts[0]->Timer()->interval(), 2000);
}

// The accessible name of the object a screen reader finds for the widget, and its role.
QString AccessibleName(QWidget* widget) {
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(widget);
  return view ? view->text(QAccessible::Name) : QString();
}
// NoRole when no accessible interface is found for the widget.
QAccessible::Role AccessibleRole(QWidget* widget) {
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(widget);
  return view ? view->role() : QAccessible::NoRole;
}

TEST_F(MainWindowTest, ToastsMessageBoxAndConfirmationAreReadByTheirText) {
  // Each toast is an alert named by its message; the box's text is static text named by its
  // message; the confirmation frame's labels are named by their texts.
  Main->DisplayToast("Unable to connect with the server.");
  Main->DisplayToast("Connected.");
  const QList<TToast*> toasts = TToast::ToastsOf(Main.get());
  ASSERT_EQ(toasts.size(), 2);
  for (TToast* toast : toasts) {
    EXPECT_EQ(AccessibleRole(toast), QAccessible::AlertMessage);
    EXPECT_EQ(AccessibleName(toast), toast->Message());
  }
  EXPECT_EQ(AccessibleName(toasts[1]), QStringLiteral("Connected."));

  CurrentWindow = 4;
  Main->ShowDeviceDisconnected();
  auto* text = Main->findChild<QLabel*>("LblMsgBox");
  EXPECT_EQ(AccessibleRole(text), QAccessible::StaticText);
  EXPECT_EQ(AccessibleName(text), QStringLiteral("Device disconnected."));

  Main->ShowConfirmationFrame("REQ_TO", 4000);
  EXPECT_EQ(AccessibleName(Main->findChild<QLabel*>("LblConfirmation")), QStringLiteral("Time Out"));
  EXPECT_EQ(AccessibleName(Main->findChild<QLabel*>("LblState")), QStringLiteral("Sending"));
}

class ConfirmationTest : public MainWindowTest {
protected:
  void SetUp() override {
    // Connected with a set in progress and scouting started, the bench scouting screen is open;
    // the frame and its coloured box are looked up once for each confirmation test.
    MainWindowTest::SetUp();
    Connected(0);
    MatchStatus = msSet;
    Main->StartScouting();
    ASSERT_NE(Main->OpenScreen(TScreenKind::BenchScouting), nullptr);
    Frame = Main->findChild<QWidget*>("ScaledConfirmationFrame");
    Box = Main->findChild<TFillRect*>("RectConfirmation");
  }
  QWidget* Frame = nullptr;
  TFillRect* Box = nullptr;
};

TEST_F(ConfirmationTest, AcknowledgedTimeOutShowsSentAndCloses) {
  // The close timer takes the given 4000 ms and the verdict timer 2000 ms. After ACK_TO the
  // verdict reads SENT, the box keeps its blue fill, the verdict timer stops, and the close timer
  // hides the frame.
  RequestAcked = false;
  Main->ShowConfirmationFrame("REQ_TO", 4000);
  EXPECT_FALSE(Frame->isHidden());
  EXPECT_EQ(TextOf(*Main, "LblConfirmation"), QStringLiteral("Time Out"));
  EXPECT_EQ(TextOf(*Main, "LblState"), QStringLiteral("Sending"));
  EXPECT_EQ(Main->findChild<QTimer*>("TimerCloseConfirmation")->interval(), 4000);
  EXPECT_EQ(Main->findChild<QTimer*>("TimeOutTimer")->interval(), 2000);

  Main->Service()->HandleAck("ACK_TO");
  FireTimer(Main.get(), "TimeOutTimer");
  EXPECT_EQ(TextOf(*Main, "LblState"), QStringLiteral("SENT"));
  EXPECT_EQ(Box->FillColor(), 0xFF00AFF0u);
  EXPECT_FALSE(Main->findChild<QTimer*>("TimeOutTimer")->isActive());
  FireTimer(Main.get(), "TimerCloseConfirmation");
  EXPECT_TRUE(Frame->isHidden());
}

TEST_F(ConfirmationTest, UnacknowledgedRequestTurnsRed) {
  RequestAcked = false;
  Main->ShowConfirmationFrame("REQ_SUB", 4000);
  EXPECT_EQ(TextOf(*Main, "LblConfirmation"), QStringLiteral("Substitution"));
  // No acknowledgement before the verdict timer: the box turns red and the frame stays until its
  // close timer.
  FireTimer(Main.get(), "TimeOutTimer");
  EXPECT_EQ(TextOf(*Main, "LblState"), QStringLiteral("MESSAGE NOT SENT"));
  EXPECT_EQ(Box->FillColor(), 0xFFFF0000u);
  EXPECT_FALSE(Frame->isHidden());

  // A new request starts blue again.
  Main->ShowConfirmationFrame("REQ_VC", 3000);
  EXPECT_EQ(Box->FillColor(), 0xFF00AFF0u);
  // The challenge caption is compared with ChallengeCaption rather than a literal.
  EXPECT_EQ(TextOf(*Main, "LblConfirmation"), QString::fromStdString(ChallengeCaption));
}

// Each frame's verdict reads its own request's acknowledgement: a late one of another request
// leaves it "MESSAGE NOT SENT".
struct TFrameVerdictCase {
  const char* name;
  const char* request;
  const char* ack;
};

const TFrameVerdictCase kFrameVerdictCases[] = {
    {"TimeOut", "REQ_TO", "ACK_TO"},
    {"VideoChallenge", "REQ_VC", "ACK_VC"},
    {"Substitution", "REQ_SUB", "ACK_SUB"},
    {"LineUp", "SET_LUP_ROSTER", "ACK_LU"},
    {"StartingSix", "SET_STARTINGSIX", "ACK_STARTINGSIX"},
};

class FrameVerdictTest : public ConfirmationTest,
                         public ::testing::WithParamInterface<TFrameVerdictCase> {};

// First every other request's acknowledgement arrives, yet the verdict stays MESSAGE NOT SENT;
// then a fresh frame that gets its own acknowledgement reads SENT.
TEST_P(FrameVerdictTest, ReadsItsOwnAcknowledgement) {
  const TFrameVerdictCase& c = GetParam();
  Main->ShowConfirmationFrame(c.request, 4000);
  for (const TFrameVerdictCase& other : kFrameVerdictCases) {
    // Compared as strings, since the table's pointers are distinct per row.
    if (std::string(other.ack) != c.ack) Main->Service()->HandleAck(other.ack);
  }
  FireTimer(Main.get(), "TimeOutTimer");
  EXPECT_EQ(TextOf(*Main, "LblState"), QStringLiteral("MESSAGE NOT SENT"));
  EXPECT_EQ(Box->FillColor(), 0xFFFF0000u);

  Main->ShowConfirmationFrame(c.request, 4000);
  Main->Service()->HandleAck(c.ack);
  FireTimer(Main.get(), "TimeOutTimer");
  EXPECT_EQ(TextOf(*Main, "LblState"), QStringLiteral("SENT"));
  EXPECT_EQ(Box->FillColor(), 0xFF00AFF0u);
}

INSTANTIATE_TEST_SUITE_P(Confirmation, FrameVerdictTest, ::testing::ValuesIn(kFrameVerdictCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// "MESSAGE NOT SENT": the request's pending mark goes and the bench screen is redrawn, so that
// its buttons follow the counts again; the other requests' marks stay.
TEST_F(ConfirmationTest, NotSentClearsThePendingMarkAndRedrawsTheBenchScreen) {
  // One pass per side: position 0 uses MatchTeamSX and 1 MatchTeamDX as the own team. A not-sent
  // time-out clears PendingTORequest and the team's TimeOut_requested, leaves the substitution's
  // 2, and records only the bench screen's UpdateUI.
  for (const bool right : {false, true}) {
    Settings.Team_Position = right ? 1 : 0;
    TMatchTeam& own = right ? MatchTeamDX : MatchTeamSX;
    own.TimeOut_requested = 1;
    PendingTORequest = 1;
    PendingSubRequest = 2;
    Main->ShowConfirmationFrame("REQ_TO", 4000);
    // Cleared so that only calls made by the verdict are recorded.
    ScreenCalls().clear();
    FireTimer(Main.get(), "TimeOutTimer");
    EXPECT_EQ(PendingTORequest, 0);
    EXPECT_EQ(own.TimeOut_requested, 0);
    EXPECT_EQ(PendingSubRequest, 2);
    EXPECT_EQ(ScreenCalls(), std::vector<std::string>{"TFBenchScouting.UpdateUI"});
  }

  // Acknowledged, the request stays pending until the scorer's status line.
  PendingTORequest = 1;
  Main->ShowConfirmationFrame("REQ_TO", 4000);
  Main->Service()->HandleAck("ACK_TO");
  FireTimer(Main.get(), "TimeOutTimer");
  EXPECT_EQ(PendingTORequest, 1);
}

TEST_F(ConfirmationTest, ExpiredChallengeNeverShowsAVerdict) {
  // Both with and without an acknowledgement: the caption reads Time Expired, the state text stays
  // empty before and after the verdict timer, and the box stays blue.
  for (bool acked : {true, false}) {
    RequestAcked = acked;
    Main->ShowConfirmationFrame("SET_CHALLENGE_EXPIRED", 3000);
    EXPECT_EQ(TextOf(*Main, "LblConfirmation"), QStringLiteral("Time Expired"));
    EXPECT_TRUE(TextOf(*Main, "LblState").isEmpty());
    FireTimer(Main.get(), "TimeOutTimer");
    EXPECT_TRUE(TextOf(*Main, "LblState").isEmpty()) << "acked " << acked;
    EXPECT_EQ(Box->FillColor(), 0xFF00AFF0u);
  }
}

TEST_F(MainWindowTest, VerdictOnlyOnTheBenchScreenButTheFrameNeverOutlivesItsTime) {
  // With no bench screen open, the verdict timer leaves "Sending", yet the close timer still hides
  // the frame.
  RequestAcked = false;
  Main->ShowConfirmationFrame("SET_LUP_ROSTER", 4000);
  FireTimer(Main.get(), "TimeOutTimer");
  EXPECT_EQ(TextOf(*Main, "LblState"), QStringLiteral("Sending"));
  FireTimer(Main.get(), "TimerCloseConfirmation");
  EXPECT_TRUE(Main->findChild<QWidget*>("ScaledConfirmationFrame")->isHidden());
}

// Whether the widget lies in front of the other one, both children of the client area.
bool InFrontOf(QWidget* widget, QWidget* other) {
  // Qt keeps a parent's children in stacking order, so a later index is painted above; both
  // widgets must share that parent.
  const QObjectList& stack = widget->parentWidget()->children();
  return stack.indexOf(widget) > stack.indexOf(other);
}

TEST_F(ConfirmationTest, FrameStaysInFrontOfTheBenchScreenARequestScreenReturnsTo) {
  // The request comes from the line-up screen, then scouting opens again: the new bench screen
  // must lie beneath the frame that is still showing.
  Main->StartLineUp();
  Main->ShowConfirmationFrame("SET_LUP_ROSTER", 4000);
  Main->StartScouting();
  // Runs deferred deletes so the line-up screen is really gone before the stacking is checked.
  FlushDeletes();
  ASSERT_NE(Main->OpenScreen(TScreenKind::BenchScouting), nullptr);
  EXPECT_FALSE(Frame->isHidden());
  EXPECT_TRUE(InFrontOf(Frame, Main->OpenScreen(TScreenKind::BenchScouting)->Widget()));
}

TEST_F(ConfirmationTest, FrameOfARequestBeforeTheMatchEndIsNotOverTheNextMatch) {
  Main->ShowConfirmationFrame("REQ_TO", 4000);
  // The match ends within the frame's time: the bench screen goes, and the end of the match
  // comes in front of the frame.
  MatchStatus = msMatchEnd;
  Main->StartEndMatch();
  FlushDeletes();
  ASSERT_EQ(Main->OpenScreen(TScreenKind::BenchScouting), nullptr);
  ASSERT_NE(Main->OpenScreen(TScreenKind::EndMatch), nullptr);
  EXPECT_TRUE(InFrontOf(Main->OpenScreen(TScreenKind::EndMatch)->Widget(), Frame));
  FireTimer(Main.get(), "TimeOutTimer");
  FireTimer(Main.get(), "TimerCloseConfirmation");
  EXPECT_TRUE(Frame->isHidden());

  // The next match opens the bench screen: nothing lies over it.
  MatchStatus = msSet;
  // UpdateConfig with an empty message opens the bench screen for the set status; the frame,
  // already hidden, must stay hidden.
  Main->UpdateConfig(TRVMessage{});
  ASSERT_NE(Main->OpenScreen(TScreenKind::BenchScouting), nullptr);
  EXPECT_TRUE(Frame->isHidden());
}

TEST_F(ConfirmationTest, NextMatchWithinTheFrameTimeLiesOverTheFrame) {
  Main->ShowConfirmationFrame("REQ_TO", 4000);
  MatchStatus = msMatchEnd;
  Main->StartEndMatch();  // the bench screen's answer to the match end
  FlushDeletes();
  ASSERT_NE(Main->OpenScreen(TScreenKind::EndMatch), nullptr);

  // A new match before the frame's time ends: its bench screen comes in front of the frame.
  MatchStatus = msSet;
  Main->UpdateConfig(TRVMessage{});
  FlushDeletes();
  ASSERT_EQ(Main->OpenScreen(TScreenKind::EndMatch), nullptr);
  TScreen* bench = Main->OpenScreen(TScreenKind::BenchScouting);
  ASSERT_NE(bench, nullptr);
  EXPECT_TRUE(InFrontOf(bench->Widget(), Frame));
  FireTimer(Main.get(), "TimerCloseConfirmation");
  EXPECT_TRUE(Frame->isHidden());
}

TEST_F(MainWindowTest, ReceptionBlinkAndStatusBar) {
  // ConnectionState 0, window 7 and App_Active 1: an update turns the address label 0xFFFFFFFF and
  // starts the release timer, whose firing turns it 0xFF808080; the signal image is set and read
  // as Reception.
  ConnectionState = 0;
  RequestedWindow = 7;
  Settings.App_Active = 1;
  auto* ip = Main->findChild<QLabel*>("LblIp");
  Main->UpdateConfig(TRVMessage{});
  EXPECT_EQ(ip->palette().color(QPalette::WindowText).rgba(), 0xFFFFFFFFu);
  EXPECT_TRUE(Main->findChild<QTimer*>("TimerRilasciaStatus")->isActive());
  FireTimer(Main.get(), "TimerRilasciaStatus");
  EXPECT_EQ(ip->palette().color(QPalette::WindowText).rgba(), 0xFF808080u);
  EXPECT_FALSE(Main->findChild<QLabel*>("ImgSignal")->pixmap().isNull());
  EXPECT_EQ(QAccessible::queryAccessibleInterface(Main->findChild<QLabel*>("ImgSignal"))
                ->text(QAccessible::Name),
            QStringLiteral("Reception"));

  // The device status tick keeps a 5000 ms period and fills the clock label.
  FireTimer(Main.get(), "TimerDeviceStatus");
  EXPECT_EQ(Main->findChild<QTimer*>("TimerDeviceStatus")->interval(), 5000);
  EXPECT_FALSE(TextOf(*Main, "LblTimeCorrente").isEmpty());
}

TEST_F(MainWindowTest, LinesWorkedThroughAfterADisconnectionLightNothing) {
  Settings.App_Active = 1;
  RequestedWindow = 7;
  auto* signal = Main->findChild<QLabel*>("ImgSignal");
  auto* ip = Main->findChild<QLabel*>("LblIp");
  // For ConnectionState -99 and -1 the image is cleared and the label greyed first; UpdateConfig
  // must change neither and must not start the release timer.
  for (int state : {-99, -1}) {
    ConnectionState = state;
    Main->SetSignalImage(-1);
    Main->SetAddressLabelColor(0xFF808080);
    Main->UpdateConfig(TRVMessage{});
    EXPECT_TRUE(signal->pixmap().isNull()) << "state " << state;
    EXPECT_EQ(ip->palette().color(QPalette::WindowText).rgba(), 0xFF808080u) << "state " << state;
    EXPECT_FALSE(Main->findChild<QTimer*>("TimerRilasciaStatus")->isActive()) << "state " << state;
  }
}

struct TClockCase {
  const char* longTime;
  const char* clock;
};
// Prints the input time text, so a failing parameter is shown by it.
void PrintTo(const TClockCase& value, std::ostream* out) { *out << '"' << value.longTime << '"'; }
class ClockTextTest : public ::testing::TestWithParam<TClockCase> {};
// ClockText keeps hour and minutes, pads a one-digit part to two, keeps the separator and drops
// seconds and markers; there is no 12-hour conversion. Examples: "12:5" gives "12:05", "2:05:30
// PM" gives "02:05".
TEST_P(ClockTextTest, HoursAndMinutesOfTheLocaleTime) {
  EXPECT_EQ(ClockText(GetParam().longTime), GetParam().clock);
}
const TClockCase kClockCases[] = {
    {"9:05:30", "09:05"},     {"09:05:30", "09:05"},  {"2:05:30 PM", "02:05"},
    {"14:03:27 CET", "14:03"}, {"9.05.30", "09.05"},  {"12:5", "12:05"},
    // A marker before the time, with or without a blank, keeps the hour.
    {"CST 09:05:30", "09:05"}, {"PM 2:05:30", "02:05"}, {"下午2:05:30", "02:05"},
    // The dots of a marker are no time separator.
    {"2:05:30 p.m.", "02:05"},
};
INSTANTIATE_TEST_SUITE_P(StatusBar, ClockTextTest, ::testing::ValuesIn(kClockCases));

// Every locale that writes its time with a separator gets the hour and the minutes of 9:05:30,
// in its own digits, whatever marker stands before or after the time.
TEST(StatusBarText, ClockOfEveryLocaleKeepsTheHourAndTheMinutes) {
  TestApp();
  const QTime time(9, 5, 30);
  for (const QLocale& locale :
       QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory)) {
    const QString longTime = locale.toString(time, QLocale::LongFormat);
    // A digit, a dot or colon, and a digit: the time has a separator that ClockText can split on.
    const bool separated = QRegularExpression(QStringLiteral("\\d[.:]\\d")).match(longTime).hasMatch();
    // "9時05分30秒" has nothing to split; Esperanto's "9-a horo kaj 5:30" names the hour in
    // words and separates only minutes and seconds.
    if (!separated || locale.language() == QLocale::Esperanto) {
      continue;
    }
    const QString clock = QString::fromStdString(ClockText(longTime.toStdString()));
    ASSERT_EQ(clock.size(), 5) << locale.name().toStdString() << ": " << longTime.toStdString();
    // Index 2 is the separator; digitValue reads the locale's own digits, so non-Latin digits must
    // still give 9 and 5.
    EXPECT_TRUE(clock[2] == QLatin1Char(':') || clock[2] == QLatin1Char('.'));
    const int values[] = {clock[0].digitValue(), clock[1].digitValue(), clock[3].digitValue(),
                          clock[4].digitValue()};
    EXPECT_EQ(values[0] * 10 + values[1], 9) << locale.name().toStdString();
    EXPECT_EQ(values[2] * 10 + values[3], 5) << locale.name().toStdString();
  }
}

TEST(StatusBarText, BatteryAndHeaderColours) {
  // BatteryText turns a fraction into a whole percent: 0.57 gives 57%.
  EXPECT_EQ(BatteryText(0.57), "Battery 57%");
  EXPECT_EQ(BatteryText(1.0), "Battery 100%");
  // ServerColorToArgb swaps the low and third bytes, drops the top byte and sets full alpha:
  // 0x00FF8000 gives 0xFF0080FF, and 0x801E90FF gives 0xFFFF901E.
  EXPECT_EQ(ServerColorToArgb(0x00FF8000), 0xFF0080FFu);
  EXPECT_EQ(ServerColorToArgb(static_cast<std::int32_t>(0x801E90FFu)), 0xFFFF901Eu);
}

TEST(MainWindowGeometry, LandscapeIsNarrowedAndCentredPortraitFills) {
  // Landscape 1920x1080 with 40 as the second argument gives a window 607 wide and 1040 high,
  // centred at x = (1920 - 607) / 2 = 656; portrait fills the screen unchanged.
  const TMainWindowGeometry landscape = ComputeMainWindowGeometry(QSize(1920, 1080), 40);
  EXPECT_EQ(landscape.Window, QRect(656, 0, 607, 1040));
  EXPECT_TRUE(landscape.Resized);
  const TMainWindowGeometry portrait = ComputeMainWindowGeometry(QSize(1080, 1920), 0);
  EXPECT_EQ(portrait.Window, QRect(0, 0, 1080, 1920));
  EXPECT_FALSE(portrait.Resized);
}

TEST_F(MainWindowTest, HeaderShowsOwnTeamScoreAndPositionOne) {
  // The own team is whichever side IsMyTeamSX picks for Team_Position 1; the title, the score and
  // the player at court position 1 (number 7, zone P1) all follow it. In the interval with no
  // players the score and setter areas hide and the title centres; on the menu (-1) the title is
  // the program's name and the address label hides.
  Settings.App_Active = 0;
  Settings.Team_Position = 1;
  Settings.Campo_Invertito = false;
  MatchTeamSX.teamName = "HOME";
  MatchTeamDX.teamName = "GUESTS";
  Settings.ScoreSX = "12";
  Settings.ScoreDX = "15";
  TMatchPlayer setter = newPlayer("7");
  setter.position_on_court = 1;
  TMatchPlayer other = newPlayer("9");
  other.position_on_court = 2;
  (IsMyTeamSX() ? MatchTeamSX : MatchTeamDX).PlayerList = {other, setter};
  const std::string ownName = IsMyTeamSX() ? "HOME" : "GUESTS";
  CurrentWindow = 4;
  MatchStatus = msSet;
  Main->setTitolo();
  EXPECT_EQ(TextOf(*Main, "LblTitolo").toStdString(), ownName);
  EXPECT_EQ(TextOf(*Main, "LblPNumber"), QStringLiteral("7"));
  EXPECT_EQ(TextOf(*Main, "LblPZona"), QStringLiteral("P1"));
  EXPECT_EQ(TextOf(*Main, "LbPtSX").toStdString(), IsMyTeamSX() ? "12" : "15");
  EXPECT_TRUE(Shown(*Main, "RectPunteggio"));

  MatchStatus = msInterval;
  (IsMyTeamSX() ? MatchTeamSX : MatchTeamDX).PlayerList.clear();
  Main->setTitolo();
  EXPECT_FALSE(Shown(*Main, "RectPunteggio"));
  EXPECT_FALSE(Shown(*Main, "RectPalleggiatore"));
  EXPECT_TRUE(TextOf(*Main, "LblPZona").isEmpty());
  EXPECT_TRUE(TextOf(*Main, "LblPNumber").isEmpty());
  EXPECT_TRUE(Main->findChild<QLabel*>("LblTitolo")->alignment() & Qt::AlignHCenter);

  CurrentWindow = -1;
  Main->setTitolo();
  EXPECT_EQ(TextOf(*Main, "LblTitolo"), QStringLiteral("Ravelo Tablet"));
  EXPECT_FALSE(Shown(*Main, "LblIp"));
}

}  // namespace

namespace {

TEST(ClickLabel, ScreenReaderSeesAButtonThatCanBePressed) {
  // Once click labels are made accessible, the label reads as a button named by its text, and its
  // press action emits clicked once.
  TestApp();
  InstallAccessibleClickLabels();
  TClickLabel label;
  label.setText(QStringLiteral("Yes"));
  int clicks = 0;
  QObject::connect(&label, &TClickLabel::clicked, [&] { ++clicks; });
  QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&label);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->role(), QAccessible::Button);
  EXPECT_EQ(view->text(QAccessible::Name), QStringLiteral("Yes"));
  ASSERT_NE(view->actionInterface(), nullptr);
  view->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

TEST(KeepAwake, CountsRequestsAndNeverGoesBelowZero) {
  // Other windows of this program may already hold requests, so the counts are checked relative to
  // base.
  const int base = KeepAwakeCount();
  SetKeepAwake(true);
  SetKeepAwake(true);
  EXPECT_EQ(KeepAwakeCount(), base + 2);
  SetKeepAwake(false);
  EXPECT_EQ(KeepAwakeCount(), base + 1);
  // From base + 1, base + 3 releases would go two below zero; the count stops at 0 instead.
  for (int i = 0; i < base + 3; ++i) {
    SetKeepAwake(false);
  }
  EXPECT_EQ(KeepAwakeCount(), 0);
  for (int i = 0; i < base; ++i) {
    SetKeepAwake(true);  // give back what other windows of this program hold
  }
}

}  // namespace
