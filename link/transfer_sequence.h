#pragma once
// The send and receive sequences of the clock table behind the transfer
// window's OK and Receive: the store prepared and the image built, the
// connection, the table, the end byte and its echo, and the failure report.
//
// They are split where the work changes hands: what touches the clock lines
// (building the image, reading a received one) runs on the window's thread;
// what talks over the line runs where the window lets the waits sleep (its
// own thread, or a worker while the window's event loop goes on).
#include <cstdint>
#include <functional>
#include <string>

#include "clocks/clock_doc.h"
#include "link/all_transfer.h"
#include "link/central_tables.h"
#include "link/connect.h"
#include "link/link_result.h"
#include "platform/system.h"
#include "platform/texts.h"
#include "project/project.h"

namespace vendolar {

// What the user chose in the window when the sequence started.
struct TransferChoices {
  bool clocks = true;    // the clock table (table 18)
  bool timeSet = false;  // the PC's time goes with the clock image (send)
  bool useModem = false;
};

// The time the end byte's echo may take.
inline constexpr int kEndEchoMs = 2800;

// Before a send: a fresh store, the display image cleared, and with the
// clock table chosen: TimeSet := timeSet, the clock image built and trimmed
// (the image's changes to the lines leave ClocksChanged as it was);
// SentBytes := 0.
void PrepareSend(CentralTableStore& store, ClockDoc& doc, const Project& project, const Clock& clock,
                 const TransferChoices& choices);
// The same in the mode "ALL": between the fresh store and the clock image,
// the memory tables and the display image the choice `all` asks for are
// built and trimmed (PrepareAllTransfer). The caller looks at what the build
// found before it connects.
AllTransferBuild PrepareSend(CentralTableStore& store, ClockDoc& doc, const DisplaySource& src,
                             VariationPools& pools, std::string_view decimalSeparator, DisplayRoomLists& lists,
                             const Clock& clock, const TransferChoices& choices, const AllTransferChoice& all);
// Before a receive: a fresh store; SentBytes := 0.
void PrepareReceive(CentralTableStore& store);

// Writes the end byte 0x60 and waits for its echo: Ok; NoEnding when
// nothing came within 2800 ms; WrongEnding for another byte;
// StoppedByUser; CommunicationProblem for a fault of the port.
LinkResult SendEndByte(LinkSession& link);

// Over the line: connect on `comPort`, the clock table when chosen, the end
// byte. The block-sequence timer is off and the port closed when it
// returns, on every path. Touches only the store, the project's modem texts
// and the port.
LinkResult SendOverLine(LinkSession& link, CentralTableStore& store, Project& project, int comPort,
                        const TransferChoices& choices);
// The same with the memory tables and the images of `all` between the
// connection and the clock table (SendAllTransfer). What has gone is taken
// off `all`, also when the send fails.
LinkResult SendOverLine(LinkSession& link, CentralTableStore& store, Project& project, int comPort,
                        const TransferChoices& choices, AllTransferChoice& all);
// Connect, then table 18 into the store when the clock table is chosen; no
// end byte. Timer off and port closed on every path.
LinkResult ReceiveOverLine(LinkSession& link, CentralTableStore& store, Project& project, int comPort,
                           const TransferChoices& choices);
// The same with the memory tables before the clock table when
// all.centralTables (ReceiveAllTables).
LinkResult ReceiveOverLine(LinkSession& link, CentralTableStore& store, Project& project, int comPort,
                           const TransferChoices& choices, AllTransferChoice& all);
// After a receive that succeeded: the received clock table replaces the
// clock lines (no save question; ClocksChanged is left as it was). True
// when the lines were replaced.
bool FinishReceive(CentralTableStore& store, ClockDoc& doc, const Project& project, const TransferChoices& choices);

// The two sequences in one call, for callers that need no window.
LinkResult SendClockSequence(LinkSession& link, CentralTableStore& store, ClockDoc& doc, Project& project,
                             const Clock& clock, int comPort, const TransferChoices& choices);
LinkResult ReceiveClockSequence(LinkSession& link, CentralTableStore& store, ClockDoc& doc, Project& project,
                                int comPort, const TransferChoices& choices);

// A failure is told by this many beeps, each followed by this pause, before
// its message (TransferFailureText, with the critical icon, OK and the
// title "DUVANTOR Domotic systems"); a stop by the user is told by nothing.
inline constexpr int kFailureBeeps = 5;
inline constexpr int kFailureBeepPauseMs = 100;

// "Communication problem:", a line feed and the result's text.
std::string TransferFailureText(const Texts& texts, LinkResult result);

}  // namespace vendolar
