// The reply side of the test control: frame assembly, checksum, dispatch
// and the values of the events.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/uart_double.h"
#include "testcontrol/dcu_receiver.h"
#include "testcontrol/duvantor.h"
#include "testcontrol/recording_events.h"
#include "testcontrol/test_frame.h"

namespace vendolar {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::Frame;
using Events = std::vector<std::string>;

// Concatenates the byte sequences in order. Several frames can then go to the receiver in one
// HandleBytes call, and the receiver has to find the frame boundaries itself.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Uses a fresh receiver and a fresh recorder on each call, so no partial frame or stored value
// carries over from one case to the next. The events come back in the order they were raised.
Events Feed(const Bytes& bytes) {
  testing::RecordingEvents ev;
  DcuReceiver rx(&ev);
  rx.HandleBytes(bytes);
  return ev.seen;
}

// One table row: a label that is printed when the row fails, the raw input bytes, and the events
// expected from them in order.
struct ReplyCase {
  const char* what;
  Bytes bytes;
  Events events;
};

TEST(DcuReplies, FramesRaiseTheirEvents) {
  // The checksum is the low byte of the sum of all bytes before it. For 02 06 08 01 05 FF:
  // 2+6+8+1+5+255 = 277 = 0x115, so the byte is 0x15. A state report (command 8) raises Report
  // with the raw values and then one typed event, which for some types is converted: relay 255
  // gives 1, dimmer level 128 is not in the table and gives 0, and regime takes its value from the
  // number byte. In "a 2 inside a frame is data", the 0x02 bytes come after LEN and are read as
  // parameters, not as a new start.
  const ReplyCase cases[] = {
      {"acknowledgement", {0x02, 0x03, 0x00, 0x05}, {"ErrMsg(0,All OK)"}},
      {"relay report", {0x02, 0x06, 0x08, 0x01, 0x05, 0xFF, 0x15}, {"Report(1,5,255)", "Relay(5,1)"}},
      {"dimmer level off the table", {0x02, 0x06, 0x08, 0x02, 0x07, 0x80, 0x99}, {"Report(2,7,128)", "Dimmer(7,0)"}},
      {"regime from the number byte", {0x02, 0x06, 0x08, 0x0E, 0x02, 0x00, 0x20}, {"Report(14,2,0)", "Regime(2)"}},
      {"garbage before the start byte", {0x00, 0xFF, 0x02, 0x03, 0x00, 0x05}, {"ErrMsg(0,All OK)"}},
      {"a 2 inside a frame is data", Frame({8, 1, 2, 2}), {"Report(1,2,2)", "Relay(2,1)"}},
      {"unknown command", {0x02, 0x03, 0x09, 0x0E}, {"ErrMsg(9,Invalid Command)"}},
      {"bad checksum, then a good frame", {0x02, 0x03, 0x00, 0x06, 0x02, 0x03, 0x00, 0x05},
       {"ErrMsg(255,Communication problem)", "ErrMsg(0,All OK)"}},
      {"key press", Frame({4, 3, 7, 1}), {"TpKey(3,7,1)"}},
      {"dimmer 127", Frame({8, 2, 9, 127}), {"Report(2,9,127)", "Dimmer(9,50)"}},
      {"dimmer 255", Frame({8, 2, 9, 255}), {"Report(2,9,255)", "Dimmer(9,100)"}},
      {"dimmer uncoupled", Frame({8, 2, 9, 3}), {"Report(2,9,3)", "Dimmer(9,255)"}},
      {"dimmer 0", Frame({8, 2, 9, 0}), {"Report(2,9,0)", "Dimmer(9,0)"}},
      {"process", Frame({8, 3, 4, 9}), {"Report(3,4,9)", "Proces(4,1)"}},
      {"local mood", Frame({8, 8, 4, 0}), {"Report(8,4,0)", "LocalMood(4,0)"}},
      {"timed local mood", Frame({8, 9, 4, 200}), {"Report(9,4,200)", "TimedLocalMood(4,1)"}},
      {"general mood", Frame({8, 10, 19, 1}), {"Report(10,19,1)", "GeneralMood(19,1)"}},
      {"flag", Frame({8, 15, 6, 1}), {"Report(15,6,1)", "Flag(6,1)"}},
      {"audio keeps its value", Frame({8, 31, 2, 77}), {"Report(31,2,77)", "Audio(2,77)"}},
      {"condition", Frame({8, 60, 12, 0}), {"Report(60,12,0)", "Condition(12,0)"}},
      {"other type: the report only", Frame({8, 99, 1, 1}), {"Report(99,1,1)"}},
      {"sensor of an unknown kind", Frame({6, 7, 1, 50}), {}},
      {"two frames back to back", Join({Frame({0}), Frame({4, 1, 1, 0})}), {"ErrMsg(0,All OK)", "TpKey(1,1,0)"}},
  };
  // Streaming c.what names the row that failed, because every row goes through the same assertion.
  for (const ReplyCase& c : cases) EXPECT_EQ(Feed(c.bytes), c.events) << c.what;
}

// A frame without the parameters its command needs is ignored; nothing of
// an earlier frame stands in for the missing bytes.
TEST(DcuReplies, ShortFramesAreIgnored) {
  // {02,00,02} has a matching checksum (2+0) but no command byte, so it raises nothing. {02,00,05}
  // does not match, so a mismatch is reported before any check on the parameters. In "after a full
  // report", the second frame holds only 02 04 08 01 and its checksum, and none of the first
  // frame's bytes fill the gap.
  const ReplyCase cases[] = {
      {"LEN 0: three bytes, no command", {0x02, 0x00, 0x02}, {}},
      {"LEN 2: no command", {0x02, 0x02, 0x04}, {}},
      {"state report without parameters", Frame({8}), {}},
      {"state report with two of three", Frame({8, 1, 5}), {}},
      {"key press with one parameter", Frame({4, 1}), {}},
      {"sensor with two parameters", Frame({6, 1, 100}), {}},
      {"after a full report", Join({Frame({8, 1, 5, 1}), Frame({8, 1})}), {"Report(1,5,1)", "Relay(5,1)"}},
      {"a short frame's checksum still counts", {0x02, 0x00, 0x05}, {"ErrMsg(255,Communication problem)"}},
      {"acknowledgement needs no parameters", Frame({0}), {"ErrMsg(0,All OK)"}},
  };
  // Each row gets its own receiver through Feed, so the row after a short frame does not see what
  // the short frame left behind.
  for (const ReplyCase& c : cases) EXPECT_EQ(Feed(c.bytes), c.events) << c.what;
}

// Sends Frame({6, kind, 3, raw}), which is a sensor reading for sensor 3. Kind chooses the event
// and how the raw byte is converted.
TEST(DcuReplies, SensorValuesInUserUnits) {
  struct Sensor {
    std::uint8_t kind;
    std::uint8_t raw;
    const char* event;
  };
  // Temperature follows raw/2 - 40: 100 gives 10, 239 gives 79.5, and 0 gives -40. Raw 240 gives
  // 255 for kinds 1 to 4. The set-point kind 129 uses the same formula at 240 and 255 (80 and
  // 87.5). Humidity keeps the raw value. Kinds 4 and 5 raise Light, and kinds 131 to 133 raise
  // LightSet.
  const Sensor cases[] = {
      {1, 100, "Temperature(3,10)"},     {1, 239, "Temperature(3,79.5)"},   {1, 240, "Temperature(3,255)"},
      {1, 0, "Temperature(3,-40)"},      {129, 240, "TemperatureSet(3,80)"}, {129, 255, "TemperatureSet(3,87.5)"},
      {2, 55, "Humidity(3,55)"},         {2, 240, "Humidity(3,255)"},
      {3, 0, "Light(3,0)"},              {3, 10, "Light(3,0.78)"},          {3, 12, "Light(3,1)"},
      {3, 20, "Light(3,2.2)"},           {3, 40, "Light(3,9)"},             {3, 52, "Light(3,19)"},
      {3, 53, "Light(3,20)"},            {3, 120, "Light(3,999)"},          {3, 239, "Light(3,944060)"},
      {3, 240, "Light(3,255)"},          {4, 240, "Light(3,255)"},          {5, 40, "Light(3,9)"},
      {131, 240, "LightSet(3,999999)"},  {132, 12, "LightSet(3,1)"},        {133, 255, "LightSet(3,2371373)"},
  };
  // The int() casts are there so that the failure message prints numbers; a std::uint8_t would
  // stream as a character.
  for (const Sensor& c : cases) EXPECT_EQ(Feed(Frame({6, c.kind, 3, c.raw})), Events{c.event}) << int(c.kind) << "/" << int(c.raw);
}

// LastLux is read straight from the receiver, so the test checks the stored value and not the
// events.
TEST(DcuReplies, LastLuxKeepsTheLastComputedValue) {
  DcuReceiver rx;  // no observer: the values are still computed
  rx.HandleBytes(Frame({6, 3, 1, 52}));
  EXPECT_EQ(rx.LastLux(), 19);
  rx.HandleBytes(Frame({6, 3, 1, 240}));  // invalid reading: no lux value computed
  EXPECT_EQ(rx.LastLux(), 19);
  // Kind 131 (a light set-point) at 240 still yields a value, and it replaces the stored 19.
  // Set-points and readings share this one stored value.
  rx.HandleBytes(Frame({6, 131, 1, 240}));
  EXPECT_EQ(rx.LastLux(), 999999);
}

// LevelToPercent is static, so the table needs no receiver instance.
TEST(DcuReplies, ControlLevelTableIsItsOwn) {
  // Every percent's level maps back to its percent; 3 is uncoupled (255,
  // not the project's 105); levels between table entries give 0.
  for (int p = 0; p <= 100; ++p) EXPECT_EQ(DcuReceiver::LevelToPercent(p * 255 / 100), p) << p;
  // Only the level 3 gets the special result 255.
  EXPECT_EQ(DcuReceiver::LevelToPercent(3), 255);
  // p*255/100 gives 0 for p=0 and 2 for p=1, so level 1 is not in the table and gives 0.
  EXPECT_EQ(DcuReceiver::LevelToPercent(1), 0);
  // p=99 gives 25245/100 = 252 and p=100 gives 255, so 254 lies between two entries and gives 0.
  EXPECT_EQ(DcuReceiver::LevelToPercent(254), 0);
}

// The timer drops a frame under assembly only after a whole tick interval
// in which no byte came.
TEST(DcuReplies, TicksDropOnlyAFrameThatStalledAWholeInterval) {
  // The head is the start byte, LEN 6 and command 8. The tail completes the relay report, and its
  // 0x15 is the checksum of all seven bytes. The tail holds no 0x02.
  const Bytes head{0x02, 0x06, 0x08};
  const Bytes tail{0x01, 0x05, 0xFF, 0x15};
  {
    SCOPED_TRACE("a tick between two bytes of a frame");
    testing::RecordingEvents ev;
    DcuReceiver rx(&ev);
    rx.HandleBytes(head);
    // One tick while the frame is half read does not drop it, because a byte came before this
    // tick.
    rx.Tick(false);
    rx.HandleBytes(tail);
    EXPECT_EQ(ev.seen, (Events{"Report(1,5,255)", "Relay(5,1)"}));
  }
  {
    SCOPED_TRACE("a pause of two ticks, the rest waiting unread at the second");
    testing::RecordingEvents ev;
    DcuReceiver rx(&ev);
    rx.HandleBytes(head);
    rx.Tick(false);
    // With true at the second tick, the frame survives even though no byte was read between the
    // two ticks.
    rx.Tick(true);
    rx.HandleBytes(tail);
    EXPECT_EQ(ev.seen, (Events{"Report(1,5,255)", "Relay(5,1)"}));
  }
  {
    SCOPED_TRACE("a pause of two ticks");
    testing::RecordingEvents ev;
    DcuReceiver rx(&ev);
    rx.HandleBytes(head);
    rx.Tick(false);
    // Two ticks with false and no byte between them drop the frame under assembly.
    rx.Tick(false);
    EXPECT_FALSE(rx.RxInFrame());
    rx.HandleBytes(tail);  // discarded up to the next start byte
    // The acknowledgement that follows is read normally, which shows that the receiver is waiting
    // for a start byte again.
    rx.HandleBytes(Frame({0}));
    EXPECT_EQ(ev.seen, Events{"ErrMsg(0,All OK)"});
  }
}

// The same through the control over a port: the container's tick and
// bytes-arrived entries.
TEST(DcuReplies, ControlReadsThePortAndTicks) {
  testing::UartDouble port;
  testing::RecordingEvents ev;
  // The predicate accepts any port number from 1 up, so InitComm(1, …) passes the control's check
  // on the port number.
  Duvantor control(port, [](int n) { return n >= 1; });
  control.SetEvents(&ev);
  ASSERT_EQ(control.InitComm(1, 9600), 0);

  // The first OnComm reads the three head bytes. The two timer calls with no input between them
  // drop that frame, so the tail is skipped and only the acknowledgement after it raises an event.
  port.PushInput(std::string("\x02\x06\x08", 3));
  control.DcuComm_OnComm();
  control.DcuTimer_Timer();
  control.DcuTimer_Timer();  // two seconds without a byte
  port.PushInput(std::string("\x01\x05\xFF\x15\x02\x03\x00\x05", 8));
  control.DcuComm_OnComm();
  EXPECT_EQ(ev.seen, Events{"ErrMsg(0,All OK)"});
  // OnComm read everything that was pushed, including the acknowledgement that came after the
  // discarded tail.
  EXPECT_EQ(port.InBufferCount(), 0);

  // Closing the port drops a frame under assembly: its rest is gone with
  // the port, and a frame after the next InitComm starts afresh.
  port.PushInput(std::string("\x02\x03", 2));
  control.DcuComm_OnComm();
  EXPECT_TRUE(control.Receiver().RxInFrame());
  control.EndComm();
  // EndComm stops the timer as well as closing the port, and it also clears the receiver's partial
  // frame.
  EXPECT_FALSE(control.TimerRunning());
  EXPECT_FALSE(control.Receiver().RxInFrame());
  ASSERT_EQ(control.InitComm(1, 9600), 0);
  // If the old partial frame were still there, these bytes would complete it wrongly instead of
  // forming a new acknowledgement.
  port.PushInput(std::string("\x02\x03\x00\x05", 4));
  control.DcuComm_OnComm();
  EXPECT_EQ(ev.seen, (Events{"ErrMsg(0,All OK)", "ErrMsg(0,All OK)"}));
}

}  // namespace
}  // namespace vendolar
