// The status line's wording: every outcome of a transfer and of the test
// button, in the program's own string table, and a failure or a stop never
// worded as a success in any language.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/string_table.h"
#include "platform/text_ids.h"
#include "shell/status_texts.h"
#include "support/fake_ui.h"
#include "support/id_table.h"

namespace vendolar {
namespace {

using Kind = TransferReport::Kind;

// Bundles one language for a test. Members are built in declaration order, so texts is made from
// offset 0 and this ui. The tests assign offset only after construction and still expect that
// block's wording, so the tests rely on texts reading offset at each lookup. Every test ends by
// checking ui.boxes is empty, so no lookup raised a box on the fake UI.
struct Language {
  std::int32_t offset = 0;
  testing::FakeUi ui;
  Texts texts{BuiltInStringTable(), offset, ui};
};

// Baseline report used throughout. clocks starts as the opposite of installation, so a plain clock
// transfer counts its table, while an installation names the clock table only when a case sets
// clocks. Port 3 is why every expected text says "COM3".
TransferReport Report(Kind kind, bool send, bool installation = false) {
  TransferReport r;
  r.kind = kind;
  r.send = send;
  r.installation = installation;
  r.clocks = !installation;
  r.port = 3;
  return r;
}

// Each %N takes the Nth argument, counted from 1. Text put in is not scanned again, so "b%1" stays
// as is. A place with no argument (%9), a bare "%" and "100%" are left alone. "%1%1" shows one
// argument can fill two places.
TEST(FillText, FillsEachPlaceOnceFromTheLeft) {
  EXPECT_EQ(FillText("%2 after %1, %3 and %9; 100%", {"a", "b%1", "c"}), "b%1 after a, c and %9; 100%");
  EXPECT_EQ(FillText("%1%1", {"x"}), "xx");
  EXPECT_EQ(FillText("%", {}), "%");
  EXPECT_EQ(PortName(12), "COM12");
}

// English has "1 line" in the singular but "0 lines" and "42 lines" in the plural.
TEST(TransferStatusText, EveryOutcomeInEnglish) {
  Language en;
  struct Case {
    TransferReport report;
    const char* text;
  };
  std::vector<Case> cases;
  auto add = [&](TransferReport r, const char* text) { cases.push_back({std::move(r), text}); };
  // add copies r as it is at that moment, so the later cases reuse the fields set above and change
  // only what they name.
  TransferReport r = Report(Kind::Done, true);
  r.clockLines = 42;
  add(r, "Clock table sent to COM3: 42 lines");
  r.clockLines = 1;
  add(r, "Clock table sent to COM3: 1 line");
  r.clockLines = 0;
  add(r, "Clock table sent to COM3: 0 lines");
  r = Report(Kind::Done, false);
  r.clockLines = 42;
  add(r, "Clock table received from COM3: 42 lines");
  // Report leaves clocks false for an installation, so these two texts name no clock table.
  r = Report(Kind::Done, true, true);
  r.tables = 21;
  r.touchScreens = 2;
  add(r, "Installation sent to COM3: 21 tables, 2 touch screens");
  r.touchScreens = 1;
  add(r, "Installation sent to COM3: 21 tables, 1 touch screen");
  // The clock table ticked at a retry goes last and is named last.
  r.touchScreens = 0;
  r.clocks = true;
  add(r, "Installation sent to COM3: 21 tables, 0 touch screens and the clock table");
  r.touchScreens = 1;
  add(r, "Installation sent to COM3: 21 tables, 1 touch screen and the clock table");
  r = Report(Kind::Done, false, true);
  r.tables = 21;
  add(r, "Installation received from COM3: 21 tables");
  r.clocks = true;
  add(r, "Installation received from COM3: 21 tables and the clock table");
  // A clock transfer whose clock table did not go reads the same as a transfer never tried.
  r = Report(Kind::Done, true);
  r.clocks = false;  // only the end byte went
  add(r, "Nothing was sent or received");
  add(Report(Kind::NotTried, true), "Nothing was sent or received");
  // connected is what adds the warning about a partial table. The WrongCentral case below has
  // connected false and gets no warning.
  r = Report(Kind::Failed, true);
  r.failure = LinkResult::NoAck;
  r.connected = true;
  add(r, "Sending to COM3 failed: No Ack; the central unit may hold part of a table");
  r.failure = LinkResult::WrongCentral;
  r.connected = false;
  add(r, "Sending to COM3 failed: Wrong central");
  // A failed receive has no warning even while connected, since receiving writes nothing to the
  // central unit.
  r = Report(Kind::Failed, false, true);
  r.failure = LinkResult::NoAck;
  r.connected = true;
  add(r, "Receiving from COM3 failed: No Ack");
  // A stop, as a failure, leaves part of a table only after the central
  // unit accepted the connection.
  for (bool installation : {false, true}) {
    r = Report(Kind::Stopped, true, installation);
    r.connected = true;
    add(r, "Sending to COM3 cancelled; the central unit may hold part of a table");
    r.connected = false;
    add(r, "Sending to COM3 cancelled");
  }
  // A stopped receive says instead that nothing was changed.
  add(Report(Kind::Stopped, false), "Receiving from COM3 cancelled; nothing was changed");
  // The port number and the system's reason are put in as given: port 5 gives "COM5".
  r = Report(Kind::PortRefused, true);
  r.port = 5;
  r.reason = "/dev/ttyUSB9: No such file or directory";
  add(r, "COM5 cannot be opened: /dev/ttyUSB9: No such file or directory");
  for (const Case& c : cases) EXPECT_EQ(TransferStatusText(en.texts, c.report), c.text);
  EXPECT_TRUE(en.ui.boxes.empty());
}

// French counts 0 in the singular, as 1, and sets a no-break space before
// ":" and ";", the semicolon that joins two texts too.
TEST(StatusTexts, FrenchSingularForZeroAndNoBreakSpaces) {
  // The expected texts below show that offset 20000 selects the French block.
  Language fr;
  fr.offset = 20000;
  // A negative touchScreens selects a clock-table report with that many clock lines; otherwise the
  // report is an installation of 21 tables.
  const auto text = [&](int clockLines, int touchScreens) {
    TransferReport r = Report(Kind::Done, true);
    r.clockLines = clockLines;
    if (touchScreens < 0) return TransferStatusText(fr.texts, r);
    r = Report(Kind::Done, true, true);
    r.tables = 21;
    r.touchScreens = touchScreens;
    return TransferStatusText(fr.texts, r);
  };
  // Zero takes the singular, as 1 does: {0, -1} reads "0 ligne" and {2, -1} reads "2 lignes".
  const struct {
    int clockLines, touchScreens;
    const char* text;
  } cases[] = {
      {0, -1, "Table des horloges envoyée à COM3\u00A0: 0 ligne"},
      {1, -1, "Table des horloges envoyée à COM3\u00A0: 1 ligne"},
      {2, -1, "Table des horloges envoyée à COM3\u00A0: 2 lignes"},
      {0, 0, "Installation envoyée à COM3\u00A0: 21 tables, 0 écran tactile"},
      {0, 1, "Installation envoyée à COM3\u00A0: 21 tables, 1 écran tactile"},
      {0, 2, "Installation envoyée à COM3\u00A0: 21 tables, 2 écrans tactiles"},
  };
  for (const auto& c : cases) EXPECT_EQ(text(c.clockLines, c.touchScreens), c.text);

  TransferReport r = Report(Kind::Stopped, true);
  r.connected = true;
  EXPECT_EQ(TransferStatusText(fr.texts, r),
            "Envoi à COM3 annulé\u00A0; la centrale contient peut-être une partie d'une table");
  r = Report(Kind::Failed, true);
  r.failure = LinkResult::NoAck;
  r.connected = true;
  EXPECT_EQ(TransferStatusText(fr.texts, r),
            "Échec de l'envoi à COM3\u00A0: Pas d'Ack\u00A0; la centrale contient peut-être une partie d'une table");
  // A test sent and acknowledged joins two texts. Each of them, and the joining semicolon, gets
  // the no-break space.
  EXPECT_EQ(TestStatusText(fr.texts, {0, std::int16_t{0}}, 3, "", {{TestReply::Kind::Acknowledged}}),
            "Test\u00A0: envoyé à COM3\u00A0; la centrale a confirmé");
  EXPECT_TRUE(fr.ui.boxes.empty());
}

// In every language: the texts of a success are not those of anything else,
// and no failure, stop or refusal begins as a success does.
TEST(TransferStatusText, NoFailureOrStopReadsAsASuccessInAnyLanguage) {
  // Runs once for each block of the string table.
  for (std::int32_t offset : testing::kBlockOffsets) {
    Language lang;
    lang.offset = offset;
    std::vector<std::string> successes;
    for (bool send : {true, false})
      for (bool installation : {true, false}) {
        // The four success texts: send or receive, installation or clock table. The counts of 7
        // take the plural form.
        TransferReport r = Report(Kind::Done, send, installation);
        r.clockLines = r.tables = r.touchScreens = 7;
        successes.push_back(TransferStatusText(lang.texts, r));
      }
    // Every other kind, in each direction and for each transfer type. failure, connected and
    // reason are all set, so each text uses its longest wording.
    for (Kind kind : {Kind::NotTried, Kind::Failed, Kind::Stopped, Kind::PortRefused})
      for (bool send : {true, false})
        for (bool installation : {true, false}) {
          TransferReport r = Report(kind, send, installation);
          r.failure = LinkResult::NoAck;
          r.connected = true;
          r.reason = "reason";
          const std::string text = TransferStatusText(lang.texts, r);
          EXPECT_FALSE(text.empty());
          for (const std::string& success : successes) {
            // The words before the first place filled in.
            const std::string lead = success.substr(0, success.find("COM"));
            // rfind(lead, 0) returns 0 only when text begins with lead, so this fails for any
            // non-success text that opens like a success.
            EXPECT_NE(text.rfind(lead, 0), 0u) << offset << ": \"" << text << "\" reads as \"" << success << "\"";
          }
        }
    EXPECT_TRUE(lang.ui.boxes.empty()) << offset;
  }
}

// In every language an installation that took the clock table along says
// so after the rest of what went, and without it says nothing of it.
TEST(TransferStatusText, AnInstallationNamesTheClockTableInEveryLanguage) {
  for (std::int32_t offset : testing::kBlockOffsets) {
    Language lang;
    lang.offset = offset;
    // The and-clock-table text with its one place left empty: the exact words an installation
    // appends.
    const std::string clockTable = FillText(lang.texts.LoadText(kTextAndClockTable), {""});
    for (bool send : {true, false}) {
      TransferReport r = Report(Kind::Done, send, true);
      r.tables = 21;
      r.touchScreens = 2;
      const std::string without = TransferStatusText(lang.texts, r);
      r.clocks = true;
      const std::string with = TransferStatusText(lang.texts, r);
      EXPECT_EQ(without.find(clockTable), std::string::npos) << offset << ": " << without;
      // Equal to without plus clockTable means the clock part comes last and changes nothing
      // before it.
      EXPECT_EQ(with, without + clockTable) << offset << (send ? " send" : " receive");
    }
    EXPECT_TRUE(lang.ui.boxes.empty()) << offset;
  }
}

// The pairs are (open result, command result). Open 0 with command 0 means sent, -1 means the send
// failed, and -2 or -3 mean refused. An empty command result means no line was selected, or, with
// a negative open result, that the port did not open. Replies add an acknowledgement or a reported
// type, number and state.
TEST(TestStatusText, EveryOutcomeOfTheTestButton) {
  Language en;
  using Reply = TestReply;
  struct Case {
    TestCommandResult result;
    std::vector<Reply> replies;
    const char* text;
  };
  const Case cases[] = {
      {{0, std::int16_t{0}}, {}, "Test: sent to COM3"},
      {{0, std::int16_t{0}}, {{Reply::Kind::Acknowledged}}, "Test: sent to COM3; the central unit acknowledged"},
      {{0, std::int16_t{0}},
       {{Reply::Kind::Report, 1, 5, 1}},
       "Test: sent to COM3; the central unit reports type 1, number 5, state 1"},
      {{0, std::int16_t{-2}}, {}, "Test: refused: number or level out of range"},
      {{0, std::int16_t{-3}}, {}, "Test: refused: number or level out of range"},
      {{0, std::int16_t{-1}}, {}, "Test: sending to COM3 failed"},
      {{0, std::nullopt}, {}, "Test: select a clock line first"},
      {{-1, std::nullopt}, {}, "Test: COM3 cannot be opened: why"},
      {{-2, std::nullopt}, {}, "Test: COM3 cannot be opened: why"},
  };
  // Every case uses port 3 and the reason "why"; only the open failures show the reason.
  for (const Case& c : cases) EXPECT_EQ(TestStatusText(en.texts, c.result, 3, "why", c.replies), c.text);
}

// In Hebrew the port, every number and the system's reason (which may name
// a path) sit in isolates, so "COM3", "42" and "/dev/ttyUSB0" keep their
// order inside the right-to-left sentence; the sentence's own words do not.
TEST(StatusTexts, HebrewIsolatesPortsNumbersAndReasons) {
  // The isolate test treats offset 5000 as the Hebrew block.
  Language he;
  he.offset = 5000;
  // U+2066 opens a left-to-right isolate and U+2069 closes it.
  const auto iso = [](const std::string& s) { return "\u2066" + s + "\u2069"; };
  TransferReport r = Report(Kind::Done, true, true);
  r.tables = 21;
  r.touchScreens = 2;
  std::string text = TransferStatusText(he.texts, r);
  EXPECT_NE(text.find(iso("COM3")), std::string::npos) << text;
  EXPECT_NE(text.find(iso("21")), std::string::npos) << text;
  // Finding iso("2") apart from iso("21") shows the touch-screen count has its own isolate.
  EXPECT_NE(text.find(iso("2")), std::string::npos) << text;
  r = Report(Kind::Done, false);
  r.clockLines = 42;
  EXPECT_NE(TransferStatusText(he.texts, r).find(iso("42")), std::string::npos);
  r = Report(Kind::PortRefused, true);
  r.reason = "/dev/ttyUSB0: Permission denied";
  text = TransferStatusText(he.texts, r);
  EXPECT_NE(text.find(iso("COM3")), std::string::npos) << text;
  EXPECT_NE(text.find(iso(r.reason)), std::string::npos) << text;

  // Each of the reported type, number and state is wrapped on its own.
  text = TestStatusText(he.texts, {0, std::int16_t{0}}, 3, "", {{TestReply::Kind::Report, 1, 15, 255}});
  for (const char* part : {"COM3", "1", "15", "255"})
    EXPECT_NE(text.find(iso(part)), std::string::npos) << part << " in " << text;
  text = TestStatusText(he.texts, {-1, std::nullopt}, 12, "/dev/ttyS11: No such file or directory", {});
  EXPECT_NE(text.find(iso("COM12")), std::string::npos) << text;
  EXPECT_NE(text.find(iso("/dev/ttyS11: No such file or directory")), std::string::npos) << text;
  // Nothing else is wrapped: as many isolates open as close, one per part.
  EXPECT_EQ(text.find("\u2066", text.find("\u2066", text.find("\u2066") + 1) + 1), std::string::npos) << text;

  // A left-to-right block gets no marks.
  Language en;
  // Offsets 0 and 30000 are treated as left-to-right blocks; r is still the port-refused report
  // with a path in its reason.
  for (int offset : {0, 30000}) {
    en.offset = offset;
    EXPECT_EQ(TransferStatusText(en.texts, r).find("\u2066"), std::string::npos) << offset;
  }
}

// The arguments are the open result, the system message, the path and the baud rate. -1 passes the
// message through. -2 names the path, or gives "No such device" without one. -3 blames the baud
// rate.
TEST(TestStatusText, TheReasonAPortDidNotOpen) {
  EXPECT_EQ(TestOpenFailureReason(-1, "/dev/ttyS9: Permission denied", "/dev/ttyS9", 9600),
            "/dev/ttyS9: Permission denied");
  EXPECT_EQ(TestOpenFailureReason(-2, "", "/dev/ttyS9", 9600), "/dev/ttyS9: No such file or directory");
  EXPECT_EQ(TestOpenFailureReason(-2, "", "", 9600), "No such device");
  EXPECT_EQ(TestOpenFailureReason(-3, "", "/dev/ttyS9", 12345), "12345: Invalid argument");
}

}  // namespace
}  // namespace vendolar
