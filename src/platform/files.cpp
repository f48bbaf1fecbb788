#include <cstdlib>

#include "platform/platform.h"

namespace plat {

std::string pictures_folder() {
  // Only an absolute one: a relative path would depend on where the game
  // was started from.
  const char* dir = std::getenv("CRUNCHTIME_PICTURES");
  if (!dir || dir[0] != '/') return "gfx/";
  std::string folder(dir);
  if (folder.back() != '/') folder += '/';
  return folder;
}

std::string first_line(std::string_view bytes) {
  std::string line;
  for (char c : bytes) {
    if (c == '\n' || c == '\0') break;
    if (c != '\r') line.push_back(c);
  }
  return line;
}

bool read_first_line(const std::string& path, std::string* line) {
  return read_line_file(path, line) == LineRead::kRead;
}

}  // namespace plat
