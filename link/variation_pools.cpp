#include "link/variation_pools.h"

#include <algorithm>
#include <span>

#include "link/table_writer.h"
#include "project/list_access.h"

namespace vendolar {

// ---- Function references ----------------------------------------------------

namespace {

constexpr std::uint8_t kTemperatureSensor = 1;

bool IsTemperature(const SensorRec& sensor) { return (sensor.Kind & 7) == kTemperatureSensor; }
// The fourth and fifth bytes of a sensor record: for a temperature sensor
// two relay numbers, for the other kinds the type and number of the function
// the sensor drives.
std::uint8_t Target1(const SensorRec& sensor) { return sensor.Data[2]; }
std::uint8_t Target2(const SensorRec& sensor) { return sensor.Data[3]; }

}  // namespace

bool ConvertFunctionRef(const Project& p, std::uint8_t& type, std::uint8_t& number, int context) {
  const auto drop = [&type] {
    type = 0;
    return false;
  };
  const auto relay = [&](std::uint8_t relayNumber) {
    if (relayNumber == 0) return drop();
    type = 1;
    number = relayNumber;
    return false;
  };
  switch (type) {
    case 0:
      return false;
    case 1: case 2: case 3: case 8: case 9: case 10: case 14: case 15: case 20: case 24: case 25: case 26:
    case 36: case 37: case 38: case 39: case 40: case 41: case 42: case 53: case 54:
      return false;
    case 23:
      type = 26;
      return false;
    case 34:
      type = 36;
      return false;
    case 32: case 33:
      return drop();
    case 5: case 12: {
      const TimedFunctionRec* f = At(p.TimedFunctions, number);
      if (!f) return drop();
      type = f->FunctionType;
      number = f->FunctionNumber;
      return true;
    }
    case 4: {
      const IfThenElseRec* f = At(p.IfThenElseFunctions, number);
      if (!f) return drop();
      type = f->ThenType;
      number = f->ThenNumber;
      return true;
    }
    case 7: {
      const FanRec* f = At(p.FanFunctions, number);
      if (!f) return drop();
      type = f->FunctionType;
      number = f->FunctionNumber;
      return true;
    }
    case 11: {
      const NamedItemRec* f = At(p.TransparentFunctions, number);
      if (!f) return drop();
      type = f->Param1;
      number = f->Param2;
      return true;
    }
    case 6: case 55: {
      const MotorRec* m = At(p.Motors, number);
      if (!m) return drop();
      if (m->RelayNumber == 255) return false;  // a motor output of a motor module
      const std::uint8_t r = type == 6 ? m->RelayNumber : m->MotorNumber;
      type = 1;
      number = r;
      return false;
    }
    case 21: case 22: {
      if (context <= 0 || number == 0) return drop();
      const SensorRec* s = At(p.Sensors, number - 1);
      if (!s) return drop();
      if (IsTemperature(*s)) return relay(type == 21 ? Target1(*s) : Target2(*s));
      type = Target1(*s);
      number = Target2(*s);
      return true;
    }
    case 30: {
      // A display function acts on the sensor linked to the key's interface.
      if (context <= 0) return drop();
      const InterfaceRec* iface = At(p.Interfaces, context);
      if (!iface || iface->Option2 == 0) return drop();
      const SensorRec* s = At(p.Sensors, iface->Option2 - 1);
      if (!s || (number != 1 && number != 2)) return drop();
      if (IsTemperature(*s)) return relay(number == 1 ? Target1(*s) : Target2(*s));
      type = Target1(*s);
      number = Target2(*s);
      return false;
    }
    default:
      if (context > 0) return false;
      return drop();
  }
}

void ResolveFunctionRef(const Project& project, std::uint8_t& type, std::uint8_t& number, int context) {
  for (int step = 0; step < 5; ++step)
    if (!ConvertFunctionRef(project, type, number, context)) return;
}

// ---- The pool mechanism -------------------------------------------------------

namespace {

// One section of list heads in a table image: the function type whose lists
// it heads, where the head of function number N lies (record N - 1 for the
// types numbered from 1, record N for those numbered from 0) and how many
// heads the image holds (a capacity limit, or a fixed count).
struct HeadType {
  std::uint8_t functionType;
  bool fromOne;
  std::int16_t Project::*limit;
  int fixed;

  int Count(const Project& p) const { return limit ? std::max<int>(p.*limit, 0) : fixed; }
};

constexpr HeadType FromZero(std::uint8_t type, int fixed) { return {type, false, nullptr, fixed}; }
constexpr HeadType FromZero(std::uint8_t type, std::int16_t Project::*limit) { return {type, false, limit, 0}; }
constexpr HeadType FromOne(std::uint8_t type, std::int16_t Project::*limit) { return {type, true, limit, 0}; }

constexpr std::array<HeadType, kSwitchHeadTypes> kSwitchHeads = {
    FromZero(8, &Project::MaxLocalMoods), FromZero(9, 10), FromZero(10, 20),
    FromOne(2, &Project::MaxDimmers), FromOne(20, &Project::MaxSensors), FromOne(26, &Project::MaxSensors),
    FromOne(25, &Project::MaxSensors), FromOne(24, &Project::MaxSensors), FromZero(14, 6),
    FromOne(36, &Project::MaxAudioZones), FromOne(37, &Project::MaxAudioZones),
    FromOne(38, &Project::MaxAudioZones), FromOne(39, &Project::MaxAudioZones),
    FromOne(40, &Project::MaxAudioZones), FromOne(41, &Project::MaxAudioZones),
    FromOne(42, &Project::MaxAudioZones), FromZero(54, 10), FromZero(53, 2),
    FromZero(15, &Project::MaxFlags), FromZero(3, 10), FromZero(6, &Project::MaxMotors),
    FromZero(55, &Project::MaxMotors), FromOne(1, &Project::MaxRelays),
};

// The local-mood table lists neither general moods (10) nor sensors (20).
constexpr std::array<HeadType, kMoodHeadTypes> kMoodHeads = {
    FromZero(8, &Project::MaxLocalMoods), FromZero(9, 10),
    FromOne(2, &Project::MaxDimmers), FromOne(26, &Project::MaxSensors),
    FromOne(25, &Project::MaxSensors), FromOne(24, &Project::MaxSensors), FromZero(14, 6),
    FromOne(36, &Project::MaxAudioZones), FromOne(37, &Project::MaxAudioZones),
    FromOne(38, &Project::MaxAudioZones), FromOne(39, &Project::MaxAudioZones),
    FromOne(40, &Project::MaxAudioZones), FromOne(41, &Project::MaxAudioZones),
    FromOne(42, &Project::MaxAudioZones), FromZero(54, 10), FromZero(53, 2),
    FromZero(15, &Project::MaxFlags), FromZero(3, 10), FromZero(6, &Project::MaxMotors),
    FromZero(55, &Project::MaxMotors), FromOne(1, &Project::MaxRelays),
};

// The head field of the list of (type, number) in the pool, or nullptr when
// the reference is not listed: a type without a section, number 0 of a type
// numbered from 1, or a head record past the pool's end.
template <class Rec, std::size_t H>
std::uint16_t* HeadOf(std::vector<Rec>& pool, const std::array<HeadType, H>& heads, std::uint8_t type,
                      std::uint8_t number) {
  const auto section = std::find_if(heads.begin(), heads.end(), [type](const HeadType& h) { return h.functionType == type; });
  if (section == heads.end()) return nullptr;
  if (section->fromOne && number == 0) return nullptr;
  const std::size_t record = section->fromOne ? number - 1u : number;
  if (record >= pool.size()) return nullptr;
  return &pool[record].Heads[static_cast<std::size_t>(section - heads.begin())];
}

// Hands out slot `freeSlot` (counting down; slot 0 is never handed out) as
// the new front node of the list at `link` and returns it; with none left,
// counts the node as left out and returns nullptr.
template <class Rec>
Rec* AddVariation(std::vector<Rec>& pool, std::int16_t& freeSlot, int& leftOut, std::uint16_t& link) {
  if (freeSlot <= 0 || static_cast<std::size_t>(freeSlot) >= pool.size()) {
    ++leftOut;
    return nullptr;
  }
  Rec& node = pool[static_cast<std::size_t>(freeSlot)];
  node.Link = link;
  link = static_cast<std::uint16_t>(freeSlot);
  --freeSlot;
  return &node;
}

template <std::size_t H>
std::size_t HeadBytes(const Project& p, const std::array<HeadType, H>& heads) {
  std::size_t bytes = 0;
  for (const HeadType& h : heads) bytes += 2 * static_cast<std::size_t>(h.Count(p));
  return bytes;
}

// The node columns (one entry per column, records 0..imageRecords-1), then
// the head sections in table order, two bytes per head.
template <class Rec, std::size_t H, class... Column>
bool WritePoolImage(CentralTable& table, const Project& p, const std::vector<Rec>& pool, std::size_t imageRecords,
                    const std::array<HeadType, H>& heads, Column... byteColumns) {
  const std::size_t nodeBytes = imageRecords * (sizeof...(Column) + 2);
  TableWriter out(table, nodeBytes + HeadBytes(p, heads));
  const auto record = [&](std::size_t r) -> const Rec* { return r < pool.size() ? &pool[r] : nullptr; };
  const auto writeColumn = [&](auto field) {
    out.BeginEntry(imageRecords);
    for (std::size_t r = 0; r < imageRecords; ++r) out.Byte(record(r) ? record(r)->*field : std::uint8_t{0});
    out.EndEntry();
  };
  (writeColumn(byteColumns), ...);
  out.BeginEntry(2 * imageRecords);
  for (std::size_t r = 0; r < imageRecords; ++r) out.U16(record(r) ? record(r)->Link : std::uint16_t{0});
  out.EndEntry();
  for (std::size_t s = 0; s < H; ++s) {
    const std::size_t count = static_cast<std::size_t>(heads[s].Count(p));
    out.BeginEntry(2 * count);
    for (std::size_t r = 0; r < count; ++r) out.U16(record(r) ? record(r)->Heads[s] : std::uint16_t{0});
    out.EndEntry();
  }
  return out.Whole();
}

constexpr int kMoodPoolLast = 1000;
constexpr std::int16_t kMoodFirstSlot = 999;

}  // namespace

int SwitchPoolLast(const Project& project) { return (LastInterface(project) + 1) * 8 + 1; }

void AddVariationSW(VariationPools& pools, std::uint16_t& link, std::uint8_t interfaceNumber, std::uint8_t key) {
  if (SwitchVariationRec* node = AddVariation(pools.SWVariations, pools.SWFreeSlot, pools.SWLeftOut, link)) {
    node->Interface = interfaceNumber;
    node->Key = key;
  }
}

void AddVariationLM(VariationPools& pools, std::uint16_t& link, std::uint8_t localMood) {
  if (MoodVariationRec* node = AddVariation(pools.LMVariations, pools.LMFreeSlot, pools.LMLeftOut, link))
    node->LocalMood = localMood;
}

bool BuildSwitchTable(const Project& p, CentralTableStore& store, int table, VariationPools& pools) {
  const int interfaces = LastInterface(p);
  const int last = SwitchPoolLast(p);
  pools.SWVariations.assign(static_cast<std::size_t>(last) + 1, SwitchVariationRec{});
  pools.SWFreeSlot = static_cast<std::int16_t>(interfaces * 8 - 1);
  pools.SWLeftOut = 0;
  for (int i = 1; i <= interfaces; ++i) {
    const InterfaceRec& iface = p.Interfaces[static_cast<std::size_t>(i)];
    for (std::uint8_t key = 0; key < 8; ++key) {
      const InputRec& input = iface.Inputs[key];
      std::uint8_t type = input.ShortType & 63;  // the two high bits are flags
      std::uint8_t number = input.ShortNumber;
      ResolveFunctionRef(p, type, number, i);
      if (std::uint16_t* head = HeadOf(pools.SWVariations, kSwitchHeads, type, number))
        AddVariationSW(pools, *head, static_cast<std::uint8_t>(i), key);
    }
  }
  CentralTable* target = StoreTable(store, table);
  if (!target) return false;
  return WritePoolImage(*target, p, pools.SWVariations, static_cast<std::size_t>(last), kSwitchHeads,
                        &SwitchVariationRec::Interface, &SwitchVariationRec::Key);
}

bool BuildLocalMoodTable(const Project& p, CentralTableStore& store, int table, VariationPools& pools) {
  pools.LMVariations.assign(kMoodPoolLast + 1, MoodVariationRec{});
  pools.LMFreeSlot = kMoodFirstSlot;
  pools.LMLeftOut = 0;
  const int moods = std::clamp<int>(p.MaxLocalMoods, 0, static_cast<int>(p.LocalMoods.size()));
  for (int m = 0; m < moods; ++m) {
    for (const MoodMemberRec& member : p.LocalMoods[static_cast<std::size_t>(m)].Members) {
      std::uint8_t type = member.FunctionType;
      std::uint8_t number = member.FunctionNumber;
      ResolveFunctionRef(p, type, number, 0);
      if (std::uint16_t* head = HeadOf(pools.LMVariations, kMoodHeads, type, number))
        AddVariationLM(pools, *head, static_cast<std::uint8_t>(m));
    }
  }
  CentralTable* target = StoreTable(store, table);
  if (!target) return false;
  return WritePoolImage(*target, p, pools.LMVariations, kMoodPoolLast + 1, kMoodHeads, &MoodVariationRec::LocalMood);
}

}  // namespace vendolar
