/*
 * Chooses whether the log goes into a "Log" folder beside the executable or into "Log" under the
 * user data folder, and words the log line that reports the choice. Writability is tested with
 * access() for both write and search permission on the folder.
 */
#include "base/LogFolder.h"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool WritableFolder(const fs::path& folder) {
  std::error_code error;
  // Write plus search permission means files can be created inside; access() checks the real
  // user's rights.
  return fs::is_directory(folder, error) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// The system's own program folders are written by the package manager alone, even when the
// superuser runs the program: a log there would outlive the package's removal.
bool SystemProgramFolder(const fs::path& folder) {
  const fs::path normal = folder.lexically_normal();
  for (const char* system : {"/usr/bin", "/usr/sbin", "/usr/games", "/usr/local/bin",
                             "/usr/local/sbin", "/bin", "/sbin"})
    if (normal == system || normal == fs::path(system) / "") return true;
  return false;
}

}  // namespace

TLogFolder ChooseLogFolder(const std::string& executableFolder, const std::string& userDataFolder) {
  const fs::path beside = fs::path(executableFolder) / "Log";
  std::error_code error;
  // If Log already exists it must itself be writable; otherwise the executable's folder must be
  // writable, so that Log can be created there. A system program folder is refused even when it is
  // writable, for example when the program runs as root.
  const bool usable = !SystemProgramFolder(executableFolder) &&
                      (fs::exists(beside, error) ? WritableFolder(beside)
                                                 : WritableFolder(executableFolder));
  if (usable) return {beside.string(), true};
  return {(fs::path(userDataFolder) / "Log").string(), false};
}

std::string LogFolderReport(const TLogFolder& folder) {
  return "Log folder: " + folder.Path +
         (folder.BesideExecutable ? " (beside the executable)"
                                  : " (user data folder: the program's own folder is not for writing)");
}
