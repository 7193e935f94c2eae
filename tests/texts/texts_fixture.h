/*
 * Builds an in-memory English project state for the function-text tests. EnglishWords supplies a
 * fixed map of numbered words. EnglishState puts that map into a string table, joins it with a
 * fake UI and a Texts object that reads the project's language offset, then sets the record limits
 * and fills the code tables when it is built. Module, Channel and Room write names straight into
 * project records, and each name passes through Name, which converts it from UTF-8 to
 * Windows-1252. Members are built in the order they are declared, so texts can use state, table
 * and ui, which come before it.
 */
#pragma once
// An English project state for the function-text tests: the code tables and
// the string table hold the English texts that the tests need, the limits
// are those of the largest system type, and helpers place modules and names
// straight into the records.
#include <map>
#include <string>

#include "platform/cp1252.h"
#include "platform/string_table.h"
#include "project/levels.h"
#include "shell/app_state.h"
#include "platform/texts.h"
#include "support/fake_ui.h"

namespace vendolar::testing {

inline const std::map<std::int32_t, std::string>& EnglishWords() {
  // A function-local static is built once, on the first call, and lives for the whole run, so the
  // returned reference stays valid for every fixture that uses it. Numbers 402/404 and 403/405
  // deliberately carry the same words.
  static const std::map<std::int32_t, std::string> words{
      {32, "New"},
      {79, "Continuous monitoring (ON and OFF)"},
      {80, "Continuous ON if TRUE"},
      {81, "ON if TRUE & OFF if FALSE (all edges)"},
      {82, "unrelated text 82"},
      {83, "Number of beeps"},
      {87, "'THEN"},
      {88, "'ELSE"},
      {89, "If condition (true)"},
      {91, "Function to be monitored"},
      {92, "Function to be executed"},
      {93, "Effect after activation"},
      {207, "None"},
      {210, "Relays"},
      {211, "Dimmers"},
      {301, "UP"},
      {302, "DOWN"},
      {303, "MENU"},
      {401, "Uncoupled"},
      {402, "On"},
      {403, "Off"},
      {404, "On"},
      {405, "Off"},
      {802, "Alarm (on all LCD interfaces)"},
      {803, "Message on interface"},
      {948, "Ventilator ON when switching light OFF"},
      {949, "Ventilator ON when switching light ON"},
      {950, "unrelated text 950"},
      {960, "Setting"},
      {1044, "Up"},
      {1045, "Down"},
  };
  return words;
}

// Each test builds its own instance, so table entries and language offsets set by one test do not
// reach another.
struct EnglishState {
  AppState state;
  MapStringTable table{EnglishWords()};
  FakeUi ui;
  // The tests change LanguageOffset after construction and expect the new word block to be read,
  // so they rely on Texts seeing this field live.
  Texts texts{table, state.project.SystemSettings.LanguageOffset, ui};
  // Declared after state, so the reference binds to an object that already exists.
  Project& project = state.project;

  EnglishState() {
    InitLevelTable(project);
    Project& p = project;
    p.MaxInterfaces = 99;
    p.MaxRelays = 240;
    p.MaxDimmers = 120;
    p.MaxSensors = 36;
    p.MaxAudioZones = 32;
    p.MaxOutputModules = 65;
    p.MaxTimedFunctions = 70;
    p.MaxFlags = 40;
    p.MaxIfThenElse = 40;
    p.MaxConditions = 30;
    p.MaxMotors = 88;
    p.MaxClockLines = 100;
    p.MaxLocalMoods = 125;
    FillCodes(state.codes);
  }

  // Each entry gives a function type its short code and its display name. Types left out of the
  // list, such as 13, 17 or 27, are never assigned. Several types share one code (TMP, AUD), and
  // types 28 and 67 have an empty code.
  static void FillCodes(CodeTables& c) {
    const struct {
      int type;
      const char* code;
      const char* name;
    } types[] = {
        {0, "NO", "None"},         {1, "REL", "Switch"},
        {2, "DIM", "Dimming"},     {3, "PRS", "Process functions"},
        {4, "IFE", "If-Then-Else functions"},
        {5, "TMD", "Timed function"},
        {6, "MTR", "Motor Start/Stop"},
        {7, "FAN", "Fan function"},
        {8, "LMD", "Local mood"},  {9, "TLM", "Timed local mood"},
        {10, "GMD", "General mood"},
        {11, "TRA", "Transparent"},
        {12, "MOD", "Motion detector"},
        {14, "REG", "Clock functions"},
        {15, "FLG", "Flags"},      {16, "DUD", "Continuous dimming "},
        {18, "DUP", "Dim up"},     {19, "DDO", "Dim down"},
        {20, "SEN", "Sensor"},     {21, "TMP", "Up"},
        {22, "TMP", "Down"},       {23, "TMP", "Switch"},
        {24, "TMP", "Frost protection"},
        {25, "TMP", "Night"},      {26, "TMP", "Day"},
        {28, "", "Sensor levels"}, {30, "LCD", "LCD function"},
        {31, "AZN", "Audio Zone"}, {32, "AUD", "Volume Up"},
        {33, "AUD", "Volume Down"},
        {34, "AUD", "Power On/Off"},
        {35, "AUD", "AUX (Extra)"},
        {36, "AUD", "On"},         {37, "AUD", "Off"},
        {38, "AUD", "Tuner"},      {39, "AUD", "CD"},
        {40, "AUD", "Tape"},       {41, "AUD", "Video"},
        {42, "AUD", "Aux"},        {43, "AUD", "VIDEO (Extra)"},
        {44, "AUD", "Button"},     {45, "AUD", "ON (Extra)"},
        {46, "AUD", "OFF (Extra)"},
        {47, "AUD", "FM (Extra)"}, {48, "AUD", "CD (Extra)"},
        {49, "AUD", "TAPE (Extra)"},
        {51, "BZR", "TP zoemer"},  {52, "KEY", "Button simulation"},
        {53, "SER", "Service"},    {54, "MSG", "Messages and Alarmen"},
        {55, "U/D", "Motor UP/DOWN"},
        {60, "CON", "Condition"},  {61, "SEC", "Security zone"},
        {65, "TMP", "Sensor functions"},
        {66, "AUD", "Audio"},      {67, "", "Option"},
        {101, "RM ", "Room (for PELLON)"},
        {102, "LD ", "Icon"},      {103, "MOT", "MOTOR Output"},
    };
    for (const auto& t : types) {
      // Indexed by type number, not by position in the list, so the gaps in numbering are kept.
      c.FunctionTypeCode[t.type] = t.code;
      c.FunctionTypeName[t.type] = t.name;
    }
    const char* kinds[] = {"Not visible", "Device", "Light", "Heating/Cooling", "Motor-power",
                           "Motor-direction", "Motor", "Mood", "Control"};
    // The count of 9 must match the size of kinds.
    for (int k = 0; k < 9; ++k) c.OutputKindName[k] = kinds[k];
    const char* regimes[] = {"Regime: Automatic Workday/Weekend", "Regime: Workday", "Regime: Weekendday",
                             "Regime: Presence simulation", "Regime: None", "Custom Clock Table On/Off"};
    // The count of 6 must match the size of regimes.
    for (int k = 0; k < 6; ++k) c.RegimeName[k] = regimes[k];
    c.NoActionName[0] = "No-Action Reset Timer";
    c.NoActionName[1] = "No-Action Control ON/OFF";
    // Only these module type numbers get a code; every other one stays as CodeTables left it.
    c.ModuleTypeCode[29] = "PLN";
    c.ModuleTypeCode[5] = "LCD";
    c.ModuleTypeCode[111] = "RNO";
    c.ModuleTypeCode[131] = "DIM";
    c.ModuleTypeCode[201] = "MOB";
  }

  // Stores display text into a record field as Windows-1252.
  template <std::size_t N>
  static void Name(FixedText<N>& field, const std::string& utf8) {
    // Display names are stored as Windows-1252 bytes, so accented UTF-8 test text has to be
    // converted before it is assigned.
    field.Assign(Utf8ToCp1252(utf8));
  }

  // Output module `index` of the given type serving the outputs of `address`.
  OutputModuleRec& Module(std::size_t index, std::uint8_t type, std::uint8_t address) {
    OutputModuleRec& m = project.OutputModules[index];
    m.Type = type;
    m.Address = address;
    // For example, index 3 gets the name "Module 3", so tests can tell modules apart by name.
    Name(m.Name, "Module " + std::to_string(index));
    return m;
  }

  // A named channel with room and kind.
  static ChannelRec& Channel(OutputModuleRec& m, std::size_t c, const std::string& name, std::uint8_t room = 0,
                             std::uint8_t kind = 0) {
    // Static because it only touches the given module. Room and kind default to 0 when the test
    // does not care about them.
    ChannelRec& ch = m.Channels[c];
    Name(ch.Name, name);
    ch.Room = room;
    ch.Kind = kind;
    return ch;
  }

  // Writes only the room's name, through the same Windows-1252 conversion.
  void Room(std::size_t index, const std::string& name) { Name(project.Rooms[index].Name, name); }
};

}  // namespace vendolar::testing
