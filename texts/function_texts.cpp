#include "texts/function_texts.h"

#include <array>
#include <optional>

#include "platform/cp1252.h"
#include "project/maintenance.h"
#include "texts/text_util.h"

namespace vendolar {

namespace {

// Entry n of a project list, or nullptr outside it.
template <typename T, std::size_t N>
const T* At(const std::array<T, N>& list, long n) {
  if (n < 0 || static_cast<unsigned long>(n) >= N) return nullptr;
  return &list[static_cast<std::size_t>(n)];
}

const ChannelRec* ChannelOf(const Project& project, int module, long n, int perModule) {
  if (n < 1 || module < 0) return nullptr;
  const auto* m = At(project.OutputModules, module);
  if (!m) return nullptr;
  return &m->Channels[static_cast<std::size_t>((n - 1) % perModule)];
}

// The channel of a motor function: relay output RelayNumber, or motor output
// MotorNumber when RelayNumber is 255.
const ChannelRec* MotorFunctionChannel(const Project& project, long n) {
  const auto* motor = At(project.Motors, n);
  if (!motor) return nullptr;
  if (motor->RelayNumber != 255) return RelayChannel(project, motor->RelayNumber);
  return MotorChannel(project, motor->MotorNumber);
}

std::string Name(const auto& fixed) { return Cp1252ToUtf8(fixed.View()); }
std::string NameTrimRight(const auto& fixed) { return Cp1252ToUtf8(TrimRightBlanks(fixed.View())); }
std::string NameTrim(const auto& fixed) { return Cp1252ToUtf8(TrimBlanks(fixed.View())); }

void AppendOpt(std::string& out, const std::optional<std::string>& s) {
  if (s) out += *s;
}

// Number column of the function texts: at least two digits, right-aligned
// in three characters.
std::string RightNumber(long n) {
  std::string s = FormatDigits(n, 2);
  if (s.size() < 3) s.insert(0, 3 - s.size(), ' ');
  return s;
}

// Number column of the module and output texts: left-aligned.
std::string LeftNumber(long n) {
  std::string s = FormatDigits(n, 2);
  if (s.size() < 3) s.append(3 - s.size(), ' ');
  return s;
}

}  // namespace

const ChannelRec* RelayChannel(const Project& project, long n) {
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
  auto ofRecord = [n](const auto& list) {
    const auto* r = At(list, n);
    return r ? RoomAndKind{r->Room, r->OutputKind} : RoomAndKind{0, 0};
  };
  switch (type) {
    case 1:
      return ofChannel(RelayChannel(project, n));
    case 2:
      return ofChannel(DimmerChannel(project, n));
    case 6:
    case 55: {
      RoomAndKind result = ofChannel(MotorFunctionChannel(project, n));
      // The power and direction relays of a motor count as the motor.
      if (result.kind == 4 || result.kind == 5) result.kind = 6;
      return result;
    }
    case 103:
      return ofChannel(MotorChannel(project, n));
    case 8:
      return ofRecord(project.LocalMoods);
    case 10:
      return ofRecord(project.GeneralMoods);
    case 9:
      return ofRecord(project.TimedLocalMoods);
    case 15: {
      if (!HasTouchscreenInterface(project)) return {-1, 0};
      const auto* r = At(project.Flags, n);
      return r ? RoomAndKind{r->Param1, r->Param2} : RoomAndKind{0, 0};
    }
    default:
      return {-1, 0};
  }
}

}  // namespace

int GetFunctionRoom(const Project& project, int type, long n) {
  if (type == 5) return -1;
  return RoomAndKindOf(project, type, n).room;
}

int GetFunctionOutputKind(const Project& project, int type, long n) {
  // A timed function reports its target's kind. Follow the chain, remembering
  // the timed functions passed, so a chain that leads back ends with 0.
  std::array<bool, kTimedFunctionCount> visited{};
  while (type == 5) {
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

// The name column of a function text; nothing when the record or output
// cannot be reached. Returns false for the types whose whole text is
// replaced (type 0 and unknown types), having stored the replacement.
bool AppendFunctionName(const AppState& state, const Texts& texts, int type, long n,
                        std::string& text) {
  const Project& p = state.project;
  const CodeTables& codes = state.codes;
  auto name = [&](const auto& list, auto field) {
    if (const auto* r = At(list, n)) text += field(*r);
  };
  auto subFunction = [&](const auto& list) {
    if (n == 0) return;
    const auto* r = At(list, n - 1);
    const auto typeName = codes.FunctionTypeNameAt(type);
    if (!r || !typeName) return;
    text += NameTrimRight(r->Name) + ": " + *typeName;
  };
  auto plain = [](const auto& r) { return Name(r.Name); };
  switch (type) {
    case 0:
      text = texts.LoadText(207);
      return false;
    case 1:
      if (n >= 1 && RelayChannel(p, n)) text += Name(GetRelayName(p, n));
      break;
    case 2:
    case 16:
      if (n >= 1 && DimmerChannel(p, n)) text += Name(GetDimmerName(p, n));
      break;
    case 103:
      if (n >= 1 && MotorChannel(p, n)) text += Name(GetMotorName(p, n));
      break;
    case 5:
    case 12:
      name(p.TimedFunctions, plain);
      break;
    case 6:
    case 55:
      name(p.Motors, plain);
      break;
    case 7:
      name(p.FanFunctions, plain);
      break;
    case 8:
      name(p.LocalMoods, plain);
      break;
    case 9:
      name(p.TimedLocalMoods, plain);
      break;
    case 10:
      name(p.GeneralMoods, plain);
      break;
    case 11:
      name(p.TransparentFunctions, plain);
      break;
    case 54:
      name(p.Messages, plain);
      break;
    case 31:
      name(p.AudioZones, [](const auto& r) { return NameTrimRight(r.Name); });
      break;
    case 20:
      name(p.Sensors, [](const auto& r) { return NameTrimRight(r.Name); });
      break;
    case 28:
      name(p.Sensors, plain);
      break;
    case 14:
      AppendOpt(text, codes.RegimeNameAt(n));
      break;
    case 51:
    case 52:
    case 100:
      name(p.Interfaces, plain);
      break;
    case 53:
      AppendOpt(text, codes.NoActionNameAt(n));
      break;
    case 60:
      name(p.Conditions, [](const auto& r) { return NameTrim(r.Name); });
      break;
    case 4:
      name(p.IfThenElseFunctions, plain);
      break;
    case 3:
      name(p.ProcessFunctions, plain);
      break;
    case 15:
      name(p.Flags, plain);
      break;
    case 200:
      name(p.Outputs, plain);
      break;
    case 101:
      name(p.Rooms, [](const auto& r) { return NameTrim(r.Name); });
      break;
    default:
      if (type >= 21 && type <= 27) {
        subFunction(p.Sensors);
      } else if (type >= 32 && type <= 49) {
        subFunction(p.AudioZones);
      } else {
        text = "Function: " + std::to_string(type) + " " + std::to_string(n);
        return false;
      }
  }
  return true;
}

}  // namespace

std::string GetFunctionText(const AppState& state, const Texts& texts, int type, long n,
                            int mode, bool tabs) {
  const Project& p = state.project;
  const CodeTables& codes = state.codes;
  std::string text;

  if (mode == 1 || mode == 3) {
    AppendOpt(text, codes.FunctionTypeCodeAt(type));
    text += (tabs && mode == 1) ? "\t" : " ";
  }
  if (mode == 2 || mode == 3) {
    text += RightNumber(type == 20 ? n + 1 : n);
    text += tabs ? "\t" : " ";
  }
  if (mode != 0) {
    const int room = GetFunctionRoom(p, type, n);
    if (room >= 0) {
      if (room == 0) {
        text += "» ";
      } else if (const auto* r = At(p.Rooms, room)) {
        text += NameTrim(r->Name);
      }
      if (tabs)
        text += "\t";
      else if (room != 0)
        text += " - ";

      const int kind = GetFunctionOutputKind(p, type, n);
      if (kind == 0) {
        text += "» ";
      } else if (const auto k = codes.OutputKindNameAt(kind)) {
        text += TrimBlanks(*k);
      }
      if (tabs) {
        text += "\t";
      } else if (kind != 0) {
        text.resize(TrimRightBlanks(text).size());
        text += " - ";
      }
    }
  }
  AppendFunctionName(state, texts, type, n, text);
  text.resize(TrimRightBlanks(text).size());
  return text;
}

std::string GetModuleText(const AppState& state, int group, long number, int mode, bool tabs) {
  const Project& p = state.project;
  const CodeTables& codes = state.codes;
  const bool isInterface = group >= 21 && group <= 24;
  const bool isModule = group == 2 || group == 3;
  const bool isOutput = group == 0 || group == 1;
  std::string text;
  if (mode == 2 || mode == 3) {
    if (isInterface) text += "I ";
    if (isModule) text += "O ";
    text += LeftNumber(number);
  }
  if (mode == 3) text += " ";
  if (mode == 1 || mode == 3) {
    if (isInterface) {
      if (const auto* r = At(p.Interfaces, number)) AppendOpt(text, codes.ModuleTypeCodeAt(r->Type));
    } else if (isModule) {
      if (const auto* r = At(p.OutputModules, number)) AppendOpt(text, codes.ModuleTypeCodeAt(r->Type));
    } else if (isOutput) {
      AppendOpt(text, codes.FunctionTypeCodeAt(0));
    }
  }
  text += tabs ? "\t" : " ";
  if (isInterface) {
    if (const auto* r = At(p.Interfaces, number)) text += Name(r->Name);
  } else if (isModule) {
    if (const auto* r = At(p.OutputModules, number)) text += Name(r->Name);
  } else if (isOutput) {
    if (const auto* r = At(p.Outputs, number)) text += Name(r->Name);
  }
  return text;
}

std::string GetOutputText(const AppState& state, int type, long number, int mode, bool tabs) {
  if (type < 0 || type > 2) return std::string();
  const Project& p = state.project;
  std::string text;
  if (mode == 2 || mode == 3) text += LeftNumber(number);
  if (mode == 3) text += " ";
  if (mode == 1 || mode == 3) {
    AppendOpt(text, state.codes.FunctionTypeCodeAt(type));
    text += (tabs && mode == 1) ? "\t" : " ";
  }
  text += tabs ? "\t" : " ";
  switch (type) {
    case 0:
      if (const auto* r = At(p.Outputs, number)) text += Name(r->Name);
      break;
    case 1:
      if (RelayChannel(p, number)) text += Name(GetRelayName(p, number));
      break;
    case 2:
      if (DimmerChannel(p, number)) text += Name(GetDimmerName(p, number));
      break;
  }
  return text;
}

bool IsFunctionDefined(const AppState& state, const Texts& texts, int type, long n) {
  if (n == -1) return false;
  FixedText<50> description;
  description.Assign(Utf8ToCp1252(GetFunctionText(state, texts, type, n, 0, false)));
  return description != state.project.EmptyName;
}

}  // namespace vendolar
