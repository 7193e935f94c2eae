#pragma once
// Names for the string table's base ids: first the documented texts the
// code loads by id, then the program's own texts, from 2000 up (below 5000,
// so every block keeps them at its own offset). Each is translated in all
// eight language blocks. A text with "%1", "%2", "%3" has those places
// filled in by the caller (FillText, shell).
#include <utility>

namespace vendolar {

// ---- Documented texts (base ids below 2000) ---------------------------------
// The string-table texts the program loads by id, named after what the
// English block says. Texts loaded through a code table (function types,
// module types, regimes, repeat units ...) are data of those tables and
// have no name here.

// Buttons, menus and captions.
inline constexpr int kTextAllFiles = 5;
inline constexpr int kTextOk = 30;
inline constexpr int kTextCancel = 31;
inline constexpr int kTextNew = 32;
inline constexpr int kTextAdd = 35;
inline constexpr int kTextDelete = 36;
inline constexpr int kTextClose = 37;
inline constexpr int kTextNiveau = 50;                 // the level box's label
inline constexpr int kTextFile = 600;
inline constexpr int kTextFileNew = 601;
inline constexpr int kTextOpen = 604;
inline constexpr int kTextSave = 605;
inline constexpr int kTextSaveAs = 606;
inline constexpr int kTextPrint = 607;
inline constexpr int kTextEdit = 610;
inline constexpr int kTextCommunication = 615;
inline constexpr int kTextTransmit = 616;
inline constexpr int kTextHelp = 619;
inline constexpr int kTextHelpIndex = 620;
inline constexpr int kTextInfo = 621;
inline constexpr int kTextRetry = 38;                 // OK's caption after a failure
inline constexpr int kTextCreatingTables = 670;       // the progress label as a transfer starts
inline constexpr int kTextProgress = 674;             // before ": " and the step
inline constexpr int kTextConnectedWithModem = 974;
inline constexpr int kTextReceive = 980;
inline constexpr int kTextClockLineAddEdit = 982;
inline constexpr int kTextRepeatEvery = 988;
inline constexpr int kTextTime = 989;
inline constexpr int kTextReferenceDate = 990;
inline constexpr int kTextReadProjectFile = 991;
inline constexpr int kTextAction = 992;               // "Action", before Add, Delete ...
inline constexpr int kTextReadClocksFromFile = 995;
inline constexpr int kTextGetClocksFromCentral = 996;
inline constexpr int kTextStartWithEmptyTable = 997;
inline constexpr int kTextTestOnLine = 998;
inline constexpr int kTextTableLabel = 1002;          // "TABLE"
inline constexpr int kTextProjectFile = 1008;
inline constexpr int kTextUpdateCentralTime = 1010;
inline constexpr int kTextTypeFunction = 1019;
inline constexpr int kTextNameFunction = 1020;
inline constexpr int kTextSelectBaudrateAndPort = 1031;
inline constexpr int kTextTablesToSend = 1071;
inline constexpr int kTextCentralUnit = 1072;
inline constexpr int kTextDisplays = 1073;
inline constexpr int kTextClocks = 1074;

// The five clock tables: short names (toolbar, table choice) and menu names.
inline constexpr int kTextTableContShort = 983;
inline constexpr int kTextTableWorkShort = 984;
inline constexpr int kTextTableWkndShort = 985;
inline constexpr int kTextTableSimuShort = 986;
inline constexpr int kTextTableSpecShort = 987;
inline constexpr int kTextContinueTable = 1003;
inline constexpr int kTextSpecialTable = 1004;
inline constexpr int kTextWorkdayTable = 1005;
inline constexpr int kTextWeekendTable = 1006;
inline constexpr int kTextSimulationTable = 1007;

// Messages and questions.
inline constexpr int kTextCommunicationProblem = 650;
inline constexpr int kTextOldVersion = 903;
inline constexpr int kTextNoProjectFile = 904;
inline constexpr int kTextSelectAnItem = 905;
inline constexpr int kTextIsChanged = 907;            // follows "File" and the path
inline constexpr int kTextSaveNow = 908;
inline constexpr int kTextSelectOtherPort = 909;
inline constexpr int kTextNoMore = 910;               // "No More" <type> "Available!"
inline constexpr int kTextAvailable = 911;
inline constexpr int kTextWrongVersion = 937;
inline constexpr int kTextFileWillBeConverted = 957;
inline constexpr int kTextNoLongerUsableByEarlier = 958;

// Names a new project gives, and list entries.
inline constexpr int kTextInterface = 201;
inline constexpr int kTextNone = 207;
inline constexpr int kTextRelays = 210;
inline constexpr int kTextDimmers = 211;
inline constexpr int kTextNotConnected = 212;
inline constexpr int kTextTouchPanels = 220;
inline constexpr int kTextInput1To8 = 267;
inline constexpr int kTextInput9To16 = 268;
inline constexpr int kTextInput17To24 = 269;
inline constexpr int kTextInput25To32 = 270;
inline constexpr int kTextAnalogInput1And2 = 271;
inline constexpr int kTextRelayModules = 61;
inline constexpr int kTextDimmerModules = 62;
inline constexpr int kTextMotorInterfaces = 1066;
inline constexpr int kTextRoomNone = 1060;            // the five rooms of a new project
inline constexpr int kTextRoomKitchen = 1061;
inline constexpr int kTextRoomLiving = 1062;
inline constexpr int kTextRoomBedroom = 1063;
inline constexpr int kTextRoomGarden = 1064;
inline constexpr int kTextLcdUp = 301;                // the LCD keys
inline constexpr int kTextLcdDown = 302;
inline constexpr int kTextLcdMenu = 303;

// Levels shown as words.
inline constexpr int kTextUncoupled = 401;
inline constexpr int kTextRelayOn = 402;
inline constexpr int kTextRelayOff = 403;
inline constexpr int kTextOn = 404;
inline constexpr int kTextOff = 405;
inline constexpr int kTextUp = 1044;
inline constexpr int kTextDown = 1045;

// The preview of a function.
inline constexpr int kTextProcessEffectMonitoring = 79;   // process effect 0
inline constexpr int kTextProcessEffectOnIfTrue = 80;     // effect 1
inline constexpr int kTextProcessEffectOnOffByState = 81; // effect 2
inline constexpr int kTextNumberOfBeeps = 83;
inline constexpr int kTextThen = 87;
inline constexpr int kTextElse = 88;
inline constexpr int kTextIfConditionTrue = 89;
inline constexpr int kTextFunctionToBeMonitored = 91;
inline constexpr int kTextFunctionToBeExecuted = 92;
inline constexpr int kTextEffectAfterActivation = 93;
inline constexpr int kTextAlarmOnAllLcd = 802;
inline constexpr int kTextMessageOnInterface = 803;
inline constexpr int kTextFanOnWhenLightOff = 948;        // fan mode 0
inline constexpr int kTextFanOnWhenLightOn = 949;         // fan mode 1
inline constexpr int kTextSetting = 960;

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
// The clock table added to what an installation sent or received (chosen
// at a retry). %1: what went before it ("21 tables, 1 touch screen").
inline constexpr int kTextAndClockTable = 2017;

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
// The reason for a name that is no regular file (a FIFO, a terminal, a
// device), which no system text gives.
inline constexpr int kTextNotRegularFile = 2101;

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
    {2000, 2017},
    {2020, 2026},
    {2100, 2101},
    {2200, 2209},
};

}  // namespace vendolar
