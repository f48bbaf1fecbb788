// What each desktop system's files do their own way (files_posix.cpp,
// files_win32.cpp); files_desktop.cpp builds the line and small files of
// platform.h on them, the same on both.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace plat {

// The first `max` bytes of a regular file (one on a disk); `whole` says
// whether that was all of it.
LineRead read_head(const std::string& path, size_t max, std::string* bytes, bool* whole);

// Replaces the file's bytes through a fresh temporary and a rename, under
// the lock every writer of the file takes; `replace`, when given, decides
// from the file's first line read again under the lock.
bool replace_file(const std::string& path, std::string_view bytes,
                  const std::function<bool(const std::string* old_line)>& replace, bool* busy);

}  // namespace plat
