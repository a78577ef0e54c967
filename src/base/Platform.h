#pragma once
// The few services of the operating system that the program uses, on Linux.

#include <string>

// PRETTY_NAME of /etc/os-release (or /usr/lib/os-release); "Linux" when neither can be read
// or the field is missing.
std::string OperatingSystemName();
// The same from the given os-release file.
std::string OperatingSystemName(const std::string& osReleaseFile);

// Whether the display turns with the device. Linux has no such preference: always false.
bool AutoRotationEnabled();

// The battery's charge between 0 and 1; 0 on mains power or when it cannot be told.
double GetBatteryLevel();
// The same from a power-supply folder laid out like /sys/class/power_supply.
double GetBatteryLevel(const std::string& powerSupplyFolder);

// The identifier of the file system that holds the folder, as an unsigned decimal number;
// "0" when it cannot be read.
std::string VolumeSerialOf(const std::string& folder);

// The per-user folder of the settings file: $XDG_CONFIG_HOME (default $HOME/.config) followed
// by "/Orvane/RaveloTablet". The folder is not created here.
std::string UserSettingsFolder();

// The folder that holds the running executable.
std::string ExecutableFolder();

// The per-user data folder of the program: $XDG_DATA_HOME (default $HOME/.local/share)
// followed by "/Orvane/RaveloTablet". The folder is not created here.
std::string UserDataFolder();

// The two-letter lower-case language of the process locale, taken from LC_ALL, LC_MESSAGES
// and LANG in that order; "en" when none is set or the locale is "C" or "POSIX".
std::string SystemLanguageCode();
// The same from a locale name such as "it_IT.UTF-8".
std::string LanguageCodeOfLocale(const std::string& localeName);
