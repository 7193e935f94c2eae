#include "platform/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <random>
#include <system_error>

#include "platform/unique_fd.h"

namespace vendolar {

namespace {

bool WriteAllFd(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t n = g_writeFile(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // A write that takes nothing would be asked again for ever (a FUSE file
    // system may answer so); it is an I/O error.
    if (n == 0) {
      errno = EIO;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Gives the file `fd` back the modification time `was` had: a write that
// failed leaves the old text, so the file also looks as untouched as it is
// to whoever tells a file's versions apart by that time.
void KeepModificationTime(int fd, const struct stat& was) {
  const timespec times[2] = {{0, UTIME_OMIT}, was.st_mtim};
  (void)::futimens(fd, times);
}

// Puts `old` back at the start of the file `fd` and cuts the file to
// `size`, its length before, after a write over it failed part-way. Written
// with pwrite straight, in blocks the file already had. False when even
// that fails.
bool Restore(int fd, std::string_view old, off_t size) {
  off_t at = 0;
  while (!old.empty()) {
    const ssize_t n = ::pwrite(fd, old.data(), old.size(), at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    old.remove_prefix(static_cast<std::size_t>(n));
    at += n;
  }
  return ::ftruncate(fd, size) == 0 && ::fsync(fd) == 0;
}

// The first `size` bytes of the open file `fd`, which holds at least as
// many; nothing when they cannot be read.
std::optional<std::string> ReadStart(int fd, std::size_t size) {
  std::string text(size, '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    const ssize_t n = ::pread(fd, text.data() + got, text.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  return text;
}

// Creates "<name>.XXXXXX" beside `path` with the given permissions (before
// the umask), as mkstemp does: a name that exists, or a link planted there,
// is never opened. The descriptor, or -1 with errno set.
int CreateTemporary(const std::filesystem::path& path, mode_t mode, std::filesystem::path& tmp) {
  static constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
  std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = path.filename().string() + ".";
    for (int i = 0; i < 6; ++i) name += kLetters[pick(random)];
    tmp = path.parent_path() / name;
    const int fd = g_openTemporaryFile(tmp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

int OpenFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

int ReserveSpace(int fd, off_t size) {
  int r;
  do r = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size);
  while (r != 0 && errno == EINTR);
  return r == 0 ? 0 : errno;
}

ssize_t WriteFile(int fd, const void* data, std::size_t size) { return ::write(fd, data, size); }

// Writes `data` over the existing file `target`, found as `old`, keeping
// the file itself (see ReplaceFileContents).
int WriteInPlace(const std::filesystem::path& target, std::string_view data, const struct stat& old) {
  // O_NOFOLLOW: a link planted in the file's place is not followed;
  // O_NONBLOCK, O_NOCTTY: nor does a FIFO or terminal put there hang or
  // take the program. Whatever is found must be the file checked before.
  // Opened for reading too where the file allows it, so that its old text
  // can be put back if the write fails.
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int opened = ::open(target.c_str(), O_RDWR | flags);
  if (opened < 0 && errno == EACCES) opened = ::open(target.c_str(), O_WRONLY | flags);
  Fd fd(opened);
  if (fd.get() < 0) return errno;
  struct stat now {};
  if (::fstat(fd.get(), &now) != 0) return errno;
  if (!S_ISREG(now.st_mode)) return kErrorNotRegularFile;
  if (now.st_dev != old.st_dev || now.st_ino != old.st_ino) return EAGAIN;
  // Only what the new text overwrites is kept aside to be put back: the
  // rest of the old file is not touched before the cut, so the memory taken
  // is bounded by the new text, whatever the file's size.
  const std::optional<std::string> before =
      ReadStart(fd.get(), static_cast<std::size_t>(std::min<std::uintmax_t>(
                              static_cast<std::uintmax_t>(now.st_size), data.size())));
  // The room for the new text is taken before its first byte, so a full
  // disk refuses the write while the file is still whole. A file system
  // that cannot reserve room is written without.
  if (!data.empty()) {
    const int refused = g_reserveFileSpace(fd.get(), static_cast<off_t>(data.size()));
    if (refused != 0 && refused != EOPNOTSUPP) {
      // A reservation refused part-way may keep what it took past the end
      // of the file (ext4 does after ENOSPC); a cut to the file's own
      // length gives that back.
      (void)::ftruncate(fd.get(), now.st_size);
      KeepModificationTime(fd.get(), now);
      return refused;
    }
  }
  // Written first and cut afterwards, so the file is never found empty,
  // and a failure before the cut leaves the old length.
  if (!WriteAllFd(fd.get(), data) || ::ftruncate(fd.get(), static_cast<off_t>(data.size())) != 0) {
    const int error = errno;
    if (before && Restore(fd.get(), *before, now.st_size)) KeepModificationTime(fd.get(), now);
    return error;
  }
  if (::fsync(fd.get()) != 0) return errno;
  if (!fd.Close()) return errno;
  return 0;
}

// Whether the kernel would refuse to follow the link `link`, found as
// `info`: a link in a sticky folder that everyone may write, owned neither
// by the user nor by the folder's owner, is someone else's trap, and
// following it ourselves would write wherever it points.
bool LinkRefusedInFolder(const std::filesystem::path& link, const struct stat& info) {
  if (info.st_uid == ::geteuid()) return false;
  const std::filesystem::path dir = link.parent_path();
  struct stat folder {};
  if (::stat(dir.empty() ? "." : dir.c_str(), &folder) != 0) return true;
  if ((folder.st_mode & S_ISVTX) == 0 || (folder.st_mode & S_IWOTH) == 0) return false;
  return info.st_uid != folder.st_uid;
}

}  // namespace

int (*g_openTemporaryFile)(const char* path, int flags, mode_t mode) = OpenFile;
int (*g_reserveFileSpace)(int fd, off_t size) = ReserveSpace;
ssize_t (*g_writeFile)(int fd, const void* data, std::size_t size) = WriteFile;

std::string FileWriteResult::Reason() const {
  if (error == kErrorNotRegularFile) return "Not a regular file";
  return error == 0 ? std::string() : std::generic_category().message(error);
}

std::optional<std::filesystem::path> FollowLinks(const std::filesystem::path& path, int& error) {
  constexpr int kMaxLinks = 40;  // as the kernel allows when it follows links
  std::filesystem::path at = path;
  for (int hops = 0;; ++hops) {
    struct stat info {};
    if (::lstat(at.c_str(), &info) != 0) {
      if (errno == ENOENT) return at;
      error = errno;
      return std::nullopt;
    }
    if (!S_ISLNK(info.st_mode)) return at;
    if (hops == kMaxLinks) {
      error = ELOOP;
      return std::nullopt;
    }
    if (LinkRefusedInFolder(at, info)) {
      error = EACCES;
      return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::path next = std::filesystem::read_symlink(at, ec);
    if (ec) {
      error = ec.value();
      return std::nullopt;
    }
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
}

int CheckWritable(const std::filesystem::path& target, const struct stat& info) {
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (!S_ISREG(info.st_mode)) return kErrorNotRegularFile;
  // Root may write any file, so the permission bits decide.
  if ((info.st_mode & S_IWUSR) == 0) return EACCES;
  if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

int ReplaceFileContents(const std::filesystem::path& target, std::string_view data, const struct stat* old) try {
  // A new file under this name would leave the file's other names the old
  // text.
  if (old && old->st_nlink > 1) return WriteInPlace(target, data, *old);
  const std::filesystem::path dir = target.parent_path();
  // A new file is created 0666 so that the umask decides; a replacement
  // starts private and then takes the old file's permissions.
  std::filesystem::path tmp;
  Fd fd(CreateTemporary(target, old ? 0600 : 0666, tmp));
  if (fd.get() < 0) {
    const int error = errno;
    // A folder the user may not write may hold a file the user may: that
    // file is written as it is. (A read-only file system refuses both.)
    if (old && (error == EACCES || error == EPERM)) return WriteInPlace(target, data, *old);
    return error;
  }

  int error = 0;
  if (old) {
    // Running as root, keep a user's file that user's; an ordinary user
    // cannot give a file away and keeps it as it comes.
    if (old->st_uid != ::geteuid() || old->st_gid != ::getegid())
      (void)::fchown(fd.get(), old->st_uid, old->st_gid);
    if (::fchmod(fd.get(), old->st_mode & 07777) != 0) error = errno;
  }
  if (!error && !WriteAllFd(fd.get(), data)) error = errno;
  if (!error && ::fsync(fd.get()) != 0) error = errno;
  if (!fd.Close() && !error) error = errno;
  if (!error && ::rename(tmp.c_str(), target.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(tmp.c_str());
    return error;
  }
  // The rename itself lasts once the folder is on disk.
  Fd folder(::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() >= 0) (void)::fsync(folder.get());
  return 0;
} catch (const std::exception& e) {
  return ExceptionError(e);
}

FileWriteResult WriteWholeFile(const std::filesystem::path& path, std::string_view data) try {
  int error = 0;
  const std::optional<std::filesystem::path> target = FollowLinks(path, error);
  if (!target) return {error};
  struct stat info {};
  const bool exists = ::stat(target->c_str(), &info) == 0;
  if (!exists && errno != ENOENT) return {errno};
  if (exists)
    if (const int refused = CheckWritable(*target, info)) return {refused};
  return {ReplaceFileContents(*target, data, exists ? &info : nullptr)};
} catch (const std::exception& e) {
  return {ExceptionError(e)};
}

}  // namespace vendolar
