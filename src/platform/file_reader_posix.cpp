/*
 * Reads a regular file from front to back through one descriptor. open() keeps the descriptor and
 * size only once fstat has shown a regular file, read() moves on from wherever the last call
 * ended, and the destructor closes what open() kept.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "draw/file_reader.h"

namespace draw {

FileReader::~FileReader() {
  if (handle_ >= 0) close(int(handle_));
}

// Opened without blocking, so a FIFO under the name cannot hold us up.
bool FileReader::open(const std::string& path, std::string* why) {
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    *why = std::strerror(errno);
    return false;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    *why = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    *why = "not a regular file";
  } else {
    handle_ = fd;
    size_ = uint64_t(st.st_size);
    return true;
  }
  close(fd);
  return false;
}

bool FileReader::read(uint8_t* p, size_t n, std::string* why) {
  while (n > 0) {
    ssize_t got = ::read(int(handle_), p, n);
    if (got < 0 && errno == EINTR) continue;
    // Short reads go round again, so true means all n bytes came. The file ending first fails with
    // an empty reason.
    if (got <= 0) {
      why->assign(got == 0 ? "" : std::strerror(errno));
      return false;
    }
    p += got;
    n -= size_t(got);
  }
  return true;
}

std::string working_folder() {
  char buf[4096];
  if (getcwd(buf, sizeof buf)) return buf;
  return "the working folder";
}

}  // namespace draw
