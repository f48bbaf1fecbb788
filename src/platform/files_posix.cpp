// Line files in the working folder on a POSIX system. Writers of the same
// file (two games in one folder) take turns under a lock on the folder.
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/files_desktop.h"
#include "platform/platform.h"

namespace plat {

namespace {

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Long enough for another game to finish keeping its score even on a slow
// disk; past it the win is not written rather than written unguarded.
constexpr uint32_t kLockWaitMs = 10000;

// An exclusive lock on the folder while the file in it is replaced, so two
// games that win at once take turns at reading and writing it.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) {
    fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    const uint32_t start = monotonic_ticks();
    for (;;) {
      if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
      if (errno != EWOULDBLOCK && errno != EINTR) break;
      if (monotonic_ticks() - start >= kLockWaitMs) {
        busy_ = true;
        break;
      }
      usleep(10000);
    }
    close(fd_);
    fd_ = -1;
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);  // releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  bool held() const { return fd_ >= 0; }
  // Another writer held it all the while.
  bool busy() const { return busy_; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
  bool busy_ = false;
};

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

mode_t current_umask() {
  mode_t m = umask(0);
  umask(m);
  return m;
}

const char* name_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return path.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

// The temporaries of `name`: NAME.tmp (older games) and NAME.tmpXXXXXX.
bool is_temp_of(std::string_view entry, std::string_view name) {
  if (entry.substr(0, name.size()) != name) return false;
  entry.remove_prefix(name.size());
  return entry == ".tmp" || (entry.size() == 10 && entry.substr(0, 4) == ".tmp");
}

// Each writer makes its temporary and renames or removes it while it holds
// the folder's lock, so any found by the lock's holder were left by a game
// that ended inside its write. Removing a name never touches what a link
// points to; a folder under such a name is left.
void remove_stale_temps(int folder_fd, std::string_view name) {
  int fd = dup(folder_fd);
  if (fd < 0) return;
  DIR* dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return;
  }
  while (const dirent* e = readdir(dir))
    if (is_temp_of(e->d_name, name)) unlinkat(folder_fd, e->d_name, 0);
  closedir(dir);
}

// A fresh temporary file of this writer's own beside `path`.
int create_temp(const std::string& path, std::string* tmp) {
  *tmp = path + ".tmpXXXXXX";
  int fd = mkostemp(tmp->data(), O_CLOEXEC);
  if (fd >= 0) fchmod(fd, 0666 & ~current_umask());
  return fd;
}

}  // namespace

LineRead read_head(const std::string& path, size_t max, std::string* bytes, bool* whole) {
  // Non-blocking, so that a FIFO under the name cannot hold the game up; it
  // is then turned away with every other kind of file but a regular one.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? LineRead::kMissing : LineRead::kUnreadable;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return LineRead::kUnreadable;
  }
  std::string buf(max + 1, '\0');  // one more, to tell a longer file
  size_t have = 0;
  while (have < buf.size()) {
    ssize_t n = read(fd, buf.data() + have, buf.size() - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return LineRead::kUnreadable;
    }
    if (n == 0) break;
    have += size_t(n);
  }
  close(fd);
  *whole = have <= max;
  buf.resize(std::min(have, max));
  *bytes = std::move(buf);
  return LineRead::kRead;
}

bool replace_file(const std::string& path, std::string_view bytes,
                  const std::function<bool(const std::string* old_line)>& replace, bool* busy) {
  // Past the file size limit a write must fail, not end the game.
  signal(SIGXFSZ, SIG_IGN);
  FolderLock lock(folder_of(path));
  if (busy) *busy = lock.busy();
  if (!lock.held()) return false;
  remove_stale_temps(lock.fd(), name_of(path));
  // Read again now: another game may have written it since we started.
  std::string old;
  LineRead state = read_line_file(path, &old);
  if (state == LineRead::kUnreadable) return false;  // never replace what we cannot read
  if (replace && !replace(state == LineRead::kRead ? &old : nullptr)) return false;

  std::string tmp;
  int fd = create_temp(path, &tmp);
  if (fd < 0) return false;
  bool ok = write_all(fd, bytes);
  ok = fsync(fd) == 0 && ok;  // the new bytes are on disk before the rename
  ok = close(fd) == 0 && ok;
  if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
    unlink(tmp.c_str());
    return false;
  }
  return true;
}

bool remove_small_file(const std::string& path) {
  FolderLock lock(folder_of(path));
  if (!lock.held()) return false;
  return unlink(path.c_str()) == 0 || errno == ENOENT;
}

}  // namespace plat
