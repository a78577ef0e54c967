/*
 * Tests the translation module: lookups in the English, Italian and Chinese table for the active
 * language, the table's completeness and format, choosing a language from a setting and the system
 * locale, the Chinese-only button hook, concurrent lookups and the table parser. The active
 * language is process-wide, so the fixture resets it to English after each test. Each test also
 * gets its own log folder inside a fresh temporary folder for the checks on logged lines.
 */
#include "base/Translate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "base/Log.h"
#include "base/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class TranslateTest : public ::testing::Test {
protected:
  void SetUp() override {
    // LogPath is pointed at a Log folder made inside this test's temporary folder, so LogText sees
    // only the lines this test wrote.
    LogPath = (FTemp.Path() / "Log").string();
    fs::create_directories(LogPath);
  }
  // Without this reset, a test that ends in Italian or Chinese would change what later tests
  // translate.
  void TearDown() override { ActivateLanguage(TLanguage::English); }

  std::string LogText() const { return ReadFileText(fs::path(LogPath) / "Application.log"); }

  TTempFolder FTemp;
};

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // Counts non-overlapping matches: each search resumes past the end of the previous match, so
  // "%s" in "%s%s" counts 2.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

struct TTelling {
  const char* English;
  const char* Italian;
  const char* Chinese;
};

// Lets googletest print a row by its English text in failure messages.
void PrintTo(const TTelling& value, std::ostream* out) { *out << value.English; }

// Rows that the table must hold exactly as they stand.
const TTelling kTellingRows[] = {
    {"Bench", "Panchina", "教练员"},
    {"Referee", "Arbitro", "裁判员"},
    {"Press", "Stampa", "记者"},
    {"TEAM", "SQUADRA", "TEAM"},
    {"Home", "Menu", "主页"},
    {"PC Settings", "Impostazioni PC", "计算机设置"},
    {"Connect on PC %s", "Connetti al PC %s", "已与PC%s连接"},
    {"Device disconnected.", "Dispositivo disconnesso.", "设备已断开"},
    {"Do you want to close the App?", "Uscire da Ravelo tablet?", "是否关闭软件？"},
    {"Sending", "Invio", "正在发送"},
    {"SENT", "DATO INVIATO", "已发送"},
    {"MESSAGE NOT SENT", "MESSAGGIO NON INVIATO", "消息未发送"},
    {"Time Expired", "Tempo scaduto", "超时"},
    {"Challenge Canceled", "Challenge annullata", "取消挑战"},
    {"in progress", "in corso", "进行中"},
    {"Wrong password.", "Password errata.", "密码错误"},
};

class TellingRowTest : public TranslateTest, public ::testing::WithParamInterface<TTelling> {};

// English is checked last to show that switching back gives the untranslated text again.
TEST_P(TellingRowTest, TranslatesAsTheTableSays) {
  ActivateLanguage(TLanguage::Italian);
  EXPECT_EQ(Translate(GetParam().English), GetParam().Italian);
  ActivateLanguage(TLanguage::Chinese);
  EXPECT_EQ(Translate(GetParam().English), GetParam().Chinese);
  ActivateLanguage(TLanguage::English);
  EXPECT_EQ(Translate(GetParam().English), GetParam().English);
}

// "Connect on PC %s" is named ConnectOnPCS.
std::string RowName(const ::testing::TestParamInfo<TTelling>& row) {
  // Keeps only letters and digits and upper-cases each one that follows a non-alphanumeric, since
  // googletest names may hold no spaces or punctuation. "PC Settings" becomes PCSettings and "Do
  // you want to close the App?" becomes DoYouWantToCloseTheApp.
  std::string name;
  bool wordStart = true;
  for (const char* c = row.param.English; *c != '\0'; ++c) {
    // The cast to unsigned char keeps the bytes of non-ASCII text within the range std::isalnum
    // accepts.
    const bool alphanumeric = std::isalnum(static_cast<unsigned char>(*c)) != 0;
    if (alphanumeric) name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
    wordStart = !alphanumeric;
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Rows, TellingRowTest, ::testing::ValuesIn(kTellingRows), RowName);

// Every text that the windows, dialogs and the match service pass through Translate.
const char* const kShownTexts[] = {
    "Bench", "Referee", "Press", "TEAM", "Home", "LAN Connection", "Change", "Settings", "Cancel", "Ok", "OK",
    "Try to reconnect", "Exit from APP", "Exit", "Yes", "No", "Battery", "Connecting to", "Wait server reply...",
    "Connected.", "Disconnected.", "Disconnection error.", "Communication error.",
    "Unable to connect with the server.", "PC Settings", "IP address", "Port", "Password",
    "(i.e. 192.168.1.100)", " (i.e. 50120)", "Team Position", "LEFT", "RIGHT", "Password required",
    "Type the configuration password", "Apply", "Wrong password.", "Device disconnected.",
    "Trying again by itself every 5 seconds.", "Connect on PC %s",
    "Do you want to close the App?", "This functionality is not allowed with this championship.",
    "Ravelo Tablet app is too old and needs to be updated in order to connect to the server.",
    "Teams positions have been switched. Now you are entering the LineUp for",
    "Something is changed on court. Please check your substitutions before sending them.", "Generic",
    "Substitution", "Time Out", "Line Up", "Starting Six", "Sending", "SENT", "MESSAGE NOT SENT", "Time Expired",
    "Challenge Canceled", "SUBST", "TIME OUT", "SUBSTITUTION", "LINE UP", "STARTING SIX", "For press operators",
    "Already sent", "Confirm", "Prepare", "PREPARE", "SEND", "ABORT", "foreign players", "Foreign players", "F",
    "THE MATCH IS OVER", "Switch teams", "SERVE", "SET", "Set", "SUB", "T.O.", "V.C.", "Libero",
    "Touch the screen to close this window", "Close",
};

TEST_F(TranslateTest, EveryShownTextHasAnItalianAndAChineseLine) {
  for (const char* text : kShownTexts) {
    // A text passes only if some row holds exactly this Italian and this Chinese answer, both
    // non-empty. A text with no row comes back in English and so matches no row.
    ActivateLanguage(TLanguage::Italian);
    const std::string italian = Translate(text);
    ActivateLanguage(TLanguage::Chinese);
    const std::string chinese = Translate(text);
    bool found = false;
    for (const TTranslationRow& row : TranslationRows()) {
      if (row.Italian == italian && row.Chinese == chinese && !row.Italian.empty() && !row.Chinese.empty()) found = true;
    }
    EXPECT_TRUE(found) << "no complete row for \"" << text << "\"";
  }
}

TEST_F(TranslateTest, TableRowsAreCompleteUniqueAndKeepTheirFormat) {
  std::set<std::string> english;
  // The table may be a little smaller than the list because some shown texts, such as "Ok" and
  // "OK", share one row.
  ASSERT_GE(TranslationRows().size(), std::size(kShownTexts) - 5);
  for (const TTranslationRow& row : TranslationRows()) {
    // The duplicate check is exact-case: a second row with the same English key fails here.
    EXPECT_TRUE(english.insert(row.English).second) << "twice: " << row.English;
    EXPECT_FALSE(row.Italian.empty()) << row.English;
    EXPECT_FALSE(row.Chinese.empty()) << row.English;
    // Equal %s counts let the translated format take the same snprintf arguments as the English
    // one.
    EXPECT_EQ(CountOf(row.Italian, "%s"), CountOf(row.English, "%s")) << row.English;
    EXPECT_EQ(CountOf(row.Chinese, "%s"), CountOf(row.English, "%s")) << row.English;
  }
}

TEST_F(TranslateTest, LookupIgnoresCaseButPrefersTheExactCase) {
  ActivateLanguage(TLanguage::Chinese);
  EXPECT_EQ(Translate("OK"), Translate("Ok"));  // the line of "Ok"
  EXPECT_EQ(Translate("OK"), "确定");
  EXPECT_EQ(Translate("bench"), "教练员");

  ActivateLanguage(TLanguage::Italian);
  // "Foreign players" matches its own row and also the "foreign players" row when case is ignored;
  // the exact-case row wins.
  EXPECT_EQ(Translate("Foreign players"), "Stranieri");
  EXPECT_EQ(Translate("foreign players"), "stranieri");
  EXPECT_EQ(Translate("FOREIGN PLAYERS"), "stranieri");  // the first of the two rows
  EXPECT_EQ(Translate("Substitution"), "Sostituzione");
  EXPECT_EQ(Translate("SUBSTITUTION"), "SOSTITUZIONE");
}

TEST_F(TranslateTest, TextsWithoutALineStayEnglish) {
  for (const TLanguage language : {TLanguage::English, TLanguage::Italian, TLanguage::Chinese}) {
    ActivateLanguage(language);
    EXPECT_EQ(Translate(""), "");
    EXPECT_EQ(Translate("Bench "), "Bench ");  // no trimming
    EXPECT_EQ(Translate("CHALLENGE"), "CHALLENGE");
  }
  ActivateLanguage(TLanguage::English);
  // English returns the text as given, not the row's key "Bench".
  EXPECT_EQ(Translate("bench"), "bench");  // English shows the text itself
}

TEST_F(TranslateTest, FormatStringsAreTranslatedBeforeFormatting) {
  ActivateLanguage(TLanguage::Chinese);
  const std::string format = Translate("Connect on PC %s");
  char text[64];
  // The format is translated first and then filled. With "2", the Chinese format gives the
  // expected text well within the 64-byte buffer.
  std::snprintf(text, sizeof text, format.c_str(), "2");
  EXPECT_STREQ(text, "已与PC2连接");
}

// One case of SelectLanguage: the setting before and after, the system locale put in LANG, the
// language it must activate and the caption it must leave. Per the table, an empty setting becomes
// "0" on an Italian system and "1" otherwise. A setting it does not know, such as "7" or "it",
// stays as given with English active.
struct TSelectCase {
  const char* Name;
  const char* Language;
  const char* SystemLocale;
  const char* LanguageAfter;
  TLanguage Active;
  const char* CaptionAfter;  // the caption is "CHALLENGE" before
  const char* LogLine;       // besides "Set Language #1"; "" for none
};

void PrintTo(const TSelectCase& value, std::ostream* out) { *out << value.Name; }

const TSelectCase kSelectCases[] = {
    {"EmptyOnItalianSystem", "", "it_IT.UTF-8", "0", TLanguage::Italian, "VIDEO CHECK", "Set Language IT"},
    {"EmptyOnGermanSystem", "", "de_DE.UTF-8", "1", TLanguage::English, "CHALLENGE", ""},
    {"EmptyOnChineseSystem", "", "zh_CN.UTF-8", "1", TLanguage::English, "CHALLENGE", ""},
    {"EmptyOnPlainSystem", "", "C", "1", TLanguage::English, "CHALLENGE", ""},
    {"Italian", "0", "de_DE.UTF-8", "0", TLanguage::Italian, "VIDEO CHECK", "Set Language IT"},
    {"Chinese", "16", "it_IT.UTF-8", "16", TLanguage::Chinese, "VIDEO CHECK", "Set Language CH"},
    {"English", "1", "it_IT.UTF-8", "1", TLanguage::English, "CHALLENGE", ""},
    {"Unknown", "7", "it_IT.UTF-8", "7", TLanguage::English, "CHALLENGE", ""},
    {"NotANumber", "it", "it_IT.UTF-8", "it", TLanguage::English, "CHALLENGE", ""},
};

class SelectLanguageTest : public TranslateTest, public ::testing::WithParamInterface<TSelectCase> {
protected:
  void SetUp() override {
    TranslateTest::SetUp();
    // LC_ALL and LC_MESSAGES take precedence over LANG in POSIX locale lookup, so they are removed
    // to let LANG alone decide.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", GetParam().SystemLocale, 1);
  }
};

TEST_P(SelectLanguageTest, AppliesTheSetting) {
  ActivateLanguage(TLanguage::Chinese);  // the language before must not matter
  std::string language = GetParam().Language;
  std::string caption = "CHALLENGE";
  SelectLanguage(language, caption);

  EXPECT_EQ(language, GetParam().LanguageAfter);
  EXPECT_EQ(ActiveLanguage(), GetParam().Active);
  EXPECT_EQ(caption, GetParam().CaptionAfter);
  const std::string log = LogText();
  // Every case logs "Set Language #1" exactly once; only the Italian and Chinese outcomes add one
  // IT or CH line.
  EXPECT_EQ(CountOf(log, "Set Language #1"), 1u);
  EXPECT_EQ(CountOf(log, "Set Language IT") + CountOf(log, "Set Language CH"), *GetParam().LogLine ? 1u : 0u);
  if (*GetParam().LogLine) {
    EXPECT_EQ(CountOf(log, GetParam().LogLine), 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, SelectLanguageTest, ::testing::ValuesIn(kSelectCases),
                         [](const ::testing::TestParamInfo<TSelectCase>& testCase) { return std::string(testCase.param.Name); });

TEST_F(TranslateTest, ItalianSystemShowsTheMenuInItalian) {
  unsetenv("LC_ALL");
  unsetenv("LC_MESSAGES");
  setenv("LANG", "it_IT.UTF-8", 1);
  std::string language;
  std::string caption = "CHALLENGE";
  // An empty setting on an Italian system activates Italian, so the menu buttons' texts come back
  // translated.
  SelectLanguage(language, caption);
  EXPECT_EQ(Translate("Bench"), "Panchina");
  EXPECT_EQ(Translate("Referee"), "Arbitro");
  EXPECT_EQ(Translate("Press"), "Stampa");
}

TEST_F(TranslateTest, SpecialLangButtonsOnlyInChinese) {
  std::vector<void*> marked;
  SetSpecialLangButtonsHook([&marked](void* window) { marked.push_back(window); });
  int window = 0;

  for (const TLanguage language : {TLanguage::English, TLanguage::Italian}) {
    ActivateLanguage(language);
    SetSpecialLangButtons(&window);
  }
  // Neither English nor Italian calls the hook.
  EXPECT_TRUE(marked.empty());

  ActivateLanguage(TLanguage::Chinese);
  SetSpecialLangButtons(&window);
  SetSpecialLangButtons(nullptr);
  // In Chinese the hook gets the window once; the null window is not passed on.
  EXPECT_EQ(marked, std::vector<void*>{&window});

  SetSpecialLangButtonsHook(nullptr);
  SetSpecialLangButtons(&window);  // no hook: nothing happens
  EXPECT_EQ(marked.size(), 1u);
}

// The match service's worker threads translate while the user-interface thread changes the
// language: every answer is one of the three texts.
TEST_F(TranslateTest, TranslateIsSafeWhileTheLanguageChanges) {
  // Three readers translate in a loop while this thread switches the language 3000 times. Any
  // answer other than the three known texts counts as wrong, which would show a lookup mixing two
  // languages.
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::vector<std::thread> readers;
  for (int i = 0; i < 3; ++i) {
    readers.emplace_back([&] {
      while (!stop) {
        const std::string text = Translate("Sending");
        if (text != "Sending" && text != "Invio" && text != "正在发送") ++wrong;
      }
    });
  }
  for (int i = 0; i < 3000; ++i) {
    // The cast cycles through TLanguage values 0, 1 and 2.
    ActivateLanguage(static_cast<TLanguage>(i % 3));
  }
  stop = true;
  // Joining before the check makes sure every reader has stopped adding to wrong.
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(wrong, 0);
}

TEST(ParseTranslationTableTest, ReadsRowsAsTranslatorsWriteThem) {
  // Expects five rows: the comment line, the header line, the blank line and the line with no
  // English text are skipped. A trailing carriage return is dropped, leading spaces are kept,
  // missing columns read as empty, columns past the third are ignored, and the last line is read
  // without a final newline.
  const auto rows = ParseTranslationTable(
      "# comment\r\n"
      "en\tit\tch\n"
      "\n"
      "Yes\tSì\t是\r\n"
      " (i.e. 50120)\t (es. 50120)\t （例如 50120）\n"
      "Only Italian\tSolo italiano\n"
      "Only Chinese\t\t仅中文\n"
      "\tno English\tx\n"
      "Extra\tcolumns\tare\tignored");
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[0].English, "Yes");
  EXPECT_EQ(rows[0].Chinese, "是");
  EXPECT_EQ(rows[1].English, " (i.e. 50120)");
  EXPECT_EQ(rows[1].Italian, " (es. 50120)");
  EXPECT_EQ(rows[2].Chinese, "");
  EXPECT_EQ(rows[3].Italian, "");
  EXPECT_EQ(rows[3].Chinese, "仅中文");
  EXPECT_EQ(rows[4].Chinese, "are");
}

}  // namespace
