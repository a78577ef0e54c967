// Every screen of the program, in every language and at the tablets' sizes: every text shown
// fits the control that draws it, at the font it is drawn with.

#include <set>
#include <string>
#include <vector>

#include <QLabel>
#include <QTest>

#include "app/Screens.h"
#include "base/Translate.h"
#include "bench/TFBenchScouting.h"
#include "court/TCampoPlayer.h"
#include "court/TDisplay.h"
#include "referee/TFRefereeScouting.h"
#include "shell/MainWindowFixture.h"
#include "shell/TFAskPassword.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFSetupConnection.h"
#include "shell/TOVGridRect.h"
#include "shell/TextFit.h"

namespace {

struct TTextFitCase {
  const char* Name;
  const char* Language;  // Settings.Language
  QSize Size;
};

void PrintTo(const TTextFitCase& c, std::ostream* out) { *out << c.Name; }

const TTextFitCase kTextFitCases[] = {
    {"English1080x1920", "1", {1080, 1920}},  {"English800x1280", "1", {800, 1280}},
    {"Italian1080x1920", "0", {1080, 1920}},  {"Italian800x1280", "0", {800, 1280}},
    {"Chinese1080x1920", "16", {1080, 1920}}, {"Chinese800x1280", "16", {800, 1280}},
};

std::string Describe(const QWidget* widget, const QString& text) {
  std::string path;
  for (const QWidget* w = widget; w != nullptr && !w->isWindow(); w = w->parentWidget()) {
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                   : w->objectName();
    path = name.toStdString() + (path.empty() ? "" : "/" + path);
  }
  return path + " \"" + text.toStdString() + "\"";
}

// A team of 14: shirt numbers 1 to 22 with two-digit ones on court, a captain, foreign and
// under players, two liberos.
void FillTeam(TMatchTeam& team, const std::string& name) {
  team.teamName = name;
  team.clearPlayers();
  team.clearLiberi();
  const char* numbers[] = {"10", "11", "12", "17", "18", "22", "1", "4", "7", "14", "19", "20"};
  for (int k = 0; k < 12; ++k) {
    TMatchPlayer player = newPlayer(numbers[k]);
    player.position_on_court = k < 6 ? k + 1 : 0;
    player.foreign = k == 1 || k == 8;
    player.under = k == 2 || k == 9;
    if (k == 0)
      player.RoleType = rtCaptain;
    team.addPlayer(player);
  }
  team.SestettoInCampo = "10,11,12,17,18,22";
  TMatchPlayer libero = newPlayer("13");
  libero.RoleType = rtLibero1;
  team.addLibero(libero);
  TMatchPlayer second = newPlayer("21");
  second.RoleType = rtLibero2;
  team.addLibero(second);
  team.VC_Enabled = true;
  team.Lineup_Enabled = true;
}

class EveryScreenText : public MainWindowTest, public ::testing::WithParamInterface<TTextFitCase> {
protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    Main.reset();
    FlushDeletes();
    TScreenRegistry screens;
    RegisterScreens(screens);
    Main = std::make_unique<TRecordingMain>(std::move(screens));
    FillTeam(MatchTeamSX, "Pallavolo Ravello Costiera");
    FillTeam(MatchTeamDX, "Volley Club Amalfi Positano");
    Settings.SetInCorso = "2";
    Settings.ScoreSX = "22";
    Settings.ScoreDX = "24";
    Settings.Language = GetParam().Language;
    Main->UpdateLanguage();
    if (ActiveLanguage() == TLanguage::English)
      ChallengeCaption = "Video challenge";  // as a server names it
    Main->resize(GetParam().Size);
    Main->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Main.get()));
  }
  void TearDown() override {
    Settings.Language = "1";
    SelectLanguage(Settings.Language, ChallengeCaption);
    PressMode = false;
    MainWindowTest::TearDown();
  }

  // The window at the tablet's size again (the start-up places it on the test's screen).
  void Resize() {
    Main->resize(GetParam().Size);
    QCoreApplication::processEvents();
  }

  // Every text shown now that does not fit the control that draws it.
  void Check(const char* where) {
    // The screens that lay themselves out on a first timer tick.
    for (QTimer* timer : Main->findChildren<QTimer*>(QStringLiteral("TimerResize"))) {
      if (timer->isActive())
        QMetaObject::invokeMethod(timer, "timeout");
    }
    EXPECT_EQ(Main->size(), GetParam().Size) << where;
    for (int pass = 0; pass < 3; ++pass) {
      QCoreApplication::sendPostedEvents();
      QCoreApplication::processEvents();
    }
    // A paint, for what lays itself out while it paints.
    GrabWidget(*Main, QStringLiteral("textfit-%1-%2")
                          .arg(QString::fromLatin1(GetParam().Name), QString::fromLatin1(where)));
    for (QWidget* widget : Main->findChildren<QWidget*>()) {
      if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
        continue;
      QList<TPaintedText> texts;
      if (auto* label = qobject_cast<QLabel*>(widget)) {
        if (!LabelShowsPlainText(label))
          continue;
        const QRectF room = LabelTextRoom(label);
        QPainterPath path;
        path.addRect(room);
        texts.append({label->text(),
                      TextExtent(label->font(), room, LabelTextFlags(label), label->text()), path,
                      {}});
      } else if (auto* button = qobject_cast<TFMXXiButton*>(widget)) {
        texts = button->PaintedTexts();
      } else if (auto* token = qobject_cast<TCampoPlayer*>(widget)) {
        texts = token->PaintedTexts();
      } else if (auto* display = qobject_cast<TDisplay*>(widget)) {
        texts = display->PaintedTexts();
      } else if (auto* cells = qobject_cast<TOVGridRect*>(widget)) {
        texts = cells->PaintedTexts();
      }
      for (const TPaintedText& text : texts) {
        if (!PaintedTextFits(text))
          Failures.insert(std::string(where) + ": " + Describe(widget, text.Text));
      }
    }
  }

  template <typename T>
  T* Shown(TScreenKind kind) {
    TScreen* screen = Main->OpenScreen(kind);
    return screen ? dynamic_cast<T*>(screen) : nullptr;
  }

  std::set<std::string> Failures;
};

TEST_P(EveryScreenText, FitsItsControl) {
  // The menu with the settings of a server not configured yet, then the menu alone.
  FireTimer(Main.get(), "TimerPostRotation");
  FireTimer(Main.get(), "TimerStartApp");
  Resize();
  ASSERT_TRUE(Main->SettingsShowing());
  Check("settings");
  Main->BtnAbortClick();
  Check("menu");

  // Every mode of the message box.
  ShowEveryMessageBox(*Main, [this](const char* where) { Check(where); });

  // The side choice, the password prompt over it, the wait panel.
  Connected(0);
  RequestedWindow = 3;
  Main->UpdateConfig(TRVMessage{});
  ASSERT_NE(Main->WindowFSetup(), nullptr);
  FireTimer(Main->WindowFSetup(), "TimerResize");
  Check("side choice");
  Settings.Team_Password = "1234";
  Main->AskTeamPassword();
  Check("password prompt");
  FAskPassword->LbExitClick();
  Main->HideKeyboard();
  Main->ShowWaitDialog(Translate("Wait server reply..."), "10.0.0.1:50120");
  Check("wait panel");
  Main->HideWaitDialog();

  // The bench screen in a set, with its panels.
  MatchStatus = msSet;
  Main->StartScouting();
  auto* bench = Shown<TFBenchScouting>(TScreenKind::BenchScouting);
  ASSERT_NE(bench, nullptr);
  FireTimer(bench, "TimerResize");
  bench->UpdateUI();
  Check("bench screen");
  bench->BtTimeOutClick();
  Check("time-out confirmation");
  bench->BtAbortClick();
  TSubstitution sub = newSubstitution();
  sub.num_in = "19";
  sub.num_out = "12";
  MatchTeamSX.addrequestSubstitution(sub);
  bench->UpdateUI();
  Check("prepared substitutions");
  bench->BtSubstClick();
  Check("substitution confirmation");
  bench->BtAbortClick();
  sub.num_in = "4";
  sub.num_out = "17";
  MatchTeamSX.addrequestSubstitution(sub);  // a third foreign player on court
  Settings.MinNationalWithoutLibero = 5;
  Settings.MinNationalWithLiberoNational = 5;
  bench->UpdateUI();
  bench->BtSubstClick();
  Check("substitution refused");
  bench->BtOpensubsClick();
  MatchTeamSX.requestSubstitutionList.clear();

  // The confirmation frame of every request, sending and then its verdict.
  for (const char* request : {"REQ_TO", "REQ_SUB", "REQ_VC", "SET_LUP_ROSTER", "SET_STARTINGSIX"}) {
    Main->StartScouting();
    Main->ShowConfirmationFrame(request, 4000);
    Check((std::string("sending ") + request).c_str());
    RequestAcked = false;
    FireTimer(Main.get(), "TimeOutTimer");
    Check((std::string("not sent ") + request).c_str());
    Main->ShowConfirmationFrame(request, 4000);
    RequestAcked = true;
    FireTimer(Main.get(), "TimeOutTimer");
    Check((std::string("sent ") + request).c_str());
    FireTimer(Main.get(), "TimerCloseConfirmation");
  }
  for (const char* notice : {"SET_CHALLENGE_EXPIRED", "SET_VC_CANCELED"}) {
    Main->ShowConfirmationFrame(notice, 4000);
    Check(notice);
    FireTimer(Main.get(), "TimerCloseConfirmation");
  }

  // The video check in progress, and the reasons of a challenge.
  MatchStatus = msVideoChallenge;
  bench->UpdateUI();
  Check("challenge in progress");
  MatchStatus = msSet;
  VCReasons = {"1 IN/OUT",  "2 NET TOUCH",        "3 FOOT FAULT", "4 BALL TOUCHED BY THE BLOCK",
               "5 ANTENNA", "12 FOUR HITS AND A DOUBLE CONTACT"};
  Main->StartChallengeType();
  Check("challenge reasons");
  FireTimer(Main.get(), "TimerCloseConfirmation");

  // Between sets: line-up and starting six, then their screens.
  MatchStatus = msInterval;
  Settings.SetInCorso = "1";
  Settings.StartingSix_Enabled = true;
  Main->StartScouting();
  StartingSixAcked = true;
  if (auto* screen = Shown<TFBenchScouting>(TScreenKind::BenchScouting))
    screen->UpdateUI();
  Check("between sets");
  Main->StartLineUp();
  Check("line-up");
  Main->StartStartingSix();
  Check("starting six");
  MatchStatus = msSet;
  Main->StartSubstitutions();
  Check("substitution entry");

  // The end of the match.
  Main->StartEndMatch();
  Check("end of match");

  // The referee screen, and its request panel with a request of each kind from both benches.
  MatchStatus = msRally;
  Settings.App_Active = 1;
  Main->StartReferee();
  auto* referee = Shown<TFRefereeScouting>(TScreenKind::RefereeScouting);
  ASSERT_NE(referee, nullptr);
  FireTimer(referee, "TimerResize");
  referee->UpdateUI();
  Check("referee screen");
  BenchRequestSX = TRVBenchRequest{};
  BenchRequestSX.to_request = true;
  BenchRequestSX.to_request_text = MatchTeamSX.teamName;
  BenchRequestDX = TRVBenchRequest{};
  BenchRequestDX.vc_request = true;
  BenchRequestDX.vc_request_text = "BALL TOUCHED BY THE BLOCK";
  BenchRequestDX.prg_vc_request = 1;
  NewRequestReceived = true;
  referee->UpdateUI();
  Check("referee requests");
  BenchRequestSX = TRVBenchRequest{};
  BenchRequestDX = TRVBenchRequest{};
  BenchRequestSX.sub_request = true;
  BenchRequestSX.sub_request_text = "S;19;12;\vS;14;22;";
  NewRequestReceived = true;
  referee->UpdateUI();
  Check("referee substitution request");

  std::string list;
  for (const std::string& failure : Failures)
    list += "  " + failure + "\n";
  EXPECT_TRUE(Failures.empty()) << Failures.size() << " texts do not fit:\n" << list;
}

INSTANTIATE_TEST_SUITE_P(Languages, EveryScreenText, ::testing::ValuesIn(kTextFitCases),
                         [](const auto& row) { return std::string(row.param.Name); });

}  // namespace
