// The one thing the drawing library asks of the system: the bytes of a
// picture file. Each system answers in a file of its own under platform/
// (file_reader_posix.cpp, file_reader_win32.cpp, file_reader_web.cpp: the
// page's bundle), which the build compiles into the drawing library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace draw {

// A regular file open for reading. Anything else under the name (a
// folder, a pipe, a device) is turned away before a byte is read.
class FileReader {
 public:
  FileReader() = default;
  ~FileReader();
  FileReader(const FileReader&) = delete;
  FileReader& operator=(const FileReader&) = delete;

  // False, with *why saying why, unless `path` is a regular file we may read.
  bool open(const std::string& path, std::string* why);
  // Its size when opened.
  uint64_t size() const { return size_; }
  // Reads exactly `n` bytes. False on an error, with *why saying it, or at
  // an early end of the file, with *why left empty.
  bool read(uint8_t* p, size_t n, std::string* why);

 private:
  intptr_t handle_ = -1;
  uint64_t size_ = 0;
};

// The working folder, for error messages.
std::string working_folder();

}  // namespace draw
