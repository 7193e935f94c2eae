/*
 * Builds a small demo installation as an NbtFile, starting from an empty version-67 file and
 * setting each field by list name, entry index and field path. The local helpers write repeated
 * sub-records under indexed paths such as "Channels[2].Name", for module channels, mood members
 * and interface inputs. Output modules 0 to 2 hold the relay, dimmer and motor outputs. The
 * function lists are filled from entry 1, and the system, modem and settings-byte records at entry
 * 0. Function numbers in moods, timed functions and inputs refer back to the order of these
 * channels, so reordering a channel changes what they point at.
 */
#include "demo_project.h"

#include <string>

namespace vendolar::testing {
namespace {

// Output kinds (OutputKindName): a light, a motor (blinds), a mood.
constexpr int kLight = 2;
constexpr int kMotor = 6;
constexpr int kMood = 7;

// One output channel. room indexes the Rooms list (1 to 7 here), and kind is an output kind as
// above.
struct Channel {
  const char* name;
  int room;
  int kind;
  int power;
};

// Writes a module's name, type and address, then one Channels[k] record per channel, counting k
// from 0. Every channel of the module gets the same dimTime, which is 0 unless given.
void Module(NbtFile& f, int index, const char* name, int type, int address, std::initializer_list<Channel> channels,
            int dimTime = 0) {
  f.SetText("OutputModules", index, "Name", name);
  f.SetU8("OutputModules", index, "Type", static_cast<std::uint8_t>(type));
  f.SetU8("OutputModules", index, "Address", static_cast<std::uint8_t>(address));
  int k = 0;
  for (const Channel& c : channels) {
    const std::string at = "Channels[" + std::to_string(k++) + "]";
    f.SetText("OutputModules", index, at + ".Name", c.name);
    f.SetU8("OutputModules", index, at + ".Room", static_cast<std::uint8_t>(c.room));
    f.SetU8("OutputModules", index, at + ".Kind", static_cast<std::uint8_t>(c.kind));
    f.SetI16("OutputModules", index, at + ".Power", static_cast<std::int16_t>(c.power));
    f.SetU8("OutputModules", index, at + ".DimTime", static_cast<std::uint8_t>(dimTime));
  }
}

// A mood member: function type, function number and raw level, 0 to 255.
struct Member {
  int type, number, level;
};

// Writes Members[k] records of the given list entry, counting k from 0 in the order given.
void Members(NbtFile& f, const char* list, int index, std::initializer_list<Member> members) {
  int k = 0;
  for (const Member& m : members) {
    const std::string at = "Members[" + std::to_string(k++) + "]";
    f.SetU8(list, index, at + ".FunctionType", static_cast<std::uint8_t>(m.type));
    f.SetU8(list, index, at + ".FunctionNumber", static_cast<std::uint8_t>(m.number));
    f.SetU8(list, index, at + ".Level", static_cast<std::uint8_t>(m.level));
  }
}

// The short type is stored with bit 0x40 set, so type 10 becomes 0x4A.
void Input(NbtFile& f, int iface, int input, const char* name, int shortType, int shortNumber) {
  const std::string at = "Inputs[" + std::to_string(input) + "]";
  f.SetText("Interfaces", iface, at + ".Name", name);
  f.SetU8("Interfaces", iface, at + ".ShortType", static_cast<std::uint8_t>(shortType | 0x40));
  f.SetU8("Interfaces", iface, at + ".ShortNumber", static_cast<std::uint8_t>(shortNumber));
}

}  // namespace

NbtFile DemoProject() {
  NbtFile f(NbtVersion67(), 1, NbtFill::Empty);

  const char* rooms[] = {"None", "Kitchen", "Living", "Bedroom", "Garden", "Hall", "Bathroom", "Office"};
  // Room 0 is "None"; rooms 1 to 7 are the named rooms the channels refer to.
  for (int r = 0; r < 8; ++r) f.SetText("Rooms", r, "Name", rooms[r]);

  // Relay outputs 1-8 and dimmer outputs 1-4, all lights; motor outputs 1-2
  // drive the blinds.
  Module(f, 0, "Relay modules (1 - 8)", 111, 0,
         {{"Kitchen ceiling", 1, kLight, 120},
          {"Kitchen worktop", 1, kLight, 60},
          {"Living wall lights", 2, kLight, 80},
          {"Bedroom ceiling", 3, kLight, 100},
          {"Garden path", 4, kLight, 150},
          {"Hall ceiling", 5, kLight, 60},
          {"Bathroom mirror", 6, kLight, 40},
          {"Office desk", 7, kLight, 60}});
  // Four dimmer channels, all with dim time 4; their order fixes dimmer numbers 1 to 4 used below.
  Module(f, 1, "Dimmer modules (1 - 8)", 131, 0,
         {{"Living ceiling", 2, kLight, 300}, {"Bedroom bedside", 3, kLight, 60}, {"Kitchen table", 1, kLight, 120},
          {"Office ceiling", 7, kLight, 150}},
         4);
  // The two motor channels have power 0, and their order fixes motor numbers 1 and 2.
  Module(f, 2, "MOTOR interfaces (1 - 4)", 201, 0,
         {{"Living blinds", 2, kMotor, 0}, {"Bedroom blinds", 3, kMotor, 0}});

  // Every list is used from entry 1 on; entry 0 stays free, as in a project
  // of the configuration program.
  f.SetText("Motors", 1, "Name", "Living blinds");
  f.SetU8("Motors", 1, "RelayNumber", 255);
  // MotorNumber follows the order of the motor module's channels.
  f.SetU8("Motors", 1, "MotorNumber", 1);
  f.SetI16("Motors", 1, "Time", 30);
  f.SetText("Motors", 2, "Name", "Bedroom blinds");
  f.SetU8("Motors", 2, "RelayNumber", 255);
  f.SetU8("Motors", 2, "MotorNumber", 2);
  f.SetI16("Motors", 2, "Time", 25);

  // Moods, each in its room as a mood: raw levels, 255 on, 0 off, 127 half.
  f.SetText("LocalMoods", 1, "Name", "Dinner");
  f.SetU8("LocalMoods", 1, "Room", 1);
  f.SetU8("LocalMoods", 1, "OutputKind", kMood);
  // Function type 1 is a relay and 2 a dimmer (REL and DIM in the code tables): relay 1 at 255,
  // dimmer 3 (kitchen table) at 127, dimmer 1 (living ceiling) at 76.
  Members(f, "LocalMoods", 1, {{1, 1, 255}, {2, 3, 127}, {2, 1, 76}});
  f.SetText("LocalMoods", 2, "Name", "Movie night");
  f.SetU8("LocalMoods", 2, "Room", 2);
  f.SetU8("LocalMoods", 2, "OutputKind", kMood);
  // Type 6 is MTR: motor 1 (living blinds) at 0, alongside dimmer 1 at 25 and relay 3 at 0.
  Members(f, "LocalMoods", 2, {{2, 1, 25}, {1, 3, 0}, {6, 1, 0}});

  f.SetText("GeneralMoods", 1, "Name", "All off");
  f.SetText("GeneralMoods", 2, "Name", "Welcome home");
  // All 20 general moods first get level 3 on every relay (1 to 240) and dimmer (1 to 120). Moods
  // 1 and 2 then override only the outputs they use.
  for (int g = 0; g < 20; ++g) {
    for (int r = 1; r <= 240; ++r) f.SetU8("GeneralMoods", g, "RelayLevels[" + std::to_string(r) + "]", 3);
    for (int d = 1; d <= 120; ++d) f.SetU8("GeneralMoods", g, "DimmerLevels[" + std::to_string(d) + "]", 3);
  }
  // All off sets exactly the demo's outputs to 0: relays 1 to 8 and dimmers 1 to 4.
  for (int r = 1; r <= 8; ++r) f.SetU8("GeneralMoods", 1, "RelayLevels[" + std::to_string(r) + "]", 0);
  for (int d = 1; d <= 4; ++d) f.SetU8("GeneralMoods", 1, "DimmerLevels[" + std::to_string(d) + "]", 0);
  // Welcome home turns relay 6 (hall ceiling) on and sets dimmer 1 (living ceiling) to 178.
  f.SetU8("GeneralMoods", 2, "RelayLevels[6]", 255);
  f.SetU8("GeneralMoods", 2, "DimmerLevels[1]", 178);
  for (int g : {1, 2}) {  // operated from the hall
    f.SetU8("GeneralMoods", g, "Room", 5);
    f.SetU8("GeneralMoods", g, "OutputKind", kMood);
  }

  // The timed function lights the garden path (in the garden) for ten minutes.
  f.SetText("TimedFunctions", 1, "Name", "Garden path 10 minutes");
  // Function type 1, number 5 is relay 5, the garden path channel; 600 is ten minutes counted in
  // seconds.
  f.SetU8("TimedFunctions", 1, "FunctionType", 1);
  f.SetU8("TimedFunctions", 1, "FunctionNumber", 5);
  f.SetU8("TimedFunctions", 1, "Level", 255);
  f.SetI16("TimedFunctions", 1, "Time", 600);

  f.SetText("Flags", 1, "Name", "Holiday");
  f.SetU8("Flags", 1, "Param1", 0);

  f.SetText("Messages", 1, "Name", "Doorbell");
  f.SetText("Messages", 1, "Line1", "Someone at the");
  f.SetText("Messages", 1, "Line2", "front door");
  f.SetU8("Messages", 1, "Beeps", 3);

  // A push-button panel in the hall and a touch screen in the living room.
  f.SetText("Interfaces", 1, "Name", "Push buttons hall");
  f.SetU8("Interfaces", 1, "Type", 8);
  f.SetU8("Interfaces", 1, "Option1", 1);
  // Short type 1 is a relay (relay 6, the hall ceiling), 10 a general mood and 6 a motor.
  Input(f, 1, 0, "Hall light", 1, 6);
  Input(f, 1, 1, "Welcome home", 10, 2);
  Input(f, 1, 2, "All off", 10, 1);
  Input(f, 1, 3, "Blinds living", 6, 1);
  f.SetText("Interfaces", 2, "Name", "Touch screen living");
  f.SetU8("Interfaces", 2, "Type", 29);
  // Short type 8 is a local mood, so these inputs point at Dinner and Movie night.
  Input(f, 2, 0, "Dinner", 8, 1);
  Input(f, 2, 1, "Movie night", 8, 2);

  f.SetI32("SystemSettings", 0, "Baudrate", 9600);
  f.SetI32("SystemSettings", 0, "LanguageOffset", 0);
  f.SetU8("SystemSettings", 0, "Setting1", 25);
  f.SetU8("SystemSettings", 0, "Setting2", 1);
  // Flags 0 to 4 are set to 1; entries 5 and 6 stay 0.
  for (int d = 0; d < 5; ++d) f.SetU8("SystemSettings", 0, "WorkdayFlags[" + std::to_string(d) + "]", 1);
  f.SetU8("SystemSettings", 0, "Setting5", 3);
  f.SetU8("SystemSettings", 0, "Setting6", 90);
  f.SetU8("SystemSettings", 0, "Setting7", 5);
  f.SetU8("SystemSettings", 0, "Setting8", 5);
  f.SetU8("SystemSettings", 0, "Setting9", 5);
  f.SetU8("SystemSettings", 0, "Setting12", 255);
  f.SetText("ModemSettings", 0, "ModemInit", "ATZ0");
  f.SetU8("SettingsBytes", 0, "B3", 40);
  return f;
}

}  // namespace vendolar::testing
