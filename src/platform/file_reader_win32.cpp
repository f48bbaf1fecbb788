/*
 * Opens and reads disk files on Windows by UTF-8 name, and holds the path and text helpers this
 * needs. A name passes through file_path(), which puts a relative one under the shared base folder
 * and widens it to UTF-16 for CreateFileW. Failures come back as UTF-8 text from error_text().
 * set_base_folder() has to run before the first open() that relies on the folder, since the path
 * is built anew at each call.
 */
#include <windows.h>

#include "draw/file_reader.h"
#include "platform/win32_text.h"

namespace plat {

std::wstring widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  // The first call only measures and the second fills. The length is passed explicitly, so no
  // terminator is counted or stored; a failed conversion gives an empty string.
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring out(size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
  return out;
}

std::string narrow(const std::wstring& utf16) {
  if (utf16.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0, nullptr,
                              nullptr);
  std::string out(size_t(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), out.data(), n, nullptr,
                        nullptr);
  return out;
}

std::string error_text(unsigned long code) {
  // These codes get fixed English words; the system's own text for the others may be in the user's
  // language.
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return "No such file or directory";
    case ERROR_ACCESS_DENIED:
      return "Permission denied";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return "Cannot allocate memory";
    default:
      break;
  }
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system makes the buffer and stores its address in text, hence the
  // cast and the LocalFree. On failure n is 0 and the bare code is reported instead.
  DWORD n = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words(text ? text : L"", n);
  if (text) LocalFree(text);
  while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.'))
    words.pop_back();
  return words.empty() ? "Windows error " + std::to_string(code) : narrow(words);
}

namespace {

// While this is empty, relative names pass unchanged and Windows resolves them against the current
// directory.
std::wstring g_base_folder;

bool starts_with(const std::wstring& s, const wchar_t* prefix) {
  return s.rfind(prefix, 0) == 0;
}

}  // namespace

void set_base_folder(const std::wstring& folder) {
  g_base_folder = folder;
}

std::wstring file_path(const std::string& path) {
  return path_in(g_base_folder, path);
}

std::wstring path_in(const std::wstring& folder, const std::string& path) {
  std::wstring p = widen(path);
  if (folder.empty() || p.empty() || p[0] == L'\\' || p[0] == L'/' ||
      (p.size() > 1 && p[1] == L':'))
    return p;
  for (wchar_t& c : p)
    if (c == L'/') c = L'\\';
  // MAX_PATH is 260, so the prefix is added from 248 characters on. A long C:\games\a becomes
  // \\?\C:\games\a, and \\server\games\a becomes \\?\UNC\server\games\a.
  std::wstring full = folder + L'\\' + p;
  // Past MAX_PATH only the \\?\ form opens, with room left for the names a
  // writer adds to it (".tmpXXXXXX", ".lock").
  if (full.size() + 12 >= MAX_PATH && !starts_with(full, L"\\\\?\\"))
    full = starts_with(full, L"\\\\") ? L"\\\\?\\UNC\\" + full.substr(2) : L"\\\\?\\" + full;
  return full;
}

}  // namespace plat

// The drawing library's reader, on the helpers above.
namespace draw {

using namespace plat;

FileReader::~FileReader() {
  if (handle_ != -1) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

bool FileReader::open(const std::string& path, std::string* why) {
  const std::wstring name = file_path(path);
  HANDLE h = CreateFileW(name.c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    // Saved first, because GetFileAttributesW may overwrite the last error.
    const DWORD code = GetLastError();
    // A folder cannot be opened like this at all.
    const DWORD attrs = GetFileAttributesW(name.c_str());
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY))
      *why = "not a regular file";
    else
      *why = error_text(code);
    return false;
  }
  // Pipes, consoles and devices (CON, NUL) are not files on a disk.
  BY_HANDLE_FILE_INFORMATION info;
  LARGE_INTEGER size;
  if (GetFileType(h) != FILE_TYPE_DISK) {
    *why = "not a regular file";
  } else if (!GetFileInformationByHandle(h, &info) || !GetFileSizeEx(h, &size)) {
    *why = error_text(GetLastError());
  } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    *why = "not a regular file";
  } else {
    handle_ = reinterpret_cast<intptr_t>(h);
    size_ = uint64_t(size.QuadPart);
    return true;
  }
  CloseHandle(h);
  return false;
}

bool FileReader::read(uint8_t* p, size_t n, std::string* why) {
  while (n > 0) {
    // ReadFile counts in 32 bits, so a larger request goes in pieces of at most 1 GiB.
    const DWORD ask = DWORD(n < (1u << 30) ? n : (1u << 30));
    DWORD got = 0;
    if (!ReadFile(reinterpret_cast<HANDLE>(handle_), p, ask, &got, nullptr)) {
      *why = error_text(GetLastError());
      return false;
    }
    // Success with no bytes is the end of the file: a failure with an empty reason.
    if (got == 0) {
      why->clear();
      return false;
    }
    p += got;
    n -= got;
  }
  return true;
}

std::string working_folder() {
  if (!g_base_folder.empty()) {
    // As the player knows it: without the \\?\ that long paths need.
    if (starts_with(g_base_folder, L"\\\\?\\UNC\\"))
      return "\\\\" + narrow(g_base_folder.substr(8));
    // Tested after the UNC form, which starts with the same four characters.
    if (starts_with(g_base_folder, L"\\\\?\\")) return narrow(g_base_folder.substr(4));
    return narrow(g_base_folder);
  }
  // The measuring call counts the terminator and the filling call does not: 8, then 7 for C:\game.
  // Any other result, as when the folder changes in between, gives the general words.
  DWORD n = GetCurrentDirectoryW(0, nullptr);
  std::wstring dir(n, L'\0');
  if (n == 0 || GetCurrentDirectoryW(n, dir.data()) != n - 1) return "the working folder";
  dir.resize(n - 1);
  return narrow(dir);
}

}  // namespace draw
