#pragma once
// Opening a file the user named. The name may stand for anything: a FIFO
// blocks an ordinary open until some program opens it for writing, a
// terminal blocks each read until its other end types or closes, a device
// may act on being opened. So only a regular file is opened, and without
// blocking.
#include <sys/stat.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <vector>

namespace vendolar {

// The error of a name that is neither a regular file nor a folder (a FIFO,
// a terminal, a device, a socket), for which no errno value speaks. It lies
// outside the range of errno values; FileWriteResult::Reason words it in
// English, the program's messages with their own text.
inline constexpr int kErrorNotRegularFile = 0x10000;

// Opens the regular file `path` (links followed) for reading, without
// blocking and closed on exec, with its fstat in `info`. The descriptor, or
// -1 with `error`: the system's reason (ENOENT for a name that is not
// there), EISDIR for a folder, kErrorNotRegularFile for any other kind of
// file, which is not even opened.
int OpenRegularFile(const std::filesystem::path& path, struct stat& info, int& error);

// Reads into `bytes` until it is full or the file ends, and cuts it to what
// was read. 0 or the errno value of a read that failed.
int ReadUpTo(int fd, std::vector<std::uint8_t>& bytes);

// The errno value that stands for an exception out of the code that reads
// or writes a file, so that a file command reports it as it reports any
// other failure, with the system's text: ENOMEM for an allocation that
// failed (or a size beyond what a string or vector holds), EIO for anything
// else.
int ExceptionError(const std::exception& e) noexcept;

}  // namespace vendolar
