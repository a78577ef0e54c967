/*
 * Tests the video-challenge reason screen. Open sets VCReasons, builds the screen on the fixture's
 * Host at 600 by 900, shows it and calls init, which makes one button and one row for each reason
 * that is not blank. Tests then read the buttons' split text, the rows' geometry, the scroll
 * control and the seconds label. Picking a reason is checked against the messages sent after
 * Service.SendBenchCommand(bcVideoChallenge), which Fields splits at tabs. TearDown destroys the
 * screen before the base fixture's teardown runs.
 */
#include "bench/TFChallengeType.h"

#include <memory>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "bench/BenchScreenFixture.h"
#include "shell/TClickLabel.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFillRect.h"

namespace {

class ChallengeType : public BenchScreenTest {
protected:
  void TearDown() override {
    // The screen is released before the base teardown runs.
    Screen.reset();
    BenchScreenTest::TearDown();
  }

  // The screen opened at its design size, so one design unit is one pixel.
  TFChallengeType& Open(std::vector<std::string> reasons) {
    VCReasons = std::move(reasons);
    Screen = std::make_unique<TFChallengeType>(Host, nullptr);
    Screen->resize(600, 900);
    Screen->show();
    Screen->init();
    return *Screen;
  }

  // The fields of a sent message.
  static std::vector<std::string> Fields(const std::string& wire) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t tab = wire.find('\t'); tab != std::string::npos;
         tab = wire.find('\t', start)) {
      fields.push_back(wire.substr(start, tab - start));
      start = tab + 1;
    }
    return fields;
  }

  std::unique_ptr<TFChallengeType> Screen;
};

struct TReasonCase {
  const char* name;
  const char* reason;
  const char* leftText;
  const char* text;
};

// gtest prints the parameter through this overload, so a failure shows the case name.
void PrintTo(const TReasonCase& c, std::ostream* out) { *out << c.name; }

// The code is the text up to the first blank, and the description is the rest with outer blanks
// trimmed. With no blank, the first character is the code: "OUT" gives "O" and "UT". A leading
// blank gives an empty code. "触网" splits into its two characters, so the split works on
// characters, not bytes.
const TReasonCase kReasonCases[] = {
    {"CodeAndDescription", "1 ANTENNA", "1", "ANTENNA"},
    {"DescriptionWithBlanks", "2 NET TOUCH", "2", "NET TOUCH"},
    {"NoBlank", "OUT", "O", "UT"},
    {"ExtraBlanks", "12   BALL IN  ", "12", "BALL IN"},
    {"LeadingBlank", " X", "", "X"},
    {"WideCharacters", "触网", "触", "网"},
};

class ChallengeReason : public ChallengeType, public ::testing::WithParamInterface<TReasonCase> {};

TEST_P(ChallengeReason, SplitsTheCodeFromTheDescription) {
  TFChallengeType& screen = Open({GetParam().reason});
  ASSERT_EQ(screen.Buttons.size(), 1u);
  // Each object name ends in the reason's index.
  EXPECT_EQ(screen.Buttons[0]->objectName(), "Butto0");
  EXPECT_EQ(screen.Rows[0]->objectName(), "Recto0");
  EXPECT_EQ(screen.Buttons[0]->LeftText(), QString::fromUtf8(GetParam().leftText));
  EXPECT_EQ(screen.Buttons[0]->Text(), QString::fromUtf8(GetParam().text));
}

INSTANTIATE_TEST_SUITE_P(ChallengeType, ChallengeReason, ::testing::ValuesIn(kReasonCases),
                         TCaseName());

TEST_F(ChallengeType, BlankReasonsGetNoButton) {
  // Empty and all-blank reasons get no button. The one remaining button keeps the full reason as
  // its accessible caption.
  TFChallengeType& screen = Open({"", "   ", "1 ANTENNA"});
  ASSERT_EQ(screen.Buttons.size(), 1u);
  EXPECT_EQ(screen.Buttons[0]->AccessibleCaption(), "1 ANTENNA");
}

TEST_F(ChallengeType, PickedReasonLeavesWithTheTimeOfTheFirstMessage) {
  // The command sends a first REQ_VC with an empty reason and asks the window to start this
  // screen. The later pick sends a second REQ_VC with the same fourth field and the chosen reason.
  VCReasons = {"1 ANTENNA", "2 NET TOUCH"};
  Service.SendBenchCommand(bcVideoChallenge);
  ASSERT_TRUE(Window.Called("StartChallengeType"));
  TFChallengeType& screen = Open(VCReasons);

  screen.Buttons[1]->Click();
  const std::vector<std::string> sent = Sent();
  ASSERT_EQ(sent.size(), 2u);
  const std::vector<std::string> first = Fields(sent[0]);
  const std::vector<std::string> second = Fields(sent[1]);
  ASSERT_EQ(first.size(), 5u);
  ASSERT_EQ(second.size(), 5u);
  EXPECT_EQ(first[2], "REQ_VC");
  EXPECT_EQ(second[2], "REQ_VC");
  EXPECT_EQ(second[3], first[3]) << "the same request time and number";
  EXPECT_EQ(first[4], "");
  EXPECT_EQ(second[4], "2 NET TOUCH");
  // After the pick, the stored reason is cleared, the timer stops and the screen hides.
  EXPECT_TRUE(SelectedVCReason.empty());
  EXPECT_TRUE(Log.Contains("Invoke Video Challenge 2 NET TOUCH"));
  EXPECT_EQ(Host.Calls, std::vector<std::string>{"ShowConfirmationFrame REQ_VC 3000"});
  EXPECT_TRUE(screen.isHidden()) << "the screen closes";
  EXPECT_FALSE(screen.TimerTimeExpired.isActive());
}

TEST_F(ChallengeType, ReasonWithoutABlankIsSentAsItsTwoParts) {
  VCReasons = {"OUT"};
  Service.SendBenchCommand(bcVideoChallenge);
  Open(VCReasons).Buttons[0]->Click();
  ASSERT_EQ(Sent().size(), 2u);
  // A reason without a blank goes out as code, blank, description, so "OUT" becomes "O UT".
  EXPECT_EQ(Fields(Sent()[1])[4], "O UT");
}

// The layout expected for a reason count: the row height and whether the scroll control shows.
struct TRowsCase {
  const char* name;
  int reasons;
  int rowHeight;
  bool scrollControl;
};

void PrintTo(const TRowsCase& c, std::ostream* out) { *out << c.name; }

// Rows are 90 high for up to nine reasons and 78 from ten on.
const TRowsCase kRowsCases[] = {
    {"OneReason", 1, 90, false},
    {"NineReasons", 9, 90, false},
    {"TenReasons", 10, 78, false},
    // The eleventh row would be cut off: the control must be there to reach it.
    {"ElevenReasons", 11, 78, true},
    {"TwentyReasons", 20, 78, true},
};

class ChallengeRows : public ChallengeType, public ::testing::WithParamInterface<TRowsCase> {};

TEST_P(ChallengeRows, LaysOutOneRowPerReason) {
  const TRowsCase& c = GetParam();
  std::vector<std::string> reasons;
  for (int i = 0; i < c.reasons; ++i) reasons.push_back(std::to_string(i + 1) + " REASON");
  TFChallengeType& screen = Open(reasons);
  ASSERT_EQ(static_cast<int>(screen.Rows.size()), c.reasons);
  for (int i = 0; i < c.reasons; ++i) {
    const QRect row = screen.Rows[i]->geometry();
    EXPECT_EQ(row.top(), i * c.rowHeight) << i;
    EXPECT_EQ(row.height(), c.rowHeight) << i;
    // The container is 600 wide at the design size, so 94 % is 564 and 90 % is 540.
    EXPECT_EQ(row.width(), 564) << "94 % of the container";
    const QRect button = screen.Buttons[i]->geometry();
    EXPECT_EQ(button.width(), 540) << "90 % of the container";
    EXPECT_NEAR(button.height(), c.rowHeight * 0.9, 1);
    // Button geometry is relative to its row, so each centre sits at half the row height: 45 for a
    // 90-high row.
    EXPECT_NEAR(button.center().y(), c.rowHeight / 2.0, 1) << "centred in its row";
  }
  EXPECT_EQ(!screen.RectScroll->isHidden(), c.scrollControl);
}

INSTANTIATE_TEST_SUITE_P(ChallengeType, ChallengeRows, ::testing::ValuesIn(kRowsCases),
                         TCaseName());

class ChallengeScrolling : public ChallengeType {
protected:
  // Twenty reasons give 78-high rows, more than the viewport holds.
  TFChallengeType& OpenTwenty() {
    std::vector<std::string> reasons;
    for (int i = 0; i < 20; ++i) reasons.push_back(std::to_string(i + 1) + " REASON");
    TFChallengeType& screen = Open(reasons);
    // Within the test platform's screen, so that every point of it takes a finger.
    screen.resize(400, 600);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&screen));
    return screen;
  }
  // A finger on the scroll control's centre, through the shown window.
  void TapScroll() {
    QTest::mouseClick(Screen->windowHandle(), Qt::LeftButton, {},
                      Screen->RectScroll->mapTo(Screen.get(), Screen->RectScroll->rect().center()));
  }
  // True when the last row's top and bottom both lie in the visible band, from the scroll value to
  // value plus viewport height. QRect::bottom is top + height - 1, hence the strict less-than.
  bool LastRowInView() const {
    const QRect last = Screen->Rows.back()->geometry();
    const int top = Screen->ScrollBox->verticalScrollBar()->value();
    return last.top() >= top && last.bottom() < top + Screen->ScrollBox->viewport()->height();
  }
};

TEST_F(ChallengeScrolling, ControlStepsDownToTheLastRowThenBackUp) {
  TFChallengeType& screen = OpenTwenty();
  QScrollBar* bar = screen.ScrollBox->verticalScrollBar();
  ASSERT_GT(bar->maximum(), screen.ScrollBox->viewport()->height() / 2) << "more than one step";
  EXPECT_FALSE(screen.ImgScrollDown->isHidden());

  TapScroll();
  EXPECT_GT(bar->value(), 0);
  EXPECT_LT(bar->value(), bar->maximum());
  EXPECT_FALSE(screen.ImgScrollDown->isHidden()) << "still heading down";
  // At most five more taps, so a control that never reaches the end fails the test instead of
  // looping forever.
  for (int taps = 0; taps < 5 && bar->value() < bar->maximum(); ++taps) TapScroll();
  EXPECT_EQ(bar->value(), bar->maximum());
  EXPECT_TRUE(LastRowInView());
  EXPECT_FALSE(screen.ImgScrollUp->isHidden()) << "at the end the control turns back";
  EXPECT_TRUE(screen.ImgScrollDown->isHidden());

  // At the end the same control steps upward until the value is back at zero.
  for (int taps = 0; taps < 5 && bar->value() > 0; ++taps) TapScroll();
  EXPECT_EQ(bar->value(), 0);
  EXPECT_FALSE(screen.ImgScrollDown->isHidden());
  EXPECT_TRUE(screen.ImgScrollUp->isHidden());
}

TEST_F(ChallengeScrolling, FingerDragScrollsTheReasons) {
  TFChallengeType& screen = OpenTwenty();
  QScrollBar* bar = screen.ScrollBox->verticalScrollBar();
  // One touch screen for the whole program, kept as Qt's test library expects its devices to be.
  static QPointingDevice* const finger = QTest::createTouchDevice();
  QWindow* window = screen.windowHandle();
  QPoint at(200, 450);
  // Touch point 0 is pressed low, moved up 30 pixels twelve times with short waits, 360 in all,
  // then released. Dragging up scrolls the list down.
  QTest::touchEvent(window, finger).press(0, at, window);
  for (int step = 0; step < 12; ++step) {
    at.ry() -= 30;
    QTest::touchEvent(window, finger).move(0, at, window);
    QTest::qWait(10);
  }
  QTest::touchEvent(window, finger).release(0, at, window);
  // The scroll may settle after the release, so the value is polled for up to three seconds.
  EXPECT_TRUE(QTest::qWaitFor([bar] { return bar->value() > 0; }, 3000));
}

TEST_F(ChallengeType, SecondsCountFromOpening) {
  TFChallengeType& screen = Open({"1 ANTENNA"});
  // The count starts at 0, and the timer runs from init on.
  EXPECT_EQ(screen.LbSecTra->text(), "0");
  EXPECT_TRUE(screen.TimerTimeExpired.isActive());
  // 3.5 s back: the count reads 3 whatever time the test itself takes, up to half a second.
  screen.TimeIni -= 3500;
  // Firing the timer makes the label count from TimeIni rather than from ticks, so moving TimeIni
  // changes what it reads.
  Fire(screen.TimerTimeExpired);
  EXPECT_EQ(screen.LbSecTra->text(), "3");
  // DisableTimers stops the count.
  screen.DisableTimers();
  EXPECT_FALSE(screen.TimerTimeExpired.isActive());
}

}  // namespace
