// Text between the game's UTF-8 and Windows' UTF-16, and Windows' error
// codes as words (defined in file_reader_win32.cpp; Windows builds only).
#pragma once

#include <string>

namespace plat {

std::wstring widen(const std::string& utf8);
std::string narrow(const std::wstring& utf16);
// What GetLastError()'s `code` means, in the words the POSIX build uses
// for the common ones.
std::string error_text(unsigned long code);

}  // namespace plat
