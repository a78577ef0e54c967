/*
 * Checks the platform helpers, each through an overload that takes an input path and against the
 * real process. The helpers cover the OS name read from an os-release file, battery level from a
 * power_supply tree, volume serial, XDG settings and data folders, the executable's folder, and
 * the language code from locale variables. Fixture files are written to a temporary folder per
 * case. TEnvironment changes environment variables for a test and restores them when it goes out
 * of scope.
 */
#include "base/Platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>

#include "base/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Sets environment variables for one test and puts the old values back.
class TEnvironment {
public:
  // Only names passed to Set are restored: each gets its first saved value back, or is removed if
  // it was unset before.
  ~TEnvironment() {
    for (const auto& [name, value] : FSaved) {
      if (value) setenv(name.c_str(), value->c_str(), 1);
      else unsetenv(name.c_str());
    }
  }
  void Set(const std::string& name, const char* value) {
    // Only the value before the first Set is saved, so several Sets of one name still restore the
    // original.
    if (FSaved.count(name) == 0) {
      const char* old = std::getenv(name.c_str());
      FSaved[name] = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    }
    // A null value removes the variable, which is different from setting it to an empty string.
    if (value != nullptr) setenv(name.c_str(), value, 1);
    else unsetenv(name.c_str());
  }

private:
  std::map<std::string, std::optional<std::string>> FSaved;
};

struct TOsReleaseCase {
  const char* Title;
  // Name is the expected result. Quotes of either kind are stripped, backslash escapes are decoded
  // and a trailing CR is dropped. A missing, empty, commented-out or empty-valued PRETTY_NAME
  // gives "Linux".
  const char* Content;  // null: no file
  const char* Name;
};

void PrintTo(const TOsReleaseCase& c, std::ostream* out) { *out << c.Title; }

const TOsReleaseCase kOsReleaseCases[] = {
    {"Debian", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
     "Debian GNU/Linux 12 (bookworm)"},
    {"SingleQuotes", "PRETTY_NAME='Fedora Linux 39'\n", "Fedora Linux 39"},
    {"CarriageReturn", "PRETTY_NAME=Alpine\r\n", "Alpine"},
    {"EscapedQuotes", "PRETTY_NAME=\"Say \\\"hi\\\" \\\\ OS\"\n", "Say \"hi\" \\ OS"},
    {"Commented", "# PRETTY_NAME=\"commented\"\nNAME=Some\n", "Linux"},
    {"EmptyName", "PRETTY_NAME=\"\"\n", "Linux"},
    {"EmptyFile", "", "Linux"},
    {"NoFile", nullptr, "Linux"},
};

class OsReleaseTest : public ::testing::TestWithParam<TOsReleaseCase> {};

TEST_P(OsReleaseTest, PrettyNameOrLinux) {
  TTempFolder folder;
  const fs::path file = folder.Path() / "os-release";
  if (GetParam().Content != nullptr) WriteFileText(file, GetParam().Content);
  EXPECT_EQ(OperatingSystemName(file.string()), GetParam().Name);
}

INSTANTIATE_TEST_SUITE_P(Files, OsReleaseTest, ::testing::ValuesIn(kOsReleaseCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Title); });

TEST(PlatformTest, OperatingSystemNameIsNeverEmpty) {
  EXPECT_FALSE(OperatingSystemName().empty());
  // AutoRotationEnabled is expected to be false wherever these tests run.
  EXPECT_FALSE(AutoRotationEnabled());
}

struct TSupply {
  const char* Name;
  // Maps a file name inside the supply's folder to its exact content, such as "type" to "Battery".
  std::map<std::string, std::string> Files;
};

struct TBatteryCase {
  const char* Title;
  std::vector<TSupply> Supplies;
  double Level;
};

void PrintTo(const TBatteryCase& c, std::ostream* out) { *out << c.Title; }

// Any online Mains, USB or USB_C supply gives 0. Otherwise capacity percent / 100 of a system
// battery is used: "57" gives 0.57, "80\n" gives 0.8, and "150" is capped at 1.0. Unreadable or
// missing capacity gives 0, and "Device" scope batteries and a battery's own online file are
// ignored.
const TBatteryCase kBatteryCases[] = {
    {"NoSupplies", {}, 0},
    {"BatteryOnly", {{"BAT0", {{"type", "Battery"}, {"capacity", "57"}}}}, 0.57},
    {"MainsOnline", {{"AC", {{"type", "Mains"}, {"online", "1"}}}, {"BAT0", {{"type", "Battery"}, {"capacity", "57"}}}}, 0},
    {"MainsOffline", {{"AC", {{"type", "Mains"}, {"online", "0"}}}, {"BAT0", {{"type", "Battery"}, {"capacity", "80\n"}}}}, 0.8},
    {"UsbOnline", {{"BAT1", {{"type", "Battery"}, {"capacity", "30"}}}, {"usb", {{"type", "USB"}, {"online", "1"}}}}, 0},
    {"UsbCOnline", {{"BAT1", {{"type", "Battery"}, {"capacity", "30"}}}, {"ucsi", {{"type", "USB_C"}, {"online", "1"}}}}, 0},
    {"BatteryOnlineFileIgnored", {{"BAT0", {{"type", "Battery"}, {"online", "1"}, {"capacity", "64"}}}}, 0.64},
    {"UnreadableCapacity", {{"BAT0", {{"type", "Battery"}, {"capacity", "full"}}}}, 0},
    {"NoCapacity", {{"BAT0", {{"type", "Battery"}}}}, 0},
    {"CapacityAboveHundred", {{"BAT0", {{"type", "Battery"}, {"capacity", "150"}}}}, 1.0},
    {"PeripheralBatteryIgnored",
     {{"hid-mouse", {{"type", "Battery"}, {"scope", "Device"}, {"capacity", "5"}}}, {"BAT0", {{"type", "Battery"}, {"capacity", "40"}}}},
     0.4},
    {"FirstOfTwoBatteries", {{"BAT0", {{"type", "Battery"}, {"capacity", "20"}}}, {"BAT1", {{"type", "Battery"}, {"capacity", "90"}}}}, 0.2},
};

class BatteryTest : public ::testing::TestWithParam<TBatteryCase> {};

TEST_P(BatteryTest, LevelFromPowerSupplies) {
  TTempFolder folder;
  for (const TSupply& supply : GetParam().Supplies) {
    fs::create_directories(folder.Path() / supply.Name);
    for (const auto& [name, content] : supply.Files) WriteFileText(folder.Path() / supply.Name / name, content);
  }
  EXPECT_DOUBLE_EQ(GetBatteryLevel(folder.Path().string()), GetParam().Level);
}

INSTANTIATE_TEST_SUITE_P(Supplies, BatteryTest, ::testing::ValuesIn(kBatteryCases),
                         [](const auto& testCase) { return std::string(testCase.param.Title); });

TEST(PlatformTest, MissingPowerSupplyFolderGivesZero) {
  EXPECT_EQ(GetBatteryLevel("/nonexistent/power_supply"), 0);
  // With no path, the real system folder is read, and the result must still lie between 0 and 1.
  const double level = GetBatteryLevel();
  EXPECT_GE(level, 0);
  EXPECT_LE(level, 1);
}

TEST(PlatformTest, VolumeSerialIsTheSameDecimalNumberAcrossOneFileSystem) {
  TTempFolder folder;
  fs::create_directories(folder.Path() / "Log");
  // The serial must be decimal digits only and equal for a folder and its subfolder; a path that
  // does not exist gives "0".
  const std::string serial = VolumeSerialOf(folder.Path().string());
  EXPECT_FALSE(serial.empty());
  EXPECT_EQ(serial.find_first_not_of("0123456789"), std::string::npos) << serial;
  EXPECT_EQ(VolumeSerialOf((folder.Path() / "Log").string()), serial);
  EXPECT_EQ(VolumeSerialOf((folder.Path() / "missing").string()), "0");
}

TEST(PlatformTest, UserSettingsFolderFollowsXdgConfigHome) {
  TEnvironment env;
  env.Set("HOME", "/home/coach");

  env.Set("XDG_CONFIG_HOME", "/srv/config");
  EXPECT_EQ(UserSettingsFolder(), "/srv/config/Orvane/RaveloTablet");

  env.Set("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(UserSettingsFolder(), "/home/coach/.config/Orvane/RaveloTablet");

  env.Set("XDG_CONFIG_HOME", "");
  EXPECT_EQ(UserSettingsFolder(), "/home/coach/.config/Orvane/RaveloTablet");

  // Only an absolute XDG path counts; unset, empty or relative values fall back to HOME plus
  // ".config". The data-folder test below follows the same rules with ".local/share".
  env.Set("XDG_CONFIG_HOME", "relative/config");
  EXPECT_EQ(UserSettingsFolder(), "/home/coach/.config/Orvane/RaveloTablet");
}

TEST(PlatformTest, UserDataFolderFollowsXdgDataHome) {
  TEnvironment env;
  env.Set("HOME", "/home/coach");

  env.Set("XDG_DATA_HOME", "/srv/data");
  EXPECT_EQ(UserDataFolder(), "/srv/data/Orvane/RaveloTablet");

  env.Set("XDG_DATA_HOME", nullptr);
  EXPECT_EQ(UserDataFolder(), "/home/coach/.local/share/Orvane/RaveloTablet");

  env.Set("XDG_DATA_HOME", "relative/data");
  EXPECT_EQ(UserDataFolder(), "/home/coach/.local/share/Orvane/RaveloTablet");
}

TEST(PlatformTest, ExecutableFolderHoldsThisTestProgram) {
  const std::string folder = ExecutableFolder();
  EXPECT_TRUE(fs::path(folder).is_absolute()) << folder;
  // The test executable is expected to be named test_base.
  EXPECT_TRUE(fs::is_regular_file(fs::path(folder) / "test_base")) << folder;
}

struct TLocaleCase {
  const char* Title;
  const char* Locale;
  const char* Code;
};

void PrintTo(const TLocaleCase& c, std::ostream* out) { *out << c.Title; }

// The code is the two letters before "_", ".", or "@", in lower case. Three letters, a digit, "C",
// "POSIX", "C.UTF-8" or an empty string give "en".
const TLocaleCase kLocaleCases[] = {
    {"ItalianUtf8", "it_IT.UTF-8", "it"}, {"German", "de", "de"},       {"PortugueseEuro", "pt_BR@euro", "pt"}, {"FrenchUpperCase", "FR_fr", "fr"},  {"ChineseGb18030", "zh_CN.GB18030", "zh"},
    {"RussianKoi8", "ru.KOI8-R", "ru"},   {"C", "C", "en"},        {"Posix", "POSIX", "en"},      {"CUtf8", "C.UTF-8", "en"}, {"Empty", "", "en"},
    {"ThreeLetters", "fil_PH", "en"},      {"DigitInCode", "e1_XX", "en"},
};

class LanguageCodeTest : public ::testing::TestWithParam<TLocaleCase> {};

TEST_P(LanguageCodeTest, TwoLetterLowerCaseOrEnglish) {
  EXPECT_EQ(LanguageCodeOfLocale(GetParam().Locale), GetParam().Code);
}

INSTANTIATE_TEST_SUITE_P(Locales, LanguageCodeTest, ::testing::ValuesIn(kLocaleCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.Title); });

TEST(PlatformTest, SystemLanguageTakesLcAllThenLcMessagesThenLang) {
  TEnvironment env;
  env.Set("LC_ALL", "es_ES.UTF-8");
  env.Set("LC_MESSAGES", "it_IT.UTF-8");
  env.Set("LANG", "de_DE.UTF-8");
  EXPECT_EQ(SystemLanguageCode(), "es");

  // An empty LC_ALL counts as unset, so LC_MESSAGES is used next.
  env.Set("LC_ALL", "");
  EXPECT_EQ(SystemLanguageCode(), "it");

  env.Set("LC_MESSAGES", nullptr);
  EXPECT_EQ(SystemLanguageCode(), "de");

  env.Set("LANG", nullptr);
  EXPECT_EQ(SystemLanguageCode(), "en");

  env.Set("LANG", "C.UTF-8");
  EXPECT_EQ(SystemLanguageCode(), "en");
}

}  // namespace
