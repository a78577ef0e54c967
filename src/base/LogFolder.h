#pragma once
// Where the application log is kept. A program run from its build or unpacked folder keeps
// "Log" beside its executable, as it always has; an installed program's folder belongs to the
// system, so its log goes to "Log" in the user's data folder instead.

#include <string>

struct TLogFolder {
  std::string Path;
  bool BesideExecutable = true;
};

// "Log" beside the executable when that folder (or, while it does not exist, the executable's
// folder) can be written and is not one of the system's program folders (/usr/bin,
// /usr/local/bin, ...); otherwise "Log" in userDataFolder.
TLogFolder ChooseLogFolder(const std::string& executableFolder, const std::string& userDataFolder);

// The log line that says which of the two was chosen.
std::string LogFolderReport(const TLogFolder& folder);
