#pragma once
// The program's own texts: string-table base ids beyond the documented ones,
// from 2000 up (below 5000, so every block keeps them at its own offset).
// Each is translated in all eight language blocks. A text with "%1", "%2",
// "%3" has those places filled in by the caller (FillText, shell).
#include <utility>

namespace vendolar {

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

// Every base id of the program's own texts, as inclusive ranges; the string
// table's build and tests check that each block holds exactly these.
inline constexpr std::pair<int, int> kOwnTextIdRanges[] = {
    {2000, 2016},
    {2020, 2026},
    {2100, 2100},
};

}  // namespace vendolar
