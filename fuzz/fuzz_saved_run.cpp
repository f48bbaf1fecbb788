// A saved run's body from arbitrary bytes, sealed with a right checksum so
// that the reader itself is tried: it never crashes, and a body it takes
// is saved again as it reads back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = started();
  (void)ready;
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::string why;
  if (!restore_run(seal_run(body), 100000, &why)) return 0;
  const std::string again = save_run(100000);
  if (!restore_run(again, 100000, &why) || save_run(100000) != again) __builtin_trap();
  return 0;
}
