// The termios port on a pseudo-terminal, and the settings text.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <stdlib.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/ini_file.h"
#include "platform/serial_port.h"
#include "support/eventually.h"
#include "support/temp_dir.h"

namespace vendolar {
namespace {

TEST(PortSettings, TextsTakenAndRefused) {
  struct Case {
    const char* text;
    bool ok;
    std::int32_t baud;
  };
  for (const Case c : {Case{"19200,n,8,1", true, 19200}, Case{" 2400 , N , 8 , 1 ", true, 2400},
                       Case{"115200,e,7,2", true, 115200}, Case{"9600,x,8,1", false, 0}, Case{"9600,n,9,1", false, 0},
                       Case{"9600,n,8,3", false, 0}, Case{"9600,n,8", false, 0}, Case{"9600,n,8,1,1", false, 0},
                       Case{"-9600,n,8,1", false, 0}, Case{"96O0,n,8,1", false, 0}, Case{"", false, 0}}) {
    SCOPED_TRACE(c.text);
    const auto s = ParsePortSettings(c.text);
    ASSERT_EQ(s.has_value(), c.ok);
    if (c.ok) EXPECT_EQ(s->baud, c.baud);
  }
  for (std::int32_t rate : {300, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200})
    EXPECT_TRUE(IsSupportedBaudRate(rate)) << rate;
  EXPECT_FALSE(IsSupportedBaudRate(12345));
}

class PtyPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
    dir_ = tmp_.Path();
    ini_ = std::make_unique<IniFile>(dir_ / "Galdrin.ini");
    ASSERT_TRUE(ini_->WriteString("Ports", "COM5", ::ttyname(slave_)));
    port_ = std::make_unique<TermiosPort>(PortMap::Read(ini_.get()));
    port_->SetPortNumber(5);
  }
  void TearDown() override {
    port_.reset();
    ::close(master_);
    ::close(slave_);
  }
  // Reads n bytes from the master side (what the port sent).
  std::string ReadMaster(std::size_t n) {
    std::string out;
    while (out.size() < n) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 30000) <= 0) break;  // an event wait: only a failure waits that long
      char buf[512];
      const ssize_t r = ::read(master_, buf, std::min(sizeof buf, n - out.size()));
      if (r <= 0) break;
      out.append(buf, static_cast<std::size_t>(r));
    }
    return out;
  }

  // Packet mode on the master side tells of a flush of the port's output:
  // a pseudo-terminal's queue always reads empty, and what has reached the
  // other side stays there. Switched off, what the master holds is gone.
  void WatchFlushes(bool on) {
    int mode = on ? 1 : 0;
    ASSERT_EQ(::ioctl(master_, TIOCPKT, &mode), 0);
    if (!on) ASSERT_EQ(::tcflush(master_, TCIFLUSH), 0);
  }
  // True when the master's next packet reports the port's output flushed.
  bool MasterSawOutputFlush() {
    pollfd p{master_, POLLIN, 0};
    if (::poll(&p, 1, 30000) <= 0) return false;  // an event wait: only a failure waits that long
    char packet[512];
    const ssize_t n = ::read(master_, packet, sizeof packet);
    return n > 0 && (packet[0] & TIOCPKT_FLUSHWRITE) != 0;
  }

  int master_ = -1;
  int slave_ = -1;
  vendolar::testing::TempDir tmp_;
  std::filesystem::path dir_;
  std::unique_ptr<IniFile> ini_;
  std::unique_ptr<TermiosPort> port_;
};

TEST_F(PtyPortTest, PortNumbersNameDevicesThroughTheSettingsFile) {
  EXPECT_EQ(TermiosPort::DevicePath(ini_.get(), 5), ::ttyname(slave_));
  EXPECT_EQ(TermiosPort::DevicePath(ini_.get(), 1), "/dev/ttyS0");
  EXPECT_EQ(TermiosPort::DevicePath(nullptr, 8), "/dev/ttyS7");
  EXPECT_EQ(TermiosPort::DevicePath(ini_.get(), 0), "");
  ASSERT_TRUE(ini_->WriteString("ports", "com6", (dir_ / "nothing").string()));
  EXPECT_EQ(TermiosPort::DevicePath(ini_.get(), 6), dir_ / "nothing");

  TermiosPort missing(PortMap::Read(ini_.get()));
  missing.SetPortNumber(6);
  EXPECT_FALSE(missing.Open());
  std::ofstream(dir_ / "plain") << "x";
  ASSERT_TRUE(ini_->WriteString("Ports", "COM7", (dir_ / "plain").string()));
  missing.SetPortMap(PortMap::Read(ini_.get()));
  missing.SetPortNumber(7);
  EXPECT_FALSE(missing.Open());  // not a serial line
}

// A port map is [Ports] read once, entry by entry as the file's lines name
// them: keys in any case with blanks around them, the first line of a
// number counting, a number only in its plain form, an empty value naming
// no device, only the first [Ports] section.
TEST(PortMapTest, ReadsEachNumbersFirstLineOfTheFirstPortsSection) {
  vendolar::testing::TempDir dir;
  std::ofstream(dir.Path() / "Galdrin.ini") << "[Global]\nCOM2=/dev/global\n"
                                               "[ports]\n"
                                               " com1 = /dev/ttyUSB0 \n"
                                               "COM1=/dev/second\n"
                                               "COM03=/dev/zero-led\n"
                                               "COM-4=/dev/minus\n"
                                               "COM5=\n"
                                               ";COM6=/dev/comment\n"
                                               "COM12=/dev/serial/by-id/usb-a b\n"
                                               "COM13x=/dev/trailing\n"
                                               "[Ports]\nCOM7=/dev/later-section\n";
  const IniFile ini(dir.Path() / "Galdrin.ini");
  const PortMap map = PortMap::Read(&ini);
  const std::map<int, std::filesystem::path> expected{{1, "/dev/ttyUSB0"}, {12, "/dev/serial/by-id/usb-a b"}};
  EXPECT_EQ(map.Entries(), expected);
  // As a look-up of each key finds it.
  for (int n = 1; n <= 13; ++n)
    EXPECT_EQ(map.Mapped(n), ini.GetString("Ports", "COM" + std::to_string(n), "", 4096)) << n;
  EXPECT_EQ(map.Device(3), "/dev/ttyS2");
  EXPECT_EQ(map.Device(0), "");
  EXPECT_EQ(PortMap::Read(nullptr).Device(200), "/dev/ttyS199");
}

TEST_F(PtyPortTest, APortRemembersWhyItsLastOpenFailed) {
  std::ofstream(dir_ / "plain") << "x";
  ASSERT_TRUE(ini_->WriteString("Ports", "COM6", (dir_ / "nothing").string()));
  ASSERT_TRUE(ini_->WriteString("Ports", "COM7", (dir_ / "plain").string()));
  struct Case {
    int number;
    std::string reason;
  };
  TermiosPort port(PortMap::Read(ini_.get()));
  for (const Case& c : {Case{6, (dir_ / "nothing").string() + ": No such file or directory"},
                        Case{7, (dir_ / "plain").string() + ": not a serial line"}, Case{0, "COM0: no such port"}}) {
    port.SetPortNumber(c.number);
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(port.LastOpenError(), c.reason);
  }
  if (::geteuid() != 0) {  // root opens anything
    const auto locked = dir_ / "locked";
    std::ofstream(locked) << "x";
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    ASSERT_TRUE(ini_->WriteString("Ports", "COM8", locked.string()));
    port.SetPortMap(PortMap::Read(ini_.get()));
    port.SetPortNumber(8);
    EXPECT_FALSE(port.Open());
    EXPECT_EQ(port.LastOpenError(), locked.string() + ": Permission denied");
  }
  // A rate the line cannot take, then a good open: the reason goes away.
  port.SetPortNumber(5);
  EXPECT_FALSE(port.SetSettings("12345,n,8,1"));
  EXPECT_NE(port.LastOpenError().find("12345,n,8,1"), std::string::npos);
  ASSERT_TRUE(port.Open());
  EXPECT_EQ(port.LastOpenError(), "");
}

TEST_F(PtyPortTest, OpensRawEightNoneOneWithHangUpOnClose) {
  ASSERT_TRUE(port_->Open());
  ASSERT_TRUE(port_->SetSettings("19200,n,8,1"));
  termios t{};
  ASSERT_EQ(::tcgetattr(slave_, &t), 0);
  EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_FALSE(t.c_cflag & (PARENB | CSTOPB | CRTSCTS));
  EXPECT_TRUE(t.c_cflag & HUPCL);
  EXPECT_TRUE(t.c_cflag & CREAD);
  EXPECT_FALSE(t.c_lflag & (ECHO | ICANON | ISIG | IEXTEN));
  EXPECT_FALSE(t.c_iflag & (IXON | IXOFF | ICRNL | INLCR | ISTRIP));
  EXPECT_FALSE(t.c_oflag & OPOST);
  EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B19200));

  EXPECT_TRUE(port_->SetSettings("115200,n,8,1"));
  ASSERT_EQ(::tcgetattr(slave_, &t), 0);
  EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B115200));
  EXPECT_FALSE(port_->SetSettings("12345,n,8,1"));  // refused; the rate in force stays
  ASSERT_EQ(::tcgetattr(slave_, &t), 0);
  EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B115200));
}

TEST_F(PtyPortTest, EveryByteValueCrossesUntouchedBothWays) {
  ASSERT_TRUE(port_->Open());
  ASSERT_TRUE(port_->SetSettings("9600,n,8,1"));
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  ASSERT_TRUE(port_->Output(all));
  EXPECT_EQ(ReadMaster(all.size()), all);

  ASSERT_EQ(::write(master_, all.data(), all.size()), static_cast<ssize_t>(all.size()));
  ASSERT_EQ(port_->WaitInput(std::chrono::milliseconds(2000), -1), PortWake::Input);
  std::string got;
  EXPECT_TRUE(Eventually([&] {
    while (auto b = port_->Input()) got.push_back(static_cast<char>(*b));
    return got.size() >= all.size();
  }));
  EXPECT_EQ(got, all);
  EXPECT_EQ(port_->InBufferCount(), 0);
}

TEST_F(PtyPortTest, CountsEmptyingAndCarrier) {
  EXPECT_EQ(port_->InBufferCount(), -1);  // not open
  EXPECT_FALSE(port_->Output("x"));
  ASSERT_TRUE(port_->Open());
  ASSERT_EQ(::write(master_, "abc", 3), 3);
  ASSERT_EQ(port_->WaitInput(std::chrono::milliseconds(2000), -1), PortWake::Input);
  // The pseudo-terminal hands the bytes on in its own time.
  EXPECT_TRUE(Eventually([&] { return port_->InBufferCount() >= 3; }));
  EXPECT_EQ(port_->InBufferCount(), 3);
  port_->ClearInput();
  EXPECT_EQ(port_->InBufferCount(), 0);
  EXPECT_FALSE(port_->Input().has_value());
  EXPECT_FALSE(port_->CarrierDetect());  // a pseudo-terminal has no modem lines
  EXPECT_GE(port_->OutBufferCount(), 0);
  EXPECT_EQ(port_->WaitInput(std::chrono::milliseconds(1), -1), PortWake::Timeout);
  port_->Close();
  EXPECT_FALSE(port_->IsOpen());
  EXPECT_FALSE(port_->Input().has_value());
}

// A device whose own buffer never empties (a USB adapter whose chip holds
// its bytes): the system's drain would wait for ever, and so would the
// kernel's close. Each sleeps until a signal comes; one that sleeps on to
// kUnbounded was never interrupted (the test then fails instead of hanging).
// The driver's queue reads as the pseudo-terminal's (always empty), or
// holds `queued` bytes that stay, or leave one a look while `queueMoves`;
// a flush empties it.
class StuckDevicePort : public TermiosPort {
 public:
  using TermiosPort::TermiosPort;
  static constexpr timespec kUnbounded{20, 0};
  int calls = 0;
  int closes = 0;
  bool unbounded = false;
  bool letGo = false;  // the device lets go: the system's own drain
  mutable int queued = 0;
  bool queueMoves = false;

  int OutBufferCount() const override {
    if (!IsOpen() || queued == 0) return TermiosPort::OutBufferCount();
    return queueMoves ? queued-- : queued;
  }
  void ClearOutput() override {
    queued = 0;
    TermiosPort::ClearOutput();
  }

 protected:
  int DrainDevice(int fd) override {
    ++calls;
    return letGo ? TermiosPort::DrainDevice(fd) : SleepTillSignal();
  }
  int CloseDevice(int fd) override {
    ++closes;
    const int r = SleepTillSignal();
    const int error = errno;
    ::close(fd);  // as the kernel's close: the descriptor is gone, cut short or not
    errno = error;
    return r;
  }

 private:
  int SleepTillSignal() {
    if (::ppoll(nullptr, 0, &kUnbounded, nullptr) == 0) unbounded = true;
    errno = EINTR;
    return -1;
  }
};

// The drain of a device that does not let go ends after the allowance, or
// at a stop, with false and the bytes discarded (a byte written after them
// is the first the other side reads); no signal of it is left to cut short
// a later call.
TEST_F(PtyPortTest, ADrainOfADeviceThatNeverLetsGoEndsAtItsAllowanceOrAStop) {
  const int stop = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  ASSERT_GE(stop, 0);
  for (const bool stopped : {false, true}) {
    SCOPED_TRACE(stopped ? "stopped" : "allowance");
    StuckDevicePort port(PortMap::Read(ini_.get()));
    port.SetPortNumber(5);
    port.SetWakeFd(stop);
    ASSERT_TRUE(port.Open());
    WatchFlushes(true);
    ASSERT_TRUE(port.Output("abc"));
    if (stopped) ASSERT_EQ(::eventfd_write(stop, 1), 0);
    EXPECT_FALSE(port.Drain(std::chrono::milliseconds(stopped ? 60'000 : 200)));
    EXPECT_FALSE(port.unbounded);
    EXPECT_GE(port.calls, stopped ? 1 : 2);  // interrupted, and asked again till the allowance ran out
    EXPECT_TRUE(MasterSawOutputFlush());
    WatchFlushes(false);
    EXPECT_TRUE(port.Drain());  // nothing handed over since
    // A sleep after it sleeps its whole time.
    pollfd none{-1, 0, 0};
    EXPECT_EQ(::poll(&none, 1, 120), 0);
    if (stopped) {
      eventfd_t count = 0;
      ASSERT_EQ(::eventfd_read(stop, &count), 0);
    }
    port.SetWakeFd(-1);
    port.Close();
  }
  ::close(stop);

  // A device that lets go drains as before.
  ASSERT_TRUE(port_->Open());
  ASSERT_TRUE(port_->Output("abc"));
  EXPECT_TRUE(port_->Drain());
  EXPECT_EQ(ReadMaster(3), "abc");
}

// The drain signal as whatever started the program may leave it: ignored
// (inherited across exec, so already at the port's first use), ignored
// after the port's first use, or held by a handler of someone else's; or
// the system refusing the timer (no signal may be queued: `ulimit -i 0`).
// A drain of a device that never lets go still ends within its allowance,
// false and the bytes discarded. Without a timer the system's drain is
// never called: the drain watches the driver's queue, succeeds one byte
// time after it reads empty, and a stop ends it while bytes are queued.
// Each case runs in a process of its own, started afresh.
void AnotherHandler(int) {}

TEST_F(PtyPortTest, ADrainEndsWithinItsAllowanceWhateverTheDrainSignalsDisposition) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  enum class Disposition { IgnoredBeforeFirstUse, IgnoredAfterFirstUse, AnothersHandler, TimerRefused };
  enum class Device { NeverLetsGo, NeverLetsGoAndAStop, QueueEmpties };
  struct Case {
    const char* name;
    Disposition disposition;
    Device device;
  };
  constexpr std::chrono::milliseconds kAllowance{200};
  // The drain in the process of its own: "" when it ended as it should.
  const auto drain = [&](Disposition d, Device device) -> std::string {
    if (d == Disposition::AnothersHandler) {
      struct sigaction act {};
      act.sa_handler = AnotherHandler;
      ::sigemptyset(&act.sa_mask);
      if (::sigaction(DrainSignalNumber(), &act, nullptr) != 0) return "sigaction";
    }
    if (d == Disposition::TimerRefused) {
      const rlimit none{0, 0};
      if (::setrlimit(RLIMIT_SIGPENDING, &none) != 0) return "setrlimit";
      sigevent event{};
      event.sigev_notify = SIGEV_NONE;
      timer_t timer{};
      if (::timer_create(CLOCK_MONOTONIC, &event, &timer) == 0) return "the system still gives timers";
    }
    const bool timer = d == Disposition::IgnoredBeforeFirstUse || d == Disposition::IgnoredAfterFirstUse;
    const bool stopping = device == Device::NeverLetsGoAndAStop;
    const int stop = ::eventfd(stopping ? 1 : 0, EFD_NONBLOCK | EFD_CLOEXEC);
    StuckDevicePort port(PortMap::Read(ini_.get()));
    port.SetPortNumber(5);
    port.SetWakeFd(stop);
    if (!port.Open()) return "open: " + port.LastOpenError();
    if (d == Disposition::IgnoredAfterFirstUse) {
      port.letGo = true;
      if (!port.Output("a") || !port.Drain() || ReadMaster(1) != "a") return "the first drain failed";
      if (::signal(DrainSignalNumber(), SIG_IGN) == SIG_ERR) return "signal";
      port.letGo = false;
    }
    const int callsBefore = port.calls;
    if (device == Device::QueueEmpties) {
      port.queued = 3;
      port.queueMoves = true;
    } else {
      if (!timer) port.queued = 3;  // held by the driver, as the system's drain would find them
      WatchFlushes(true);
    }
    if (!port.Output("abc")) return "output";
    const auto start = std::chrono::steady_clock::now();
    const bool drained = port.Drain(stopping ? std::chrono::seconds(60) : kAllowance);
    const auto took = std::chrono::steady_clock::now() - start;
    if (port.unbounded) return "the system's drain was never interrupted";
    if (!timer && port.calls != callsBefore) return "the system's drain was called without a timer";
    if (device == Device::QueueEmpties) {
      if (!drained) return "the drain failed with the line empty";
      if (port.queued != 0) return "the drain ended before the queue read empty";
      if (took < port.ByteTime()) return "the drain left no time for the last byte";
      if (ReadMaster(3) != "abc") return "the bytes did not arrive";
    } else {
      if (drained) return "the drain succeeded";
      if (stopping) {
        if (took >= std::chrono::seconds(60)) return "the stop was not heard";
      } else if (took < kAllowance) {
        return "the drain ended before its allowance";
      }
      if (!MasterSawOutputFlush()) return "the bytes the device held were not discarded";
    }
    ::close(stop);
    return "";
  };
  for (const Case& c : {Case{"ignored before the first use", Disposition::IgnoredBeforeFirstUse, Device::NeverLetsGo},
                        Case{"ignored after the first use", Disposition::IgnoredAfterFirstUse, Device::NeverLetsGo},
                        Case{"another's handler", Disposition::AnothersHandler, Device::NeverLetsGo},
                        Case{"another's handler, and a stop", Disposition::AnothersHandler, Device::NeverLetsGoAndAStop},
                        Case{"another's handler, the line empties", Disposition::AnothersHandler, Device::QueueEmpties},
                        Case{"timer refused", Disposition::TimerRefused, Device::NeverLetsGo},
                        Case{"timer refused, and a stop", Disposition::TimerRefused, Device::NeverLetsGoAndAStop},
                        Case{"timer refused, the line empties", Disposition::TimerRefused, Device::QueueEmpties}}) {
    SCOPED_TRACE(c.name);
    // Ignored before the process starts: inherited across its exec.
    struct sigaction found {};
    ASSERT_EQ(::sigaction(DrainSignalNumber(), nullptr, &found), 0);
    if (c.disposition == Disposition::IgnoredBeforeFirstUse) ASSERT_NE(::signal(DrainSignalNumber(), SIG_IGN), SIG_ERR);
    EXPECT_EXIT(
        {
          const std::string fault = drain(c.disposition, c.device);
          std::fputs(fault.c_str(), stderr);
          std::_Exit(fault.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
    ASSERT_EQ(::sigaction(DrainSignalNumber(), &found, nullptr), 0);
  }
}

// After a drain that failed, the kernel's close of an adapter would still
// wait up to its closing wait (half a minute) for what the adapter holds:
// the drain signal cuts the close short, the descriptor is closed once and
// for all, and the line is free for the next open.
TEST_F(PtyPortTest, ACloseAfterAFailedDrainIsCutShortAndFreesTheLine) {
  StuckDevicePort port(PortMap::Read(ini_.get()));
  port.SetPortNumber(5);
  ASSERT_TRUE(port.Open());
  ASSERT_TRUE(port.Output("abc"));
  EXPECT_FALSE(port.Drain(std::chrono::milliseconds(100)));
  port.Close();
  EXPECT_FALSE(port.unbounded) << "the close was never interrupted";
  EXPECT_EQ(port.closes, 1);
  EXPECT_FALSE(port.IsOpen());
  TermiosPort next(PortMap::Read(ini_.get()));
  next.SetPortNumber(5);
  EXPECT_TRUE(next.Open()) << next.LastOpenError();
}

// Two programs on one line would mix their frames: the second open is refused
// with the system's reason, whichever name it opens the line by and also for
// root (the lock binds root, TIOCEXCL does not). Closing gives the line back.
TEST_F(PtyPortTest, ASecondOpenOfAHeldLineIsRefusedAsBusy) {
  const auto other = dir_ / "ttyUSB0";
  std::filesystem::create_symlink(::ttyname(slave_), other);
  ASSERT_TRUE(ini_->WriteString("Ports", "COM6", other.string()));
  ASSERT_TRUE(port_->Open());
  int exclusive = 0;
  ASSERT_EQ(::ioctl(slave_, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 1);

  for (int number : {5, 6}) {
    TermiosPort second(PortMap::Read(ini_.get()));
    second.SetPortNumber(number);
    EXPECT_FALSE(second.Open()) << number;
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(second.LastOpenError(), TermiosPort::DevicePath(ini_.get(), number).string() + ": Device or resource busy");
  }
  EXPECT_TRUE(port_->IsOpen()) << "the refused open leaves the holder's line alone";
  ASSERT_TRUE(port_->Output("x"));
  EXPECT_EQ(ReadMaster(1), "x");

  port_->Close();
  ASSERT_EQ(::ioctl(slave_, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0) << "a terminal still held open elsewhere is not left exclusive";
  TermiosPort second(PortMap::Read(ini_.get()));
  second.SetPortNumber(6);
  EXPECT_TRUE(second.Open()) << second.LastOpenError();
}

// The line is given back as it was found: the pseudo-terminal's own settings,
// and settings another program left (cooked, 7E1, 2400, no hang-up on close).
TEST_F(PtyPortTest, TheLineSettingsFoundAtOpenAreBackAfterClose) {
  termios cooked{};
  ASSERT_EQ(::tcgetattr(slave_, &cooked), 0);
  termios own = cooked;
  cooked.c_lflag |= ECHO | ICANON | ISIG;
  cooked.c_iflag |= ICRNL | IXON;
  cooked.c_oflag |= OPOST | ONLCR;
  cooked.c_cflag = static_cast<tcflag_t>((cooked.c_cflag & ~(CSIZE | HUPCL)) | CS7 | PARENB);
  cooked.c_cc[VMIN] = 1;
  cooked.c_cc[VTIME] = 5;
  ASSERT_EQ(::cfsetspeed(&cooked, B2400), 0);
  for (const termios& found : {own, cooked}) {
    ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &found), 0);
    termios before{};
    ASSERT_EQ(::tcgetattr(slave_, &before), 0);
    ASSERT_TRUE(port_->SetSettings("19200,n,8,1"));
    ASSERT_TRUE(port_->Open());
    termios during{};
    ASSERT_EQ(::tcgetattr(slave_, &during), 0);
    ASSERT_EQ(::cfgetospeed(&during), static_cast<speed_t>(B19200));
    port_->Close();
    termios after{};
    ASSERT_EQ(::tcgetattr(slave_, &after), 0);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(::cfgetispeed(&after), ::cfgetispeed(&before));
    EXPECT_EQ(::cfgetospeed(&after), ::cfgetospeed(&before));
    for (int i = 0; i < NCCS; ++i) EXPECT_EQ(after.c_cc[i], before.c_cc[i]) << "c_cc " << i;
  }
}

}  // namespace
}  // namespace vendolar
