// The project-file loader: header checks, version dispatch, the current
// body layout and the processing after reading.
#include "project/loader.h"

#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <cstdint>
#include <system_error>
#include <vector>

#include "platform/regular_file.h"
#include "platform/unique_fd.h"
#include "project/new_project.h"
#include "project/system_limits.h"
#include "project/messages.h"
#include "project/nbt_sections.h"

namespace vendolar {

static_assert(PackedSize<OutputRec>() == 53);
static_assert(PackedSize<InputRec>() == 68);
static_assert(PackedSize<InterfaceRec>() == 597);
static_assert(PackedSize<AudioZoneRec>() == 52);
static_assert(PackedSize<NamedItemRec>() == 52);
static_assert(PackedSize<TimedFunctionRec>() == 55);
static_assert(PackedSize<IfThenElseRec>() == 58);
static_assert(PackedSize<FanRec>() == 57);
static_assert(PackedSize<MotorRec>() == 55);
static_assert(PackedSize<LocalMoodRec>() == 83);
static_assert(PackedSize<TimedLocalMoodRec>() == 103);
static_assert(PackedSize<GeneralMoodRec>() == 432);
static_assert(PackedSize<SensorRec>() == 56);
static_assert(PackedSize<SystemSettingsRec>() == 346);
static_assert(PackedSize<ModemSettingsRec>() == 152);
static_assert(PackedSize<ConditionRec>() == 74);
static_assert(PackedSize<SettingsBytesRec>() == 4);
static_assert(PackedSize<MessageRec>() == 84);
static_assert(PackedSize<ChannelRec>() == 57);
static_assert(PackedSize<OutputModuleRec>() == 508);
static_assert(PackedSize<ProcessFunctionRec>() == 57);
static_assert(PackedSize<NameRec>() == 50);
static_assert(PackedSize<RoomRec>() == 32);

namespace {

constexpr char kSignature[] = {'Z', '&', 'Q'};
constexpr std::size_t kHeaderSize = 5;

using nbt::Fixed;
using nbt::Limit;
using nbt::List;
using nbt::Single;

// The body of version 67, section by section.
constexpr auto kSectionsV67 = std::make_tuple(
    List<OutputRec, OutputRec, kOutputCount>{&Project::Outputs, Fixed(251)},
    List<InterfaceRec, InterfaceRec, kInterfaceCount>{&Project::Interfaces, Limit(&Project::MaxInterfaces, 1)},
    List<AudioZoneRec, AudioZoneRec, kAudioZoneCount>{&Project::AudioZones, Limit(&Project::MaxAudioZones)},
    List<NamedItemRec, NamedItemRec, kTransparentCount>{&Project::TransparentFunctions, Fixed(25)},
    List<TimedFunctionRec, TimedFunctionRec, kTimedFunctionCount>{&Project::TimedFunctions,
                                                                  Limit(&Project::MaxTimedFunctions)},
    List<IfThenElseRec, IfThenElseRec, kIfThenElseCount>{&Project::IfThenElseFunctions,
                                                         Limit(&Project::MaxIfThenElse)},
    List<FanRec, FanRec, kFanCount>{&Project::FanFunctions, Fixed(10)},
    List<MotorRec, MotorRec, kMotorCount>{&Project::Motors, Limit(&Project::MaxMotors)},
    List<LocalMoodRec, LocalMoodRec, kLocalMoodCount>{&Project::LocalMoods, Limit(&Project::MaxLocalMoods)},
    List<TimedLocalMoodRec, TimedLocalMoodRec, kTimedLocalMoodCount>{&Project::TimedLocalMoods, Fixed(10)},
    List<GeneralMoodRec, GeneralMoodRec, kGeneralMoodCount>{&Project::GeneralMoods, Fixed(20)},
    List<SensorRec, SensorRec, kSensorCount>{&Project::Sensors, Limit(&Project::MaxSensors)},
    Single<SystemSettingsRec, SystemSettingsRec>{&Project::SystemSettings},
    Single<ModemSettingsRec, ModemSettingsRec>{&Project::ModemSettings},
    List<ConditionRec, ConditionRec, kConditionCount>{&Project::Conditions, Limit(&Project::MaxConditions)},
    Single<SettingsBytesRec, SettingsBytesRec>{&Project::SettingsBytes},
    List<MessageRec, MessageRec, kMessageCount>{&Project::Messages, Fixed(10)},
    List<OutputModuleRec, OutputModuleRec, kOutputModuleCount>{&Project::OutputModules,
                                                               Limit(&Project::MaxOutputModules)},
    List<ProcessFunctionRec, ProcessFunctionRec, kProcessFunctionCount>{&Project::ProcessFunctions, Fixed(10)},
    List<NamedItemRec, NamedItemRec, kFlagCount>{&Project::Flags, Limit(&Project::MaxFlags)},
    List<NameRec, NameRec, kZoneNameCount>{&Project::ZoneNames, Fixed(256)},
    List<RoomRec, RoomRec, kRoomCount>{&Project::Rooms, Fixed(50)});

using BodyReader = void (*)(const LoadContext&, ByteReader&);

// A reader that needs the project alone.
template <void (*Read)(Project&, ByteReader&)>
void OnProject(const LoadContext& load, ByteReader& in) {
  Read(load.project, in);
}

struct VersionEntry {
  std::uint8_t version;
  BodyReader reader;   // nullptr: no reader for this layout in this build
  bool trailer;        // the closing signature is compared
};

// The version dispatch: every accepted version byte, its body reader and
// whether the closing signature is compared.
//
// Every listed version has a reader; a version with none would be answered
// "Wrong version" and not loaded, like a version no reader takes. The older
// readers live in project/loader_old.cpp: most are a section table of
// nbt::List / Single entries (an old record layout goes into
// project/records_old.h with its conversion, a count chosen by the system
// type is nbt::ByType, a record spread over several places is nbt::Spread,
// work on what was read is an nbt::Pass); versions 10 and 11 have a reader
// of their own. The test writer takes each layout as one more
// NbtVersionLayout.
constexpr VersionEntry kVersions[] = {
    {10, &ReadNbtV10, false},
    {11, &ReadNbtV11, false},
    {24, &ReadNbtV24, true},
    {25, &OnProject<&ReadNbtV25>, true},
    {26, &OnProject<&ReadNbtV26>, true},
    {27, &OnProject<&ReadNbtV27>, true},
    {28, &OnProject<&ReadNbtV28>, true},
    {37, &OnProject<&ReadNbtV37>, true},
    {38, &OnProject<&ReadNbtV38>, true},
    {40, &OnProject<&ReadNbtV40>, true},
    {60, &OnProject<&ReadNbtV60>, true},
    {63, &OnProject<&ReadNbtV63>, true},
    {64, &OnProject<&ReadNbtV64>, true},
    {65, &OnProject<&ReadNbtV65>, true},
    {66, &OnProject<&ReadNbtV66>, true},
    {67, &OnProject<&ReadNbtV67>, true},
};

// No layout comes near this size; what lies further is never read.
constexpr std::uintmax_t kMaxBytesRead = 4u << 20;

const VersionEntry* FindVersion(std::uint8_t version) {
  for (const VersionEntry& v : kVersions)
    if (v.version == version) return &v;
  return nullptr;
}


bool HasSignature(ByteReader& in) {
  char sig[3] = {'!', '!', '!'};
  for (char& c : sig) {
    std::uint8_t b = 0;
    if (!in.Read(b)) break;
    c = static_cast<char>(b);
  }
  return std::equal(std::begin(sig), std::end(sig), std::begin(kSignature));
}


}  // namespace

bool ReadNbtBody(const LoadContext& load, std::uint8_t version, ByteReader& in) {
  const VersionEntry* v = FindVersion(version);
  if (!v || !v->reader) return false;
  v->reader(load, in);
  return true;
}

void ReadNbtV67(Project& project, ByteReader& in) {
  nbt::ReadContext c{project, in};
  nbt::ReadSections(c, kSectionsV67);
}

void LoadNbtBytes(Project& p, const CodeTables& codes, const ProjectSettings& settings, const Texts& texts,
                  std::span<const std::uint8_t> bytes) {
  NewProject(p, settings, texts);

  ByteReader in(bytes);
  if (!HasSignature(in) || bytes.size() < kHeaderSize) {
    // Also a file that could not be read, and a header cut short.
    MsgNoNbtFile(texts);
    p.NbtPath.clear();
    return;
  }
  in.Read(p.NbtVersion);
  if (p.NbtVersion < 10) {
    MsgOldVersion(texts);
    p.NbtPath.clear();
    return;
  }
  std::uint8_t systemType = 0;
  in.Read(systemType);
  // Versions 10 and 11 store the type as a digit; anything else stays raw.
  if (p.NbtVersion < 12 && systemType >= '0' && systemType <= '9') systemType -= '0';
  p.SystemType = systemType;
  SetSystemLimits(p, codes, texts, p.SystemType);

  bool loaded = true;
  if (const VersionEntry* v = FindVersion(p.NbtVersion); v && v->reader) {
    ReadNbtBody(LoadContext{p, codes, settings, texts}, p.NbtVersion, in);
    // The language is checked before any message about the trailer, so
    // that a damaged file whose settings hold no valid language still gets
    // its message in a language the string table has.
    if (!IsLanguageOffset(p.SystemSettings.LanguageOffset)) p.SystemSettings.LanguageOffset = 0;
    if (v->trailer) {
      // The closing signature follows the body. A reader that ran out of
      // bytes (or into the end of a list) never read the whole body, so the
      // file fails even if the bytes where it stopped happen to match.
      ByteReader trailer(bytes, in.position());
      if (!HasSignature(trailer) || !in.ok()) {
        MsgNoNbtFile(texts);
        loaded = false;
      }
    } else if (!in.ok()) {
      // No closing signature to compare (versions 10 and 11), but a body
      // cut short is no project either: reported like a missing trailer.
      MsgNoNbtFile(texts);
      loaded = false;
    }
  } else {
    // A version with no reader: nothing of the body is read, and the file
    // is not kept as the loaded project.
    MsgWrongVersion(texts);
    loaded = false;
  }

  if (!IsLanguageOffset(p.SystemSettings.LanguageOffset)) p.SystemSettings.LanguageOffset = 0;
  SetSystemLimits(p, codes, texts, p.SystemType);
  if (!loaded) p.NbtPath.clear();
}

void LoadNbt(Project& p, const CodeTables& codes, const ProjectSettings& settings, const Texts& texts) try {
  if (p.NbtPath.empty()) return;
  // Only a regular file is opened, without blocking: a FIFO or a terminal
  // put under the name would otherwise hang the program.
  struct stat info {};
  int error = 0;
  Fd fd(OpenRegularFile(p.NbtPath, info, error));
  if (fd.get() < 0) {
    p.NbtPath.clear();
    return;
  }
  std::vector<std::uint8_t> bytes(
      static_cast<std::size_t>(std::min(static_cast<std::uintmax_t>(info.st_size), kMaxBytesRead)));
  // A file that could not be read leaves no bytes: the signature check fails.
  if (ReadUpTo(fd.get(), bytes) != 0) bytes.clear();
  fd.Close();
  LoadNbtBytes(p, codes, settings, texts, bytes);
} catch (const std::exception& e) {
  // An allocation that failed: the system's text, and no project kept.
  if (!IsLanguageOffset(p.SystemSettings.LanguageOffset)) p.SystemSettings.LanguageOffset = 0;
  p.NbtPath.clear();
  texts.Ui().MsgBox(std::generic_category().message(ExceptionError(e)), MsgButtons::Ok, MsgIcon::Critical, 0,
                    kDuvantorTitle);
}

}  // namespace vendolar
