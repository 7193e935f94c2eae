#include "platform/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <charconv>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>

#include "platform/ini_file.h"
#include "platform/text_util.h"

namespace vendolar {

namespace {

// What surrounds a settings value and is not part of it.
constexpr std::string_view kBlankOrTab = " \t";

// The drain signal's handler: it does nothing, and restarts nothing.
void IgnoreInterrupt(int) {}

// How often the timer of a drain or a close sends the drain signal.
constexpr std::chrono::milliseconds kInterruptInterval{50};

timespec ToTimespec(std::chrono::nanoseconds d) {
  return {static_cast<time_t>(d.count() / 1'000'000'000), static_cast<long>(d.count() % 1'000'000'000)};
}

// A timer that sends the drain signal to the calling thread, first after
// `first` (at least a nanosecond, at most the interval), then every 50 ms
// while it lives. A signal sent before its deletion reaches the thread on
// the way out of the deleting call, so none is left to cut a later call.
// Not armed when the signal is another's or the system refuses the timer.
class DrainInterrupter {
 public:
  explicit DrainInterrupter(std::chrono::nanoseconds first = kInterruptInterval) {
    const int signal = TakeDrainSignal();
    if (signal < 0) return;
    sigset_t set;
    ::sigemptyset(&set);
    ::sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = signal;
    event._sigev_un._tid = static_cast<pid_t>(::gettid());
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) return;
    first = std::clamp<std::chrono::nanoseconds>(first, std::chrono::nanoseconds(1), kInterruptInterval);
    const itimerspec every{ToTimespec(kInterruptInterval), ToTimespec(first)};
    if (::timer_settime(timer_, 0, &every, nullptr) != 0) {
      ::timer_delete(timer_);
      return;
    }
    armed_ = true;
  }
  ~DrainInterrupter() {
    if (armed_) ::timer_delete(timer_);
  }
  DrainInterrupter(const DrainInterrupter&) = delete;
  DrainInterrupter& operator=(const DrainInterrupter&) = delete;
  bool Armed() const { return armed_; }

 private:
  timer_t timer_{};
  bool armed_ = false;
};

bool ParseWhole(std::string_view s, std::int32_t& value) {
  if (s.empty()) return false;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

struct RateEntry {
  std::int32_t baud;
  speed_t code;
};

// Every standard rate termios names on Linux.
constexpr RateEntry kRates[] = {
    {50, B50},         {75, B75},         {110, B110},       {134, B134},         {150, B150},
    {200, B200},       {300, B300},       {600, B600},       {1200, B1200},       {1800, B1800},
    {2400, B2400},     {4800, B4800},     {9600, B9600},     {19200, B19200},     {38400, B38400},
    {57600, B57600},   {115200, B115200}, {230400, B230400}, {460800, B460800},   {500000, B500000},
    {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000},
};

std::optional<speed_t> RateCode(std::int32_t baud) {
  for (const RateEntry& r : kRates)
    if (r.baud == baud) return r.code;
  return std::nullopt;
}

// Sleeps `time` (a poll at least once), or until `wakeFd` (when >= 0) polls
// readable: true then.
bool SleepUnlessWoken(std::chrono::nanoseconds time, int wakeFd) {
  const auto until = std::chrono::steady_clock::now() + time;
  for (;;) {
    const auto left = std::max<std::chrono::nanoseconds>(until - std::chrono::steady_clock::now(), {});
    const timespec ts = ToTimespec(left);
    pollfd p{wakeFd, POLLIN, 0};
    const int r = ::ppoll(wakeFd >= 0 ? &p : nullptr, wakeFd >= 0 ? 1 : 0, &ts, nullptr);
    if (r < 0 && errno == EINTR && left > std::chrono::nanoseconds::zero()) continue;
    return r > 0;
  }
}

// Waits on up to two descriptors, retrying on signals, with the time left.
PortWake PollTwo(int fd, int wakeFd, std::chrono::milliseconds timeout) {
  using Steady = std::chrono::steady_clock;
  const auto deadline = Steady::now() + timeout;
  for (;;) {
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const nfds_t n = wakeFd >= 0 ? 2 : 1;
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Steady::now()).count();
    const int r = ::poll(fds, n, left > 0 ? static_cast<int>(left) : 0);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return PortWake::Timeout;
    if (n == 2 && (fds[1].revents & POLLIN)) return PortWake::WakeFd;
    if (fds[0].revents & POLLIN) return PortWake::Input;
    if (fds[0].revents) {
      // A hung-up or failed line polls ready for ever: sleep the rest of
      // the time on the wake-up alone instead of spinning.
      if (wakeFd < 0) {
        const auto rest = std::chrono::ceil<std::chrono::milliseconds>(deadline - Steady::now()).count();
        if (rest > 0) ::poll(nullptr, 0, static_cast<int>(rest));
        return PortWake::Timeout;
      }
      fd = -1;  // poll ignores a negative descriptor
    }
  }
}

}  // namespace

int DrainSignalNumber() { return SIGRTMIN + 4; }

int TakeDrainSignal() {
  static std::mutex mutex;
  const std::lock_guard lock(mutex);
  const int s = DrainSignalNumber();
  struct sigaction old {};
  if (::sigaction(s, nullptr, &old) != 0) return -1;
  if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == IgnoreInterrupt) return s;
  if ((old.sa_flags & SA_SIGINFO) || (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN)) return -1;
  struct sigaction act {};
  act.sa_handler = IgnoreInterrupt;
  ::sigemptyset(&act.sa_mask);
  act.sa_flags = 0;  // no SA_RESTART
  return ::sigaction(s, &act, nullptr) == 0 ? s : -1;
}

std::optional<PortSettings> ParsePortSettings(std::string_view text) {
  std::string_view fields[4];
  std::size_t count = 0;
  while (true) {
    const std::size_t comma = text.find(',');
    if (count == 4) return std::nullopt;
    fields[count++] = TrimAny(text.substr(0, comma), kBlankOrTab);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  if (count != 4) return std::nullopt;
  PortSettings s;
  std::int32_t dataBits = 0;
  std::int32_t stopBits = 0;
  if (!ParseWhole(fields[0], s.baud) || s.baud <= 0) return std::nullopt;
  if (fields[1].size() != 1) return std::nullopt;
  const char p = fields[1][0];
  if (p == 'n' || p == 'N') s.parity = 'n';
  else if (p == 'e' || p == 'E') s.parity = 'e';
  else if (p == 'o' || p == 'O') s.parity = 'o';
  else return std::nullopt;
  if (!ParseWhole(fields[2], dataBits) || (dataBits != 7 && dataBits != 8)) return std::nullopt;
  if (!ParseWhole(fields[3], stopBits) || (stopBits != 1 && stopBits != 2)) return std::nullopt;
  s.dataBits = dataBits;
  s.stopBits = stopBits;
  return s;
}

bool IsSupportedBaudRate(std::int32_t baud) { return RateCode(baud).has_value(); }

std::chrono::nanoseconds CharacterTime(const PortSettings& s) {
  if (s.baud <= 0) return {};
  const std::int64_t bits = 1 + s.dataBits + (s.parity == 'n' ? 0 : 1) + s.stopBits;
  return std::chrono::nanoseconds((bits * 1'000'000'000 + s.baud - 1) / s.baud);
}

// ---------------------------------------------------------------------------
// PortMap

namespace {

// n of a key "COMn" as GetString("Ports", "COM" + std::to_string(n)) would
// match it (letters in either case, n from 1 without leading zeros).
std::optional<int> PortKeyNumber(std::string_view key) {
  if (key.size() < 4 || key.size() > 12) return std::nullopt;
  const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); };
  if (lower(key[0]) != 'c' || lower(key[1]) != 'o' || lower(key[2]) != 'm') return std::nullopt;
  key.remove_prefix(3);
  if (key.front() == '0') return std::nullopt;
  std::int32_t n = 0;
  for (const char c : key)
    if (c < '0' || c > '9') return std::nullopt;
  if (!ParseWhole(key, n)) return std::nullopt;
  return n;
}

}  // namespace

PortMap PortMap::Read(const IniFile* ini) {
  PortMap map;
  if (!ini) return map;
  for (const auto& [key, value] : ini->GetSection("Ports", 4096)) {
    const std::optional<int> number = PortKeyNumber(key);
    const std::string_view device = TrimAny(value, kBlankOrTab);
    // The first line of a number counts, as for GetString; one without a
    // device names none.
    if (number && !map.entries_.contains(*number)) map.entries_.emplace(*number, std::string(device));
  }
  std::erase_if(map.entries_, [](const auto& entry) { return entry.second.empty(); });
  return map;
}

std::filesystem::path PortMap::Mapped(int number) const {
  const auto at = entries_.find(number);
  return at == entries_.end() ? std::filesystem::path() : at->second;
}

std::filesystem::path PortMap::Device(int number) const {
  if (number < 1) return {};
  const std::filesystem::path mapped = Mapped(number);
  return mapped.empty() ? std::filesystem::path("/dev/ttyS" + std::to_string(number - 1)) : mapped;
}

void PortMap::Map(int number, std::filesystem::path device) {
  if (number < 1 || device.empty()) return;
  entries_[number] = std::move(device);
}

// ---------------------------------------------------------------------------
// TermiosPort

TermiosPort::TermiosPort(PortMap ports) : ports_(std::move(ports)) { TakeDrainSignal(); }

TermiosPort::~TermiosPort() { Close(); }

std::filesystem::path TermiosPort::MappedDevice(const IniFile* ini, int number) {
  return PortMap::Read(ini).Mapped(number);
}

std::filesystem::path TermiosPort::DevicePath(const IniFile* ini, int number) {
  return PortMap::Read(ini).Device(number);
}

bool TermiosPort::SetSettings(std::string_view text) {
  const std::optional<PortSettings> parsed = ParsePortSettings(text);
  if (!parsed || !RateCode(parsed->baud)) {
    lastError_ = "\"" + std::string(text) + "\": the line does not take these settings";
    return false;
  }
  if (fd_ >= 0 && !Apply(*parsed)) {
    lastError_ = "\"" + std::string(text) + "\": the line does not take these settings";
    return false;
  }
  settings_ = *parsed;
  return true;
}

bool TermiosPort::Apply(const PortSettings& s) {
  const std::optional<speed_t> code = RateCode(s.baud);
  if (!code) return false;
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) return false;
  // Raw: no echo, no line editing, no character translation, no signals,
  // no software or hardware flow control.
  ::cfmakeraw(&t);
  t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK | ISTRIP);
  t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  t.c_cflag |= (s.dataBits == 7 ? CS7 : CS8) | CREAD | CLOCAL | HUPCL;
  if (s.parity != 'n') {
    t.c_cflag |= PARENB;
    if (s.parity == 'o') t.c_cflag |= PARODD;
    t.c_iflag |= INPCK;
  }
  if (s.stopBits == 2) t.c_cflag |= CSTOPB;
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (::cfsetispeed(&t, *code) != 0 || ::cfsetospeed(&t, *code) != 0) return false;
  if (::tcsetattr(fd_, TCSANOW, &t) != 0) return false;
  // Some drivers take a part of the request silently: read it back.
  termios back{};
  if (::tcgetattr(fd_, &back) != 0) return false;
  return ::cfgetospeed(&back) == *code && (back.c_cflag & CSIZE) == (t.c_cflag & CSIZE);
}

bool TermiosPort::Open() {
  if (fd_ >= 0) return true;
  const std::filesystem::path device = ports_.Device(number_);
  if (device.empty()) {
    lastError_ = "COM" + std::to_string(number_) + ": no such port";
    return false;
  }
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    lastError_ = device.string() + ": " + std::strerror(errno);  // EBUSY: held with TIOCEXCL
    return false;
  }
  if (!::isatty(fd)) {
    ::close(fd);
    lastError_ = device.string() + ": not a serial line";
    return false;
  }
  // One program per line. The lock binds root as well; TIOCEXCL keeps out
  // programs that open the line without asking for the lock. Nothing has
  // been changed on the line yet when either refuses.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::ioctl(fd, TIOCEXCL) != 0) {
    const int error = errno == EWOULDBLOCK ? EBUSY : errno;
    ::close(fd);
    lastError_ = device.string() + ": " + std::strerror(error);
    return false;
  }
  auto found = std::make_unique<termios>();
  if (::tcgetattr(fd, found.get()) != 0) {
    const int error = errno;
    ::ioctl(fd, TIOCNXCL);
    ::close(fd);
    lastError_ = device.string() + ": " + std::strerror(error);
    return false;
  }
  fd_ = fd;
  found_ = std::move(found);
  if (!Apply(settings_)) {
    Close();
    lastError_ = device.string() + ": the line does not take its settings";
    return false;
  }
  lastError_.clear();
  ::tcflush(fd_, TCIOFLUSH);
  return true;
}

void TermiosPort::Close() {
  if (fd_ < 0) return;
  if (found_) {
    // HUPCL would drop the modem lines at the close; settings found without
    // it would keep them up, so they are dropped here first.
    if (!(found_->c_cflag & HUPCL)) {
      int lines = TIOCM_DTR | TIOCM_RTS;
      ::ioctl(fd_, TIOCMBIC, &lines);  // a line without modem lines refuses: nothing to drop
    }
    ::tcsetattr(fd_, TCSANOW, found_.get());
    found_.reset();
  }
  // The kernel's close would wait up to half a minute for output that does
  // not move: what is still queued is discarded first. Only when something
  // is queued: on a pseudo-terminal (whose queue always reads empty) there
  // is nothing of ours to discard, and the other side would be told of a
  // flush that never was.
  if (OutBufferCount() > 0) ::tcflush(fd_, TCOFLUSH);
  undrained_ = false;
  ::ioctl(fd_, TIOCNXCL);  // the terminal outlives this descriptor (another may hold it open)
  {
    // The kernel's close of a USB adapter still waits up to its closing
    // wait (half a minute) for what the adapter itself holds: the drain
    // signal cuts that short. The descriptor, and with it the lock, is
    // gone either way, EINTR included: a close is never tried again.
    // Without a timer (the system refuses one, or the signal is another's)
    // nothing cuts it short; it is still bounded: the driver's queue was
    // discarded above, so the kernel waits only for the few bytes the device
    // itself holds, and never past the device's closing wait.
    const DrainInterrupter interrupt;
    CloseDevice(fd_);
  }
  fd_ = -1;
}

bool TermiosPort::Output(std::string_view bytes) {
  if (fd_ < 0) return false;
  if (!bytes.empty()) undrained_ = true;
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // The driver's buffer is full: sleep until it takes more, or a stop.
      // A line without flow control always drains; a second without room
      // is a fault of the device, and what stands in the queue goes.
      pollfd p[2] = {{fd_, POLLOUT, 0}, {wakeFd_, POLLIN, 0}};
      const int r = ::poll(p, wakeFd_ >= 0 ? 2 : 1, 1000);
      if (r < 0 && errno == EINTR) continue;
      if (r == 0 && OutBufferCount() > 0) ClearOutput();  // not on a pseudo-terminal: see Close
      if (r <= 0 || (p[0].revents & (POLLERR | POLLHUP | POLLNVAL)) || (p[1].revents & POLLIN)) return false;
      continue;
    }
    return false;
  }
  return true;
}

std::optional<std::uint8_t> TermiosPort::Input() {
  if (fd_ < 0) return std::nullopt;
  for (;;) {
    std::uint8_t b = 0;
    const ssize_t n = ::read(fd_, &b, 1);
    if (n == 1) return b;
    if (n < 0 && errno == EINTR) continue;
    return std::nullopt;
  }
}

int TermiosPort::InBufferCount() const {
  if (fd_ < 0) return -1;
  int n = 0;
  return ::ioctl(fd_, FIONREAD, &n) == 0 ? n : -1;  // a device gone is a fault
}

int TermiosPort::OutBufferCount() const {
  if (fd_ < 0) return -1;
  int n = 0;
  return ::ioctl(fd_, TIOCOUTQ, &n) == 0 ? n : -1;
}

void TermiosPort::ClearInput() {
  if (fd_ >= 0) ::tcflush(fd_, TCIFLUSH);
}

void TermiosPort::ClearOutput() {
  if (fd_ < 0) return;
  ::tcflush(fd_, TCOFLUSH);
  undrained_ = false;  // nothing left to wait for
}

bool TermiosPort::CarrierDetect() const {
  if (fd_ < 0) return false;
  int lines = 0;
  if (::ioctl(fd_, TIOCMGET, &lines) != 0) return false;  // no modem lines
  return (lines & TIOCM_CD) != 0;
}

PortWake TermiosPort::WaitInput(std::chrono::milliseconds timeout, int wakeFd) {
  if (fd_ < 0) {
    if (wakeFd < 0) return PortWake::Timeout;
    // Nothing can arrive; still honour the wake-up.
    pollfd p{wakeFd, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(timeout.count()));
    return r > 0 ? PortWake::WakeFd : PortWake::Timeout;
  }
  if (InBufferCount() > 0) return PortWake::Input;
  return PollTwo(fd_, wakeFd, timeout);
}

int TermiosPort::DrainDevice(int fd) { return ::tcdrain(fd); }

int TermiosPort::CloseDevice(int fd) { return ::close(fd); }

bool TermiosPort::Drain(std::chrono::nanoseconds allowance) {
  if (fd_ < 0 || !undrained_) return true;
  undrained_ = false;
  using Steady = std::chrono::steady_clock;
  allowance = std::max(allowance, std::chrono::nanoseconds::zero());
  const auto deadline = Steady::now() + allowance;
  // tcdrain has no time limit of its own: a USB adapter whose buffer stands
  // still (flow control switched on behind our back, a stalled chip) would
  // hold it for ever. A timer aimed at this thread interrupts it every
  // 50 ms (first at the deadline when that is sooner), so a stop is seen
  // and the allowance kept.
  DrainInterrupter interrupt(allowance);
  if (interrupt.Armed()) {
    for (;;) {
      if (DrainDevice(fd_) == 0) return true;
      if (errno != EINTR) break;                  // a fault
      if (SleepUnlessWoken({}, wakeFd_)) break;  // stopped
      if (Steady::now() >= deadline) break;
    }
  } else {
    // No timer to bound the system's drain: it is not called. The driver's
    // queue is watched instead, a look when its bytes should be out (at
    // most 50 ms apart; twice the sleep while it stands still), until it
    // reads empty; then the device gets one byte time for the byte it may
    // still be sending. The allowance ends it, and so does a stop while
    // bytes are queued; the byte time is slept on the clock alone, as a
    // stop does not cut short the system's drain of a line that lets go.
    int last = -1;
    std::chrono::nanoseconds slice{};
    for (;;) {
      const int count = OutBufferCount();
      if (count < 0) break;  // the device is gone
      const std::chrono::nanoseconds queued = ByteTime() * std::max(count, 1);
      slice = std::min<std::chrono::nanoseconds>(count == last ? std::max(slice * 2, queued) : queued, kInterruptInterval);
      last = count;
      const auto now = Steady::now();
      if (SleepUnlessWoken(std::min(now + slice, deadline) - now, count > 0 ? wakeFd_ : -1)) break;  // stopped
      if (count == 0 && now + slice <= deadline) return true;
      if (Steady::now() >= deadline) break;
    }
  }
  ClearOutput();
  return false;
}

}  // namespace vendolar
