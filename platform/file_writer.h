#pragma once
// Every file the program writes (the settings file, clock files) is put in
// place the same way: the new contents go to a temporary file created
// exclusively in the target's folder (never through a name or link that is
// already there), are synced and renamed over the target, and the folder is
// synced after the rename, so a failed write never leaves a half-written
// file. A symbolic link is followed and stays a link; a file without write
// permission is refused; the replacement keeps the old file's mode and owner.
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vendolar {

// What a write came to: 0 when the file was written, else the errno value
// that stopped it.
struct FileWriteResult {
  int error = 0;
  explicit operator bool() const { return error == 0; }
  // The system's text for `error` ("Permission denied"); empty on success.
  std::string Reason() const;
};

// The file a write must replace: `path` itself, or the end of the chain of
// symbolic links that starts there (which need not exist yet). Nothing, with
// `error` set, for a loop or a link that cannot be read.
std::optional<std::filesystem::path> FollowLinks(const std::filesystem::path& path, int& error);

// Whether the existing file `target`, found as `info`, may be written over:
// 0, or EISDIR / EINVAL for what is no regular file, EACCES for a file its
// owner may not write (also when running as root: such a file was made
// read-only on purpose), or the reason the system refuses writing it.
int CheckWritable(const std::filesystem::path& target, const struct stat& info);

// Puts `data` in place of `target` (a path without links, whose folder
// exists) through a temporary file beside it. `old` is the file replaced,
// whose owner and permissions the new one takes; for a new file (nullptr)
// the umask decides. 0 or the errno value that stopped the write; the
// temporary file is removed on failure.
int ReplaceFileContents(const std::filesystem::path& target, std::string_view data, const struct stat* old);

// The whole write of a file: links followed, an existing file checked with
// CheckWritable, then ReplaceFileContents. The folder is not created.
FileWriteResult WriteWholeFile(const std::filesystem::path& path, std::string_view data);

}  // namespace vendolar
