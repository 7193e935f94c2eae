#pragma once
// Profile reading and writing over one settings file ("Galdrin.ini").
// Sections and keys are case-blind. Writing a key keeps every other line.
// The file is read and written as UTF-8.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace vendolar {

class IniFile {
 public:
  explicit IniFile(std::filesystem::path path) : path_(std::move(path)) {}

  // $XDG_CONFIG_HOME/vendolar/Galdrin.ini (~/.config/vendolar/ when unset).
  static std::filesystem::path DefaultPath();

  // The value of section/key, or `def` when the file, section or key is
  // missing, cut to bufferSize - 1 bytes without splitting a UTF-8
  // sequence. `count` receives the length of the returned text.
  std::string GetString(std::string_view section, std::string_view key, std::string_view def,
                        std::size_t bufferSize, std::size_t* count = nullptr) const;

  // Sets section/key, adding the section or key when missing; the file and
  // its folder are created on first write. Returns false when it could not
  // be written (the old file is then left as it was).
  bool WriteString(std::string_view section, std::string_view key, std::string_view value);

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace vendolar
