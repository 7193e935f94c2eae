#pragma once
// The clock file (".clk"): "DCU", version, system type, the 100 clock
// lines of 13 bytes, "DCU" — 1,308 bytes. Reading and writing, the save
// question and the Save / Save As commands without their window.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "clocks/clock_doc.h"
#include "platform/texts.h"
#include "platform/ui_services.h"
#include "project/code_tables.h"
#include "project/project.h"

namespace vendolar {

inline constexpr std::size_t kClockFileBytes = 3 + 1 + 1 + kClockLineCount * kClockLineBytes + 3;
inline constexpr std::uint8_t kClockFileVersion = 1;
// Filter of the clock-file dialogs.
inline constexpr const char* kClkFileFilter = "Klok bestanden (*.clk) |*.clk|Alle bestanden (*.*) |*.*";

enum class ClockFileStatus {
  Done,       // read or written
  Cancelled,  // the version question or a file dialog was cancelled: nothing written
  Foreign,    // not a clock file: the table stays cleared
  Damaged,    // short or without its trailer: the records read stay
  Failed,     // the file system refused; errorText says why
};

struct ClockFileResult {
  ClockFileStatus status = ClockFileStatus::Done;
  std::string errorText;
};

// Frees all 100 entries: RepeatUnit, RepeatCount, FunctionType,
// FunctionNumber and Level become 0; date, time, table and the link bytes
// stay. Clears the selection; the window redraws the week afterwards.
void ClearClockTable(ClockDoc& doc);

// The 1,308 bytes of the file for the document, with the given version and
// system type.
std::vector<std::uint8_t> ClockFileBytes(const ClockDoc& doc, std::uint8_t version, std::uint8_t systemType);

// Writes ClockLines to ClkPath with the program's file writer
// (platform/file_writer.h): a link is written through, a read-only file is
// refused, mode and owner stay. A failure's errorText names the file and the
// reason: the system's, or that the name is no regular file. A version other than 1 asks the conversion
// question first; its Cancel writes nothing and keeps ClkVersion. ClkVersion
// is 1 after a completed write. ClocksChanged is the caller's. An
// allocation that fails is Failed with its reason, never an exception.
ClockFileResult WriteClockFile(ClockDoc& doc, const Project& project, const Texts& texts);

// Replaces ClockLines with the file's bytes. Clears the table first; a
// foreign file leaves it cleared, shows "NO DCU Clock file!" and empties
// ClkPath, so that no later Save can overwrite the foreign file or the
// previous clock file with the empty table. Otherwise the version and the
// system type are taken (the system type with its limits, through
// SetSystemLimits), then the records; a missing trailer shows "Read error in
// CLOCK File". The window redraws afterwards.
ClockFileResult ReadClockBytes(ClockDoc& doc, Project& project, const CodeTables& codes, const Texts& texts,
                               std::span<const std::uint8_t> bytes);
// The same over the file ClkPath, opened without blocking. A name that is
// no regular file (a folder, a FIFO, a terminal) or that the user may not
// read gives Failed at once, with the table and ClkPath as they were; any
// other file that cannot be opened or read gives Failed with the table
// cleared and ClkPath empty. A failure's errorText names the file and the
// reason. A file read (Done or Damaged) counts as used, as it was when
// opened: Save may write it again without a question while it is there. An
// allocation that fails is Failed with its reason, the table cleared and
// ClkPath empty; nothing is thrown.
ClockFileResult ReadClockFile(ClockDoc& doc, Project& project, const CodeTables& codes, const Texts& texts);

// "File <path> is changed!" / "Save now?" with Yes, No and Cancel.
MsgResult AskSaveClockFile(const ClockDoc& doc, const Texts& texts);

// Save: with an empty ClkPath, Save As; Save As too when a file lies under
// that name that is not the very file this run last read or wrote there
// (the project's default name may be another project's file, or lie in
// whichever folder the dialogs showed last; another program or instance
// may have put a newer file there), so that its dialog asks before
// replacing it; otherwise WriteClockFile. A completed write counts the
// file written as used.
// Save As: the save dialog (default name ClkPath); a chosen name becomes
// ClkPath and is written. Only a completed write clears ClocksChanged: a
// cancelled dialog or version question, or a failed write, leaves the table
// marked changed so that closing asks again. A failure is shown with the
// critical icon.
ClockFileResult SaveClocks(ClockDoc& doc, const Project& project, const Texts& texts);
ClockFileResult SaveClocksAs(ClockDoc& doc, const Project& project, const Texts& texts);

// Open clock file: the open dialog; a chosen file is read and the table
// marked unchanged. A cancelled dialog changes nothing, nor does a chosen
// name that is no regular file or that the user may not read, besides its
// message.
ClockFileResult OpenClocks(ClockDoc& doc, Project& project, const CodeTables& codes, const Texts& texts);

// A clock file's name as Save compares names: absolute from the working
// directory now, with ".", ".." and the links of the part that exists
// resolved, so that one file reached by another spelling (relative or
// absolute, after a change of the working directory, through a link) is one
// name. Never throws.
std::filesystem::path ClockFileIdentity(const std::filesystem::path& file);

// Counts the file `file`, found as `info` (stat(2), links followed), as
// read or written by this run.
void NoteClockFileUsed(ClockDoc& doc, const std::filesystem::path& file, const struct stat& info);
// The same for the file under `file` now; a name that cannot be looked at
// is forgotten.
void NoteClockFileUsed(ClockDoc& doc, const std::filesystem::path& file);

// Whether Save writes ClkPath without a question: a name is set, and the
// file under it (links followed) is the very file this run last read or
// wrote there, unchanged since (device, inode, size, modification time), or
// nothing exists under that name. A name that cannot be looked at counts as
// another file.
bool SaveWritesWithoutAsking(const ClockDoc& doc);

// The clock file that goes with a project file: its bare name without the
// extension, followed by ".clk" (no folder). Never throws.
std::filesystem::path ClockFileNameFor(const std::filesystem::path& projectFile);

}  // namespace vendolar
