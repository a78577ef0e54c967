/*
 * Tests that drive the main window, TFMain, through the MainWindowTest fixture. Each test sets the
 * shared globals (ConnectionState, RequestedWindow, MatchStatus, Settings, ServerVersion), then
 * calls UpdateConfig or a Start* method. It then checks CurrentWindow, the screens OpenScreen
 * still returns, the Disconnects count and the message box mode. The Open helper below maps the
 * window codes: -1 is the menu, 3 the side choice, 4 the bench, 5 the line-up, 6 substitutions, 7
 * the referee screen, 8 the match end and 9 the starting six. A closed screen is still returned
 * until FlushDeletes runs, so the checks after a close come after it.
 */
#include "shell/TFMain.h"

#include <filesystem>
#include <fstream>

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

#include "base/Log.h"
#include "shell/MainWindowFixture.h"
#include "shell/TFSetupConnection.h"

namespace {

// An empty message. Within these tests the outcome of each UpdateConfig call follows the globals
// set before it.
TRVMessage AnyMessage() { return TRVMessage{}; }

// Version 52 keeps the requested window 3 with no box and no disconnect. Version 53 shows a mode-2
// box containing "too old", disconnects once and returns CurrentWindow to -1.
TEST_F(MainWindowTest, ServerVersion52IsAcceptedAnd53EndsWithTheTooOldMessage) {
  Connected(0);
  RequestedWindow = 3;
  ServerVersion = 52;
  Main->UpdateConfig(AnyMessage());
  EXPECT_FALSE(Main->MessageBoxShowing());
  EXPECT_EQ(Main->Disconnects, 0);
  EXPECT_EQ(CurrentWindow, 3);

  ServerVersion = 53;
  Main->UpdateConfig(AnyMessage());
  EXPECT_EQ(Main->MessageMode(), 2);
  EXPECT_EQ(Main->Disconnects, 1);
  EXPECT_EQ(CurrentWindow, -1);
  EXPECT_NE(Main->findChild<QLabel*>("LblMsgBox")->text().indexOf("too old"), -1);
}

// One row of the championship table. functionality is the comma-separated list of allowed modes,
// and appActive picks the mode: 1 is referee and 0 is bench, as the case names show.
// connectionState is the state during the check, and forcedExit says whether a mode-2 box and
// exactly one disconnect must follow.
struct TFunctionalityCase {
  const char* name;
  const char* functionality;
  int appActive;
  int connectionState;
  bool forcedExit;
};

class FunctionalityTest : public MainWindowTest,
                          public ::testing::WithParamInterface<TFunctionalityCase> {};

TEST_P(FunctionalityTest, ChampionshipAllowsOrRefusesTheMode) {
  const TFunctionalityCase& c = GetParam();
  Settings.App_Active = c.appActive;
  ConnectionState = c.connectionState;
  Settings.ActiveFunctionality = c.functionality;
  RequestedWindow = 7;
  Main->UpdateConfig(AnyMessage());
  // A forced exit needs both a showing box and mode 2, so a box of any other mode counts as no
  // exit.
  EXPECT_EQ(Main->MessageBoxShowing() && Main->MessageMode() == 2, c.forcedExit);
  EXPECT_EQ(Main->Disconnects, c.forcedExit ? 1 : 0);
}

// In "BenchOnlyRefusesReferee" the list "BENCH" with appActive 1 forces the exit.
// "NoTestWhileDisconnected" uses state -99 and skips the check. In "SearchIsCaseSensitive",
// "bench" does not match bench mode 0, so the exit is forced.
const TFunctionalityCase kFunctionalityCases[] = {
    {"BothAllowReferee", "BENCH,REFEREE", 1, 0, false},
    {"BothAllowBench", "BENCH,REFEREE", 0, 0, false},
    {"BenchOnlyRefusesReferee", "BENCH", 1, 0, true},
    {"RefereeOnlyRefusesBench", "REFEREE", 0, 0, true},
    {"EmptyAllowsAll", "", 1, 0, false},
    {"NoTestWhileDisconnected", "BENCH", 1, -99, false},
    {"SearchIsCaseSensitive", "bench", 0, 0, true},
};
// The lambda makes each row's name the test name, so a failure reads like
// UpdateConfig/FunctionalityTest.ChampionshipAllowsOrRefusesTheMode/BenchOnlyRefusesReferee.
INSTANTIATE_TEST_SUITE_P(UpdateConfig, FunctionalityTest, ::testing::ValuesIn(kFunctionalityCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// While FClientType is generic no identification is recorded. With type "6", two updates record
// only one identification, and its true value means the type was sent before the unique
// identifier.
TEST_F(MainWindowTest, IdentificationIsSentOncePerRunAndNeverAsGeneric) {
  Connected(1);
  RequestedWindow = 7;
  PasswordReceived = true;
  Main->UpdateConfig(AnyMessage());
  EXPECT_TRUE(Main->Identifications.empty()) << "a generic client does not identify";

  Main->FClientType = "6";
  Main->UpdateConfig(AnyMessage());
  Main->UpdateConfig(AnyMessage());
  ASSERT_EQ(Main->Identifications.size(), 1u);
  EXPECT_TRUE(Main->Identifications[0]) << "type then unique identifier";
  EXPECT_TRUE(ClientIdentSent);

  // Back on the menu, the referee mode chosen again is a new session: identified again.
  Settings.IPADDressServer1 = "10.0.0.1";
  // Server 1 gets an address, port and password before the menu's referee button is pressed. After
  // that, one more update must record a second identification, because a new session starts.
  Settings.PortServer1 = "50120";
  Settings.Password_Edited_Server1 = "1234";
  Main->BtRefereeClick();
  ConnectionState = 0;
  Main->UpdateConfig(AnyMessage());
  EXPECT_EQ(Main->Identifications.size(), 2u);
}

// In referee mode (Connected(1), requested 7) an undefined status opens nothing and CurrentWindow
// stays -1. After switching to bench mode with requested 3, the side choice opens, and a further
// update keeps the same TFSetupConnection instance.
TEST_F(MainWindowTest, UndefinedStatusOpensSideChoiceOnlyInBenchMode) {
  Connected(1);
  RequestedWindow = 7;
  MatchStatus = msUDefined;
  Main->UpdateConfig(AnyMessage());
  EXPECT_EQ(Main->WindowFSetup(), nullptr);
  EXPECT_EQ(CurrentWindow, -1);

  Settings.App_Active = 0;
  RequestedWindow = 3;
  Main->UpdateConfig(AnyMessage());
  ASSERT_NE(Main->WindowFSetup(), nullptr);
  EXPECT_EQ(CurrentWindow, 3);
  TFSetupConnection* setup = Main->WindowFSetup();
  Main->UpdateConfig(AnyMessage());
  EXPECT_EQ(Main->WindowFSetup(), setup) << "the open side choice is only refreshed";
}

// After a match end RequestedWindow is 8 in every mode; a following undefined status opens
// the side choice on a bench tablet only.
struct TAfterMatchEndCase {
  const char* name;
  int appActive;
  bool pressMode;
  bool sideChoice;
};

// With PrintTo, gtest prints a case by its name in failure messages instead of dumping its bytes.
void PrintTo(const TAfterMatchEndCase& value, std::ostream* out) { *out << value.name; }

class AfterMatchEndTest : public MainWindowTest,
                          public ::testing::WithParamInterface<TAfterMatchEndCase> {};

// The bench starts from requested 4 and the others from 7. msMatchEnd brings both CurrentWindow
// and RequestedWindow to 8. A following undefined status then gives 3 with the side choice for
// "Bench" only, and "Referee" and "Press" stay at 8.
TEST_P(AfterMatchEndTest, UndefinedStatusOpensTheSideChoiceOnlyOnABench) {
  const TAfterMatchEndCase& c = GetParam();
  Connected(c.appActive);
  PressMode = c.pressMode;
  RequestedWindow = c.appActive == 0 ? 4 : 7;
  MatchStatus = msMatchEnd;
  Main->UpdateConfig(AnyMessage());
  ASSERT_EQ(CurrentWindow, 8);
  ASSERT_EQ(RequestedWindow, 8);

  MatchStatus = msUDefined;
  Main->UpdateConfig(AnyMessage());
  EXPECT_EQ(Main->WindowFSetup() != nullptr, c.sideChoice);
  EXPECT_EQ(CurrentWindow, c.sideChoice ? 3 : 8);
}

const TAfterMatchEndCase kAfterMatchEndCases[] = {
    {"Bench", 0, false, true},
    {"Referee", 1, false, false},
    {"Press", 1, true, false},
};
INSTANTIATE_TEST_SUITE_P(UpdateConfig, AfterMatchEndTest, ::testing::ValuesIn(kAfterMatchEndCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(MainWindowTest, SideChoiceShownHidesTheWaitPanel) {
  Connected(0);
  RequestedWindow = 3;
  MatchStatus = msUDefined;
  // The panel is looked up once, so both checks look at the same widget.
  QWidget* panel = Main->findChild<QWidget*>("OutWaitDialog");
  Main->ShowWaitDialog("Connecting to", "127.0.0.1:50120");
  Main->UpdateConfig(AnyMessage());
  ASSERT_NE(Main->WindowFSetup(), nullptr);
  EXPECT_TRUE(panel->isHidden()) << "side choice opened";

  // "Ok" identifies; the server accepts and leaves the match status undefined.
  Main->ShowWaitDialog("Wait server reply...", "127.0.0.1:50120");
  Main->UpdateConfig(AnyMessage());
  EXPECT_TRUE(panel->isHidden()) << "side choice already open";
}

// This walks the bench through its states. Undefined gives 3; msSet gives 4 with the setup window
// closed, the connection kept and the bench screen initialised; msMatchEnd gives 8; msInterval
// goes back to 4 with a bench screen again.
TEST_F(MainWindowTest, KnownStatusOpensTheModeScreenAndMatchEndComesAndGoes) {
  Connected(0);
  RequestedWindow = 3;
  MatchStatus = msUDefined;
  Main->UpdateConfig(AnyMessage());
  ASSERT_EQ(CurrentWindow, 3);

  MatchStatus = msSet;
  Main->UpdateConfig(AnyMessage());
  EXPECT_EQ(CurrentWindow, 4);
  EXPECT_EQ(Main->WindowFSetup(), nullptr);
  EXPECT_EQ(Main->Disconnects, 0) << "going to the bench screen keeps the connection";
  EXPECT_TRUE(Called("TFBenchScouting.init"));
  ASSERT_NE(Main->OpenScreen(TScreenKind::BenchScouting), nullptr);

  MatchStatus = msMatchEnd;
  // Per the comment in the later match-end test, the bench screen asks for the end of the match
  // from its UpdateUI, and so it closes itself during this update.
  BenchScreenEndsTheMatch();
  Main->UpdateConfig(AnyMessage());
  // OnScreenUpdate is reset to nullptr so the updates after this one run no screen hook.
  OnScreenUpdate() = nullptr;
  FlushDeletes();
  EXPECT_EQ(CurrentWindow, 8);
  EXPECT_EQ(Main->OpenScreen(TScreenKind::BenchScouting), nullptr);
  ASSERT_NE(Main->OpenScreen(TScreenKind::EndMatch), nullptr);
  // The end-match screen is kept so the next update can be checked to reuse it rather than open a
  // new one.
  TScreen* endMatch = Main->OpenScreen(TScreenKind::EndMatch);
  Main->UpdateConfig(AnyMessage());
  EXPECT_EQ(Main->OpenScreen(TScreenKind::EndMatch), endMatch) << "not re-opened while shown";

  MatchStatus = msInterval;
  Main->UpdateConfig(AnyMessage());
  FlushDeletes();
  EXPECT_EQ(CurrentWindow, 4);
  EXPECT_EQ(Main->OpenScreen(TScreenKind::EndMatch), nullptr);
  EXPECT_NE(Main->OpenScreen(TScreenKind::BenchScouting), nullptr);
  EXPECT_EQ(Main->Disconnects, 0);
}

// The first update in referee mode opens the referee screen through init, and the second update
// only calls its UpdateUI.
TEST_F(MainWindowTest, RefereeModeOpensTheRefereeScreen) {
  Connected(1);
  RequestedWindow = 7;
  MatchStatus = msSet;
  Main->UpdateConfig(AnyMessage());
  EXPECT_EQ(CurrentWindow, 7);
  EXPECT_TRUE(Called("TFRefereeScouting.init"));
  Main->UpdateConfig(AnyMessage());
  EXPECT_TRUE(Called("TFRefereeScouting.UpdateUI"));
}

// The line-up replaces the bench screen without disconnecting. The back key closes it and opens a
// new bench screen. On the bench itself, the back key raises the mode-1 exit question and stays on
// 4.
TEST_F(MainWindowTest, LineUpNeverDisconnectsAndTheBackKeyReturnsToTheBenchScreen) {
  Connected(0);
  MatchStatus = msInterval;
  Main->StartScouting();
  ASSERT_EQ(CurrentWindow, 4);

  Main->StartLineUp();
  FlushDeletes();
  EXPECT_EQ(CurrentWindow, 5);
  EXPECT_EQ(Main->Disconnects, 0);
  EXPECT_EQ(Main->OpenScreen(TScreenKind::BenchScouting), nullptr);

  // The recorded calls are cleared so that the init found below proves a new bench screen was
  // made.
  ScreenCalls().clear();
  EXPECT_TRUE(Main->HandleBackKey(Qt::Key_Back));
  FlushDeletes();
  EXPECT_EQ(CurrentWindow, 4);
  EXPECT_EQ(Main->OpenScreen(TScreenKind::LineUp), nullptr);
  EXPECT_NE(Main->OpenScreen(TScreenKind::BenchScouting), nullptr);
  EXPECT_TRUE(Called("TFBenchScouting.init")) << "a fresh bench screen";
  EXPECT_EQ(Main->Disconnects, 0);
  EXPECT_FALSE(Main->MessageBoxShowing());

  // On the bench screen the back key asks whether to leave.
  EXPECT_TRUE(Main->HandleBackKey(Qt::Key_Escape));
  EXPECT_TRUE(Main->MessageBoxShowing());
  EXPECT_EQ(Main->MessageMode(), 1);
  EXPECT_EQ(CurrentWindow, 4);
}

// CloseCurrentWindow by the screen shown and the screen about to be shown: which closes
// disconnect, where the code goes, and whether the application may close.
struct TCloseCase {
  // current is the screen opened first and requested is RequestedWindow at the close. disconnects
  // means exactly one disconnect, currentAfter is the expected CurrentWindow, and result is
  // CloseCurrentWindow's return value.
  const char* name;
  int current;
  int requested;
  bool disconnects;
  int currentAfter;
  bool result;
};

void PrintTo(const TCloseCase& value, std::ostream* out) { *out << value.name; }

class CloseCurrentWindowTest : public MainWindowTest,
                               public ::testing::WithParamInterface<TCloseCase> {
protected:
  // Opens the screen of the code, as the program does.
  void Open(int code) {
    // Bench mode with a known status, so StartScouting can open the bench screen that codes 5, 6
    // and 9 are opened from.
    Connected(0);
    MatchStatus = msSet;
    switch (code) {
      case 3:
        RequestedWindow = 3;
        // The side choice opens only on an undefined status, so case 3 overrides the msSet set
        // above.
        MatchStatus = msUDefined;
        Main->UpdateConfig(AnyMessage());
        break;
      case 4: Main->StartScouting(); break;
      case 5: Main->StartScouting(); Main->StartLineUp(); break;
      case 6: Main->StartScouting(); Main->StartSubstitutions(); break;
      case 9: Main->StartScouting(); Main->StartStartingSix(); break;
      case 7:
        // The referee screen needs referee mode, which is App_Active 1.
        Settings.App_Active = 1;
        Main->StartReferee();
        break;
      case 8: Main->StartEndMatch(); break;
      default: break;
    }
    FlushDeletes();
    // Stops the test if the helper did not reach the code, so the close under test starts from a
    // known screen.
    ASSERT_EQ(CurrentWindow, code);
  }
};

TEST_P(CloseCurrentWindowTest, ClosesTheScreenShownAndDisconnectsOnlyWhenLeavingTheMode) {
  const TCloseCase& c = GetParam();
  Open(c.current);
  // The disconnects made while opening are subtracted, so only the close itself is counted.
  const int disconnectsBefore = Main->Disconnects;
  RequestedWindow = c.requested;
  EXPECT_EQ(Main->CloseCurrentWindow(), c.result);
  FlushDeletes();
  EXPECT_EQ(Main->Disconnects - disconnectsBefore, c.disconnects ? 1 : 0);
  EXPECT_EQ(CurrentWindow, c.currentAfter);
  // Whatever the case, no screen of these kinds and no side choice may remain after the close.
  for (TScreenKind kind : {TScreenKind::BenchScouting, TScreenKind::LineUp,
                           TScreenKind::Substitutions, TScreenKind::RefereeScouting,
                           TScreenKind::EndMatch, TScreenKind::StartingSix}) {
    EXPECT_EQ(Main->OpenScreen(kind), nullptr) << ScreenKindName(kind) << " still open";
  }
  EXPECT_EQ(Main->WindowFSetup(), nullptr);
}

// Examples: "LineUpBackToBench" (5 to 4) keeps the connection and sets CurrentWindow to 4.
// "BenchToMenu" (4 to -1) disconnects once and ends at -1. "SideChoiceHome" (3 to 3) also
// disconnects. "EndMatchKeepsItsCode" stays at 8. Only "MenuMayClose" returns true.
const TCloseCase kCloseCases[] = {
    {"SideChoiceToBench", 3, 4, false, -1, false},
    {"SideChoiceHome", 3, 3, true, -1, false},
    {"SideChoiceToMenu", 3, -1, true, -1, false},
    {"BenchToBench", 4, 4, false, -1, false},
    {"BenchToLineUp", 4, 5, false, -1, false},
    {"BenchToSubstitutions", 4, 6, false, -1, false},
    {"BenchToEndMatch", 4, 8, false, -1, false},
    {"BenchToStartingSix", 4, 9, false, -1, false},
    {"BenchToMenu", 4, -1, true, -1, false},
    {"BenchToSideChoice", 4, 3, true, -1, false},
    {"LineUpBackToBench", 5, 4, false, 4, false},
    {"SubstitutionsBackToBench", 6, 4, false, 4, false},
    {"StartingSixBackToBench", 9, 4, false, 4, false},
    {"RefereeToReferee", 7, 7, false, -1, false},
    {"RefereeToEndMatch", 7, 8, false, -1, false},
    {"RefereeToMenu", 7, -1, true, -1, false},
    {"EndMatchKeepsItsCode", 8, 4, false, 8, false},
    {"MenuMayClose", -1, -1, false, -1, true},
};
INSTANTIATE_TEST_SUITE_P(Navigation, CloseCurrentWindowTest, ::testing::ValuesIn(kCloseCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Every line the main window writes, errors included, carries the program's one category.
TEST_F(MainWindowTest, EveryLineOfTheMainWindowIsOfTheProgramsCategory) {
  // The log's size before the scenario is kept, so only the lines this test appends are read. An
  // error here means the file does not exist yet.
  const std::filesystem::path log = std::filesystem::path(LogPath) / "Application.log";
  std::error_code error;
  const auto before = std::filesystem::file_size(log, error);
  ASSERT_FALSE(error) << "the main window writes its start-up report";
  FireTimer(Main.get(), "TimerStartApp");
  Connected(0);
  RequestedWindow = 3;
  Main->UpdateConfig(AnyMessage());
  MatchStatus = msSet;
  Main->UpdateConfig(AnyMessage());
  Main->ShowConfirmationFrame("REQ_TO", 4000);
  FireTimer(Main.get(), "TimeOutTimer");
  ServerVersion = 53;
  Main->UpdateConfig(AnyMessage());
  // The window is destroyed before reading, so the lines it writes while being destroyed are in
  // the file too.
  Main.reset();

  std::ifstream file(log, std::ios::binary);
  // Reading starts at the old end of the file, which skips every earlier line.
  file.seekg(static_cast<std::streamoff>(before));
  int lines = 0;
  for (std::string line; std::getline(file, line);) {
    // rfind with position 0 tests for a prefix. A line that does not start with "[" is not
    // counted, and neither is an empty line or one holding only "\r".
    if (line.empty() || line == "\r" || line.rfind("[", 0) != 0) {
      continue;  // the start banner's own lines
    }
    ++lines;
    EXPECT_NE(line.find("]   -   RVTABLET     -  "), std::string::npos) << line;
  }
  // More than ten matching lines shows the scenario really wrote to the log, so the check above
  // did not pass on nothing.
  EXPECT_GT(lines, 10);
}

TEST_F(MainWindowTest, BackKeyOnTheMenuDoesNothing) {
  // CurrentWindow -1 is the menu. There the back key is not handled and raises no box.
  CurrentWindow = -1;
  EXPECT_FALSE(Main->HandleBackKey(Qt::Key_Back));
  EXPECT_FALSE(Main->MessageBoxShowing());
}

// One window, taken through a sequence of states. A device-disconnected box and a showing exit
// question refuse the close. A fatal box allows it and hides itself. The settings overlay refuses
// the close and only hides. The menu refuses and asks the mode-1 exit question.
TEST_F(MainWindowTest, CloseRequestRules) {
  // Device disconnected: refused and the box stays.
  CurrentWindow = 4;
  Main->ShowDeviceDisconnected();
  EXPECT_FALSE(Main->HandleCloseRequest());
  EXPECT_TRUE(Main->MessageBoxShowing());

  // Exit confirmation showing: refused.
  Main->AskToExit();
  EXPECT_FALSE(Main->HandleCloseRequest());
  EXPECT_EQ(Main->MessageMode(), 1);

  // Fatal message: allowed, the box goes.
  Main->ShowAppTooOld();
  EXPECT_TRUE(Main->HandleCloseRequest());
  EXPECT_FALSE(Main->MessageBoxShowing());

  // Settings overlay: hidden, refused, no exit question.
  Main->ShowConnectionSettings();
  EXPECT_TRUE(Main->SettingsShowing());
  EXPECT_FALSE(Main->HandleCloseRequest());
  EXPECT_FALSE(Main->SettingsShowing());
  EXPECT_FALSE(Main->MessageBoxShowing());

  // Anywhere else but a request screen: the exit question.
  CurrentWindow = -1;
  EXPECT_FALSE(Main->HandleCloseRequest());
  EXPECT_EQ(Main->MessageMode(), 1);
}

// The side choice's back button returns to the menu with one disconnect. It also resets
// FClientType from "7" to "G" and shows the menu buttons again.
TEST_F(MainWindowTest, HomeOnTheSideChoiceReturnsToTheMenuAndDisconnects) {
  Connected(0);
  RequestedWindow = 3;
  Main->UpdateConfig(AnyMessage());
  ASSERT_NE(Main->WindowFSetup(), nullptr);
  Main->FClientType = "7";
  Main->WindowFSetup()->ButtonBackClick();
  FlushDeletes();
  EXPECT_EQ(CurrentWindow, -1);
  EXPECT_EQ(Main->WindowFSetup(), nullptr);
  EXPECT_EQ(Main->Disconnects, 1);
  EXPECT_EQ(Main->FClientType, "G");
  EXPECT_FALSE(Main->findChild<QWidget*>("RectButtons")->isHidden());
}

// The challenge-type window lies over the bench screen, so CloseCurrentWindow closes only that
// window and returns false. The server's SET_CHALLENGE_EXPIRED closes it too, disables its timers
// and becomes the confirmation type.
TEST_F(MainWindowTest, ChallengeWindowIsClosedFirstAndByTheServersVerdict) {
  Connected(0);
  MatchStatus = msSet;
  Main->StartScouting();
  Main->StartChallengeType();
  ASSERT_NE(Main->OpenScreen(TScreenKind::ChallengeType), nullptr);
  EXPECT_NE(Main->OpenScreen(TScreenKind::BenchScouting), nullptr) << "it lies over the bench";

  EXPECT_FALSE(Main->CloseCurrentWindow());
  EXPECT_EQ(Main->OpenScreen(TScreenKind::ChallengeType), nullptr);
  EXPECT_NE(Main->OpenScreen(TScreenKind::BenchScouting), nullptr) << "only the reason window";

  // No challenge window is open, so the cancel command leaves the confirmation frame hidden.
  Main->sendCommandToFragment("SET_VC_CANCELED");
  EXPECT_TRUE(Main->findChild<QWidget*>("ScaledConfirmationFrame")->isHidden())
      << "no open reason window: nothing";
  Main->StartChallengeType();
  Main->sendCommandToFragment("SET_TO_STATUS");
  EXPECT_NE(Main->OpenScreen(TScreenKind::ChallengeType), nullptr);
  Main->sendCommandToFragment("SET_CHALLENGE_EXPIRED");
  EXPECT_EQ(Main->OpenScreen(TScreenKind::ChallengeType), nullptr);
  EXPECT_TRUE(Called("TFChallengeType.DisableTimers"));
  EXPECT_EQ(Main->ConfirmationType(), "SET_CHALLENGE_EXPIRED");
}

// The match ends while the challenge reason is open. Both the challenge window and the bench
// screen close, the challenge timers are disabled, the end-match screen opens on 8 and the
// connection stays.
TEST_F(MainWindowTest, MatchEndWithTheChallengeReasonOpenClosesTheBenchScreenToo) {
  Connected(0);
  MatchStatus = msSet;
  Main->UpdateConfig(AnyMessage());
  Main->StartChallengeType();
  ASSERT_NE(Main->OpenScreen(TScreenKind::ChallengeType), nullptr);

  // The final point comes while the coach is choosing the reason; the bench screen asks for
  // the end of the match from its UpdateUI.
  MatchStatus = msMatchEnd;
  BenchScreenEndsTheMatch();
  Main->UpdateConfig(AnyMessage());
  FlushDeletes();
  EXPECT_EQ(CurrentWindow, 8);
  EXPECT_NE(Main->OpenScreen(TScreenKind::EndMatch), nullptr);
  EXPECT_EQ(Main->OpenScreen(TScreenKind::ChallengeType), nullptr);
  EXPECT_EQ(Main->OpenScreen(TScreenKind::BenchScouting), nullptr);
  EXPECT_TRUE(Called("TFChallengeType.DisableTimers"));
  EXPECT_EQ(Main->Disconnects, 0);

  // The recorded calls are cleared, so a bench UpdateUI found after this update could only come
  // from a bench screen left under the end-match screen.
  ScreenCalls().clear();
  Main->UpdateConfig(AnyMessage());
  EXPECT_FALSE(Called("TFBenchScouting.UpdateUI")) << "no bench screen refreshed under it";

  // The next match replaces the end of the match with a fresh bench screen.
  OnScreenUpdate() = nullptr;
  MatchStatus = msInterval;
  Main->UpdateConfig(AnyMessage());
  FlushDeletes();
  EXPECT_EQ(CurrentWindow, 4);
  EXPECT_EQ(Main->OpenScreen(TScreenKind::EndMatch), nullptr);
  EXPECT_NE(Main->OpenScreen(TScreenKind::BenchScouting), nullptr);
}

TEST_F(MainWindowTest, MissingScreenIsLoggedAndChangesNothing) {
  Main.reset();
  // The window is rebuilt with an empty screen registry, so no screen can be created.
  // StartScouting must then leave CurrentWindow at 3 without disconnecting.
  Main = std::make_unique<TRecordingMain>(TScreenRegistry{});
  Connected(0);
  MatchStatus = msSet;
  CurrentWindow = 3;
  Main->StartScouting();
  EXPECT_EQ(CurrentWindow, 3);
  EXPECT_EQ(Main->Disconnects, 0);
}

// SetUpdateMainInfo initialises the substitutions screen directly. On the line-up, a change of
// Campo_Invertito since InvertedAtLineUp first raises a mode-4 notice, and Ok then initialises the
// line-up. A second call raises no notice.
TEST_F(MainWindowTest, SetUpdateMainInfoReachesLineUpAndSubstitutions) {
  Connected(0);
  MatchStatus = msInterval;
  Main->StartScouting();
  Main->StartSubstitutions();
  Main->SetUpdateMainInfo();
  EXPECT_TRUE(Called("TFSubStitution.Initialize"));

  Main->StartLineUp();
  // Negating the value recorded at the line-up guarantees a change, whatever the starting setting
  // was.
  Settings.Campo_Invertito = !InvertedAtLineUp;
  Main->SetUpdateMainInfo();
  EXPECT_TRUE(Main->MessageBoxShowing());
  EXPECT_EQ(Main->MessageMode(), 4);
  Main->LbOkClick();
  EXPECT_TRUE(Called("TFLineUp.Initialize"));
  EXPECT_FALSE(Main->MessageBoxShowing());

  Main->SetUpdateMainInfo();
  EXPECT_FALSE(Main->MessageBoxShowing()) << "one notice per switch";
}

}  // namespace

namespace {

// On a landscape screen FormActivate starts TimerPostRotation first and TimerStartApp only after
// it fires; on a portrait screen it starts TimerStartApp directly. Resized uses the strict width >
// height, so on a square screen the rotation timer still runs but Resized is false.
TEST_F(MainWindowTest, StartTimersLayOutTheWindowAndShowTheMenu) {
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  const bool landscape = screen.width() >= screen.height();
  Main->FormActivate();
  if (landscape) {
    EXPECT_TRUE(Main->findChild<QTimer*>("TimerPostRotation")->isActive());
    EXPECT_FALSE(Main->findChild<QTimer*>("TimerStartApp")->isActive());
    FireTimer(Main.get(), "TimerPostRotation");
  }
  ASSERT_TRUE(Main->findChild<QTimer*>("TimerStartApp")->isActive());
  EXPECT_TRUE(Main->FirstTime());
  FireTimer(Main.get(), "TimerStartApp");
  EXPECT_FALSE(Main->FirstTime());
  // The expected value repeats the comparison with the strict inequality, unlike the >= used for
  // landscape above.
  EXPECT_EQ(Main->Resized(), screen.width() > screen.height());
  EXPECT_FALSE(Main->findChild<QWidget*>("OutClient")->isHidden());
  EXPECT_FALSE(Main->findChild<QWidget*>("RectButtons")->isHidden());
  EXPECT_TRUE(Main->SettingsShowing()) << "no address stored for the active server";
  EXPECT_TRUE(Main->findChild<QTimer*>("TimerDeviceStatus")->isActive());
  EXPECT_FALSE(Main->findChild<QLabel*>("LblTimeCorrente")->text().isEmpty())
      << "the clock shows before the status timer's first tick";

  // A second activation after the start-up does not start TimerStartApp again.
  Main->FormActivate();
  EXPECT_FALSE(Main->findChild<QTimer*>("TimerStartApp")->isActive()) << "only the first time";
}

// The press is at global (110, 5) and the release at (310, 45), a drag of (200, 40). A narrowed
// window moves from (100, 0) to (300, 40), while a window that is not narrowed stays at (100, 0).
TEST_F(MainWindowTest, StatusBarDragsANarrowedWindowOnly) {
  QWidget* bar = Main->findChild<QWidget*>("RectDeviceStatus");
  Main->move(100, 0);
  auto drag = [&] {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 5), QPointF(110, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers each event synchronously, so the window's position is final when drag
    // returns.
    QCoreApplication::sendEvent(bar, &press);
    QMouseEvent move(QEvent::MouseMove, QPointF(10, 5), QPointF(310, 45), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(10, 5), QPointF(310, 45),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(bar, &release);
  };
  Main->SetResized(false);
  drag();
  EXPECT_EQ(Main->pos(), QPoint(100, 0));
  Main->SetResized(true);
  drag();
  EXPECT_EQ(Main->pos(), QPoint(300, 40));
}

}  // namespace
