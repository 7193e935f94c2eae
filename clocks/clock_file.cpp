#include "clocks/clock_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/file_writer.h"
#include "platform/regular_file.h"
#include "platform/text_ids.h"
#include "platform/unique_fd.h"
#include "project/system_limits.h"

namespace vendolar {

namespace {

constexpr std::uint8_t kSignature[3] = {'D', 'C', 'U'};
constexpr std::size_t kRecordsAt = 5;
constexpr std::size_t kTrailerAt = kRecordsAt + kClockLineCount * kClockLineBytes;

bool HasSignatureAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  return bytes.size() >= at + 3 && bytes[at] == kSignature[0] && bytes[at + 1] == kSignature[1] &&
         bytes[at + 2] == kSignature[2];
}

std::string ErrnoText(int error) { return std::generic_category().message(error); }

// Why a file could not be read or written: the system's text, or the
// program's own where no errno value speaks.
std::string ReasonText(const Texts& texts, int error) {
  return error == kErrorNotRegularFile ? texts.LoadText(kTextNotRegularFile) : ErrnoText(error);
}

ClockFileResult Failure(std::string text) { return {ClockFileStatus::Failed, std::move(text)}; }

// The message of a write that failed: the file and the reason, each on a
// line of its own.
std::string NotSavedText(const Texts& texts, const std::filesystem::path& file, int error) {
  return texts.LoadText(kTextFileNotSaved) + "\n\r" + texts.Isolated(file.string()) + "\n\r" +
         ReasonText(texts, error);
}

// The message of a read that failed: the file and the reason.
std::string NotReadText(const Texts& texts, const std::filesystem::path& file, int error) {
  return texts.Isolated(file.string()) + "\n\r" + ReasonText(texts, error);
}

ClockFileStamp StampOf(const struct stat& info) {
  return {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::int64_t>(info.st_size), static_cast<std::int64_t>(info.st_mtim.tv_sec),
          static_cast<std::int64_t>(info.st_mtim.tv_nsec)};
}

void ShowFailure(const Texts& texts, const ClockFileResult& result) {
  if (result.status == ClockFileStatus::Failed)
    texts.Ui().MsgBox(result.errorText, MsgButtons::Ok, MsgIcon::Critical, 0, kDuvantorTitle);
}

}  // namespace

void ClearClockTable(ClockDoc& doc) {
  for (ClockLine& line : doc.ClockLines) {
    line.RepeatUnit = 0;
    line.RepeatCount = 0;
    line.FunctionType = 0;
    line.FunctionNumber = 0;
    line.Level = 0;
  }
  doc.SelectedClock = 0;
  doc.DragClock = 0;
}

std::vector<std::uint8_t> ClockFileBytes(const ClockDoc& doc, std::uint8_t version, std::uint8_t systemType) {
  std::vector<std::uint8_t> bytes(kClockFileBytes);
  std::copy(std::begin(kSignature), std::end(kSignature), bytes.begin());
  bytes[3] = version;
  bytes[4] = systemType;
  for (std::size_t i = 0; i < kClockLineCount; ++i)
    PutClockLine(doc.ClockLines[i],
                 std::span<std::uint8_t, kClockLineBytes>(bytes.data() + kRecordsAt + i * kClockLineBytes,
                                                          kClockLineBytes));
  std::copy(std::begin(kSignature), std::end(kSignature), bytes.begin() + kTrailerAt);
  return bytes;
}

ClockFileResult WriteClockFile(ClockDoc& doc, const Project& project, const Texts& texts) try {
  if (doc.ClkVersion != kClockFileVersion) {
    const std::string question =
        texts.LoadText(kTextFileWillBeConverted) + "\n\r" + texts.LoadText(kTextNoLongerUsableByEarlier);
    if (texts.Ui().MsgBox(question, MsgButtons::OkCancel, MsgIcon::Exclamation, 1, kDuvantorTitle) !=
        MsgResult::Ok)
      return {ClockFileStatus::Cancelled, {}};
  }
  if (doc.ClkPath.empty()) return Failure(ErrnoText(ENOENT));
  const auto bytes = ClockFileBytes(doc, kClockFileVersion, project.SystemType);
  const FileWriteResult written = WriteWholeFile(
      doc.ClkPath, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  ClockFileResult result;
  if (written)
    NoteClockFileUsed(doc, doc.ClkPath);  // the file as written, renamed or in place
  else
    result = Failure(NotSavedText(texts, doc.ClkPath, written.error));
  // The version question is answered: a write that failed afterwards does
  // not ask it again.
  doc.ClkVersion = kClockFileVersion;
  return result;
} catch (const std::exception& e) {
  return Failure(NotSavedText(texts, doc.ClkPath, ExceptionError(e)));
}

ClockFileResult ReadClockBytes(ClockDoc& doc, Project& project, const CodeTables& codes, const Texts& texts,
                               std::span<const std::uint8_t> bytes) {
  ClearClockTable(doc);
  if (!HasSignatureAt(bytes, 0)) {
    texts.Ui().MsgBox("NO DCU Clock file!", MsgButtons::Ok, MsgIcon::None, 0, kAppTitle);
    doc.ClkPath.clear();
    return {ClockFileStatus::Foreign, {}};
  }
  // Version and system type: each taken when the file holds it.
  if (bytes.size() > 3) doc.ClkVersion = bytes[3];
  if (bytes.size() > 4) SetSystemLimits(project, codes, texts, bytes[4]);
  for (std::size_t i = 0; i < kClockLineCount; ++i) {
    const std::size_t at = kRecordsAt + i * kClockLineBytes;
    if (bytes.size() < at + kClockLineBytes) break;
    doc.ClockLines[i] = GetClockLine(std::span<const std::uint8_t, kClockLineBytes>(bytes.data() + at, kClockLineBytes));
  }
  if (!HasSignatureAt(bytes, kTrailerAt)) {
    texts.Ui().MsgBox("Read error in CLOCK File", MsgButtons::Ok, MsgIcon::None, 0, kAppTitle);
    return {ClockFileStatus::Damaged, {}};
  }
  return {};
}

ClockFileResult ReadClockFile(ClockDoc& doc, Project& project, const CodeTables& codes, const Texts& texts) try {
  int error = 0;
  struct stat info {};
  Fd fd(OpenRegularFile(doc.ClkPath, info, error));
  // A folder, FIFO or terminal is no clock file, and one the user may not
  // read is none to us: each is refused before anything changes.
  if (error == EISDIR || error == kErrorNotRegularFile || error == EACCES || error == EPERM)
    return Failure(NotReadText(texts, doc.ClkPath, error));
  // Nothing past the trailer is looked at.
  std::vector<std::uint8_t> bytes(kClockFileBytes);
  if (fd.get() >= 0) error = ReadUpTo(fd.get(), bytes);
  if (error != 0) {
    // Cleared as a foreign file leaves it, and for the same reason without
    // a path: a later Save asks for a name instead of writing the empty
    // table over a file it could not read.
    const ClockFileResult failed = Failure(NotReadText(texts, doc.ClkPath, error));
    ClearClockTable(doc);
    doc.ClkPath.clear();
    return failed;
  }
  const std::filesystem::path file = doc.ClkPath;
  ClockFileResult result = ReadClockBytes(doc, project, codes, texts, bytes);
  if (result.status == ClockFileStatus::Done || result.status == ClockFileStatus::Damaged)
    NoteClockFileUsed(doc, file, info);
  return result;
} catch (const std::exception& e) {
  // An allocation that failed part-way may have left the table half read:
  // it is left as a file that cannot be read leaves it.
  const ClockFileResult failed = Failure(NotReadText(texts, doc.ClkPath, ExceptionError(e)));
  ClearClockTable(doc);
  doc.ClkPath.clear();
  return failed;
}

MsgResult AskSaveClockFile(const ClockDoc& doc, const Texts& texts) {
  const std::string question = texts.LoadText(kTextFile) + " " + texts.Isolated(doc.ClkPath.string()) + " " +
                               texts.LoadText(kTextIsChanged) +
                               "\n\r" + texts.LoadText(kTextSaveNow);
  return texts.Ui().MsgBox(question, MsgButtons::YesNoCancel, MsgIcon::Question, 0, "DUVANTOR Domotic system");
}

ClockFileResult SaveClocks(ClockDoc& doc, const Project& project, const Texts& texts) {
  if (!SaveWritesWithoutAsking(doc)) return SaveClocksAs(doc, project, texts);
  ClockFileResult result;
  {
    const BusyPointer busy(texts.Ui());
    result = WriteClockFile(doc, project, texts);
  }
  if (result.status == ClockFileStatus::Done) doc.ClocksChanged = false;
  ShowFailure(texts, result);
  return result;
}

ClockFileResult SaveClocksAs(ClockDoc& doc, const Project& project, const Texts& texts) {
  FileDialogRequest request;
  request.filter = std::string("Klok bestanden (*.clk) |*.clk|") + texts.LoadText(kTextAllFiles) + " (*.*) |*.*";
  request.defaultName = doc.ClkPath.string();
  const FileDialogResult chosen = ChooseFileToSave(texts.Ui(), request);
  if (!chosen.path || chosen.path->empty()) return ClockFileResult{ClockFileStatus::Cancelled, {}};
  const std::filesystem::path previous = doc.ClkPath;
  doc.ClkPath = *chosen.path;
  ClockFileResult result = WriteClockFile(doc, project, texts);
  if (result.status == ClockFileStatus::Done)
    doc.ClocksChanged = false;
  else if (result.status == ClockFileStatus::Cancelled)
    doc.ClkPath = previous;  // nothing was written under the new name
  ShowFailure(texts, result);
  return result;
}

ClockFileResult OpenClocks(ClockDoc& doc, Project& project, const CodeTables& codes, const Texts& texts) {
  FileDialogRequest request;
  request.filter = kClkFileFilter;
  const FileDialogResult chosen = ChooseFileToOpen(texts.Ui(), request);
  if (!chosen.path || chosen.path->empty()) return ClockFileResult{ClockFileStatus::Cancelled, {}};
  const std::filesystem::path previous = doc.ClkPath;
  doc.ClkPath = *chosen.path;
  ClockFileResult result;
  {
    const BusyPointer busy(texts.Ui());
    result = ReadClockFile(doc, project, codes, texts);
  }
  // A name refused before anything was read (a folder, FIFO or terminal,
  // a file the user may not read) leaves the clock lines and their file as
  // they were.
  if (result.status == ClockFileStatus::Failed && !doc.ClkPath.empty()) doc.ClkPath = previous;
  if (result.status != ClockFileStatus::Failed) doc.ClocksChanged = false;
  ShowFailure(texts, result);
  return result;
}

std::filesystem::path ClockFileIdentity(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(file, ec);
  if (ec) full = file;  // no working directory left
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(full, ec);
  // A part that cannot be looked at (a folder without search permission):
  // the name as written.
  return ec ? full.lexically_normal() : resolved;
}

void NoteClockFileUsed(ClockDoc& doc, const std::filesystem::path& file, const struct stat& info) {
  if (file.empty()) return;
  doc.ClkFilesUsed[ClockFileIdentity(file)] = StampOf(info);
}

void NoteClockFileUsed(ClockDoc& doc, const std::filesystem::path& file) {
  if (file.empty()) return;
  struct stat info {};
  if (::stat(file.c_str(), &info) == 0)
    NoteClockFileUsed(doc, file, info);
  else
    doc.ClkFilesUsed.erase(ClockFileIdentity(file));
}

bool SaveWritesWithoutAsking(const ClockDoc& doc) {
  if (doc.ClkPath.empty()) return false;
  // Anything under the name, a dangling link included, is another file
  // unless it is the one this run left there.
  std::error_code ec;
  if (std::filesystem::symlink_status(doc.ClkPath, ec).type() == std::filesystem::file_type::not_found) return true;
  const auto used = doc.ClkFilesUsed.find(ClockFileIdentity(doc.ClkPath));
  struct stat info {};
  return used != doc.ClkFilesUsed.end() && ::stat(doc.ClkPath.c_str(), &info) == 0 && StampOf(info) == used->second;
}

std::filesystem::path ClockFileNameFor(const std::filesystem::path& projectFile) {
  std::filesystem::path name = projectFile.stem();
  if (name.empty()) return {};
  name += ".clk";
  return name;
}

}  // namespace vendolar
