/*
 * Tests GetFunctionPreview, which turns a function type and number into the descriptive text shown
 * for that function. SetUp places relay, dimmer and motor modules with named channels in rooms.
 * Each test then adds records to the project and compares the exact preview strings, including
 * their CRLF line breaks.
 */
#include <gtest/gtest.h>

#include "texts/preview.h"
#include "texts_fixture.h"

namespace vendolar {
namespace {

using testing::EnglishState;

class Previews : public ::testing::Test {
 protected:
  void SetUp() override {
    // The position argument sets the range of relays: position 0 holds relays 1 to 8 and position
    // 1 starts at relay 9.
    auto& relays0 = s.Module(1, 111, 0);
    auto& relays1 = s.Module(2, 111, 1);
    auto& dimmers = s.Module(3, 131, 0);
    auto& motors = s.Module(4, 201, 0);
    // The fourth argument picks the room (3 is Kitchen, 5 is Hall); a room of 0 shows as "»". The
    // last argument selects the category text, going by the expected previews.
    EnglishState::Channel(relays0, 4, "Kitchen light", 3, 2);   // relay 5
    auto& r8 = EnglishState::Channel(relays0, 7, "Porch", 0, 1);  // relay 8
    r8.Power = 60;
    auto& r9 = EnglishState::Channel(relays1, 0, "Pump", 0, 1);   // relay 9
    r9.Power = 1500;
    auto& hall = EnglishState::Channel(dimmers, 2, "Hall spots", 5, 2);  // dimmer 3
    // A DimTime of 5 is shown as 2.5 s, with the decimal mark taken from the separator argument.
    hall.DimTime = 5;
    hall.Power = 300;
    auto& blind = EnglishState::Channel(motors, 1, "Blind", 0, 6);  // motor output 2
    blind.Power = 0;
    s.Room(3, "Kitchen");
    s.Room(5, "Hall");
  }
  std::string Preview(int type, long n, const char* sep = ".") {
    return GetFunctionPreview(s.state.project, s.state.codes, s.texts, type, n, sep);
  }
  EnglishState s;
};

TEST_F(Previews, OutputsShowTheirOwnChannelsValues) {
  const struct {
    int type;
    long n;
    const char* sep;
    const char* text;
  } cases[] = {
      {2, 3, ".", "DIM  03 Hall - Light - Hall spots 2.5 s 300 VA Light"},
      {2, 3, ",", "DIM  03 Hall - Light - Hall spots 2,5 s 300 VA Light"},
      {1, 8, ".", "REL  08 » Device - Porch 60 VA Device"},
      {1, 9, ".", "REL  09 » Device - Pump 1500 VA Device"},
      {103, 2, ".", "MOT  02 » Motor - Blind 0 VA Motor"},
      {1, 17, ".", ""},  // no module: no text at all
      {2, 4, ".", "DIM  04 » » 0.0 s 0 VA Not visible"},
  };
  // A channel without a name or room still gets a preview, as dimmer 4 shows, but a number without
  // any module gives an empty string.
  for (const auto& c : cases) EXPECT_EQ(Preview(c.type, c.n, c.sep), c.text) << c.type << "/" << c.n;
}

TEST_F(Previews, TargetsOfTimedFunctionsMotorsAndTransparentFunctions) {
  Project& p = s.project;
  // The fields are target type 1, target number 5, level 255 (shown as On) and 120 seconds.
  p.TimedFunctions[4] = {1, 5, 255, 120, {}};
  p.TransparentFunctions[2].Param1 = 2;
  p.TransparentFunctions[2].Param2 = 3;
  p.Motors[1].RelayNumber = 255;
  p.Motors[1].MotorNumber = 9;
  p.Motors[1].Time = 30;
  EXPECT_EQ(Preview(5, 4), "On 120 Sec REL  05 Kitchen - Light - Kitchen light");
  EXPECT_EQ(Preview(12, 4), "On 120 Sec REL  05 Kitchen - Light - Kitchen light");
  // The two parameters of a transparent function are read as the target's type and number.
  EXPECT_EQ(Preview(11, 2), "DIM  03 Hall - Light - Hall spots");
  // Relay 255 has no module, so its line shows only the placeholders. The second line is the motor
  // target with its run time.
  EXPECT_EQ(Preview(6, 1), "REL 255 » »\r\n30 Sec REL  09 » Device - Pump");
  EXPECT_EQ(Preview(55, 88), "");
  EXPECT_EQ(Preview(5, 70), "");
}

TEST_F(Previews, MoodsListOneLinePerMember) {
  Project& p = s.project;
  // Members are {type, number, level}: level 255 prints as On, and 127 prints as 50 %.
  p.LocalMoods[2].Members[0] = {1, 5, 255};
  p.LocalMoods[2].Members[2] = {2, 3, 127};
  EXPECT_EQ(Preview(8, 2),
            "On REL  05 Kitchen - Light - Kitchen light\r\n"
            "50 % DIM  03 Hall - Light - Hall spots\r\n");
  // A mood without any members previews as an empty string.
  EXPECT_EQ(Preview(8, 3), "");

  p.TimedLocalMoods[1].Members[3] = {1, 8, 0, 45};
  EXPECT_EQ(Preview(9, 1), "Off 45 Sec REL  08 » Device - Porch\r\n");

  GeneralMoodRec& g = p.GeneralMoods[0];
  g.RelayLevels.fill(3);
  g.DimmerLevels.fill(3);
  // Levels of 3 are left out. The relay part and the dimmer part each end in an empty line, even
  // when nothing else is shown.
  EXPECT_EQ(Preview(10, 0), "\r\n\r\n");
  EXPECT_EQ(Preview(10, 20), "\r\n\r\n");  // no such mood: only the empty lines
  // Each level array is indexed by the output number itself, so RelayLevels[5] is relay 5. A level
  // of 0 prints Off.
  g.RelayLevels[9] = 0;
  g.RelayLevels[5] = 255;
  g.DimmerLevels[3] = 3;
  g.DimmerLevels[120] = 255;  // no module: a line without a name
  g.Members[4] = {1, 8, 255};
  g.Members[5] = {1, 9, 255};  // only members 0 to 4 are shown
  EXPECT_EQ(Preview(10, 0),
            "On REL  05 Kitchen - Light - Kitchen light\r\n"
            "Off REL  09 » Device - Pump\r\n"
            "\r\n"
            "100 % DIM 120 » »\r\n"
            "\r\n"
            "On REL  08 » Device - Porch\r\n");
  // Relays above the limit of the system type are not shown.
  p.MaxRelays = 8;
  EXPECT_EQ(Preview(10, 0).find("Pump"), std::string::npos);
}

TEST_F(Previews, FanMessageAndTheTwoFunctionLayouts) {
  Project& p = s.project;
  FanRec& fan = p.FanFunctions[1];
  // The first line is the fan relay 9 with level On, the second is the light relay 5 with 600
  // seconds, and mode 1 picks the setting text.
  fan = {1, 9, 255, 5, 600, {}, 1};
  EXPECT_EQ(Preview(7, 1),
            "On REL  09 » Device - Pump\r\n"
            "600 Sec REL  05 Kitchen - Light - Kitchen light\r\n"
            "Setting: Ventilator ON when switching light ON");
  fan.Mode = 2;  // no text of its own: not the text that follows 949
  EXPECT_EQ(Preview(7, 1),
            "On REL  09 » Device - Pump\r\n"
            "600 Sec REL  05 Kitchen - Light - Kitchen light\r\n"
            "Setting: ");
  EXPECT_TRUE(s.ui.boxes.empty());

  MessageRec& m = p.Messages[0];
  EnglishState::Name(m.Line1, "Door open");
  EnglishState::Name(m.Line2, "Garage");
  m.Beeps = 3;
  // Interface 0 gives the alarm heading, and both lines are padded to 16 characters.
  EXPECT_EQ(Preview(54, 0),
            "Alarm (on all LCD interfaces)\r\n"
            "Door open       \r\n"
            "Garage          \r\n"
            "Number of beeps: 3");
  m.Interface = 12;
  EXPECT_EQ(Preview(54, 0).substr(0, 26), "Message on interface 12 \r\n");

  IfThenElseRec& ite = p.IfThenElseFunctions[3];
  ite.IfType = 1;
  ite.IfNumber = 9;
  ite.ThenType = 2;
  ite.ThenNumber = 3;
  EXPECT_EQ(Preview(4, 3),
            "If condition (true): \r\n"
            "  REL  09 » Device - Pump\r\n"
            "'THEN: \r\n"
            "  DIM  03 Hall - Light - Hall spots\r\n"
            "'ELSE: \r\n"
            "  None\r\n");

  ProcessFunctionRec& pr = p.ProcessFunctions[9];
  pr.Effect = 2;
  pr.MonitorType = 1;
  pr.MonitorNumber = 8;
  // Action type 18 has no preview of its own, so it is printed as its raw type and number.
  pr.ActionType = 18;
  pr.ActionNumber = 3;
  const std::string tail =
      "Function to be monitored: \r\n"
      "  REL  08 » Device - Porch\r\n"
      "Function to be executed: \r\n"
      "  Function: 18 3\r\n";
  EXPECT_EQ(Preview(3, 9), "Effect after activation: \r\n  ON if TRUE & OFF if FALSE (all edges)\r\n" + tail);
  pr.Effect = 3;  // not a documented effect: no text instead of text 82
  EXPECT_EQ(Preview(3, 9), "Effect after activation: \r\n  \r\n" + tail);
  EXPECT_TRUE(s.ui.boxes.empty());
}

TEST_F(Previews, TypesWithoutAPreviewGiveNothing) {
  EnglishState::Name(s.project.Outputs[7].Name, "Spare");
  // Type 0 shows the output's index and name. Index 252 gives nothing, and neither do the other
  // listed types.
  EXPECT_EQ(Preview(0, 7), "07  NO  Spare");
  EXPECT_EQ(Preview(0, 252), "");
  for (int type : {14, 15, 51, 52, 53, 20, 66, 200}) EXPECT_EQ(Preview(type, 1), "") << type;
}

}  // namespace
}  // namespace vendolar
