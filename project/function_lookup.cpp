/*
 * Resolves function references, each a type plus a number, against the project. Output numbers are
 * mapped to a module channel, and records are read from the project's lists with bounded At
 * look-ups. From these come each function's room, output kind and display name. Room and kind
 * share one switch, and timed functions are first followed to their target. One template builds
 * the name text in either UTF-8 or Windows-1252; the public name functions pick the encoding and
 * trim trailing blanks.
 */
#include "project/function_lookup.h"

#include <array>
#include <optional>
#include <string_view>

#include "platform/cp1252.h"
#include "platform/text_ids.h"
#include "platform/text_util.h"
#include "project/function_types.h"
#include "project/list_access.h"
#include "project/module_groups.h"

namespace vendolar {

namespace {

// A negative module index, or one past OutputModules, gives nullptr. Otherwise the channel is (n -
// 1) modulo perModule: relay 11, with eight to a module, is channel index 2 of its module.
const ChannelRec* ChannelOf(const Project& project, int module, long n, int perModule) {
  if (n < 1 || module < 0) return nullptr;
  const auto* m = At(project.OutputModules, module);
  if (!m) return nullptr;
  return &m->Channels[static_cast<std::size_t>((n - 1) % perModule)];
}

// The channel of a motor function: relay output RelayNumber, or motor output
// MotorNumber when RelayNumber is 255.
const ChannelRec* MotorFunctionChannel(const Project& project, long n) {
  // Motors is read at index n with a bounded look-up; a relay number of 255 marks a motor that
  // runs on a motor output.
  const auto* motor = At(project.Motors, n);
  if (!motor) return nullptr;
  if (motor->RelayNumber != 255) return RelayChannel(project, motor->RelayNumber);
  return MotorChannel(project, motor->MotorNumber);
}

}  // namespace

const ChannelRec* RelayChannel(const Project& project, long n) {
  // Numbers start at 1; anything lower is refused before the module search.
  if (n < 1) return nullptr;
  return ChannelOf(project, FindRelayModule(project, n), n, 8);
}

const ChannelRec* DimmerChannel(const Project& project, long n) {
  if (n < 1) return nullptr;
  return ChannelOf(project, FindDimmerModule(project, n), n, 8);
}

const ChannelRec* MotorChannel(const Project& project, long n) {
  if (n < 1) return nullptr;
  return ChannelOf(project, FindMotorModule(project, n), n, 4);
}

FixedText<50> GetRelayName(const Project& project, long n) {
  const auto* c = RelayChannel(project, n);
  return c ? c->Name : project.EmptyName;
}

FixedText<50> GetDimmerName(const Project& project, long n) {
  const auto* c = DimmerChannel(project, n);
  return c ? c->Name : project.EmptyName;
}

FixedText<50> GetMotorName(const Project& project, long n) {
  const auto* c = MotorChannel(project, n);
  return c ? c->Name : project.EmptyName;
}

namespace {

struct RoomAndKind {
  int room;
  int kind;
};

// Room and output kind of every function type but the timed function, which
// has no room and takes its target's kind. A record or output that cannot
// be reached gives room 0 and kind 0; a type without a room gives -1 and 0.
RoomAndKind RoomAndKindOf(const Project& project, int type, long n) {
  auto ofChannel = [](const ChannelRec* channel) {
    return channel ? RoomAndKind{channel->Room, channel->Kind} : RoomAndKind{0, 0};
  };
  // Reads Room and OutputKind from the list entry at n; an index outside the list gives room 0 and
  // kind 0.
  auto ofRecord = [n](const auto& list) {
    const auto* r = At(list, n);
    return r ? RoomAndKind{r->Room, r->OutputKind} : RoomAndKind{0, 0};
  };
  switch (type) {
    case kTypeRelay:
      return ofChannel(RelayChannel(project, n));
    case kTypeDimmer:
      return ofChannel(DimmerChannel(project, n));
    case kTypeMotor:
    case kTypeMotorUpDown: {
      RoomAndKind result = ofChannel(MotorFunctionChannel(project, n));
      // The power and direction relays of a motor count as the motor.
      if (result.kind == 4 || result.kind == 5) result.kind = 6;
      return result;
    }
    case kTypeMotorOutput:
      return ofChannel(MotorChannel(project, n));
    case kTypeLocalMood:
      return ofRecord(project.LocalMoods);
    case kTypeGeneralMood:
      return ofRecord(project.GeneralMoods);
    case kTypeTimedLocalMood:
      return ofRecord(project.TimedLocalMoods);
    case kTypeFlag: {
      // A flag has a room only when HasTouchscreenInterface holds; its Param1 and Param2 then
      // serve as room and kind.
      if (!HasTouchscreenInterface(project)) return {-1, 0};
      const auto* r = At(project.Flags, n);
      return r ? RoomAndKind{r->Param1, r->Param2} : RoomAndKind{0, 0};
    }
    // Every other type, the timed function among them, has no room.
    default:
      return {-1, 0};
  }
}

}  // namespace

int GetFunctionRoom(const Project& project, int type, long n) {
  // Checked first, so a timed function always reports no room, whatever its target.
  if (type == kTypeTimedFunction) return -1;
  return RoomAndKindOf(project, type, n).room;
}

int GetFunctionOutputKind(const Project& project, int type, long n) {
  // A timed function reports its target's kind. Follow the chain, remembering
  // the timed functions passed, so a chain that leads back ends with 0.
  std::array<bool, kTimedFunctionCount> visited{};
  // Example: timed function 3 targets timed function 5, which targets relay 12. Entries 3 and 5
  // are marked, and the relay channel's kind is returned; had 5 pointed back to 3, the second
  // visit to 3 would give 0.
  while (type == kTypeTimedFunction) {
    const auto* timed = At(project.TimedFunctions, n);
    if (!timed) return 0;
    auto& seen = visited[static_cast<std::size_t>(n)];
    if (seen) return 0;
    seen = true;
    type = timed->FunctionType;
    n = timed->FunctionNumber;
  }
  return RoomAndKindOf(project, type, n).kind;
}

namespace {

// The two ways a name column is written. The records' names are stored in
// Windows-1252 and the program's own texts are UTF-8; each writer converts
// only what is not already in its code page.
struct InUtf8 {
  static std::string Record(std::string_view cp1252) { return Cp1252ToUtf8(cp1252); }
  static std::string Own(std::string_view utf8) { return std::string(utf8); }
};
struct InCp1252 {
  static std::string Record(std::string_view cp1252) { return std::string(cp1252); }
  static std::string Own(std::string_view utf8) { return Utf8ToCp1252(utf8); }
};

// The In policy decides only how record names and the program's own texts are converted; which
// source each type reads is the same for both encodings.
template <class In>
NameColumn NameColumnIn(const Project& p, const CodeTables& codes, const Texts& texts, int type, long n) {
  NameColumn column;
  std::string& text = column.text;
  auto own = [&](const std::optional<std::string>& s) {
    if (s) text += In::Own(*s);
  };
  auto name = [&](const auto& list, auto field) {
    if (const auto* r = At(list, n)) text += In::Record(field(r->Name.View()));
  };
  // Sensor functions and audio commands number their parent from 1, so n 0 gives no text and list
  // entry n - 1 is read. Type 22 with n 3 gives the third sensor's name, trailing blanks cut, then
  // ": " and FunctionTypeName[22].
  auto subFunction = [&](const auto& list) {
    if (n == 0) return;
    const auto* r = At(list, n - 1);
    const auto typeName = codes.FunctionTypeNameAt(type);
    if (!r || !typeName) return;
    text += In::Record(TrimRightBlanks(r->Name.View())) + ": " + In::Own(*typeName);
  };
  // Keeps the stored name as it is, trailing blanks included; some lists use TrimRightBlanks or
  // TrimBlanks instead.
  const auto whole = [](std::string_view s) { return s; };
  switch (type) {
    case kTypeNone:
      text = In::Own(texts.LoadText(kTextNone));
      column.wholeText = true;
      return column;
    case kTypeRelay:
      // The channel is checked before the name is taken, so an unserved output gives empty text,
      // not EmptyName.
      if (n >= 1 && RelayChannel(p, n)) text += In::Record(GetRelayName(p, n).View());
      break;
    case kTypeDimmer:
    case kTypeDimmerContinuous:
      if (n >= 1 && DimmerChannel(p, n)) text += In::Record(GetDimmerName(p, n).View());
      break;
    case kTypeMotorOutput:
      if (n >= 1 && MotorChannel(p, n)) text += In::Record(GetMotorName(p, n).View());
      break;
    case kTypeTimedFunction:
    case kTypeMotionDetector:
      name(p.TimedFunctions, whole);
      break;
    case kTypeMotor:
    case kTypeMotorUpDown:
      name(p.Motors, whole);
      break;
    case kTypeFan:
      name(p.FanFunctions, whole);
      break;
    case kTypeLocalMood:
      name(p.LocalMoods, whole);
      break;
    case kTypeTimedLocalMood:
      name(p.TimedLocalMoods, whole);
      break;
    case kTypeGeneralMood:
      name(p.GeneralMoods, whole);
      break;
    case kTypeTransparent:
      name(p.TransparentFunctions, whole);
      break;
    case kTypeMessage:
      name(p.Messages, whole);
      break;
    case kTypeAudioZone:
      name(p.AudioZones, TrimRightBlanks);
      break;
    case kTypeSensor:
      name(p.Sensors, TrimRightBlanks);
      break;
    case kTypeSensorValue:
      name(p.Sensors, whole);
      break;
    // The number selects a regime name from the code tables; an index past the table leaves the
    // text empty.
    case kTypeClockFunction:
      own(codes.RegimeNameAt(n));
      break;
    case kTypeBuzzer:
    case kTypeButtonSimulation:
    case kTypeInterface:
      name(p.Interfaces, whole);
      break;
    case kTypeService:
      own(codes.NoActionNameAt(n));
      break;
    case kTypeCondition:
      name(p.Conditions, TrimBlanks);
      break;
    case kTypeIfThenElse:
      name(p.IfThenElseFunctions, whole);
      break;
    case kTypeProcessFunction:
      name(p.ProcessFunctions, whole);
      break;
    case kTypeFlag:
      name(p.Flags, whole);
      break;
    case kTypeOutput:
      name(p.Outputs, whole);
      break;
    case kTypeRoom:
      name(p.Rooms, TrimBlanks);
      break;
    // Any other type gets a generic text made of its number and n, for example "Function: 13 4".
    // The text is ASCII, so it is used unconverted in both encodings.
    default:
      if (IsSensorFunction(type)) {
        subFunction(p.Sensors);
      } else if (IsAudioCommand(type)) {
        subFunction(p.AudioZones);
      } else {
        text = "Function: " + std::to_string(type) + " " + std::to_string(n);
        column.wholeText = true;
      }
  }
  return column;
}

}  // namespace

NameColumn GetFunctionNameColumn(const Project& p, const CodeTables& codes, const Texts& texts, int type,
                                 long n) {
  return NameColumnIn<InUtf8>(p, codes, texts, type, n);
}

std::string GetFunctionNameCp1252(const Project& project, const CodeTables& codes, const Texts& texts, int type,
                                  long n) {
  std::string text = NameColumnIn<InCp1252>(project, codes, texts, type, n).text;
  // The column text keeps trailing blanks; cutting the string to the length of its right-trimmed
  // view drops them.
  text.resize(TrimRightBlanks(text).size());
  return text;
}

std::string GetFunctionName(const Project& project, const CodeTables& codes, const Texts& texts, int type,
                            long n) {
  std::string text = GetFunctionNameColumn(project, codes, texts, type, n).text;
  text.resize(TrimRightBlanks(text).size());
  return text;
}

}  // namespace vendolar
