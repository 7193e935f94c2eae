#pragma once
// The body of a project file as a table of sections, shared by the readers
// of every file version. A section fills list entries 0, 1, 2, ... with
// records of one layout; a record of an older layout is read whole into a
// temporary and converted into the entry. Reading stops at the first byte
// the file lacks or at an entry past a list (the reader's run-time error).
#include <array>
#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>

#include "project/byte_reader.h"
#include "project/project.h"

namespace vendolar::nbt {

struct ReadContext {
  Project& p;
  ByteReader& in;
  // The last count taken from the system type. Sections of types that have
  // no count of their own reuse it; it starts at 0 with every file.
  long typeCount = 0;
  // The zone names stored by input position (versions before 60).
  std::array<NameRec, 8> zoneNamesByInput{};
  // The settings file's values, for files that store no baud rate or language.
  std::int32_t iniBaudrate = 0;
  std::int32_t iniLanguage = 0;
};

// How many records a section holds: a fixed number, a capacity limit in force
// (plus `plus`), or a number chosen by the system type (-1: the type has no
// count of its own, the last one taken is reused).
struct Count {
  long fixed = 0;
  std::int16_t Project::*limit = nullptr;
  int plus = 0;
  std::array<int, 5> byType{};
  bool fromType = false;
};

inline long TakeCount(ReadContext& c, const Count& n) {
  if (n.fromType) {
    const int own = c.p.SystemType < n.byType.size() ? n.byType[c.p.SystemType] : -1;
    if (own >= 0) c.typeCount = own;
    return c.typeCount;
  }
  return n.limit ? long{c.p.*(n.limit)} + n.plus : n.fixed;
}

constexpr Count Fixed(long n) { return Count{.fixed = n}; }
constexpr Count Limit(std::int16_t Project::*limit, int plus = 0) { return Count{.limit = limit, .plus = plus}; }
constexpr Count ByType(std::array<int, 5> counts) { return Count{.byType = counts, .fromType = true}; }

// A list section stored as `Disk` records, converted into `Rec` entries.
template <typename Disk, typename Rec, std::size_t N>
struct List {
  std::array<Rec, N> Project::*list;
  Count count;
  void (*convert)(const Disk&, Rec&) = nullptr;  // unused when Disk is Rec
};

// A single settings record.
template <typename Disk, typename Rec>
struct Single {
  Rec Project::*record;
  void (*convert)(const Disk&, Rec&) = nullptr;
};

// One record that is spread over the project by `apply`.
template <typename Disk>
struct Spread {
  void (*apply)(const Disk&, ReadContext&);
};

// Work done on what was read, once every section before it is read.
struct Pass {
  void (*run)(ReadContext&);
};

// The eight zone names stored by input position.
struct ZoneNamesByInput {};

template <typename Disk, typename Rec>
bool ReadInto(ReadContext& c, Rec& target, void (*convert)(const Disk&, Rec&)) {
  if constexpr (std::is_same_v<Disk, Rec>) {
    return c.in.Read(target);
  } else {
    Disk old{};
    if (!c.in.Read(old)) return false;
    convert(old, target);
    return true;
  }
}

template <typename Disk, typename Rec, std::size_t N>
bool ReadSection(ReadContext& c, const List<Disk, Rec, N>& s) {
  const long count = TakeCount(c, s.count);
  auto& list = c.p.*(s.list);
  for (long i = 0; i < count; ++i) {
    if (static_cast<std::size_t>(i) >= list.size()) {
      c.in.Fail();  // an entry past the list ends the reader
      return false;
    }
    if (!ReadInto<Disk>(c, list[static_cast<std::size_t>(i)], s.convert)) return false;
  }
  return true;
}

template <typename Disk, typename Rec>
bool ReadSection(ReadContext& c, const Single<Disk, Rec>& s) {
  return ReadInto<Disk>(c, c.p.*(s.record), s.convert);
}

template <typename Disk>
bool ReadSection(ReadContext& c, const Spread<Disk>& s) {
  Disk old{};
  if (!c.in.Read(old)) return false;
  s.apply(old, c);
  return true;
}

inline bool ReadSection(ReadContext& c, const Pass& s) {
  s.run(c);
  return true;
}

inline bool ReadSection(ReadContext& c, const ZoneNamesByInput&) { return c.in.Read(c.zoneNamesByInput); }

template <typename Sections>
void ReadSections(ReadContext& c, const Sections& sections) {
  std::apply([&](const auto&... s) { (ReadSection(c, s) && ...); }, sections);
}

}  // namespace vendolar::nbt
