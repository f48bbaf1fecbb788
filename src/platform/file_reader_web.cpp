// Pictures in the browser: no file system, only the page's bundle
// (web/bundle.cmake), which the page fetched and unpacked before the
// program started and hands over at the first file asked for. The bundle
// is an index, a line "NAME SIZE" for each file and an empty line, and
// then the files' bytes in that order.
#include <emscripten/emscripten.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <string_view>

#include "draw/file_reader.h"

namespace draw {

namespace {

// clang-format off
// The bundle's size, or 0 when the page has none; js_take_bundle copies it
// to `out` and lets the page's copy go.
EM_JS(int, js_bundle_size, (), {
  return Module.pictures ? Module.pictures.byteLength : 0;
});

EM_JS(void, js_take_bundle, (unsigned char* out), {
  HEAPU8.set(new Uint8Array(Module.pictures), out);
  Module.pictures = null;
});
// clang-format on

struct Bundle {
  std::unique_ptr<uint8_t[]> bytes;
  std::map<std::string, std::string_view, std::less<>> files;
};

// A damaged index ends the list where it stops making sense: the files
// after that point are missing, and the game says which one it needed.
void index_bundle(Bundle* b, size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(b->bytes.get()), size);
  size_t end = all.find("\n\n");
  if (end == std::string_view::npos) return;
  std::string_view index = all.substr(0, end + 1);
  size_t at = end + 2;
  while (!index.empty()) {
    const size_t nl = index.find('\n');
    const std::string_view line = index.substr(0, nl);
    index.remove_prefix(nl + 1);
    const size_t space = line.rfind(' ');
    if (space == std::string_view::npos || space + 1 == line.size()) return;
    size_t n = 0;
    for (char c : line.substr(space + 1)) {
      if (c < '0' || c > '9' || n > (size - at) / 10) return;
      n = n * 10 + size_t(c - '0');
    }
    if (n > size - at) return;
    b->files.emplace(std::string(line.substr(0, space)), all.substr(at, n));
    at += n;
  }
}

const Bundle& bundle() {
  static const Bundle* b = [] {
    auto* made = new Bundle;
    const int size = js_bundle_size();
    if (size > 0) {
      made->bytes.reset(new uint8_t[size_t(size)]);
      js_take_bundle(made->bytes.get());
      index_bundle(made, size_t(size));
    }
    return made;
  }();
  return *b;
}

// Where a reader stands in its file: the reader's handle, -1 when closed.
struct Cursor {
  std::string_view left;
};

Cursor* cursor(intptr_t handle) {
  return handle == -1 ? nullptr : reinterpret_cast<Cursor*>(handle);
}

}  // namespace

FileReader::~FileReader() {
  delete cursor(handle_);
}

bool FileReader::open(const std::string& path, std::string* why) {
  const auto& files = bundle().files;
  const auto it = files.find(path);
  if (it == files.end()) {
    *why = std::strerror(ENOENT);
    return false;
  }
  delete cursor(handle_);
  handle_ = reinterpret_cast<intptr_t>(new Cursor{it->second});
  size_ = it->second.size();
  return true;
}

bool FileReader::read(uint8_t* p, size_t n, std::string* why) {
  Cursor* c = cursor(handle_);
  if (!c || n > c->left.size()) {
    why->clear();
    return false;
  }
  std::memcpy(p, c->left.data(), n);
  c->left.remove_prefix(n);
  return true;
}

std::string working_folder() {
  return "the page's pictures";
}

}  // namespace draw
