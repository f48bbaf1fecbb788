// A saved run's body from arbitrary bytes, sealed with a right checksum so
// that the reader itself is tried: it never crashes, and a body it takes
// is saved again as it reads back. The same bytes also go the desktop's
// way, as the kept run's file, read back and taken as they stand.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/kept_run_file.h"
#include "platform/platform.h"
#include "shell/game.h"
#include "shell/saved_run.h"

namespace {

// No window and no waiting; the clock stands still.
struct Quiet : plat::Backend {
  bool open_window(std::string*) override { return true; }
  void poll(plat::InputQueue&) override {}
  void show(const draw::Canvas&) override {}
  uint32_t ticks() override { return 100000; }
  void sleep(uint32_t) override {}
  void sleep_until(uint32_t) override {}
};

bool started() {
  plat::init(std::make_unique<Quiet>());
  std::string error;
  if (!start_up(&error)) start_run();  // no pictures at hand: a run without them
  return true;
}

// The kept run's file, in a folder of the fuzzer's own (the corpus paths
// it was given are relative to the working folder, which stays).
const std::string& kept_file() {
  static char folder[] = "/tmp/fuzz_saved_run.XXXXXX";
  static const std::string file = [] {
    if (!mkdtemp(folder)) std::abort();
    std::atexit([] {
      unlink((std::string(folder) + "/" + plat::kKeptRunFile).c_str());
      rmdir(folder);
    });
    return std::string(folder) + "/" + plat::kKeptRunFile;
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = started();
  (void)ready;
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::string why;
  std::string kept;
  // Written plainly: the reader is what is tried, and a sync each time
  // would slow the fuzzer down a hundredfold.
  std::ofstream(kept_file(), std::ios::binary | std::ios::trunc) << body;
  if (plat::read_small_file(kept_file(), plat::kMaxKeptRun, &kept) == plat::LineRead::kRead) {
    if (kept != body) __builtin_trap();
    restore_run(kept, 100000, &why);
  }
  if (!restore_run(seal_run(body), 100000, &why)) return 0;
  const std::string again = save_run(100000);
  if (!restore_run(again, 100000, &why) || save_run(100000) != again) __builtin_trap();
  return 0;
}
