/*
 * Builds an empty project, installs the built-in interfaces and output modules of the system type,
 * and defines single modules. NewProject empties each list through the Clear routines and
 * RemoveItem, then writes fixed defaults into the system and modem settings. SetDefaultModules
 * goes through AddModule, which converts the name to Windows-1252 and hands it to AddOutputModule
 * or AddInterface. AddInterface ends in SetInterfaceDefaults, which sets the option bytes and
 * input flags.
 */
#include "project/new_project.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>

#include "platform/cp1252.h"
#include "platform/text_ids.h"
#include "platform/text_util.h"
#include "project/function_types.h"
#include "project/list_access.h"
#include "project/list_entries.h"
#include "project/module_groups.h"

namespace vendolar {
namespace {

// A text of the string table as record bytes.
std::string RecordText(const Texts& texts, std::int32_t id) {
  return Utf8ToCp1252(texts.LoadText(id));
}

// A module that is not new takes only name and type. A new one also gets the lowest address from 0
// to 255 not used by a module of its own group, or 0 when all are used. A dimmer of type 0 becomes
// 131 on either path, but a relay's default type is chosen only when the module is new.
int AddOutputModule(Project& p, const Texts& texts, int kind, std::size_t index, std::string name, int type,
                    bool isNew) {
  OutputModuleRec& mod = p.OutputModules[index];
  int group = 0, perAddress = 8, kindText = 0;
  switch (kind) {
    case kKindRelayModule: group = kGroupRelay; kindText = kTextRelayModules; break;
    case kKindDimmerModule:
      if (type == 0) type = 131;
      group = kGroupDimmer;
      kindText = kTextDimmerModules;
      break;
    default: group = kGroupMotor; perAddress = 4; kindText = kTextMotorInterfaces; break;
  }
  if (!isNew) {
    mod.Name.Assign(name);
    mod.Type = static_cast<std::uint8_t>(type);
    return type;
  }
  int address = 0;
  const std::size_t modules = Bounded(p.MaxOutputModules, p.OutputModules.size());
  // The slot being defined is scanned too, so an address it already holds counts as taken.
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
  // The name is cut to 40 bytes before the range is appended; e.g. "Hall" at relay address 2
  // becomes "Hall (17 - 24)", from 8 * 2 + 1 and 8 * 2 + 8.
  if (name.size() > 40) name.resize(40);
  std::string base = TrimBlanks(name).empty() ? RecordText(texts, kindText) : name;
  const int first = perAddress * address + 1;
  const int last = perAddress * address + perAddress;
  mod.Name.Assign(base + " (" + std::to_string(first) + " - " + std::to_string(last) + ")");
  // The comparison uses a double so a split that is not a multiple of 8 still counts; e.g.
  // RelayBusSplit 20 gives 2.5, so address 2 gets type 111 and address 3 gets type 151.
  if (kind == kKindRelayModule && type == 0)
    type = address >= static_cast<double>(p.RelayBusSplit) / 8.0 ? 151 : 111;
  if (kind == kKindMotorModule) type = 201;
  mod.Type = static_cast<std::uint8_t>(type);
  return type;
}

// Type 0 becomes 9 for kind 23, 15 for kind 24 and 8 otherwise. A blank name becomes the interface
// text followed by the index, so index 3 ends in " 3".
int AddInterface(const Texts& texts, int kind, std::size_t index, const std::string& name, int type, bool isNew,
                 InterfaceRec& iface) {
  if (type == 0) type = kind == 23 ? 9 : kind == 24 ? 15 : 8;
  if (TrimBlanks(name).empty())
    iface.Name.Assign(RecordText(texts, kTextInterface) + " " + std::to_string(index));
  else
    iface.Name.Assign(name);
  iface.Type = static_cast<std::uint8_t>(type);
  SetInterfaceDefaults(kind, iface, type, isNew);
  return type;
}

}  // namespace

// Lists are emptied entry by entry with their Clear routines, so each entry keeps the fields its
// reset rule spares.
void NewProject(Project& p, const ProjectSettings& settings, const Texts& texts) {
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

  UiServices& ui = texts.Ui();
  for (std::size_t i = 0; i < p.ProcessFunctions.size(); ++i) RemoveItem(p, ui, kTypeProcessFunction, i);
  for (std::size_t i = 0; i < p.IfThenElseFunctions.size(); ++i) RemoveItem(p, ui, kTypeIfThenElse, i);
  for (std::size_t i = 0; i < p.Flags.size(); ++i) RemoveItem(p, ui, kTypeFlag, i);
  // Rooms 0 to 4 are not removed; the next line gives them the five default names.
  for (std::size_t i = 5; i < p.Rooms.size(); ++i) RemoveItem(p, ui, kTypeRoom, i);
  constexpr int kRoomTexts[] = {kTextRoomNone, kTextRoomKitchen, kTextRoomLiving, kTextRoomBedroom, kTextRoomGarden};
  for (std::size_t i = 0; i < std::size(kRoomTexts); ++i) p.Rooms[i].Name.Assign(RecordText(texts, kRoomTexts[i]));
}

// The names of the input interfaces 1 to 4 of a system of type 3.
constexpr int kInputTexts[] = {kTextInput1To8, kTextInput9To16, kTextInput17To24, kTextInput25To32};

// A slot counts as new when its name equals EmptyName, and only then are fresh defaults laid down.
// A slot that already has a name is updated in place rather than reset.
void SetDefaultModules(Project& p, const CodeTables& codes, const Texts& texts) {
  auto isNew = [&](const FixedText<50>& name) { return name == p.EmptyName; };
  auto addInterface = [&](long index, const std::string& nameUtf8, int type, bool fresh) {
    AddModule(p, texts, kKindTouchPanel, index, nameUtf8, type, fresh);
  };
  const int systemType = p.SystemType;
  // Types 3 and 4 use fixed input interfaces 1, 2 and 5, plus relay modules 0 to 2 of types 101 to
  // 103. Type 4 has no interfaces 3 and 4, so they are cleared.
  if (systemType == 3 || systemType == 4) {
    addInterface(1, texts.LoadText(kTextInput1To8), 17, isNew(p.Interfaces[1].Name));
    addInterface(2, texts.LoadText(kTextInput9To16), 18, isNew(p.Interfaces[2].Name));
    if (systemType == 3) {
      addInterface(3, texts.LoadText(kTextInput17To24), 19, isNew(p.Interfaces[3].Name));
      addInterface(4, texts.LoadText(kTextInput25To32), 20, isNew(p.Interfaces[4].Name));
    } else {
      ClearInterface(p, 3);
      ClearInterface(p, 4);
    }
    addInterface(5, texts.LoadText(kTextAnalogInput1And2), 21, isNew(p.Interfaces[5].Name));
    for (int m = 0; m < 3; ++m) {
      const bool fresh = isNew(p.OutputModules[m].Name);
      AddModule(p, texts, kKindRelayModule, m, codes.ModuleTypeNameAt(101 + m).value_or(""), 101 + m, fresh);
    }
  } else {
    // Other types turn an interface that still bears a type-3 input name back into touch panel k
    // of type 8, and interface 5 into type 11, treating both as existing slots.
    for (int k = 1; k <= 4; ++k) {
      if (TrimBlanks(p.Interfaces[k].Name.View()) == TrimBlanks(RecordText(texts, kInputTexts[k - 1])))
        addInterface(k, texts.LoadText(kTextTouchPanels) + " " + std::to_string(k), 8, false);
    }
    if (TrimBlanks(p.Interfaces[5].Name.View()) == TrimBlanks(RecordText(texts, kTextAnalogInput1And2)))
      addInterface(5, codes.ModuleTypeNameAt(11).value_or(""), 11, false);
  }
  if (systemType != 4)
    addInterface(0, codes.ModuleTypeNameAt(1).value_or(""), 1, isNew(p.Interfaces[0].Name));
  else
    ClearInterface(p, 0);

  // Entries above the limits.
  auto from = [](long first) { return static_cast<std::size_t>(std::max(0L, first)); };
  // Interfaces count from 0 to MaxInterfaces inclusive, so clearing starts one above it. The other
  // lists start at the limit itself, and a negative start is taken as 0.
  for (std::size_t i = from(long{p.MaxInterfaces} + 1); i < p.Interfaces.size(); ++i) ClearInterface(p, i);
  for (std::size_t i = from(p.MaxSensors); i < p.Sensors.size(); ++i) ClearSensor(p, i);
  for (std::size_t i = from(p.MaxAudioZones); i < p.AudioZones.size(); ++i) ClearAudioZone(p, i);
  for (std::size_t i = from(p.MaxOutputModules); i < p.OutputModules.size(); ++i) ClearOutputModule(p, i);
}

// The name is converted before any check. Kinds 0 and 1 only name an output; a blank name becomes
// the not-connected text followed by the index.
int AddModule(Project& p, const Texts& texts, int kind, long index, std::string_view nameUtf8, int type,
              bool isNew) {
  const std::string name = Utf8ToCp1252(nameUtf8);
  if (index < 0) return type;
  const auto i = static_cast<std::size_t>(index);
  switch (kind) {
    case 0:
    case 1:
      if (i >= p.Outputs.size()) return type;
      if (TrimBlanks(name).empty())
        p.Outputs[i].Name.Assign(RecordText(texts, kTextNotConnected) + " " + std::to_string(index));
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

// Kinds 21 to 23 set bit 0 of Option1, and a new interface starts from Option1 1 and Option2 0.
// Types 17 to 20 still end with both options 0, and kind 24 zeroes both.
void SetInterfaceDefaults(int kind, InterfaceRec& iface, int type, bool isNew) {
  if (kind == 21 || kind == 22 || kind == 23) {
    if (isNew) {
      iface.Option1 = 1;
      iface.Option2 = 0;
    } else {
      iface.Option1 |= 1;
    }
    if (type >= 17 && type <= 20) iface.Option1 = iface.Option2 = 0;
  } else if (kind == 24) {
    iface.Option1 = iface.Option2 = 0;
  }

  // A new interface resets every input. An existing one drops only the short presses whose
  // function, held in the low six bits, is LCD.
  for (InputRec& in : iface.Inputs) {
    if (isNew)
      ResetInput(in);
    else if ((in.ShortType & 0x3F) == kTypeLcd)
      DropShortPress(in);
  }
  // Types 5 and 26 fix LCD functions 2, 1 and 3 on inputs 3, 4 and 5, for both short and long
  // press.
  if (type == 5 || type == 26) {
    constexpr std::uint8_t numbers[] = {2, 1, 3};
    for (int k = 0; k < 3; ++k) {
      InputRec& in = iface.Inputs[3 + k];
      in.ShortType = kTypeLcd;
      in.ShortNumber = numbers[k];
      in.LongType = kTypeLcd;
      in.LongNumber = numbers[k];
    }
  }
  // Bit 7 of each ShortType copies bit 0 of Option1, and bit 6 is set on every input. This step
  // must follow the LCD assignments above, because they overwrite ShortType whole.
  const bool copyBit = (iface.Option1 & 1) != 0;
  for (InputRec& in : iface.Inputs) {
    if (copyBit)
      in.ShortType |= 0x80;
    else
      in.ShortType &= 0x7F;
    in.ShortType |= 0x40;
  }
  // Type 25 puts LCD function 3 on input 0, then clears both flag bits on every input.
  if (type == 25) {
    iface.Inputs[0].ShortType = kTypeLcd;
    iface.Inputs[0].ShortNumber = 3;
    for (InputRec& in : iface.Inputs) in.ShortType &= 0x3F;
  }
  // Inputs the interface type does not have.
  std::uint8_t absent = 0;  // bit j: input j is absent
  // Types not listed keep bit 6 on all eight inputs.
  switch (type) {
    case 2: absent = 0b11010111; break;   // 0, 1, 2, 4, 6, 7
    case 4: absent = 0b00010111; break;   // 0, 1, 2, 4
    case 5:
    case 26: absent = 0b00000111; break;  // 0, 1, 2
    case 11: absent = 0b11110000; break;  // 4 to 7
    default: break;
  }
  for (int j = 0; j < 8; ++j)
    if (absent & (1u << j)) iface.Inputs[j].ShortType &= static_cast<std::uint8_t>(~0x40);
}

}  // namespace vendolar
