// Pacing of the real window: 600 frames that change, through the SDL
// backend's presentation the way the game's loop does it (pump, draw,
// present, a 1 ms nap). The backend is wrapped to note when each frame is
// handed to the window (the pacer's release: the tick it is shown at) and
// when the window has it; both are held against the 16/17/17 ms schedule.
//
// Needs a display: scripts/pacing.sh runs it under Xvfb. Without one it is
// skipped, so a plain benchmark run opens no window.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "draw/draw.h"
#include "platform/platform.h"

namespace {

constexpr int kWarmUp = 10;  // the window is mapped during the first ones
constexpr int kFrames = 600;
constexpr int kSlots[3] = {16, 17, 17};

struct Pacing {
  double mean_ms = 0;          // tick count: (last - first) / frames
  double mean_ms_fine = 0;     // the same from the steady clock
  double within_1ms_pct = 0;   // intervals within 1 ms of their slot (ticks)
  double within_1ms_fine = 0;  // the same measured in microseconds
  double worst_ms = 0;         // largest deviation from the slot (fine)
  int late = 0;                // intervals more than 1 ms over their slot
};

// Slot of each interval: 16, 17, 17 in turn; a late frame restarts the
// schedule, as the pacer does.
Pacing judge(const std::vector<uint32_t>& ticks, const std::vector<double>& ms) {
  Pacing p;
  const size_t n = ticks.size() - 1;
  p.mean_ms = double(ticks.back() - ticks.front()) / double(n);
  p.mean_ms_fine = (ms.back() - ms.front()) / double(n);
  int slot = 0, within = 0, within_fine = 0;
  for (size_t i = 1; i <= n; ++i) {
    int want = kSlots[slot];
    int d = int(ticks[i] - ticks[i - 1]);
    double fine = ms[i] - ms[i - 1] - want;
    within += std::abs(d - want) <= 1;
    within_fine += std::abs(fine) <= 1.0;
    p.worst_ms = std::max(p.worst_ms, std::abs(fine));
    if (d > want + 1) {
      ++p.late;
      slot = 0;
    } else {
      slot = (slot + 1) % 3;
    }
  }
  p.within_1ms_pct = 100.0 * within / double(n);
  p.within_1ms_fine = 100.0 * within_fine / double(n);
  return p;
}

// The SDL backend with a clock on show().
class Recorder : public plat::Backend {
 public:
  explicit Recorder(std::unique_ptr<plat::Backend> b) : b_(std::move(b)) {}
  bool open_window(std::string* error) override { return b_->open_window(error); }
  void poll(plat::InputQueue& q) override { b_->poll(q); }
  void show(const draw::Canvas& frame) override {
    if (recording) {
      ticks_in.push_back(b_->ticks());
      ms_in.push_back(ms());
    }
    b_->show(frame);
    if (recording) {
      ticks_out.push_back(b_->ticks());
      ms_out.push_back(ms());
    }
  }
  uint32_t ticks() override { return b_->ticks(); }
  void sleep(uint32_t ms) override { b_->sleep(ms); }
  void sleep_until(uint32_t tick) override { b_->sleep_until(tick); }

  bool recording = false;
  std::vector<uint32_t> ticks_in, ticks_out;
  std::vector<double> ms_in, ms_out;

 private:
  double ms() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0_)
        .count();
  }
  std::unique_ptr<plat::Backend> b_;
  std::chrono::steady_clock::time_point t0_ = std::chrono::steady_clock::now();
};

void report(benchmark::State& state, const char* prefix, const Pacing& p) {
  std::string s = prefix;
  state.counters[s + "mean_ms"] = p.mean_ms;
  state.counters[s + "mean_ms_fine"] = p.mean_ms_fine;
  state.counters[s + "within_1ms_pct"] = p.within_1ms_pct;
  state.counters[s + "within_1ms_fine_pct"] = p.within_1ms_fine;
  state.counters[s + "worst_dev_ms"] = p.worst_ms;
  state.counters[s + "late"] = p.late;
}

// Milliseconds the process stood ready to run but waited for a CPU (the
// scheduler's count, over all threads): on a busy machine, what a missed
// slot owes to other load.
double waited_for_cpu_ms() {
  double ns = 0;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream in(task.path() / "schedstat");
    double run = 0, wait = 0;
    if (in >> run >> wait) ns += wait;
  }
  return ns / 1e6;
}

// One line per frame for a closer look: tick and steady-clock milliseconds
// when handed to the window, then when the window had it.
void dump(const char* path, const Recorder& rec) {
  std::FILE* f = std::fopen(path, "w");
  if (!f) return;
  for (size_t i = 0; i < rec.ticks_in.size(); ++i)
    std::fprintf(f, "%u %.3f %u %.3f\n", rec.ticks_in[i], rec.ms_in[i], rec.ticks_out[i],
                 rec.ms_out[i]);
  std::fclose(f);
}

void BM_SdlPacing(benchmark::State& state) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) {
    state.SkipWithError("no display (scripts/pacing.sh runs this under Xvfb)");
    return;
  }
  Pacing released, shown;
  double waited = 0;
  for (auto _ : state) {
    auto owned = std::make_unique<Recorder>(plat::make_sdl_backend());
    Recorder* rec = owned.get();
    plat::init(std::move(owned));
    std::string error;
    if (!plat::open_window(&error)) {
      state.SkipWithError(error.c_str());
      plat::shutdown();
      return;
    }
    draw::Canvas& c = plat::canvas();
    for (int f = 0; f < kWarmUp + kFrames + 1; ++f) {
      if (f == kWarmUp) waited = -waited_for_cpu_ms();
      rec->recording = f >= kWarmUp;
      plat::wait_for_slot();
      plat::pump();
      c.set_clear_color(20, 40, 90);
      c.cls();
      c.set_color(255, 255, 255);
      c.rect(float(f % (draw::kWindowWidth - 16)), 200, 16, 80);  // a moving bar
      plat::show();
      plat::delay(1);
    }
    waited += waited_for_cpu_ms();
    if (const char* path = std::getenv("CRUNCHTIME_PACING_DUMP")) dump(path, *rec);
    released = judge(rec->ticks_in, rec->ms_in);
    shown = judge(rec->ticks_out, rec->ms_out);
    plat::shutdown();
  }
  report(state, "", released);
  report(state, "shown_", shown);
  state.counters["waited_for_cpu_ms"] = waited;
}
BENCHMARK(BM_SdlPacing)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The anchor: a loop that does nothing but sleep to the same 16/17/17 ms
// slots on the monotonic clock (absolute wake-ups, as the backend sleeps),
// timed the same way. What it reaches is what this machine's scheduler
// allows; the game is held against it in the same run.
void BM_SleepPacing(benchmark::State& state) {
  Pacing woke;
  for (auto _ : state) {
    std::vector<uint32_t> ticks;
    std::vector<double> ms;
    const auto t0 = std::chrono::steady_clock::now();
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    int64_t due_ms = (int64_t(now.tv_sec) * 1000000000 + now.tv_nsec) / 1000000 + 1;
    for (int f = 0; f < kWarmUp + kFrames + 1; ++f) {
      const int64_t ns = due_ms * 1000000;
      const timespec target{time_t(ns / 1000000000), long(ns % 1000000000)};
      while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &target, nullptr) == EINTR) {
      }
      if (f >= kWarmUp) {
        ticks.push_back(uint32_t(due_ms));
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
      }
      due_ms += kSlots[f % 3];
    }
    woke = judge(ticks, ms);
  }
  report(state, "", woke);
}
BENCHMARK(BM_SleepPacing)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
