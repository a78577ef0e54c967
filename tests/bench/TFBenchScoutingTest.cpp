/*
 * Tests for the bench scouting screen. Each test writes the shared match state (MatchStatus, the
 * two team records MatchTeamSX and MatchTeamDX, Settings, and the global pending counters), then
 * calls UpdateUI or clicks controls. It then checks the widgets, the lines returned by Sent(), the
 * calls recorded on Host and Window, and the Log. Table-driven suites run one test body per row
 * through gtest's value parameters, and each row carries a name that PrintTo and the suite
 * instantiation use. The screen is built in SetUp after the match state is set, so tests that
 * change state afterwards call UpdateUI before checking anything.
 */
#include "bench/TFBenchScouting.h"

#include <limits>
#include <memory>

#include <QLabel>
#include <QTest>

#include "base/Translate.h"

#include "bench/BenchScreenFixture.h"
#include "bench/TFillEllipse.h"
#include "shell/TActivityIndicator.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFillRect.h"
#include "shell/TOVGridRect.h"
#include "shell/TTapGuard.h"

namespace {

// Expected colours, compared with ColorSelected, ColorUpgrade, FillColor and grabbed pixels. In
// the tables kRed marks a counter at its limit and kYellow a last substitution left.
constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kYellow = 0xFFFFFF00;
constexpr QRgb kBlue = 0xFF1D94CA;
constexpr QRgb kGreen = 0xFF6AA84F;
constexpr QRgb kPurple = 0xFFA64D79;
constexpr QRgb kSilver = 0xFFC0C0C0;
// Adding any positive count to kHuge exceeds 32 bits, which the HugeCounters and ImpossibleCounts
// cases rely on.
constexpr std::int32_t kHuge = std::numeric_limits<std::int32_t>::max();

// Base fixture: every test starts in a set with the left team's video challenges enabled. Derived
// fixtures change the state only after this SetUp has built the screen.
class BenchScouting : public BenchScreenTest {
protected:
  void SetUp() override {
    BenchScreenTest::SetUp();
    // Both values are set before the screen is constructed, so the constructor already sees a
    // running set with challenges allowed.
    MatchStatus = msSet;
    MatchTeamSX.VC_Enabled = true;
    // The screen gets the fixture's Host and no parent widget. The fixed 600 by 900 size gives the
    // layout checks, such as the panel position and the cell pixels, the same geometry in every
    // run.
    Screen = std::make_unique<TFBenchScouting>(Host, nullptr);
    Screen->resize(600, 900);
  }
  void TearDown() override {
    // The screen is destroyed before the base fixture tears down, so it never outlives the Host it
    // was given.
    Screen.reset();
    BenchScreenTest::TearDown();
  }

  // isHidden reads the widget's own hidden flag, so the check works even though most tests never
  // show the top-level screen, where isVisible would be false for every child.
  static bool Shown(const QWidget* widget) { return !widget->isHidden(); }

  std::unique_ptr<TFBenchScouting> Screen;
};

// --- highlights, enabling and pending requests ---------------------------------------------

struct TLook {
  bool enabled;
  bool selected;
  // Compared even when the button is not selected, because the cases pin the colour the button
  // would use.
  QRgb selectedColour;
};

// One row of the counter table. The defaults describe a fresh set: two time-outs, two challenges
// and six substitutions allowed, nothing used, requested or pending, and all three kinds enabled.
// A row names only what differs. The default looks expect all three buttons enabled and
// unselected.
struct TCounterCase {
  const char* name;
  bool rightBench = false;
  TMatchStatusType status = msSet;
  std::int32_t toUsed = 0, toMax = 2, toRequested = 0;
  bool toEnabled = true;
  std::int32_t vcUsed = 0, vcMax = 2, vcRequested = 0;
  bool vcEnabled = true;
  std::int32_t subUsed = 0, subMax = 6, subRequested = 0;
  bool subEnabled = true;
  bool prepared = false;
  std::int32_t pendingTO = 0, pendingVC = 0, pendingSub = 0;
  TLook timeOut{true, false, kGreen};
  TLook challenge{true, false, kPurple};
  TLook subst{true, false, kBlue};
};

// Gives gtest the row's name when it prints a failing parameter.
void PrintTo(const TCounterCase& c, std::ostream* out) { *out << c.name; }

// Worked rows: TimeOutLeftInSet uses 1 of 2, so nothing changes. LastTimeOutUsed uses 2 of 2, so
// the button is disabled, selected and red. RequestedTimeOutCounts has 1 used plus 1 requested,
// which reaches the same limit. OneSubstitutionLeft uses 5 of 6, so the button stays enabled but
// turns selected and yellow. ChallengesOverMaximum uses 3 of 2 and expects purple rather than red.
// NegativeMaxima expects every counter treated as exhausted.
const TCounterCase kCounterCases[] = {
    {.name = "TimeOutLeftInSet", .toUsed = 1},
    {.name = "SameCountsInRally", .status = msRally, .toUsed = 1,
     .timeOut = {false, false, kGreen}},
    {.name = "LastTimeOutUsed", .toUsed = 2, .timeOut = {false, true, kRed}},
    {.name = "RequestedTimeOutCounts", .toUsed = 1, .toRequested = 1,
     .timeOut = {false, true, kRed}},
    {.name = "TimeOutsOffByServer", .toEnabled = false, .timeOut = {false, false, kGreen}},
    {.name = "PendingTimeOutAlsoBlocksChallenge", .pendingTO = 1,
     .timeOut = {false, false, kGreen}, .challenge = {false, false, kPurple}},
    {.name = "PendingChallenge", .pendingVC = 1, .challenge = {false, false, kPurple}},
    {.name = "LastChallengeUsed", .vcUsed = 2, .challenge = {false, true, kRed}},
    {.name = "ChallengesOverMaximum", .vcUsed = 3, .challenge = {false, true, kPurple}},
    {.name = "ChallengesOffByServer", .vcEnabled = false, .challenge = {false, false, kPurple}},
    {.name = "ChallengeOutsideSet", .status = msIntervalNoLineup,
     .timeOut = {false, false, kGreen}},
    {.name = "OneSubstitutionLeft", .subUsed = 5, .subst = {true, true, kYellow}},
    {.name = "OneLeftCountingRequested", .subUsed = 4, .subRequested = 1,
     .subst = {true, true, kYellow}},
    {.name = "NoSubstitutionLeft", .subUsed = 6, .subst = {false, true, kRed}},
    {.name = "PreparedOutsideSet", .status = msRally, .prepared = true,
     .timeOut = {false, false, kGreen}, .subst = {false, false, kBlue}},
    {.name = "PreparedInSet", .prepared = true},
    {.name = "TimeOutInGoldenSet", .status = msGoldenSet},
    {.name = "PreparedInGoldenSet", .status = msGoldenSet, .prepared = true},
    {.name = "RightBenchTimeOutLeftInSet", .rightBench = true, .toUsed = 1},
    {.name = "RightBenchLastTimeOutUsed", .rightBench = true, .toUsed = 2,
     .timeOut = {false, true, kRed}},
    {.name = "RightBenchLastChallengeUsed", .rightBench = true, .vcUsed = 2,
     .challenge = {false, true, kRed}},
    {.name = "RightBenchOneSubstitutionLeft", .rightBench = true, .subUsed = 5,
     .subst = {true, true, kYellow}},
    {.name = "RightBenchPreparedInSet", .rightBench = true, .prepared = true},
    {.name = "RightBenchOffByServer", .rightBench = true, .toEnabled = false,
     .vcEnabled = false, .subEnabled = false, .timeOut = {false, false, kGreen},
     .challenge = {false, false, kPurple}, .subst = {false, false, kBlue}},
    {.name = "PendingSubstitutions", .pendingSub = 3, .subst = {false, false, kBlue}},
    {.name = "SubstitutionsOffByServer", .subEnabled = false, .subst = {false, false, kBlue}},
    // Sums that would wrap round in 32 bits must still reach the maximum.
    {.name = "HugeCounters", .toUsed = kHuge, .toMax = kHuge, .toRequested = kHuge,
     .vcUsed = kHuge, .vcMax = kHuge, .vcRequested = kHuge, .subUsed = kHuge,
     .subMax = kHuge, .subRequested = kHuge, .timeOut = {false, true, kRed},
     .challenge = {false, true, kPurple}, .subst = {false, false, kBlue}},
    {.name = "NegativeMaxima", .toMax = -1, .vcMax = -1, .subMax = -1,
     .timeOut = {false, true, kRed}, .challenge = {false, true, kPurple},
     .subst = {false, false, kBlue}},
};

// Joins the base fixture with a TCounterCase parameter.
class BenchCounters : public BenchScouting, public ::testing::WithParamInterface<TCounterCase> {};

TEST_P(BenchCounters, HighlightAndEnableTheRequestButtons) {
  const TCounterCase& c = GetParam();
  MatchStatus = c.status;
  // Team_Position 1 makes MatchTeamDX the screen's own team, matching the own and other choice
  // below and in BenchRequests.
  Settings.Team_Position = c.rightBench ? 1 : 0;
  TMatchTeam& own = c.rightBench ? MatchTeamDX : MatchTeamSX;
  // The other bench has used everything up and may ask for nothing: a read of its record
  // where the own one is meant changes the buttons.
  TMatchTeam& other = c.rightBench ? MatchTeamSX : MatchTeamDX;
  // Every kind of the other team is used up and disabled. If its numbers leaked into the own
  // buttons, most rows would fail.
  other.TimeOut_used = other.TimeOut_max = 2;
  other.Challenge_used = other.Challenge_max = 2;
  other.Substitution_used = other.Substitution_max = 6;
  other.TO_Enabled = other.VC_Enabled = other.SUB_Enabled = false;
  // The other team has a prepared substitution exactly when the own team has none, so reading the
  // wrong team's list would flip the prepared look.
  if (!c.prepared) other.addrequestSubstitution(Sub("9", "1"));
  own.TimeOut_used = c.toUsed;
  own.TimeOut_max = c.toMax;
  own.TimeOut_requested = c.toRequested;
  own.TO_Enabled = c.toEnabled;
  own.Challenge_used = c.vcUsed;
  own.Challenge_max = c.vcMax;
  own.Challenge_requested = c.vcRequested;
  own.VC_Enabled = c.vcEnabled;
  own.Substitution_used = c.subUsed;
  own.Substitution_max = c.subMax;
  own.Substitution_requested = c.subRequested;
  own.SUB_Enabled = c.subEnabled;
  if (c.prepared) own.addrequestSubstitution(Sub("7", "3"));
  // The pending counters are global, not per team, so they are written once whichever bench is in
  // use.
  PendingTORequest = c.pendingTO;
  PendingVCRequest = c.pendingVC;
  PendingSubRequest = c.pendingSub;

  Screen->UpdateUI();

  // Each expectation carries the button's object name, so a failing row shows which of the three
  // buttons differs.
  auto expect = [](const TFMXXiButton* button, const TLook& look) {
    EXPECT_EQ(button->isEnabled(), look.enabled) << button->objectName().toStdString();
    EXPECT_EQ(button->Selected(), look.selected) << button->objectName().toStdString();
    EXPECT_EQ(button->ColorSelected(), look.selectedColour) << button->objectName().toStdString();
  };
  expect(Screen->BtTimeOut, c.timeOut);
  expect(Screen->BtChallenge, c.challenge);
  expect(Screen->BtSubst, c.subst);
  EXPECT_TRUE(Sent().empty()) << "an update never sends a request by itself";
}

// One test instance for each row of kCounterCases.
INSTANTIATE_TEST_SUITE_P(BenchScouting, BenchCounters, ::testing::ValuesIn(kCounterCases),
                         TCaseName());

// Pending counts feed each cell's ProgressUpgrade, and each kind of cell has its own colour. For
// substitutions, ProgressUpgrade takes the pending count as given, so 4 with 2 used reads as "2
// pending" in the accessible name.
TEST_F(BenchScouting, PendingRequestsShowInTheCells) {
  MatchTeamSX.Substitution_used = 2;
  MatchTeamSX.Substitution_recap = "7-3;8-4";
  PendingTORequest = 1;
  PendingVCRequest = 1;
  PendingSubRequest = 4;
  Screen->UpdateUI();
  EXPECT_EQ(Screen->CellsSubst->Progress(), 2);
  EXPECT_EQ(Screen->CellsSubst->TestoCelle(), "7-3;8-4");
  EXPECT_EQ(Screen->CellsSubst->ProgressUpgrade(), 4);
  EXPECT_EQ(Screen->CellsSubst->ColorUpgrade(), 0xFFF9967Du);
  EXPECT_EQ(Screen->CellTimeout->ProgressUpgrade(), 1);
  EXPECT_EQ(Screen->CellTimeout->ColorUpgrade(), kSilver);
  EXPECT_EQ(Screen->CellChallenge->ProgressUpgrade(), 1);
  EXPECT_EQ(Screen->CellChallenge->ColorUpgrade(), kSilver);
  // While a time-out is pending, its cell is disabled.
  EXPECT_FALSE(Screen->CellTimeout->isEnabled());
  EXPECT_EQ(Screen->CellsSubst->accessibleName(), "2 of 6, 2 pending");

  // Once all three pending counters return to zero, no cell shows an upgrade and each is enabled
  // again.
  PendingTORequest = 0;
  PendingVCRequest = 0;
  PendingSubRequest = 0;
  Screen->UpdateUI();
  for (const TOVGridRect* cells :
       {Screen->CellsSubst, Screen->CellTimeout, Screen->CellChallenge}) {
    EXPECT_EQ(cells->ProgressUpgrade(), 0);
    EXPECT_TRUE(cells->isEnabled());
  }
}

// The counts contradict each other: 3 used out of 2, and a negative number of challenges used.
// Both are logged with their values, and the default maximum 2 and requested 0 appear in the
// messages. The recap holds an empty item and a blank one, and only the two filled items count.
// The test calls TimerResizeTimer directly instead of waiting for the timer.
TEST_F(BenchScouting, ImpossibleCountsFromTheServerAreLoggedAndDrawnSafely) {
  MatchTeamSX.TimeOut_used = 3;
  MatchTeamSX.TimeOut_max = 2;
  MatchTeamSX.Challenge_used = -4;
  MatchTeamSX.Substitution_recap = "7-3;;8-4; ";
  PendingSubRequest = kHuge;
  PendingVCRequest = -1;
  Screen->TimerResizeTimer();  // the first update, which shows the screen's content
  EXPECT_TRUE(Log.Contains("Inconsistent time-out counters: used 3, max 2, requested 0"));
  EXPECT_TRUE(Log.Contains("Inconsistent video challenge counters: used -4, max 2, requested 0"));
  EXPECT_EQ(Screen->CellsSubst->Progress(), 2) << "empty items are no substitutions";
  EXPECT_EQ(Screen->CellsSubst->TestoCelle(), "7-3;8-4") << "each text in its filled cell";
  EXPECT_EQ(Screen->CellsSubst->ProgressUpgrade(), kHuge);
  EXPECT_EQ(Screen->CellChallenge->ProgressUpgrade(), 0) << "a negative pending count is none";
  // A negative used count does not block challenges, while the huge pending substitution count and
  // the used-above-maximum time-outs disable their buttons.
  EXPECT_TRUE(Screen->BtChallenge->isEnabled());
  EXPECT_FALSE(Screen->BtSubst->isEnabled());
  EXPECT_FALSE(Screen->BtTimeOut->isEnabled());
  // The cells paint whatever the counts are.
  EXPECT_FALSE(GrabWidget(*Screen, "bench-impossible-counts").isNull());
}

// --- what the match status shows -------------------------------------------------------------

struct TStatusCase {
  const char* name;
  TMatchStatusType status;
  bool lineupEnabled;
  bool lineUpShown;
  bool challengeInProgress;
  bool lineupButtonEnabled;
};

void PrintTo(const TStatusCase& c, std::ostream* out) { *out << c.name; }

// In msInterval the lineup area shows, and its button follows Lineup_Enabled. Before the match the
// area shows with the button disabled. Every running status shows the match area instead.
// msVideoChallenge hides the three request bands behind the in-progress area.
const TStatusCase kStatusCases[] = {
    {"NotStarted", msNotStarted, true, true, false, false},
    {"IntervalWithLineUp", msInterval, true, true, false, true},
    {"IntervalWithoutLineUp", msInterval, false, true, false, false},
    {"IntervalBeforeTheMatch", msIntervalPreMatch, false, true, false, true},
    {"Set", msSet, true, false, false, false},
    {"Rally", msRally, true, false, false, false},
    {"IntervalNoLineup", msIntervalNoLineup, true, false, false, false},
    {"GoldenSet", msGoldenSet, true, false, false, false},
    {"VideoChallenge", msVideoChallenge, true, false, true, false},
};

class BenchStatus : public BenchScouting, public ::testing::WithParamInterface<TStatusCase> {};

TEST_P(BenchStatus, ShowsTheAreasOfTheStatus) {
  const TStatusCase& c = GetParam();
  MatchStatus = c.status;
  MatchTeamSX.Lineup_Enabled = c.lineupEnabled;
  Screen->UpdateUI();
  EXPECT_EQ(Shown(Screen->RectLineUp), c.lineUpShown);
  EXPECT_EQ(Shown(Screen->RectMatchInCorso), !c.lineUpShown);
  // The activity indicator is hidden after an update in every status.
  EXPECT_FALSE(Shown(Screen->AniIndicator1));
  EXPECT_EQ(Shown(Screen->RectChallengeInProgress), c.challengeInProgress);
  for (const QWidget* band : {Screen->RectSubst, Screen->RectTimeout, Screen->RectChallenge}) {
    EXPECT_EQ(Shown(band), !c.challengeInProgress);
  }
  EXPECT_EQ(Screen->BtLineup->isEnabled(), c.lineupButtonEnabled);
  // A change of status alone calls nothing on the host. Match end is tested on its own below.
  EXPECT_TRUE(Host.Calls.empty());
}

INSTANTIATE_TEST_SUITE_P(BenchScouting, BenchStatus, ::testing::ValuesIn(kStatusCases),
                         TCaseName());

// ChallengeCaption replaces the challenge wording in both the in-progress label, with "in
// progress" on a second line, and the button text.
TEST_F(BenchScouting, VideoCheckInProgressNamesTheChallenge) {
  ChallengeCaption = "VIDEO CHECK";
  MatchStatus = msVideoChallenge;
  Screen->UpdateUI();
  EXPECT_EQ(Screen->LblVC->text(), "VIDEO CHECK\nin progress");
  EXPECT_EQ(Screen->BtChallenge->Text(), "VIDEO CHECK");
}

// setInCorso is the current set as text, and the table gives the expected visibility of the
// starting-six button.
struct TStartingSixCase {
  const char* name;
  const char* setInCorso;
  bool enabled;
  bool shown;
};

void PrintTo(const TStartingSixCase& c, std::ostream* out) { *out << c.name; }

// An empty set, set 1 and a non-numeric text show the button. Set 2 and a number too long for an
// integer hide it, and so does a disabled feature.
const TStartingSixCase kStartingSixCases[] = {
    {"NoSetYet", "", true, true},
    {"FirstSet", "1", true, true},
    {"SecondSet", "2", true, false},
    {"NotANumber", "first", true, true},
    {"TooManyDigits", "99999999999999999999999", true, false},
    {"NotEnabled", "1", false, false},
};

class BenchStartingSix : public BenchScouting,
                         public ::testing::WithParamInterface<TStartingSixCase> {};

TEST_P(BenchStartingSix, ButtonOnlyBeforeTheSecondSet) {
  MatchStatus = msNotStarted;
  Settings.SetInCorso = GetParam().setInCorso;
  Settings.StartingSix_Enabled = GetParam().enabled;
  Screen->UpdateUI();
  EXPECT_EQ(Shown(Screen->BtStartingSix), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(BenchScouting, BenchStartingSix, ::testing::ValuesIn(kStartingSixCases),
                         TCaseName());

// Steps in order: with no players the button is disabled. With a player and a blank six it is
// enabled and not yet marked as sent. A six in text marks it sent. An empty text still counts as
// sent once StartingSixAcked is set. Last, the two clicks reach the host in click order.
TEST_F(BenchScouting, StartingSixNeedsPlayersAndTellsWhenItWasSent) {
  MatchStatus = msNotStarted;
  Settings.StartingSix_Enabled = true;
  Screen->UpdateUI();
  EXPECT_FALSE(Screen->BtStartingSix->isEnabled()) << "no players yet";
  EXPECT_FALSE(Shown(Screen->RectStartingSIxAlreadySent));

  MatchTeamSX.addPlayer(Player("7", 0));
  MatchTeamSX.StartingSix = "  ";
  Screen->UpdateUI();
  EXPECT_TRUE(Screen->BtStartingSix->isEnabled());
  EXPECT_FALSE(Shown(Screen->RectStartingSIxAlreadySent)) << "blanks are no six";

  MatchTeamSX.StartingSix = "7,3,5,9,11,1";
  Screen->UpdateUI();
  EXPECT_TRUE(Shown(Screen->RectStartingSIxAlreadySent));

  MatchTeamSX.StartingSix.clear();
  StartingSixAcked = true;
  Screen->UpdateUI();
  EXPECT_TRUE(Shown(Screen->RectStartingSIxAlreadySent));

  Screen->BtStartingSixClick();
  Screen->BtLineupClick();
  EXPECT_EQ(Host.Calls, (std::vector<std::string>{"StartStartingSix", "StartLineUp"}));
}

// At match end, one update asks the host for the end screen. The waiting substitution flag and the
// prepared list stay as they were, nothing is sent, and the match area stays hidden.
TEST_F(BenchScouting, MatchEndAsksForTheEndScreenAndChangesNothingElse) {
  MatchStatus = msMatchEnd;
  SubRequestWaiting = true;
  MatchTeamSX.addrequestSubstitution(Sub("7", "3"));
  Screen->UpdateUI();
  EXPECT_EQ(Host.Calls, std::vector<std::string>{"StartEndMatch"});
  EXPECT_TRUE(SubRequestWaiting);
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(Shown(Screen->RectMatchInCorso));
  EXPECT_FALSE(Shown(Screen->LblSubstDOne));
  EXPECT_TRUE(Log.Contains("StartEnd Match...."));
}

// init starts TimerResize with the layout hidden and the activity indicator showing. The first
// tick stops the timer and swaps them, showing the match area.
TEST_F(BenchScouting, FirstTickShowsTheDrawnScreen) {
  Screen->init();
  EXPECT_TRUE(Screen->TimerResize.isActive());
  EXPECT_FALSE(Shown(Screen->BgLayout));
  EXPECT_TRUE(Shown(Screen->AniIndicator1));
  Fire(Screen->TimerResize);
  EXPECT_FALSE(Screen->TimerResize.isActive());
  EXPECT_TRUE(Shown(Screen->BgLayout));
  EXPECT_TRUE(Shown(Screen->RectMatchInCorso));
  EXPECT_FALSE(Shown(Screen->AniIndicator1));
}

// --- time-out and video challenge -------------------------------------------------------------

TEST_F(BenchScouting, TimeOutIsConfirmedSentAndBlockedUntilItsStatus) {
  // One of two time-outs is used, so the button is still enabled before the click.
  MatchTeamSX.TimeOut_used = 1;
  Screen->UpdateUI();
  ASSERT_TRUE(Screen->BtTimeOut->isEnabled());

  // The click only opens the confirmation panel over the dimmed layer and sets SendingTimeOut.
  Screen->BtTimeOut->Click();
  EXPECT_TRUE(Shown(Screen->RectService));
  EXPECT_TRUE(Shown(Screen->RectSemiTrasp));
  EXPECT_EQ(Screen->LblInt->text(), "TIME OUT");
  EXPECT_TRUE(Screen->SendingTimeOut);
  EXPECT_TRUE(Sent().empty()) << "nothing leaves before Confirm";

  // Confirm sends one line, sets PendingTORequest to 1, clears SendingTimeOut and asks the host
  // for a confirmation frame.
  Screen->BtCOnfirm->Click();
  EXPECT_FALSE(Shown(Screen->RectService));
  EXPECT_EQ(Sent(), std::vector<std::string>{Wire({"7", "3", "REQ_TO", "2", ""})});
  EXPECT_EQ(PendingTORequest, 1);
  EXPECT_FALSE(Screen->SendingTimeOut);
  EXPECT_EQ(Host.Calls, std::vector<std::string>{"ShowConfirmationFrame REQ_TO 4000"});
  EXPECT_FALSE(Screen->BtTimeOut->isEnabled()) << "no second request before any answer";

  // An acknowledgement leaves the request pending, so both time-out and challenge stay blocked.
  // The cell draws the pending one after the used one.
  Service.elaboraComandoRV(Line({"3", "7", "ACK_TO", ""}));
  Screen->UpdateUI();
  EXPECT_FALSE(Screen->BtTimeOut->isEnabled());
  EXPECT_FALSE(Screen->BtChallenge->isEnabled());
  EXPECT_EQ(Screen->CellTimeout->ProgressUpgrade(), 2) << "the pending one below the used one";

  // The status line clears PendingTORequest, and its values become the drawn counts.
  Service.elaboraComandoRV(Line({"3", "1", "SET_TO_STATUS", "1", "3"}));
  Screen->UpdateUI();
  EXPECT_EQ(PendingTORequest, 0);
  EXPECT_TRUE(Screen->BtTimeOut->isEnabled()) << "one of three used";
  EXPECT_TRUE(Screen->BtChallenge->isEnabled());
  EXPECT_EQ(Screen->CellTimeout->Progress(), 1);
}

// Abort closes both panels and logs, without sending anything or marking anything pending.
TEST_F(BenchScouting, CancelSendsNothing) {
  Screen->UpdateUI();
  Screen->BtTimeOut->Click();
  Screen->BtAbort->Click();
  EXPECT_FALSE(Shown(Screen->RectService));
  EXPECT_FALSE(Shown(Screen->RectSemiTrasp));
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(PendingTORequest, 0);
  EXPECT_TRUE(Log.Contains("Abort Request"));
}

// An open confirmation is withdrawn by an update once its request can no longer be made. Here that
// happens first through a status change, then through the server disabling challenges, and each
// withdrawal clears its Sending flag.
TEST_F(BenchScouting, OpenConfirmationIsWithdrawnWhenItsRequestIsNoLongerPossible) {
  Screen->UpdateUI();
  Screen->BtTimeOut->Click();
  MatchStatus = msRally;
  Screen->UpdateUI();
  EXPECT_FALSE(Shown(Screen->RectService));
  EXPECT_FALSE(Shown(Screen->RectSemiTrasp));
  EXPECT_FALSE(Screen->SendingTimeOut);
  EXPECT_TRUE(Log.Contains("The bench was sending a TimeOut Disable the Confirmation..."));

  Screen->BtChallenge->Click();
  EXPECT_TRUE(Screen->SendingChallenge);
  MatchTeamSX.VC_Enabled = false;
  Screen->UpdateUI();
  EXPECT_FALSE(Shown(Screen->RectService));
  EXPECT_FALSE(Screen->SendingChallenge);
}

// After a cancelled time-out, the substitution panel is open (StatusToConfirm 2). Disabling
// time-outs must not close it because of a leftover time-out flag.
TEST_F(BenchScouting, LeftoverFlagOfACancelledPanelDoesNotCloseAnotherRequestsPanel) {
  MatchTeamSX.addPlayer(Player("7", 0));
  MatchTeamSX.addPlayer(Player("3", 1));
  MatchTeamSX.addrequestSubstitution(Sub("7", "3"));
  Screen->UpdateUI();
  Screen->BtTimeOut->Click();
  Screen->BtAbort->Click();
  Screen->BtSubst->Click();
  ASSERT_TRUE(Shown(Screen->RectService));
  ASSERT_EQ(Screen->StatusToConfirm, 2);

  MatchTeamSX.TO_Enabled = false;
  Screen->UpdateUI();
  EXPECT_TRUE(Shown(Screen->RectService)) << "the substitution panel stays";
  EXPECT_FALSE(Screen->SendingTimeOut);

  // In a rally the prepared list may not be sent, so this update closes the panel. The Confirm
  // click that follows then sends nothing.
  MatchStatus = msRally;  // a prepared list is sent only in a set
  Screen->UpdateUI();
  EXPECT_FALSE(Shown(Screen->RectService));
  Screen->BtCOnfirm->Click();
  EXPECT_TRUE(Sent().empty());
}

// With a reason list present, Confirm sends the request, marks it pending and opens the reason
// screen on Window. The host is not asked for a frame here.
TEST_F(BenchScouting, ChallengeGoesOutPendingAndOpensTheReasons) {
  VCReasons = {"1 ANTENNA", "2 NET TOUCH"};
  Screen->UpdateUI();
  Screen->BtChallenge->Click();
  EXPECT_EQ(Screen->LblInt->text(), "CHALLENGE");
  EXPECT_EQ(Screen->StatusToConfirm, 1);
  Screen->BtCOnfirm->Click();
  EXPECT_EQ(PendingVCRequest, 1);
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_NE(Sent()[0].find("\tREQ_VC\t"), std::string::npos);
  EXPECT_TRUE(Window.Called("StartChallengeType"));
  EXPECT_TRUE(Host.Calls.empty()) << "the reason screen shows the frame";
}


// --- requests of either bench ------------------------------------------------------------------

struct TSideCase {
  // teamPosition picks the bench. client is set as the connection's client type and is expected as
  // the first wire field. ownIsLeftTeam picks which record is the own one.
  const char* name;
  std::int32_t teamPosition;
  const char* client;
  bool ownIsLeftTeam;
};

void PrintTo(const TSideCase& c, std::ostream* out) { *out << c.name; }

const TSideCase kSideCases[] = {
    {"LeftBench", 0, "7", true},
    {"RightBench", 1, "8", false},
};

class BenchRequests : public BenchScouting, public ::testing::WithParamInterface<TSideCase> {
protected:
  // Runs after the base SetUp, so the screen already exists. The new position and client type take
  // effect at the test's UpdateUI.
  void SetUp() override {
    BenchScouting::SetUp();
    Settings.Team_Position = GetParam().teamPosition;
    Service.IdRVBenchConnection1->SetClientType(GetParam().client);
  }
  static TMatchTeam& Own() { return GetParam().ownIsLeftTeam ? MatchTeamSX : MatchTeamDX; }
  static TMatchTeam& Other() { return GetParam().ownIsLeftTeam ? MatchTeamDX : MatchTeamSX; }
};

// The other team gets different counts, 4 substitutions used, so a request that carried its
// numbers would show up in the fields.
TEST_P(BenchRequests, CarryTheOwnTeamsCounts) {
  const std::string client = GetParam().client;
  // The fourth field follows the own counts: 1 time-out used gives 2, 2 substitutions used plus
  // one prepared gives 3, and 1 challenge used gives ",2".
  Own().TimeOut_used = 1;
  Own().Challenge_used = 1;
  Own().VC_Enabled = true;
  Own().Substitution_used = 2;
  Own().addrequestSubstitution(Sub("8", "3"));
  Other().Substitution_used = 4;
  Other().VC_Enabled = true;
  Screen->UpdateUI();

  Screen->BtTimeOut->Click();
  Screen->BtCOnfirm->Click();
  // Without this, the pending time-out would also block the challenge button, as
  // PendingTimeOutAlsoBlocksChallenge shows, and the third request would never go out.
  PendingTORequest = 0;  // as the status of the time-out leaves it
  Screen->UpdateUI();
  Screen->BtSubst->Click();
  Screen->BtCOnfirm->Click();
  Screen->BtChallenge->Click();
  Screen->BtCOnfirm->Click();

  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0], Wire({client, "3", "REQ_TO", "2", ""}));
  EXPECT_EQ(sent[1], Wire({client, "3", "REQ_SUB", "3", "S;8;3;\v"}));
  EXPECT_NE(sent[2].find("\tREQ_VC\t"), std::string::npos);
  EXPECT_NE(sent[2].find(",2\t"), std::string::npos) << sent[2];
}

// Runs the request test once for each bench.
INSTANTIATE_TEST_SUITE_P(BenchScouting, BenchRequests, ::testing::ValuesIn(kSideCases),
                         TCaseName());

// --- a challenge without reasons ----------------------------------------------------------------

struct TNoReasonCase {
  const char* name;
  const char* reasons;  // null: the server sent no list
};

void PrintTo(const TNoReasonCase& c, std::ostream* out) { *out << c.name; }

// Each row leaves no usable reason: no list, an empty one, separators only, or a blank only. All
// are expected to behave alike.
const TNoReasonCase kNoReasonCases[] = {
    {"NoList", nullptr},
    {"EmptyList", ""},
    {"OnlySemicolons", ";;"},
    {"OnlyBlanks", " "},
};

class ChallengeWithoutReasons : public BenchScouting,
                                public ::testing::WithParamInterface<TNoReasonCase> {};

TEST_P(ChallengeWithoutReasons, GoesOutOnceWithItsFrameAndNoReasonScreen) {
  // The list is fed as a server line only when the row has one. Otherwise the fixture's state is
  // used as it stands.
  if (GetParam().reasons) {
    Service.elaboraComandoRV(Line({"3", "7", "SET_VC_REASONS", GetParam().reasons, ""}));
  }
  Screen->UpdateUI();
  Screen->BtChallenge->Click();
  Screen->BtCOnfirm->Click();
  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].find("\tREQ_VC\t"), std::string::npos);
  // The first challenge carries the count 1 followed by an empty reason field.
  EXPECT_TRUE(sent[0].ends_with(",1\t\t")) << "the first challenge, no reason: " << sent[0];
  EXPECT_FALSE(Window.Called("StartChallengeType"));
  // Without a reason screen, the host shows the confirmation frame itself, exactly once.
  EXPECT_EQ(Host.Calls, std::vector<std::string>{"ShowConfirmationFrame REQ_VC 4000"});
  EXPECT_EQ(PendingVCRequest, 1);
}

INSTANTIATE_TEST_SUITE_P(BenchScouting, ChallengeWithoutReasons,
                         ::testing::ValuesIn(kNoReasonCases), TCaseName());

// --- cells ----------------------------------------------------------------------------------------

TEST_F(BenchScouting, PendingSecondRequestsAreDrawnBelowTheUsedOnes) {
  MatchTeamSX.TimeOut_used = 1;
  MatchTeamSX.Challenge_used = 1;
  PendingTORequest = 1;
  PendingVCRequest = 1;
  // Showing the screen and running the first tick gives the cells their real size before they are
  // grabbed.
  Screen->show();
  Screen->TimerResizeTimer();
  for (TOVGridRect* cells : {Screen->CellTimeout, Screen->CellChallenge}) {
    EXPECT_EQ(cells->ProgressUpgrade(), 2) << cells->objectName().toStdString();
    EXPECT_EQ(cells->accessibleName(), "1 of 2, 1 pending") << cells->objectName().toStdString();
    const QImage image = GrabWidget(*cells, cells->objectName());
    // The image minus two border rows splits into two cells, and each is sampled at its vertical
    // middle. For example, a height of 42 gives cells of 20 and sample rows 11 and 31.
    const int cell = (image.height() - 2) / 2;
    EXPECT_NE(image.pixel(6, 1 + cell / 2), kSilver) << "the used cell";
    EXPECT_EQ(image.pixel(6, 1 + cell + cell / 2), kSilver) << "the pending cell below it";
  }
}

// Maxima sent by the server and the cell counts expected. log, when set, is a message that must
// appear.
struct TMaximaCase {
  const char* name;
  std::int32_t timeOutMax, challengeMax, substitutionMax;
  int timeOutCells, challengeCells, substitutionCells;
  const char* log;
};

void PrintTo(const TMaximaCase& c, std::ostream* out) { *out << c.name; }

// Cell counts follow the maxima up to 12 and drop to 0 for zero or negative values. Only the
// time-out overflow message is checked: a maximum of 20 gives 12 cells and the log line.
const TMaximaCase kMaximaCases[] = {
    {"Usual", 2, 2, 6, 2, 2, 6, nullptr},
    {"OtherRules", 3, 1, 12, 3, 1, 12, nullptr},
    {"BeyondTheBound", 20, 13, 99, 12, 12, 12, "The time-out maximum 20 exceeds the 12 cells drawn"},
    {"Negative", -1, 0, -5, 0, 0, 0, nullptr},
};

class BenchCells : public BenchScouting, public ::testing::WithParamInterface<TMaximaCase> {};

TEST_P(BenchCells, FollowTheServersMaxima) {
  const TMaximaCase& c = GetParam();
  MatchTeamSX.TimeOut_max = c.timeOutMax;
  MatchTeamSX.Challenge_max = c.challengeMax;
  MatchTeamSX.Substitution_max = c.substitutionMax;
  Screen->UpdateUI();
  EXPECT_EQ(Screen->CellTimeout->Max(), c.timeOutCells);
  EXPECT_EQ(Screen->CellChallenge->Max(), c.challengeCells);
  EXPECT_EQ(Screen->CellsSubst->Max(), c.substitutionCells);
  if (c.log) {
    EXPECT_TRUE(Log.Contains(c.log));
  }
}

INSTANTIATE_TEST_SUITE_P(BenchScouting, BenchCells, ::testing::ValuesIn(kMaximaCases),
                         TCaseName());

// --- texts ------------------------------------------------------------------------------------------

TEST_F(BenchScouting, ChallengeTextsInItalian) {
  ActivateLanguage(TLanguage::Italian);
  Screen->LoadStrings();
  MatchStatus = msVideoChallenge;
  Screen->UpdateUI();
  const QString inProgress = Screen->LblVC->text();
  const QString clear = Screen->BtReset->accessibleName();
  const std::string canceled = Translate("Challenge Canceled");
  ActivateLanguage(TLanguage::English);
  EXPECT_EQ(inProgress, "CHALLENGE\nin corso");
  EXPECT_EQ(clear, "Cancella");
  EXPECT_EQ(canceled, "Challenge annullata");
}

// Two of the six players on court are foreign, which shows the rule area. A minimum of 0 turns the
// rule off, and both the area and its text must go.
TEST_F(BenchScouting, ForeignCounterLeavesWhenTheRuleEnds) {
  Settings.MinNationalWithoutLibero = 4;
  Settings.MinNationalWithLiberoNational = 3;
  for (int position = 1; position <= 6; ++position) {
    MatchTeamSX.addPlayer(Player(std::to_string(position).c_str(), position, position <= 2));
  }
  Screen->UpdateUI();
  ASSERT_TRUE(Shown(Screen->RectRule));
  Settings.MinNationalWithoutLibero = 0;
  Screen->UpdateUI();
  EXPECT_FALSE(Shown(Screen->RectRule));
  EXPECT_FALSE(Shown(Screen->lblTextForeignCount));
}

// --- taps that land where a panel was -----------------------------------------------------------

class BenchTaps : public BenchScouting {
protected:
  void SetUp() override {
    BenchScouting::SetUp();
    Screen->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Screen.get()));
    Screen->TimerResizeTimer();
  }
  void TearDown() override {
    // TTapGuard is a process-wide instance. Resetting it keeps the tap state of one test out of
    // the next.
    TTapGuard::Instance().Reset();
    BenchScouting::TearDown();
  }
  // A finger at the control's centre, through the shown window, even where it is hidden now.
  void TapAt(const QWidget* control) {
    // The control's centre is mapped into screen coordinates, so the click lands on whatever now
    // lies at that spot, even when the control itself is hidden.
    QTest::mouseClick(Screen->windowHandle(), Qt::LeftButton, {},
                      control->mapTo(Screen.get(), control->rect().center()));
  }
};

// The first tap opens the time-out confirmation.
TEST_F(BenchTaps, PanelWithdrawnUnderTheFingerOpensNothingBelowIt) {
  TapAt(Screen->BtTimeOut);
  ASSERT_TRUE(Shown(Screen->RectService));
  MatchStatus = msRally;  // the status line withdraws the panel just before the tap
  Screen->UpdateUI();
  ASSERT_FALSE(Shown(Screen->RectService));
  // The second tap lands where Confirm was, and the tap is expected to open nothing there.
  TapAt(Screen->BtCOnfirm);
  EXPECT_TRUE(Host.Calls.empty()) << "SUBST lies under Confirm";
  EXPECT_TRUE(Sent().empty());
}

// --- substitutions -----------------------------------------------------------------------------

class BenchSubstitutions : public BenchScouting {
protected:
  // Eight players: numbers 1 to 6 on court in positions 1 to 6, and numbers 7 and 8 on the bench.
  // The foreign rule asks for 4 nationals.
  void SetUp() override {
    BenchScouting::SetUp();
    // Two foreign players on court; one foreign player on the bench.
    for (const TMatchPlayer& player :
         {Player("1", 1, true), Player("2", 2, true), Player("3", 3), Player("4", 4),
          Player("5", 5), Player("6", 6), Player("7", 0, true), Player("8", 0)}) {
      MatchTeamSX.addPlayer(player);
    }
    MatchTeamSX.SestettoInCampo = "1,2,3,4,5,6";
    Settings.MinNationalWithoutLibero = 4;
    Settings.MinNationalWithLiberoNational = 3;
  }
};

// With nothing prepared, the button reads PREPARE, Reset is hidden, and the click asks the host
// for the substitution entry instead of opening a confirmation.
TEST_F(BenchSubstitutions, WithoutPreparedOnesTheButtonOpensTheEntry) {
  Screen->UpdateUI();
  EXPECT_EQ(Screen->LblPrepare->text(), "PREPARE");
  EXPECT_FALSE(Shown(Screen->BtReset));
  Screen->BtSubst->Click();
  EXPECT_EQ(Host.Calls, std::vector<std::string>{"StartSubstitutions"});
  EXPECT_FALSE(Shown(Screen->RectService));
}

// The summary lists the pairs in the order they were added. The sent line has the count 2 and the
// two pairs in that same order.
TEST_F(BenchSubstitutions, PreparedOnesAreConfirmedAndSent) {
  MatchTeamSX.addrequestSubstitution(Sub("8", "3"));
  MatchTeamSX.addrequestSubstitution(Sub("7", "1"));
  Screen->UpdateUI();
  EXPECT_EQ(Screen->LblSubstDOne->text(), "8-3, 7-1");
  EXPECT_EQ(Screen->LblPrepare->text(), "SEND");
  EXPECT_TRUE(Shown(Screen->BtReset));

  Screen->BtSubst->Click();
  ASSERT_TRUE(Shown(Screen->RectService));
  EXPECT_EQ(Screen->LblInt->text(), "SUBSTITUTION");
  EXPECT_EQ(Screen->RectService->y(), 300);
  Screen->BtCOnfirm->Click();
  EXPECT_EQ(Sent(), std::vector<std::string>{
                        Wire({"7", "3", "REQ_SUB", "2", "S;8;3;\vS;7;1;\v"})});
  EXPECT_EQ(Host.Calls, std::vector<std::string>{"ShowConfirmationFrame REQ_SUB 4000"});
}

// Player 7 entering for 3 leaves three foreign players among six and only 3 nationals, below 4.
// The refusal panel replaces the confirmation, and the prepared list is kept.
TEST_F(BenchSubstitutions, ForeignRuleRefusalKeepsThePreparedList) {
  MatchTeamSX.addrequestSubstitution(Sub("7", "3"));  // a third foreign player comes in
  Screen->UpdateUI();
  Screen->BtSubst->Click();
  EXPECT_TRUE(Shown(Screen->RectSubNotAllowed));
  EXPECT_TRUE(Shown(Screen->RectSemiTrasp));
  EXPECT_FALSE(Shown(Screen->RectService));
  EXPECT_EQ(MatchTeamSX.requestSubstitutionList.size(), 1u);
  EXPECT_EQ(Screen->BtOpensubs->Text(), "Apri Sostituzioni");

  // The refusal's button closes both layers and asks the host for the substitution entry, without
  // sending.
  Screen->BtOpensubs->Click();
  EXPECT_FALSE(Shown(Screen->RectSubNotAllowed));
  EXPECT_FALSE(Shown(Screen->RectSemiTrasp));
  EXPECT_EQ(Host.Calls, std::vector<std::string>{"StartSubstitutions"});
  EXPECT_TRUE(Sent().empty());
}

// With a foreign libero on court the check counts him too, on the base of 7, as the counter
// does: three foreign players among the six and the libero keep a minimum of three.
TEST_F(BenchSubstitutions, ForeignLiberoCountsInTheCheckAsInTheCounter) {
  // The libero replaces the sixth player. The counter shows 3 foreign players on court: 1, 2 and
  // the libero. With player 7 in as well, four of the seven are foreign and three are national,
  // which meets the minimum of 3, so the confirmation opens.
  Settings.MinNationalWithoutLibero = 3;
  Settings.MinNationalWithLiberoNational = 3;
  TMatchPlayer libero = newPlayer("13");
  libero.foreign = true;
  MatchTeamSX.addLibero(libero);
  MatchTeamSX.PlayerList[5].SubsByLibero = true;
  MatchTeamSX.PlayerList[5].SubsByLiberoNumber = "13";
  MatchTeamSX.addrequestSubstitution(Sub("7", "3"));  // a third foreign player comes in
  Screen->UpdateUI();
  EXPECT_EQ(Screen->LblCountForeign->text(), "3");
  EXPECT_EQ(Screen->ShapeForeign->FillColor(), 0xFF800080u);
  Screen->BtSubst->Click();
  EXPECT_FALSE(Shown(Screen->RectSubNotAllowed));
  EXPECT_TRUE(Shown(Screen->RectService));
}

// The CLEAR_CACHE line empties the prepared list, and the next update withdraws the open
// confirmation.
TEST_F(BenchSubstitutions, ConfirmationLeavesWhenThePreparedListIsCleared) {
  MatchTeamSX.addrequestSubstitution(Sub("8", "3"));
  Screen->UpdateUI();
  Screen->BtSubst->Click();
  ASSERT_TRUE(Shown(Screen->RectService));
  Service.elaboraComandoRV(Line({"3", "7", "CLEAR_CACHE", "", ""}));
  Screen->UpdateUI();
  EXPECT_FALSE(Shown(Screen->RectService));
  EXPECT_FALSE(Shown(Screen->RectSemiTrasp));
  // Neither the confirmation nor the service sends an empty list.
  Screen->BtCOnfirmClick();
  Service.SendBenchCommand(bcSubstitution);
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(Log.Contains("Substitution request not sent: no substitution prepared"));
}

// The refusal panel survives an update with the same status and is withdrawn once the status
// changes.
TEST_F(BenchSubstitutions, ForeignRuleRefusalLeavesWhenTheStatusChanges) {
  MatchTeamSX.addrequestSubstitution(Sub("7", "3"));
  Screen->UpdateUI();
  Screen->BtSubst->Click();
  ASSERT_TRUE(Shown(Screen->RectSubNotAllowed));
  Screen->UpdateUI();
  EXPECT_TRUE(Shown(Screen->RectSubNotAllowed)) << "the same status keeps it";
  MatchStatus = msRally;
  Screen->UpdateUI();
  EXPECT_FALSE(Shown(Screen->RectSubNotAllowed));
  EXPECT_FALSE(Shown(Screen->RectSemiTrasp));
}

// Reset empties the prepared list, hides its summary and returns the label to PREPARE.
TEST_F(BenchSubstitutions, ClearEmptiesThePreparedList) {
  MatchTeamSX.addrequestSubstitution(Sub("8", "3"));
  Screen->UpdateUI();
  Screen->BtReset->Click();
  EXPECT_TRUE(MatchTeamSX.requestSubstitutionList.empty());
  EXPECT_FALSE(Shown(Screen->LblSubstDOne));
  EXPECT_EQ(Screen->LblPrepare->text(), "PREPARE");
  EXPECT_TRUE(Log.Contains("Clear Substitutions"));
}

// While substitutions are disabled, the waiting request stays queued and the flag stays set.
TEST_F(BenchSubstitutions, WaitingRequestLeavesOnceSubstitutionsAreEnabled) {
  MatchTeamSX.addrequestSubstitution(Sub("8", "3"));
  SubRequestWaiting = true;
  MatchTeamSX.SUB_Enabled = false;
  Screen->UpdateUI();
  EXPECT_TRUE(Sent().empty());
  EXPECT_TRUE(SubRequestWaiting);

  MatchTeamSX.SUB_Enabled = true;
  // Two updates after enabling still give exactly one line with the count 1 and one confirmation
  // frame, so a waiting request goes out only once.
  Screen->UpdateUI();
  Screen->UpdateUI();
  EXPECT_EQ(Sent(), std::vector<std::string>{Wire({"7", "3", "REQ_SUB", "1", "S;8;3;\v"})});
  EXPECT_FALSE(SubRequestWaiting);
  EXPECT_EQ(Host.Calls, std::vector<std::string>{"ShowConfirmationFrame REQ_SUB 4000"});
}

// A waiting request with nothing prepared is dropped quietly: the flag clears, and nothing is sent
// or shown.
TEST_F(BenchSubstitutions, WaitingRequestWithNothingPreparedIsDropped) {
  SubRequestWaiting = true;
  Screen->UpdateUI();
  EXPECT_TRUE(Sent().empty());
  EXPECT_FALSE(SubRequestWaiting);
  EXPECT_TRUE(Host.Calls.empty());
}

// A prepared pair naming a number not in the team list is logged with the pair.
TEST_F(BenchSubstitutions, PreparedPlayerWhoLeftTheListIsLogged) {
  MatchTeamSX.addrequestSubstitution(Sub("99", "3"));
  Screen->UpdateUI();
  EXPECT_TRUE(Log.Contains(
      "Prepared substitution 99-3 names a player who is not in the team list"));
}

// --- foreign-player counter ----------------------------------------------------------------

struct TForeignCase {
  // withoutLibero and withForeignLibero are the two minima. The first foreignOnCourt positions
  // hold foreign players, and liberoForeign marks the libero who replaces position 5. shown, count
  // and fill are the expected results.
  const char* name;
  std::int32_t withoutLibero;
  std::int32_t withForeignLibero;
  int foreignOnCourt;
  bool liberoForeign;
  bool prepared;
  bool shown;
  const char* count;
  QRgb fill;
};

void PrintTo(const TForeignCase& c, std::ostream* out) { *out << c.name; }

// With 2 foreign players, 4 nationals remain and the limit of 4 holds. With 3 foreign players only
// 3 remain, and the fill turns kRed. NoForeignPlayer and RuleInactive keep the area hidden but
// differ in the count text, "0" against empty. A prepared substitution hides the counter but keeps
// its count.
const TForeignCase kForeignCases[] = {
    {"RuleInactive", 0, 3, 2, false, false, false, "", 0xFF800080},
    {"WithinTheLimit", 4, 3, 2, false, false, true, "2", 0xFF800080},
    {"LimitBroken", 4, 3, 3, false, false, true, "3", kRed},
    // A foreign libero counts, and the base is then 7: 3 on court + libero leaves 3 nationals.
    {"ForeignLiberoWithinTheLimit", 4, 3, 3, true, false, true, "4", 0xFF800080},
    {"ForeignLiberoLimitBroken", 4, 4, 3, true, false, true, "4", kRed},
    {"NoForeignPlayer", 4, 3, 0, false, false, false, "0", 0xFF800080},
    {"PreparedSubstitutionsTakeItsPlace", 4, 3, 2, false, true, false, "2", 0xFF800080},
};

class BenchForeignCounter : public BenchScouting,
                            public ::testing::WithParamInterface<TForeignCase> {};

TEST_P(BenchForeignCounter, CountsForeignPlayersOnCourt) {
  const TForeignCase& c = GetParam();
  Settings.MinNationalWithoutLibero = c.withoutLibero;
  Settings.MinNationalWithLiberoNational = c.withForeignLibero;
  for (int position = 1; position <= 6; ++position) {
    TMatchPlayer player =
        Player(std::to_string(position).c_str(), position, position <= c.foreignOnCourt);
    // Position 5 is marked as replaced by libero 12, so the libero's foreign flag counts in place
    // of that player.
    if (position == 5) {
      player.SubsByLibero = true;
      player.SubsByLiberoNumber = "12";
    }
    MatchTeamSX.addPlayer(player);
  }
  TMatchPlayer libero = newPlayer("12");
  libero.foreign = c.liberoForeign;
  MatchTeamSX.addLibero(libero);
  // The prepared pair swaps two court players, which is enough to hide the counter.
  if (c.prepared) MatchTeamSX.addrequestSubstitution(Sub("5", "6"));

  Screen->UpdateUI();
  EXPECT_EQ(Shown(Screen->RectRule), c.shown);
  EXPECT_EQ(Shown(Screen->lblTextForeignCount), c.shown);
  EXPECT_EQ(Screen->LblCountForeign->text().toStdString(), c.count);
  EXPECT_EQ(Screen->ShapeForeign->FillColor(), c.fill);
}

INSTANTIATE_TEST_SUITE_P(BenchScouting, BenchForeignCounter, ::testing::ValuesIn(kForeignCases),
                         TCaseName());

// --- what a screen reader finds ----------------------------------------------------------------

TEST_F(BenchScouting, EveryButtonHasANameAndEveryComponentItsName) {
  Screen->UpdateUI();
  // Each button needs a non-empty accessible name, either its own or AccessibleCaption when the
  // accessible name is empty.
  for (const TFMXXiButton* button : Screen->findChildren<TFMXXiButton*>()) {
    const QString name =
        button->accessibleName().isEmpty() ? button->AccessibleCaption() : button->accessibleName();
    EXPECT_FALSE(name.isEmpty()) << button->objectName().toStdString();
  }
  // These object names must be found among the screen's children. TimerResize is a plain QObject
  // rather than a widget, which is why findChild looks for QObject.
  for (const char* name :
       {"RectMatchInCorso", "RectSubst", "RectTimeout", "RectChallenge", "BtSubst", "BtTimeOut",
        "BtChallenge", "CellsSubst", "CellTimeout", "CellChallenge", "LblSubstDOne", "LblPrepare",
        "BtReset", "RectRule", "ShapeForeign", "LblCountForeign", "lblTextForeignCount",
        "RectChallengeInProgress", "LblVC", "RectLineUp", "BtLineup", "BtStartingSix",
        "LblStartingsix", "RectStartingSIxAlreadySent", "AniIndicator1", "RectSemiTrasp",
        "RectService", "LblInt", "BtCOnfirm", "BtAbort", "RectSubNotAllowed", "Label2",
        "BtOpensubs", "TimerResize"}) {
    EXPECT_NE(Screen->findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
  }
  // With nothing used or pending, the cell's accessible name has no pending part.
  EXPECT_EQ(Screen->CellTimeout->accessibleName(), "0 of 2");
}

}  // namespace
