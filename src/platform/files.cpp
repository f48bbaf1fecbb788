#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/platform.h"

namespace plat {

namespace {

// More than any score line holds; a longer first line is cut here, so a
// huge file costs no more than this to read.
constexpr size_t kLineReadBytes = 256;

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Holds an exclusive lock on the folder while the file in it is replaced, so
// two games that win at once take turns at reading and writing it. A lock
// that cannot be had soon is done without: no score is worth a hang.
class FolderLock {
 public:
  explicit FolderLock(const std::string& folder) {
    fd_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    for (int tries = 0; tries < 200; ++tries) {
      if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
      if (errno != EWOULDBLOCK && errno != EINTR) return;
      usleep(10000);
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);  // releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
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

// A fresh temporary file beside `path`, never one someone left there: the
// usual name is unlinked first (whatever it is, a link to another file
// included), and when that name cannot be had a unique one is made.
int create_temp(const std::string& path, std::string* tmp) {
  const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  *tmp = path + ".tmp";
  unlink(tmp->c_str());
  int fd = open(tmp->c_str(), flags, 0666);
  if (fd >= 0) return fd;
  *tmp = path + ".tmpXXXXXX";
  fd = mkostemp(tmp->data(), O_CLOEXEC);
  if (fd >= 0) fchmod(fd, 0666 & ~current_umask());
  return fd;
}

}  // namespace

std::string first_line(std::string_view bytes) {
  std::string line;
  for (char c : bytes) {
    if (c == '\n' || c == '\0') break;
    if (c != '\r') line.push_back(c);
  }
  return line;
}

LineRead read_line_file(const std::string& path, std::string* line) {
  // Non-blocking, so that a FIFO under the name cannot hold the game up; it
  // is then turned away with every other kind of file but a regular one.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? LineRead::kMissing : LineRead::kUnreadable;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return LineRead::kUnreadable;
  }
  char buf[kLineReadBytes];
  size_t have = 0;
  while (have < sizeof buf) {
    ssize_t n = read(fd, buf + have, sizeof buf - have);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return LineRead::kUnreadable;
    }
    if (n == 0) break;
    have += size_t(n);
  }
  close(fd);
  *line = first_line(std::string_view(buf, have));
  return LineRead::kRead;
}

bool read_first_line(const std::string& path, std::string* line) {
  return read_line_file(path, line) == LineRead::kRead;
}

bool write_line_file(const std::string& path, const std::string& line,
                     const std::function<bool(const std::string* old_line)>& replace) {
  // Past the file size limit a write must fail, not end the game.
  signal(SIGXFSZ, SIG_IGN);
  FolderLock lock(folder_of(path));
  // Read again now: another game may have written it since we started.
  std::string old;
  LineRead state = read_line_file(path, &old);
  if (state == LineRead::kUnreadable) return false;  // never replace what we cannot read
  if (replace && !replace(state == LineRead::kRead ? &old : nullptr)) return false;

  std::string tmp;
  int fd = create_temp(path, &tmp);
  if (fd < 0) return false;
  bool ok = write_all(fd, line + "\r\n");
  ok = fsync(fd) == 0 && ok;  // the new bytes are on disk before the rename
  ok = close(fd) == 0 && ok;
  if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
    unlink(tmp.c_str());
    return false;
  }
  return keep_file(path);
}

}  // namespace plat
