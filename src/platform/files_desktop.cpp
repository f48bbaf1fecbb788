/*
 * Builds line files and small files on read_head() and replace_file(), which do the system's part.
 * Lines are written with a CR LF ending, and first_line() drops it again on reading, so callers
 * see the bare text.
 */
#include "platform/files_desktop.h"

namespace plat {

LineRead read_line_file(const std::string& path, std::string* line) {
  std::string head;
  bool whole = false;
  const LineRead state = read_head(path, kLineReadBytes, &head, &whole);
  if (state == LineRead::kRead) *line = first_line(head);
  return state;
}

bool write_line_file(const std::string& path, const std::string& line,
                     const std::function<bool(const std::string* old_line)>& replace, bool* busy) {
  return replace_file(path, line + "\r\n", replace, busy);
}

bool pending_line(const std::string& /*path*/, std::string* /*line*/) {
  return false;  // every write is made before write_line_file() returns
}

LineRead read_small_file(const std::string& path, size_t max, std::string* bytes) {
  bool whole = false;
  const LineRead state = read_head(path, max, bytes, &whole);
  // A file longer than max counts as unreadable, though bytes then holds its start;
  // read_line_file() accepts one.
  return state == LineRead::kRead && !whole ? LineRead::kUnreadable : state;
}

bool write_small_file(const std::string& path, const std::string& bytes) {
  return replace_file(path, bytes, {}, nullptr);
}

}  // namespace plat
