/*
 * Keeps Preferences.ini as a SimpleIni document in memory. The constructor parses the file once.
 * LoadSettings copies section "Settings" into a TSettings. SaveSettings and
 * StoreSoftwareLastActivityID edit the document, then rewrite the whole file through WriteFile.
 * These members and SoftwareLastActivityID hold FLock, and WriteFile runs under the caller's lock.
 * Fields are read through TSettingsReader, which leaves a field unchanged when its key is missing
 * or does not parse. They are written through TSettingsWriter, which flattens line breaks. The
 * file is written owner-only to a temporary path and then renamed over the old one.
 */
#include "shell/SettingsStore.h"

// The template definitions of the INI reader are compiled here, its only user.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <limits>
#include <system_error>
#include <utility>

#include "base/Log.h"
#include "base/Platform.h"

// Holds the parser behind a forward declaration, so the header does not need SimpleIni.
class TSettingsStoreData {
public:
  TSettingsStoreData() { Reset(); }

  // Clears the document and sets its options again. It is also used after a failed parse, so no
  // partly loaded keys remain. SetSpaces(false) writes keys as key=value with no spaces around the
  // equals sign.
  void Reset() {
    Ini.Reset();
    Ini.SetUnicode(true);
    Ini.SetMultiKey(false);
    Ini.SetMultiLine(false);
    Ini.SetSpaces(false);
  }

  CSimpleIniA Ini;
};

namespace {

namespace fs = std::filesystem;

constexpr const char* kSettings = "Settings";
constexpr const char* kSoftwareActivity = "SoftwareActivity";
constexpr const char* kSoftwareLastActivityID = "SoftwareLastActivityID";
constexpr const char* kFileName = "Preferences.ini";
// Far above any settings file the program writes; a bigger file is not read at all.
constexpr std::uintmax_t kMaxFileSize = 64u * 1024u * 1024u;

// Guards FolderOverride. It is process-wide and separate from any store's FLock.
std::mutex FolderLock;
std::string FolderOverride;

// A whole decimal number with an optional sign and nothing else.
std::optional<std::int64_t> ParseInteger(std::string_view text) {
  // from_chars does not accept a leading '+', so it is removed here. A '-' right after it would
  // then be accepted, so "+-5" is refused. "+42" gives 42.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (text.empty() || text.front() == '-') return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be consumed. "12a" stops before 'a' and gives no value. "" and a number
  // beyond int64 fail inside from_chars.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A line break inside a value would start a new line of the file, that is a new key or
// section; stored values stay on their own line.
std::string OneLine(std::string value) {
  // For example "a\r\nb" becomes "a  b", one space for each character replaced.
  for (char& c : value) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return value;
}

// The file's bytes; no value when the file is missing or cannot be used (logged).
std::optional<std::string> ReadWholeFile(const std::string& fileName) {
  std::error_code error;
  const fs::file_status status = fs::status(fileName, error);
  // A missing file is the first-run case and is not logged.
  if (status.type() == fs::file_type::not_found) return std::nullopt;
  if (error || status.type() != fs::file_type::regular) {
    WriteLog("Settings file is not a readable file: " + fileName);
    return std::nullopt;
  }
  // Files above 64 MiB are refused before any memory is allocated for them.
  const std::uintmax_t size = fs::file_size(fileName, error);
  if (error || size > kMaxFileSize) {
    WriteLog("Settings file too large, defaults used: " + fileName);
    return std::nullopt;
  }
  std::ifstream file(fileName, std::ios::binary);
  std::string data(static_cast<std::size_t>(size), '\0');
  // If the read stops early at end of file, only the bytes actually read are kept.
  if (!file || !file.read(data.data(), static_cast<std::streamsize>(data.size()))) {
    if (!file.eof()) {
      WriteLog("Settings file cannot be read, defaults used: " + fileName);
      return std::nullopt;
    }
    data.resize(static_cast<std::size_t>(file.gcount()));  // the file shrank meanwhile
  }
  return data;
}

class TSettingsReader {
public:
  explicit TSettingsReader(const CSimpleIniA& ini) : FIni(ini) {}

  void String(const char* key, std::string& field) const {
    // Any value present, even an empty one, replaces the field.
    if (const char* value = FIni.GetValue(kSettings, key, nullptr)) field = value;
  }
  void Integer(const char* key, std::int32_t& field) const {
    const char* value = FIni.GetValue(kSettings, key, nullptr);
    if (!value) return;
    const std::optional<std::int64_t> number = ParseInteger(value);
    // The text is parsed as int64 and then range-checked. "3000000000" parses but exceeds
    // 2147483647, so the field keeps its value.
    if (number && *number >= std::numeric_limits<std::int32_t>::min() &&
        *number <= std::numeric_limits<std::int32_t>::max()) {
      field = static_cast<std::int32_t>(*number);
    }
  }
  void Boolean(const char* key, bool& field) const {
    const char* value = FIni.GetValue(kSettings, key, nullptr);
    if (!value) return;
    // Any non-zero integer reads as true: "2" and "-1" give true, "0" gives false, and "yes"
    // leaves the field as it was.
    if (const std::optional<std::int64_t> number = ParseInteger(value)) field = *number != 0;
  }

private:
  const CSimpleIniA& FIni;
};

class TSettingsWriter {
public:
  explicit TSettingsWriter(CSimpleIniA& ini) : FIni(ini) {}

  void String(const char* key, const std::string& value) { FIni.SetValue(kSettings, key, OneLine(value).c_str()); }
  // Written in plain decimal, which ParseInteger reads back.
  void Integer(const char* key, std::int64_t value) { FIni.SetValue(kSettings, key, std::to_string(value).c_str()); }
  // "1" and "0" are what Boolean reads back as true and false.
  void Boolean(const char* key, bool value) { FIni.SetValue(kSettings, key, value ? "1" : "0"); }

private:
  CSimpleIniA& FIni;
};

// Writes data to a new file that only its owner can read or write from the moment it exists:
// it holds the typed passwords. A file left at that path (an earlier crash) is removed first
// rather than written through, since whoever opened it while it was readable would read the
// new text too; a link planted there is never followed.
bool WriteOwnerOnlyFile(const std::string& fileName, const std::string& data) {
  // ENOENT just means there was nothing to remove. Any other failure gives up before anything is
  // written.
  if (::unlink(fileName.c_str()) != 0 && errno != ENOENT) return false;
  // O_EXCL fails if the path was recreated after the unlink. O_NOFOLLOW refuses a symbolic link as
  // the last component. The 0600 mode applies from creation.
  const int fd = ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        S_IRUSR | S_IWUSR);
  if (fd < 0) return false;
  std::size_t written = 0;
  // write may take fewer bytes than asked, so the loop continues from the last position. EINTR
  // retries. Zero or an error stops the loop, and the short count then makes the result false.
  while (written < data.size()) {
    const ssize_t count = ::write(fd, data.data() + written, data.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    written += static_cast<std::size_t>(count);
  }
  // The descriptor is always closed. A failed close also makes the result false.
  const bool closed = ::close(fd) == 0;
  return closed && written == data.size();
}

// A choice of two (server PC 1 or PC 2, left or right bench): every reader of the field takes
// 0 or 1, so any other stored value reads as 0, as the first choice.
void NormaliseChoice(const char* key, std::int32_t& field) {
  // For example a stored 2 is logged and becomes 0.
  if (field == 0 || field == 1) return;
  WriteLog(std::string(key) + "=" + std::to_string(field) + " is neither 0 nor 1: read as 0");
  field = 0;
}

}  // namespace

TSettingsStore::TSettingsStore(std::string fileName)
    : FFileName(std::move(fileName)), FData(std::make_unique<TSettingsStoreData>()) {
  const std::optional<std::string> data = ReadWholeFile(FFileName);
  // With no file, the document stays as the member's constructor reset it, so every key is
  // missing.
  if (!data) return;
  // A negative SimpleIni result is a parse failure. Reset then drops whatever was loaded before
  // the failure.
  if (FData->Ini.LoadData(*data) < 0) {
    WriteLog("Settings file cannot be parsed, defaults used: " + FFileName);
    FData->Reset();
  }
}

TSettingsStore::~TSettingsStore() = default;

void TSettingsStore::LoadSettings(TSettings& settings) const {
  {
    // The lock covers only reading the document. The steps after it change only the caller's
    // struct.
    const std::lock_guard<std::mutex> lock(FLock);
    const TSettingsReader read(FData->Ini);
    read.String("IPADDRESS1", settings.IPADDressServer1);
    read.String("PORT1", settings.PortServer1);
    read.String("IPADDRESS2", settings.IPADDressServer2);
    read.String("PORT2", settings.PortServer2);
    read.Integer("ACTIVE_SERVER", settings.Active_Server);
    read.Boolean("SHOW_APPTYPE", settings.Show_SelAppType);
    read.Integer("APP_ACTIVE", settings.App_Active);
    read.Integer("TEAM_POSITION", settings.Team_Position);
    read.Boolean("CONNECTED_SX", settings.Connected_SX);
    read.Boolean("CONNECTED_DX", settings.Connected_DX);
    read.Boolean("PASSWORDEXISTS", settings.PasswordInserita);
    read.String("SETNUMBER", settings.SetInCorso);
    read.String("SCOREHOME", settings.ScoreSX);
    read.String("SCOREAWAY", settings.ScoreDX);
    read.String("PASSWORD_EDITED_SERVER1", settings.Password_Edited_Server1);
    read.String("PASSWORD_EDITED_SERVER2", settings.Password_Edited_Server2);
    read.Boolean("PASSWORD_SPECIFIED", settings.PasswordInserita);
    read.Integer("REFEREE_CONNECTIONTYPE", settings.Referee_ConnectionType);
    read.Boolean("TEAMS_INVERTED", settings.Campo_Invertito);
    read.Boolean("LOC_TEAMS_INVERTED", settings.Loc_Campo_Invertito);
    read.String("LANGUAGE", settings.Language);
    read.String("DEVICEID", settings.DeviceID);
  }
  NormaliseChoice("ACTIVE_SERVER", settings.Active_Server);
  NormaliseChoice("TEAM_POSITION", settings.Team_Position);
  // The volume serial fills DeviceID only in memory. It reaches the file only with the next
  // SaveSettings.
  if (settings.DeviceID.empty()) settings.DeviceID = GetVolumeSerial();
  // These fields are zeroed on every load, whatever the file holds.
  settings.MinNationalWithoutLibero = 0;
  settings.MinNationalWithLiberoNational = 0;
  settings.SepareNationanlity_Liberi = false;
}

bool TSettingsStore::SaveSettings(const TSettings& settings) {
  // The lock is held through WriteFile, because every save uses the same temporary path and two
  // writes at once would clash on it.
  const std::lock_guard<std::mutex> lock(FLock);
  TSettingsWriter write(FData->Ini);
  write.String("IPADDRESS1", settings.IPADDressServer1);
  write.String("PORT1", settings.PortServer1);
  write.String("IPADDRESS2", settings.IPADDressServer2);
  write.String("PORT2", settings.PortServer2);
  write.Integer("ACTIVE_SERVER", settings.Active_Server);
  write.Boolean("SHOW_APPTYPE", settings.Show_SelAppType);
  write.Integer("APP_ACTIVE", settings.App_Active);
  write.Integer("TEAM_POSITION", settings.Team_Position);
  write.Boolean("CONNECTED_SX", settings.Connected_SX);
  write.Boolean("CONNECTED_DX", settings.Connected_DX);
  write.Boolean("PASSWORDEXISTS", settings.PasswordInserita);
  write.String("SETNUMBER", settings.SetInCorso);
  write.String("SCOREHOME", settings.ScoreSX);
  write.String("SCOREAWAY", settings.ScoreDX);
  write.Integer("REFEREE_CONNECTIONTYPE", settings.Referee_ConnectionType);
  write.Boolean("TEAMS_INVERTED", settings.Campo_Invertito);
  write.Boolean("LOC_TEAMS_INVERTED", settings.Loc_Campo_Invertito);
  write.String("PASSWORD_EDITED_SERVER1", settings.Password_Edited_Server1);
  write.String("PASSWORD_EDITED_SERVER2", settings.Password_Edited_Server2);
  write.Boolean("PASSWORD_SPECIFIED", settings.PasswordInserita);
  write.String("LANGUAGE", settings.Language);
  write.String("DEVICEID", settings.DeviceID);
  // If the write fails, the in-memory document still holds the new values, and a later successful
  // write stores them.
  return WriteFile();
}

std::optional<std::int64_t> TSettingsStore::SoftwareLastActivityID() const {
  const std::lock_guard<std::mutex> lock(FLock);
  const char* value = FData->Ini.GetValue(kSoftwareActivity, kSoftwareLastActivityID, nullptr);
  // A missing key gives 0. Text that is present but not an integer gives no value, so callers can
  // tell the two apart.
  if (!value) return 0;
  return ParseInteger(value);
}

bool TSettingsStore::StoreSoftwareLastActivityID(std::int64_t id) {
  const std::lock_guard<std::mutex> lock(FLock);
  FData->Ini.SetValue(kSoftwareActivity, kSoftwareLastActivityID, std::to_string(id).c_str());
  return WriteFile();
}

bool TSettingsStore::WriteFile() {
  std::string data;
  // The false argument saves the text without a UTF-8 byte order mark.
  if (FData->Ini.Save(data, false) < 0) {
    WriteLog("Settings file not saved: cannot build its text");
    return false;
  }
  // A crash while writing leaves the temporary file, never half a settings file.
  const std::string temporary = FFileName + ".tmp";
  std::error_code error;
  if (!WriteOwnerOnlyFile(temporary, data)) {
    WriteLog("Settings file not saved: cannot write " + temporary);
    fs::remove(temporary, error);
    return false;
  }
  // rename replaces an existing file, so readers see either the old file or the new one, each
  // whole.
  fs::rename(temporary, FFileName, error);
  if (error) {
    WriteLog("Settings file not saved: " + error.message() + " " + FFileName);
    // The result of the cleanup is not checked. The rename error has already been logged.
    fs::remove(temporary, error);
    return false;
  }
  return true;
}

std::string SettingsFolder() {
  {
    const std::lock_guard<std::mutex> lock(FolderLock);
    // An empty override means none is set.
    if (!FolderOverride.empty()) return FolderOverride;
  }
  // The lock is released before the platform lookup.
  return UserSettingsFolder();
}

void SetSettingsFolder(const std::string& folder) {
  const std::lock_guard<std::mutex> lock(FolderLock);
  FolderOverride = folder;
}

std::shared_ptr<TSettingsStore> OpenSettingsFile() {
  const std::string folder = SettingsFolder();
  std::error_code error;
  // A failure is only logged. The store is still returned: it then finds no file and gives
  // defaults, and its saves return false because the temporary file cannot be created.
  fs::create_directories(folder, error);
  if (error) WriteLog("Cannot create the settings folder " + folder + ": " + error.message());
  return std::make_shared<TSettingsStore>((fs::path(folder) / kFileName).string());
}

std::string GetVolumeSerial() { return VolumeSerialOf(LogPath); }
