/*
 * Reads facts about the running Linux system from files and the environment. These are the
 * distribution's display name from os-release, the battery level from the kernel's power-supply
 * folders, a filesystem id, the XDG settings and data folders, the executable's folder and the
 * locale's language code. Each reader falls back to a fixed default instead of failing. The
 * overloads that take a path run the same parsing on files other than the system's.
 */
#include "base/Platform.h"

#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kDefaultOsName = "Linux";
constexpr const char* kDefaultLanguage = "en";

// The first line of a small text file, without its line end; empty when unreadable.
std::string FirstLineOf(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  // getline already drops the newline. Trailing carriage returns and spaces are trimmed too, so a
  // value of "1 " still compares equal to "1".
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' '))
    line.pop_back();
  return line;
}

// An os-release value: optionally quoted with " or ', backslash escaping the next character.
std::string UnquotedValue(const std::string& raw) {
  if (raw.empty() || (raw.front() != '"' && raw.front() != '\'')) return raw;
  const char quote = raw.front();
  std::string value;
  for (std::size_t i = 1; i < raw.size(); ++i) {
    const char c = raw[i];
    // Any text after the closing quote is dropped.
    if (c == quote) break;
    // A backslash escapes only inside double quotes: "A \"B\"" gives A "B". A backslash at the
    // very end is kept as it is.
    if (c == '\\' && quote == '"' && i + 1 < raw.size()) {
      value += raw[++i];
      continue;
    }
    value += c;
  }
  return value;
}

const char* NonEmptyEnv(const char* name) {
  const char* value = std::getenv(name);
  // An empty variable is treated as unset.
  return value != nullptr && *value != '\0' ? value : nullptr;
}

std::string HomeFolder() {
  if (const char* home = NonEmptyEnv("HOME")) return home;
  const passwd* entry = getpwuid(getuid());
  // Without HOME, the password database entry is used. If that also fails, the result is empty,
  // and the folders built from it then start at the root, such as "/.config".
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

bool IsExternalPowerType(const std::string& type) {
  // The prefix test counts any type starting with "USB" as external power.
  return type == "Mains" || type.rfind("USB", 0) == 0;
}

}  // namespace

std::string OperatingSystemName() {
  for (const char* file : {"/etc/os-release", "/usr/lib/os-release"}) {
    std::error_code error;
    // The first os-release file that exists is the one read, even if it has no PRETTY_NAME line.
    if (fs::exists(file, error)) return OperatingSystemName(file);
  }
  return kDefaultOsName;
}

std::string OperatingSystemName(const std::string& osReleaseFile) {
  std::ifstream in(osReleaseFile);
  std::string line;
  while (in && std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    constexpr std::string_view kKey = "PRETTY_NAME=";
    if (line.rfind(kKey, 0) != 0) continue;
    const std::string name = UnquotedValue(line.substr(kKey.size()));
    // The first PRETTY_NAME line decides, and an empty value falls back to the default name.
    return name.empty() ? kDefaultOsName : name;
  }
  return kDefaultOsName;
}

bool AutoRotationEnabled() {
  // Rotation is reported as off unconditionally.
  return false;
}

double GetBatteryLevel() {
  return GetBatteryLevel("/sys/class/power_supply");
}

double GetBatteryLevel(const std::string& powerSupplyFolder) {
  std::error_code error;
  std::vector<fs::path> supplies;
  // Directory order is unspecified, so the entries are sorted to make the choice of the first
  // battery repeatable. A listing error ends the scan with whatever entries were read.
  for (fs::directory_iterator it(powerSupplyFolder, error), end; !error && it != end; it.increment(error))
    supplies.push_back(it->path());
  std::sort(supplies.begin(), supplies.end());

  double level = -1;
  for (const fs::path& supply : supplies) {
    const std::string type = FirstLineOf(supply / "type");
    // Any online external supply makes the result 0 at once, whatever the batteries report.
    if (IsExternalPowerType(type) && FirstLineOf(supply / "online") == "1") return 0;
    // Batteries of a mouse or a pen report scope "Device"; only the system's own counts.
    if (type != "Battery" || FirstLineOf(supply / "scope") == "Device" || level >= 0) continue;
    // Once a level is set, later batteries are skipped, but the loop still checks the remaining
    // entries for online external supplies.
    const std::string capacity = FirstLineOf(supply / "capacity");
    char* end = nullptr;
    const long percent = std::strtol(capacity.c_str(), &end, 10);
    // Empty or non-numeric capacities are skipped. "87" gives 0.87, and 120 is clamped to 1.0.
    if (capacity.empty() || *end != '\0') continue;
    level = std::clamp(percent, 0L, 100L) / 100.0;
  }
  // When no battery level could be read, the result is 0, the same value as on external power.
  return level < 0 ? 0 : level;
}

std::string VolumeSerialOf(const std::string& folder) {
  struct statvfs info {};
  // The result is "0" when statvfs fails.
  if (statvfs(folder.c_str(), &info) != 0) return "0";
  // The filesystem id of the volume holding the folder, written as a decimal number.
  return std::to_string(static_cast<unsigned long>(info.f_fsid));
}

std::string UserSettingsFolder() {
  // A relative XDG_CONFIG_HOME is invalid and ignored, as the base-directory rules say.
  const char* config = NonEmptyEnv("XDG_CONFIG_HOME");
  const std::string base = config != nullptr && config[0] == '/' ? config : HomeFolder() + "/.config";
  return base + "/Orvane/RaveloTablet";
}

std::string UserDataFolder() {
  const char* data = NonEmptyEnv("XDG_DATA_HOME");
  // The same absolute-path rule applies to XDG_DATA_HOME, with ~/.local/share as the fallback.
  const std::string base = data != nullptr && data[0] == '/' ? data : HomeFolder() + "/.local/share";
  return base + "/Orvane/RaveloTablet";
}

std::string ExecutableFolder() {
  std::error_code error;
  // /proc/self/exe links to the running executable. If the link cannot be read, the current
  // directory is used instead, and if that also fails the result is empty.
  const fs::path executable = fs::read_symlink("/proc/self/exe", error);
  if (error) return fs::current_path(error).string();
  return executable.parent_path().string();
}

std::string SystemLanguageCode() {
  // The first non-empty variable among LC_ALL, LC_MESSAGES and LANG decides, even when its
  // language is unusable and so gives the default.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* locale = NonEmptyEnv(name)) return LanguageCodeOfLocale(locale);
  return kDefaultLanguage;
}

std::string LanguageCodeOfLocale(const std::string& localeName) {
  // language[_territory][.codeset][@modifier]
  const std::string language = localeName.substr(0, localeName.find_first_of("_.@"));
  // Only a two-letter alphabetic language is accepted: "it_IT.UTF-8" gives "it", "IT" gives "it",
  // while "C.UTF-8" and "POSIX" give "en".
  const bool twoLetters = language.size() == 2 &&
                          std::all_of(language.begin(), language.end(),
                                      [](unsigned char c) { return std::isalpha(c) != 0; });
  if (!twoLetters) return kDefaultLanguage;
  std::string code;
  for (const unsigned char c : language) code += static_cast<char>(std::tolower(c));
  return code;
}
