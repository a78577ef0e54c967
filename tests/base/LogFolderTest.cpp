/*
 * Checks how ChooseLogFolder picks the log folder: "Log" beside the executable's folder when it
 * can be a writable folder, otherwise "Log" under the user data folder. The fixture gives each
 * test a fresh temporary tree with separate program and data paths, and LogFolderReport's one-line
 * text is checked for both outcomes.
 */
#include "base/LogFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class LogFolderTest : public ::testing::Test {
protected:
  TTempFolder FTemp;
  // Neither path is created by the fixture, so each test decides whether the program folder
  // exists.
  const fs::path FProgram = FTemp.Path() / "bin";
  const fs::path FUserData = FTemp.Path() / "data";

  TLogFolder Choose() const { return ChooseLogFolder(FProgram.string(), FUserData.string()); }
};

TEST_F(LogFolderTest, BesideTheExecutableWhileItsFolderCanBeWritten) {
  fs::create_directories(FProgram);
  EXPECT_EQ(Choose().Path, (FProgram / "Log").string());
  EXPECT_TRUE(Choose().BesideExecutable);

  // A "Log" folder that already exists is still chosen, and the result does not change.
  fs::create_directories(FProgram / "Log");
  EXPECT_EQ(Choose().Path, (FProgram / "Log").string());
  EXPECT_EQ(LogFolderReport(Choose()), "Log folder: " + (FProgram / "Log").string() +
                                           " (beside the executable)");
}

TEST_F(LogFolderTest, UserDataFolderWhenLogBesideTheExecutableCannotBeAFolder) {
  fs::create_directories(FProgram);
  WriteFileText(FProgram / "Log", "a file where the folder should be");
  const TLogFolder folder = Choose();
  EXPECT_EQ(folder.Path, (FUserData / "Log").string());
  EXPECT_FALSE(folder.BesideExecutable);
  EXPECT_EQ(LogFolderReport(folder), "Log folder: " + (FUserData / "Log").string() +
                                        " (user data folder: the program's own folder is not for writing)");
}

TEST_F(LogFolderTest, UserDataFolderForAProgramInstalledInTheSystemFolders) {
  // The trailing slash on the second entry checks that system folders are recognised however their
  // path is spelled.
  for (const char* folder : {"/usr/bin", "/usr/local/bin/", "/bin"}) {
    const TLogFolder chosen = ChooseLogFolder(folder, FUserData.string());
    EXPECT_EQ(chosen.Path, (FUserData / "Log").string()) << folder;
    EXPECT_FALSE(chosen.BesideExecutable) << folder;
  }
}

TEST_F(LogFolderTest, UserDataFolderWhenTheExecutableFolderIsReadOnly) {
  // The superuser can write to a 0555 folder, so this case would choose the executable's folder
  // and fail.
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not bind the superuser";
  fs::create_directories(FProgram);
  chmod(FProgram.c_str(), 0555);
  EXPECT_EQ(Choose().Path, (FUserData / "Log").string());
  // Write permission is put back because, without it, entries inside FProgram could not be
  // deleted.
  chmod(FProgram.c_str(), 0755);
}

}  // namespace
