#include "platform/ini_file.h"

#include "platform/text_util.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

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

// The file as lines. Each line keeps its text without the line end; the
// file's own line end ("\r\n" or "\n") is used again when it is written.
struct IniLines {
  std::string bom;                // a leading UTF-8 byte-order mark, kept
  std::vector<std::string> lines;
  std::string eol = "\n";
  bool endsWithEol = true;
};

std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return data;
  } catch (const std::exception&) {
    return std::nullopt;
  }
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
    bool crlf = !line.empty() && line.back() == '\r';
    if (crlf) line.remove_suffix(1);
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

// "[name]" -> name; nothing for any other line.
std::optional<std::string_view> SectionName(std::string_view line) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() != '[') return std::nullopt;
  std::size_t close = t.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trim(t.substr(1, close - 1));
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

std::optional<SectionSpan> FindSection(const IniLines& ini, std::string_view section) {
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

bool WriteAllFd(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Writes the whole file to a temporary file beside it and renames that over
// the old one, so a failed write never leaves a half-written file.
bool ReplaceFile(const std::filesystem::path& path, std::string_view data) {
  std::error_code ec;
  std::filesystem::path dir = path.parent_path();
  if (!dir.empty()) {
    std::filesystem::create_directories(dir, ec);
    if (ec) return false;
  }
  std::string tmpl = (dir / (path.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  std::filesystem::path tmp(name.data());

  struct stat old {};
  mode_t mode = (::stat(path.c_str(), &old) == 0) ? (old.st_mode & 07777) : 0644;
  bool ok = ::fchmod(fd, mode) == 0 && WriteAllFd(fd, data) && ::fsync(fd) == 0;
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) std::filesystem::remove(tmp, ec);
  return ok;
}

std::string Join(const IniLines& ini) {
  std::string out = ini.bom;
  for (std::size_t i = 0; i < ini.lines.size(); ++i) {
    out += ini.lines[i];
    if (i + 1 < ini.lines.size() || ini.endsWithEol) out += ini.eol;
  }
  return out;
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

std::string IniFile::GetString(std::string_view section, std::string_view key, std::string_view def,
                               std::size_t bufferSize, std::size_t* count) const {
  std::string_view found = def;
  std::optional<std::string> data = ReadWhole(path_);
  IniLines ini;
  if (data) {
    ini = Split(*data);
    if (auto span = FindSection(ini, section))
      if (auto line = FindKey(ini, *span, key)) found = ValueOf(ini.lines[*line]);
  }
  std::string out = bufferSize == 0 ? std::string() : CutUtf8(found, bufferSize - 1);
  if (count) *count = out.size();
  return out;
}

bool IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // A line break in any part would add lines of its own to the file (a
  // path could then plant other keys); such a write is refused.
  if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value)) return false;
  if (Trim(section).empty() || section.find(']') != std::string_view::npos) return false;
  if (Trim(key).empty() || key.find('=') != std::string_view::npos || Trim(key).front() == '[' ||
      Trim(key).front() == ';')
    return false;

  IniLines ini;
  std::error_code ec;
  if (std::filesystem::exists(path_, ec)) {
    std::optional<std::string> data = ReadWhole(path_);
    if (!data) return false;
    ini = Split(*data);
  }

  std::string entry = std::string(Trim(key)) + "=" + std::string(value);
  if (auto span = FindSection(ini, section)) {
    if (auto line = FindKey(ini, *span, key)) {
      // The key keeps the spelling the file gave it.
      std::string& text = ini.lines[*line];
      text = std::string(Trim(std::string_view(text).substr(0, text.find('=')))) + "=" + std::string(value);
    } else {
      // After the section's last non-blank line, so blank separator lines
      // stay between sections.
      std::size_t at = span->end;
      while (at > span->header + 1 && Trim(ini.lines[at - 1]).empty()) --at;
      ini.lines.insert(ini.lines.begin() + static_cast<std::ptrdiff_t>(at), entry);
    }
  } else {
    if (!ini.lines.empty() && !ini.endsWithEol) ini.endsWithEol = true;
    ini.lines.push_back("[" + std::string(Trim(section)) + "]");
    ini.lines.push_back(entry);
    ini.endsWithEol = true;
  }
  return ReplaceFile(path_, Join(ini));
}

}  // namespace vendolar
