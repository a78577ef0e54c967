#pragma once
// The settings file Preferences.ini: read whole when opened, edited in memory, written whole
// on save. Section "Settings" mirrors the stored fields of TSettings; section
// "SoftwareActivity" belongs to the activity report.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "model/MatchModel.h"

class TSettingsStoreData;

class TSettingsStore {
public:
  // Reads the whole file at fileName; a missing, unreadable or oversized file leaves the
  // store empty (every key then loads its default).
  explicit TSettingsStore(std::string fileName);
  ~TSettingsStore();
  TSettingsStore(const TSettingsStore&) = delete;
  TSettingsStore& operator=(const TSettingsStore&) = delete;

  const std::string& FileName() const { return FFileName; }

  // Reads every stored key of section "Settings" into settings; a key that is missing, or an
  // integer or boolean whose text is not a number, keeps the field's current value.
  // PASSWORD_SPECIFIED wins over PASSWORDEXISTS. ACTIVE_SERVER and TEAM_POSITION other than 0
  // or 1 read as 0 (logged). Then an empty DeviceID becomes GetVolumeSerial, and the foreign-rule
  // fields that only the server sets are cleared.
  void LoadSettings(TSettings& settings) const;

  // Writes the stored fields of settings into section "Settings" and writes the whole file
  // (through a temporary file and a rename). Other sections and keys stay as they are.
  // False, with a log line, when the file cannot be written.
  bool SaveSettings(const TSettings& settings);

  // SoftwareLastActivityID of section "SoftwareActivity": 0 when missing; no value when the
  // stored text is not an integer.
  std::optional<std::int64_t> SoftwareLastActivityID() const;
  // Stores the identifier and writes the whole file; false when the file cannot be written.
  bool StoreSoftwareLastActivityID(std::int64_t id);

private:
  bool WriteFile();  // FLock held

  std::string FFileName;
  mutable std::mutex FLock;  // the store is shared by the user-interface and activity threads
  std::unique_ptr<TSettingsStoreData> FData;
};

// The folder of Preferences.ini: UserSettingsFolder() unless another folder was set.
std::string SettingsFolder();
// Sets the folder of the settings file (tests); an empty folder restores the default.
void SetSettingsFolder(const std::string& folder);

// Creates the settings folder when needed and opens SettingsFolder() + "/Preferences.ini".
std::shared_ptr<TSettingsStore> OpenSettingsFile();

// The serial of the volume that holds LogPath, as an unsigned decimal text; "0" when it
// cannot be read. It identifies the tablet.
std::string GetVolumeSerial();
