/*
 * Runs the clock-table transfers in two halves. Prepare* and FinishReceive work on the store and
 * the clock document, while SendOverLine and ReceiveOverLine connect, move the tables and end the
 * link. Every path over the line ends through CloseLine, so whatever the result, the sequence
 * timer is off and the port is shut. A send does the all-tables step, then the clock table, then
 * the end byte and its echo; a receive has no end byte. SendClockSequence and ReceiveClockSequence
 * chain both halves for callers that have no window.
 */
#include "link/transfer_sequence.h"

#include <optional>

#include "link/block_transfer.h"
#include "link/clock_image.h"
#include "link/link_observer.h"
#include "link/waits.h"
#include "platform/serial_port.h"
#include "platform/text_ids.h"
#include "platform/ui_services.h"

namespace vendolar {

namespace {

// The end of every path over the line: no timer left running, what was
// written out on the line (within its time; a stuck queue is discarded),
// the port shut.
LinkResult CloseLine(LinkSession& link, LinkResult result) {
  // The timer goes off first, then the output is drained, then the port is closed, so bytes
  // already queued get their chance before the close.
  link.waits.DisableSequenceTimer();
  link.waits.Drain();
  link.port.Close();
  return result;
}

void FreshSendStore(CentralTableStore& store) {
  // Tables are allocated up to kLastTableNumber, and the running total of bytes to send starts
  // again at 0.
  AllocCentralTables(store, kLastTableNumber);
  ClearDisplayImage(store);
  store.TotalSendBytes = 0;
}

void PrepareClockTable(CentralTableStore& store, ClockDoc& doc, const Project& project, const Clock& clock,
                       const TransferChoices& choices) {
  if (choices.clocks) {
    // TimeSet holds the choice as 1 or 0 before the image is built.
    doc.TimeSet = choices.timeSet ? 1 : 0;
    BuildClockImage(store, kClockTableNumber, doc, project, clock, choices.timeSet);
    // The trim covers the clock table alone, from and to the same number.
    TrimTables(store, kClockTableNumber, kClockTableNumber);
  }
  // SentBytes is cleared even when the clock table is not chosen.
  store.SentBytes = 0;
}

}  // namespace

void PrepareSend(CentralTableStore& store, ClockDoc& doc, const Project& project, const Clock& clock,
                 const TransferChoices& choices) {
  FreshSendStore(store);
  PrepareClockTable(store, doc, project, clock, choices);
}

AllTransferBuild PrepareSend(CentralTableStore& store, ClockDoc& doc, const DisplaySource& src,
                             VariationPools& pools, std::string_view decimalSeparator, DisplayRoomLists& lists,
                             const Clock& clock, const TransferChoices& choices, const AllTransferChoice& all) {
  FreshSendStore(store);
  // The all-tables build comes between the fresh store and the clock image, so the clock image is
  // built last.
  const AllTransferBuild build = PrepareAllTransfer(src, store, pools, decimalSeparator, lists, all);
  PrepareClockTable(store, doc, src.project, clock, choices);
  return build;
}

void PrepareReceive(CentralTableStore& store) {
  AllocCentralTables(store, kLastTableNumber);
  store.SentBytes = 0;
}

LinkResult SendEndByte(LinkSession& link) {
  // A write refused after a stop is not a fault; the wait that follows reports the stop.
  if (!link.port.OutputByte(kEndByte) && !link.waits.Stopped()) return LinkResult::CommunicationProblem;
  const LinkResult r = link.waits.WaitTillReceive(kEndEchoMs);
  // A time-out here is reported as NoEnding rather than NoAnswer; StoppedByUser and
  // CommunicationProblem pass through unchanged.
  if (r == LinkResult::NoAnswer) return LinkResult::NoEnding;
  if (r != LinkResult::Ok) return r;
  const std::optional<std::uint8_t> echo = link.port.Input();
  // The wait reported a byte waiting, so a failed read is a fault of the port.
  if (!echo) return LinkResult::CommunicationProblem;
  return *echo == kEndByte ? LinkResult::Ok : LinkResult::WrongEnding;
}

LinkResult SendOverLine(LinkSession& link, CentralTableStore& store, Project& project, int comPort,
                        const TransferChoices& choices) {
  // Forwards with a default-constructed AllTransferChoice as the mode-ALL choice.
  AllTransferChoice nothing;
  return SendOverLine(link, store, project, comPort, choices, nothing);
}

LinkResult SendOverLine(LinkSession& link, CentralTableStore& store, Project& project, int comPort,
                        const TransferChoices& choices, AllTransferChoice& all) {
  LinkResult r = ConnectCentral(link, project, comPort, choices.useModem);
  if (r != LinkResult::Ok) return CloseLine(link, r);
  if (all.centralTables || all.displays) {
    const CentralTable& clockTable = store.CentralTables[kClockTableNumber];
    // The clock table's SendCount is passed only when that table will follow; otherwise 0.
    r = SendAllTransfer(link, store, all, choices.clocks ? clockTable.SendCount : 0);
    if (r != LinkResult::Ok) return CloseLine(link, r);
  }
  if (choices.clocks) {
    CentralTable& table = store.CentralTables[kClockTableNumber];
    r = SendTable(link, store, kClockTableNumber, table);
    if (r != LinkResult::Ok) return CloseLine(link, r);
    // SentBytes grows only after the clock table was sent without error.
    store.SentBytes += table.SendCount;
  }
  // The end byte is sent even when no table was chosen, and its result becomes the run's result.
  return CloseLine(link, SendEndByte(link));
}

LinkResult ReceiveOverLine(LinkSession& link, CentralTableStore& store, Project& project, int comPort,
                           const TransferChoices& choices) {
  AllTransferChoice nothing;
  return ReceiveOverLine(link, store, project, comPort, choices, nothing);
}

LinkResult ReceiveOverLine(LinkSession& link, CentralTableStore& store, Project& project, int comPort,
                           const TransferChoices& choices, AllTransferChoice& all) {
  LinkResult r = ConnectCentral(link, project, comPort, choices.useModem);
  if (r != LinkResult::Ok) return CloseLine(link, r);
  // ReceiveAllTables is called whatever `all` holds.
  r = ReceiveAllTables(link, store, all);
  if (r != LinkResult::Ok) return CloseLine(link, r);
  if (choices.clocks) {
    store.CentralTableCount = 0;
    // When the clock table is not chosen, r stays the Ok of ReceiveAllTables.
    r = ReceiveTable(link, store, kClockTableNumber, store.CentralTables[kClockTableNumber]);
  }
  return CloseLine(link, r);
}

bool FinishReceive(CentralTableStore& store, ClockDoc& doc, const Project& project, const TransferChoices& choices) {
  // Without the clock table nothing was received to read, so the lines stay as they are.
  if (!choices.clocks) return false;
  return ParseClockImage(store, kClockTableNumber, doc, project);
}

LinkResult SendClockSequence(LinkSession& link, CentralTableStore& store, ClockDoc& doc, Project& project,
                             const Clock& clock, int comPort, const TransferChoices& choices) {
  PrepareSend(store, doc, project, clock, choices);
  return SendOverLine(link, store, project, comPort, choices);
}

LinkResult ReceiveClockSequence(LinkSession& link, CentralTableStore& store, ClockDoc& doc, Project& project,
                                int comPort, const TransferChoices& choices) {
  PrepareReceive(store);
  const LinkResult r = ReceiveOverLine(link, store, project, comPort, choices);
  // The received image is read only after an Ok result; the bool it returns is not used.
  if (r == LinkResult::Ok) FinishReceive(store, doc, project, choices);
  return r;
}

std::string TransferFailureText(const Texts& texts, LinkResult result) {
  // Builds the two texts joined by a colon and a line feed, for example "Communication problem:"
  // followed by the text of NoAck (658).
  return texts.LoadText(kTextCommunicationProblem) + ":\n" + texts.LoadText(TextId(result));
}

}  // namespace vendolar
