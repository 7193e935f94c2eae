#include "platform/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <stdexcept>

namespace vendolar {

namespace {

int KindError(const struct stat& info) {
  if (S_ISREG(info.st_mode)) return 0;
  return S_ISDIR(info.st_mode) ? EISDIR : kErrorNotRegularFile;
}

}  // namespace

int OpenRegularFile(const std::filesystem::path& path, struct stat& info, int& error) {
  // Looked at first, so that a device is never opened; looked at again on
  // the descriptor, since the name may have changed hands in between.
  if (::stat(path.c_str(), &info) != 0) {
    error = errno;
    return -1;
  }
  if ((error = KindError(info)) != 0) return -1;
  // O_NONBLOCK: a FIFO put in the file's place meanwhile must not hang the
  // open; O_NOCTTY: nor may a terminal become the program's own.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return -1;
  }
  if (::fstat(fd, &info) != 0)
    error = errno;
  else
    error = KindError(info);
  if (error != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int ReadUpTo(int fd, std::vector<std::uint8_t>& bytes) {
  std::size_t have = 0;
  while (have < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  bytes.resize(have);
  return 0;
}

int ExceptionError(const std::exception& e) noexcept {
  if (dynamic_cast<const std::bad_alloc*>(&e) || dynamic_cast<const std::length_error*>(&e)) return ENOMEM;
  return EIO;
}

}  // namespace vendolar
