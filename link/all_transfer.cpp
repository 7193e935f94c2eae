#include "link/all_transfer.h"

#include <algorithm>

#include "link/block_transfer.h"
#include "link/link_observer.h"
#include "link/waits.h"

namespace vendolar {

namespace {

constexpr int kAfterImageMs = 2000;
constexpr int kBeforeNextImageMs = 3000;
constexpr int kAfterLastImageMs = 1500;

const CentralTable& TableAt(const CentralTableStore& store, int t) {
  return store.CentralTables[static_cast<std::size_t>(t)];
}

int LastTable(const CentralTableStore& store) {
  return std::min<int>(store.CentralTableCount, static_cast<int>(store.CentralTables.size()) - 1);
}

}  // namespace

AllTransferBuild PrepareAllTransfer(const DisplaySource& src, CentralTableStore& store, VariationPools& pools,
                                    std::string_view decimalSeparator, DisplayRoomLists& lists,
                                    const AllTransferChoice& choice) {
  AllTransferBuild build;
  if (choice.centralTables) {
    build.tables = BuildCentralTables(src.project, store, pools, decimalSeparator);
    TrimTables(store, 0, kLastTableNumber);
    build.tablesBuilt = true;
  }
  if (choice.displays && !choice.touchScreens.empty()) {
    build.display = BuildDisplayImage(src, store, lists);
    TrimDisplayImage(store);
    build.displayBuilt = build.display.result == DisplayImageResult::Ok;
  }
  return build;
}

std::int32_t AllTransferBytes(const CentralTableStore& store, const AllTransferChoice& choice) {
  std::int32_t total = 0;
  if (choice.centralTables)
    for (int t = 0; t <= LastTable(store); ++t)
      if (t != kClockTableNumber) total += std::max<std::int16_t>(TableAt(store, t).SendCount, 0);
  if (choice.displays)
    total += static_cast<std::int32_t>(choice.touchScreens.size()) *
             std::max<std::int16_t>(store.DisplayImage.SendCount, 0);
  return total;
}

LinkResult SendAllTransfer(LinkSession& link, CentralTableStore& store, AllTransferChoice& choice,
                           std::int32_t laterBytes) {
  store.TotalSendBytes = AllTransferBytes(store, choice) + std::max<std::int32_t>(laterBytes, 0);

  if (choice.centralTables) {
    for (int t = 0; t <= LastTable(store); ++t) {
      if (t == kClockTableNumber) continue;  // the clock table goes on its own
      const CentralTable& table = TableAt(store, t);
      if (const LinkResult r = SendTable(link, store, t, table); r != LinkResult::Ok) return r;
      store.SentBytes += table.SendCount;
    }
    choice.centralTables = false;
  }

  if (choice.displays) {
    Waits& waits = link.waits;
    bool first = true;
    while (!choice.touchScreens.empty()) {
      const int screen = choice.touchScreens.front();
      if (!first)
        if (const LinkResult r = waits.Wait(kBeforeNextImageMs); r != LinkResult::Ok) return r;
      // Each image has the whole of the block-sequence timer.
      waits.DisableSequenceTimer();
      waits.ArmSequenceTimer();
      if (const LinkResult r = SendTable(link, store, screen, store.DisplayImage, BlockMode::Long);
          r != LinkResult::Ok)
        return r;
      first = false;
      choice.touchScreens.erase(choice.touchScreens.begin());
      store.SentBytes += store.DisplayImage.SendCount;
      if (const LinkResult r = waits.Wait(kAfterImageMs); r != LinkResult::Ok) return r;
    }
    waits.DisableSequenceTimer();
    choice.displays = false;
    if (const LinkResult r = waits.Wait(kAfterLastImageMs); r != LinkResult::Ok) return r;
  }
  return LinkResult::Ok;
}

LinkResult ReceiveAllTables(LinkSession& link, CentralTableStore& store, AllTransferChoice& choice) {
  if (!choice.centralTables) return LinkResult::Ok;
  for (int t = 0; t <= LastTable(store); ++t) {
    if (t == kClockTableNumber) continue;
    if (const LinkResult r = ReceiveTable(link, store, t, store.CentralTables[static_cast<std::size_t>(t)]);
        r != LinkResult::Ok)
      return r;
  }
  choice.centralTables = false;
  return LinkResult::Ok;
}

bool LongBlockCommandCollides(int interfaceIndex) { return interfaceIndex == 32 || interfaceIndex >= 64; }

}  // namespace vendolar
