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
  return read_line_file(path, line) == LineRead::kRead;
}

}  // namespace plat
