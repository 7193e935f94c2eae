#pragma once
// Watches a folder (inotify) and counts what happened to its files: opens,
// creations, renames into it. For tests of how often a file is read and how
// it is written.
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace vendolar::testing {

class FolderWatch {
 public:
  explicit FolderWatch(const std::filesystem::path& dir) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    ::inotify_add_watch(fd_, dir.c_str(), IN_OPEN | IN_CLOSE_NOWRITE | IN_CREATE | IN_MOVED_TO);
  }
  ~FolderWatch() { ::close(fd_); }
  FolderWatch(const FolderWatch&) = delete;
  FolderWatch& operator=(const FolderWatch&) = delete;

  // Events of `mask` on `name` since the watch began; with an empty name,
  // on any file of the folder.
  int Count(std::uint32_t mask, const std::string& name = "") {
    Drain();
    int n = 0;
    for (const auto& [m, file] : events_)
      if ((m & mask) && (name.empty() || file == name)) ++n;
    return n;
  }
  bool Ok() const { return fd_ >= 0; }

 private:
  void Drain() {
    alignas(inotify_event) char buf[8192];
    ssize_t n;
    while ((n = ::read(fd_, buf, sizeof buf)) > 0) {
      for (char* p = buf; p < buf + n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(p);
        events_.emplace_back(e->mask, e->len ? std::string(e->name) : std::string());
        p += sizeof(inotify_event) + e->len;
      }
    }
  }
  int fd_;
  std::vector<std::pair<std::uint32_t, std::string>> events_;
};

}  // namespace vendolar::testing
