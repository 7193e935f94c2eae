#pragma once
// The reply side of the test control: assembles the frames the central unit
// sends (02, LEN, body, checksum of every byte before it), checks them,
// converts their values into user units and raises them as DcuEvents.
// Pure: it is fed bytes and ticks and touches no port, so tests and the
// fuzzer drive it directly.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace vendolar {

class DcuEvents;

inline constexpr std::uint8_t kDcuStx = 0x02;

// Reply commands.
inline constexpr std::uint8_t kDcuReplyAck = 0;
inline constexpr std::uint8_t kDcuReplyKey = 4;
inline constexpr std::uint8_t kDcuReplySensor = 6;
inline constexpr std::uint8_t kDcuReplyState = 8;

class DcuReceiver {
 public:
  // `events` may be null (nothing is raised).
  explicit DcuReceiver(DcuEvents* events = nullptr) : events_(events) {}

  void SetEvents(DcuEvents* events) { events_ = events; }

  // One received byte.
  void HandleByte(std::uint8_t byte);
  void HandleBytes(std::span<const std::uint8_t> bytes) {
    for (std::uint8_t b : bytes) HandleByte(b);
  }

  // A tick of the control's timer. A frame under assembly is dropped when
  // no byte arrived since the previous tick and none is waiting at the
  // port (`byteWaiting`), so a frame survives a tick that falls between
  // two of its bytes but not a pause of a whole tick interval.
  void Tick(bool byteWaiting);

  // Drops a frame under assembly (its port was closed).
  void Reset() {
    rxInFrame_ = false;
    rxCount_ = 0;
    byteSinceTick_ = false;
  }

  bool RxInFrame() const { return rxInFrame_; }
  int RxCount() const { return rxCount_; }
  std::uint8_t RxByte() const { return rxByte_; }
  // The last lux value computed (light and light set-point values).
  double LastLux() const { return lastLux_; }

  // The sum of the frame's bytes before its last one (the first n - 1),
  // modulo 256.
  static std::uint8_t FrameChecksum(std::span<const std::uint8_t> frame, std::size_t n);
  // 1 when the value is not zero, else 0.
  static std::int16_t StateToBool(int value);
  // A dimmer level byte as a percentage: the index of the level in the
  // table floor(i * 255 / 100), i = 0..100; 255 for the uncoupled level 3;
  // 0 for any other level.
  static std::int16_t LevelToPercent(int level);
  // The lux value of a raw light byte: 10^(v/40) - 1, rounded to a whole
  // number above 20, to one decimal from 1, else to two decimals.
  static double LuxValue(int raw);

 private:
  DcuEvents& Ev();
  void Process(const std::array<std::uint8_t, 256>& frame, int count);
  void Sensor(std::uint8_t kind, std::uint8_t sens, std::uint8_t v);
  void StateReport(std::uint8_t type, std::uint8_t nbr, std::uint8_t v);

  DcuEvents* events_;
  // The frame under assembly: index 0 STX, 1 LEN, 2 command, 3 to 5 the
  // parameters, last the checksum. LEN is one byte, so a frame holds at
  // most 256 bytes.
  std::array<std::uint8_t, 256> rxBuf_{};
  bool rxInFrame_ = false;
  int rxCount_ = 0;
  std::uint8_t rxByte_ = 0;
  bool byteSinceTick_ = false;
  double lastLux_ = 0;
};

}  // namespace vendolar
