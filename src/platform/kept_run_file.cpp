#include "platform/kept_run_file.h"

#include "platform/platform.h"

namespace plat {

bool read_kept_run(std::string* text) {
  return read_small_file(kKeptRunFile, kMaxKeptRun, text) == LineRead::kRead;
}

void write_kept_run(const std::string* text) {
  if (text) {
    write_small_file(kKeptRunFile, *text);
    return;
  }
  // Only what we could take for a run: anything else under the name stays.
  std::string old;
  if (read_small_file(kKeptRunFile, kMaxKeptRun, &old) == LineRead::kRead)
    remove_small_file(kKeptRunFile);
}

}  // namespace plat
