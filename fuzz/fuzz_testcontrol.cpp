// Feeds arbitrary bytes as the central unit's replies to the test control's
// frame assembly. The first byte sets after how many bytes a tick of the
// control's timer falls (0: never), so frames cut by a pause are dropped on
// the way; the events check the ranges their values must keep.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "testcontrol/dcu_events.h"
#include "testcontrol/dcu_receiver.h"

namespace {

using vendolar::DcuReceiver;

void Check(bool holds) {
  if (!holds) std::abort();
}

bool Bool(std::int16_t v) { return v == 0 || v == 1; }
bool Byte(std::int16_t v) { return v >= 0 && v <= 255; }

class CheckingEvents : public vendolar::DcuEvents {
 public:
  void ErrMsg(std::int16_t err, const std::string& msg) override { Check(Byte(err) && !msg.empty()); }
  void TpKey(std::int16_t tp, std::int16_t key, std::int16_t state) override { Check(Byte(tp) && Byte(key) && Byte(state)); }
  void Report(std::int16_t fnc, std::int16_t nbr, std::int16_t state) override { Check(Byte(fnc) && Byte(nbr) && Byte(state)); }
  void Relay(std::int16_t, std::int16_t state) override { Check(Bool(state)); }
  void Dimmer(std::int16_t, std::int16_t state) override { Check((state >= 0 && state <= 100) || state == 255); }
  void LocalMood(std::int16_t, std::int16_t state) override { Check(Bool(state)); }
  void TimedLocalMood(std::int16_t, std::int16_t state) override { Check(Bool(state)); }
  void GeneralMood(std::int16_t, std::int16_t state) override { Check(Bool(state)); }
  void Temperature(std::int16_t, double state) override { Check(state == 255 || (state >= -40 && state < 80)); }
  void Light(std::int16_t, double state) override { Check(state >= 0 && state < 1e6); }
  void Humidity(std::int16_t, double state) override { Check(state >= 0 && state <= 255); }
  void TemperatureSet(std::int16_t, double state) override { Check(state >= -40 && state <= 87.5); }
  void LightSet(std::int16_t, double state) override { Check(state >= 0 && state < 2.5e6); }
  void Flag(std::int16_t, std::int16_t state) override { Check(Bool(state)); }
  void Proces(std::int16_t, std::int16_t state) override { Check(Bool(state)); }
  void Condition(std::int16_t, std::int16_t state) override { Check(Bool(state)); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t tickEvery = data[0];
  CheckingEvents events;
  DcuReceiver rx(&events);
  for (std::size_t i = 1; i < size; ++i) {
    rx.HandleByte(data[i]);
    Check(rx.RxCount() >= 0 && rx.RxCount() <= 256);
    if (tickEvery != 0 && i % tickEvery == 0) {
      // Two ticks: the frame under assembly, if any, is dropped.
      rx.Tick(false);
      rx.Tick(false);
      Check(!rx.RxInFrame());
    }
  }
  return 0;
}
