#pragma once
// The one list of the link's results. Every value but Ok is the id of the
// text the window shows for it.
#include <cstdint>

namespace vendolar {

enum class LinkResult : std::int16_t {
  Ok = 0,
  CommunicationProblem = 650,  // a fault of the port after it was set up
  TooLong = 651,               // the block-sequence timer ran out while sending
  NoAnswerUnused = 652,        // never produced
  NoOrOldCentral = 653,        // the identification reply was not "DCU"
  NoInitUnused = 654,          // never produced
  WrongInit = 655,             // the final byte of the handshake was not accepted
  NoTable = 656,               // no echo of the table command
  WrongTable = 657,            // a wrong echo of the table command
  NoAck = 658,                 // a block not acknowledged, or a bad received block
  WrongAck = 659,              // a wrong late acknowledgement
  NoMessage = 660,             // the closing empty block not acknowledged
  WrongMessage = 661,          // the closing empty block wrongly acknowledged
  NoEnding = 662,              // the end byte did not come back
  WrongEnding = 663,           // another byte came back for the end byte
  NoAnswer = 664,              // a reply byte did not come in time
  StoppedByUser = 665,         // the user stopped; the window shows nothing
  WrongCentral = 666,          // a central unit of another system type
  SoftwareIncompatible = 667,  // another software version
  ModemConnectedUnused = 668,  // never produced
  NoCarrier = 1075,            // the modem reported no carrier in time
};

// The text id of a result (0 for Ok).
constexpr int TextId(LinkResult r) { return static_cast<int>(r); }

}  // namespace vendolar
