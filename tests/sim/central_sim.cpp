/*
 * Plays a central unit on a pseudo-terminal for tests: the program under test opens the slave
 * path, and one worker thread reads the master side and answers byte by byte. Run dispatches each
 * byte: wake-up and handshake, tables taken in short or long blocks, tables given back, and test
 * frames that need no connection. Knobs, copied under mu_, inject faults such as missing echoes,
 * refusals, late answers and bad checksums. Stored tables, counts, the byte trace and protocol
 * violations are kept under mu_ for the test thread to read. Event fds wake the thread to stop, to
 * send queued test frames, or to end a held pause.
 */
#include "sim/central_sim.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/eventfd.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <utility>

namespace vendolar::sim {

namespace {

// Single-byte commands and answers of the link.
constexpr std::uint8_t kAccept = 0xC0;
constexpr std::uint8_t kRefuse = 0xE0;
constexpr std::uint8_t kEnd = 0x60;
constexpr std::uint8_t kWake = 0xF0;
// The on-line test dialogue: 02 LEN body checksum.
constexpr std::uint8_t kStx = 0x02;
// Command codes that open the body of a test frame.
constexpr std::uint8_t kTestSet = 1;
constexpr std::uint8_t kTestGet = 2;
constexpr std::uint8_t kTestAck = 0;
constexpr std::uint8_t kTestKey = 4;
constexpr std::uint8_t kTestSensor = 6;
constexpr std::uint8_t kTestState = 8;
// The longest silence the simulator accepts between the bytes of one
// frame before it counts the frame as broken.
constexpr int kInFrameMs = 5000;

// Monotonic nanoseconds, on the same clock SleepUntilNs uses for its absolute deadline.
std::int64_t NowNs() {
  timespec ts{};
  ::clock_gettime(CLOCK_MONOTONIC, &ts);
  return std::int64_t{ts.tv_sec} * 1'000'000'000 + ts.tv_nsec;
}

// clock_nanosleep returns its error number rather than setting errno, so a wait cut short by a
// signal is retried against the same absolute time.
void SleepUntilNs(std::int64_t ns) {
  timespec ts{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
  while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
  }
}

}  // namespace

// System types 0 to 4 index the table; any other type gives 0x00.
std::uint8_t SimIdByte(std::uint8_t systemType) {
  static constexpr std::uint8_t kIds[5] = {0x88, 0x11, 0x11, 0x55, 0xCC};
  return systemType < 5 ? kIds[systemType] : 0x00;
}

CentralSim::CentralSim(Knobs knobs) : knobs_(std::move(knobs)) {}

CentralSim::~CentralSim() { Stop(); }

// Calling Start again while open does nothing. If openpty fails, no thread starts.
bool CentralSim::Start() {
  if (master_ >= 0) return true;
  if (::openpty(&master_, &slave_, nullptr, nullptr, nullptr) != 0) return false;
  // Raw until the program sets its own line settings: nothing echoed.
  termios t{};
  // The simulator keeps the slave fd open itself, so the master never sees a hangup while the
  // program has the port closed.
  if (::tcgetattr(slave_, &t) == 0) {
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
  }
  ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
  ::fcntl(master_, F_SETFD, FD_CLOEXEC);
  ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
  const char* name = ::ttyname(slave_);
  // path_ is empty when ttyname fails.
  path_ = name ? name : "";
  stopFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  releaseFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  kickFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  lateFd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  // stopping_ is cleared before the thread starts, so a Start after a Stop runs again.
  stopping_ = false;
  thread_ = std::thread([this] { Run(); });
  return true;
}

// stopping_ is set before the eventfd write, so whichever poll the write wakes, the thread then
// sees the flag. The join comes before the closes, so the thread never touches a closed fd.
// Resetting the fds to -1 makes a second Stop, and the destructor, return at once.
void CentralSim::Stop() {
  if (master_ < 0) return;
  stopping_ = true;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(stopFd_, &one, sizeof one);
  if (thread_.joinable()) thread_.join();
  ::close(master_);
  ::close(slave_);
  ::close(stopFd_);
  ::close(releaseFd_);
  ::close(kickFd_);
  ::close(lateFd_);
  master_ = slave_ = stopFd_ = releaseFd_ = kickFd_ = lateFd_ = -1;
}

void CentralSim::SetKnobs(const Knobs& knobs) {
  std::lock_guard lock(mu_);
  knobs_ = knobs;
}

// A copy is returned, so each protocol step works from one consistent set of knobs even if
// SetKnobs runs meanwhile.
Knobs CentralSim::K() const {
  std::lock_guard lock(mu_);
  return knobs_;
}

// An out-of-range number gives an empty table.
std::vector<std::uint8_t> CentralSim::Table(int number) const {
  std::lock_guard lock(mu_);
  if (number < 0 || number >= kTableCount) return {};
  return tables_[static_cast<std::size_t>(number)];
}

void CentralSim::SetTable(int number, std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(mu_);
  if (number >= 0 && number < kTableCount) tables_[static_cast<std::size_t>(number)] = std::move(bytes);
}

std::vector<std::uint8_t> CentralSim::Image(int touchScreen) const {
  std::lock_guard lock(mu_);
  const auto it = screenImages_.find(touchScreen);
  return it == screenImages_.end() ? std::vector<std::uint8_t>{} : it->second;
}

int CentralSim::ImagesReceived(int touchScreen) const {
  std::lock_guard lock(mu_);
  const auto it = screenReceived_.find(touchScreen);
  return it == screenReceived_.end() ? 0 : it->second;
}

std::vector<int> CentralSim::Received() const {
  std::lock_guard lock(mu_);
  return receivedOrder_;
}

int CentralSim::TablesReceived(int number) const {
  std::lock_guard lock(mu_);
  return number >= 0 && number < kTableCount ? received_[static_cast<std::size_t>(number)] : 0;
}

int CentralSim::TablesGiven(int number) const {
  std::lock_guard lock(mu_);
  return number >= 0 && number < kTableCount ? given_[static_cast<std::size_t>(number)] : 0;
}

std::vector<TraceByte> CentralSim::Trace() const {
  std::lock_guard lock(mu_);
  return trace_;
}

std::vector<std::uint8_t> CentralSim::BytesFromPc() const {
  std::lock_guard lock(mu_);
  std::vector<std::uint8_t> out;
  for (const TraceByte& t : trace_)
    if (t.fromPc) out.push_back(t.byte);
  return out;
}

void CentralSim::ClearTrace() {
  std::lock_guard lock(mu_);
  trace_.clear();
}

std::vector<std::string> CentralSim::Violations() const {
  std::lock_guard lock(mu_);
  return violations_;
}

// Violations are only recorded; the dialogue goes on as the caller chooses.
void CentralSim::Violation(std::string what) {
  std::lock_guard lock(mu_);
  violations_.push_back(std::move(what));
}

// ---------------------------------------------------------------------------
// Bytes

std::uint8_t CentralSim::ReadByte(int timeoutMs) {
  // A negative timeout means wait without limit; then ReadByte can end only with a byte, Stopping
  // or Kicked.
  const std::int64_t deadline = timeoutMs < 0 ? -1 : NowNs() + std::int64_t{timeoutMs} * 1'000'000;
  for (;;) {
    if (stopping_) throw Stopping{};
    std::uint8_t b = 0;
    const ssize_t n = ::read(master_, &b, 1);
    if (n == 1) {
      {
        std::lock_guard lock(mu_);
        ++line_.fromPc;
      }
      // Reading is paced to the baud rate. Each byte takes ten bit times: 9600 baud gives
      // 1,041,666 ns.
      const int baud = K().baud;
      if (baud > 0) {
        // The byte has arrived when its ten bits have passed on the line.
        const std::int64_t byteNs = 10'000'000'000LL / baud;
        // After a silence, now - byteNs is the larger value, so the byte counts as ending now and
        // no sleep follows. Bytes read in a burst land one byte time apart.
        inFreeNs_ = std::max(inFreeNs_, NowNs() - byteNs) + byteNs;
        SleepUntilNs(inFreeNs_);
      }
      std::lock_guard lock(mu_);
      trace_.push_back({true, b});
      return b;
    }
    int waitMs = -1;
    if (deadline >= 0) {
      const std::int64_t left = deadline - NowNs();
      if (left <= 0) throw FrameTimeout{};
      // Rounded up, so 1 ns left waits 1 ms instead of 0, which would spin.
      waitMs = static_cast<int>((left + 999'999) / 1'000'000);
    }
    // Between two exchanges (no time limit) frames on demand may go out.
    pollfd fds[3] = {{master_, POLLIN, 0}, {stopFd_, POLLIN, 0}, {timeoutMs < 0 ? kickFd_ : -1, POLLIN, 0}};
    // Line() shows tests when the thread is blocked waiting for input.
    SetWaiting(true);
    const int r = ::poll(fds, 3, waitMs);
    SetWaiting(false);
    // Any poll error other than a signal ends the thread as a stop does.
    if (r < 0 && errno != EINTR) throw Stopping{};
    // A kick wins even when input is also ready; that input stays in the pty for the next read.
    // Reading the eventfd resets its count, so several kicks send the queue once.
    if (fds[2].revents & POLLIN) {
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t n = ::read(kickFd_, &count, sizeof count);
      throw Kicked{};
    }
    if (fds[0].revents & (POLLHUP | POLLERR)) {
      // No slave side open (cannot happen while we hold ours): idle a bit.
      ::poll(&fds[1], 1, 10);
    }
  }
}

// Writing is paced too: each byte ends one byte time after the later of now and the previous
// byte's end. At 9600 baud two bytes take about 2.08 ms.
void CentralSim::WriteByte(std::uint8_t b) {
  const int baud = K().baud;
  if (baud > 0) {
    const std::int64_t byteNs = 10'000'000'000LL / baud;
    outFreeNs_ = std::max(outFreeNs_, NowNs()) + byteNs;
    SleepUntilNs(outFreeNs_);
  }
  {
    std::lock_guard lock(mu_);
    trace_.push_back({false, b});
    ++line_.toPc;  // counted before it can arrive
  }
  for (;;) {
    const ssize_t n = ::write(master_, &b, 1);
    if (n == 1) return;
    if (n < 0 && errno == EINTR) continue;
    // The pty buffer is full: wait up to 10 ms for room, checking for a stop between tries.
    if (n < 0 && errno == EAGAIN) {
      pollfd p{master_, POLLOUT, 0};
      ::poll(&p, 1, 10);
      if (stopping_) throw Stopping{};
      continue;
    }
    // Any other write error uncounts the byte.
    std::lock_guard lock(mu_);
    --line_.toPc;
    return;  // nobody listens: the byte is lost, as on a line
  }
}

void CentralSim::WriteBytes(const std::vector<std::uint8_t>& bytes) {
  for (std::uint8_t b : bytes) WriteByte(b);
}

// Waits on stopFd_, so Stop cuts the pause short and it ends with Stopping.
void CentralSim::Pause(int ms) {
  if (ms <= 0) return;
  pollfd p{stopFd_, POLLIN, 0};
  ::poll(&p, 1, ms);
  if (stopping_) throw Stopping{};
}

// With lateOnRelease the pause lasts until ReleaseLate instead of ms, and Line() reports it as
// holding.
void CentralSim::LatePause(int ms) {
  if (!K().lateOnRelease) {
    Pause(ms);
    return;
  }
  SetWaiting(true, true);
  pollfd p[2] = {{lateFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
  while (::poll(p, 2, -1) < 0 && errno == EINTR) {
  }
  SetWaiting(false);
  if (stopping_) throw Stopping{};
  std::uint64_t count = 0;
  // An eventfd read resets the count to zero, so several releases sent before this wait free only
  // this one pause.
  [[maybe_unused]] const ssize_t n = ::read(lateFd_, &count, sizeof count);
}

void CentralSim::SetWaiting(bool waiting, bool holding) {
  std::lock_guard lock(mu_);
  line_.waiting = waiting;
  line_.holding = holding;
}

CentralSim::LineState CentralSim::Line() const {
  std::lock_guard lock(mu_);
  return line_;
}

// The eventfd keeps the count, so a release sent before the pause begins lets that pause return at
// once.
void CentralSim::ReleaseLate() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(lateFd_, &one, sizeof one);
}

// ---------------------------------------------------------------------------
// Protocol

void CentralSim::Run() {
  // Wake-up and test frames are handled in any state; other bytes count only while connected.
  for (;;) {
    try {
      const std::uint8_t b = ReadByte(-1);
      if (b == kWake) {
        WakeUp(true);
        continue;
      }
      if (b == kStx) {
        TakeTestFrame();  // the test dialogue needs no connection
        continue;
      }
      if (!connected_) continue;  // asleep: everything else is noise
      // The end byte ends the connection, then draws kEnd, or endReply if set, unless endSilent.
      if (b == kEnd) {
        ++endBytes_;
        connected_ = false;
        const Knobs k = K();
        if (!k.endSilent) WriteByte(k.endReply.value_or(kEnd));
      } else if ((b & 0xE0) == 0xA0 || (b & 0xE0) == 0x40) {
        TakeTable(b);
      } else if ((b & 0xE0) == 0x80) {
        GiveTable(b);
      } else if (b == kAccept) {
        // A PC's acceptance of a wrongly echoed receive command: ignored.
      } else {
        Violation("unknown command byte " + std::to_string(b));
      }
    } catch (const Kicked&) {
      try {
        SendPendingFrames();
      } catch (const Stopping&) {
        return;
      }
    } catch (const FrameTimeout&) {
      Violation("a frame from the PC stopped half-way");
    } catch (const Stopping&) {
      return;
    }
  }
}

// After F0: the two wake-up steps, then the handshake.
void CentralSim::WakeUp(bool) {
  // Each wake-up step is F0, then 00 followed by idConstantA or FF followed by idConstantB. The A
  // step must come first; the B step then leads to the handshake.
  const Knobs k = K();
  const std::uint8_t step = ReadByte(kInFrameMs);
  const std::string& expected = step == 0x00 ? k.idConstantA : k.idConstantB;
  if (step != 0x00 && step != 0xFF) {
    // F0 followed by an identification byte: an exchange out of turn.
    Violation("identification exchange without a wake-up");
    return;
  }
  std::string got;
  for (std::size_t i = 0; i < expected.size(); ++i) got.push_back(static_cast<char>(ReadByte(kInFrameMs)));
  if (got != expected) {
    Violation("wrong wake-up constant");
    // A wrong constant clears sawA_, so the whole wake-up must start again.
    sawA_ = false;
    return;
  }
  if (step == 0x00) {
    sawA_ = true;  // a new wake-up ends any connection
    connected_ = false;
    return;
  }
  if (!sawA_) {
    Violation("second wake-up step without the first");
    return;
  }
  sawA_ = false;
  ++wakeUps_;
  // With silent the wake-up is counted but never answered.
  if (k.silent) return;
  Handshake();
}

// replies_ is never reset, so the first wrongReplyTimes handshakes over the simulator's life
// answer wrongReply instead of "DCU".
void CentralSim::Handshake() {
  const Knobs k = K();
  ++replies_;
  const std::string reply = replies_ <= k.wrongReplyTimes ? k.wrongReply : std::string("DCU");
  for (char c : reply) WriteByte(static_cast<std::uint8_t>(c));
  if (reply != "DCU") return;  // the PC tries again from the wake-up

  if (ReadByte(kInFrameMs) != kWake) {
    Violation("no F0 before the identification");
    return;
  }
  const std::uint8_t pcId = ReadByte(kInFrameMs);
  const std::uint8_t pcVersion = ReadByte(kInFrameMs);
  const std::uint8_t id = k.idByte.value_or(SimIdByte(k.systemType));
  // A linear congruential step; the challenge is bits 16 to 23 of the seed unless the challenge
  // knob fixes it.
  seed_ = seed_ * 1103515245u + 12345u;
  const std::uint8_t challenge = k.challenge.value_or(static_cast<std::uint8_t>(seed_ >> 16));
  WriteBytes({id, id, k.version, k.version2, k.spare, challenge});

  // The answer must come within a second.
  std::uint8_t x = static_cast<std::uint8_t>(challenge ^ k.handshakeMask);
  if (x >= 0x80) x = static_cast<std::uint8_t>(x << 1);
  const std::uint8_t answer = ReadByte(1000);
  // A wrong PC id or version also refuses the connection, though only a wrong answer is recorded
  // as a violation.
  const bool good = answer == x && pcId == id && pcVersion == k.version;
  if (answer != x) Violation("wrong challenge answer");
  const std::uint8_t final = k.finalByte.value_or(answer == x ? kAccept : kRefuse);
  WriteByte(final);
  // The connection holds only when everything matched and the final byte sent was kAccept. The
  // order checks then start fresh for it.
  connected_ = good && final == kAccept;
  commandsSeen_ = 0;
  lastTable_ = -1;
  sawImage_ = sawClock_ = false;
  if (connected_) ++connections_;
}

// Echoes a table command, or not, as the knobs say; true when echoed right.
bool CentralSim::EchoCommand(std::uint8_t command) {
  const Knobs k = K();
  ++commandsSeen_;
  if (commandsSeen_ <= k.echoMissing) return false;
  if (commandsSeen_ <= k.echoMissing + k.echoWrong) {
    WriteByte(static_cast<std::uint8_t>(command ^ 0x01));
    return false;
  }
  if (commandsSeen_ <= k.echoMissing + k.echoWrong + k.echoLate) LatePause(k.echoLateMs);
  WriteByte(command);
  return true;
}

void CentralSim::TakeTable(std::uint8_t command) {
  const bool longBlocks = (command & 0xE0) == 0x40;
  const int table = command & 0x1F;
  // Order is checked only for commands whose echo went out correctly.
  if (!EchoCommand(command)) return;
  CheckOrder(command);
  if (longBlocks)
    TakeLongBlocks(table);
  else
    TakeShortBlocks(command);
}

// A short block is a header (high nibble: block number mod 16; low nibble: 0 to 15 data bytes),
// the data, and the low byte of the sum of header and data. A block of fewer than 15 bytes ends
// the table, so a table of 30 bytes ends with an empty third block.
void CentralSim::TakeShortBlocks(std::uint8_t command) {
  const int table = command & 0x1F;
  std::vector<std::uint8_t> image;
  int index = 0;        // blocks accepted so far
  int refused = 0;      // refusals of the block in hand
  bool slowDone = false;
  for (;;) {
    std::uint8_t header = 0;
    try {
      header = ReadByte(kInFrameMs);
    } catch (const FrameTimeout&) {
      return;  // the PC gave the table up between two blocks
    }
    if (index == 0 && header == command) {
      // The command again: the PC did not wait for a late echo. A first
      // block's header never has a high nibble of A or B, so this is sure.
      WriteByte(command);
      continue;
    }
    const unsigned number = header >> 4;
    const std::size_t n = header & 15u;
    std::vector<std::uint8_t> data;
    unsigned sum = header;
    for (std::size_t i = 0; i < n; ++i) {
      data.push_back(ReadByte(kInFrameMs));
      sum += data.back();
    }
    const std::uint8_t checksum = ReadByte(kInFrameMs);
    ++blocksSeen_;
    const Knobs k = K();
    // The index stays the same, so the PC's resend of this block is taken as the same block.
    if (checksum != (sum & 0xFF)) {
      Violation("bad checksum in block " + std::to_string(index));
      WriteByte(kRefuse);
      continue;
    }
    // A finished table is stored before its last acceptance goes out, so
    // whoever sees the acceptance finds the table in place.
    auto store = [&] {
      std::lock_guard lock(mu_);
      const std::size_t slot = static_cast<std::size_t>(table < kTableCount ? table : 0);
      tables_[slot] = image;
      ++received_[slot];
      receivedOrder_.push_back(table);
    };
    // The number of the block just accepted arrives again. With index 3, header number 2 cuts
    // image back to 30 bytes and appends the new data in place of block 2's.
    const bool repeat = index > 0 && number == ((static_cast<unsigned>(index) - 1) & 15u) &&
                        number != (static_cast<unsigned>(index) & 15u);
    if (repeat) {
      // The previous block again (its acceptance came late): take it anew.
      const std::size_t at = static_cast<std::size_t>(index - 1) * 15;
      image.resize(at);
      image.insert(image.end(), data.begin(), data.end());
      if (n < 15) store();
      WriteByte(kAccept);
      if (n < 15) return;
      continue;
    }
    // A block out of order is recorded but still taken.
    if (number != (static_cast<unsigned>(index) & 15u)) Violation("block out of order");
    // An empty block after at least one block closes the table; an empty first block is an empty
    // table.
    const bool closing = n == 0 && index > 0;
    // Block refuseBlock is refused refuseTimes times, or only counted when refuseSilently is set.
    // After the last refusal, when lateAnswer is set, comes a pause and then that answer. When the
    // answer is kAccept nothing is written here: the block is taken below and its acceptance goes
    // out late.
    if (index == k.refuseBlock && refused < k.refuseTimes) {
      ++refused;
      if (!k.refuseSilently) WriteByte(kRefuse);
      if (refused < k.refuseTimes || !k.lateAnswer) continue;  // the PC sends it again
      Pause(k.lateAnswerDelayMs);
      if (*k.lateAnswer != kAccept) {
        WriteByte(*k.lateAnswer);
        return;  // the PC gives up
      }
    } else if (closing && (k.closingBlockSilent || k.closingBlockAck)) {
      if (!k.closingBlockSilent) WriteByte(*k.closingBlockAck);
      return;
    } else if (index == k.slowAckBlock && !slowDone) {
      slowDone = true;
      LatePause(k.slowAckDelayMs);
    }
    image.insert(image.end(), data.begin(), data.end());
    // An oversized table is recorded but taken in full.
    if (image.size() > kTableLimit) Violation("table longer than 20001 bytes");
    ++index;
    refused = 0;
    // Stored before the acceptance, so whoever sees the acceptance finds the table in place.
    if (n < 15) store();
    WriteByte(kAccept);
    if (n < 15) return;
  }
}

// Within one connection, plain tables must rise strictly and precede every image and the clock
// table (18), and images must precede the clock table.
void CentralSim::CheckOrder(std::uint8_t command) {
  if ((command & 0xE0) == 0x40) {
    if (sawClock_) Violation("an image after the clock table");
    sawImage_ = true;
    return;
  }
  const int table = command & 0x1F;
  if (table == 18) {
    sawClock_ = true;
    return;
  }
  if (sawImage_ || sawClock_) Violation("table " + std::to_string(table) + " after an image or the clock table");
  if (table <= lastTable_) Violation("table " + std::to_string(table) + " after table " + std::to_string(lastTable_));
  lastTable_ = table;
}

// A long block is a number byte, a count byte, count data bytes and the low byte of their sum.
// Numbers start at 1 and wrap from 255 back to 1. A count below 255 ends the image. Handshake does
// not reset imagesSeen_, so refuseImage picks an image by its place among all images since
// construction.
void CentralSim::TakeLongBlocks(int touchScreen) {
  const Knobs k = K();
  const bool refuse = imagesSeen_++ == k.refuseImage;
  int refusals = 0;
  std::vector<std::uint8_t> image;
  unsigned expected = 1;
  for (;;) {
    const std::uint8_t number = ReadByte(kInFrameMs);
    const std::uint8_t count = ReadByte(kInFrameMs);
    unsigned sum = number + count;
    std::vector<std::uint8_t> data;
    for (unsigned i = 0; i < count; ++i) {
      data.push_back(ReadByte(kInFrameMs));
      sum += data.back();
    }
    const std::uint8_t checksum = ReadByte(kInFrameMs);
    ++blocksSeen_;
    // A refusal for a bad checksum does not count toward the seven below.
    if (checksum != (sum & 0xFF)) {
      Violation("bad checksum in a long block");
      WriteByte(kRefuse);
      continue;
    }
    if (refuse) {
      // The first sending and six resends, all refused: the PC gives up.
      WriteByte(kRefuse);
      if (++refusals == 7) return;
      continue;
    }
    if (number != expected) Violation("long block out of order");
    image.insert(image.end(), data.begin(), data.end());
    if (count < 255) {
      std::lock_guard lock(mu_);
      longImages_.push_back(image);
      screenImages_[touchScreen] = std::move(image);
      ++screenReceived_[touchScreen];
      // 100 + screen keeps images apart from table numbers in the order list.
      receivedOrder_.push_back(100 + touchScreen);
    }
    // The image is stored before its last acceptance goes out.
    WriteByte(kAccept);
    expected = expected == 255 ? 1 : expected + 1;
    if (count < 255) break;
  }
}

// After a correct echo, the PC must confirm with kAccept within a second before any block goes
// out.
void CentralSim::GiveTable(std::uint8_t command) {
  const int table = command & 0x1F;
  if (!EchoCommand(command)) return;
  if (ReadByte(1000) != kAccept) {
    Violation("no C0 after the receive command's echo");
    return;
  }
  const Knobs k = K();
  std::vector<std::uint8_t> image = Table(table);
  // oversize sends kTableLimit + 30 bytes of a fixed pattern in place of the stored table.
  if (k.oversize) {
    image.resize(kTableLimit + 30);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 1);
  }
  std::size_t pos = 0;
  int sent = 0;
  // Blocks are laid out as TakeShortBlocks expects, so a table of a multiple of 15 bytes ends with
  // an empty block.
  for (unsigned block = 0;; ++block) {
    const std::size_t n = std::min<std::size_t>(15, image.size() - pos);
    const std::uint8_t header = static_cast<std::uint8_t>(((block & 15u) << 4) | n);
    unsigned sum = header;
    WriteByte(header);
    for (std::size_t i = 0; i < n; ++i) {
      // Goes silent mid-block once silentAfterBytes data bytes have gone in all.
      if (k.silentAfterBytes >= 0 && sent >= k.silentAfterBytes) return;
      WriteByte(image[pos + i]);
      sum += image[pos + i];
      ++sent;
    }
    // The checksum of block number badChecksumBlock is off by one.
    if (static_cast<int>(block) == k.badChecksumBlock) ++sum;
    WriteByte(static_cast<std::uint8_t>(sum & 0xFF));
    pos += n;
    // No answer within 2 s throws FrameTimeout up to Run.
    const std::uint8_t ack = ReadByte(2000);
    if (ack != kAccept) return;  // the PC gives up after a refusal
    if (n < 15) {
      std::lock_guard lock(mu_);
      // A table numbered past kTableCount was sent empty and is not counted.
      if (table < kTableCount) ++given_[static_cast<std::size_t>(table)];
      return;
    }
  }
}

// ---------------------------------------------------------------------------
// The on-line test dialogue

void CentralSim::SetState(std::uint8_t type, std::uint8_t number, std::uint8_t value) {
  std::lock_guard lock(mu_);
  states_[{type, number}] = value;
}

// Unset states read as 0.
std::uint8_t CentralSim::State(std::uint8_t type, std::uint8_t number) const {
  std::lock_guard lock(mu_);
  const auto it = states_.find({type, number});
  return it == states_.end() ? 0 : it->second;
}

std::vector<TestFrame> CentralSim::TestFrames() const {
  std::lock_guard lock(mu_);
  return testFrames_;
}

// After 02: LEN, the body, the checksum; answered as the central unit does.
void CentralSim::TakeTestFrame() {
  std::vector<std::uint8_t> frame{kStx};
  const std::uint8_t len = ReadByte(kInFrameMs);
  frame.push_back(len);
  // LEN counts the bytes before the checksum; the checksum follows them.
  const int rest = len < 2 ? 1 : len - 1;
  for (int i = 0; i < rest; ++i) frame.push_back(ReadByte(kInFrameMs));
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < frame.size(); ++i) sum += frame[i];
  if (frame.back() != (sum & 0xFF)) {
    Violation("bad checksum in a test frame");
    return;
  }
  // Without a body byte the command is 0xFF and draws a violation below.
  const std::uint8_t command = frame.size() > 3 ? frame[2] : 0xFF;
  const bool silent = K().testSilent;
  {
    // A SET's state is stored before its frame is seen, so whoever sees the
    // frame also sees what it set.
    std::lock_guard lock(mu_);
    if (!silent && command == kTestSet && len == 6) states_[{frame[3], frame[4]}] = frame[5];
    testFrames_.push_back({frame});
  }
  // With testSilent the frame is recorded but sets nothing and draws no answer.
  if (silent) return;
  if (command == kTestSet && len == 6) {
    WriteTestFrame({kTestAck}, true);
  } else if (command == kTestGet && len == 5) {
    // A GET is answered with kTestState, the type, the number and the stored value.
    WriteTestFrame({kTestState, frame[3], frame[4], State(frame[3], frame[4])}, true);
  } else {
    Violation("unknown test command or length");
  }
}

void CentralSim::WriteTestFrame(std::vector<std::uint8_t> body, bool reply) {
  bool badChecksum = false;
  Knobs k;
  {
    std::lock_guard lock(mu_);
    k = knobs_;
    // Decremented under the lock, so each requested bad checksum spoils exactly one frame.
    if (knobs_.testBadChecksums > 0) {
      --knobs_.testBadChecksums;
      badChecksum = true;
    }
  }
  // testCommand replaces the command only in replies, not in frames sent by SendKey or SendSensor.
  if (reply && k.testCommand && !body.empty()) body[0] = *k.testCommand;
  std::vector<std::uint8_t> frame{kStx, static_cast<std::uint8_t>(body.size() + 2)};
  frame.insert(frame.end(), body.begin(), body.end());
  unsigned sum = 0;
  for (std::uint8_t b : frame) sum += b;
  frame.push_back(static_cast<std::uint8_t>((sum + (badChecksum ? 1 : 0)) & 0xFF));
  WriteBytes(k.testGarbage);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    // At byte 3, after STX, LEN and the command, the frame stops until ReleaseSplit or for
    // testSplitPauseMs.
    if (i == 3 && k.testSplitHold) {
      pollfd p[2] = {{releaseFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
      while (::poll(p, 2, -1) < 0 && errno == EINTR) {
      }
      if (stopping_) throw Stopping{};
      std::uint64_t count = 0;
      [[maybe_unused]] const ssize_t n = ::read(releaseFd_, &count, sizeof count);
    } else if (i == 3 && k.testSplitPauseMs > 0) {
      Pause(k.testSplitPauseMs);
    }
    WriteByte(frame[i]);
  }
}

void CentralSim::SendKey(std::uint8_t interface, std::uint8_t key, std::uint8_t state) {
  SendTestFrame({kTestKey, interface, key, state});
}

void CentralSim::SendSensor(std::uint8_t kind, std::uint8_t sensor, std::uint8_t raw) {
  SendTestFrame({kTestSensor, kind, sensor, raw});
}

void CentralSim::ReleaseSplit() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(releaseFd_, &one, sizeof one);
}

// Can be called from any thread. The frame waits in the queue until the worker is idle between
// exchanges, and the kick wakes it there.
void CentralSim::SendTestFrame(std::vector<std::uint8_t> body) {
  {
    std::lock_guard lock(mu_);
    pendingFrames_.push_back(std::move(body));
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t n = ::write(kickFd_, &one, sizeof one);
}

// The lock is dropped while each frame is written, so other threads can keep queueing.
void CentralSim::SendPendingFrames() {
  for (;;) {
    std::vector<std::uint8_t> body;
    {
      std::lock_guard lock(mu_);
      if (pendingFrames_.empty()) return;
      body = std::move(pendingFrames_.front());
      pendingFrames_.pop_front();
    }
    WriteTestFrame(std::move(body), false);
  }
}

}  // namespace vendolar::sim
