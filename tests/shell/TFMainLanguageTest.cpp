#include "shell/TFMain.h"

#include <QLabel>
#include <QTest>

#include <set>
#include <string>
#include <vector>

#include "base/Translate.h"
#include "shell/MainWindowFixture.h"
#include "shell/TFAskPassword.h"
#include "shell/TFMXXiButton.h"
#include "shell/TFSetupConnection.h"

namespace {

// The main window switched to Italian, as "SET_LANGUAGE" does; English again afterwards.
class ItalianMainWindowTest : public ShownMainWindowTest {
protected:
  void SetUp() override {
    ShownMainWindowTest::SetUp();
    Settings.Language = "0";
    Main->UpdateLanguage();
    ASSERT_EQ(ActiveLanguage(), TLanguage::Italian);
  }
  void TearDown() override {
    Settings.Language = "1";
    SelectLanguage(Settings.Language, ChallengeCaption);
    MainWindowTest::TearDown();
  }

  // Every text shown now (labels and the program's buttons) that is still the English text of
  // a row with an Italian translation of its own.
  std::vector<std::string> EnglishLeft(const char* where) const {
    std::set<std::string> english;
    for (const TTranslationRow& row : TranslationRows()) {
      if (!row.Italian.empty() && row.Italian != row.English) {
        english.insert(row.English);
      }
    }
    std::vector<std::string> left;
    for (QWidget* widget : Main->findChildren<QWidget*>()) {
      if (!widget->isVisible()) {
        continue;
      }
      std::string text;
      if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text().toStdString();
      } else if (auto* button = qobject_cast<TFMXXiButton*>(widget)) {
        text = button->Text().toStdString();
      }
      if (english.count(text) != 0) {
        left.push_back(std::string(where) + ": " + widget->objectName().toStdString() + " \"" +
                       text + "\"");
      }
    }
    return left;
  }
};

TEST_F(ItalianMainWindowTest, NoVisibleTextIsStillEnglish) {
  std::vector<std::string> left;
  const auto check = [&](const char* where) {
    const std::vector<std::string> found = EnglishLeft(where);
    left.insert(left.end(), found.begin(), found.end());
  };

  // The menu with the settings of a server not configured yet: hints over the empty edits.
  FireTimer(Main.get(), "TimerStartApp");
  ASSERT_TRUE(Main->SettingsShowing());
  check("menu and settings");
  Main->BtnAbortClick();
  check("menu");

  // Every mode of the message box.
  ShowEveryMessageBox(*Main, check);

  // The side choice, the password prompt over it, the wait panel.
  Connected(0);
  RequestedWindow = 3;
  Main->UpdateConfig(TRVMessage{});
  ASSERT_NE(Main->WindowFSetup(), nullptr);
  FireTimer(Main->WindowFSetup(), "TimerResize");
  check("side choice");
  Settings.Team_Password = "1234";
  Main->AskTeamPassword();
  check("password prompt");
  FAskPassword->LbExitClick();
  Main->ShowWaitDialog(Translate("Wait server reply..."), "10.0.0.1:50120");
  check("wait panel");

  // The confirmation frame of a request on the bench screen, then its verdict. The header
  // shows the team names the server sent.
  MatchTeamSX.teamName = "Volley Ravelo";
  MatchTeamDX.teamName = "Pallavolo Amalfi";
  MatchStatus = msSet;
  Main->UpdateConfig(TRVMessage{});
  Main->ShowConfirmationFrame("REQ_TO", 4000);
  check("request sending");
  RequestAcked = false;
  FireTimer(Main.get(), "TimeOutTimer");
  check("request not sent");

  EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
}

}  // namespace
