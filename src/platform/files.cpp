#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "platform/platform.h"

namespace plat {

std::string first_line(std::string_view bytes) {
  std::string line;
  for (char c : bytes) {
    if (c == '\n' || c == '\0') break;
    if (c != '\r') line.push_back(c);
  }
  return line;
}

bool read_first_line(const std::string& path, std::string* line) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string out;
  char c;
  while (in.get(c) && c != '\n' && c != '\0') {
    if (c != '\r') out.push_back(c);
  }
  *line = std::move(out);
  return true;
}

bool write_line_file(const std::string& path, const std::string& line) {
  std::string tmp = path + ".tmp";
  {
    // Not through a link someone left under the temporary name.
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    std::FILE* f = fdopen(fd, "wb");
    if (!f) {
      close(fd);
      std::remove(tmp.c_str());
      return false;
    }
    std::string bytes = line + "\r\n";
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (fsync(fileno(f)) == 0) && ok;  // the new bytes are on disk before the rename
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
      std::remove(tmp.c_str());
      return false;
    }
  }
  if (std::rename(tmp.c_str(), path.c_str()) != 0) {
    std::remove(tmp.c_str());
    return false;
  }
  return keep_file(path);
}

}  // namespace plat
