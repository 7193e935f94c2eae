#pragma once
// The touch screens' display image: the named rooms, the names of the
// functions a touch screen can operate and, for each room, its functions
// grouped by kind. One image is built per send and goes unchanged to every
// chosen touch screen.
//
// Layout: blocks that each start 55 AA and a block type.
//   rooms (101):       0, n - 1, the names of rooms 1..n
//   nine function blocks, types 8, 1, 2, 9, 10, 55, 20, 31, 15:
//                      0, c, the entries of numbers 0..c (24-byte names; a
//                      sensor's name is followed by its flag byte, B1, B2)
//   room lists (201):  for list codes 0, 1, 2, 4, 5, 7: the code, n, and for
//                      rooms 1..n+1 the entry count - 1 and the entries as
//                      (function type, function number); an empty list as
//                      count 0 and the entry 0, 0
//   end (255):         nothing follows
#include <array>
#include <cstddef>
#include <cstdint>

#include "link/central_tables.h"
#include "platform/texts.h"
#include "project/code_tables.h"
#include "project/project.h"

namespace vendolar {

inline constexpr std::size_t kDisplayNameWidth = 24;
inline constexpr int kDisplayListCodes = 9;     // list codes 0..8 (0, 1, 2, 4, 5, 7 in use)
inline constexpr int kDisplayListRooms = 50;    // list places of rooms 1..50
inline constexpr int kDisplayListEntries = 100; // entries one room's list holds

struct DisplayEntry {
  std::uint8_t FunctionType = 0;
  std::uint8_t FunctionNumber = 0;
  friend bool operator==(const DisplayEntry&, const DisplayEntry&) = default;
};

// The working store of the room lists: for each list code and room index
// (room number - 1) the entries in the order they were added.
struct DisplayRoomLists {
  struct List {
    std::uint8_t count = 0;
    std::array<DisplayEntry, kDisplayListEntries> entries{};
  };
  std::array<std::array<List, kDisplayListRooms>, kDisplayListCodes> lists{};
  // Set when a function did not fit into a full list.
  bool overflow = false;
  int overflowCode = -1;
  int overflowRoom = 0;  // room number

  void Clear() { *this = DisplayRoomLists{}; }
  const List& At(int code, int roomIndex) const {
    return lists[static_cast<std::size_t>(code)][static_cast<std::size_t>(roomIndex)];
  }
};

// What the project and the texts give the builder.
struct DisplaySource {
  const Project& project;
  const CodeTables& codes;
  const Texts& texts;
};

enum class DisplayImageResult {
  Ok,
  RoomListFull,   // a room's list would take more than 100 entries
  ImageTooLong,   // the image does not fit the display image's store
};

struct DisplayImageReport {
  DisplayImageResult result = DisplayImageResult::Ok;
  int listCode = -1;  // RoomListFull: the list and the room (number) that ran over
  int room = 0;
  std::size_t length = 0;  // Ok: the image's length
};

// The number of rooms the image names: rooms 1.. up to the first unnamed
// one (at least 1, so that the rooms block always names room 1, even when
// its name is empty; 49 when every room is named).
int DisplayRoomCount(const Project& project);

// Builds the whole image into store.DisplayImage from index 0 and sets its
// RawCount to the image's length. On failure nothing is left to send:
// RawCount is 0 and the bytes are zero.
DisplayImageReport BuildDisplayImage(const DisplaySource& src, CentralTableStore& store, DisplayRoomLists& lists);

// The pieces, over an image of `capacity` bytes (the raw bytes of `table`).
// Each returns false, writing nothing, when what it writes does not fit.
//
// The five header bytes of a function block at `position`; c (the highest
// number the block holds) goes to `highest`. The caller advances by 5.
bool PutDisplayItems(const DisplaySource& src, CentralTable& table, std::size_t position, int type, int& highest);
// The 24-byte name field of function (type, number); advances `position`.
bool PutDisplayText(const DisplaySource& src, CentralTable& table, std::size_t& position, int type, long number);
// Collects the room lists and writes the room-lists block at `position`,
// advancing past it. False when a list ran over (see lists.overflow) or the
// block does not fit.
bool BuildDisplayLists(const DisplaySource& src, CentralTable& table, std::size_t& position,
                       DisplayRoomLists& lists);

// The fillers: add function (type, number) to the room lists when it is
// defined. 1: by its room and output kind 2, 1, 7 (lists 0, 4, 5); 2: by its
// room and output kind 6 or 8 (list 1); 3: sensors, in every room that links
// them (list 2); 4: audio zones, in every room whose zone they are (list 7).
void FillDisplayList1(const DisplaySource& src, DisplayRoomLists& lists, int type, int number);
void FillDisplayList2(const DisplaySource& src, DisplayRoomLists& lists, int type, int number);
void FillDisplayList3(const DisplaySource& src, DisplayRoomLists& lists, int type, int number);
void FillDisplayList4(const DisplaySource& src, DisplayRoomLists& lists, int type, int number);

}  // namespace vendolar
