#pragma once
// The transfer of everything but the clocks: the central unit's memory
// tables 0-17 and 19-21 in short blocks, then the display image to each
// chosen touch screen in long blocks with the pauses its receiver needs.
// The choice doubles as a to-do list: what has gone is taken off it, so a
// retry after a failure sends only what is left.
//
// A send in this mode, with the window around it:
//   AllocCentralTables(store, 21); ClearDisplayImage(store);
//   PrepareAllTransfer(...)            build and trim what the choice asks
//   (clock table: BuildClockImage, TrimTables(18, 18), when chosen)
//   store.SentBytes = 0; ConnectCentral(...)
//   SendAllTransfer(..., clockBytes)   tables, then images
//   (clock table: SendTable(18), SentBytes += its count)
//   the end byte and its echo
// A receive: AllocCentralTables(store, 21); ConnectCentral(...);
//   ReceiveAllTables(...).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/central_builders.h"
#include "link/central_tables.h"
#include "link/connect.h"
#include "link/display_image.h"
#include "link/link_result.h"
#include "link/variation_pools.h"
#include "platform/texts.h"

namespace vendolar {

// What is still to go: the window's "Central unit" and "Displays:" boxes and
// the touch screens selected in its list (interface indexes, list order).
struct AllTransferChoice {
  bool centralTables = false;
  bool displays = false;
  std::vector<int> touchScreens;
};

// What the build before a send found.
struct AllTransferBuild {
  CentralBuildReport tables;     // pools that ran out (warnings for the user)
  DisplayImageReport display;    // not Ok: the images cannot be sent
  bool tablesBuilt = false;
  bool displayBuilt = false;
};

// The touch screens an image can go to: the interfaces 1..LastInterface
// that are named and of the touch-screen type, in index order.
std::vector<int> TouchScreenInterfaces(const Project& project);

// Builds and trims the memory tables (when choice.centralTables) and the
// display image (when choice.displays and a touch screen is chosen) into a
// store allocated for tables 0..21.
AllTransferBuild PrepareAllTransfer(const DisplaySource& src, CentralTableStore& store, VariationPools& pools,
                                    std::string_view decimalSeparator, DisplayRoomLists& lists,
                                    const AllTransferChoice& choice);

// The bytes this run sends for the choice: the memory tables' send counts
// (18 not among them) and the image once for each chosen touch screen.
std::int32_t AllTransferBytes(const CentralTableStore& store, const AllTransferChoice& choice);

// Sends what the choice asks over a connected link, taking each part off
// the choice as soon as it has gone: the memory tables (centralTables is
// cleared after table 21), then the image to each touch screen in order
// (each is taken off touchScreens once sent, with 2000 ms after it and
// 3000 ms more before the next; displays is cleared after the last one,
// followed by 1500 ms). Each image has at most 65,535 ms (TooLong). The end
// byte is the caller's.
//
// Progress runs over this run: TotalSendBytes := AllTransferBytes +
// `laterBytes` (what the caller sends after, the clock table); SentBytes
// grows by each table and image sent.
LinkResult SendAllTransfer(LinkSession& link, CentralTableStore& store, AllTransferChoice& choice,
                           std::int32_t laterBytes = 0);

// Fetches tables 0..CentralTableCount but 18 into their received images
// when choice.centralTables, and then clears it.
LinkResult ReceiveAllTables(LinkSession& link, CentralTableStore& store, AllTransferChoice& choice);

// The long-block command is the interface index Or 0x40. For index 32 it is
// the end byte (0x60) and for 64 and above the command of another index (or
// the end byte again, for 96): the window warns before sending to these.
bool LongBlockCommandCollides(int interfaceIndex);
// What sending an image to such an interface would do, in one sentence
// ("" when the index collides with nothing).
std::string LongBlockCollisionText(const Texts& texts, int interfaceIndex);
// The question before such a send: a line for each of `touchScreens` that
// collides, then whether to send anyway; "" when none collides.
std::string LongBlockCollisionQuestion(const Texts& texts, const std::vector<int>& touchScreens);

// Why a build stops the send before anything goes over the line, in words
// for the user; "" when what was built can be sent.
std::string AllTransferBuildStopText(const Texts& texts, const AllTransferBuild& build);

}  // namespace vendolar
