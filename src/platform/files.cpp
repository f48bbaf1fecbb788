#include <cstdlib>

#include "platform/platform.h"

namespace plat {

namespace {

// Only an absolute one: a relative path would depend on where the game
// was started from.
std::string folder_from(const char* variable, const char* beside) {
  const char* dir = std::getenv(variable);
  if (!dir || dir[0] != '/') return beside;
  std::string folder(dir);
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string pictures_folder() {
  return folder_from("CRUNCHTIME_PICTURES", "gfx/");
}

std::string sounds_folder() {
  return folder_from("CRUNCHTIME_SOUNDS", "sfx/");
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
