#include "platform/ini_file.h"

#include "platform/file_writer.h"
#include "platform/regular_file.h"
#include "platform/text_util.h"
#include "platform/unique_fd.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <system_error>

namespace vendolar {

namespace {

std::string_view Trim(std::string_view s) { return TrimAny(s, " \t"); }

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  return true;
}

// The settings file as found on disk.
struct Found {
  enum Kind { Missing, Read, TooLarge, Failed } kind = Missing;
  int error = 0;          // for Failed
  std::string data;       // for Read
  struct stat info {};    // for Read
};

// Reads a regular file of at most IniFile::kMaxFileSize bytes. A file that
// is not there is Missing; a larger one is TooLarge, also when it grows
// while it is read.
Found ReadFile(const std::filesystem::path& path) {
  Found out;
  int error = 0;
  Fd fd(OpenRegularFile(path, out.info, error));
  if (fd.get() < 0) {
    if (error != ENOENT) {
      out.kind = Found::Failed;
      out.error = error;
    }
    return out;
  }
  if (static_cast<std::uintmax_t>(out.info.st_size) > IniFile::kMaxFileSize) {
    out.kind = Found::TooLarge;
    return out;
  }
  std::string data(static_cast<std::size_t>(out.info.st_size) + 1, '\0');
  std::size_t have = 0;
  while (true) {
    if (have == data.size()) {
      if (data.size() > IniFile::kMaxFileSize) {
        out.kind = Found::TooLarge;
        return out;
      }
      data.resize(std::min<std::size_t>(data.size() * 2 + 1, IniFile::kMaxFileSize + 1));
    }
    const ssize_t n = ::read(fd.get(), data.data() + have, data.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      out.kind = Found::Failed;
      out.error = errno;
      return out;
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  data.resize(have);
  out.kind = Found::Read;
  out.data = std::move(data);
  return out;
}

IniLines Split(std::string_view data) {
  IniLines out;
  if (data.substr(0, 3) == "\xEF\xBB\xBF") {
    out.bom = data.substr(0, 3);
    data.remove_prefix(3);
  }
  bool eolChosen = false;
  while (!data.empty()) {
    std::size_t nl = data.find('\n');
    std::string_view line = data.substr(0, nl);
    // Carriage returns before the line end belong to it: a file whose lines
    // end "\r\r\n" (a Windows file converted once too often) reads as if
    // they ended "\r\n", and no value ends in a character the writer
    // refuses to store.
    bool crlf = false;
    while (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
      crlf = true;
    }
    if (nl != std::string_view::npos && !eolChosen) {
      out.eol = crlf ? "\r\n" : "\n";
      eolChosen = true;
    }
    out.lines.emplace_back(line);
    if (nl == std::string_view::npos) {
      out.endsWithEol = false;
      break;
    }
    data.remove_prefix(nl + 1);
  }
  return out;
}

std::string Join(const IniLines& ini) {
  std::string out = ini.bom;
  for (std::size_t i = 0; i < ini.lines.size(); ++i) {
    out += ini.lines[i];
    if (i + 1 < ini.lines.size() || ini.endsWithEol) out += ini.eol;
  }
  return out;
}

// "[name]" -> name; nothing for any other line.
// Every look-up asks this of every line, so it looks no further than it
// must: blanks, the '[' and the first ']' (blanks after it change nothing).
std::optional<std::string_view> SectionName(std::string_view line) {
  const std::size_t open = line.find_first_not_of(" \t");
  if (open == std::string_view::npos || line[open] != '[') return std::nullopt;
  const std::size_t close = line.find(']', open + 1);
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(open + 1, close - open - 1));
}

bool IsComment(std::string_view line) {
  std::string_view t = Trim(line);
  return !t.empty() && t.front() == ';';
}

// "key=value" -> key (trimmed); nothing for a line without '=' or a comment.
std::optional<std::string_view> KeyName(std::string_view line) {
  if (IsComment(line)) return std::nullopt;
  std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  return Trim(line.substr(0, eq));
}

std::string_view ValueOf(std::string_view line) {
  return Trim(line.substr(line.find('=') + 1));
}

// Where a section's lines lie: [header, end), end being the next section's
// header or the end of the file.
struct SectionSpan {
  std::size_t header;
  std::size_t end;
};

// Names are looked up as the file holds them, without blanks around them:
// the writer stores a name trimmed, so a name given with blanks finds what
// was written under it.
std::optional<SectionSpan> FindSection(const IniLines& ini, std::string_view section) {
  section = Trim(section);
  for (std::size_t i = 0; i < ini.lines.size(); ++i) {
    auto name = SectionName(ini.lines[i]);
    if (!name || !SameName(*name, section)) continue;
    std::size_t end = i + 1;
    while (end < ini.lines.size() && !SectionName(ini.lines[end])) ++end;
    return SectionSpan{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(const IniLines& ini, const SectionSpan& span, std::string_view key) {
  key = Trim(key);
  for (std::size_t i = span.header + 1; i < span.end; ++i) {
    auto name = KeyName(ini.lines[i]);
    if (name && SameName(*name, key)) return i;
  }
  return std::nullopt;
}

// Cuts to at most maxBytes bytes, stepping back to the start of a UTF-8
// sequence that would otherwise be split.
std::string CutUtf8(std::string_view s, std::size_t maxBytes) {
  if (s.size() <= maxBytes) return std::string(s);
  std::size_t n = maxBytes;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  return std::string(s.substr(0, n));
}

bool HasLineBreakOrNul(std::string_view s) {
  return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A line break in any part would add lines of its own to the file (a path
// could then plant other keys); such an entry is refused, as are names
// that would read back as another kind of line.
bool CanStore(const IniEntry& e) {
  if (HasLineBreakOrNul(e.section) || HasLineBreakOrNul(e.key) || HasLineBreakOrNul(e.value)) return false;
  if (Trim(e.section).empty() || e.section.find(']') != std::string::npos) return false;
  const std::string_view key = Trim(e.key);
  return !key.empty() && key.find('=') == std::string_view::npos && key.front() != '[' && key.front() != ';';
}

void Set(IniLines& ini, const IniEntry& e) {
  std::string entry = std::string(Trim(e.key)) + "=" + e.value;
  if (auto span = FindSection(ini, e.section)) {
    if (auto line = FindKey(ini, *span, e.key)) {
      // The key keeps the spelling the file gave it.
      std::string& text = ini.lines[*line];
      text = std::string(Trim(std::string_view(text).substr(0, text.find('=')))) + "=" + e.value;
    } else {
      // After the section's last non-blank line, so blank separator lines
      // stay between sections.
      std::size_t at = span->end;
      while (at > span->header + 1 && Trim(ini.lines[at - 1]).empty()) --at;
      ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
    }
  } else {
    ini.lines.push_back("[" + std::string(Trim(e.section)) + "]");
    ini.lines.push_back(std::move(entry));
    ini.endsWithEol = true;
  }
}

}  // namespace

std::filesystem::path IniFile::DefaultPath() {
  std::filesystem::path base;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  // Only an absolute XDG_CONFIG_HOME counts; a relative one is ignored.
  if (xdg && *xdg == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
      if (const passwd* pw = ::getpwuid(::getuid())) home = pw->pw_dir;
    }
    base = std::filesystem::path(home ? home : ".") / ".config";
  }
  return base / "vendolar" / "Galdrin.ini";
}

void IniFile::IndexSections() const {
  sections_.clear();
  for (std::size_t i = 0; i < lines_.lines.size(); ++i) {
    const auto name = SectionName(lines_.lines[i]);
    if (!name) continue;
    if (!sections_.empty()) sections_.back().end = i;
    sections_.push_back({i, lines_.lines.size(), std::string(*name)});
  }
}

void IniFile::Load() const {
  if (state_ != State::Unread) return;
  Found found = ReadFile(path_);
  lines_ = IniLines{};
  sections_.clear();
  switch (found.kind) {
    case Found::Read:
      lines_ = Split(found.data);
      IndexSections();
      state_ = State::Read;
      break;
    case Found::TooLarge:
      state_ = State::TooLarge;
      break;
    case Found::Missing:
    case Found::Failed:  // unreadable: every look-up gives its default
      state_ = State::Missing;
      break;
  }
}

void IniFile::Reload() {
  state_ = State::Unread;
  lines_ = IniLines{};
  sections_.clear();
}

bool IniFile::TooLarge() const {
  Load();
  return state_ == State::TooLarge;
}

const IniFile::Section* IniFile::IndexedSection(std::string_view section) const {
  Load();
  section = Trim(section);
  const auto at = std::find_if(sections_.begin(), sections_.end(),
                               [section](const Section& s) { return SameName(s.name, section); });
  return at == sections_.end() ? nullptr : &*at;
}

std::string IniFile::GetString(std::string_view section, std::string_view key, std::string_view def,
                               std::size_t bufferSize) const {
  std::string_view found = def;
  if (const Section* at = IndexedSection(section))
    if (auto line = FindKey(lines_, SectionSpan{at->header, at->end}, key)) found = ValueOf(lines_.lines[*line]);
  return bufferSize == 0 ? std::string() : CutUtf8(found, bufferSize - 1);
}

std::vector<std::pair<std::string, std::string>> IniFile::GetSection(std::string_view section,
                                                                      std::size_t bufferSize) const {
  std::vector<std::pair<std::string, std::string>> out;
  const Section* at = IndexedSection(section);
  if (!at) return out;
  for (std::size_t i = at->header + 1; i < at->end; ++i)
    if (const auto key = KeyName(lines_.lines[i]))
      out.emplace_back(std::string(*key),
                       bufferSize == 0 ? std::string() : CutUtf8(ValueOf(lines_.lines[i]), bufferSize - 1));
  return out;
}

IniWriteResult IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  return WriteStrings({IniEntry{std::string(section), std::string(key), std::string(value)}});
}

IniWriteResult IniFile::WriteStrings(const std::vector<IniEntry>& entries) try {
  // What cannot be stored is left out; the rest is written all the same.
  IniWriteResult result;
  std::vector<const IniEntry*> storable;
  for (const IniEntry& e : entries) {
    if (CanStore(e)) {
      storable.push_back(&e);
    } else {
      result.refused.push_back(e);
    }
  }
  if (!result.refused.empty()) result.error = EINVAL;
  if (storable.empty() && !entries.empty()) return result;
  // A failure of the write itself is the reason given (the refused entries
  // are still named).
  auto failed = [&result](int error) {
    result.error = error;
    return result;
  };

  int error = 0;
  const std::optional<std::filesystem::path> target = FollowLinks(path_, error);
  if (!target) return failed(error);

  // Read afresh, so that lines another program added since the first read
  // are kept.
  Found found = ReadFile(*target);
  switch (found.kind) {
    case Found::Failed:
      return failed(found.error);
    case Found::TooLarge:
      state_ = State::TooLarge;
      lines_ = IniLines{};
      sections_.clear();
      return failed(EFBIG);
    case Found::Read:
      if (const int notWritable = CheckWritable(*target, found.info)) return failed(notWritable);
      break;
    case Found::Missing:
      break;
  }

  IniLines ini = Split(found.data);
  for (const IniEntry* e : storable) Set(ini, *e);
  // The folder is created on the first write.
  if (const std::filesystem::path dir = target->parent_path(); !dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return failed(ec.value());
  }
  if (const int notReplaced =
          ReplaceFileContents(*target, Join(ini), found.kind == Found::Read ? &found.info : nullptr))
    return failed(notReplaced);
  lines_ = std::move(ini);
  IndexSections();
  state_ = State::Read;
  return result;
} catch (const std::exception& e) {
  // An allocation that failed on the way: the lines kept may be half
  // indexed, so the next look-up reads the file again.
  Reload();
  IniWriteResult failed;
  failed.error = ExceptionError(e);
  return failed;
}

}  // namespace vendolar
