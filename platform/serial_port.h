#pragma once
// The serial port the central-unit link talks through: what the link uses of
// a Windows serial-port control, over POSIX termios. The tests' port double
// is in tests/support/uart_double.h.
//
// A port is named by its number n. The settings file maps numbers to devices
// (section [Ports], key COMn, value a device path); without an entry, port n
// is /dev/ttyS<n-1>. The settings text is "rate,parity,data bits,stop bits",
// as "19200,n,8,1".
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

struct termios;

namespace vendolar {

class IniFile;

// Port numbers and the devices they name, as [Ports] of the settings file
// held them when it was read: a port reads the settings file on no thread.
class PortMap {
 public:
  PortMap() = default;
  // [Ports] of `ini` (null: no entries) as `ini` has it now: every key COMn
  // (n from 1, as GetString("Ports", "COMn") finds it) with its device.
  static PortMap Read(const IniFile* ini);

  // The device [Ports] COMn names; empty when it names none.
  std::filesystem::path Mapped(int number) const;
  // The device of a port number: the mapped one, else /dev/ttyS<n-1>;
  // empty for a number below 1.
  std::filesystem::path Device(int number) const;
  // The numbers mapped, in ascending order, with their devices.
  const std::map<int, std::filesystem::path>& Entries() const { return entries_; }
  // Maps `number` to `device` (a line just written to the settings file).
  void Map(int number, std::filesystem::path device);

 private:
  std::map<int, std::filesystem::path> entries_;
};

// Line settings parsed from a settings text.
struct PortSettings {
  std::int32_t baud = 9600;
  char parity = 'n';  // 'n', 'e' or 'o'
  int dataBits = 8;   // 7 or 8
  int stopBits = 1;   // 1 or 2
};

// Parses "rate,n,8,1" (parity n/e/o in either case, 7 or 8 data bits, 1 or 2
// stop bits). Blanks around the fields are allowed; anything else is refused.
// The rate is not checked here: a port refuses a rate it cannot set.
std::optional<PortSettings> ParsePortSettings(std::string_view text);

// The time one character takes on the line: start bit, data bits, parity
// bit and stop bits at the rate.
std::chrono::nanoseconds CharacterTime(const PortSettings& settings);

// What a wait on the port ended with.
enum class PortWake { Input, Timeout, WakeFd };

class SerialPort {
 public:
  virtual ~SerialPort() = default;

  // The port number; taking effect at the next Open.
  virtual void SetPortNumber(int number) = 0;
  virtual int PortNumber() const = 0;
  // The devices the port numbers name, for the next Open; a port that is
  // not a device of the machine has no use for them.
  virtual void SetPortMap(const PortMap& ports) { (void)ports; }

  // Stores the settings text; on an open port it takes effect at once.
  // False (and nothing changed) when the text or the rate is refused.
  virtual bool SetSettings(std::string_view text) = 0;

  // False when the device does not exist, cannot be opened, is held by
  // another program or is not a serial line, or the stored settings cannot
  // be applied.
  virtual bool Open() = 0;
  // Never waits for the line: what the driver still holds is discarded
  // (drain first where it must go out), and the system's own wait at the
  // close for what the device holds is cut short.
  virtual void Close() = 0;
  // Why the last failed Open (or a refused rate on an open port) failed, as
  // the system put it, with the device; empty after a successful Open.
  virtual std::string LastOpenError() const { return {}; }
  virtual bool IsOpen() const = 0;

  // Hands the bytes to the driver, all of them. While the driver's queue
  // has no room it waits for some; a second without room is a fault, and
  // the queue is discarded. False on a fault (port not open, device gone,
  // no room), and when the wake-up descriptor (SetWakeFd) polls readable
  // during that wait: the bytes not yet taken are then dropped.
  virtual bool Output(std::string_view bytes) = 0;
  bool OutputByte(std::uint8_t byte) {
    const char c = static_cast<char>(byte);
    return Output(std::string_view(&c, 1));
  }

  // One received byte, or none when nothing is waiting (never blocks).
  virtual std::optional<std::uint8_t> Input() = 0;

  // Bytes received and not yet read; bytes handed over and not yet sent.
  // -1 when the port is not open or the device no longer answers.
  virtual int InBufferCount() const = 0;
  virtual int OutBufferCount() const = 0;
  virtual void ClearInput() = 0;
  virtual void ClearOutput() = 0;

  // Carrier detect. A line without modem lines reports no carrier.
  virtual bool CarrierDetect() const = 0;

  // Sleeps until a byte is waiting, `wakeFd` (when >= 0) is readable, or
  // the time has passed; returns at once when a byte is already waiting.
  virtual PortWake WaitInput(std::chrono::milliseconds timeout, int wakeFd) = 0;
  // The descriptor (-1: none) that ends the port's own wait for room in
  // Output when it polls readable: the stop of the waits over the port.
  virtual void SetWakeFd(int /*fd*/) {}

  // Blocks until what was handed over has left the line (the last byte's
  // stop bit included, where the driver can tell). The waits call it only
  // once the driver's queue reads empty, when it waits for what the device
  // itself still holds (a USB adapter's own buffer), with what is left of
  // the drain's one allowance. On a USB adapter this costs the adapter's
  // latency, so the link calls it only where the line must be quiet; a
  // port may return at once when nothing was handed over since the last
  // drain (or since ClearOutput). False when the device did not let its
  // bytes go within `allowance`, or the wake-up descriptor (SetWakeFd)
  // became readable first: what it held is discarded.
  virtual bool Drain(std::chrono::nanoseconds allowance) = 0;
  // The same with the whole stuck-output allowance.
  bool Drain();

  // The time of one character at the port's settings; zero when unknown.
  virtual std::chrono::nanoseconds ByteTime() const { return {}; }

  // A descriptor that polls readable while received bytes are waiting, for
  // a window's socket notifier; -1 when the port is closed or has none.
  virtual int Descriptor() const { return -1; }
};

// The stuck-output allowance: how long output may stand still before it is
// a fault of the port. A drain gets the queued bytes' time and this once,
// for the driver's queue and the device's own buffer together; a queue
// that has not moved for this long is a fault.
inline constexpr std::chrono::milliseconds kStuckOutputAllowance{5000};

inline bool SerialPort::Drain() { return Drain(kStuckOutputAllowance); }

// The signal that bounds a drain or a close of the termios port: a timer
// sends it to the waiting thread, whose handler does nothing and restarts
// nothing, so the system call returns EINTR.
int DrainSignalNumber();
// Makes that signal the port's own: its disposition is taken over when it
// is the default one or ignored (a program started with it ignored inherits
// that across exec); a handler someone else installed is left alone, and
// drains then do without the system's drain (as when the system refuses
// the timer: they watch the output queue empty). The program calls it at
// start, and the ports before each drain and close, so a disposition set
// back to the default or to ignored since is taken again. Any thread, any
// number of times. The signal, or -1 when another handler holds it.
int TakeDrainSignal();

// The termios port. It holds its device for itself alone while open (an
// exclusive flock on the device, then TIOCEXCL, which root is not bound by),
// and gives the line back at Close with the settings it had at Open.
class TermiosPort : public SerialPort {
 public:
  // `ports` maps port numbers to devices (SetPortMap replaces it); the
  // port itself never reads the settings file.
  explicit TermiosPort(PortMap ports = {});
  ~TermiosPort() override;
  TermiosPort(const TermiosPort&) = delete;
  TermiosPort& operator=(const TermiosPort&) = delete;

  // The device of a port number as `ini` (may be null) has [Ports] now:
  // PortMap::Read(ini).Device(number) and .Mapped(number).
  static std::filesystem::path DevicePath(const IniFile* ini, int number);
  static std::filesystem::path MappedDevice(const IniFile* ini, int number);

  void SetPortNumber(int number) override { number_ = number; }
  int PortNumber() const override { return number_; }
  void SetPortMap(const PortMap& ports) override { ports_ = ports; }
  bool SetSettings(std::string_view text) override;
  bool Open() override;
  void Close() override;
  std::string LastOpenError() const override { return lastError_; }
  bool IsOpen() const override { return fd_ >= 0; }
  bool Output(std::string_view bytes) override;
  std::optional<std::uint8_t> Input() override;
  int InBufferCount() const override;
  int OutBufferCount() const override;
  void ClearInput() override;
  void ClearOutput() override;
  bool CarrierDetect() const override;
  PortWake WaitInput(std::chrono::milliseconds timeout, int wakeFd) override;
  void SetWakeFd(int fd) override { wakeFd_ = fd; }
  using SerialPort::Drain;
  bool Drain(std::chrono::nanoseconds allowance) override;
  std::chrono::nanoseconds ByteTime() const override { return CharacterTime(settings_); }
  int Descriptor() const override { return fd_; }

 protected:
  // The system's drain of the line (tcdrain) and its close of the device,
  // each interrupted by the drain signal to bound it; tests put in a device
  // that never lets go. The close frees the descriptor even when a signal
  // cut it short.
  virtual int DrainDevice(int fd);
  virtual int CloseDevice(int fd);

 private:
  bool Apply(const PortSettings& settings);

  PortMap ports_;
  int number_ = 1;
  PortSettings settings_;
  int fd_ = -1;
  std::unique_ptr<termios> found_;  // the line settings found at Open
  std::string lastError_;
  // Bytes were handed over since the last drain (a drain of an idle line
  // still costs a USB adapter its latency).
  bool undrained_ = false;
  int wakeFd_ = -1;
};

// True when the rate is one termios can set on this system.
bool IsSupportedBaudRate(std::int32_t baud);

}  // namespace vendolar
