/*
 * Tests the request panel that the referee and press screen shows for bench requests. A
 * table-driven suite checks the time-out and challenge rows. Single tests cover substitutions, the
 * local switch, smaller fonts for long reasons, closing by a tap and the press-mode countdown.
 * RefereeLinesTest sends raw server lines through TFServiceForm::elaboraComandoRV before each
 * refresh. Every test sets fixture globals (BenchRequestSX/DX, Settings, NewRequestReceived,
 * PressMode) and then calls Screen->UpdateUI, which reads them; the expectations show that
 * UpdateUI consumes NewRequestReceived.
 */
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include "RefereeFixture.h"
#include "base/QueueUiThread.h"
#include "service/ServiceForm.h"
#include "service/ServiceTestSupport.h"
#include "court/TSubstList.h"
#include "shell/LabelStyle.h"
#include "shell/TClickLabel.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFillRect.h"

namespace referee_test {
namespace {

// What the request panel shows of the two benches' requests.
struct TPanelCase {
  // Becomes the gtest parameter name through the name generator at the instantiation, so each row
  // needs a unique name made only of letters and digits.
  const char* Name;
  // Copied into Settings.Loc_Campo_Invertito; in LocalSwitchMovesTheLeftBenchRight it sends the
  // left bench's time-out text to the right label.
  bool LocalSwitch;
  // Assigned to BenchRequestSX and BenchRequestDX, the requests of the left and right bench.
  TRVBenchRequest Left;
  TRVBenchRequest Right;
  // Whether RectSubst, RectTimeOut and RectChallenge are expected to be visible.
  bool SubstShown, TimeOutShown, ChallengeShown;
  // Expected label texts, checked only when the row they belong to is shown; an empty string means
  // a blank label.
  const char* TimeOutLeft;
  const char* TimeOutRight;
  const char* OrderLeft;
  const char* OrderRight;
  // When both reasons are non-empty the test also expects RectPrgSX to be shown and checks which
  // side is highlighted.
  const char* ReasonLeft;
  const char* ReasonRight;
};

// A request with only the time-out flag and its text set; every other field keeps its default
// value.
TRVBenchRequest TimeOut(const char* text) {
  TRVBenchRequest r;
  r.to_request = true;
  r.to_request_text = text;
  return r;
}

// The order goes into prg_vc_request and is shown as "1#" or "2#". The time is in milliseconds:
// the second challenge's label shows the gap from the first, so 350 gives "(350msec)" and 3400
// gives "(3sec)".
TRVBenchRequest Challenge(const char* reason, std::int32_t order, double time) {
  TRVBenchRequest r;
  r.vc_request = true;
  r.vc_request_text = reason;
  r.prg_vc_request = order;
  r.time_vc_request = time;
  return r;
}

// Base time for the challenge cases; the rows add millisecond offsets to it, and the expected
// labels depend only on those offsets.
constexpr double kT0 = 1'765'600'000'000.0;

// In the last row the left challenge has order 2 but is expected as "1#", because the right bench
// has a reason but no vc_request flag and so makes no challenge.
const TPanelCase kPanelCases[] = {
    {"LeftTimeOutOnly", false, TimeOut("HOME"), {}, false, true, false, "HOME", "", "", "", "", ""},
    {"BothTimeOuts", false, TimeOut("#1 HOME"), TimeOut("#2 GUEST"), false, true, false, "#1 HOME",
     "#2 GUEST", "", "", "", ""},
    {"LocalSwitchMovesTheLeftBenchRight", true, TimeOut("HOME"), {}, false, true, false, "", "HOME",
     "", "", "", ""},
    {"TwoChallenges350msApart", false, Challenge("IN/OUT", 1, kT0), Challenge("NET", 2, kT0 + 350),
     false, false, true, "", "", "1#", "2# (350msec)", "IN/OUT", "NET"},
    {"TwoChallenges3400msApartRightFirst", false, Challenge("NET", 2, kT0 + 3400),
     Challenge("IN/OUT", 1, kT0), false, false, true, "", "", "2# (3sec)", "1#", "NET", "IN/OUT"},
    {"ReasonWithoutAPendingChallengeIsNoChallenge", false, Challenge("IN/OUT", 2, kT0 + 350),
     [] {
       // A time-out that also carries a challenge reason with vc_request left false.
       TRVBenchRequest r;
       r.to_request = true;
       r.to_request_text = "GUEST";
       r.vc_request_text = "NET";
       return r;
     }(),
     false, true, true, "", "GUEST", "1#", "", "IN/OUT", ""},
};

class RequestPanelTest : public TRefereeScreenTest, public testing::WithParamInterface<TPanelCase> {};

// Sets the flags and both requests, raises NewRequestReceived and refreshes once; all expectations
// then read the widgets.
TEST_P(RequestPanelTest, ShowsEachRequestOnItsBenchSide) {
  const TPanelCase& c = GetParam();
  Settings.Loc_Campo_Invertito = c.LocalSwitch;
  BenchRequestSX = c.Left;
  BenchRequestDX = c.Right;
  NewRequestReceived = true;
  Screen->UpdateUI();

  // The tap area and the shadow come with every open panel, whatever rows are shown.
  EXPECT_TRUE(Screen->RequestPanelShown());
  EXPECT_FALSE(Screen->RectTap->isHidden());
  EXPECT_FALSE(Screen->PanShadow->isHidden());
  EXPECT_EQ(!Screen->RectSubst->isHidden(), c.SubstShown);
  EXPECT_EQ(!Screen->RectTimeOut->isHidden(), c.TimeOutShown);
  EXPECT_EQ(!Screen->RectChallenge->isHidden(), c.ChallengeShown);
  if (c.TimeOutShown) {
    EXPECT_EQ(Screen->LblTimeOutSX->text(), c.TimeOutLeft);
    EXPECT_EQ(Screen->LblTimeOutDX->text(), c.TimeOutRight);
  }
  if (c.ChallengeShown) {
    EXPECT_EQ(Screen->LblPrgSX->text(), c.OrderLeft);
    EXPECT_EQ(Screen->LblPrgDX->text(), c.OrderRight);
    EXPECT_EQ(Screen->LblMotiveVCSx->text(), c.ReasonLeft);
    EXPECT_EQ(Screen->LblMotiveVCDx->text(), c.ReasonRight);
    // Both reasons are non-empty when the first character of each is not the terminator.
    const bool both = *c.ReasonLeft && *c.ReasonRight;
    EXPECT_EQ(!Screen->RectPrgSX->isHidden(), both);
    // The first challenge is highlighted, the second dimmed.
    if (both) {
      // Whichever side reads "1#" came first. When it is the left, RectPrgSX is filled white and
      // the right reason is dimmed; when it is the right, RectPrgSX has no fill and the right
      // reason stays full white.
      const bool leftFirst = std::string(c.OrderLeft) == "1#";
      EXPECT_EQ(Screen->RectPrgSX->FillColor(), leftFirst ? 0xFFFFFFFFu : 0u);
      EXPECT_EQ(TextColor(Screen->LblMotiveVCDx), leftFirst ? 0x90FFFFFFu : 0xFFFFFFFFu);
      // None of the challenge rows sets a switch flag, so team 1 stays on the left.
      EXPECT_EQ(Screen->LblTeamVCSx->text(), "HOME");
      EXPECT_EQ(Screen->LblTeamVCDx->text(), "GUEST");
    }
  }
  // UpdateUI takes the new-request flag, so a later refresh does not treat the same requests as
  // new.
  EXPECT_FALSE(NewRequestReceived);
  Grab(QString::fromLatin1(c.Name));
}

// Turns each row's Name into the suffix of the instantiated test's name.
INSTANTIATE_TEST_SUITE_P(Contents, RequestPanelTest, testing::ValuesIn(kPanelCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// Campo_Invertito puts team 2 on the left bench, so the list is checked against team 2's players.
// Player 11, the first of MatchTeamDX, is foreign, and 12, 99 and 13 are not. This gives the
// nationalities "F;N" for the first entry and "N;N" for the second, with entries split by "\v" as
// in the request text.
TEST_F(TRefereeScreenTest, SubstitutionRequestGoesToItsBenchsListWithNationalities) {
  MatchTeamDX.PlayerList[0].foreign = true;  // number 11
  Settings.Campo_Invertito = true;           // the left bench has team 2
  BenchRequestSX.sub_request = true;
  BenchRequestSX.sub_request_text = "S;11;12;\vS;99;13;";
  NewRequestReceived = true;
  Screen->UpdateUI();
  EXPECT_FALSE(Screen->RectSubst->isHidden());
  EXPECT_TRUE(Screen->RectTimeOut->isHidden());
  EXPECT_EQ(Screen->SubstListSX->SubstitutionList(), "S;11;12;\vS;99;13;");
  EXPECT_EQ(Screen->SubstListSX->NationalitiesList(), "F;N\vN;N");
  EXPECT_TRUE(Screen->SubstListDX->SubstitutionList().isEmpty());
  // The list is named after the team on that bench, here team 2.
  EXPECT_EQ(Screen->SubstListSX->accessibleName(), "GUEST");
  // The received list is also written to the log under the bench's side.
  EXPECT_NE(LogText().find("Team SX Substitution List S;11;12;"), std::string::npos);
}

// No new-request flag is raised here: UpdateUI still refreshes the challenge labels of a panel
// that is not newly opened.
TEST_F(TRefereeScreenTest, ALoneChallengeIsShownAsTheFirstWhateverItsOrder) {
  // The first challenge was withdrawn; the second is the only one now.
  BenchRequestDX = Challenge("NET", 2, kT0 + 350);
  Screen->UpdateUI();
  // With one challenge there is no rank box to show, and neither label is dimmed.
  EXPECT_TRUE(Screen->RectPrgDX->isHidden());
  EXPECT_EQ(TextColor(Screen->LblMotiveVCDx), 0xFFFFFFFFu);
  EXPECT_EQ(TextColor(Screen->LblTeamVCDx), 0xFFFFFFFFu);
}

// Runs the longer team names, with a challenge also showing on the right, and checks that each
// time-out label can hold its text.
TEST_F(TRefereeScreenTest, TimeOutNamesFitBesideAChallenge) {
  MatchTeamSX.teamName = "Ravelo Volley";
  MatchTeamDX.teamName = "Zürich Lakers";
  BenchRequestSX = TimeOut("#1 Ravelo Volley");
  BenchRequestDX = TimeOut("#2 Zürich Lakers");
  BenchRequestDX.vc_request = true;
  BenchRequestDX.vc_request_text = "Ball in/out";
  BenchRequestDX.prg_vc_request = 1;
  Screen->UpdateUI();
  for (const QLabel* label : {Screen->LblTimeOutSX, Screen->LblTimeOutDX}) {
    const QRect box = label->contentsRect();
    // boundingRect with the label's own alignment plus word wrap gives the size the text needs
    // inside the contents box; both its height and width must fit.
    const QRect needed = QFontMetrics(label->font())
                             .boundingRect(box, int(label->alignment()) | Qt::TextWordWrap,
                                           label->text());
    EXPECT_LE(needed.height(), box.height()) << label->text().toStdString();
    EXPECT_LE(needed.width(), box.width()) << label->text().toStdString();
  }
  Grab(QStringLiteral("TimeOutNamesBesideAChallenge"));
}

// Clicking BtSwitch sets Loc_Campo_Invertito, so the left bench's challenge and substitutions must
// move to the right-hand labels and list.
TEST_F(TRefereeScreenTest, TheSwitchTakesTheLeftBenchsChallengeAndSubstitutionsRight) {
  Screen->UpdateUI();
  QTest::mouseClick(Screen->BtSwitch, Qt::LeftButton, {}, Screen->BtSwitch->rect().center());
  ASSERT_TRUE(Settings.Loc_Campo_Invertito);
  MatchTeamSX.PlayerList[0].foreign = true;  // number 1
  BenchRequestSX = Challenge("NET", 1, kT0);
  BenchRequestSX.sub_request = true;
  BenchRequestSX.sub_request_text = "S;1;2;";
  BenchRequestDX = Challenge("IN/OUT", 2, kT0 + 400);
  Screen->UpdateUI();
  EXPECT_EQ(Screen->LblTeamVCDx->text(), "HOME");
  EXPECT_EQ(Screen->LblTeamVCSx->text(), "GUEST");
  // Player 1 of team 1 is foreign, so the single substitution "S;1;2;" gives "F;N" on the right
  // list.
  EXPECT_EQ(Screen->SubstListDX->NationalitiesList(), "F;N");
  EXPECT_TRUE(Screen->SubstListSX->SubstitutionList().isEmpty());
}

// A long reason on the right gets a 36-pixel design font; the left label, with no reason, keeps
// 40.
TEST_F(TRefereeScreenTest, ALongReasonIsSetSmaller) {
  BenchRequestDX = Challenge("Ball touched by the block antenna", 1, kT0);
  Screen->UpdateUI();
  EXPECT_EQ(Screen->DesignFont(Screen->LblMotiveVCDx).pixelSize(), 36);
  EXPECT_EQ(Screen->DesignFont(Screen->LblMotiveVCSx).pixelSize(), 40);
}

// A tap on RectTap closes the panel and its shadow, and resets both bench requests to a fresh
// request.
TEST_F(TRefereeScreenTest, ATapClosesThePanelAndClearsBothRequests) {
  BenchRequestSX = TimeOut("HOME");
  BenchRequestDX = Challenge("NET", 1, kT0);
  NewRequestReceived = true;
  Screen->UpdateUI();
  ASSERT_TRUE(Screen->RequestPanelShown());
  QTest::mouseClick(Screen->RectTap, Qt::LeftButton);
  EXPECT_FALSE(Screen->RequestPanelShown());
  EXPECT_TRUE(Screen->RectTap->isHidden());
  EXPECT_TRUE(Screen->PanShadow->isHidden());
  EXPECT_EQ(BenchRequestSX, NewRequest());
  EXPECT_EQ(BenchRequestDX, NewRequest());
  // Nothing pending: the next update leaves it closed.
  Screen->UpdateUI();
  EXPECT_FALSE(Screen->RequestPanelShown());
}

// Ticks are run by calling the timer slot directly, with no waiting. After 6 of the ten ticks the
// button reads "Close (4)". The second request restarts the count, so 9 more ticks leave the panel
// open and the 10th closes it, stops the timer and clears the pending time-out.
TEST_F(TRefereeScreenTest, PressModeClosesThePanelTenSecondsAfterTheLastRequest) {
  PressMode = true;
  BenchRequestSX = TimeOut("HOME");
  NewRequestReceived = true;
  Screen->UpdateUI();
  EXPECT_TRUE(Screen->TimerCountDownActionReceived.isActive());
  for (int tick = 0; tick < 6; ++tick) Screen->TimerCountDownActionReceivedTimer();
  EXPECT_EQ(Screen->BtClose->Text(), "Close (4)");
  // A new request starts the ten seconds again.
  BenchRequestDX = TimeOut("GUEST");
  NewRequestReceived = true;
  Screen->UpdateUI();
  for (int tick = 0; tick < 9; ++tick) Screen->TimerCountDownActionReceivedTimer();
  EXPECT_TRUE(Screen->RequestPanelShown());
  Screen->TimerCountDownActionReceivedTimer();
  EXPECT_FALSE(Screen->RequestPanelShown());
  EXPECT_FALSE(Screen->TimerCountDownActionReceived.isActive());
  EXPECT_FALSE(BenchRequestDX.to_request);
}

// Withdrawing the only request while the countdown runs must close the panel and stop the timer at
// the next refresh.
TEST_F(TRefereeScreenTest, PressModeAutoCloseEndsWhenTheServerWithdrawsTheRequest) {
  PressMode = true;
  BenchRequestSX = TimeOut("HOME");
  NewRequestReceived = true;
  Screen->UpdateUI();
  ASSERT_TRUE(Screen->TimerCountDownActionReceived.isActive());
  BenchRequestSX.clearAllRequest();  // HIDE_REQUEST_HOME
  Screen->UpdateUI();
  EXPECT_FALSE(Screen->RequestPanelShown());
  EXPECT_FALSE(Screen->TimerCountDownActionReceived.isActive());
}

// Without press mode no countdown starts; the panel waits for a tap.
TEST_F(TRefereeScreenTest, RefereeModeKeepsThePanelUntilTapped) {
  PressMode = false;
  BenchRequestSX = TimeOut("HOME");
  NewRequestReceived = true;
  Screen->UpdateUI();
  EXPECT_FALSE(Screen->TimerCountDownActionReceived.isActive());
}

// With no request flag set, the raised NewRequestReceived opens nothing, and UpdateUI zeroes the
// leftover challenge time and order.
TEST_F(TRefereeScreenTest, ARequestThatSetNoFlagShowsNothingAndForgetsOldChallengeTimes) {
  // What a request from an unknown bench leaves behind.
  BenchRequestSX.time_vc_request = kT0;
  BenchRequestSX.prg_vc_request = 1;
  NewRequestReceived = true;
  Screen->UpdateUI();
  EXPECT_FALSE(Screen->RequestPanelShown());
  EXPECT_EQ(BenchRequestSX.time_vc_request, 0);
  EXPECT_EQ(BenchRequestSX.prg_vc_request, 0);
}

// The screen fed with the server's own lines, as a referee or press tablet receives them.
class RefereeLinesTest : public TRefereeScreenTest {
protected:
  // VCReasons maps challenge type codes to reason texts; type 2 later shows as "Ball in/out".
  RefereeLinesTest() {
    Settings.App_Active = 1;
    VCReasons = {"1 Net touch", "2 Ball in/out"};
  }
  // Line builds one server line from its fields; each line is processed and then shown with one
  // refresh, as the screen receives it.
  void Feed(const std::vector<std::string>& fields) {
    Service.elaboraComandoRV(Line(fields));
    Screen->UpdateUI();
  }

  // Declared before Service, so they are built first; Service takes both by reference in its
  // initializer.
  TQueueUiThread Ui;
  TRecordingMainWindow Window;
  TFServiceForm Service{Window, Ui};
};

// An expired challenge opens the panel with "REQUEST NOT COMPLETED" on the right, and in press
// mode it must still close by itself after kAutoCloseTicks ticks.
TEST_F(RefereeLinesTest, APressPanelOpenedByAnExpiredChallengeClosesByItself) {
  PressMode = true;
  Feed({"3", "8", "SET_CHALLENGE_EXPIRED", ""});
  ASSERT_TRUE(Screen->RequestPanelShown());
  EXPECT_EQ(Screen->LblMotiveVCDx->text(), "REQUEST NOT COMPLETED");
  ASSERT_TRUE(Screen->TimerCountDownActionReceived.isActive());
  for (int tick = 0; tick < TFRefereeScouting::kAutoCloseTicks; ++tick) {
    Screen->TimerCountDownActionReceivedTimer();
  }
  EXPECT_FALSE(Screen->RequestPanelShown());
}

// The first screen shows the time-out and is closed; a second REQ_TO line then arrives. A new
// screen built while that request is still recorded must open the panel and start its countdown,
// even though NewRequestReceived is already false.
TEST_F(RefereeLinesTest, APressScreenMadeWhileARequestIsRecordedClosesItsPanelByItself) {
  PressMode = true;
  Service.elaboraComandoRV(Line({"7", "3", "REQ_TO", "1", ""}));
  Screen->UpdateUI();
  Screen->BtCloseClick();
  Service.elaboraComandoRV(Line({"8", "3", "REQ_TO", "1", ""}));
  NewRequestReceived = false;  // taken by the screen that was shown then
  // Replaces the fixture's screen; it is sized and shown so its widgets have real geometry, as the
  // original screen had.
  Screen = std::make_unique<TFRefereeScouting>(Host, nullptr);
  Screen->resize(600, 1000);
  Screen->show();
  Screen->UpdateUI();
  ASSERT_TRUE(Screen->RequestPanelShown());
  EXPECT_TRUE(Screen->TimerCountDownActionReceived.isActive());
}

// Each later line for the same bench adds a row without hiding the ones already shown.
TEST_F(RefereeLinesTest, ABenchsTimeOutAndThenItsSubstitutionShowTogether) {
  Feed({"7", "3", "REQ_TO", "1", ""});
  Feed({"7", "3", "REQ_SUB", "1", "S;1;2;\v", "25569"});
  EXPECT_FALSE(Screen->RectTimeOut->isHidden());
  EXPECT_FALSE(Screen->RectSubst->isHidden());
  EXPECT_EQ(Screen->LblTimeOutSX->text(), "HOME");
  EXPECT_TRUE(Screen->SubstListSX->SubstitutionList().startsWith("S;1;2;"));
  Feed({"7", "3", "REQ_VC", "1", "", "46000.5"});
  EXPECT_FALSE(Screen->RectTimeOut->isHidden());
  EXPECT_FALSE(Screen->RectSubst->isHidden());
  EXPECT_FALSE(Screen->RectChallenge->isHidden());
  // The server withdraws them; then nothing is left.
  Feed({"3", "", "HIDE_REQUEST_HOME", ""});
  EXPECT_FALSE(Screen->RequestPanelShown());
}

// A challenge is opened and then closed by a tap. A later REQ_VC and a type update must then leave
// no reason, no rank and no rank box.
TEST_F(RefereeLinesTest, AReasonForAClosedChallengeIsNoPhantomChallenge) {
  Feed({"7", "3", "REQ_VC", "1", "", "46000.5"});
  Feed({"8", "3", "REQ_VC", "1", "", "46000.6"});
  QTest::mouseClick(Screen->RectTap, Qt::LeftButton);
  ASSERT_FALSE(Screen->RequestPanelShown());
  Feed({"7", "3", "REQ_VC", "1", "", "46000.7"});
  Feed({"3", "1", "UPDATE_CHALLENGE_TYPE", "2", "2"});
  EXPECT_TRUE(Screen->LblMotiveVCDx->text().isEmpty());
  EXPECT_TRUE(Screen->LblPrgDX->text().isEmpty());
  EXPECT_TRUE(Screen->RectPrgSX->isHidden());
  // The expected request copies time_vc_request from the actual one, so that field is the only one
  // allowed to differ from a default request.
  EXPECT_EQ(BenchRequestDX, [] {
    TRVBenchRequest cleared;
    cleared.time_vc_request = BenchRequestDX.time_vc_request;
    return cleared;
  }());
}

// Team 1 makes a challenge of type 2 and a substitution. SET_CURRENT_POSITION "2" then sets
// Campo_Invertito, yet the left labels must still name team 1 and keep its reason and
// nationalities.
TEST_F(RefereeLinesTest, ARequestKeepsTheTeamThatMadeItWhenTheTeamsChangeEnds) {
  MatchTeamSX.teamName = "Ravelo Volley";
  MatchTeamDX.teamName = "Zürich Lakers";
  MatchTeamSX.PlayerList[0].foreign = true;  // number 1
  Feed({"7", "3", "REQ_VC", "1", "", "46000.5"});
  Feed({"3", "1", "UPDATE_CHALLENGE_TYPE", "1", "2"});
  Feed({"7", "3", "REQ_SUB", "1", "S;1;2;", "25569"});
  ASSERT_EQ(Screen->LblTeamVCSx->text(), "Ravelo Volley");
  Feed({"3", "", "SET_CURRENT_POSITION", "2"});
  ASSERT_TRUE(Settings.Campo_Invertito);
  EXPECT_EQ(Screen->LblTeamVCSx->text(), "Ravelo Volley");
  EXPECT_EQ(Screen->LblMotiveVCSx->text(), "Ball in/out");
  EXPECT_EQ(Screen->SubstListSX->NationalitiesList(), "F;N");
  EXPECT_EQ(Screen->SubstListSX->accessibleName(), "Ravelo Volley");
}

}  // namespace
}  // namespace referee_test
