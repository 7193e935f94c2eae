#pragma once
// The project-file loader and the commands that open a project.
#include <cstdint>
#include <span>

#include "project/byte_reader.h"
#include "platform/texts.h"
#include "project/code_tables.h"
#include "project/project.h"

namespace vendolar {

// What a load works on besides the bytes: the project, the code tables
// (names of rebuilt modules), the settings-file values (what older files
// lack) and the texts.
struct LoadContext {
  Project& project;
  const CodeTables& codes;
  const ProjectSettings& settings;
  const Texts& texts;
};

// Loads the project file named by project.NbtPath. Shows its own messages;
// empties NbtPath when the file is missing or cannot be loaded. The code
// tables name rebuilt modules, the settings give what older files lack.
// An allocation that fails is shown with the system's text and empties
// NbtPath; nothing is thrown.
void LoadNbt(Project& project, const CodeTables& codes, const ProjectSettings& settings, const Texts& texts);

// LoadNbt after its file check: the whole load over the file's bytes, with
// the same messages and outcome (NbtPath emptied on failure).
void LoadNbtBytes(Project& project, const CodeTables& codes, const ProjectSettings& settings, const Texts& texts,
                  std::span<const std::uint8_t> bytes);

// The body of a file of the given version, read from `in` (positioned right
// after the header) by that version's reader; false when no reader takes the
// version (nothing is read).
bool ReadNbtBody(const LoadContext& load, std::uint8_t version, ByteReader& in);

// The body of a version-67 file, read from `in` (positioned right after the
// header) into the lists with the limits in force. Stops at the first byte
// the file lacks or at an entry past a list.
void ReadNbtV67(Project& project, ByteReader& in);

// The bodies of the older versions, converted into the current records as
// they are read (project/loader_old.cpp). Each stops like ReadNbtV67.
void ReadNbtV66(Project& project, ByteReader& in);
void ReadNbtV65(Project& project, ByteReader& in);
void ReadNbtV64(Project& project, ByteReader& in);
void ReadNbtV63(Project& project, ByteReader& in);
void ReadNbtV60(Project& project, ByteReader& in);
void ReadNbtV40(Project& project, ByteReader& in);
void ReadNbtV38(Project& project, ByteReader& in);
void ReadNbtV37(Project& project, ByteReader& in);
void ReadNbtV28(Project& project, ByteReader& in);
void ReadNbtV27(Project& project, ByteReader& in);
void ReadNbtV26(Project& project, ByteReader& in);
void ReadNbtV25(Project& project, ByteReader& in);
// Version 24 stores no baud rate or language: the settings file's are taken.
void ReadNbtV24(const LoadContext& load, ByteReader& in);
// Versions 10 and 11 also name module channels from the code tables, name
// transparent functions after their targets and may warn the user of
// conditions and GO functions they could not keep.
void ReadNbtV10(const LoadContext& load, ByteReader& in);
void ReadNbtV11(const LoadContext& load, ByteReader& in);

// Filter of the project-file dialog.
inline constexpr const char* kNbtFileFilter = "Galdrin bestanden (*.nbt) |*.nbt|Alle bestanden (*.*) |*.*";

}  // namespace vendolar
