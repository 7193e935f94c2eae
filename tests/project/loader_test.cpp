// The project-file writer's sizes, the version-67 reader field by field,
// every outcome of LoadNbt and the open-project command.
#include <sys/stat.h>

#include <fstream>

#include "project/loader.h"
#include "shell/open_project.h"
#include "project/new_project.h"
#include "project/system_limits.h"
#include "project/messages.h"
#include "project_fixture.h"
#include "shell/captions.h"
#include "project/code_tables.h"
#include "support/nbt_writer.h"
#include "nbt_entry_check.h"

namespace vendolar {
namespace {

using testing::CheckEntry;
using testing::NbtFile;
using testing::NbtFill;
using testing::NbtVersion67;
using testing::ProjectTest;
using testing::TempDir;

// Only trailing spaces are stripped, because fixed-width names are padded on the right. Leading
// spaces stay, so a stored name keeps any spaces it starts with.
std::string Trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}

// Each complete file is its body followed by three trailer bytes, so BodyEnd() plus 3 must equal
// the whole size for every type.
TEST(NbtWriter, CompleteFilesHaveTheDocumentedSizes) {
  // These are the sizes of a complete file for each system type. The section counts follow each
  // type's limits, so type 0 gives the largest file and type 3 the smallest.
  const std::pair<int, std::size_t> sizes[] = {{0, 163248}, {1, 99246}, {3, 83763}};
  for (auto [type, size] : sizes) {
    NbtFile f(NbtVersion67(), type);
    EXPECT_EQ(f.bytes().size(), size) << type;
    EXPECT_EQ(f.BodyEnd() + 3, size);
  }
}

// The reader takes every field of the first and the last entry of every
// section from its documented place; a pattern that depends on the byte's
// position in the file shows any slipped offset.
TEST_F(ProjectTest, VersionSixtySevenReaderTakesEveryFieldFromItsPlace) {
  // Only types 0, 1 and 3 are used here. Another test shows that types 2 and 4 are read with
  // whatever limits are already in force.
  for (int type : {0, 1, 3}) {
    // The limits must be set before reading, because the reader takes each section's entry count
    // from the limits in force rather than from the file.
    SetSystemLimits(state.project, state.codes, texts, type);
    const NbtFile f(NbtVersion67(), type);
    // Reading starts at byte 5, after the three signature bytes, the version byte at index 3 and
    // the system-type byte at index 4.
    ByteReader in(f.bytes(), 5);
    ReadNbtV67(p(), in);
    EXPECT_TRUE(in.ok()) << type;
    // The reader must stop exactly where the body ends. The three trailer bytes are left for
    // LoadNbt to check.
    EXPECT_EQ(in.position(), f.BodyEnd()) << type;
    for (const auto& section : NbtVersion67().sections) {
      const int count = section.Count(testing::NbtLimitsFor(type));
      // Both the first and the last entry of each section are checked, so a shift anywhere inside
      // the section shows up. When a section has only one entry, the last-entry check is skipped
      // because it would repeat the first.
      CheckEntry(p(), f, section.list, 0);
      if (count > 1) CheckEntry(p(), f, section.list, count - 1);
    }
    // Entries past a limited section keep what they held.
    if (type == 3) EXPECT_TRUE(p().Interfaces[26] == InterfaceRec{});
  }
}

// Two 16-bit values and two 32-bit values take 12 bytes. One byte is left over, so a further
// 4-byte read cannot succeed.
TEST(NbtByteReader, NumbersAreLittleEndianTwosComplement) {
  const std::uint8_t bytes[] = {0x34, 0x12, 0xFE, 0xFF, 0x78, 0x56, 0x34, 0x12, 0x00, 0x00, 0x00, 0x80, 0x01};
  ByteReader in(bytes);
  std::int16_t a = 0, b = 0;
  std::int32_t c = 0, d = 0, e = 7;
  EXPECT_TRUE(in.Read(a) && in.Read(b) && in.Read(c) && in.Read(d));
  EXPECT_EQ(a, 0x1234);
  // The bytes FE FF are read little-endian as 0xFFFF, which is -2 in two's complement 16-bit.
  EXPECT_EQ(b, -2);
  EXPECT_EQ(c, 0x12345678);
  // The bytes 00 00 00 80 set only the top bit, which gives the smallest int32.
  EXPECT_EQ(d, INT32_MIN);
  EXPECT_FALSE(in.Read(e));  // one byte left: nothing is stored, the reader stops
  EXPECT_EQ(e, 7);
  std::uint8_t last = 0;
  // A byte is still available, yet this one-byte read also fails: once a read has failed, the
  // reader refuses every later read.
  EXPECT_FALSE(in.Read(last));
  // The position is 12, which is 2 + 2 + 4 + 4. The failed reads did not move it.
  EXPECT_EQ(in.position(), 12u);
}

// ---- LoadNbt -------------------------------------------------------------------

// A small, valid project: empty fields, a few marked entries.
NbtFile GoodFile(int type) {
  // The file starts from empty fields. The marker texts sit at the first or last entry of several
  // sections, so a load that ends early or reads out of place leaves some marker missing.
  NbtFile f(NbtVersion67(), type, NbtFill::Empty);
  f.SetText("Outputs", 250, "Name", "Last output");
  f.SetText("Rooms", 0, "Name", "Nowhere");
  f.SetText("Rooms", 49, "Name", "Attic");
  f.SetText("ZoneNames", 255, "Name", "Perimeter");
  f.SetI32("SystemSettings", 0, "Baudrate", 19200);
  // A language offset of 5000 makes any message shown after the body has been read come from that
  // language block. This is why k904Project differs from k904.
  f.SetI32("SystemSettings", 0, "LanguageOffset", 5000);
  f.SetU8("SystemSettings", 0, "WorkdayFlags[5]", 1);
  f.SetText("Messages", 9, "Line2", "Door open");
  return f;
}

// NotTouched means the load left the project untouched. NewProject means the project was reset.
// Loaded means the file was taken in full. LoadedButRooms means everything was read except the
// last room's name, which keeps what the reset project held.
enum class After { NotTouched, NewProject, Loaded, LoadedButRooms };

struct Outcome {
  std::vector<std::string> boxes;
  // If true, NbtPath must still name the loaded file; if false, NbtPath must be empty.
  bool pathKept;
  After project;
  int systemType = -1;     // -1: as before the load
  int maxInterfaces = -1;  // -1: as before the load
};

class LoadNbtTest : public ProjectTest {
 protected:
  // State before every load: a type-1 project with a marker.
  void Prepare() {
    // Every case starts from a new type-1 project, so SystemType 1 and MaxInterfaces 40 are what
    // Expect assumes when an Outcome field is -1.
    NewProject(state.project, state.shell, texts);
    SetSystemLimits(state.project, state.codes, texts, 1);
    // A loaded file overwrites this marker in Outputs[250], and a reset blanks it. Checking it
    // therefore tells the three outcomes apart.
    p().Outputs[250].Name.Assign("Previous project");
    // Boxes left from an earlier case are cleared, so each check sees only the messages of its own
    // load.
    ui.boxes.clear();
  }

  void Expect(const Outcome& o, const std::filesystem::path& path, const std::string& what) {
    EXPECT_EQ(ui.BoxTexts(), o.boxes) << what;
    // Every message a load shows is critical and uses the same title, whatever its text.
    for (const auto& b : ui.boxes) {
      EXPECT_EQ(b.icon, MsgIcon::Critical) << what;
      EXPECT_EQ(b.title, kDuvantorTitle) << what;
    }
    EXPECT_EQ(p().NbtPath, o.pathKept ? path : std::filesystem::path()) << what;
    const std::string last = Trimmed(p().Outputs[250].Name.View());
    switch (o.project) {
      case After::NotTouched: EXPECT_EQ(last, "Previous project") << what; break;
      // A reset project has a blank last output. Room 0 gets its built-in English name, because
      // the reset sets the language offset back to 0.
      case After::NewProject:
        EXPECT_EQ(last, "") << what;
        EXPECT_EQ(Trimmed(p().Rooms[0].Name.View()), "None") << what;
        EXPECT_EQ(p().SystemSettings.LanguageOffset, 0) << what;
        break;
      case After::Loaded:
      // For LoadedButRooms, every checked field before the rooms holds the file's value. Only
      // Rooms[49] stays blank, as the reset left it, instead of becoming "Attic".
      case After::LoadedButRooms:
        EXPECT_EQ(last, "Last output") << what;
        EXPECT_EQ(Trimmed(p().ZoneNames[255].Name.View()), "Perimeter") << what;
        EXPECT_EQ(p().SystemSettings.Baudrate, 19200) << what;
        EXPECT_EQ(p().SystemSettings.LanguageOffset, 5000) << what;
        EXPECT_EQ(Trimmed(p().Messages[9].Line2.View()), "Door open") << what;
        EXPECT_EQ(Trimmed(p().Rooms[49].Name.View()), o.project == After::Loaded ? "Attic" : "") << what;
        break;
    }
    // When the outcome says -1, the type and interface limit from Prepare are expected to remain.
    EXPECT_EQ(p().SystemType, o.systemType < 0 ? 1 : o.systemType) << what;
    EXPECT_EQ(p().MaxInterfaces, o.maxInterfaces < 0 ? 40 : o.maxInterfaces) << what;
  }

  TempDir dir;
};

TEST_F(LoadNbtTest, EveryOutcome) {
  // This text is English because the load fails before any settings are read, so the reset
  // project's offset 0 is still in force.
  const std::string k904 = "No GALDRIN file!";
  const std::string k904Project = "5904";  // after the body: in the project's language
  const std::string k903 = "Old version, use V2.32 or V2.15 for conversion";
  const std::string k937 = "Wrong version";
  auto bytesOf = [](int type) { return GoodFile(type).bytes(); };
  // Only the version byte at index 3 is changed, so the signature, the type and the body stay
  // valid.
  auto withVersion = [&](int version) {
    auto b = bytesOf(1);
    b[3] = static_cast<std::uint8_t>(version);
    return b;
  };
  struct Case {
    std::string what;
    std::vector<std::uint8_t> bytes;
    Outcome outcome;
  };
  // Three kinds of failure are covered. A failure after the body keeps the loaded data but clears
  // NbtPath and reports in the project's language. A bad header or version resets the project and
  // reports in English. A header shorter than five bytes is reported as "no file" even when its
  // version byte is old. Only "header only" reaches the type byte, so its type-0 limits are
  // applied.
  std::vector<Case> cases = {
      {"good type 0", bytesOf(0), {{}, true, After::Loaded, 0, 99}},
      {"good type 1", bytesOf(1), {{}, true, After::Loaded, 1, 40}},
      {"good type 3", bytesOf(3), {{}, true, After::Loaded, 3, 25}},
      {"last byte cut", [&] { auto b = bytesOf(0); b.pop_back(); return b; }(), {{k904Project}, false, After::Loaded, 0, 99}},
      {"trailer missing", [&] { auto b = bytesOf(0); b.resize(b.size() - 3); return b; }(),
       {{k904Project}, false, After::Loaded, 0, 99}},
      {"body ends inside the last room", [&] { auto b = bytesOf(0); b.resize(b.size() - 3 - 10); return b; }(),
       {{k904Project}, false, After::LoadedButRooms, 0, 99}},
      {"body ends inside a name that starts like the trailer",
       [&] {
         // The name given to the last room begins with the same bytes as the trailer.
         NbtFile f = GoodFile(0);
         f.SetText("Rooms", 49, "Name", "Z&Q room");
         auto b = f.bytes();
         // The file is cut ten bytes into that name. Those bytes near the end of the file are
         // still not accepted as the trailer; the outcome is the same as for any body that ends
         // too soon.
         b.resize(f.Offset("Rooms", 49, "Name") + 10);
         return b;
       }(),
       {{k904Project}, false, After::LoadedButRooms, 0, 99}},
      {"bytes after the trailer", [&] { auto b = bytesOf(0); b.insert(b.end(), {'x', 0, 'Z'}); return b; }(),
       {{}, true, After::Loaded, 0, 99}},
      {"bad trailer", [&] { auto b = bytesOf(3); b.back() = 'q'; return b; }(), {{k904Project}, false, After::Loaded, 3, 25}},
      {"third signature byte", [&] { auto b = bytesOf(0); b[2] = 'q'; return b; }(), {{k904}, false, After::NewProject}},
      {"lower-case signature", [&] { auto b = bytesOf(0); b[0] = 'z'; return b; }(), {{k904}, false, After::NewProject}},
      {"version 9", withVersion(9), {{k903}, false, After::NewProject}},
      {"version 0", withVersion(0), {{k903}, false, After::NewProject}},
      {"version 12", withVersion(12), {{k937}, false, After::NewProject, 1, 40}},
      {"version 62", withVersion(62), {{k937}, false, After::NewProject, 1, 40}},
      {"version 68", withVersion(68), {{k937}, false, After::NewProject, 1, 40}},
      {"version 255", withVersion(255), {{k937}, false, After::NewProject, 1, 40}},
      // Between accepted versions.
      {"version 29", withVersion(29), {{k937}, false, After::NewProject, 1, 40}},
      {"version 59", withVersion(59), {{k937}, false, After::NewProject, 1, 40}},
      {"empty file", {}, {{k904}, false, After::NewProject}},
      {"signature only", {'Z', '&', 'Q'}, {{k904}, false, After::NewProject}},
      {"header of four bytes", {'Z', '&', 'Q', 67}, {{k904}, false, After::NewProject}},
      {"header of four bytes, old version", {'Z', '&', 'Q', 5}, {{k904}, false, After::NewProject}},
      {"header only", {'Z', '&', 'Q', 67, 0}, {{k904}, false, After::NewProject, 0, 99}},
  };
  // Prepare runs before every case, so no case depends on what an earlier load left behind.
  for (const Case& c : cases) {
    Prepare();
    // All cases share one path. Opening with trunc replaces the previous case's bytes completely.
    const auto path = dir / "house.nbt";
    {
      // The stream is closed at the end of this inner block, so every byte is on disk before
      // LoadNbt opens the file.
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    }
    // LoadNbt takes no path argument; it reads the file named by the project's NbtPath.
    p().NbtPath = path;
    LoadNbt(state.project, state.codes, state.shell, texts);
    Expect(c.outcome, path, c.what);
  }
}

// None of these paths is a regular file that can be read. LoadNbt shows no message, leaves the
// project as it was and empties NbtPath.
TEST_F(LoadNbtTest, MissingFilesLeaveThePreviousProject) {
  std::filesystem::create_directory(dir / "folder.nbt");
  std::filesystem::create_symlink(dir / "gone.nbt", dir / "dangling.nbt");
  // A FIFO is never opened: opening it would wait for a writer.
  ASSERT_EQ(::mkfifo((dir / "fifo.nbt").c_str(), 0600), 0);
  for (const auto& path :
       {dir / "absent.nbt", dir / "folder.nbt", dir / "dangling.nbt", dir / "fifo.nbt", std::filesystem::path()}) {
    Prepare();
    p().NbtPath = path;
    LoadNbt(state.project, state.codes, state.shell, texts);
    // The expected path is ignored here, since pathKept false means NbtPath must end up empty.
    Expect({{}, false, After::NotTouched}, path, path.string());
  }
}

// A name starting with a dot loads like any other file. A symbolic link is followed to the file it
// points to.
TEST_F(LoadNbtTest, SymlinksAndDotNamesAreOrdinaryFiles) {
  GoodFile(3).Save(dir / ".hidden.nbt");
  std::filesystem::create_symlink(dir / ".hidden.nbt", dir / "link.nbt");
  for (const char* name : {".hidden.nbt", "link.nbt"}) {
    Prepare();
    p().NbtPath = dir / name;
    LoadNbt(state.project, state.codes, state.shell, texts);
    // A type-3 file sets type 3 and its interface limit of 25.
    Expect({{}, true, After::Loaded, 3, 25}, dir / name, name);
  }
}

// Types 2 and 4 are read with the limits in force; a type above 4 becomes 3
// and keeps them too.
TEST_F(LoadNbtTest, TypesWithoutLimitsReadWithTheLimitsInForce) {
  for (int type : {2, 4, 49}) {
    Prepare();  // type-1 limits in force
    // The body is laid out with type-1 limits, but the header's type byte holds the type under
    // test. Room 49 is found in its place only if the reader uses the limits already in force.
    NbtFile f(NbtVersion67(), type, testing::NbtLimitsFor(1), NbtFill::Empty);
    f.SetText("Rooms", 49, "Name", "Attic");
    f.Save(dir / "t.nbt");
    p().NbtPath = dir / "t.nbt";
    LoadNbt(state.project, state.codes, state.shell, texts);
    EXPECT_TRUE(ui.boxes.empty()) << type;
    EXPECT_EQ(p().NbtPath, dir / "t.nbt") << type;
    // A stored type above 4 becomes 3. Types 2 and 4 are kept as stored.
    EXPECT_EQ(p().SystemType, type > 4 ? 3 : type);
    // The second application takes the stored type: 49 became 3.
    EXPECT_EQ(p().MaxInterfaces, type > 4 ? 25 : 40);
    // Finding "Attic" in room 49 proves the body was read with the type-1 limits.
    EXPECT_EQ(Trimmed(p().Rooms[49].Name.View()), "Attic") << type;
  }
}

TEST_F(LoadNbtTest, LanguageOffsetOutsideTheBlocksBecomesEnglish) {
  // Each pair gives the offset stored in the file and the offset the loaded project ends with.
  // 5000, 60000 and 0 are kept; 70000, 1 and -5000 are replaced by 0.
  const std::pair<std::int32_t, std::int32_t> cases[] = {{5000, 5000}, {60000, 60000}, {0, 0},
                                                         {70000, 0},   {1, 0},         {-5000, 0}};
  for (auto [stored, expected] : cases) {
    Prepare();
    NbtFile f = GoodFile(0);
    f.SetI32("SystemSettings", 0, "LanguageOffset", stored);
    f.Save(dir / "l.nbt");
    p().NbtPath = dir / "l.nbt";
    LoadNbt(state.project, state.codes, state.shell, texts);
    EXPECT_EQ(p().SystemSettings.LanguageOffset, expected) << stored;
  }
}

// A damaged file whose settings record names no language block is still
// reported in words: the offset falls back to English before the message.
TEST_F(LoadNbtTest, DamagedFileIsReportedInALanguageThatExists) {
  const std::pair<std::int32_t, std::string> cases[] = {
      {70000, "No GALDRIN file!"}, {1, "No GALDRIN file!"}, {0, "No GALDRIN file!"}, {5000, "5904"}};
  for (const auto& [stored, message] : cases) {
    Prepare();
    NbtFile f = GoodFile(0);
    f.SetI32("SystemSettings", 0, "LanguageOffset", stored);
    // Only the trailer is damaged, so the settings record, and with it the language offset, has
    // already been read when the error is reported.
    f.bytes().back() = 'q';
    f.Save(dir / "d.nbt");
    p().NbtPath = dir / "d.nbt";
    LoadNbt(state.project, state.codes, state.shell, texts);
    EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{message}) << stored;
    // The offset falls back to 0 before the message is chosen. That is why every case except 5000
    // shows the English text.
    EXPECT_EQ(p().SystemSettings.LanguageOffset, stored == 5000 ? 5000 : 0) << stored;
    EXPECT_TRUE(p().NbtPath.empty()) << stored;
  }
}

// After reading, the built-in entries get their names and types back and
// sensors or zones nobody refers to are cleared.
TEST_F(LoadNbtTest, ProcessingAfterReading) {
  NbtFile f = GoodFile(3);
  // An offset of 0 makes the restored built-in names English, so they can be compared as plain
  // text.
  f.SetI32("SystemSettings", 0, "LanguageOffset", 0);
  f.SetText("Interfaces", 1, "Name", "Foo");
  f.SetU8("Interfaces", 1, "Type", 9);
  f.SetU8("Interfaces", 1, "Option1", 1);
  // Short-press type 20 refers to a sensor. Its number counts from 1, so number 3 keeps sensor
  // index 2 from being cleared.
  f.SetU8("Interfaces", 1, "Inputs[0].ShortType", 20);
  f.SetU8("Interfaces", 1, "Inputs[0].ShortNumber", 3);  // keeps sensor 2
  f.SetText("OutputModules", 0, "Name", "Main board");
  // The file gives module 0 a type of its own. The checks below show that the load replaces it
  // with the built-in type 101.
  f.SetU8("OutputModules", 0, "Type", 111);
  f.SetU8("OutputModules", 0, "Address", 4);
  f.SetText("OutputModules", 0, "Channels[1].Name", "Hall");
  // Sensors 0 to 17 are all named, so the clean-up has to blank every one of them except the
  // sensor still referred to.
  for (int s = 0; s < 18; ++s) f.SetText("Sensors", s, "Name", "Sensor " + std::to_string(s));
  // Nothing refers to this audio zone, so the clean-up blanks its name.
  f.SetText("AudioZones", 0, "Name", "Lounge");
  f.Save(dir / "p.nbt");
  p().NbtPath = dir / "p.nbt";
  LoadNbt(state.project, state.codes, state.shell, texts);
  ASSERT_TRUE(ui.boxes.empty());

  const InterfaceRec& i1 = p().Interfaces[1];
  EXPECT_EQ(Trimmed(i1.Name.View()), "Input 1 to 8");
  EXPECT_EQ(i1.Type, 17);
  EXPECT_EQ(i1.Option1, 0);
  // The stored short type is kept, and the 0x40 flag bit is added by the built-in restore.
  EXPECT_EQ(i1.Inputs[0].ShortType, 20 | 0x40);
  EXPECT_EQ(i1.Inputs[0].ShortNumber, 3);
  const OutputModuleRec& m0 = p().OutputModules[0];
  EXPECT_EQ(Trimmed(m0.Name.View()), "TAVERO OUTPUTS");
  EXPECT_EQ(m0.Type, 101);
  EXPECT_EQ(m0.Address, 4);
  EXPECT_EQ(Trimmed(m0.Channels[1].Name.View()), "Hall");
  // Modules 1 and 2 were blank in the file: built again from scratch.
  EXPECT_EQ(Trimmed(p().OutputModules[1].Name.View()), "TAVERO OUTPUTS (1 - 8)");
  // Interface 0 was blank in the file and gets its built-in name.
  EXPECT_EQ(Trimmed(p().Interfaces[0].Name.View()), "Remote control MASTER functions");
  for (int s = 0; s < 18; ++s) EXPECT_EQ(p().Sensors[s].Name.IsBlank(), s != 2) << s;
  EXPECT_TRUE(p().AudioZones[0].Name.IsBlank());
}

// ---- The open-project command ----------------------------------------------------

class OpenProjectTest : public LoadNbtTest {};

TEST_F(OpenProjectTest, CancelChangesNothing) {
  Prepare();
  p().NbtPath = "/old/house.nbt";
  state.clocks.ClkPath = "/old/house.clk";
  // The user interface is told to answer the next open dialog with cancel.
  ui.CancelOpen();
  // The command returns false when the dialog is cancelled. It asks for a file exactly once, with
  // the filter checked below.
  EXPECT_FALSE(OpenProjectCommand(state, texts));
  ASSERT_EQ(ui.openRequests.size(), 1u);
  EXPECT_EQ(ui.openRequests[0].filter, "Galdrin bestanden (*.nbt) |*.nbt|Alle bestanden (*.*) |*.*");
  // After a cancel, both paths and the project keep their earlier values.
  EXPECT_EQ(p().NbtPath, "/old/house.nbt");
  EXPECT_EQ(state.clocks.ClkPath, "/old/house.clk");
  EXPECT_EQ(Trimmed(p().Outputs[250].Name.View()), "Previous project");
  EXPECT_TRUE(ui.boxes.empty());
}

// The clock file is named after the chosen project file with its extension changed to .clk. It is
// stored as a bare file name, not a full path.
TEST_F(OpenProjectTest, ChosenFileIsLoadedAndNamesTheClockFile) {
  Prepare();
  GoodFile(0).Save(dir / "Villa.nbt");
  ui.AnswerOpen(dir / "Villa.nbt");
  EXPECT_TRUE(OpenProjectCommand(state, texts));
  EXPECT_EQ(p().NbtPath, dir / "Villa.nbt");
  EXPECT_EQ(state.clocks.ClkPath, "Villa.clk");
  EXPECT_EQ(Trimmed(p().Outputs[250].Name.View()), "Last output");
  ASSERT_FALSE(ui.busyCalls.empty());
  // The last busy call turns the busy state off, so a successful load does not leave the window
  // busy.
  EXPECT_FALSE(ui.busyCalls.back());

  // A file that does not load: NbtPath empty, the user told.
  std::ofstream(dir / "Broken.nbt") << "not a project";
  ui.AnswerOpen(dir / "Broken.nbt");
  // The command still returns true because a file was chosen, even though it did not load.
  EXPECT_TRUE(OpenProjectCommand(state, texts));
  EXPECT_TRUE(p().NbtPath.empty());
  EXPECT_TRUE(state.clocks.ClkPath.empty()) << "not \".clk\", a hidden file a Save would write unasked";
  EXPECT_EQ(ui.BoxTexts(), std::vector<std::string>{"No GALDRIN file!"});
}

// ---- Language of a loaded project -------------------------------------------------

class RecordingWindow : public CaptionTarget {
 public:
  // SetLanguage is given this window name when it sets the captions. The caption key checked below
  // depends on the table having entries under this name.
  std::string WindowName() const override { return "FrmKlokken"; }
  void SetTitle(const std::string& text) override { title = text; }
  void SetCaption(const std::string& control, int index, const std::string& text) override {
    // Each caption is stored under the control name, "#" and its index. A control without an index
    // is recorded with -1, as in "mmuFileOpenNBT#-1".
    captions[control + "#" + std::to_string(index)] = text;
  }
  std::string title;
  std::map<std::string, std::string> captions;
};

// After an English start, a project in Dutch turns the main window's
// captions Dutch at its next activation; the code tables stay English.
TEST_F(LoadNbtTest, LoadedLanguageReachesCaptionsButNotTheCodeTables) {
  // With this table a text look-up returns its id as text, with the language offset added. At
  // offset 0, id 991 gives "991"; at offset 10000 it gives "10991".
  table = testing::IdNamingTable();
  SetLanguageTables(state.codes, texts);  // filled once at start-up, English
  // The code tables are copied here so the test can show that loading a project in another
  // language does not refill them.
  const CodeTables codesAtStart = state.codes;
  RecordingWindow window;
  SetLanguage(window, texts);
  ASSERT_EQ(window.captions["mmuFileOpenNBT#-1"], "991");

  NbtFile f = GoodFile(1);
  f.SetI32("SystemSettings", 0, "LanguageOffset", 10000);
  f.Save(dir / "nl.nbt");
  p().NbtPath = dir / "nl.nbt";
  // LoadNbt changes the offset but does not touch any window's captions. They change only when
  // SetLanguage is called again.
  LoadNbt(state.project, state.codes, state.shell, texts);
  ASSERT_EQ(p().NbtPath, dir / "nl.nbt");
  EXPECT_EQ(p().SystemSettings.LanguageOffset, 10000);

  SetLanguage(window, texts);  // the window's next activation
  EXPECT_EQ(window.captions["mmuFileOpenNBT#-1"], "10991");
  // The code tables are filled once at start-up, so they keep their English names after the load.
  EXPECT_EQ(state.codes.FunctionTypeName, codesAtStart.FunctionTypeName);
  EXPECT_EQ(state.codes.ModuleTypeName, codesAtStart.ModuleTypeName);
}

}  // namespace
}  // namespace vendolar
