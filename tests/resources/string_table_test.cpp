// The built-in string table: which ids each language block holds, the
// wording the program's windows and messages rely on, and the encoding.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1252.h"
#include "platform/string_table.h"
#include "platform/text_ids.h"
#include "platform/utf8.h"
#include "resources/language_file.h"
#include "support/id_table.h"

namespace vendolar {
namespace {

using testing::DocumentedBaseIds;
using testing::kBlockOffsets;
using testing::OwnBaseIds;

bool InBlock(std::int32_t offset, std::int32_t baseId) { return !(offset == 10000 && baseId == 919); }

TEST(BuiltInStringTable, EveryBlockHoldsExactlyItsIdsWithText) {
  const StringTable& table = BuiltInStringTable();
  std::set<std::int32_t> expected;
  for (std::int32_t offset : kBlockOffsets)
    for (std::int32_t id : DocumentedBaseIds()) {
      if (!InBlock(offset, id)) continue;
      expected.insert(offset + id);
      const auto text = table.Find(offset + id);
      ASSERT_TRUE(text.has_value()) << "missing resource id " << offset + id;
      EXPECT_FALSE(text->empty()) << "empty text at resource id " << offset + id;
    }
  EXPECT_EQ(expected.size(), 8u * 483u - 1u);
  // The program's own texts, in every block.
  for (std::int32_t offset : kBlockOffsets)
    for (std::int32_t id : OwnBaseIds()) {
      expected.insert(offset + id);
      EXPECT_FALSE(table.Find(offset + id).value_or("").empty()) << "no text at resource id " << offset + id;
    }

  std::size_t found = 0;
  for (std::int32_t id = -1; id <= 70000; ++id) {
    if (!table.Find(id)) continue;
    ++found;
    EXPECT_TRUE(expected.count(id)) << "unexpected resource id " << id;
  }
  EXPECT_EQ(found, expected.size());
  for (std::int32_t id : {70001, 70995, 75000, 80000, 65535, 65536, 1 << 20, INT32_MAX, INT32_MIN, -5000})
    EXPECT_FALSE(table.Find(id)) << id;
}

TEST(BuiltInStringTable, BlockBoundaries) {
  const StringTable& table = BuiltInStringTable();
  const struct {
    std::int32_t id;
    bool present;
  } cases[] = {
      {2, false},      {3, true},       {1076, true},    {1077, false},   {4999, false},  {5002, false},
      {5003, true},    {6076, true},    {6077, false},   {10919, false},  {10918, true},  {10920, true},
      {919, true},     {5919, true},    {20919, true},   {61076, true},   {61077, false}, {60003, true},
      {113, false},    {10113, false},  {1055, false},   {61058, true},   {0, false},     {60000, false},
  };
  for (const auto& c : cases) EXPECT_EQ(table.Find(c.id).has_value(), c.present) << c.id;
}

// Wording that windows, lists and messages show; quoted exactly as the
// program uses it, spelling and spacing included.
TEST(BuiltInStringTable, QuotedWording) {
  const StringTable& table = BuiltInStringTable();
  const struct {
    std::int32_t id;
    const char* text;
  } cases[] = {
      {995, "Read Clocks from file"},
      {10995, "Lees klokken uit een '.clk' bestand"},
      {5995, "קרא שעונים מקובץ"},
      {785, "Not visible"},
      {5785, "None"},
      {50, "Niveau"},
      {151, "TP zoemer"},
      {312, "Temperture sens."},
      {313, "Humitity sens."},
      {167, "Continuous dimming "},
      {154, "Messages and Alarmen"},
      {264, "Audio Acces interface"},
      {263, "Fonira (telefoon interface)"},
      {670, "Creating tabels"},
      {1031, "Select Baudrate && Port"},
      {992, "Action"},
      {998, "Test On-Line"},
      {996, "Get Clocks from memory of DCU-central"},
      {997, "Start with empty table"},
      {1047, "Once"},
      {1048, "Minut(s)"},
      {1054, "Weekendday(s)"},
      {401, "Uncoupled"},
      {402, "On"},
      {403, "Off"},
      {404, "On"},
      {405, "Off"},
      {1044, "Up"},
      {1045, "Down"},
      {5, "All files"},
      {38, "Retry"},
      {87, "'THEN"},
      {81, "ON if TRUE & OFF if FALSE (all edges)"},
      {945, "'VKR24' Driver module for power Solid state relays"},
      {982, "Clockline add/edit"},
      {1010, "Update time in DCU central with time from PC"},
      {1059, "Room (for PELLON)"},
      {1060, "None"},
      {1064, "Garden"},
      {207, "None"},
      {212, "Not connected"},
      {286, "Custom Clock Table On/Off"},
      {303, "MENU"},
      {903, "Old version, use V2.32 or V2.15 for conversion"},
      {904, "No GALDRIN file!"},
      {905, "Select an item!"},
      {907, "is changed!"},
      {908, "Save now?"},
      {909, "Select other communication port"},
      {910, "No More"},
      {911, "Available!"},
      {937, "Wrong version"},
      {957, "File is from an earlier GALDRIN version and will be converted!"},
      {958, "(The file will no longer be usable by earlier GALDRIN version!)"},
      {1008, "GALDRIN file"},
      {1073, "Displays:"},
      {1076, "Control"},
      // Captions, list entries and type names as the windows and code tables use them.
      {14, "Option"}, {30, "OK"}, {31, "Cancel"}, {32, "New"}, {35, "Add"}, {36, "Delete"}, {37, "Close"},
      {61, "Relay modules"}, {62, "Dimmer modules"}, {64, "Touch panels"}, {65, "Inputs"}, {66, "Others"},
      {67, "TAVERO OUTPUTS"}, {68, "TAVERO OUTPUTS"}, {69, "TAVERO OUTPUTS"}, {70, "'VKR21' Relay module"},
      {71, "'VKR22' Relay module"}, {72, "'VKR23' Solid State Relay module"}, {73, "'VKR25' VEROLAN Relay interface"},
      {74, "Dimmer outputs (8)"}, {75, "Process functions"}, {76, "If-Then-Else functions"}, {77, "Flags"},
      {78, "Sensor levels"}, {83, "Number of beeps"}, {84, "PLEXA-module"}, {88, "'ELSE"},
      {89, "If condition (true)"}, {91, "Function to be monitored"}, {92, "Function to be executed"},
      {93, "Effect after activation"}, {100, "None"}, {101, "Switch"}, {102, "Dimming"}, {105, "Timed function"},
      {106, "Motor Start/Stop"}, {107, "Fan function"}, {108, "Local mood"}, {109, "Timed local mood"},
      {110, "General mood"}, {111, "Transparent"}, {112, "Motion detector"}, {114, "Clock functions"},
      {120, "Sensor"}, {121, "Up"}, {122, "Down"}, {123, "Switch"}, {124, "Frost protection"}, {125, "Night"},
      {126, "Day"}, {130, "LCD function"}, {131, "Audio Zone"}, {132, "Volume Up"}, {133, "Volume Down"},
      {134, "Power On/Off"}, {136, "On"}, {137, "Off"}, {138, "Tuner"}, {139, "CD"}, {140, "Tape"}, {141, "Video"},
      {142, "Aux"}, {144, "Button"}, {152, "Button simulation"}, {153, "Service"}, {160, "Condition"},
      {165, "Sensor functions"}, {166, "Audio"}, {169, "Dim up"}, {170, "Dim down"}, {171, "ON (Extra)"},
      {172, "OFF (Extra)"}, {173, "FM (Extra)"}, {174, "CD (Extra)"}, {175, "TAPE (Extra)"}, {176, "AUX (Extra)"},
      {177, "VIDEO (Extra)"}, {201, "Interface"}, {206, "All"}, {220, "Touch panels"},
      {251, "Remote control MASTER functions"}, {252, "Touch panel Duvantor design 2 buttons"},
      {254, "Touch panel Duvantor design 4 buttons"}, {255, "Touch panel Duvantor design 5 buttons and LCD"},
      {256, "Touch panel Italy design 6 buttons"}, {258, "Touch panel Duvantor design 8 buttons"},
      {259, "Digital input interface"}, {260, "Digital input interface (built-in)"}, {261, "Analog input interface"},
      {262, "Analog input interface (built-in)"}, {265, "RC5/ESI interface"},
      {266, "Touch panel Italy design 5 buttons"}, {267, "Input 1 to 8"}, {268, "Input 9 to 16"},
      {269, "Input 17 to 24"}, {270, "Input 25 to 32"}, {271, "Analog input 1 and 2"}, {272, "BEO interface"},
      {273, "B&O Extension interface"}, {274, "GALAXY Interface"}, {275, "Chipcard reader"},
      {276, "Touch panel Italy design 5 buttons and VFD"}, {277, "BOSE interface for LIFESTYLE 40/50"},
      {278, "BOSE Extension interface"}, {279, "PELLON Touchscreen"}, {281, "Regime: Automatic Workday/Weekend"},
      {282, "Regime: Workday"}, {283, "Regime: Weekendday"}, {284, "Regime: Presence simulation"},
      {285, "Regime: None"}, {290, "No"}, {291, "True"}, {292, "False"}, {311, "No sensor"},
      {314, "Light sensor (dark)"}, {315, "Light sensor (normal)"}, {316, "Light sensor (sun)"}, {600, "File"},
      {601, "New"}, {604, "Open..."}, {605, "Save"}, {606, "Save as..."}, {607, "Print..."}, {610, "Edit"},
      {615, "Communication"}, {616, "Transmit..."}, {619, "Help"}, {620, "Index"}, {621, "Info..."},
      {674, "Progress"}, {786, "Device"}, {787, "Light"}, {788, "Heating/Cooling"}, {789, "Motor-power"},
      {790, "Motor-direction"}, {791, "Motor"}, {802, "Alarm (on all LCD interfaces)"}, {803, "Message on interface"},
      {917, "No-Action Reset Timer"}, {918, "No-Action Control ON/OFF"}, {960, "Setting"}, {971, "Security zone"},
      {974, "Connected with modem"}, {980, "Receive"}, {983, "Cont"}, {984, "Work"}, {985, "Wknd"}, {986, "Simu"},
      {987, "Spec"}, {988, "Repeat every"}, {989, "Time"}, {990, "Reference date"}, {991, "Read GALDRIN file"},
      {1002, "TABLE"}, {1003, "Continue table"}, {1004, "Special table"}, {1005, "Workday table"},
      {1006, "Weekend table"}, {1007, "Simulation table"}, {1012, "Motor UP/DOWN"}, {1019, "Type Function"},
      {1020, "Name Function"}, {1038, "Icon"}, {1049, "Hour(s)"}, {1050, "Day(s)"}, {1051, "Week(s)"},
      {1052, "Month(s)"}, {1053, "Workday(s)"}, {1065, "MOTOR interface on VEROLAN"}, {1066, "MOTOR interfaces"},
      {1067, "MOTOR Output"}, {1070, "Mood"}, {1071, "Tables to send:"}, {1072, "Central unit"}, {1074, "Clocks"},
  };
  for (const auto& c : cases) EXPECT_EQ(table.Find(c.id).value_or("<missing>"), c.text) << "resource id " << c.id;
}

// The link's result codes are shown as message texts by their code.
TEST(BuiltInStringTable, LinkResultCodes) {
  const StringTable& table = BuiltInStringTable();
  const struct {
    std::int32_t id;
    const char* text;
  } cases[] = {
      {650, "Communication problem"}, {651, "Too long"},       {652, "No answer"},
      {653, "No or old central"},     {654, "No init"},        {655, "Wrong init"},
      {656, "No table"},              {657, "Wrong table"},    {658, "No Ack"},
      {659, "Wrong Ack"},             {660, "No Message"},     {661, "Wrong Message"},
      {662, "No ending"},             {663, "Wrong ending"},   {664, "No answer"},
      {665, "Stopped by user"},       {666, "Wrong central"},  {667, "Software incompatible"},
      {668, "Modem connected?"},      {1075, "No Carrier"},
  };
  for (const auto& c : cases) EXPECT_EQ(table.Find(c.id).value_or("<missing>"), c.text) << "resource id " << c.id;
}

TEST(BuiltInStringTable, HebrewBlockHoldsHebrewText) {
  const StringTable& table = BuiltInStringTable();
  const std::string hebrew = table.Find(5060).value_or("");
  EXPECT_NE(hebrew, table.Find(60).value_or(""));
  // Hebrew letters are U+05D0..U+05EA, encoded D7 90..D7 AA.
  EXPECT_NE(hebrew.find('\xD7'), std::string::npos) << hebrew;
}

TEST(BuiltInStringTable, EveryTextIsCleanUtf8) {
  const StringTable& table = BuiltInStringTable();
  for (std::int32_t offset : kBlockOffsets)
    for (std::int32_t id : DocumentedBaseIds()) {
      const auto text = table.Find(offset + id);
      if (!text) continue;
      EXPECT_TRUE(IsValidUtf8(*text)) << "resource id " << offset + id;
      // Only "Continuous dimming " carries a space at its end; nothing else
      // starts or ends with white space.
      if (id != 167 && !text->empty()) {
        EXPECT_NE(text->back(), ' ') << "resource id " << offset + id;
        EXPECT_NE(text->front(), ' ') << "resource id " << offset + id;
      }
    }
}

// Default module, interface and room names are stored into the project's
// Windows-1252 name fields; in every language they must survive that
// without turning into question marks.
TEST(BuiltInStringTable, NamesStoredInProjectRecordsFitWindows1252) {
  const StringTable& table = BuiltInStringTable();
  std::set<std::int32_t> stored = {61, 62, 84, 201, 212, 220, 945};
  for (std::int32_t id = 67; id <= 74; ++id) stored.insert(id);
  for (std::int32_t id = 251; id <= 279; ++id) stored.insert(id);
  for (std::int32_t id = 1060; id <= 1066; ++id) stored.insert(id);
  // A transparent function read from an old project file is named after the
  // function it refers to: "None", a regime, a no-action kind, or the type
  // name of a sensor function or an audio command.
  stored.insert({207, 917, 918, 919});
  for (std::int32_t id = 121; id <= 126; ++id) stored.insert(id);
  stored.insert({132, 133, 134, 136, 137, 138, 139, 140, 141, 142, 144});
  for (std::int32_t id = 171; id <= 177; ++id) stored.insert(id);
  for (std::int32_t id = 281; id <= 286; ++id) stored.insert(id);
  for (std::int32_t offset : kBlockOffsets)
    for (std::int32_t id : stored) {
      const auto text = table.Find(offset + id);
      if (!text) continue;  // the gaps in the module-type range
      EXPECT_EQ(Cp1252ToUtf8(Utf8ToCp1252(*text)), *text) << "resource id " << offset + id;
    }
}

// Capitals of the letters the Latin blocks use (ASCII, Latin-1, Latin
// Extended-A); Hebrew has no case. Nothing for a text with any other letter.
std::optional<std::u32string> Capitals(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
    for (int k = 1; k < n && i + k < utf8.size(); ++k) c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    i += static_cast<std::size_t>(n);
    if (c >= U'a' && c <= U'z') c -= 0x20;
    else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) c -= 0x20;
    else if (c == 0xFF) c = 0x178;
    else if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) c &= ~char32_t{1};
    else if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) c -= (c & 1) ? 0 : 1;
    else if (c >= 0x80 && !(c <= 0x17F || (c >= 0x5D0 && c <= 0x5F4))) return std::nullopt;
    out += c;
  }
  return out;
}

// A value box reads a typed word by comparing it in capitals with the level
// words of the language in force. Two words of different meaning must not
// look alike in capitals; only the relay's and the dimmer's On (402, 404)
// and Off (403, 405) may share a word.
TEST(BuiltInStringTable, LevelWordsStayApartInCapitals) {
  EXPECT_EQ(Capitals("Giù"), U"GIÙ");
  EXPECT_EQ(Capitals("Ontkoppeld ĳ"), U"ONTKOPPELD Ĳ");
  EXPECT_EQ(Capitals("ÿ"), U"\u0178");
  const StringTable& table = BuiltInStringTable();
  const std::int32_t words[] = {401, 402, 403, 404, 405, 1044, 1045};
  auto mayShare = [](std::int32_t a, std::int32_t b) {
    return (a == 402 && b == 404) || (a == 403 && b == 405);
  };
  for (std::int32_t offset : kBlockOffsets)
    for (std::size_t i = 0; i < std::size(words); ++i) {
      const auto a = Capitals(table.Find(offset + words[i]).value_or(""));
      ASSERT_TRUE(a.has_value()) << "resource id " << offset + words[i];
      EXPECT_FALSE(a->empty()) << "resource id " << offset + words[i];
      for (std::size_t j = i + 1; j < std::size(words); ++j) {
        if (mayShare(words[i], words[j])) continue;
        EXPECT_NE(a, Capitals(table.Find(offset + words[j]).value_or("")))
            << "resource ids " << offset + words[i] << " and " << offset + words[j];
      }
    }
}

// The partly Hebrew block speaks Hebrew in everything the captioned windows
// show and in the messages met most. Hebrew letters are U+05D0..U+05EA, encoded D7 90..D7 AA.
TEST(BuiltInStringTable, HebrewBlockCaptionsItsWindowsInHebrew) {
  const StringTable& table = BuiltInStringTable();
  auto isHebrew = [](const std::string& s) {
    for (std::size_t i = 0; i + 1 < s.size(); ++i)
      if (s[i] == '\xD7' && static_cast<unsigned char>(s[i + 1]) >= 0x90 &&
          static_cast<unsigned char>(s[i + 1]) <= 0xAA)
        return true;
    return false;
  };
  const std::int32_t shown[] = {
      // main window
      600, 991, 601, 604, 605, 606, 37, 610, 1003, 1005, 1006, 1007, 1004, 32, 36, 980, 616, 607, 983, 984, 985,
      986, 987, 992, 35, 998, 619, 620, 621,
      // clock-line dialog
      982, 1002, 1019, 1020, 50, 989, 990, 988, 30, 31,
      // transfer window
      615, 674, 1031, 974, 1010, 1071, 1072, 1073, 1074,
      // start-action dialog
      995, 996, 997,
      // link results and the file and save messages
      650, 651, 652, 653, 654, 655, 656, 657, 658, 659, 660, 661, 662, 663, 664, 665, 666, 667, 668, 1075, 902,
      904, 907, 908, 957, 958,
      // repeat units and level words of the clock-line dialog
      1047, 1048, 1049, 1050, 1051, 1052, 1053, 1054, 401, 402, 403, 404, 405, 1044, 1045};
  for (std::int32_t id : shown)
    EXPECT_TRUE(isHebrew(table.Find(5000 + id).value_or(""))) << "resource id " << 5000 + id;

  std::size_t hebrew = 0;
  for (std::int32_t id : DocumentedBaseIds()) hebrew += isHebrew(table.Find(5000 + id).value_or("")) ? 1 : 0;
  EXPECT_GE(hebrew, 78u);
}

// What a caption carries beside its words stays in every language: a blank
// at the end (another text follows it), the colon of a label, the dots of a
// command that opens a dialog, and the doubled ampersand that shows one.
TEST(BuiltInStringTable, TranslationsKeepTheEnglishEndsAndAmpersands) {
  const StringTable& table = BuiltInStringTable();
  auto endsWith = [](const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
  };
  std::vector<std::int32_t> ids = DocumentedBaseIds();
  ids.insert(ids.end(), OwnBaseIds().begin(), OwnBaseIds().end());
  for (std::int32_t id : ids) {
    const std::string english = table.Find(id).value_or("");
    for (std::int32_t offset : kBlockOffsets) {
      if (!InBlock(offset, id)) continue;
      const std::string text = table.Find(offset + id).value_or("");
      for (std::string_view end : {" ", ":", "..."})
        if (endsWith(english, end)) EXPECT_TRUE(endsWith(text, end)) << "resource id " << offset + id;
      EXPECT_EQ(english.find("&&") != std::string::npos, text.find("&&") != std::string::npos)
          << "resource id " << offset + id;
    }
  }
}

// Texts that must not mislead: two commands never share a word, a state is
// not named with another state's word, and a Hebrew line starts right to
// left.
TEST(BuiltInStringTable, TextsThatMustStayApart) {
  const StringTable& table = BuiltInStringTable();
  const auto text = [&](std::int32_t id) { return table.Find(id).value_or("<missing>"); };
  for (std::int32_t offset : testing::kBlockOffsets) {
    SCOPED_TRACE(offset);
    EXPECT_NE(text(offset + 38), text(offset + 1018)) << "Retry and Repeat";
    EXPECT_NE(text(offset + 1036), text(offset + 404)) << "Connected and On";
    EXPECT_NE(text(offset + 1037), text(offset + 405)) << "Disconnected and Off";
    EXPECT_NE(text(offset + 1042), text(offset + 7)) << "Direction and Address";
  }
  // The first letter decides the line's direction.
  EXPECT_EQ(text(5659).substr(0, 1), "\xD7");
}

// The French block puts no plain blank before "?", ":", ";" or "!"; the
// program's own texts set a no-break space before every ":" and ";".
TEST(BuiltInStringTable, FrenchTextsPunctuateAsTheirBlock) {
  const StringTable& table = BuiltInStringTable();
  std::vector<std::int32_t> ids = DocumentedBaseIds();
  ids.insert(ids.end(), OwnBaseIds().begin(), OwnBaseIds().end());
  for (std::int32_t id : ids) {
    const std::string text = table.Find(20000 + id).value_or("");
    for (const char* blankBefore : {" ?", " :", " ;", " !"})
      EXPECT_EQ(text.find(blankBefore), std::string::npos) << "resource id " << 20000 + id << ": " << text;
  }
  const std::string_view noBreakSpace = "\u00A0";
  std::size_t marks = 0;
  for (std::int32_t id : OwnBaseIds()) {
    const std::string text = table.Find(20000 + id).value_or("");
    for (std::size_t at = text.find_first_of(":;"); at != std::string::npos; at = text.find_first_of(":;", at + 1)) {
      ++marks;
      EXPECT_TRUE(at >= noBreakSpace.size() && text.compare(at - noBreakSpace.size(), noBreakSpace.size(),
                                                             noBreakSpace) == 0)
          << "resource id " << 20000 + id << ": " << text;
    }
  }
  EXPECT_GE(marks, 10u) << "the own texts hold colons and semicolons to check";
}

// The program's own texts as their translators worded them.
TEST(BuiltInStringTable, OwnTextsWording) {
  const StringTable& table = BuiltInStringTable();
  const struct {
    std::int32_t id;
    const char* text;
  } cases[] = {
      {42203, "Tablas de la central no construidas: %1. No se ha enviado nada."},
      {42204, "La habitación %1 tiene más de %2 funciones en una lista de las pantallas táctiles (lista %3), más de "
              "las que caben en la lista de habitaciones de una pantalla táctil. No se ha enviado nada."},
      {42205, "La imagen de las pantallas táctiles supera los %1 bytes que admite un envío. No se ha enviado nada."},
      {42013, "Recepción desde %1 cancelada; no se ha cambiado nada"},
      {42016, "No se ha enviado ni recibido nada"},
      {62205, "A imagem dos ecrãs táteis excede os %1 bytes que um envio pode conter. Nada foi enviado."},
      {62013, "Receção de %1 cancelada; nada foi alterado"},
      {32013, "Empfangen von %1 abgebrochen; es wurde nichts geändert"},
      {32016, "Es wurde nichts gesendet oder empfangen"},
      {32014, "die Zentrale enthält möglicherweise einen Teil einer Tabelle"},
      {52013, "Ricezione da %1 annullata; non è stato modificato nulla"},
      {52016, "Non è stato inviato né ricevuto nulla"},
      {52207, "Attesa della portante del modem"},
      {52208, "Attesa della richiamata del modem"},
      {52014, "la centrale potrebbe contenere parte di una tabella"},
      {22014, "la centrale contient peut-être une partie d'une table"},
      {22013, "Réception depuis %1 annulée\u00A0; rien n'a été modifié"},
      {22021, "Test\u00A0: refusé\u00A0: numéro ou niveau hors limites"},
  };
  for (const auto& c : cases) EXPECT_EQ(table.Find(c.id).value_or("<missing>"), c.text) << "resource id " << c.id;
}

// The program's own texts: every translation keeps the places the program
// fills in ("%1" to "%3", each once, as in English), and the menu command
// keeps one access key (a single "&" before a letter).
TEST(BuiltInStringTable, OwnTextsKeepTheirPlacesAndTheMenuCommandItsAccessKey) {
  const StringTable& table = BuiltInStringTable();
  auto count = [](const std::string& s, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
    return n;
  };
  for (std::int32_t id : OwnBaseIds()) {
    const std::string english = table.Find(id).value_or("");
    for (std::int32_t offset : kBlockOffsets) {
      const std::string text = table.Find(offset + id).value_or("");
      for (std::string_view place : {"%1", "%2", "%3"})
        EXPECT_EQ(count(text, place), count(english, place)) << "resource id " << offset + id << ": " << place;
    }
  }
  EXPECT_EQ(table.Find(kTextMenuComAll).value_or(""), "&Installation...");
  for (std::int32_t offset : kBlockOffsets) {
    const std::string text = table.Find(offset + kTextMenuComAll).value_or("");
    EXPECT_EQ(count(text, "&"), 1u) << offset;
    const std::size_t at = text.find('&');
    ASSERT_NE(at, std::string::npos);
    EXPECT_TRUE(at + 1 < text.size() && text[at + 1] != ' ' && text[at + 1] != '&') << offset;
  }
}

}  // namespace
}  // namespace vendolar
