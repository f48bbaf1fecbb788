// What this process has done, as the kernel counts it.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

// Bytes this process has read so far (read calls of any kind), -1 when the
// count cannot be had.
inline int64_t bytes_read() {
  std::ifstream io("/proc/self/io");
  std::string key;
  int64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}
