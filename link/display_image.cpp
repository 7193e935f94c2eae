/*
 * Builds the touch-screen display image in the raw area of store.DisplayImage. The image holds a
 * rooms block of room names, then one block per function type in kFunctionBlocks with a five-byte
 * header and a fixed-width name per entry (sensors add three data bytes), then a block of per-room
 * lists, then an end marker. Every block opens with the two mark bytes and its code. Names makes
 * each function text once per build and answers both whether a function is defined and what its
 * image name is. Any failure zeroes the whole store and RawCount and reports why; success sets
 * RawCount and the length to the bytes written.
 */
#include "link/display_image.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/text_util.h"
#include "project/fixed_text.h"
#include "project/function_types.h"
#include "project/function_lookup.h"

namespace vendolar {

namespace {

constexpr std::uint8_t kMark1 = 0x55;
constexpr std::uint8_t kMark2 = 0xAA;
constexpr std::uint8_t kRoomsBlock = 101;
constexpr std::uint8_t kListsBlock = 201;
constexpr std::uint8_t kEndBlock = 255;
// Function blocks in the order they are written; the code byte of each block is the function type
// itself.
constexpr int kFunctionBlocks[] = {kTypeLocalMood,      kTypeRelay,       kTypeDimmer,
                                   kTypeTimedLocalMood, kTypeGeneralMood, kTypeMotorUpDown,
                                   kTypeSensor,         kTypeAudioZone,   kTypeFlag};
// List codes written to the lists block, in this order; these are the codes that Fill1 to Fill4
// add to.
constexpr int kWrittenLists[] = {0, 1, 2, 4, 5, 7};
// After each sensor's name: a byte holding its kind and target flag, then two of its data bytes.
constexpr std::size_t kSensorEntryExtra = 3;

// position is checked first so that size - position cannot wrap; for example size 32767, position
// 32765, n 5 leaves 2 bytes, so the result is false.
bool Fits(const CentralTable& table, std::size_t position, std::size_t n) {
  return position <= table.RawBytes.size() && table.RawBytes.size() - position >= n;
}

// A room is free when its name is blank, as the free-entry search has it.
bool IsBlank(std::string_view s) { return TrimBlanks(s).empty(); }

// The first free entry of a list from entry 1 on: a free entry's name is the
// project's empty name. -1 when entries 1..limit-1 are all in use or the
// type has no list.
int FirstFreeFromOne(const Project& p, int type) {
  // Entry 0 is never taken as free; the scan ends at the smaller of the limit and the list's
  // length.
  auto firstFree = [&](const auto& list, long limit) {
    const long n = std::min<long>(limit, static_cast<long>(list.size()));
    for (long i = 1; i < n; ++i)
      if (list[static_cast<std::size_t>(i)].Name == p.EmptyName) return static_cast<int>(i);
    return -1;
  };
  switch (type) {
    case kTypeLocalMood: return firstFree(p.LocalMoods, p.MaxLocalMoods);
    case kTypeTimedLocalMood: return firstFree(p.TimedLocalMoods, 10);
    case kTypeGeneralMood: return firstFree(p.GeneralMoods, 20);
    case kTypeSensor: return firstFree(p.Sensors, p.MaxSensors);
    case kTypeAudioZone: return firstFree(p.AudioZones, p.MaxAudioZones);
    case kTypeFlag: return firstFree(p.Flags, p.MaxFlags);
    // A room is free when its name is blank rather than equal to EmptyName, and the search is
    // bounded only by the length of the room list.
    case kTypeRoom:
      for (std::size_t i = 1; i < p.Rooms.size(); ++i)
        if (IsBlank(p.Rooms[i].Name.View())) return static_cast<int>(i);
      return -1;
    default: return -1;  // motor up/down has no list of its own
  }
}

// The function texts one build looks at. Each text is made once per build
// and gives both answers the build asks of it: whether the function is
// defined (its text is not the project's empty name) and the name that goes
// into the image (right-trimmed, in Windows-1252, at most 24 bytes). Without
// it an image would make each of its 1,500-2,000 texts up to four times.
class Names {
 public:
  explicit Names(const DisplaySource& src) : src_(src) {}
  const DisplaySource& Source() const { return src_; }

  // Number -1 is never defined and makes no look-up.
  bool Defined(int type, long number) { return number != -1 && Look(type, number).defined; }
  const std::string& Name(int type, long number) { return Look(type, number).name; }

 private:
  struct Entry {
    bool known = false;
    bool defined = false;
    std::string name;
  };
  // Numbers beyond this are not kept (no list comes near it).
  static constexpr long kKept = 1024;

  // Numbers outside 0..1023 go to scratch_, which the next such look-up overwrites. A kept entry's
  // reference can move when a later look-up of the same type grows its vector.
  const Entry& Look(int type, long number) {
    if (number < 0 || number >= kKept) {
      scratch_ = Make(type, number);  // read before the next look-up
      return scratch_;
    }
    auto t = std::find_if(types_.begin(), types_.end(), [type](const auto& e) { return e.first == type; });
    if (t == types_.end()) t = types_.insert(types_.end(), {type, {}});
    std::vector<Entry>& entries = t->second;
    // Grows the type's entries to number + 1; new entries stay unknown until first asked for.
    if (entries.size() <= static_cast<std::size_t>(number)) entries.resize(static_cast<std::size_t>(number) + 1);
    Entry& e = entries[static_cast<std::size_t>(number)];
    if (!e.known) e = Make(type, number);
    return e;
  }

  // The defined test compares the full name, held as a FixedText<50> like EmptyName, before the
  // name is cut to kDisplayNameWidth bytes.
  Entry Make(int type, long number) const {
    Entry e;
    e.known = true;
    e.name = GetFunctionNameCp1252(src_.project, src_.codes, src_.texts, type, number);
    FixedText<50> description;
    description.Assign(e.name);
    e.defined = description != src_.project.EmptyName;
    if (e.name.size() > kDisplayNameWidth) e.name.resize(kDisplayNameWidth);
    return e;
  }

  const DisplaySource& src_;
  std::vector<std::pair<int, std::vector<Entry>>> types_;
  Entry scratch_;
};

// Rooms 1 to kDisplayListRooms use list room - 1, and other rooms are dropped. Only the first full
// list is recorded; later overflows are ignored.
void Add(DisplayRoomLists& lists, int code, int room, int type, int number) {
  if (room < 1 || room > kDisplayListRooms) return;  // no list place for it
  DisplayRoomLists::List& list = lists.lists[static_cast<std::size_t>(code)][static_cast<std::size_t>(room - 1)];
  if (list.count >= kDisplayListEntries) {
    if (!lists.overflow) {
      lists.overflow = true;
      lists.overflowCode = code;
      lists.overflowRoom = room;
    }
    return;
  }
  list.entries[list.count++] = {static_cast<std::uint8_t>(type), static_cast<std::uint8_t>(number)};
}


}  // namespace

// Counts the named rooms before the first blank one, at least 1: rooms 1..3 named and 4 blank give
// 3, room 1 blank gives 1, and no blank room gives every room after 0.
int DisplayRoomCount(const Project& project) {
  const int free = FirstFreeFromOne(project, kTypeRoom);
  if (free < 0) return static_cast<int>(project.Rooms.size()) - 1;  // every room 1..49 named
  return std::max(free - 1, 1);
}

namespace {

// Finds c, the highest entry number the block holds, and writes the five-byte header at position
// without moving it. highest is set only when the header fits.
bool PutItems(Names& names, CentralTable& table, std::size_t position, int type, int& highest) {
  const Project& p = names.Source().project;
  int c = 0;
  // Relays and dimmers: c is the highest number up to min(max, 255) that has a non-empty name.
  if (type == kTypeRelay || type == kTypeDimmer) {
    const int max = type == kTypeRelay ? p.MaxRelays : p.MaxDimmers;
    for (int n = std::min(max, 255); n >= 1; --n)
      if (!names.Name(type, n).empty()) {
        c = n;
        break;
      }
  } else {
    // Other lists: c is one below the first free entry, so flags 1..4 named and 5 free give c = 4.
    // Motor up/down has no list, so it falls to the limits below.
    const int f = FirstFreeFromOne(p, type);
    if (f > 0) {
      c = f - 1;
    } else {
      switch (type) {
        case kTypeLocalMood: c = p.MaxLocalMoods; break;
        case kTypeTimedLocalMood: c = 10; break;
        case kTypeGeneralMood: c = 20; break;
        case kTypeMotor:
        case kTypeMotorUpDown: c = p.MaxMotors; break;
        case kTypeSensor: c = p.MaxSensors - 1; break;
        case kTypeAudioZone: c = p.MaxAudioZones - 1; break;
        // A full flag list: its last entry, as for the other lists bounded
        // by their limit.
        case kTypeFlag: c = p.MaxFlags - 1; break;
        default: c = 0; break;
      }
    }
  }
  c = std::clamp(c, 0, 255);
  if (!Fits(table, position, 5)) return false;
  const std::uint8_t header[] = {kMark1, kMark2, static_cast<std::uint8_t>(type), 0, static_cast<std::uint8_t>(c)};
  std::copy(std::begin(header), std::end(header), table.RawBytes.begin() + static_cast<std::ptrdiff_t>(position));
  highest = c;
  return true;
}

// Writes a field of exactly kDisplayNameWidth bytes, the name zero-padded; position moves on only
// when the field fits.
bool PutText(Names& names, CentralTable& table, std::size_t& position, int type, long number) {
  if (!Fits(table, position, kDisplayNameWidth)) return false;
  const std::string& name = names.Name(type, number);
  for (std::size_t i = 0; i < kDisplayNameWidth; ++i)
    table.RawBytes[position + i] = i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0;
  position += kDisplayNameWidth;
  return true;
}

// Defined functions with a room above 0 join list 0, 4 or 5 for output kind 2, 1 or 7; other kinds
// join no list.
void Fill1(Names& names, DisplayRoomLists& lists, int type, int number) {
  if (!names.Defined(type, number)) return;
  const Project& p = names.Source().project;
  const int room = GetFunctionRoom(p, type, number);
  if (room <= 0) return;
  switch (GetFunctionOutputKind(p, type, number)) {
    case 2: Add(lists, 0, room, type, number); break;
    case 1: Add(lists, 4, room, type, number); break;
    case 7: Add(lists, 5, room, type, number); break;
    default: break;
  }
}

// Only output kinds 6 and 8 join list 1.
void Fill2(Names& names, DisplayRoomLists& lists, int type, int number) {
  if (!names.Defined(type, number)) return;
  const Project& p = names.Source().project;
  const int room = GetFunctionRoom(p, type, number);
  if (room <= 0) return;
  const int kind = GetFunctionOutputKind(p, type, number);
  if (kind == 6 || kind == 8) Add(lists, 1, room, type, number);
}

// Room sensor links count from 1, so sensor number n is linked as n + 1; the sensor joins list 2
// of every such room.
void Fill3(Names& names, DisplayRoomLists& lists, int type, int number) {
  if (!names.Defined(type, number)) return;
  const Project& p = names.Source().project;
  for (int r = 1; r < static_cast<int>(p.Rooms.size()); ++r) {
    const auto& links = p.Rooms[static_cast<std::size_t>(r)].Sensors;
    // Two links to the same sensor list it once.
    if (std::find(links.begin(), links.end(), number + 1) != links.end()) Add(lists, 2, r, type, number);
  }
}

// Rooms name their audio zone as number + 1; each matching room gets the zone in list 7.
void Fill4(Names& names, DisplayRoomLists& lists, int type, int number) {
  if (!names.Defined(type, number)) return;
  const Project& p = names.Source().project;
  for (int r = 1; r < static_cast<int>(p.Rooms.size()); ++r)
    if (p.Rooms[static_cast<std::size_t>(r)].AudioZone == number + 1) Add(lists, 7, r, type, number);
}

// Fills every list first, in this order, which sets the order of entries within a list. A full
// list returns false before any byte is written.
bool Lists(Names& names, CentralTable& table, std::size_t& position, DisplayRoomLists& lists) {
  const Project& p = names.Source().project;
  lists.Clear();
  for (int i = 0; i < p.MaxMotors; ++i) Fill2(names, lists, kTypeMotorUpDown, i);
  for (int i = 0; i < p.MaxDimmers; ++i) Fill1(names, lists, kTypeDimmer, i);
  for (int i = 0; i < p.MaxRelays; ++i) Fill1(names, lists, kTypeRelay, i);
  auto moods = [&](int type, int count) {
    for (int i = 0; i < count; ++i) {
      Fill1(names, lists, type, i);
      Fill2(names, lists, type, i);
    }
  };
  moods(kTypeLocalMood, p.MaxLocalMoods);
  moods(kTypeTimedLocalMood, 10);
  moods(kTypeGeneralMood, 20);
  moods(kTypeFlag, p.MaxFlags);
  for (int i = 0; i < p.MaxSensors; ++i) Fill3(names, lists, kTypeSensor, i);
  for (int i = 0; i < p.MaxAudioZones; ++i) Fill4(names, lists, kTypeAudioZone, i);
  if (lists.overflow) return false;

  const int n = DisplayRoomCount(p);
  // The block is built apart and copied only when all of it fits, so a block that is too long
  // leaves the image untouched.
  std::vector<std::uint8_t> block = {kMark1, kMark2, kListsBlock};
  for (int code : kWrittenLists) {
    block.push_back(static_cast<std::uint8_t>(code));
    block.push_back(static_cast<std::uint8_t>(n));
    // Covers rooms 0 to n, so n + 1 entries per list unless kDisplayListRooms cuts them. Each
    // entry is its count minus one followed by the type-number pairs.
    for (int r = 0; r <= n && r < kDisplayListRooms; ++r) {
      const DisplayRoomLists::List& list = lists.At(code, r);
      // An empty list writes three zeros, the same length as a one-entry list.
      if (list.count == 0) {
        block.insert(block.end(), {0, 0, 0});
        continue;
      }
      block.push_back(static_cast<std::uint8_t>(list.count - 1));
      for (int e = 0; e < list.count; ++e) {
        block.push_back(list.entries[static_cast<std::size_t>(e)].FunctionType);
        block.push_back(list.entries[static_cast<std::size_t>(e)].FunctionNumber);
      }
    }
  }
  if (!Fits(table, position, block.size())) return false;
  std::copy(block.begin(), block.end(), table.RawBytes.begin() + static_cast<std::ptrdiff_t>(position));
  position += block.size();
  return true;
}

}  // namespace

// Each wrapper makes its own Names, so nothing is cached across calls.
bool PutDisplayItems(const DisplaySource& src, CentralTable& table, std::size_t position, int type, int& highest) {
  Names names(src);
  return PutItems(names, table, position, type, highest);
}

bool PutDisplayText(const DisplaySource& src, CentralTable& table, std::size_t& position, int type, long number) {
  Names names(src);
  return PutText(names, table, position, type, number);
}

void FillDisplayList1(const DisplaySource& src, DisplayRoomLists& lists, int type, int number) {
  Names names(src);
  Fill1(names, lists, type, number);
}

void FillDisplayList2(const DisplaySource& src, DisplayRoomLists& lists, int type, int number) {
  Names names(src);
  Fill2(names, lists, type, number);
}

void FillDisplayList3(const DisplaySource& src, DisplayRoomLists& lists, int type, int number) {
  Names names(src);
  Fill3(names, lists, type, number);
}

void FillDisplayList4(const DisplaySource& src, DisplayRoomLists& lists, int type, int number) {
  Names names(src);
  Fill4(names, lists, type, number);
}

bool BuildDisplayLists(const DisplaySource& src, CentralTable& table, std::size_t& position,
                       DisplayRoomLists& lists) {
  Names names(src);
  return Lists(names, table, position, lists);
}

DisplayImageReport BuildDisplayImage(const DisplaySource& src, CentralTableStore& store, DisplayRoomLists& lists) {
  // Every text of the image is made once.
  Names names(src);
  CentralTable& image = store.DisplayImage;
  const Project& p = src.project;
  DisplayImageReport report;
  // Leaves the store all zero with RawCount 0; listCode and room are set only for a full room
  // list.
  auto fail = [&](DisplayImageResult why) {
    std::fill(image.RawBytes.begin(), image.RawBytes.end(), std::uint8_t{0});
    image.RawCount = 0;
    report.result = why;
    report.length = 0;
    return report;
  };
  // Zeroing first makes every byte that is not written read as 0, such as name padding and the
  // sensor bytes beyond the list.
  std::fill(image.RawBytes.begin(), image.RawBytes.end(), std::uint8_t{0});
  if (!Fits(image, 0, 5)) return fail(DisplayImageResult::ImageTooLong);

  // Rooms.
  const int n = DisplayRoomCount(p);
  // The count byte holds n - 1, so three rooms give 2; the names of rooms 1 to n follow.
  const std::uint8_t head[] = {kMark1, kMark2, kRoomsBlock, 0, static_cast<std::uint8_t>(n - 1)};
  std::copy(std::begin(head), std::end(head), image.RawBytes.begin());
  std::size_t position = 5;
  for (int room = 1; room <= n; ++room)
    if (!PutText(names, image, position, kTypeRoom, room)) return fail(DisplayImageResult::ImageTooLong);

  // The function blocks.
  for (int type : kFunctionBlocks) {
    int c = 0;
    if (!PutItems(names, image, position, type, c)) return fail(DisplayImageResult::ImageTooLong);
    // PutItems leaves position at the header; the five header bytes are passed over here.
    position += 5;
    // Writes entries 0 to c inclusive, so c = 4 writes five names.
    for (int number = 0; number <= c; ++number) {
      if (!PutText(names, image, position, type, number)) return fail(DisplayImageResult::ImageTooLong);
      if (type != kTypeSensor) continue;
      if (!Fits(image, position, kSensorEntryExtra)) return fail(DisplayImageResult::ImageTooLong);
      // Beyond the list a sensor's bytes read as zero.
      if (number < static_cast<int>(p.Sensors.size())) {
        const SensorRec& s = p.Sensors[static_cast<std::size_t>(number)];
        const bool targets = s.Data[2] != 0 || s.Data[3] != 0 || s.Data[4] != 0;  // B3, B4, B5
        image.RawBytes[position] = static_cast<std::uint8_t>((s.Kind & 7) | (targets ? 0x80 : 0));
        image.RawBytes[position + 1] = s.Data[0];
        image.RawBytes[position + 2] = s.Data[1];
      }
      position += kSensorEntryExtra;
    }
  }

  // Room lists.
  if (!Lists(names, image, position, lists)) {
    // Overflow is checked first, so a full list is reported as such even though Lists also returns
    // false when the block does not fit.
    if (lists.overflow) {
      report.listCode = lists.overflowCode;
      report.room = lists.overflowRoom;
      return fail(DisplayImageResult::RoomListFull);
    }
    return fail(DisplayImageResult::ImageTooLong);
  }

  // End.
  if (!Fits(image, position, 3)) return fail(DisplayImageResult::ImageTooLong);
  image.RawBytes[position] = kMark1;
  image.RawBytes[position + 1] = kMark2;
  image.RawBytes[position + 2] = kEndBlock;
  position += 3;
  // The store is no longer than the 16-bit count can say.
  image.RawCount = static_cast<std::int16_t>(position);
  report.length = position;
  return report;
}

}  // namespace vendolar
