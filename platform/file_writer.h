#pragma once
// Every file the program writes (the settings file, clock files) is put in
// place the same way: the new contents go to a temporary file created
// exclusively in the target's folder (never through a name or link that is
// already there), are synced and renamed over the target, and the folder is
// synced after the rename, so a failed write never leaves a half-written
// file. A symbolic link is followed and stays a link; a file without write
// permission is refused; the replacement keeps the old file's mode and owner.
// Where a rename would lose something, the existing file is written in place
// instead, as editors do: a file with more than one hard link (the other
// names would keep the old text), or a folder that refuses the temporary
// file while the file itself may be written. The room for the new text is
// reserved first, so a full disk refuses the write with the file whole (a
// refused reservation gives back what it took), and a write that fails
// part-way puts the old text back: only the bytes the new text overwrites
// are kept aside for that, since the file is cut to its new length last, so
// the memory taken is bounded by the new text. What remains: an I/O
// error while the old text is put back, a file the user may write but not
// read (its old text cannot be kept aside), a file system that cannot
// reserve room, and a copy-on-write one, where overwriting needs new room
// that the reservation does not promise; any of these may leave the file
// part written, as may a crash in the middle of the write.
// Links are followed only where the kernel would follow them: another
// user's link in a sticky folder that everyone may write (/tmp) is refused.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/regular_file.h"

namespace vendolar {

// What a write came to: 0 when the file was written, else the errno value
// that stopped it.
struct FileWriteResult {
  int error = 0;
  explicit operator bool() const { return error == 0; }
  // The system's text for `error` ("Permission denied"), "Not a regular
  // file" for kErrorNotRegularFile; empty on success.
  std::string Reason() const;
};

// The file a write must replace: `path` itself, or the end of the chain of
// symbolic links that starts there (which need not exist yet). Nothing, with
// `error` set, for a loop, a link that cannot be read, or (EACCES) a link
// in a sticky, world-writable folder whose owner is neither the user nor
// the folder's owner, which the kernel refuses to follow.
std::optional<std::filesystem::path> FollowLinks(const std::filesystem::path& path, int& error);

// Whether the existing file `target`, found as `info`, may be written over:
// 0, or EISDIR for a folder, kErrorNotRegularFile for a FIFO, a terminal or
// any other file that is not regular, EACCES for a file its
// owner may not write (also when running as root: such a file was made
// read-only on purpose), or the reason the system refuses writing it.
int CheckWritable(const std::filesystem::path& target, const struct stat& info);

// Puts `data` in place of `target` (a path without links, whose folder
// exists) through a temporary file beside it. `old` is the file replaced,
// whose owner and permissions the new one takes; for a new file (nullptr)
// the umask decides. 0 or the errno value that stopped the write; the
// temporary file is removed on failure.
// An existing file with more than one link, or one whose folder refuses the
// temporary file (EACCES, EPERM), is written in place: opened for writing
// without following a link (ELOOP for one planted there since), checked to
// be still the file `old` describes (EAGAIN when another file took its
// name), the room for `data` reserved (its error ends the write with the
// file cut back to its length, which gives back room taken past its end;
// EOPNOTSUPP goes on without), written whole, cut to the new length and
// synced. Its mode, owner and links stay; a write that fails part-way puts
// the old text back (see above for what may still be lost). An allocation
// that fails is ENOMEM, never an exception.
int ReplaceFileContents(const std::filesystem::path& target, std::string_view data, const struct stat* old);

// The open(2) that creates the temporary file. Tests put a function here
// that fails, to play a folder that refuses new files (they run as root,
// whom no folder refuses); the program never changes it.
extern int (*g_openTemporaryFile)(const char* path, int flags, mode_t mode);

// The reservation of room before a file is written in place (fallocate(2)
// keeping the size; 0 or the errno value) and the write(2) of a file's new
// text. Tests put functions here that fail, to play a full disk or a file
// system that takes nothing; the program never changes them.
extern int (*g_reserveFileSpace)(int fd, off_t size);
extern ssize_t (*g_writeFile)(int fd, const void* data, std::size_t size);

// The whole write of a file: links followed, an existing file checked with
// CheckWritable, then ReplaceFileContents. The folder is not created.
// Never throws: an allocation that fails is ENOMEM.
FileWriteResult WriteWholeFile(const std::filesystem::path& path, std::string_view data);

}  // namespace vendolar
