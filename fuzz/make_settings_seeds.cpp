// Writes the starting corpus of fuzz_settings: settings files as the
// program and its users write them ([Global], [Clock], [Link], [Ports],
// comments, Windows line ends, a byte-order mark), each followed by entries
// to write, among them values the writer must refuse.
//
// The target reads its input with FuzzedDataProvider: strings from the
// front, each ended by a backslash and another character (a backslash in
// the text doubled); the choice byte of each entry from the back.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "seed_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Indexes of the target's known keys.
constexpr std::uint8_t kLanguage = 0, kPath = 3, kNbtFile = 4, kHandshakeMask = 8, kCom1 = 9;
constexpr std::uint8_t kKnownCount = 12;
constexpr std::uint8_t kOwnSection = 2 * kKnownCount;

struct Entry {
  std::uint8_t choice;
  std::string section;  // only for kOwnSection
  std::string key;      // for a choice of kKnownCount and above
  std::string value;
};

void PutString(Bytes& out, std::string_view s) {
  for (char c : s) {
    out.push_back(static_cast<std::uint8_t>(c));
    if (c == '\\') out.push_back('\\');
  }
  out.push_back('\\');
  out.push_back('\n');
}

Bytes Seed(std::string_view file, const std::vector<Entry>& entries) {
  Bytes out;
  PutString(out, file);
  for (const Entry& e : entries) {
    if (e.choice >= kOwnSection) PutString(out, e.section);
    if (e.choice >= kKnownCount) PutString(out, e.key);
    PutString(out, e.value);
  }
  // The choice bytes are taken from the end, the first entry's last.
  for (auto e = entries.rbegin(); e != entries.rend(); ++e) out.push_back(e->choice);
  return out;
}

const char* kFull =
    "; Vendolar settings\n"
    "[Global]\n"
    "Language=10000\n"
    "Baudrate=19200\n"
    "ComPort=2\n"
    "Path=/home/user/projects\n"
    "\n"
    "[Clock]\n"
    "NBTFile=/home/user/projects/casa.nbt\n"
    "TimeSet=1\n"
    "\n"
    "[Link]\n"
    "IdConstantA=ABCDEFGH\n"
    "IdConstantB=12345678\n"
    "HandshakeMask=0x5A\n"
    "\n"
    "[Ports]\n"
    "COM1=/dev/ttyUSB0\n"
    "COM2 = /dev/serial/by-id/usb-FTDI_FT232R-if00-port0 \n";

}  // namespace

int main(int argc, char** argv) {
  const auto folder = vendolar::fuzzing::SeedFolder(argc, argv);
  if (!folder) return 2;
  const std::filesystem::path& dir = *folder;
  using vendolar::fuzzing::WriteSeed;

  WriteSeed(dir / "seed_full.ini", Seed(kFull, {{kLanguage, "", "", "20000"},
                                               {kCom1 + 2, "", "", "/dev/ttyACM0"},
                                               {kKnownCount + kCom1, "", "com4", "  /dev/ttyS3\t"}}));

  std::string crlf;
  for (const char* c = kFull; *c; ++c) crlf += *c == '\n' ? std::string("\r\n") : std::string(1, *c);
  WriteSeed(dir / "seed_windows.ini",
            Seed("\xEF\xBB\xBF" + crlf, {{kNbtFile, "", "", "C:\\Casa\\casa.nbt"}, {kHandshakeMask, "", "", "255"}}));

  // Values the writer must refuse, beside ones it takes.
  WriteSeed(dir / "seed_refused.ini",
            Seed("[Clock]\nNBTFile=/a.nbt\n", {{kNbtFile, "", "", "/evil\n[Global]\nLanguage=70000"},
                                              {kPath, "", "", std::string("/b\0c", 4)}}));
  WriteSeed(dir / "seed_own_section.ini",
            Seed("[Global]\nLanguage=0\n[global]\nComPort=3\n", {{kOwnSection, " Extra ", " Key ", "  v\t"},
                                                                  {kOwnSection, "Extra", "key", "w"}}));
  WriteSeed(dir / "seed_short.ini", Seed("[Global]\nLanguage=1000\nBaudrate=9600 baud\nPath=\xC3\xA9t\xC3\xA9",
                                         {}));
  return 0;
}
