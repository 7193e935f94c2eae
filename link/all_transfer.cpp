/*
 * Builds what a send of everything needs, sends it, and receives the memory tables back.
 * PrepareAllTransfer fills the store, and AllTransferBytes sizes the run from the store and the
 * choice. SendAllTransfer then sends the tables and the images, taking each part off the choice as
 * it goes. The choice and the store's SentBytes and TotalSendBytes are shared across these calls,
 * so a retry with the same choice resumes where the failure stopped. The remaining functions turn
 * build results and long-block index collisions into text for the user.
 */
#include "link/all_transfer.h"

#include <algorithm>

#include "link/block_transfer.h"
#include "link/link_observer.h"
#include "link/waits.h"
#include "platform/text_ids.h"
#include "project/function_types.h"

namespace vendolar {

namespace {

constexpr int kAfterImageMs = 2000;
constexpr int kBeforeNextImageMs = 3000;
constexpr int kAfterLastImageMs = 1500;

const CentralTable& TableAt(const CentralTableStore& store, int t) {
  return store.CentralTables[static_cast<std::size_t>(t)];
}

// Caps the last table index at the vector's last slot, so loops stop inside the store. For
// example, a count of 21 with 22 slots gives 21, and a count of 21 with 10 slots gives 9.
int LastTable(const CentralTableStore& store) {
  return std::min<int>(store.CentralTableCount, static_cast<int>(store.CentralTables.size()) - 1);
}

}  // namespace

// Index 0 is never offered. An unnamed interface carries EmptyName, so it is skipped even when its
// type matches.
std::vector<int> TouchScreenInterfaces(const Project& project) {
  std::vector<int> screens;
  for (int i = 1; i <= LastInterface(project); ++i) {
    const InterfaceRec& rec = project.Interfaces[static_cast<std::size_t>(i)];
    if (rec.Name != project.EmptyName && rec.Type == kTypeTouchScreen) screens.push_back(i);
  }
  return screens;
}

AllTransferBuild PrepareAllTransfer(const DisplaySource& src, CentralTableStore& store, VariationPools& pools,
                                    std::string_view decimalSeparator, DisplayRoomLists& lists,
                                    const AllTransferChoice& choice) {
  AllTransferBuild build;
  if (choice.centralTables) {
    build.tables = BuildCentralTables(src.project, store, pools, decimalSeparator);
    // Trimming runs right after the build, so the send counts that AllTransferBytes reads already
    // reflect the trim.
    TrimTables(store, 0, kLastTableNumber);
    build.tablesBuilt = true;
  }
  if (choice.displays && !choice.touchScreens.empty()) {
    // The image is trimmed even when the build failed. Only displayBuilt records whether it can be
    // sent.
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
  // SentBytes is not reset here, so the caller clears it before the run.
  store.TotalSendBytes = AllTransferBytes(store, choice) + std::max<std::int32_t>(laterBytes, 0);

  if (choice.centralTables) {
    link.observer.AllTransferStepDone(AllTransferStep::TablesStarted, 0);
    for (int t = 0; t <= LastTable(store); ++t) {
      if (t == kClockTableNumber) continue;  // the clock table goes on its own
      const CentralTable& table = TableAt(store, t);
      // On a failure, centralTables stays true, so a retry sends every table again from 0.
      if (const LinkResult r = SendTable(link, store, t, table); r != LinkResult::Ok) return r;
      store.SentBytes += table.SendCount;
    }
    choice.centralTables = false;
    link.observer.AllTransferStepDone(AllTransferStep::TablesDone, 0);
  }

  if (choice.displays) {
    link.observer.AllTransferStepDone(AllTransferStep::ImagesStarted, 0);
    Waits& waits = link.waits;
    bool first = true;
    while (!choice.touchScreens.empty()) {
      const int screen = choice.touchScreens.front();
      // The flag resets on each call, so a retry sends its first remaining image without the pause
      // before it.
      if (!first)
        if (const LinkResult r = waits.Wait(kBeforeNextImageMs); r != LinkResult::Ok) return r;
      // Each image has the whole of the block-sequence timer.
      waits.DisableSequenceTimer();
      // Disarming and then arming restarts the sequence timer, so each image gets the full time.
      waits.ArmSequenceTimer();
      if (const LinkResult r = SendTable(link, store, screen, store.DisplayImage, BlockMode::Long);
          r != LinkResult::Ok)
        return r;
      first = false;
      // A screen is removed only after its image went through. A failure leaves it at the front
      // for the next try.
      choice.touchScreens.erase(choice.touchScreens.begin());
      store.SentBytes += store.DisplayImage.SendCount;
      link.observer.AllTransferStepDone(AllTransferStep::ImageDone, screen);
      if (const LinkResult r = waits.Wait(kAfterImageMs); r != LinkResult::Ok) return r;
    }
    // Stops the timer so it does not run past the images.
    waits.DisableSequenceTimer();
    choice.displays = false;
    link.observer.AllTransferStepDone(AllTransferStep::ImagesDone, 0);
    if (const LinkResult r = waits.Wait(kAfterLastImageMs); r != LinkResult::Ok) return r;
  }
  return LinkResult::Ok;
}

LinkResult ReceiveAllTables(LinkSession& link, CentralTableStore& store, AllTransferChoice& choice) {
  if (!choice.centralTables) return LinkResult::Ok;
  link.observer.AllTransferStepDone(AllTransferStep::TablesStarted, 0);
  for (int t = 0; t <= LastTable(store); ++t) {
    if (t == kClockTableNumber) continue;
    // Each table is fetched into its own slot of the store. The first failure returns with
    // centralTables still set.
    if (const LinkResult r = ReceiveTable(link, store, t, store.CentralTables[static_cast<std::size_t>(t)]);
        r != LinkResult::Ok)
      return r;
  }
  choice.centralTables = false;
  link.observer.AllTransferStepDone(AllTransferStep::TablesDone, 0);
  return LinkResult::Ok;
}

bool LongBlockCommandCollides(int interfaceIndex) { return interfaceIndex == 32 || interfaceIndex >= 64; }

std::string LongBlockCollisionText(const Texts& texts, int interfaceIndex) {
  // The upper bound keeps the index inside the uint8_t cast below.
  if (!LongBlockCommandCollides(interfaceIndex) || interfaceIndex > 255) return {};
  const int command = SendCommand(static_cast<std::uint8_t>(interfaceIndex), BlockMode::Long);
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Two uppercase hex digits of the command; for example, 0x41 gives "41".
  const std::string hex{kHex[(command >> 4) & 0xF], kHex[command & 0xF]};
  const std::string index = texts.Isolated(std::to_string(interfaceIndex));
  if (command == kEndByte) return FillText(texts.LoadText(kTextCollisionEndByte), {index, texts.Isolated(hex)});
  // command & 0x3F names the index whose command this is; for example, 0x41 gives 1.
  return FillText(texts.LoadText(kTextCollisionOtherImage),
                  {index, texts.Isolated(hex), texts.Isolated(std::to_string(command & 0x3F))});
}

std::string LongBlockCollisionQuestion(const Texts& texts, const std::vector<int>& touchScreens) {
  std::string text;
  for (int index : touchScreens)
    if (LongBlockCommandCollides(index)) text += LongBlockCollisionText(texts, index) + "\n";
  if (text.empty()) return {};
  // Each colliding screen gets its own line, and a blank line separates them from the question.
  return text + "\n" + texts.LoadText(kTextCollisionQuestion);
}

std::string AllTransferBuildStopText(const Texts& texts, const AllTransferBuild& build) {
  // Unwritten tables take precedence over any image result. They are listed with commas, such as
  // "3, 7".
  if (!build.tables.tablesNotWritten.empty()) {
    std::string tables;
    for (int t : build.tables.tablesNotWritten) tables += (tables.empty() ? "" : ", ") + std::to_string(t);
    return FillText(texts.LoadText(kTextTableNotBuilt), {texts.Isolated(tables)});
  }
  switch (build.display.result) {
    case DisplayImageResult::Ok:
      return {};
    case DisplayImageResult::RoomListFull:
      return FillText(texts.LoadText(kTextRoomListFull),
                      {texts.Isolated(std::to_string(build.display.room)),
                       texts.Isolated(std::to_string(kDisplayListEntries)),
                       texts.Isolated(std::to_string(build.display.listCode))});
    case DisplayImageResult::ImageTooLong:
      return FillText(texts.LoadText(kTextImageTooLong), {texts.Isolated(std::to_string(kDisplayImageSize))});
  }
  // Reached only for a result outside the listed cases, which returns no text.
  return {};
}

}  // namespace vendolar
