#pragma once
// The program's own texts: string-table base ids beyond the documented ones,
// from 2000 up (below 5000, so every block keeps them at its own offset).
// Each is translated in all eight language blocks. A text with "%1", "%2",
// "%3" has those places filled in by the caller (FillText, shell).
#include <utility>

namespace vendolar {

// ---- documented texts: those the transfer window loads -----------------------

inline constexpr int kTextRetry = 38;            // OK's caption after a failure
inline constexpr int kTextCreatingTables = 670;  // the progress label as a transfer starts
inline constexpr int kTextProgress = 674;        // the progress label, before ": " and the step

// ---- 2000-2099: the installation transfer and the status line ----------------

// The communication menu's command that shows the transfer window in its
// mode "ALL" (with an access key).
inline constexpr int kTextMenuComAll = 2000;

// What the last transfer did. %1 is the port ("COM3").
inline constexpr int kTextClocksSent = 2001;          // %2: a line count (kTextLine/kTextLines)
inline constexpr int kTextClocksReceived = 2002;      // %2: a line count
inline constexpr int kTextInstallationSent = 2003;    // %2: tables, %3: touch screens
inline constexpr int kTextInstallationReceived = 2004;  // %2: tables
inline constexpr int kTextLine = 2005;                // %1: 1
inline constexpr int kTextLines = 2006;               // %1: a number other than 1
inline constexpr int kTextTables = 2007;              // %1: a number of tables
inline constexpr int kTextTouchScreen = 2008;         // %1: 1
inline constexpr int kTextTouchScreens = 2009;        // %1: a number other than 1
inline constexpr int kTextSendFailed = 2010;          // %2: the failure's text
inline constexpr int kTextReceiveFailed = 2011;       // %2: the failure's text
inline constexpr int kTextSendCancelled = 2012;
inline constexpr int kTextReceiveCancelled = 2013;
inline constexpr int kTextPartOfATable = 2014;        // follows a send that did not end
inline constexpr int kTextPortCannotOpen = 2015;      // %2: the system's reason
inline constexpr int kTextNothingTransferred = 2016;

// What the on-line test did. %1 is the port.
inline constexpr int kTextTestSent = 2020;
inline constexpr int kTextTestOutOfRange = 2021;
inline constexpr int kTextTestCannotOpen = 2022;      // %2: the system's reason
inline constexpr int kTextTestNoLine = 2023;
inline constexpr int kTextTestSendFailed = 2024;
inline constexpr int kTextTestAcknowledged = 2025;    // added to kTextTestSent
inline constexpr int kTextTestReport = 2026;          // %1 type, %2 number, %3 state; added to kTextTestSent

// ---- 2100-2199: files -------------------------------------------------------

// "The file could not be saved:"; the file and the system's reason follow
// on lines of their own.
inline constexpr int kTextFileNotSaved = 2100;

// ---- 2200-2299: the transfer window and the all-tables send -----------------

// Before an image goes to an interface whose long-block command is another
// command. %1 the interface, %2 the command byte in hex; %3 the interface
// whose image command it is.
inline constexpr int kTextCollisionEndByte = 2200;
inline constexpr int kTextCollisionOtherImage = 2201;
inline constexpr int kTextCollisionQuestion = 2202;  // after the lines above
// Why a build stops the send before anything goes over the line.
inline constexpr int kTextTableNotBuilt = 2203;   // %1: the tables
inline constexpr int kTextRoomListFull = 2204;    // %1 room, %2 entries a list holds, %3 list code
inline constexpr int kTextImageTooLong = 2205;    // %1: the bytes one send carries
// The progress label's modem steps.
inline constexpr int kTextModemInit = 2206;
inline constexpr int kTextModemCarrierWait = 2207;
inline constexpr int kTextModemCallbackWait = 2208;
// A device chosen with no port number left for it. %1 the device, %2 the
// last number.
inline constexpr int kTextPortNumbersTaken = 2209;

// Every base id of the program's own texts, as inclusive ranges; the string
// table's build and tests check that each block holds exactly these.
inline constexpr std::pair<int, int> kOwnTextIdRanges[] = {
    {2000, 2016},
    {2020, 2026},
    {2100, 2100},
    {2200, 2209},
};

}  // namespace vendolar
