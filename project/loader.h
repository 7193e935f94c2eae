#pragma once
// The project-file loader and the commands that open a project.
#include <cstdint>
#include <span>

#include "project/byte_reader.h"
#include "shell/app_state.h"
#include "shell/texts.h"

namespace vendolar {

// Loads the project file named by state.project.NbtPath. Shows its own
// messages; empties NbtPath when the file is missing or cannot be loaded.
void LoadNbt(AppState& state, const Texts& texts);

// The main window's open-project command, without the window's own work:
// shows the project-file dialog; on a choice sets NbtPath, calls LoadNbt and
// sets ClkPath to the loaded project file's bare name (no folder)
// with ".clk". Returns false when
// the dialog was cancelled (nothing changed). The window then refreshes its
// day pictures and pointer.
bool OpenProjectCommand(AppState& state, const Texts& texts);

// LoadNbt after its file check: the whole load over the file's bytes, with
// the same messages and outcome (NbtPath emptied on failure).
void LoadNbtBytes(AppState& state, const Texts& texts, std::span<const std::uint8_t> bytes);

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
void ReadNbtV24(AppState& state, const Texts& texts, ByteReader& in);
// Versions 10 and 11 also name module channels from the code tables, name
// transparent functions after their targets and may warn the user of
// conditions and GO functions they could not keep.
void ReadNbtV10(AppState& state, const Texts& texts, ByteReader& in);
void ReadNbtV11(AppState& state, const Texts& texts, ByteReader& in);

// Filter of the project-file dialog.
inline constexpr const char* kNbtFileFilter = "Galdrin bestanden (*.nbt) |*.nbt|Alle bestanden (*.*) |*.*";

}  // namespace vendolar
