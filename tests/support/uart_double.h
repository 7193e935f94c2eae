#pragma once
// A serial line modelled in virtual time, for tests and benchmarks that
// must not depend on the machine: a UART behind the driver's queue, with a
// USB adapter's latency. It is the link's SerialPort and the waits' time
// (PollWaits sleeps in it), and it plays the far end through a peer that is
// told of every byte when its stop bit has passed.
//
// The model: a byte handed over starts on the line when the line is free
// (back to back after the bytes before it) and its write's transmit delay
// (SetTransmitDelay) has passed, and takes one character time; the driver's
// queue counts the bytes not yet started. A drain returns when the
// last byte's stop bit has passed plus the adapter's latency (at once when
// nothing was handed over since the last drain or the last ClearOutput),
// false at its allowance when that comes first. A byte of the far end is
// readable once its stop bit and the adapter's latency have passed. Virtual
// time moves only when the link sleeps, waits or drains.
//
// It is the one port double of the tests: a test that does not care about
// the line's time pushes input that is readable at once, sets the carrier,
// refuses the open, or holds the line still (a stuck driver or device).
// It lives on one thread: the far end is played from the link's own waits.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "link/waits.h"
#include "platform/serial_port.h"

namespace vendolar::testing {

class UartDouble : public SerialPort, public WaitTime {
 public:
  using Duration = std::chrono::nanoseconds;

  // One byte the link wrote, as it went on the line.
  struct LineByte {
    std::uint8_t value;
    TimePoint start;
    TimePoint end;  // its stop bit has passed
  };

  explicit UartDouble(Duration adapterLatency = Duration::zero());
  UartDouble(const UartDouble&) = delete;
  UartDouble& operator=(const UartDouble&) = delete;

  // SerialPort.
  void SetPortNumber(int number) override { number_ = number; }
  int PortNumber() const override { return number_; }
  bool SetSettings(std::string_view text) override;
  bool Open() override;
  void Close() override;
  bool IsOpen() const override { return open_; }
  // The settings text last taken (SetSettings refuses what a port would).
  std::string Settings() const { return settings_; }
  bool Output(std::string_view bytes) override;
  std::optional<std::uint8_t> Input() override;
  int InBufferCount() const override;
  int OutBufferCount() const override;
  void ClearInput() override;
  void ClearOutput() override;
  bool CarrierDetect() const override { return open_ && !fault_ && carrier_; }
  PortWake WaitInput(std::chrono::milliseconds timeout, int wakeFd) override;
  void SetWakeFd(int fd) override { wakeFd_ = fd; }
  using SerialPort::Drain;
  bool Drain(Duration allowance) override;
  Duration ByteTime() const override { return byteTime_; }

  // WaitTime.
  TimePoint Now() override { return now_; }
  void SleepUntil(TimePoint until, int wakeFd) override;

  // The far end. `onByte` is called with each byte the link wrote, at its
  // stop bit. Reply sends bytes toward the PC, back to back from `delay`
  // after now (after what the far end is still sending).
  void SetPeer(std::function<void(std::uint8_t)> onByte) { peer_ = std::move(onByte); }
  void Reply(std::string_view bytes, Duration delay = Duration::zero());
  // Runs `action` when virtual time reaches `at`.
  void At(TimePoint at, std::function<void()> action);
  // The device fails as an unplugged adapter does: the counts answer -1,
  // writes are refused (and counted), nothing arrives.
  void SetFault(bool fault) { fault_ = fault; }
  void SetCarrier(bool on) { carrier_ = on; }
  // Makes Open fail, as for a port that does not exist.
  void SetRefuseOpen(bool refuse) { refuseOpen_ = refuse; }
  // Bytes of the far end that are readable at once, as if they had been
  // waiting in the driver's buffer.
  void PushInput(std::string_view bytes);
  // Holds the line still: bytes handed over from now on stay in the
  // driver's queue (OutBufferCount does not move) until it is let go, when
  // they go on the line back to back. A drain waits for them: it runs the
  // events until one lets the line go; when none does, it would never
  // return (counted in ForeverDrains, and time jumps a day).
  void HoldOutput(bool hold);
  // The device (a USB adapter) keeps what it was handed in its own buffer,
  // though the driver's queue empties: a drain then ends at its allowance,
  // or when the wake-up descriptor (SetWakeFd) is readable, with false.
  void HoldInDevice(bool hold) { deviceHold_ = hold; }
  // The driver's queue takes at most `bytes` not yet started (0: no
  // limit); Output then waits for room as the termios port does: until the
  // queue has room, the wake-up descriptor (SetWakeFd) is readable (false),
  // or a second has passed without room (false; the queue is discarded).
  void SetQueueRoom(std::size_t bytes) { room_ = bytes; }
  // A slow far end: its flow control holds each byte the link writes from
  // now on this long before the byte may start (the PC's output stops
  // between bytes, as on a line throttled by the receiver).
  void SetHold(Duration hold) { throttle_ = hold; }
  // A USB adapter's transmit delay: from now on each write reaches the line
  // up to `max` after it was handed over (with a later USB frame), the delay
  // drawn afresh for each write from `seed`, so a run is the same every
  // time. A write's bytes still go back to back, and a byte never starts
  // before the one before it has ended; until it starts it counts in the
  // driver's queue (as bytes on their way to an adapter do). Zero (the
  // default) puts a write on a free line at once.
  void SetTransmitDelay(Duration max, std::uint64_t seed) {
    maxDelay_ = max;
    delays_.seed(seed);
  }

  // What happened.
  TimePoint Epoch() const { return epoch_; }
  const std::vector<LineByte>& Line() const { return line_; }
  // Everything the link handed over, in order: the line's bytes, then those
  // held in the queue.
  std::string Written() const;
  // The gap on the line before each byte but the first: its start minus
  // the previous byte's end.
  std::vector<Duration> Gaps() const;
  int Writes() const { return writes_; }
  TimePoint LastWrite() const { return lastWrite_; }  // when Output was last called
  int RefusedWrites() const { return refusedWrites_; }
  int DrainCalls() const { return drainCalls_; }
  int Drains() const { return drains_; }  // those with bytes to wait for
  int ForeverDrains() const { return foreverDrains_; }  // those on a held line never let go
  int FailedDrains() const { return failedDrains_; }    // those that ran out their allowance or heard a stop
  int Sleeps() const { return sleeps_; }  // waits and sleeps that had to sleep
  int OpenCount() const { return openCount_; }

 private:
  // Puts a byte on the line after those before it, `delay` after now at
  // the earliest.
  void Schedule(std::uint8_t b, Duration delay = Duration::zero());
  bool Readable(int fd) const;
  // The time of the next event, if any is due by `until`.
  std::optional<TimePoint> NextEventBy(TimePoint until) const;
  void RunNextEvent();
  // Moves time to `to`, running every event due on the way.
  void AdvanceTo(TimePoint to);
  // Output's wait for room for one more byte: false when it gave up.
  bool WaitForRoom();

  Duration latency_;
  Duration throttle_{};  // SetHold: the far end's hold before each byte
  Duration maxDelay_{};  // SetTransmitDelay
  std::mt19937_64 delays_;
  Duration byteTime_{};
  TimePoint epoch_;
  TimePoint now_;
  int number_ = 1;
  std::string settings_;
  bool open_ = false;
  bool refuseOpen_ = false;
  bool hold_ = false;
  bool deviceHold_ = false;
  std::string held_;
  std::size_t room_ = 0;
  int wakeFd_ = -1;
  bool fault_ = false;
  bool carrier_ = false;
  bool undrained_ = false;
  TimePoint lineFree_;  // when the line toward the far end is free
  TimePoint peerFree_;  // when the line toward the PC is free
  std::vector<LineByte> line_;
  std::deque<std::uint8_t> input_;
  std::function<void(std::uint8_t)> peer_;
  std::multimap<TimePoint, std::function<void()>> events_;
  int writes_ = 0;
  TimePoint lastWrite_{};
  int refusedWrites_ = 0;
  int drainCalls_ = 0;
  int drains_ = 0;
  int foreverDrains_ = 0;
  int failedDrains_ = 0;
  int sleeps_ = 0;
  int openCount_ = 0;
};

// A central unit at the far end of a UartDouble, as far as a send needs
// one: it wakes and identifies itself, answers the challenge, echoes table
// commands and the end byte, and acknowledges every block whose checksum is
// right (0xE0 otherwise). It takes `think` to answer a byte. A silent one
// answers nothing.
class UartCentral {
 public:
  struct Options {
    std::string idConstantB;  // the second wake-up string it waits for
    std::uint8_t id = 0x88;
    std::uint8_t challenge = 0x5A;
    UartDouble::Duration think = std::chrono::microseconds(100);
    bool silent = false;
  };
  // A table that arrived whole: its command byte and its data.
  struct Table {
    std::uint8_t command;
    std::vector<std::uint8_t> data;
  };

  UartCentral(UartDouble& line, Options options);
  const std::vector<Table>& Tables() const { return tables_; }
  int EndBytes() const { return endBytes_; }

 private:
  enum class State { Wake, Exchange, Answer, Command, Header, LongCount, Data, Checksum };
  void OnByte(std::uint8_t b);
  void Reply(std::string_view bytes) { line_.Reply(bytes, options_.think); }

  UartDouble& line_;
  Options options_;
  State state_ = State::Wake;
  std::string recent_;
  bool long_ = false;
  std::size_t left_ = 0;
  std::size_t count_ = 0;
  unsigned sum_ = 0;
  Table table_{};
  std::vector<Table> tables_;
  int endBytes_ = 0;
};

}  // namespace vendolar::testing
