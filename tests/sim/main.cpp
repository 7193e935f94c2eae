// central_sim: a simulated central unit on a pseudo-terminal, to try the
// transfer window and the test button against by hand. Prints the device
// path; runs until interrupted. Map a port to it in the settings file
// ([Ports] COMn=path).
//
//   central_sim [--baud N] [--system-type N] [--link PATH] [--trace]
//
// --link PATH makes PATH a symbolic link to the pseudo-terminal, replacing a
// link of an earlier run, so one [Ports] line serves every run; the link is
// removed at exit (also on Ctrl+C, SIGTERM or a closed terminal).
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

#include "platform/ini_file.h"
#include "sim/central_sim.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// The handshake constants from the settings file, read here with the
// simulator's own rules (eight printable characters; 0..255).
void ReadConstants(vendolar::sim::Knobs& k) {
  const vendolar::IniFile ini(vendolar::IniFile::DefaultPath());
  auto eight = [](const std::string& v, const char* def) {
    if (v.size() != 8) return std::string(def);
    for (char c : v)
      if (c < 0x20 || c > 0x7E) return std::string(def);
    return v;
  };
  k.idConstantA = eight(ini.GetString("Link", "IdConstantA", "", 64), "VNDLR-W1");
  k.idConstantB = eight(ini.GetString("Link", "IdConstantB", "", 64), "VNDLR-W2");
  const std::string mask = ini.GetString("Link", "HandshakeMask", "", 64);
  k.handshakeMask = 0x5A;
  if (!mask.empty()) {
    char* end = nullptr;
    const long v = std::strtol(mask.c_str(), &end, 0);
    if (end && *end == '\0' && v >= 0 && v <= 255) k.handshakeMask = static_cast<std::uint8_t>(v);
  }
}

// Points `link` at `target`, replacing a symbolic link there in one step.
// Anything else at that name (a file, a folder) is left alone: false.
bool PlaceLink(const std::filesystem::path& link, const std::filesystem::path& target) {
  struct stat st {};
  if (::lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
    std::fprintf(stderr, "central_sim: %s exists and is not a symbolic link; left as it is\n", link.c_str());
    return false;
  }
  std::filesystem::path temporary = link;
  temporary += ".central_sim-" + std::to_string(::getpid());
  std::error_code ec;
  std::filesystem::remove(temporary, ec);
  std::filesystem::create_symlink(target, temporary, ec);
  if (!ec) std::filesystem::rename(temporary, link, ec);
  if (ec) {
    std::fprintf(stderr, "central_sim: %s: %s\n", link.c_str(), ec.message().c_str());
    std::filesystem::remove(temporary, ec);
    return false;
  }
  return true;
}

// Removes the link if it still points at `target` (a later run may have
// taken it over).
void RemoveLink(const std::filesystem::path& link, const std::filesystem::path& target) {
  std::error_code ec;
  if (std::filesystem::is_symlink(link, ec) && std::filesystem::read_symlink(link, ec) == target && !ec)
    std::filesystem::remove(link, ec);
}

}  // namespace

int main(int argc, char** argv) {
  vendolar::sim::Knobs knobs;
  bool trace = false;
  std::filesystem::path link;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--baud" && i + 1 < argc) {
      knobs.baud = std::atoi(argv[++i]);
    } else if (a == "--system-type" && i + 1 < argc) {
      knobs.systemType = static_cast<std::uint8_t>(std::atoi(argv[++i]));
    } else if (a == "--link" && i + 1 < argc && argv[i + 1][0] != '\0') {
      link = argv[++i];
    } else if (a == "--trace") {
      trace = true;
    } else {
      std::fprintf(stderr, "usage: central_sim [--baud N] [--system-type N] [--link PATH] [--trace]\n");
      return 2;
    }
  }
  ReadConstants(knobs);
  vendolar::sim::CentralSim sim(knobs);
  if (!sim.Start()) {
    std::perror("openpty");
    return 1;
  }
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  std::signal(SIGHUP, OnSignal);
  if (!link.empty() && !PlaceLink(link, sim.Path())) {
    sim.Stop();
    return 1;
  }
  if (link.empty())
    std::printf("%s\n", sim.Path().c_str());
  else
    std::printf("%s -> %s\n", link.c_str(), sim.Path().c_str());
  std::fflush(stdout);
  while (!g_stop) ::poll(nullptr, 0, 200);
  if (!link.empty()) RemoveLink(link, sim.Path());
  sim.Stop();
  for (int t = 0; t < vendolar::sim::kTableCount; ++t)
    if (sim.TablesReceived(t) > 0) {
      const std::vector<std::uint8_t> bytes = sim.Table(t);
      std::printf("table %d: %zu bytes\n", t, bytes.size());
      for (std::size_t i = 0; i < bytes.size(); ++i)
        std::printf("%s%02X%s", i % 16 == 0 ? "  " : " ", bytes[i], i % 16 == 15 || i + 1 == bytes.size() ? "\n" : "");
    }
  for (int screen = 0; screen < 32; ++screen)
    if (sim.ImagesReceived(screen) > 0)
      std::printf("touch screen %d: image of %zu bytes\n", screen, sim.Image(screen).size());
  for (const vendolar::sim::TestFrame& f : sim.TestFrames()) {
    std::printf("test frame:");
    for (std::uint8_t b : f.bytes) std::printf(" %02X", b);
    std::printf("\n");
  }
  for (const std::string& v : sim.Violations()) std::printf("violation: %s\n", v.c_str());
  if (trace)
    for (const vendolar::sim::TraceByte& b : sim.Trace()) std::printf("%s %02X\n", b.fromPc ? "pc>" : "<cu", b.byte);
  return 0;
}
