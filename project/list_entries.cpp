/*
 * Clears single entries of the project's fixed lists and finds the first unused entry of a list.
 * Every routine reaches its entry through At, so an index outside a list returns without touching
 * anything. Each Clear routine resets only the fields it names and leaves the rest of the record
 * as it was. RemoveItem picks the routine, or an inline reset, from the function type.
 * FindFreeItem scans a list up to its count limit for the first entry whose name marks it unused,
 * and can tell the user when none is left.
 */
#include "project/list_entries.h"

#include <algorithm>
#include <string>

#include "platform/text_ids.h"
#include "platform/text_util.h"
#include "project/function_types.h"
#include "project/list_access.h"

namespace vendolar {
namespace {

// An entry counts as unused when its name equals the project's EmptyName exactly. The assert
// limits this test to the 50-wide name field, so a list whose names have another width fails to
// compile instead of being compared wrongly.
template <std::size_t N>
bool IsFree(const Project& project, const FixedText<N>& name) {
  static_assert(N == 50);
  return name == project.EmptyName;
}

// Rooms are not compared with EmptyName. A room is unused when its name is empty after trimming
// blanks, so a name made only of spaces also counts as free.
bool RoomIsFree(const RoomRec& room) { return TrimBlanks(room.Name.View()).empty(); }

}  // namespace

void ResetInput(InputRec& in) {
  static const InputRec kBlank;  // no functions, blank texts
  in = kBlank;
}

// Keeps only the two top flag bits of the type byte and clears the type bits and the number. For
// example, 0x85 becomes 0x80 and the number becomes 0.
void DropShortPress(InputRec& in) {
  in.ShortType &= 0xC0;
  in.ShortNumber = 0;
}

void ClearOutput(Project& project, std::size_t index) {
  auto* r = At(project.Outputs, index);
  if (!r) return;
  r->Name.Assign("");
  r->Kind.Assign("");
  r->Extra = 0;
}

void ClearInterface(Project& project, std::size_t index) {
  auto* r = At(project.Interfaces, index);
  if (!r) return;
  static const InterfaceRec kBlank;  // blank name, no type or options, blank inputs
  *r = kBlank;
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
  // Extra is not reset here, so a cleared motor keeps whatever Extra it held.
  r->RelayNumber = r->MotorNumber = 0;
  r->Time = 0;
  r->Name.Assign("");
}

void ClearLocalMood(Project& project, std::size_t index) {
  auto* r = At(project.LocalMoods, index);
  if (!r) return;
  // Room and OutputKind are not touched; only the members, Extra and the name are reset.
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
  // Index 0 of both level arrays keeps its value and every later level becomes 3. For example, an
  // array starting {9, 0, 1} ends up as {9, 3, 3}.
  std::fill(r->RelayLevels.begin() + 1, r->RelayLevels.end(), std::uint8_t{3});
  std::fill(r->DimmerLevels.begin() + 1, r->DimmerLevels.end(), std::uint8_t{3});
  // Only the first five members are reset; any later members keep their values.
  std::fill(r->Members.begin(), r->Members.begin() + 5, MoodMemberRec{});
}

void ClearSensor(Project& project, std::size_t index) {
  auto* r = At(project.Sensors, index);
  if (!r) return;
  r->Kind = 0;
  // Only Data[0] to Data[3] are zeroed; any later data byte keeps its value.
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
  // In each of the four data arrays only the first five bytes are zeroed.
  for (auto* data : {&r->Data1, &r->Data2, &r->Data3, &r->Data4})
    std::fill(data->begin(), data->begin() + 5, std::uint8_t{0});
}

void ClearMessage(Project& project, std::size_t index) {
  auto* r = At(project.Messages, index);
  if (!r) return;
  r->Name.Assign("");
  r->Line1.Assign("");
  r->Line2.Assign("");
  // Beeps is not reset.
  r->Interface = 0;
}

void ClearOutputModule(Project& project, std::size_t index) {
  auto* r = At(project.OutputModules, index);
  if (!r) return;
  r->Name.Assign("");
  r->Type = r->Address = 0;
  // Every channel is blanked except its Extra field.
  for (ChannelRec& ch : r->Channels) {
    ch.Name.Assign("");
    ch.Kind = 0;
    ch.Power = 0;
    ch.DimTime = 0;
    ch.Room = 0;
  }
}

// Sensor, audio-zone, interface and output-module types have no case here. They fall to the error
// box even though Clear routines exist for them.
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
    // Motion detectors share the timed-function list, so both types clear the same entry.
    // FindFreeItem pairs them in the same way.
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

int FindFreeItem(const Project& p, const CodeTables& codes, const Texts& texts, int functionType,
                 WhenFull whenFull) {
  // Only the first Bounded(limit, size) entries are scanned. A limit of 0 or below scans nothing
  // and yields -1, and a limit of 30 on a list of 40 stops at index 29.
  auto firstFree = [&](const auto& list, long limit) -> int {
    const std::size_t n = Bounded(limit, list.size());
    for (std::size_t i = 0; i < n; ++i)
      if (IsFree(p, list[i].Name)) return static_cast<int>(i);
    return -1;
  };
  int result = -1;
  switch (functionType) {
    // These fixed limits match the Fixed counts the version-67 section table reads for the same
    // lists (25, 10 and 20).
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
    // Rooms are scanned over the whole array with no limit, using the blank-name test.
    case kTypeRoom:
      for (std::size_t i = 0; i < p.Rooms.size(); ++i)
        if (RoomIsFree(p.Rooms[i])) {
          result = static_cast<int>(i);
          break;
        }
      break;
    // A type with no list returns -1, and with ShowMessage it still gets the "no more available"
    // box.
    default: break;  // no list: nothing is free
  }
  // The box appears only for a result of -1 with ShowMessage. Quiet callers get -1 silently and
  // must check for it before using the index.
  if (result == -1 && whenFull == WhenFull::ShowMessage) {
    // A type with no name in the table (above 254) shows an empty name.
    const std::string text = texts.LoadText(kTextNoMore) + " " +
                             codes.FunctionTypeNameAt(functionType).value_or("") + " " +
                             texts.LoadText(kTextAvailable);
    texts.Ui().MsgBox(text, MsgButtons::Ok, MsgIcon::Critical, 0, kDuvantorTitle);
  }
  return result;
}

}  // namespace vendolar
