#include "testcontrol/dcu_receiver.h"

#include <cmath>
#include <string>

#include "project/function_types.h"
#include "testcontrol/dcu_events.h"

namespace vendolar {

namespace {

// Raw readings from this value up stand for a missing or invalid one.
constexpr int kInvalidFrom = 240;
constexpr double kInvalidReading = 255;

double Celsius(int v) { return v / 2.0 - 40.0; }

// The length a reply needs: STX, LEN, the command and its parameters.
int NeededLength(std::uint8_t command) {
  switch (command) {
    case kDcuReplyKey:
    case kDcuReplySensor:
    case kDcuReplyState:
      return 6;
    default:
      return 3;
  }
}

}  // namespace

DcuEvents& DcuReceiver::Ev() {
  static DcuEvents none;
  return events_ ? *events_ : none;
}

std::uint8_t DcuReceiver::FrameChecksum(std::span<const std::uint8_t> frame, std::size_t n) {
  unsigned sum = 0;
  for (std::size_t i = 0; i + 1 < n && i < frame.size(); ++i) sum += frame[i];
  return static_cast<std::uint8_t>(sum & 0xFF);
}

std::int16_t DcuReceiver::StateToBool(int value) { return value != 0 ? 1 : 0; }

std::int16_t DcuReceiver::LevelToPercent(int level) {
  for (int i = 0; i <= 100; ++i)
    if (i * 255 / 100 == level) return static_cast<std::int16_t>(i);
  return level == 3 ? 255 : 0;
}

double DcuReceiver::LuxValue(int raw) {
  const double x = std::pow(10.0, raw / 40.0) - 1.0;
  if (x > 20) return std::nearbyint(x);
  if (x >= 1) return std::nearbyint(x * 10.0) / 10.0;
  return std::nearbyint(x * 100.0) / 100.0;
}

void DcuReceiver::HandleByte(std::uint8_t byte) {
  rxByte_ = byte;
  byteSinceTick_ = true;
  if (!rxInFrame_) {
    if (byte == kDcuStx) {
      rxInFrame_ = true;
      rxCount_ = 1;
      rxBuf_[0] = byte;
    }
    return;  // anything else outside a frame is noise
  }
  rxBuf_[static_cast<std::size_t>(rxCount_)] = byte;  // a 2 inside a frame is data
  ++rxCount_;
  // Complete after LEN + 1 bytes; after 3 when LEN is below 2.
  if (rxCount_ > 2 && rxCount_ > rxBuf_[1]) {
    // Back outside a frame before the events run, so that a handler that
    // reads the port again starts afresh.
    const std::array<std::uint8_t, 256> frame = rxBuf_;
    const int count = rxCount_;
    rxInFrame_ = false;
    rxCount_ = 0;
    Process(frame, count);
  }
}

void DcuReceiver::Tick(bool byteWaiting) {
  if (!byteSinceTick_ && !byteWaiting) rxInFrame_ = false;  // RxCount stays; the next 2 resets it
  byteSinceTick_ = false;
}

void DcuReceiver::Process(const std::array<std::uint8_t, 256>& f, int count) {
  if (FrameChecksum(f, static_cast<std::size_t>(count)) != f[static_cast<std::size_t>(count - 1)]) {
    Ev().ErrMsg(255, "Communication problem");
    return;
  }
  // A frame without the parameters its command needs is ignored: nothing
  // of an earlier frame stands in for them.
  if (count < 4) return;  // no command byte before the checksum
  const std::uint8_t command = f[2];
  if (count - 1 < NeededLength(command)) return;
  switch (command) {
    case kDcuReplyAck:
      Ev().ErrMsg(0, "All OK");
      break;
    case kDcuReplyKey:
      Ev().TpKey(f[3], f[4], f[5]);
      break;
    case kDcuReplySensor:
      Sensor(f[3], f[4], f[5]);
      break;
    case kDcuReplyState:
      Ev().Report(f[3], f[4], f[5]);
      StateReport(f[3], f[4], f[5]);
      break;
    default:
      Ev().ErrMsg(command, "Invalid Command");
      break;
  }
}

void DcuReceiver::Sensor(std::uint8_t kind, std::uint8_t sens, std::uint8_t v) {
  const bool invalid = v >= kInvalidFrom;
  switch (kind) {
    case 1:
      Ev().Temperature(sens, invalid ? kInvalidReading : Celsius(v));
      break;
    case 2:
      Ev().Humidity(sens, invalid ? kInvalidReading : static_cast<double>(v));
      break;
    case 3:
    case 4:
    case 5:
      if (invalid) {
        Ev().Light(sens, kInvalidReading);
      } else {
        lastLux_ = LuxValue(v);
        Ev().Light(sens, lastLux_);
      }
      break;
    case 129:
      Ev().TemperatureSet(sens, Celsius(v));
      break;
    case 131:
    case 132:
    case 133:
      lastLux_ = LuxValue(v);
      Ev().LightSet(sens, lastLux_);
      break;
    default:
      break;  // a kind without an event
  }
}

void DcuReceiver::StateReport(std::uint8_t type, std::uint8_t nbr, std::uint8_t v) {
  switch (type) {
    case kTypeRelay:
      Ev().Relay(nbr, StateToBool(v));
      break;
    case kTypeDimmer:
      Ev().Dimmer(nbr, LevelToPercent(v));
      break;
    case kTypeProcessFunction:
      Ev().Proces(nbr, StateToBool(v));
      break;
    case kTypeLocalMood:
      Ev().LocalMood(nbr, StateToBool(v));
      break;
    case kTypeTimedLocalMood:
      Ev().TimedLocalMood(nbr, StateToBool(v));
      break;
    case kTypeGeneralMood:
      Ev().GeneralMood(nbr, StateToBool(v));
      break;
    case kTypeClockFunction:
      Ev().Regime(nbr);  // the number byte carries the regime
      break;
    case kTypeFlag:
      Ev().Flag(nbr, StateToBool(v));
      break;
    case kTypeAudioZone:
      Ev().Audio(nbr, v);
      break;
    case kTypeCondition:
      Ev().Condition(nbr, StateToBool(v));
      break;
    default:
      break;  // only the Report
  }
}

}  // namespace vendolar
