#pragma once
// Profile reading and writing over one settings file ("Galdrin.ini").
// Sections and keys are case-blind. Writing a key keeps every other line.
// The file is read and written as UTF-8.
//
// The file is read once, on the first look-up, and kept; later look-ups
// use what was read. Each write reads the file afresh, changes it and puts
// it in place in one step, and what it wrote becomes what look-ups see.
// Look-ups fill that store, so one IniFile is not for several threads.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/file_writer.h"

namespace vendolar {

// The file as lines. Each line keeps its text without the line end; the
// file's own line end ("\r\n" or "\n") is used again when it is written.
struct IniLines {
  std::string bom;  // a leading UTF-8 byte-order mark, kept
  std::vector<std::string> lines;
  std::string eol = "\n";
  bool endsWithEol = true;
};

// One key to set by IniFile::WriteStrings.
struct IniEntry {
  std::string section;
  std::string key;
  std::string value;
};

// What a write came to: 0 when every entry was written, else the errno
// value that stopped it. Beside the system's own: EINVAL for a section, key
// or value that cannot be stored (the entries that could were written, see
// `refused`), EACCES for a file without write permission, EFBIG for a file
// above IniFile::kMaxFileSize.
struct IniWriteResult : FileWriteResult {
  // The entries left out because they cannot be stored, in their order.
  std::vector<IniEntry> refused;
};

class IniFile {
 public:
  // No settings file of ours comes near this size: a larger file is read
  // as missing and never written over.
  static constexpr std::uintmax_t kMaxFileSize = 1024 * 1024;

  explicit IniFile(std::filesystem::path path) : path_(std::move(path)) {}

  // $XDG_CONFIG_HOME/vendolar/Galdrin.ini (~/.config/vendolar/ when unset).
  static std::filesystem::path DefaultPath();

  // The value of section/key, or `def` when the file, section or key is
  // missing, cut to bufferSize - 1 bytes without splitting a UTF-8
  // sequence.
  std::string GetString(std::string_view section, std::string_view key, std::string_view def,
                        std::size_t bufferSize) const;

  // Every key of section `section` with its value, in the file's order, as
  // GetString finds them: the first section of that name, keys trimmed,
  // values cut to bufferSize - 1 bytes. A key the section holds twice is
  // listed twice (GetString gives the first).
  std::vector<std::pair<std::string, std::string>> GetSection(std::string_view section,
                                                              std::size_t bufferSize) const;

  // Sets every entry in one read-modify-write of the file, adding sections
  // and keys that are missing; the file and its folder are created on
  // first write. When the file is a symbolic link, the file it points to is
  // written (created, for a link to nothing) and the link stays. The new
  // text goes to a temporary file in that file's folder, which then
  // replaces it, so a failed write leaves the old file as it was. A new
  // file gets the permissions the umask gives, an old one keeps its own.
  // An entry that cannot be stored (a line break or NUL anywhere, a section
  // or key that would read back as another line) is left out and the
  // others are written: the result is then EINVAL with the entries left out
  // in `refused` (nothing is written when every entry is refused). Nothing
  // is written when the file has no write permission (EACCES; also for
  // root, a file whose owner may not write it counts as read-only), or when
  // it is above kMaxFileSize (EFBIG). An allocation that fails is ENOMEM,
  // never an exception.
  IniWriteResult WriteStrings(const std::vector<IniEntry>& entries);
  IniWriteResult WriteString(std::string_view section, std::string_view key, std::string_view value);

  // True when the file was found above kMaxFileSize, by the first read or
  // by a write: it was then read as missing and is left as it is.
  bool TooLarge() const;

  // Forgets what was read; the next look-up reads the file again.
  void Reload();

  const std::filesystem::path& Path() const { return path_; }

 private:
  enum class State { Unread, Missing, Read, TooLarge };
  // A section of lines_: its header line, the line after its last one, and
  // its name as the header gives it (trimmed).
  struct Section {
    std::size_t header;
    std::size_t end;
    std::string name;
  };
  void Load() const;
  // Lists the sections of lines_, which look-ups then search.
  void IndexSections() const;
  // The first section of that name (as FindSection has it), from the
  // index; null when there is none. The file is loaded first.
  const Section* IndexedSection(std::string_view section) const;

  std::filesystem::path path_;
  mutable State state_ = State::Unread;
  mutable IniLines lines_;
  mutable std::vector<Section> sections_;
};

}  // namespace vendolar
