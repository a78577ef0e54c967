/*
 * Checks how the settings store reads and writes its settings file. It maps keys to TSettings
 * fields, falls back to the main window's defaults when a file is malformed, too large or
 * unreadable, and keeps unknown entries and the activity section when saving. Each test gets a
 * fresh temporary settings folder from SetUp, plus a log folder whose Application.log the tests
 * search for the store's messages. Every load starts from MainWindowDefaults, so each expectation
 * is written as changes to those defaults. Whenever the file gives no device identifier, the
 * loaded one is the log folder's volume serial.
 */
#include "shell/SettingsStore.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "base/Log.h"
#include "base/Platform.h"
#include "base/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// The values that the main window gives the fields before loading.
TSettings MainWindowDefaults() {
  // These are the fields the main window presets differently from a default-built TSettings. Load
  // starts from them, and the save test shows that every other stored field defaults to an empty
  // string, 0 or false.
  TSettings settings;
  settings.Active_Server = 0;
  settings.Show_SelAppType = true;
  settings.StartingSix_Enabled = false;
  settings.App_Active = -1;
  return settings;
}

// A value other than the default in every stored field; the file text that holds them.
TSettings EveryStoredFieldSet() {
  // Pairs with kEveryStoredFieldText, one field per key there. Loading that text must equal this
  // value, and saving this value must load back to it.
  TSettings expected = MainWindowDefaults();
  expected.IPADDressServer1 = "192.168.1.10";
  expected.PortServer1 = "50120";
  expected.IPADDressServer2 = "10.0.0.2";
  expected.PortServer2 = "abc";
  expected.Active_Server = 1;
  expected.Show_SelAppType = false;
  expected.App_Active = 1;
  expected.Team_Position = 1;
  expected.Connected_SX = true;
  expected.Connected_DX = true;
  expected.PasswordInserita = true;
  expected.SetInCorso = "3";
  expected.ScoreSX = "21";
  expected.ScoreDX = "19";
  expected.Password_Edited_Server1 = "pw one";
  expected.Password_Edited_Server2 = "pässwörd2";
  expected.Referee_ConnectionType = 7;
  expected.Campo_Invertito = true;
  expected.Loc_Campo_Invertito = true;
  expected.Language = "16";
  expected.DeviceID = "TAB-9";
  return expected;
}

// PASSWORDEXISTS and PASSWORD_SPECIFIED are both 1, so PasswordInserita is true whichever key
// wins. PORT2=abc shows that port fields are kept as text and not parsed.
const char* const kEveryStoredFieldText =
    "[Settings]\n"
    "IPADDRESS1=192.168.1.10\nPORT1=50120\nIPADDRESS2=10.0.0.2\nPORT2=abc\n"
    "ACTIVE_SERVER=1\nSHOW_APPTYPE=0\nAPP_ACTIVE=1\nTEAM_POSITION=1\n"
    "CONNECTED_SX=1\nCONNECTED_DX=1\nPASSWORDEXISTS=1\nSETNUMBER=3\nSCOREHOME=21\nSCOREAWAY=19\n"
    "PASSWORD_EDITED_SERVER1=pw one\nPASSWORD_EDITED_SERVER2=pässwörd2\nPASSWORD_SPECIFIED=1\n"
    "REFEREE_CONNECTIONTYPE=7\nTEAMS_INVERTED=1\nLOC_TEAMS_INVERTED=1\nLANGUAGE=16\nDEVICEID=TAB-9\n";

class SettingsStoreTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Application.log is written under LogPath, so pointing it into the temporary folder means
    // LogText sees only this test's lines. The folder must exist before the store logs.
    LogPath = (FTemp.Path() / "Log").string();
    fs::create_directories(LogPath);
    // The settings folder itself is not created here, because the first-start test relies on the
    // store making it.
    FFolder = FTemp.Path() / "config" / "Orvane" / "RaveloTablet";
    SetSettingsFolder(FFolder.string());
  }
  // Clearing the folder keeps later tests from using a folder that belongs to this one.
  void TearDown() override { SetSettingsFolder(""); }

  fs::path File() const { return FFolder / "Preferences.ini"; }
  void WriteSettingsFile(const std::string& text) {
    fs::create_directories(FFolder);
    WriteFileText(File(), text);
  }
  TSettings Load() {
    TSettings settings = MainWindowDefaults();
    // A new store is opened for every load, so nothing kept by an earlier open can stand in for
    // what the file holds.
    OpenSettingsFile()->LoadSettings(settings);
    return settings;
  }
  std::string LogText() const { return ReadFileText(fs::path(LogPath) / "Application.log"); }

  TTempFolder FTemp;
  fs::path FFolder;
};

TEST_F(SettingsStoreTest, FirstStartCreatesTheFolderLoadsDefaultsAndWritesNothing) {
  ASSERT_FALSE(fs::exists(FFolder));
  const TSettings settings = Load();

  // Loading with no file creates the settings folder but writes no file. The device identifier is
  // the only field it fills.
  EXPECT_TRUE(fs::is_directory(FFolder));
  EXPECT_FALSE(fs::exists(File()));
  TSettings expected = MainWindowDefaults();
  expected.DeviceID = VolumeSerialOf(LogPath);
  EXPECT_EQ(settings, expected);
  EXPECT_NE(settings.DeviceID, "0");
}

TEST_F(SettingsStoreTest, DefaultFolderIsTheUserSettingsFolder) {
  SetSettingsFolder("");
  EXPECT_EQ(SettingsFolder(), UserSettingsFolder());
}

// The file has no keys for the national-player minimums or the libero flag, so the load returns
// them to their TSettings defaults. Team_Password also has no key, but it is left as it was.
TEST_F(SettingsStoreTest, LoadReadsEveryStoredKeyAndClearsTheServerOnlyFields) {
  WriteSettingsFile(kEveryStoredFieldText);
  TSettings before = MainWindowDefaults();
  before.MinNationalWithoutLibero = 4;
  before.MinNationalWithLiberoNational = 3;
  before.SepareNationanlity_Liberi = true;
  before.Team_Password = "from the server";
  OpenSettingsFile()->LoadSettings(before);

  TSettings expected = EveryStoredFieldSet();
  expected.Team_Password = "from the server";  // never stored, left alone
  EXPECT_EQ(before, expected);
}

// One settings file and what it must load, compared with the main window's defaults.
struct TLoadCase {
  // Name is also the generated test name, so each one must be unique and use only letters, digits
  // and underscores.
  const char* Name;
  std::string Text;
  std::function<void(TSettings&)> Expect;  // changes the defaults into the expected result
};

// Lets googletest print a failing case by its name instead of dumping the whole struct.
void PrintTo(const TLoadCase& value, std::ostream* out) { *out << value.Name; }

void NoChange(TSettings&) {}

// Two traces: in IntegerOutOfRange, 99999999999 does not fit an int, so APP_ACTIVE keeps -1, and
// an empty ACTIVE_SERVER keeps 0. In SignedIntegers, +1 reads as 1, while +-2 is not a number and
// keeps 0. The UTF-16 text is built with an explicit length of 10 so its embedded zero bytes stay
// in the std::string.
const TLoadCase kLoadCases[] = {
    {"PasswordSpecifiedWinsOverPasswordExists",
     "[Settings]\nPASSWORDEXISTS=1\nPASSWORD_SPECIFIED=0\n", NoChange},
    {"PasswordExistsIsTheDefaultOfPasswordSpecified", "[Settings]\nPASSWORDEXISTS=1\n",
     [](TSettings& s) { s.PasswordInserita = true; }},
    {"NonNumericIntegerKeepsTheDefault", "[Settings]\nACTIVE_SERVER=abc\nTEAM_POSITION=1x\n", NoChange},
    {"MissingAppActiveIsMinusOne", "[Settings]\nACTIVE_SERVER=1\n", [](TSettings& s) { s.Active_Server = 1; }},
    {"IntegerOutOfRangeKeepsTheDefault", "[Settings]\nAPP_ACTIVE=99999999999\nACTIVE_SERVER=\n", NoChange},
    {"SignedIntegers", "[Settings]\nAPP_ACTIVE=-1\nTEAM_POSITION=+1\nREFEREE_CONNECTIONTYPE=+-2\n",
     [](TSettings& s) { s.Team_Position = 1; }},
    {"AnyNonZeroBooleanIsTrue", "[Settings]\nCONNECTED_SX=-1\nCONNECTED_DX=2\nSHOW_APPTYPE=0\n",
     [](TSettings& s) {
       // Both -1 and 2 count as true, since any non-zero number does. The next case shows that the
       // words true and false are not read at all.
       s.Connected_SX = true;
       s.Connected_DX = true;
       s.Show_SelAppType = false;
     }},
    {"BooleanWordsAreNotNumbers", "[Settings]\nSHOW_APPTYPE=false\nTEAMS_INVERTED=true\n", NoChange},
    {"KeysAndSectionsIgnoreCase", "[settings]\nipaddress1=1.2.3.4\nPort1=50120\n",
     [](TSettings& s) {
       s.IPADDressServer1 = "1.2.3.4";
       s.PortServer1 = "50120";
     }},
    {"DuplicateKeyTakesTheLastValue", "[Settings]\nPORT1=1\nPORT1=2\n", [](TSettings& s) { s.PortServer1 = "2"; }},
    {"DuplicateSectionsAreMerged", "[Settings]\nPORT1=1\n[Other]\nX=1\n[Settings]\nPORT2=2\n",
     [](TSettings& s) {
       // The second [Settings] header continues the first section after [Other] ends, so both
       // ports are read.
       s.PortServer1 = "1";
       s.PortServer2 = "2";
     }},
    {"GarbageLinesAreSkipped", "garbage\n[Settings\n=novalue\n[Settings]\n;comment\nno equals sign\nPORT1=7\n\x01\x02\n",
     [](TSettings& s) { s.PortServer1 = "7"; }},
    {"ByteOrderMarkIsSkipped", "\xEF\xBB\xBF[Settings]\nPORT1=9\n", [](TSettings& s) { s.PortServer1 = "9"; }},
    {"BytesThatAreNotUtf8KeepTheReadableKeys", "[Settings]\nIPADDRESS1=caf\xE9\xFF\nPORT1=50120\n",
     [](TSettings& s) {
       // The bytes are kept exactly as they are in the file, and the key after them is still read.
       s.IPADDressServer1 = "caf\xE9\xFF";
       s.PortServer1 = "50120";
     }},
    {"Utf16FileLoadsTheDefaults", std::string("\xFF\xFE[\0S\0]\0\n\0", 10), NoChange},
    {"OtherSectionDoesNotCount", "[Other]\nPORT1=5\n", NoChange},
    {"NegativeServerAndSideReadAsTheFirstChoice", "[Settings]\nACTIVE_SERVER=-1\nTEAM_POSITION=-1\n",
     NoChange},
};

// Deriving from SettingsStoreTest gives each file case its own temporary folder and log.
class SettingsLoadCaseTest : public SettingsStoreTest, public ::testing::WithParamInterface<TLoadCase> {};

TEST_P(SettingsLoadCaseTest, LoadsAsExpected) {
  WriteSettingsFile(GetParam().Text);
  TSettings expected = MainWindowDefaults();
  GetParam().Expect(expected);
  // No case has a DEVICEID key, so every case expects the volume serial.
  expected.DeviceID = VolumeSerialOf(LogPath);
  EXPECT_EQ(Load(), expected);
}

INSTANTIATE_TEST_SUITE_P(Files, SettingsLoadCaseTest, ::testing::ValuesIn(kLoadCases),
                         [](const ::testing::TestParamInfo<TLoadCase>& testCase) { return std::string(testCase.param.Name); });

// The shell and the match service read these two fields as a choice of two: 2 would be PC 2
// for one and PC 1's address and password for the other.
TEST_F(SettingsStoreTest, ServerAndSideOtherThanZeroOrOneReadAsZeroWithALogLine) {
  // Both fields accept only 0 or 1. A value of 2 becomes 0 and logs one line per key. The -1 load
  // case also gives 0.
  WriteSettingsFile("[Settings]\nACTIVE_SERVER=2\nTEAM_POSITION=2\n");
  const TSettings settings = Load();
  EXPECT_EQ(settings.Active_Server, 0);
  EXPECT_EQ(settings.Team_Position, 0);
  const std::string log = LogText();
  EXPECT_NE(log.find("ACTIVE_SERVER=2 is neither 0 nor 1: read as 0"), std::string::npos) << log;
  EXPECT_NE(log.find("TEAM_POSITION=2 is neither 0 nor 1: read as 0"), std::string::npos) << log;
}

TEST_F(SettingsStoreTest, EmptyDeviceIdIsReplacedByTheVolumeSerialUntilSaved) {
  WriteSettingsFile("[Settings]\nDEVICEID=\n");
  const auto store = OpenSettingsFile();
  TSettings settings = MainWindowDefaults();
  store->LoadSettings(settings);
  EXPECT_EQ(settings.DeviceID, VolumeSerialOf(LogPath));
  // Loading fills the identifier only in memory: the file keeps its empty key until a save writes
  // the serial.
  EXPECT_EQ(ReadFileText(File()), "[Settings]\nDEVICEID=\n");

  ASSERT_TRUE(store->SaveSettings(settings));
  EXPECT_NE(ReadFileText(File()).find("DEVICEID=" + VolumeSerialOf(LogPath) + "\n"), std::string::npos);
}

TEST_F(SettingsStoreTest, SaveWritesEveryKeyInOrderWithoutByteOrderMark) {
  TSettings settings = Load();
  settings.DeviceID = "D1";
  settings.Team_Password = "secret";
  settings.StartingSix = "1,2,3,4,5,6";
  // Team_Password and StartingSix have no key, so they never reach the file.
  ASSERT_TRUE(OpenSettingsFile()->SaveSettings(settings));

  // Keys come in a fixed order, with PASSWORDEXISTS among the first fields and PASSWORD_SPECIFIED
  // near the end. The text starts directly with the section header, with nothing written before
  // it.
  EXPECT_EQ(ReadFileText(File()),
            "[Settings]\n"
            "IPADDRESS1=\nPORT1=\nIPADDRESS2=\nPORT2=\nACTIVE_SERVER=0\nSHOW_APPTYPE=1\nAPP_ACTIVE=-1\n"
            "TEAM_POSITION=0\nCONNECTED_SX=0\nCONNECTED_DX=0\nPASSWORDEXISTS=0\nSETNUMBER=\nSCOREHOME=\n"
            "SCOREAWAY=\nREFEREE_CONNECTIONTYPE=0\nTEAMS_INVERTED=0\nLOC_TEAMS_INVERTED=0\n"
            "PASSWORD_EDITED_SERVER1=\nPASSWORD_EDITED_SERVER2=\nPASSWORD_SPECIFIED=0\nLANGUAGE=\nDEVICEID=D1\n");
  // No ".tmp" file may remain beside the settings file after a successful save.
  EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
}

TEST_F(SettingsStoreTest, SavedSettingsLoadBackUnchanged) {
  TSettings settings = EveryStoredFieldSet();
  // Non-Latin text and a negative integer check that UTF-8 and signs survive the save and load.
  settings.Password_Edited_Server2 = "密码";
  settings.Referee_ConnectionType = -3;
  ASSERT_TRUE(OpenSettingsFile()->SaveSettings(settings));

  EXPECT_EQ(Load(), settings);
}

TEST_F(SettingsStoreTest, SaveKeepsTheActivitySectionAndUnknownEntries) {
  WriteSettingsFile(
      "; kept comment\n[Settings]\nPORT1=1\nEXTRA=keep me\n"
      "[SoftwareActivity]\nSoftwareLastActivityID=123\n[Later]\nA=b\n");
  const auto store = OpenSettingsFile();
  TSettings settings = MainWindowDefaults();
  store->LoadSettings(settings);
  settings.PortServer1 = "2";
  ASSERT_TRUE(store->SaveSettings(settings));

  // The comment, the unknown EXTRA key (still right after PORT1), and both other sections must all
  // survive a save of the known fields. The activity identifier must still read 123.
  const std::string text = ReadFileText(File());
  EXPECT_NE(text.find("; kept comment"), std::string::npos);
  EXPECT_NE(text.find("PORT1=2\nEXTRA=keep me\n"), std::string::npos);
  EXPECT_NE(text.find("[SoftwareActivity]\nSoftwareLastActivityID=123\n"), std::string::npos);
  EXPECT_NE(text.find("[Later]\nA=b\n"), std::string::npos);
  EXPECT_EQ(OpenSettingsFile()->SoftwareLastActivityID(), 123);
}

// The passwords are never in a file that someone else could open: whoever opened a readable
// temporary file left by an earlier run reads nothing of the new settings, and the settings
// file is its owner's alone whatever the process's file-creation mask.
TEST_F(SettingsStoreTest, PasswordsNeverReachAFileOthersCanRead) {
  fs::create_directories(FFolder);
  // The leftover temporary file is readable by group and others and is held open from before the
  // save. If the store wrote into that same file, this handle would read the password.
  const fs::path leftover = File().string() + ".tmp";
  WriteFileText(leftover, "left by a crash\n");
  fs::permissions(leftover, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                fs::perms::others_read);
  std::ifstream heldOpen(leftover, std::ios::binary);
  ASSERT_TRUE(heldOpen);

  // With a zero mask, any mode the store does not set itself would leave the file readable by
  // everyone. The mask is restored before any assertion can end the test.
  const mode_t mask = ::umask(0);
  TSettings settings = Load();
  settings.Password_Edited_Server1 = "s3cret-pw";
  const bool saved = OpenSettingsFile()->SaveSettings(settings);
  ::umask(mask);
  ASSERT_TRUE(saved);

  const std::string seen((std::istreambuf_iterator<char>(heldOpen)), std::istreambuf_iterator<char>());
  EXPECT_EQ(seen.find("s3cret-pw"), std::string::npos) << seen;
  EXPECT_NE(ReadFileText(File()).find("PASSWORD_EDITED_SERVER1=s3cret-pw"), std::string::npos);
  EXPECT_EQ(fs::status(File()).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
  // The leftover temporary file must be gone after the save.
  EXPECT_FALSE(fs::exists(leftover));
}

TEST_F(SettingsStoreTest, ValuesWithLineBreaksStayOnTheirLine) {
  TSettings settings = Load();
  // Each line-break character is saved as a space: "\n" gives one space and "\r\n" gives two. The
  // embedded section header therefore stays inside the value, and the activity identifier still
  // reads as missing, which is 0.
  settings.IPADDressServer1 = "1.2.3.4\n[SoftwareActivity]\r\nSoftwareLastActivityID=9";
  ASSERT_TRUE(OpenSettingsFile()->SaveSettings(settings));

  const auto store = OpenSettingsFile();
  EXPECT_EQ(store->SoftwareLastActivityID(), 0);
  TSettings loaded = MainWindowDefaults();
  store->LoadSettings(loaded);
  EXPECT_EQ(loaded.IPADDressServer1, "1.2.3.4 [SoftwareActivity]  SoftwareLastActivityID=9");
}

TEST_F(SettingsStoreTest, ActivityIdentifier) {
  const auto store = OpenSettingsFile();
  EXPECT_EQ(store->SoftwareLastActivityID(), 0);  // missing
  // 4567890123 is beyond the 32-bit range, so the identifier must round-trip as a 64-bit value.
  // Storing it when no file exists writes only the activity section.
  ASSERT_TRUE(store->StoreSoftwareLastActivityID(4567890123LL));
  EXPECT_EQ(OpenSettingsFile()->SoftwareLastActivityID(), 4567890123LL);
  EXPECT_EQ(ReadFileText(File()), "[SoftwareActivity]\nSoftwareLastActivityID=4567890123\n");

  // A value that is not a whole number reads as no value (nullopt), unlike a missing key, which
  // reads as 0.
  WriteSettingsFile("[SoftwareActivity]\nSoftwareLastActivityID=12a\n");
  EXPECT_EQ(OpenSettingsFile()->SoftwareLastActivityID(), std::nullopt);
}

TEST_F(SettingsStoreTest, HugeValueLoadsWithTheOtherKeys) {
  // A 10 MiB value must still load, along with the keys before and after it.
  const std::string huge(10 * 1024 * 1024, 'x');
  WriteSettingsFile("[Settings]\nPORT1=50120\nIPADDRESS2=" + huge + "\nTEAM_POSITION=1\n");
  const TSettings settings = Load();
  EXPECT_EQ(settings.PortServer1, "50120");
  EXPECT_EQ(settings.IPADDressServer2, huge);
  EXPECT_EQ(settings.Team_Position, 1);
}

TEST_F(SettingsStoreTest, OversizedFileIsNotReadAndLogged) {
  fs::create_directories(FFolder);
  {
    std::ofstream file(File(), std::ios::binary);
    file << "[Settings]\nPORT1=1\n";
    // Seeking past the end before writing leaves a hole, so the file reports about 70 MiB without
    // using that much disk. The store refuses the file by its size and keeps even PORT1=1 unread.
    // With the previous test, this places the limit between about 10 MiB and 70 MiB.
    file.seekp(70LL * 1024 * 1024);  // sparse: no real disk space
    file << "end\n";
  }
  TSettings expected = MainWindowDefaults();
  expected.DeviceID = VolumeSerialOf(LogPath);
  EXPECT_EQ(Load(), expected);
  EXPECT_NE(LogText().find("Settings file too large"), std::string::npos);
}

TEST_F(SettingsStoreTest, SettingsFileThatIsAFolderLoadsDefaultsAndIsNotReplaced) {
  // A folder stands where the settings file should be.
  fs::create_directories(File() / "inside");
  const auto store = OpenSettingsFile();
  TSettings settings = MainWindowDefaults();
  store->LoadSettings(settings);
  EXPECT_EQ(settings.PortServer1, "");
  EXPECT_NE(LogText().find("Settings file is not a readable file"), std::string::npos);

  // Saving fails and logs a message rather than replacing the folder or leaving a ".tmp" file.
  EXPECT_FALSE(store->SaveSettings(settings));
  EXPECT_TRUE(fs::is_directory(File() / "inside"));
  EXPECT_FALSE(fs::exists(File().string() + ".tmp"));
  EXPECT_NE(LogText().find("Settings file not saved"), std::string::npos);
}

TEST_F(SettingsStoreTest, FolderThatCannotBeCreatedGivesDefaults) {
  fs::create_directories(FTemp.Path() / "config");
  // A plain file stands where a parent of the settings folder belongs, so the folder cannot be
  // created. Loading still gives the defaults, and saving returns false.
  WriteFileText(FTemp.Path() / "config" / "Orvane", "a file where the folder should be");
  TSettings settings = Load();
  EXPECT_EQ(settings.App_Active, -1);
  EXPECT_FALSE(OpenSettingsFile()->SaveSettings(settings));
  EXPECT_NE(LogText().find("Cannot create the settings folder"), std::string::npos);
}

// The user-interface thread saves the settings while the activity report stores its
// identifier: every write holds both, whatever the order.
TEST_F(SettingsStoreTest, SavesFromTwoThreadsKeepBothSections) {
  // One store is shared by both threads. Each save must keep the section the other thread writes,
  // and each reload must see the port just saved.
  const auto store = OpenSettingsFile();
  TSettings settings = Load();
  settings.IPADDressServer1 = "10.1.1.1";
  std::thread activity([&store] {
    for (int id = 1; id <= 200; ++id) ASSERT_TRUE(store->StoreSoftwareLastActivityID(id));
  });
  for (int i = 0; i < 200; ++i) {
    settings.PortServer1 = std::to_string(i);
    ASSERT_TRUE(store->SaveSettings(settings));
    TSettings loaded = MainWindowDefaults();
    store->LoadSettings(loaded);
    ASSERT_EQ(loaded.PortServer1, std::to_string(i));
  }
  activity.join();

  const auto reopened = OpenSettingsFile();
  // Both threads' last writes survive: identifier 200 and port 199, the last loop value.
  EXPECT_EQ(reopened->SoftwareLastActivityID(), 200);
  TSettings loaded = MainWindowDefaults();
  reopened->LoadSettings(loaded);
  EXPECT_EQ(loaded.IPADDressServer1, "10.1.1.1");
  EXPECT_EQ(loaded.PortServer1, "199");
}

}  // namespace
