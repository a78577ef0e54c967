/*
 * Handles the --version/-v and --help/-h options by printing text to the given stream and
 * returning exit code 0. For any other argument list it returns nothing, so the program starts.
 * HandleCommandLine scans the arguments in order, and the first of the two options it finds wins:
 * "--help --version" prints only the help. The help text shows the settings and log paths that the
 * caller worked out.
 */
#include "app/CommandLine.h"

#include "model/MatchState.h"

namespace {

void PrintVersion(std::ostream& out) {
  out << "Ravelo Tablet " << AppVersion << " (build " << RAVELO_VERSION_CODE << ")\n";
}

void PrintHelp(const TCommandLinePaths& paths, std::ostream& out) {
  out << "Usage: ravelo-tablet [--help | --version]\n"
         "\n"
         "The tablet client of the electronic volleyball score sheet, for the benches, the\n"
         "second referee and the press: full screen, portrait, by touch. Servers, ports,\n"
         "passwords, mode and side are set on the tablet itself. The language is the one\n"
         "the score-sheet server sends; until a server has sent one, Italian when the\n"
         "locale (LC_ALL, LC_MESSAGES, LANG) is Italian and English otherwise. The last\n"
         "one is kept in the settings file.\n"
         "\n"
         "Options:\n"
         "  -h, --help     show this text and exit\n"
         "  -v, --version  print the release and exit\n"
         "Qt's own options (for example -platform offscreen) are passed to Qt.\n"
         "\n"
         "Settings: " << paths.SettingsFile << "\n"
         "Log:      " << paths.LogFile << "\n";
}

}  // namespace

std::optional<int> HandleCommandLine(const std::vector<std::string>& args,
                                     const TCommandLinePaths& paths, std::ostream& out) {
  // Index 0 is the program name, so the scan starts at 1. Arguments it does not recognise, such as
  // Qt's -platform, are passed over rather than rejected.
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--version" || arg == "-v") {
      PrintVersion(out);
      return 0;
    }
    if (arg == "--help" || arg == "-h") {
      PrintHelp(paths, out);
      return 0;
    }
  }
  return std::nullopt;
}
