/*
 * Gives a test its own folder with a name mkdtemp makes unique, plus helpers that read or write a
 * whole file as raw bytes with no newline conversion.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed with its content at the end.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

class TTempFolder {
public:
  TTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ravelo-base-XXXXXX").string();
    // If mkdtemp fails, FPath stays empty and no folder exists.
    if (mkdtemp(pattern.data()) != nullptr) FPath = pattern;
  }
  ~TTempFolder() {
    // The error_code overload reports a failure instead of throwing, so the destructor cannot
    // throw.
    std::error_code error;
    std::filesystem::remove_all(FPath, error);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return FPath; }

private:
  std::filesystem::path FPath;
};

inline std::string ReadFileText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileText(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}
