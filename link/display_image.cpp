#include "link/display_image.h"

#include <algorithm>
#include <string>

#include "platform/cp1252.h"
#include "platform/text_util.h"
#include "project/function_types.h"
#include "texts/function_texts.h"

namespace vendolar {

namespace {

constexpr std::uint8_t kMark1 = 0x55;
constexpr std::uint8_t kMark2 = 0xAA;
constexpr std::uint8_t kRoomsBlock = 101;
constexpr std::uint8_t kListsBlock = 201;
constexpr std::uint8_t kEndBlock = 255;
constexpr int kFunctionBlocks[] = {kTypeLocalMood,      kTypeRelay,       kTypeDimmer,
                                   kTypeTimedLocalMood, kTypeGeneralMood, kTypeMotorUpDown,
                                   kTypeSensor,         kTypeAudioZone,   kTypeFlag};
constexpr int kWrittenLists[] = {0, 1, 2, 4, 5, 7};
constexpr std::size_t kSensorEntryExtra = 3;

bool Fits(const CentralTable& table, std::size_t position, std::size_t n) {
  return position <= table.RawBytes.size() && table.RawBytes.size() - position >= n;
}

// A room is free when its name is blank, as the free-entry search has it.
bool IsBlank(std::string_view s) { return TrimBlanks(s).empty(); }

// The first free entry of a list from entry 1 on: a free entry's name is the
// project's empty name. -1 when entries 1..limit-1 are all in use or the
// type has no list.
int FirstFreeFromOne(const Project& p, int type) {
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
    case kTypeRoom:
      for (std::size_t i = 1; i < p.Rooms.size(); ++i)
        if (IsBlank(p.Rooms[i].Name.View())) return static_cast<int>(i);
      return -1;
    default: return -1;  // motor up/down has no list of its own
  }
}

// The name as it goes into the image: the display text, right-trimmed, in
// Windows-1252, at most 24 bytes.
std::string DisplayName(const DisplaySource& src, int type, long number) {
  std::string text = GetFunctionText(src.project, src.codes, src.texts, type, number, kDisplayNameOnly, false);
  text.erase(text.find_last_not_of(' ') + 1);
  std::string bytes = Utf8ToCp1252(text);
  if (bytes.size() > kDisplayNameWidth) bytes.resize(kDisplayNameWidth);
  return bytes;
}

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

bool Defined(const DisplaySource& src, int type, int number) {
  return IsFunctionDefined(src.project, src.codes, src.texts, type, number);
}

}  // namespace

int DisplayRoomCount(const Project& project) {
  const int free = FirstFreeFromOne(project, kTypeRoom);
  if (free < 0) return static_cast<int>(project.Rooms.size()) - 1;  // every room 1..49 named
  return std::max(free - 1, 1);
}

bool PutDisplayItems(const DisplaySource& src, CentralTable& table, std::size_t position, int type, int& highest) {
  const Project& p = src.project;
  int c = 0;
  if (type == kTypeRelay || type == kTypeDimmer) {
    const int max = type == kTypeRelay ? p.MaxRelays : p.MaxDimmers;
    for (int n = std::min(max, 255); n >= 1; --n)
      if (!DisplayName(src, type, n).empty()) {
        c = n;
        break;
      }
  } else {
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

bool PutDisplayText(const DisplaySource& src, CentralTable& table, std::size_t& position, int type, long number) {
  if (!Fits(table, position, kDisplayNameWidth)) return false;
  const std::string name = DisplayName(src, type, number);
  for (std::size_t i = 0; i < kDisplayNameWidth; ++i)
    table.RawBytes[position + i] = i < name.size() ? static_cast<std::uint8_t>(name[i]) : 0;
  position += kDisplayNameWidth;
  return true;
}

void FillDisplayList1(const DisplaySource& src, DisplayRoomLists& lists, int type, int number) {
  if (!Defined(src, type, number)) return;
  const int room = GetFunctionRoom(src.project, type, number);
  if (room <= 0) return;
  switch (GetFunctionOutputKind(src.project, type, number)) {
    case 2: Add(lists, 0, room, type, number); break;
    case 1: Add(lists, 4, room, type, number); break;
    case 7: Add(lists, 5, room, type, number); break;
    default: break;
  }
}

void FillDisplayList2(const DisplaySource& src, DisplayRoomLists& lists, int type, int number) {
  if (!Defined(src, type, number)) return;
  const int room = GetFunctionRoom(src.project, type, number);
  if (room <= 0) return;
  const int kind = GetFunctionOutputKind(src.project, type, number);
  if (kind == 6 || kind == 8) Add(lists, 1, room, type, number);
}

void FillDisplayList3(const DisplaySource& src, DisplayRoomLists& lists, int type, int number) {
  if (!Defined(src, type, number)) return;
  const Project& p = src.project;
  for (int r = 1; r < static_cast<int>(p.Rooms.size()); ++r) {
    const auto& links = p.Rooms[static_cast<std::size_t>(r)].Sensors;
    // Two links to the same sensor list it once.
    if (std::find(links.begin(), links.end(), number + 1) != links.end()) Add(lists, 2, r, type, number);
  }
}

void FillDisplayList4(const DisplaySource& src, DisplayRoomLists& lists, int type, int number) {
  if (!Defined(src, type, number)) return;
  const Project& p = src.project;
  for (int r = 1; r < static_cast<int>(p.Rooms.size()); ++r)
    if (p.Rooms[static_cast<std::size_t>(r)].AudioZone == number + 1) Add(lists, 7, r, type, number);
}

bool BuildDisplayLists(const DisplaySource& src, CentralTable& table, std::size_t& position,
                       DisplayRoomLists& lists) {
  const Project& p = src.project;
  lists.Clear();
  for (int i = 0; i < p.MaxMotors; ++i) FillDisplayList2(src, lists, kTypeMotorUpDown, i);
  for (int i = 0; i < p.MaxDimmers; ++i) FillDisplayList1(src, lists, kTypeDimmer, i);
  for (int i = 0; i < p.MaxRelays; ++i) FillDisplayList1(src, lists, kTypeRelay, i);
  auto moods = [&](int type, int count) {
    for (int i = 0; i < count; ++i) {
      FillDisplayList1(src, lists, type, i);
      FillDisplayList2(src, lists, type, i);
    }
  };
  moods(kTypeLocalMood, p.MaxLocalMoods);
  moods(kTypeTimedLocalMood, 10);
  moods(kTypeGeneralMood, 20);
  moods(kTypeFlag, p.MaxFlags);
  for (int i = 0; i < p.MaxSensors; ++i) FillDisplayList3(src, lists, kTypeSensor, i);
  for (int i = 0; i < p.MaxAudioZones; ++i) FillDisplayList4(src, lists, kTypeAudioZone, i);
  if (lists.overflow) return false;

  const int n = DisplayRoomCount(p);
  std::vector<std::uint8_t> block = {kMark1, kMark2, kListsBlock};
  for (int code : kWrittenLists) {
    block.push_back(static_cast<std::uint8_t>(code));
    block.push_back(static_cast<std::uint8_t>(n));
    for (int r = 0; r <= n && r < kDisplayListRooms; ++r) {
      const DisplayRoomLists::List& list = lists.At(code, r);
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

DisplayImageReport BuildDisplayImage(const DisplaySource& src, CentralTableStore& store, DisplayRoomLists& lists) {
  CentralTable& image = store.DisplayImage;
  const Project& p = src.project;
  DisplayImageReport report;
  auto fail = [&](DisplayImageResult why) {
    std::fill(image.RawBytes.begin(), image.RawBytes.end(), std::uint8_t{0});
    image.RawCount = 0;
    report.result = why;
    report.length = 0;
    return report;
  };
  std::fill(image.RawBytes.begin(), image.RawBytes.end(), std::uint8_t{0});
  if (!Fits(image, 0, 5)) return fail(DisplayImageResult::ImageTooLong);

  // Rooms.
  const int n = DisplayRoomCount(p);
  const std::uint8_t head[] = {kMark1, kMark2, kRoomsBlock, 0, static_cast<std::uint8_t>(n - 1)};
  std::copy(std::begin(head), std::end(head), image.RawBytes.begin());
  std::size_t position = 5;
  for (int room = 1; room <= n; ++room)
    if (!PutDisplayText(src, image, position, kTypeRoom, room)) return fail(DisplayImageResult::ImageTooLong);

  // The function blocks.
  for (int type : kFunctionBlocks) {
    int c = 0;
    if (!PutDisplayItems(src, image, position, type, c)) return fail(DisplayImageResult::ImageTooLong);
    position += 5;
    for (int number = 0; number <= c; ++number) {
      if (!PutDisplayText(src, image, position, type, number)) return fail(DisplayImageResult::ImageTooLong);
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
  if (!BuildDisplayLists(src, image, position, lists)) {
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
