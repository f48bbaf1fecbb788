// Line files on Windows, in the program's folder (or the working folder
// where the program has not set that). Writers of the same file (two games
// in one folder) take turns under a lock on NAME.lock beside it: a folder
// cannot be locked on Windows.
#include <windows.h>

#include <string_view>

#include "platform/files_desktop.h"
#include "platform/platform.h"
#include "platform/win32_text.h"

namespace plat {

namespace {

// Long enough for another game to finish keeping its score even on a slow
// disk, short enough that the player is not left with a still window; past
// it the win is not written rather than written unguarded.
constexpr uint32_t kLockWaitMs = 3000;

// What the lock file holds, so that it is never an empty riddle beside the
// program (the zip's README.txt says the same).
constexpr char kLockText[] =
    "crunchtime: two games in this folder take turns on this file to keep\r\n"
    "highscore.txt. It may be deleted while no game runs.\r\n";

// Where line files are kept when not in the base folder: the player's own
// folder of an installed copy.
std::wstring g_line_folder;

std::wstring line_path(const std::string& path) {
  return g_line_folder.empty() ? file_path(path) : path_in(g_line_folder, path);
}

// %APPDATA%\crunchtime, made if need be; empty when there is none.
std::wstring player_folder() {
  wchar_t appdata[MAX_PATH];
  const DWORD n = GetEnvironmentVariableW(L"APPDATA", appdata, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return {};
  std::wstring folder = std::wstring(appdata, n) + L"\\crunchtime";
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    return {};
  return folder;
}

class Handle {
 public:
  explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  ~Handle() {
    if (ok()) CloseHandle(h_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  bool ok() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE get() const { return h_; }
  // Closes it now; false when closing failed.
  bool close() {
    bool done = CloseHandle(h_) != 0;
    h_ = INVALID_HANDLE_VALUE;
    return done;
  }

 private:
  HANDLE h_;
};

// An exclusive lock on NAME.lock while NAME is replaced. The lock file
// stays: removing it would let a third game lock a new one meanwhile. Its
// first holder writes what it is for into it.
class FileLock {
 public:
  explicit FileLock(const std::wstring& path)
      : file_(CreateFileW((path + L".lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
                          nullptr)) {
    if (!file_.ok() || GetFileType(file_.get()) != FILE_TYPE_DISK) return;
    const uint32_t start = monotonic_ticks();
    for (;;) {
      OVERLAPPED at{};
      if (LockFileEx(file_.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &at)) {
        held_ = true;
        LARGE_INTEGER size;
        DWORD done = 0;
        if (GetFileSizeEx(file_.get(), &size) && size.QuadPart == 0)
          WriteFile(file_.get(), kLockText, DWORD(sizeof kLockText - 1), &done, nullptr);
        return;
      }
      if (GetLastError() != ERROR_LOCK_VIOLATION) return;
      if (monotonic_ticks() - start >= kLockWaitMs) {
        busy_ = true;
        return;
      }
      // The window goes on painting meanwhile, and Windows does not take
      // it for hung; its input waits for the next frame.
      MSG msg;
      while (PeekMessageW(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&msg);
      MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_PAINT | QS_SENDMESSAGE, 0);
    }
  }
  // Closing the handle releases the lock.
  bool held() const { return held_; }
  // Another writer held it all the while.
  bool busy() const { return busy_; }

 private:
  Handle file_;
  bool held_ = false;
  bool busy_ = false;
};

const wchar_t* name_of(const std::wstring& path) {
  size_t slash = path.find_last_of(L"/\\");
  return path.c_str() + (slash == std::wstring::npos ? 0 : slash + 1);
}

std::wstring folder_prefix(const std::wstring& path) {
  size_t slash = path.find_last_of(L"/\\");
  return slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
}

// The temporaries of `name`: NAME.tmp and NAME.tmpXXXXXX.
bool is_temp_of(std::wstring_view entry, std::wstring_view name) {
  if (entry.size() < name.size() ||
      CompareStringOrdinal(entry.data(), int(name.size()), name.data(), int(name.size()), TRUE) !=
          CSTR_EQUAL)
    return false;
  entry.remove_prefix(name.size());
  return entry == L".tmp" || (entry.size() == 10 && entry.substr(0, 4) == L".tmp");
}

// Each writer makes its temporary and renames or removes it while it holds
// the lock, so any found by the lock's holder were left by a game that
// ended inside its write. Deleting a link never touches what it points to;
// a folder under such a name is left.
void remove_stale_temps(const std::wstring& path) {
  const std::wstring name = name_of(path);
  const std::wstring folder = folder_prefix(path);
  WIN32_FIND_DATAW e;
  HANDLE find = FindFirstFileW((path + L".tmp*").c_str(), &e);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    if (!(e.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && is_temp_of(e.cFileName, name))
      DeleteFileW((folder + e.cFileName).c_str());
  } while (FindNextFileW(find, &e));
  FindClose(find);
}

// A fresh temporary file of this writer's own beside `path`: created new,
// so nothing already under the name (a link included) is ever written through.
HANDLE create_temp(const std::wstring& path, std::wstring* tmp) {
  static const wchar_t kDigits[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
  LARGE_INTEGER count;
  QueryPerformanceCounter(&count);
  uint64_t seed = uint64_t(count.QuadPart) * 0x9E3779B97F4A7C15u ^ GetCurrentProcessId();
  for (int attempt = 0; attempt < 100; ++attempt) {
    *tmp = path + L".tmp";
    uint64_t v = seed + uint64_t(attempt) * 0x2545F4914F6CDD1Du;
    for (int i = 0; i < 6; ++i, v /= 36) tmp->push_back(kDigits[v % 36]);
    HANDLE h = CreateFileW(tmp->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (h != INVALID_HANDLE_VALUE) return h;
    const DWORD code = GetLastError();
    if (code != ERROR_FILE_EXISTS && code != ERROR_ALREADY_EXISTS) break;
  }
  return INVALID_HANDLE_VALUE;
}

bool write_all(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD done = 0;
    if (!WriteFile(h, bytes.data(), DWORD(bytes.size()), &done, nullptr) || done == 0) return false;
    bytes.remove_prefix(done);
  }
  return true;
}

}  // namespace

LineRead read_head(const std::string& path, size_t max, std::string* bytes, bool* whole) {
  const std::wstring name = line_path(path);
  Handle file(CreateFileW(name.c_str(), GENERIC_READ,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.ok()) {
    const DWORD code = GetLastError();
    return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ? LineRead::kMissing
                                                                        : LineRead::kUnreadable;
  }
  // Only a file on a disk: a pipe or a device (CON, NUL) could hold us up.
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.get(), &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
    return LineRead::kUnreadable;
  std::string buf(max + 1, '\0');  // one more, to tell a longer file
  size_t have = 0;
  while (have < buf.size()) {
    DWORD n = 0;
    if (!ReadFile(file.get(), buf.data() + have, DWORD(buf.size() - have), &n, nullptr))
      return LineRead::kUnreadable;
    if (n == 0) break;
    have += n;
  }
  *whole = have <= max;
  buf.resize(have < max ? have : max);
  *bytes = std::move(buf);
  return LineRead::kRead;
}

bool replace_file(const std::string& path, std::string_view bytes,
                  const std::function<bool(const std::string* old_line)>& replace, bool* busy) {
  const std::wstring wpath = line_path(path);
  FileLock lock(wpath);
  if (busy) *busy = lock.busy();
  if (!lock.held()) return false;
  remove_stale_temps(wpath);
  // Read again now: another game may have written it since we started.
  std::string old;
  LineRead state = read_line_file(path, &old);
  if (state == LineRead::kUnreadable) return false;  // never replace what we cannot read
  // Marked read-only: Windows would refuse the rename, Wine may not.
  const DWORD attrs = GetFileAttributesW(wpath.c_str());
  if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY)) return false;
  if (replace && !replace(state == LineRead::kRead ? &old : nullptr)) return false;

  std::wstring tmp;
  Handle file(create_temp(wpath, &tmp));
  if (!file.ok()) return false;
  bool ok = write_all(file.get(), bytes);
  ok = FlushFileBuffers(file.get()) && ok;  // the new bytes are on disk before the rename
  ok = file.close() && ok;
  if (!ok || !MoveFileExW(tmp.c_str(), wpath.c_str(),
                          MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(tmp.c_str());
    return false;
  }
  return true;
}

bool remove_small_file(const std::string& path) {
  const std::wstring wpath = line_path(path);
  FileLock lock(wpath);
  if (!lock.held()) return false;
  return DeleteFileW(wpath.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

void use_program_folder() {
  std::wstring exe(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, exe.data(), DWORD(exe.size()));
    if (n == 0) return;
    if (n < exe.size()) {
      exe.resize(n);
      break;
    }
    if (exe.size() >= 32768) return;  // longer than any path Windows has
    exe.resize(exe.size() * 2);
  }
  const size_t slash = exe.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return;
  const std::wstring folder = exe.substr(0, slash);
  set_base_folder(folder);
  // Without a folder of the player's (no %APPDATA%), the score stays beside
  // the program, as the zip's does.
  const std::wstring mark = path_in(folder, narrow(kInstalledMark));
  if (GetFileAttributesW(mark.c_str()) != INVALID_FILE_ATTRIBUTES) g_line_folder = player_folder();
}

}  // namespace plat
