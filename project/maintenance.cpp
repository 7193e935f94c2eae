/*
 * Resets, sizes and tidies a project's fixed-size record lists in place. NewProject blanks every
 * list and writes default settings. SetSystemLimits copies one of three limit tables into the
 * project, then reseeds the built-in modules and clears unreferenced sensors and audio zones.
 * AddModule fills an output, output-module or interface record chosen by kind, and the look-ups
 * map module types to groups and find modules by output number or free slots by name. A record
 * counts as free when its name equals the project's EmptyName (rooms: blank after trimming), and
 * most scans stop at the project's Max* limit clamped to the list size, so the limits must be in
 * place before those look-ups give meaningful results.
 */
#include "project/maintenance.h"

#include <algorithm>
#include <string>

#include "platform/cp1252.h"
#include "platform/text_util.h"
#include "project/function_types.h"
#include "project/list_access.h"

namespace vendolar {
namespace {

// A text of the string table as record bytes.
std::string RecordText(const Texts& texts, std::int32_t id) {
  // LoadText yields UTF-8 while record fields hold CP1252 bytes, so every table text written into
  // a record passes through this conversion.
  return Utf8ToCp1252(texts.LoadText(id));
}

// A slot is free only when its name equals the project's EmptyName byte for byte; the
// static_assert restricts this to the 50-byte name fields that EmptyName is compared with.
template <std::size_t N>
bool IsFree(const Project& project, const FixedText<N>& name) {
  static_assert(N == 50);
  return name == project.EmptyName;
}

// Rooms use a different test: a name of only blanks also counts as free, with no comparison to
// EmptyName.
bool RoomIsFree(const RoomRec& room) { return TrimBlanks(room.Name.View()).empty(); }

// Number of entries in use of a list bounded by a limit, never past the list.
std::size_t Bounded(long limit, std::size_t listSize) {
  // A zero or negative limit means no entries, which also keeps the cast to size_t from turning a
  // negative value into a huge count. Example: limit 99 on a list of 65 gives 65; limit -1 gives
  // 0.
  if (limit <= 0) return 0;
  return std::min(static_cast<std::size_t>(limit), listSize);
}

// One capacity per Project field, in the order ApplyLimits copies them. The tables below are
// positional, so a new field must be added at the same place in each table and in ApplyLimits.
struct Limits {
  std::int16_t interfaces, relays, dimmers, sensors, audioZones, outputModules, relayBusSplit,
      dimmerChannels, timedFunctions, flags, ifThenElse, conditions, motors, clockLines, localMoods;
};

constexpr Limits kLimitsType0{99, 240, 120, 36, 32, 65, 144, 120, 70, 40, 40, 30, 88, 100, 125};
constexpr Limits kLimitsType1{40, 120, 40, 24, 16, 25, 72, 40, 40, 30, 30, 25, 56, 100, 100};
constexpr Limits kLimitsType3{25, 96, 16, 18, 10, 20, 40, 16, 30, 20, 20, 20, 32, 50, 100};

void ApplyLimits(Project& p, const Limits& l) {
  p.MaxInterfaces = l.interfaces;
  p.MaxRelays = l.relays;
  p.MaxDimmers = l.dimmers;
  p.MaxSensors = l.sensors;
  p.MaxAudioZones = l.audioZones;
  p.MaxOutputModules = l.outputModules;
  p.RelayBusSplit = l.relayBusSplit;
  p.MaxDimmerChannels = l.dimmerChannels;
  p.MaxTimedFunctions = l.timedFunctions;
  p.MaxFlags = l.flags;
  p.MaxIfThenElse = l.ifThenElse;
  p.MaxConditions = l.conditions;
  p.MaxMotors = l.motors;
  p.MaxClockLines = l.clockLines;
  p.MaxLocalMoods = l.localMoods;
}

// Zeros both press functions, including the flag bits in the top two bits of ShortType, unlike
// DropShortPress.
void ResetInput(InputRec& in) {
  in.ShortType = in.ShortNumber = in.LongType = in.LongNumber = 0;
  in.Name.Assign("");
  in.Label1.Assign("");
  in.Label2.Assign("");
}

// The short-press function of an input is dropped; its flag bits stay.
void DropShortPress(InputRec& in) {
  // Mask 0xC0 keeps bits 6 and 7 (the flags SetInterfaceDefaults sets) and clears the six
  // function-type bits; e.g. 0xDE (flags 0xC0, type 30) becomes 0xC0.
  in.ShortType &= 0xC0;
  in.ShortNumber = 0;
}

// Function-type value held in the low six bits of ShortType and LongType; SetInterfaceDefaults
// writes it into inputs and drops existing short presses that carry it.
constexpr std::uint8_t kFunctionTypeLcd = 30;

int AddOutputModule(Project& p, const Texts& texts, int kind, std::size_t index, std::string name, int type,
                    bool isNew) {
  OutputModuleRec& mod = p.OutputModules[index];
  int group = 0, perAddress = 8, kindText = 0;
  switch (kind) {
    case kKindRelayModule: group = kGroupRelay; kindText = 61; break;
    case kKindDimmerModule:
      // A dimmer module with no type given gets type 131, which OutputModuleGroup maps to the
      // dimmer group.
      if (type == 0) type = 131;
      group = kGroupDimmer;
      kindText = 62;
      break;
    default: group = kGroupMotor; perAddress = 4; kindText = 1066; break;
  }
  if (!isNew) {
    mod.Name.Assign(name);
    mod.Type = static_cast<std::uint8_t>(type);
    return type;
  }
  int address = 0;
  const std::size_t modules = Bounded(p.MaxOutputModules, p.OutputModules.size());
  // If every address 0..255 is taken, address stays 0.
  for (int a = 0; a <= 255; ++a) {
    bool taken = false;
    for (std::size_t m = 0; m < modules && !taken; ++m)
      taken = OutputModuleGroup(p.OutputModules[m].Type) == group && p.OutputModules[m].Address == a;
    if (!taken) {
      address = a;
      break;
    }
  }
  mod.Address = static_cast<std::uint8_t>(address);
  // The name is cut to 40 bytes before the range suffix is appended, so the suffix is never
  // truncated here.
  if (name.size() > 40) name.resize(40);
  std::string base = TrimBlanks(name).empty() ? RecordText(texts, kindText) : name;
  // Outputs are numbered from 1: base "Relays" at address 2 with 8 per address gives first 17,
  // last 24 and the name "Relays (17 - 24)".
  const int first = perAddress * address + 1;
  const int last = perAddress * address + perAddress;
  mod.Name.Assign(base + " (" + std::to_string(first) + " - " + std::to_string(last) + ")");
  if (kind == kKindRelayModule && type == 0)
    type = address >= static_cast<double>(p.RelayBusSplit) / 8.0 ? 151 : 111;
  // A new motor module is stored as type 201 whatever type was passed in.
  if (kind == kKindMotorModule) type = 201;
  mod.Type = static_cast<std::uint8_t>(type);
  return type;
}

int AddInterface(const Texts& texts, int kind, std::size_t index, const std::string& name, int type, bool isNew,
                 InterfaceRec& iface) {
  // Type 0 means choose a default by kind: kind 23 gives 9, kind 24 gives 15, and kinds 21 and 22
  // give 8.
  if (type == 0) type = kind == 23 ? 9 : kind == 24 ? 15 : 8;
  if (TrimBlanks(name).empty())
    iface.Name.Assign(RecordText(texts, 201) + " " + std::to_string(index));
  else
    iface.Name.Assign(name);
  iface.Type = static_cast<std::uint8_t>(type);
  // Defaults are applied after Type is stored and with the resolved type, so the input layout
  // follows any default chosen above.
  SetInterfaceDefaults(kind, iface, type, isNew);
  return type;
}

}  // namespace

// ---- Capacity limits -------------------------------------------------------

void SetSystemLimits(Project& p, const CodeTables& codes, const Texts& texts, int systemType) {
  // A type above 4 is recorded as 3 but matches no case, so the limits already in force stay.
  // Types 2 and 4 change neither SystemType nor the limits.
  if (systemType > 4) p.SystemType = 3;
  switch (systemType) {
    case 0: p.SystemType = 0; ApplyLimits(p, kLimitsType0); break;
    case 1: p.SystemType = 1; ApplyLimits(p, kLimitsType1); break;
    case 3: p.SystemType = 3; ApplyLimits(p, kLimitsType3); break;
    default: break;  // the limits in force stay
  }
  // Modules are reseeded first because SetDefaultModules clears entries above the new limits and
  // rewrites interface inputs. The reference cleanup then runs on those updated inputs.
  SetDefaultModules(p, codes, texts);
  CleanUnusedReferences(p);
}

// ---- New project and built-in modules --------------------------------------

void NewProject(Project& p, const ProjectSettings& settings, const Texts& texts) {
  // Every list is blanked through the same clear routines used elsewhere, so a new project looks
  // like one whose entries were all removed.
  for (std::size_t i = 0; i < p.Outputs.size(); ++i) ClearOutput(p, i);
  for (std::size_t i = 0; i < p.Interfaces.size(); ++i) ClearInterface(p, i);
  for (std::size_t i = 0; i < p.TransparentFunctions.size(); ++i) ClearTransparent(p, i);
  for (std::size_t i = 0; i < p.TimedFunctions.size(); ++i) ClearTimedFunction(p, i);
  for (std::size_t i = 0; i < p.FanFunctions.size(); ++i) ClearFan(p, i);
  for (std::size_t i = 0; i < p.Motors.size(); ++i) ClearMotor(p, i);
  for (std::size_t i = 0; i < p.LocalMoods.size(); ++i) ClearLocalMood(p, i);
  for (std::size_t i = 0; i < p.TimedLocalMoods.size(); ++i) ClearTimedLocalMood(p, i);
  for (std::size_t i = 0; i < p.GeneralMoods.size(); ++i) ClearGeneralMood(p, i);
  for (std::size_t i = 0; i < p.Sensors.size(); ++i) ClearSensor(p, i);
  for (std::size_t i = 0; i < p.AudioZones.size(); ++i) ClearAudioZone(p, i);

  SystemSettingsRec& s = p.SystemSettings;
  // Seven day flags, with the first five set.
  s.WorkdayFlags = {1, 1, 1, 1, 1, 0, 0};
  for (auto* t : {&s.Text1, &s.Text2, &s.Text3, &s.Text4, &s.Text5, &s.Text6}) t->Assign("");
  s.Baudrate = settings.IniBaudrate;
  s.LanguageOffset = settings.IniLanguage;
  s.Setting1 = 25;
  s.Setting2 = 1;
  s.Setting3 = 0;
  s.Setting4 = 0;
  s.Setting5 = 3;
  s.Setting6 = 90;
  s.Setting7 = s.Setting8 = s.Setting9 = 5;
  s.SettingArray1.fill(0);
  s.SettingArray2.fill(0);
  s.Setting10 = 0;
  s.Setting11 = 0;
  s.Setting12 = 255;

  ModemSettingsRec& m = p.ModemSettings;
  m.UseModem = 0;
  m.Extra = 0;
  m.ModemInit.Assign("ATZ0");
  m.PhoneNumber.Assign("");
  m.CallBack.Assign("");

  for (std::size_t i = 0; i < p.Conditions.size(); ++i) ClearCondition(p, i);
  p.SettingsBytes = {0, 0, 0, 40};
  for (std::size_t i = 0; i < p.Messages.size(); ++i) ClearMessage(p, i);
  for (std::size_t i = 0; i < p.OutputModules.size(); ++i) ClearOutputModule(p, i);

  // The codes 3, 4, 15 and 101 must equal the kType constants RemoveItem switches on. A code that
  // matches no case shows one error box per index instead of clearing anything.
  UiServices& ui = texts.Ui();
  for (std::size_t i = 0; i < p.ProcessFunctions.size(); ++i) RemoveItem(p, ui, 3, i);
  for (std::size_t i = 0; i < p.IfThenElseFunctions.size(); ++i) RemoveItem(p, ui, 4, i);
  for (std::size_t i = 0; i < p.Flags.size(); ++i) RemoveItem(p, ui, 15, i);
  // The first five rooms are kept and renamed from table texts 1060 to 1064 rather than removed,
  // so Rooms must hold at least five entries.
  for (std::size_t i = 5; i < p.Rooms.size(); ++i) RemoveItem(p, ui, 101, i);
  for (std::size_t i = 0; i < 5; ++i)
    p.Rooms[i].Name.Assign(RecordText(texts, static_cast<std::int32_t>(1060 + i)));
}

// For system types 3 and 4, fixed interfaces go to slots 1, 2 and 5, and to slots 3 and 4 for type
// 3 only (they are cleared for type 4). Relay modules 101..103 go to output-module slots 0..2. For
// other types, interfaces whose names still match those built-in texts are renamed to generic ones
// without resetting their inputs.
void SetDefaultModules(Project& p, const CodeTables& codes, const Texts& texts) {
  // A slot is treated as new only while its name equals EmptyName. A named slot keeps its inputs
  // and only gets type defaults re-applied.
  auto isNew = [&](const FixedText<50>& name) { return name == p.EmptyName; };
  auto addInterface = [&](long index, const std::string& nameUtf8, int type, bool fresh) {
    // kKindTouchPanel must be one of the interface kinds 21 to 24 handled by AddModule, or these
    // calls leave the project unchanged.
    AddModule(p, texts, kKindTouchPanel, index, nameUtf8, type, fresh);
  };
  const int systemType = p.SystemType;
  if (systemType == 3 || systemType == 4) {
    addInterface(1, texts.LoadText(267), 17, isNew(p.Interfaces[1].Name));
    addInterface(2, texts.LoadText(268), 18, isNew(p.Interfaces[2].Name));
    if (systemType == 3) {
      addInterface(3, texts.LoadText(269), 19, isNew(p.Interfaces[3].Name));
      addInterface(4, texts.LoadText(270), 20, isNew(p.Interfaces[4].Name));
    } else {
      ClearInterface(p, 3);
      ClearInterface(p, 4);
    }
    addInterface(5, texts.LoadText(271), 21, isNew(p.Interfaces[5].Name));
    for (int m = 0; m < 3; ++m) {
      const bool fresh = isNew(p.OutputModules[m].Name);
      AddModule(p, texts, kKindRelayModule, m, codes.ModuleTypeNameAt(101 + m).value_or(""), 101 + m, fresh);
    }
  } else {
    for (int k = 1; k <= 4; ++k) {
      // Slots 1..4 whose trimmed name still equals table texts 267..270 are renamed to text 220
      // plus the slot number and given type 8.
      if (TrimBlanks(p.Interfaces[k].Name.View()) == TrimBlanks(RecordText(texts, 266 + k)))
        addInterface(k, texts.LoadText(220) + " " + std::to_string(k), 8, false);
    }
    // Slot 5 likewise reverts from text 271 to type 11, named from that type's table entry.
    if (TrimBlanks(p.Interfaces[5].Name.View()) == TrimBlanks(RecordText(texts, 271)))
      addInterface(5, codes.ModuleTypeNameAt(11).value_or(""), 11, false);
  }
  // Slot 0 holds type 1 on every system type but 4, where it is cleared.
  if (systemType != 4)
    addInterface(0, codes.ModuleTypeNameAt(1).value_or(""), 1, isNew(p.Interfaces[0].Name));
  else
    ClearInterface(p, 0);

  // Entries above the limits.
  auto from = [](long first) { return static_cast<std::size_t>(std::max(0L, first)); };
  // Interfaces keep indices 0..MaxInterfaces, one more than the other lists keep; e.g.
  // MaxInterfaces 25 clears from index 26, while MaxSensors 24 clears from index 24.
  for (std::size_t i = from(long{p.MaxInterfaces} + 1); i < p.Interfaces.size(); ++i) ClearInterface(p, i);
  for (std::size_t i = from(p.MaxSensors); i < p.Sensors.size(); ++i) ClearSensor(p, i);
  for (std::size_t i = from(p.MaxAudioZones); i < p.AudioZones.size(); ++i) ClearAudioZone(p, i);
  for (std::size_t i = from(p.MaxOutputModules); i < p.OutputModules.size(); ++i) ClearOutputModule(p, i);
}

// The name is converted to CP1252 first, then kind selects the list: 0-1 outputs, 2-4 output
// modules, 21-24 interfaces. A negative index, an index past its list or an unknown kind leaves
// the project untouched and returns the passed type. Otherwise the result is the type actually
// stored, which differs when a default was chosen.
int AddModule(Project& p, const Texts& texts, int kind, long index, std::string_view nameUtf8, int type,
              bool isNew) {
  const std::string name = Utf8ToCp1252(nameUtf8);
  if (index < 0) return type;
  const auto i = static_cast<std::size_t>(index);
  switch (kind) {
    case 0:
    case 1:
      if (i >= p.Outputs.size()) return type;
      // Outputs store no type; a blank name becomes table text 212 followed by the index.
      if (TrimBlanks(name).empty())
        p.Outputs[i].Name.Assign(RecordText(texts, 212) + " " + std::to_string(index));
      else
        p.Outputs[i].Name.Assign(name);
      return type;
    case 2:
    case 3:
    case 4:
      if (i >= p.OutputModules.size()) return type;
      return AddOutputModule(p, texts, kind, i, name, type, isNew);
    case 21:
    case 22:
    case 23:
    case 24:
      if (i >= p.Interfaces.size()) return type;
      return AddInterface(texts, kind, i, name, type, isNew, p.Interfaces[i]);
    default:
      return type;
  }
}

// The steps run in this order: option defaults by kind, input reset, fixed inputs for types 5 and
// 26, flag bits on every input, the type-25 override, then the absent-input mask. The order
// matters, because type 25 strips both flag bits after they are set and the absent mask runs last,
// overriding the blanket bit-6 set.
void SetInterfaceDefaults(int kind, InterfaceRec& iface, int type, bool isNew) {
  if (kind == 21 || kind == 22 || kind == 23) {
    if (isNew) {
      iface.Option1 = 1;
      iface.Option2 = 0;
    } else {
      // An existing interface keeps Option2 and its other Option1 bits; only bit 0 is forced on.
      iface.Option1 |= 1;
    }
    // Types 17 to 20 end with both options zero even for kinds 21 to 23, which also makes copyBit
    // false below.
    if (type >= 17 && type <= 20) iface.Option1 = iface.Option2 = 0;
  } else if (kind == 24) {
    iface.Option1 = iface.Option2 = 0;
  }

  for (InputRec& in : iface.Inputs) {
    if (isNew)
      ResetInput(in);
    else if ((in.ShortType & 0x3F) == kFunctionTypeLcd)
      DropShortPress(in);
  }
  // Types 5 and 26 fix inputs 3, 4 and 5 to kFunctionTypeLcd with numbers 2, 1 and 3 for both
  // presses.
  if (type == 5 || type == 26) {
    constexpr std::uint8_t numbers[] = {2, 1, 3};
    for (int k = 0; k < 3; ++k) {
      InputRec& in = iface.Inputs[3 + k];
      in.ShortType = kFunctionTypeLcd;
      in.ShortNumber = numbers[k];
      in.LongType = kFunctionTypeLcd;
      in.LongNumber = numbers[k];
    }
  }
  // Bit 7 of every ShortType mirrors Option1 bit 0, and bit 6 is set on all inputs; with Option1 =
  // 1, a ShortType of 30 becomes 0xDE.
  const bool copyBit = (iface.Option1 & 1) != 0;
  for (InputRec& in : iface.Inputs) {
    if (copyBit)
      in.ShortType |= 0x80;
    else
      in.ShortType &= 0x7F;
    in.ShortType |= 0x40;
  }
  // Type 25 puts kFunctionTypeLcd number 3 on input 0, then masks every input to its six function
  // bits, so no input of this type keeps bit 6 or bit 7.
  if (type == 25) {
    iface.Inputs[0].ShortType = kFunctionTypeLcd;
    iface.Inputs[0].ShortNumber = 3;
    for (InputRec& in : iface.Inputs) in.ShortType &= 0x3F;
  }
  // Inputs the interface type does not have.
  std::uint8_t absent = 0;  // bit j: input j is absent
  switch (type) {
    case 2: absent = 0b11010111; break;   // 0, 1, 2, 4, 6, 7
    case 4: absent = 0b00010111; break;   // 0, 1, 2, 4
    case 5:
    case 26: absent = 0b00000111; break;  // 0, 1, 2
    case 11: absent = 0b11110000; break;  // 4 to 7
    default: break;
  }
  // Only bit 6 is cleared, so an absent input keeps its function bits and bit 7.
  for (int j = 0; j < 8; ++j)
    if (absent & (1u << j)) iface.Inputs[j].ShortType &= static_cast<std::uint8_t>(~0x40);
}

// ---- Groups and module look-ups ---------------------------------------------

std::optional<int> OutputModuleGroup(std::uint8_t type) {
  // Types outside these lists, including 0 for a cleared module, have no group, so the group
  // comparisons in AddOutputModule and FindModule are false for them.
  switch (type) {
    case 101: case 102: case 103: case 111: case 112: case 113: case 114: case 151:
      return kGroupRelay;
    case 131: case 140:
      return kGroupDimmer;
    case 201:
      return kGroupMotor;
    default:
      return std::nullopt;
  }
}

// Unknown interface types, including 0 after ClearInterface, have no group.
std::optional<int> InterfaceGroup(const InterfaceRec& iface) {
  switch (iface.Type) {
    case 2: case 4: case 5: case 6: case 8: case 16: case 26:
      return kGroupTouchPanels;
    case 9: case 10: case 17: case 18: case 19: case 20:
      return kGroupInputs;
    case 1: case 11: case 12: case 13: case 14: case 15: case 21: case 22: case 23: case 24:
    case 25: case 27: case 28: case 29:
      return kGroupOtherInterfaces;
    default:
      return std::nullopt;
  }
}

// Side 1 looks in output modules and side 2 in interfaces, each returning no value for an
// out-of-range index. Any other side returns 255 whatever the index.
std::optional<int> GetModuleGroup(const Project& project, long index, int side) {
  if (side == 1) {
    if (index < 0 || static_cast<std::size_t>(index) >= project.OutputModules.size()) return std::nullopt;
    return OutputModuleGroup(project.OutputModules[static_cast<std::size_t>(index)].Type);
  }
  if (side == 2) {
    if (index < 0 || static_cast<std::size_t>(index) >= project.Interfaces.size()) return std::nullopt;
    return InterfaceGroup(project.Interfaces[static_cast<std::size_t>(index)]);
  }
  return 255;
}

namespace {
// Returns the first slot within the first MaxOutputModules entries with a nonzero type in the
// group and at the address, or -1.
int FindModule(const Project& p, int group, long address) {
  const std::size_t modules = Bounded(p.MaxOutputModules, p.OutputModules.size());
  for (std::size_t m = 0; m < modules; ++m) {
    const OutputModuleRec& mod = p.OutputModules[m];
    if (mod.Type != 0 && OutputModuleGroup(mod.Type) == group && mod.Address == address)
      return static_cast<int>(m);
  }
  return -1;
}
}  // namespace

// The division truncates toward zero, so output 0 looks for address 0.
int FindRelayModule(const Project& project, long n) { return FindModule(project, kGroupRelay, (n - 1) / 8); }
int FindDimmerModule(const Project& project, long n) { return FindModule(project, kGroupDimmer, (n - 1) / 8); }
// Motor modules cover 4 outputs per address, so motor output 9 looks for address 2 while relay
// output 9 looks for address 1.
int FindMotorModule(const Project& project, long n) { return FindModule(project, kGroupMotor, (n - 1) / 4); }

// ---- Clear routines ----------------------------------------------------------

void ClearOutput(Project& project, std::size_t index) {
  // Each clear routine does nothing when At yields null for the index.
  auto* r = At(project.Outputs, index);
  if (!r) return;
  r->Name.Assign("");
  r->Kind.Assign("");
  r->Extra = 0;
}

void ClearInterface(Project& project, std::size_t index) {
  auto* r = At(project.Interfaces, index);
  if (!r) return;
  r->Name.Assign("");
  // Type 0 leaves the slot with no group, so module and touchscreen look-ups pass over it.
  r->Type = r->Option1 = r->Option2 = 0;
  for (InputRec& in : r->Inputs) ResetInput(in);
}

void ClearTransparent(Project& project, std::size_t index) {
  auto* r = At(project.TransparentFunctions, index);
  if (!r) return;
  r->Name.Assign("");
  r->Param1 = r->Param2 = 0;
}

void ClearTimedFunction(Project& project, std::size_t index) {
  auto* r = At(project.TimedFunctions, index);
  if (!r) return;
  *r = TimedFunctionRec{};
}

void ClearFan(Project& project, std::size_t index) {
  auto* r = At(project.FanFunctions, index);
  if (!r) return;
  *r = FanRec{};
}

void ClearMotor(Project& project, std::size_t index) {
  auto* r = At(project.Motors, index);
  if (!r) return;
  r->RelayNumber = r->MotorNumber = 0;
  r->Time = 0;
  r->Name.Assign("");
}

void ClearLocalMood(Project& project, std::size_t index) {
  auto* r = At(project.LocalMoods, index);
  if (!r) return;
  r->Members.fill(MoodMemberRec{});
  r->Extra = 0;
  r->Name.Assign("");
}

void ClearTimedLocalMood(Project& project, std::size_t index) {
  auto* r = At(project.TimedLocalMoods, index);
  if (!r) return;
  r->Extra = 0;
  r->Members.fill(TimedMoodMemberRec{});
  r->Name.Assign("");
}

void ClearGeneralMood(Project& project, std::size_t index) {
  auto* r = At(project.GeneralMoods, index);
  if (!r) return;
  r->Name.Assign("");
  // Index 0 of both level arrays is left as it is and the rest are set to 3. Only the first five
  // members are reset, so Members must have at least five entries.
  std::fill(r->RelayLevels.begin() + 1, r->RelayLevels.end(), std::uint8_t{3});
  std::fill(r->DimmerLevels.begin() + 1, r->DimmerLevels.end(), std::uint8_t{3});
  std::fill(r->Members.begin(), r->Members.begin() + 5, MoodMemberRec{});
}

void ClearSensor(Project& project, std::size_t index) {
  auto* r = At(project.Sensors, index);
  if (!r) return;
  r->Kind = 0;
  // Only the first four data bytes are zeroed.
  std::fill(r->Data.begin(), r->Data.begin() + 4, std::uint8_t{0});
  r->Name.Assign("");
}

void ClearAudioZone(Project& project, std::size_t index) {
  auto* r = At(project.AudioZones, index);
  if (!r) return;
  *r = AudioZoneRec{};
}

void ClearCondition(Project& project, std::size_t index) {
  auto* r = At(project.Conditions, index);
  if (!r) return;
  r->Name.Assign("");
  // Only the first five bytes of each of the four data arrays are zeroed.
  for (auto* data : {&r->Data1, &r->Data2, &r->Data3, &r->Data4})
    std::fill(data->begin(), data->begin() + 5, std::uint8_t{0});
}

void ClearMessage(Project& project, std::size_t index) {
  auto* r = At(project.Messages, index);
  if (!r) return;
  r->Name.Assign("");
  r->Line1.Assign("");
  r->Line2.Assign("");
  r->Interface = 0;
}

void ClearOutputModule(Project& project, std::size_t index) {
  auto* r = At(project.OutputModules, index);
  if (!r) return;
  r->Name.Assign("");
  r->Type = r->Address = 0;
  for (ChannelRec& ch : r->Channels) {
    ch.Name.Assign("");
    ch.Kind = 0;
    ch.Power = 0;
    ch.DimTime = 0;
    ch.Room = 0;
  }
}

// Dispatches on function type to the matching clear routine. Relay and dimmer types do nothing,
// and an unknown type shows an error box instead of changing the project.
void RemoveItem(Project& project, UiServices& ui, int functionType, std::size_t index) {
  switch (functionType) {
    case kTypeNone: ClearOutput(project, index); return;
    case kTypeRelay:
    case kTypeDimmer: return;  // relay and dimmer outputs have no list
    case kTypeProcessFunction: {
      auto* r = At(project.ProcessFunctions, index);
      if (!r) return;
      *r = ProcessFunctionRec{};
      return;
    }
    case kTypeIfThenElse: {
      auto* r = At(project.IfThenElseFunctions, index);
      if (!r) return;
      *r = IfThenElseRec{};
      return;
    }
    case kTypeTimedFunction:
    case kTypeMotionDetector: ClearTimedFunction(project, index); return;
    case kTypeMotor: ClearMotor(project, index); return;
    case kTypeFan: ClearFan(project, index); return;
    case kTypeLocalMood: ClearLocalMood(project, index); return;
    case kTypeTimedLocalMood: ClearTimedLocalMood(project, index); return;
    case kTypeGeneralMood: ClearGeneralMood(project, index); return;
    case kTypeTransparent: ClearTransparent(project, index); return;
    case kTypeFlag: {
      auto* r = At(project.Flags, index);
      if (!r) return;
      r->Name.Assign("");
      return;
    }
    case kTypeMessage: ClearMessage(project, index); return;
    case kTypeCondition: ClearCondition(project, index); return;
    case kTypeRoom: {
      auto* r = At(project.Rooms, index);
      if (!r) return;
      r->Name.Assign("");
      r->AudioZone = 0;
      r->Sensors.fill(0);
      return;
    }
    default:
      ui.MsgBox("ERROR: Can not remove item!", MsgButtons::Ok, MsgIcon::None, 0, kAppTitle);
      return;
  }
}


// Scans each list up to its limit and returns the first free index, or -1. The limit is a fixed
// count (25, 10 or 20) for lists without a Max field and the project's Max field otherwise. Full
// lists and types without a list both give -1, and only WhenFull::ShowMessage turns that into a
// message box.
int FindFreeItem(const Project& p, const CodeTables& codes, const Texts& texts, int functionType,
                 WhenFull whenFull) {
  auto firstFree = [&](const auto& list, long limit) -> int {
    const std::size_t n = Bounded(limit, list.size());
    for (std::size_t i = 0; i < n; ++i)
      if (IsFree(p, list[i].Name)) return static_cast<int>(i);
    return -1;
  };
  int result = -1;
  switch (functionType) {
    case kTypeTransparent: result = firstFree(p.TransparentFunctions, 25); break;
    case kTypeMessage: result = firstFree(p.Messages, 10); break;
    case kTypeTimedFunction:
    case kTypeMotionDetector: result = firstFree(p.TimedFunctions, p.MaxTimedFunctions); break;
    case kTypeMotor: result = firstFree(p.Motors, p.MaxMotors); break;
    case kTypeFan: result = firstFree(p.FanFunctions, 10); break;
    case kTypeLocalMood: result = firstFree(p.LocalMoods, p.MaxLocalMoods); break;
    case kTypeTimedLocalMood: result = firstFree(p.TimedLocalMoods, 10); break;
    case kTypeGeneralMood: result = firstFree(p.GeneralMoods, 20); break;
    case kTypeAudioZone: result = firstFree(p.AudioZones, p.MaxAudioZones); break;
    case kTypeSensor: result = firstFree(p.Sensors, p.MaxSensors); break;
    case kTypeCondition: result = firstFree(p.Conditions, p.MaxConditions); break;
    case kTypeIfThenElse: result = firstFree(p.IfThenElseFunctions, p.MaxIfThenElse); break;
    case kTypeProcessFunction: result = firstFree(p.ProcessFunctions, 10); break;
    case kTypeFlag: result = firstFree(p.Flags, p.MaxFlags); break;
    case kTypeRoom:
      // Rooms are scanned over the whole list with no limit, using the blank-name test instead of
      // EmptyName.
      for (std::size_t i = 0; i < p.Rooms.size(); ++i)
        if (RoomIsFree(p.Rooms[i])) {
          result = static_cast<int>(i);
          break;
        }
      break;
    default: break;  // no list: nothing is free
  }
  if (result == -1 && whenFull == WhenFull::ShowMessage) {
    // A type with no name in the table (above 254) shows an empty name.
    const std::string text = texts.LoadText(910) + " " +
                             codes.FunctionTypeNameAt(functionType).value_or("") + " " +
                             texts.LoadText(911);
    texts.Ui().MsgBox(text, MsgButtons::Ok, MsgIcon::Critical, 0, kDuvantorTitle);
  }
  return result;
}

bool HasTouchscreenInterface(const Project& project) {
  // Slot 0 is skipped, and the scan covers 1..MaxInterfaces clamped to the last index, so an empty
  // list or a limit of 0 checks nothing.
  const long last = std::min<long>(project.MaxInterfaces, static_cast<long>(project.Interfaces.size()) - 1);
  for (long i = 1; i <= last; ++i) {
    const InterfaceRec& iface = project.Interfaces[static_cast<std::size_t>(i)];
    // Only named slots of interface type 29 count.
    if (iface.Name != project.EmptyName && iface.Type == 29) return true;
  }
  return false;
}

namespace {
// Short-press numbers are 1-based, so ShortNumber 1 marks index 0. A short press of the given type
// numbered 0 or above N is dropped, and every index no short press marks is cleared. Long presses
// are not scanned.
template <std::size_t N, typename ClearFn>
void CleanUnused(Project& project, std::uint8_t functionType, ClearFn clear) {
  std::array<bool, N> used{};
  for (InterfaceRec& iface : project.Interfaces)
    for (InputRec& in : iface.Inputs) {
      if ((in.ShortType & 0x3F) != functionType) continue;
      const int index = in.ShortNumber - 1;
      if (index < 0 || index >= static_cast<int>(N))
        DropShortPress(in);
      else
        used[static_cast<std::size_t>(index)] = true;
    }
  for (std::size_t i = 0; i < N; ++i)
    if (!used[i]) clear(project, i);
}
}  // namespace

// Clears every sensor and audio zone that no interface input's short press refers to.
void CleanUnusedReferences(Project& project) {
  CleanUnusedSensors(project);
  CleanUnusedAudioZones(project);
}

// Function type 20 marks sensor references. Entries up to kSensorCount are cleared by index,
// whatever MaxSensors is.
void CleanUnusedSensors(Project& project) { CleanUnused<kSensorCount>(project, 20, ClearSensor); }

// Function type 31 marks audio-zone references, checked up to kAudioZoneCount.
void CleanUnusedAudioZones(Project& project) { CleanUnused<kAudioZoneCount>(project, 31, ClearAudioZone); }

}  // namespace vendolar
