// Text between the game's UTF-8 and Windows' UTF-16, and Windows' error
// codes as words, and the folder files are found in (defined in
// file_reader_win32.cpp, use_program_folder() in files_win32.cpp; Windows
// builds only).
#pragma once

#include <string>

namespace plat {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);
// What GetLastError()'s `code` means, in the words the POSIX build uses
// for the common ones.
std::string error_text(unsigned long code);

// The folder relative paths are taken from, and named in messages: the
// program's own when it sets it (plat::use_program_folder()), else the
// working folder.
void set_base_folder(const std::wstring& folder);
// The Windows program's files (pictures, the best score) are found beside
// it wherever it is started from, and named so in messages. An installed
// copy (kInstalledMark beside it, which the installer writes) keeps the
// best score in the player's own folder, %APPDATA%\crunchtime, which its
// uninstaller leaves alone.
void use_program_folder();
constexpr wchar_t kInstalledMark[] = L"installed.txt";
// `path` as Windows is to open it: taken from the base folder when relative,
// and in the \\?\ form when it would be too long for the plain one.
std::wstring file_path(const std::string& path);
// The same from `folder` (none: `path` as it is).
std::wstring path_in(const std::wstring& folder, const std::string& path);

}  // namespace plat
