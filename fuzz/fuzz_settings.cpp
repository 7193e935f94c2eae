// Feeds arbitrary bytes as the settings file: it is read the way the
// program reads it at start ([Global], [Clock], [Link], [Ports]), written
// back the way the program writes it at exit, then given entries of the
// input's own choosing to write, and read again after each write.
//
// After every write it checks that
// - an entry with a line break or a NUL (in its section, key or value) is
//   refused and the file is left byte for byte as it was;
// - a write that succeeded keeps every line of the file but those of the keys
//   it set, in their order, and each value it set reads back as the reader
//   gives it: blanks and tabs trimmed at both ends;
// - every other key reads as before, and what the writing IniFile now gives
//   for a key it set is what a fresh read of the file gives;
// - a read into a short buffer gives a prefix of the whole value that ends
//   on a UTF-8 character boundary.
//
// Layout of an input (read with FuzzedDataProvider): the file's text, then
// entries, each a choice byte (a known key, or a section and key of the
// input's own), and the value.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "link/link_constants.h"
#include "platform/ini_file.h"
#include "platform/serial_port.h"
#include "platform/system.h"
#include "shell/app_state.h"
#include "shell/settings.h"

namespace {

using vendolar::IniEntry;
using vendolar::IniFile;

struct KnownKey {
  const char* section;
  const char* key;
  std::size_t bufferSize;  // what the program's reader gives it
};

// The keys the program reads, with the buffers it reads them into.
constexpr std::array<KnownKey, 12> kKnownKeys{{
    {"Global", "Language", 15},
    {"Global", "Baudrate", 10},
    {"Global", "ComPort", 10},
    {"Global", "Path", 500},
    {"Clock", "NBTFile", 250},
    {"Clock", "TimeSet", 250},
    {"Link", "IdConstantA", 64},
    {"Link", "IdConstantB", 64},
    {"Link", "HandshakeMask", 64},
    {"Ports", "COM1", 4096},
    {"Ports", "COM2", 4096},
    {"Ports", "COM3", 4096},
}};

constexpr std::size_t kWhole = IniFile::kMaxFileSize + 1;
constexpr std::string_view kAbsent = "\x01 absent \x01";

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "settings file: %s\n", what);
  std::abort();
}

// The folder the file lives in for the whole run: in memory where there is
// /dev/shm, so that a write's fsync costs nothing.
const std::filesystem::path& FilePath() {
  static const std::filesystem::path path = [] {
    std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/vendolar-fuzz-settings-XXXXXX";
    if (!::mkdtemp(pattern.data())) Fail("no temporary folder");
    static const std::filesystem::path dir = pattern;
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
    });
    return dir / "Galdrin.ini";
  }();
  return path;
}

void WriteFile(const std::filesystem::path& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) Fail("cannot write the file");
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) Fail("cannot write the file");
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  ::close(fd);
}

std::string ReadFile(const std::filesystem::path& path) {
  std::string out;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return out;
  char buffer[8192];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
  ::close(fd);
  return out;
}

// ---- The file as the reader sees it, independent of the reader's code -----

std::string_view TrimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool SameAscii(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Lines without their ends (carriage returns at the end of a line belong to
// the end), after a leading byte-order mark.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> out;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (nl == std::string_view::npos) {
      // Carriage returns alone after the last line end are no line.
      if (!line.empty()) out.push_back(line);
      break;
    }
    out.push_back(line);
    text.remove_prefix(nl + 1);
  }
  return out;
}

// The key of a key line ("key=value", not a comment), trimmed.
bool KeyLine(std::string_view line, std::string_view& key) {
  const std::string_view t = TrimBlanks(line);
  if (t.empty() || t.front() == ';' || t.front() == '[') return false;
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  key = TrimBlanks(line.substr(0, eq));
  return true;
}

bool HasLineBreakOrNul(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos; }

// ---- What is read ------------------------------------------------------------

struct Probe {
  std::string section;
  std::string key;
  std::string value;  // kAbsent when missing
};

std::vector<Probe> ProbesOf(const std::vector<IniEntry>& entries) {
  std::vector<Probe> probes;
  for (const KnownKey& k : kKnownKeys) probes.push_back({k.section, k.key, {}});
  for (const IniEntry& e : entries) probes.push_back({e.section, e.key, {}});
  return probes;
}

void ReadProbes(const IniFile& ini, std::vector<Probe>& probes) {
  for (Probe& p : probes) p.value = ini.GetString(p.section, p.key, kAbsent, kWhole);
}

// A read into a buffer of `size` gives a prefix of the whole value, at most
// size - 1 bytes, cut only before the first byte of a character.
void CheckShortRead(const IniFile& ini, const KnownKey& k) {
  const std::string whole = ini.GetString(k.section, k.key, "", kWhole);
  if (whole.size() < k.bufferSize) return;  // nothing to cut
  const std::string cut = ini.GetString(k.section, k.key, "", k.bufferSize);
  if (cut.size() > k.bufferSize - 1 || whole.compare(0, cut.size(), cut) != 0) Fail("a short read is no prefix");
  if (!cut.empty() && cut.size() < whole.size() && (static_cast<unsigned char>(whole[cut.size()]) & 0xC0) == 0x80)
    Fail("a short read splits a character");
}

// Reads the file the way the program does at start; `shortReads` checks the
// reads into the program's buffers too.
void ReadAsProgram(vendolar::AppState& state, const IniFile& ini, bool shortReads) {
  const std::filesystem::path here = vendolar::CurrentDirectory();
  vendolar::ReadSettings(state, ini, [] {});
  // The settings name a folder to work in; the fuzzer keeps its own.
  vendolar::ChangeDirectory(here);
  vendolar::ReadClockSettings(state, ini);
  (void)vendolar::ReadLinkConstants(ini);
  for (int port = 1; port <= 3; ++port) (void)vendolar::TermiosPort::DevicePath(&ini, port);
  if (shortReads)
    for (const KnownKey& k : kKnownKeys) CheckShortRead(ini, k);
}

// Checks a write of `entries` that gave `result`, the file having held
// `before` (read into `probes`); `before` and `probes` then hold what the
// file now holds and gives.
void CheckWrite(IniFile& ini, std::string& before, std::vector<Probe>& probes,
                const std::vector<IniEntry>& entries, const vendolar::IniWriteResult& result) {
  const std::filesystem::path& path = FilePath();
  std::string after = ReadFile(path);
  // The refused entries are left out, in order; the others are written
  // unless the write itself failed.
  std::vector<IniEntry> written;
  std::size_t r = 0;
  for (const IniEntry& e : entries) {
    const bool unstorable = HasLineBreakOrNul(e.section) || HasLineBreakOrNul(e.key) || HasLineBreakOrNul(e.value);
    if (r < result.refused.size() && result.refused[r].section == e.section && result.refused[r].key == e.key &&
        result.refused[r].value == e.value) {
      ++r;
      continue;
    }
    if (unstorable) Fail("an entry with a line break or NUL was not refused");
    written.push_back(e);
  }
  if (r != result.refused.size()) Fail("a refused entry was not one of the batch");
  if (!result.refused.empty() && result.error == 0) Fail("a refused entry was not reported");
  if ((result.error != 0 && result.error != EINVAL) || (written.empty() && !entries.empty())) {
    if (after != before) Fail("a refused write changed the file");
    return;
  }

  // Every line but those of the keys set is still there, in order.
  const std::vector<std::string_view> old = Lines(before);
  const std::vector<std::string_view> now = Lines(after);
  std::size_t at = 0;
  for (std::string_view line : old) {
    std::string_view key;
    bool set = false;
    if (KeyLine(line, key))
      for (const IniEntry& e : written) set = set || SameAscii(key, TrimBlanks(e.key));
    if (set) continue;
    while (at < now.size() && now[at] != line) ++at;
    if (at == now.size()) Fail("a write lost a line");
    ++at;
  }

  // The values set read back trimmed, the others as before; the writer's
  // view is the file's.
  const IniFile fresh(path);
  for (Probe& p : probes) {
    bool set = false;
    for (const IniEntry& e : written)
      if (SameAscii(TrimBlanks(e.section), TrimBlanks(p.section)) && SameAscii(TrimBlanks(e.key), TrimBlanks(p.key))) {
        p.value = TrimBlanks(e.value);
        set = true;
      }
    const std::string got = fresh.GetString(p.section, p.key, kAbsent, kWhole);
    if (got != p.value) Fail("a value does not read back");
    if (set && ini.GetString(p.section, p.key, kAbsent, kWhole) != got) Fail("the writer sees another file");
  }
  before = std::move(after);
}

// The fields the readers set, back to where a start has them.
void ResetState(vendolar::AppState& state) {
  state.shell.IniLanguage = 0;
  state.shell.IniBaudrate = 0;
  state.shell.ComPort = 0;
  state.project.SystemSettings.LanguageOffset = 0;
  state.project.SystemSettings.Baudrate = 0;
  state.project.NbtPath.clear();
  state.clocks.TimeSet = 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static vendolar::AppState& state = *new vendolar::AppState;
  const std::filesystem::path& path = FilePath();
  FuzzedDataProvider in(data, size);
  const std::string text = in.ConsumeRandomLengthString();
  std::vector<IniEntry> entries;
  while (in.remaining_bytes() > 0 && entries.size() < 8) {
    const std::uint8_t choice = in.ConsumeIntegral<std::uint8_t>();
    IniEntry e;
    if (choice < kKnownKeys.size()) {
      e.section = kKnownKeys[choice].section;
      e.key = kKnownKeys[choice].key;
    } else if (choice < 2 * kKnownKeys.size()) {
      // A known key spelt otherwise.
      e.section = kKnownKeys[choice - kKnownKeys.size()].section;
      e.key = in.ConsumeRandomLengthString(64);
    } else {
      e.section = in.ConsumeRandomLengthString(64);
      e.key = in.ConsumeRandomLengthString(64);
    }
    e.value = in.ConsumeRandomLengthString();
    entries.push_back(std::move(e));
  }

  WriteFile(path, text);
  IniFile ini(path);
  ResetState(state);
  ReadAsProgram(state, ini, false);
  std::vector<Probe> probes = ProbesOf(entries);
  ReadProbes(ini, probes);

  // Written back as the program does at exit.
  std::string before = text;
  vendolar::IniWriteResult result = vendolar::WriteAllSettings(state, ini);
  const std::vector<IniEntry> exitEntries{
      {"Global", "Language", std::to_string(state.project.SystemSettings.LanguageOffset)},
      {"Global", "Baudrate", std::to_string(state.project.SystemSettings.Baudrate)},
      {"Global", "ComPort", std::to_string(state.shell.ComPort)},
      {"Global", "Path", vendolar::CurrentDirectory().string()},
      {"Clock", "NBTFile", state.project.NbtPath.string()},
      {"Clock", "TimeSet", std::to_string(state.clocks.TimeSet)},
  };
  CheckWrite(ini, before, probes, exitEntries, result);

  // The input's own entries, then the program's reading once more.
  result = ini.WriteStrings(entries);
  CheckWrite(ini, before, probes, entries, result);
  ResetState(state);
  ReadAsProgram(state, ini, true);
  return 0;
}
