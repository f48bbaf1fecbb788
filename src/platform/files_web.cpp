// Line files in the browser: each is one key of the page's storage,
// "crunchtime:" and the file's name, holding its bytes one character each.
// Only the key of the file asked for is read, so whatever else the origin
// keeps there can neither stop the game's files nor slow the start. Tabs
// take turns at a file under the page's lock of the key's name, where the
// browser has such locks, as games on the desktop do under the folder's.
#include <emscripten/emscripten.h>

#include <string>

#include "platform/platform.h"

namespace {

// A write that waits for the lock: who decides, and the start of what
// storage holds once it comes.
struct PendingWrite {
  std::function<bool(const std::string* old_line)> replace;
  char head[plat::kLineReadBytes];
};

std::string storage_key(const std::string& path) {
  return "crunchtime:" + path;
}

}  // namespace

// Called from the page under the lock: `have` bytes of the stored value are
// in head, or -1 when there is none.
extern "C" EMSCRIPTEN_KEEPALIVE int crunchtime_write_decide(PendingWrite* w, int have) {
  if (!w->replace) return 1;
  if (have < 0) return w->replace(nullptr);
  const std::string old = plat::first_line(std::string_view(w->head, size_t(have)));
  return w->replace(&old);
}

extern "C" EMSCRIPTEN_KEEPALIVE void crunchtime_write_done(PendingWrite* w) {
  delete w;
}

namespace {

// clang-format off
// Up to `cap` bytes of the key's value into `out`: how many, -1 when there
// is no such key, -2 when storage cannot be used (blocked, private mode).
EM_JS(int, js_read_key, (const char* key, char* out, int cap), {
  var text;
  try {
    text = localStorage.getItem(UTF8ToString(key));
  } catch (e) {
    return -2;
  }
  if (text === null) return -1;
  var n = Math.min(text.length, cap);
  for (var i = 0; i < n; i++) HEAPU8[out + i] = text.charCodeAt(i) & 255;
  return n;
});

// Under the key's lock, reads the value again, asks the game, and stores
// the new bytes if it says so. Without locks this happens now and tells
// whether it wrote; with them it happens when the lock comes, and 1 says
// only that the write is on its way. The game's request is freed either way.
EM_JS(int, js_write_key, (const char* key_ptr, const char* bytes, int len, void* request,
                          char* head, int cap), {
  var key = UTF8ToString(key_ptr);
  var text = "";
  for (var i = 0; i < len; i++) text += String.fromCharCode(HEAPU8[bytes + i]);
  var done = false;
  // Kept at once, beside the key, until the write under the lock is made:
  // a page closed before the lock comes leaves it for the next start.
  var pending = "crunchtime-pending:" + key;
  try {
    localStorage.setItem(pending, text);
  } catch (e) {
  }
  function attempt() {
    if (done) return 0;
    done = true;
    var wrote = 0;
    try {
      var old = localStorage.getItem(key);
      var have = -1;
      if (old !== null) {
        have = Math.min(old.length, cap);
        for (var k = 0; k < have; k++) HEAPU8[head + k] = old.charCodeAt(k) & 255;
      }
      if (_crunchtime_write_decide(request, have)) {
        localStorage.setItem(key, text);
        wrote = 1;
      }
      if (localStorage.getItem(pending) === text) localStorage.removeItem(pending);
    } catch (e) {
      // No storage, or it is full: nothing written.
    }
    _crunchtime_write_done(request);
    return wrote;
  }
  if (typeof navigator === "object" && navigator.locks && navigator.locks.request) {
    try {
      navigator.locks.request(key, attempt).catch(attempt);
      return 1;
    } catch (e) {
      // A page without the right to locks: on without one.
    }
  }
  return attempt();
});

// The line of a write still waiting for its lock, or left by a page closed
// before it came: how many bytes, -1 when there is none.
EM_JS(int, js_read_pending, (const char* key, char* out, int cap), {
  var text = null;
  try {
    text = localStorage.getItem("crunchtime-pending:" + UTF8ToString(key));
  } catch (e) {
  }
  if (text === null) return -1;
  var n = Math.min(text.length, cap);
  for (var i = 0; i < n; i++) HEAPU8[out + i] = text.charCodeAt(i) & 255;
  return n;
});
// clang-format on

}  // namespace

namespace plat {

bool pending_line(const std::string& path, std::string* line) {
  char buf[kLineReadBytes];
  const int n = js_read_pending(storage_key(path).c_str(), buf, kLineReadBytes);
  if (n < 0) return false;
  *line = first_line(std::string_view(buf, size_t(n)));
  return true;
}

LineRead read_line_file(const std::string& path, std::string* line) {
  char buf[kLineReadBytes];
  const int n = js_read_key(storage_key(path).c_str(), buf, kLineReadBytes);
  if (n == -1) return LineRead::kMissing;
  if (n < 0) return LineRead::kUnreadable;
  *line = first_line(std::string_view(buf, size_t(n)));
  return LineRead::kRead;
}

bool write_line_file(const std::string& path, const std::string& line,
                     const std::function<bool(const std::string* old_line)>& replace, bool* busy) {
  if (busy) *busy = false;  // the write waits for the lock in the page
  const std::string bytes = line + "\r\n";
  auto* w = new PendingWrite{replace, {}};
  return js_write_key(storage_key(path).c_str(), bytes.data(), int(bytes.size()), w, w->head,
                      kLineReadBytes) != 0;
}

}  // namespace plat
