#pragma once
// The few options of ravelo-tablet. They are handled before the application object exists,
// so they work without a display.

#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct TCommandLinePaths {
  std::string SettingsFile;
  std::string LogFile;
};

// The exit code when the options ask only for text (--version, --help), nothing when the
// program should start. Arguments it does not know are left to Qt (-platform, -style, ...).
std::optional<int> HandleCommandLine(const std::vector<std::string>& args,
                                     const TCommandLinePaths& paths, std::ostream& out);
